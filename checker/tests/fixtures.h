// Small banks and the checks of what the checker found, for its tests.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "checker/bankcheck.h"
#include "core/utf8.h"
#include "testsupport/cp1251.h"
#include "testsupport/temp_dir.h"

namespace fs = std::filesystem;

// Test texts are written in UTF-8 and stored as the program's Windows-1251.
inline std::string To1251(const std::string& utf8) {
    return tutor::testutil::cp1251(utf8);
}

// The same text as UTF-16, little-endian with its byte order mark (the
// texts here are all in the BMP).
inline std::string ToUtf16(const std::string& utf8) {
    std::string out = "\xFF\xFE";
    for (std::size_t i = 0; i < utf8.size();) {
        const char32_t c = tutor::utf8::next(utf8, i);
        if (c == tutor::utf8::kInvalid || c > 0xFFFF) throw std::runtime_error("not a BMP text: " + utf8);
        out += static_cast<char>(c & 0xFF);
        out += static_cast<char>(c >> 8);
    }
    return out;
}

inline std::string Lines(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\r\n";
    return out;
}

// One topic question with two statements and three options, line numbers 1 to 11.
inline std::vector<std::string> TopicLines() {
    return {"1",
            "Определите объём понятий",
            "-",
            "2",
            "Луна.единичное",
            "Планета.общее",
            "3",
            "единичное",
            "общее",
            "пустое",
            ""};
}

inline std::string TopicWith(const std::function<void(std::vector<std::string>&)>& edit) {
    std::vector<std::string> lines = TopicLines();
    edit(lines);
    return To1251(Lines(lines));
}

// 25 questions of six lines; the answer of question q is on line 6q-4.
inline std::vector<std::string> GeneralLines() {
    std::vector<std::string> lines;
    for (int q = 1; q <= 25; ++q)
        for (const std::string& l : {"Вопрос " + std::to_string(q) + "?", std::string("Нет"), std::string("Да"),
                                     std::string("Нет"), std::string("Не знаю"), std::string()})
            lines.push_back(l);
    return lines;
}

inline std::string GeneralWith(const std::function<void(std::vector<std::string>&)>& edit) {
    std::vector<std::string> lines = GeneralLines();
    edit(lines);
    return To1251(Lines(lines));
}

using tutor::testutil::TempDir;

struct Expect {
    int line;
    std::string needle;  // part of the message
};

struct FileCase {
    const char* name;
    bankcheck::Kind kind;
    std::string bytes;
    std::vector<Expect> expected;  // in output order
};

inline void PrintTo(const FileCase& c, std::ostream* os) {
    *os << c.name;
}

inline std::string Describe(const bankcheck::FileReport& r) {
    std::string out;
    for (const auto& p : r.problems) out += "  " + std::to_string(p.line) + ": " + p.message + "\n";
    return out;
}

// Checks one file and compares its problems with the expected ones, in order.
inline void ExpectProblems(const bankcheck::FileReport& r, const std::vector<Expect>& expected) {
    ASSERT_EQ(r.problems.size(), expected.size()) << Describe(r);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(r.problems[i].line, expected[i].line) << Describe(r);
        EXPECT_NE(r.problems[i].message.find(expected[i].needle), std::string::npos)
            << "wanted «" << expected[i].needle << "» in\n"
            << Describe(r);
    }
}
