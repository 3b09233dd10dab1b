// General-test banks for tests and benchmarks: question q has its right
// option in slot rightSlot(q); texts are Windows-1251.
#pragma once

#include <string>
#include <vector>

#include "core/runs.h"
#include "testsupport/cp1251.h"
#include "testsupport/temp_dir.h"

namespace tutor::testutil {

inline int rightSlot(int q) {
    return (q - 1) % 3 + 1;
}
inline int wrongSlot(int q) {
    return q % 3 + 1;
}

inline std::string generalQuestion(int q, const std::string& tag = "") {
    return tag + cp1251("Вопрос №") + std::to_string(q);
}
inline std::string generalOption(int q, int j, const std::string& tag = "") {
    return tag + cp1251("Ответ ") + std::to_string(q) + "-" + std::to_string(j);
}

// The 150 lines of a well-formed bank.
inline std::vector<std::string> generalBankLines(const std::string& tag = "") {
    std::vector<std::string> lines;
    for (int q = 1; q <= kGeneralQuestions; ++q) {
        lines.push_back(generalQuestion(q, tag));
        lines.push_back(generalOption(q, rightSlot(q), tag));
        for (int j = 1; j <= 3; ++j) lines.push_back(generalOption(q, j, tag));
        lines.push_back("");
    }
    return lines;
}

// The first n lines, each ended by eol (the last one only when finalEol).
inline std::string joinLines(const std::vector<std::string>& lines, std::size_t n, const std::string& eol = "\r\n",
                             bool finalEol = true) {
    std::string bytes;
    for (std::size_t i = 0; i < n && i < lines.size(); ++i) {
        bytes += lines[i];
        if (i + 1 < n || finalEol) bytes += eol;
    }
    return bytes;
}

inline std::string generalBank(const std::string& tag = "") {
    auto lines = generalBankLines(tag);
    return joinLines(lines, lines.size());
}

}  // namespace tutor::testutil
