// The one Windows-1251 codec: every byte against the table the system
// converters gave, the way back, and the fixed texts' bytes.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "core/cp1251.h"
#include "core/texts.h"
#include "core/utf8.h"

namespace cp1251 = tutor::cp1251;

namespace {

// Bytes 0x80-0xFF as ICU decodes them (Python's cp1251 codec agrees, and
// has no character for 0x98, which ICU passes on as U+0098), 16 to a row.
const char* const kHighRows[8] = {
    "ЂЃ‚ѓ„…†‡€‰Љ‹ЊЌЋЏ",  // 80
    "ђ‘’“”•–—\xC2\x98"
    "™љ›њќћџ",  // 90
    "\xC2\xA0"
    "ЎўЈ¤Ґ¦§Ё©Є«¬\xC2\xAD"
    "®Ї",                // A0
    "°±Ііґµ¶·ё№є»јЅѕї",  // B0
    "АБВГДЕЖЗИЙКЛМНОП",  // C0
    "РСТУФХЦЧШЩЪЫЬЭЮЯ",  // D0
    "абвгдежзийклмноп",  // E0
    "рстуфхцчшщъыьэюя",  // F0
};

// A string in which each position holds its own value, NUL at 0 included. Its length is given, so
// the NUL doesn't cut it short.
std::string allBytes() {
    std::string all(256, '\0');
    for (int b = 0; b < 256; ++b) all[b] = static_cast<char>(b);
    return all;
}

TEST(Cp1251, EveryByteDecodesAsTheSystemConvertersDid) {
    // The lower half is ASCII, where the UTF-8 form is the same single byte. The table above
    // therefore starts at 0x80.
    for (int b = 0; b < 0x80; ++b)
        EXPECT_EQ(cp1251::toUtf8(std::string(1, static_cast<char>(b))), std::string(1, static_cast<char>(b)));
    for (int row = 0; row < 8; ++row) {
        const std::string_view want = kHighRows[row];
        std::size_t at = 0;
        for (int col = 0; col < 16; ++col) {
            // Row 2, column 8 is 0x80 + 32 + 8 = 0xA8, the letter Ё.
            const int b = 0x80 + 16 * row + col;
            const std::size_t from = at;
            // `next` moves `at` past one character. The characters take two or three bytes each,
            // so a column can't be used as an index; the bytes between `from` and `at` are the
            // UTF-8 form expected for this byte.
            const char32_t c = tutor::utf8::next(want, at);
            EXPECT_EQ(cp1251::decode(static_cast<unsigned char>(b)), c) << std::hex << "byte " << b;
            EXPECT_EQ(cp1251::toUtf8(std::string(1, static_cast<char>(b))), want.substr(from, at - from))
                << std::hex << "byte " << b;
        }
        // Sixteen characters must use up the row. A surplus character in the table would otherwise
        // go unnoticed.
        EXPECT_EQ(at, want.size()) << "row " << row;
    }
}

TEST(Cp1251, EveryByteComesBackAsItWas) {
    const std::string all = allBytes();
    // Starts as false so that the check below shows that the call sets it. Byte 0x98 takes part
    // too: it passes through U+0098 and still counts as exact.
    bool exact = false;
    EXPECT_EQ(cp1251::fromUtf8(cp1251::toUtf8(all), &exact), all);
    EXPECT_TRUE(exact);
    for (int b = 0; b < 256; ++b) EXPECT_EQ(cp1251::encode(cp1251::decode(static_cast<unsigned char>(b))), b) << b;
}

TEST(Cp1251, UnassignedByteCanBeShownAsReplacement) {
    // By default the unassigned byte goes through as U+0098, which keeps the way back open. With a
    // replacement character the text can be shown, but the byte can't be recovered from it.
    EXPECT_EQ(cp1251::toUtf8("a\x98z"), "a\xC2\x98z");
    EXPECT_EQ(cp1251::toUtf8("a\x98z", U'\uFFFD'), "a\uFFFDz");
    // The "<" shows that `appendUtf8` adds to the string and leaves what is already there.
    std::string out = "<";
    cp1251::appendUtf8(out, "\xCB\xEE\xE3\xE8\xEA\xE0 \xAB\xB9\xBB");
    EXPECT_EQ(out, "<Логика «№»");
}

TEST(Cp1251, WhatTheEncodingCannotHoldBecomesAQuestionMark) {
    struct {
        const char* name;
        std::string utf8, bytes;
        bool exact;
    } cases[] = {
        {"ascii", "Score 25.", "Score 25.", true},
        {"cyrillic with yo", "Ёжик ёж", "\xA8\xE6\xE8\xEA \xB8\xE6", true},
        {"guillemets, numero, euro", "«№1» €",
         "\xAB\xB9"
         "1\xBB \x88",
         true},
        {"nul and controls", std::string("a\0\x1A\r\n", 5), std::string("a\0\x1A\r\n", 5), true},
        {"chinese", "a中b", "a?b", false},
        {"emoji is one character", "a😀b", "a?b", false},
        {"latin beyond 1251", "Łódź", "??d?", false},
        {"byte that is not UTF-8",
         "a\xFF"
         "b",
         "a?b", false},
        {"cut sequence", "a\xD0", "a?", false},
        {"overlong slash", "\xC0\xAF", "??", false},
        {"surrogate", "\xED\xA0\x80", "???", false},
    };
    for (const auto& c : cases) {
        // Starts as the opposite of the expected value, so a call that left the flag alone would
        // fail in either direction.
        bool exact = !c.exact;
        EXPECT_EQ(cp1251::fromUtf8(c.utf8, &exact), c.bytes) << c.name;
        EXPECT_EQ(exact, c.exact) << c.name;
    }
}

// Takes the length from the array's type instead of looking for the end, so a NUL inside a text
// would show up as a difference. N counts the terminating NUL, hence N - 1. The view points into
// the caller's array and copies nothing.
template <std::size_t N>
std::string_view bytesOf(const char (&text)[N]) {
    EXPECT_EQ(text[N - 1], '\0');
    return {text, N - 1};
}

// The readable literals compile to the bytes the hex escapes spelt before:
// the log and the windows see no change.
TEST(Texts, BytesAreWhatTheyWere) {
    // The expected bytes are spelt in hex so that they depend neither on the codec nor on how this
    // source is encoded. "\xB9" and the digit after it are separate literals, since "\xB91" would
    // be read as one escape.
    struct {
        const char* name;
        std::string_view bytes, were;
    } cases[] = {
        {"kGradeFail", bytesOf(tutor::texts::kGradeFail),
         "\xAB\xED\xE5\xF3\xE4\xEE\xE2\xEB\xE5\xF2\xE2\xEE\xF0\xE8\xF2\xE5\xEB\xFC\xED\xEE\xBB"},
        {"kGradeSatisfactory", bytesOf(tutor::texts::kGradeSatisfactory),
         "\xAB\xF3\xE4\xEE\xE2\xEB\xE5\xF2\xE2\xEE\xF0\xE8\xF2\xE5\xEB\xFC\xED\xEE\xBB"},
        {"kGradeGood", bytesOf(tutor::texts::kGradeGood), "\xAB\xF5\xEE\xF0\xEE\xF8\xEE\xBB"},
        {"kGradeExcellent", bytesOf(tutor::texts::kGradeExcellent), "\xAB\xEE\xF2\xEB\xE8\xF7\xED\xEE\xBB"},
        {"kLogStudent", bytesOf(tutor::texts::kLogStudent),
         "\xCF\xF0\xEE\xF2\xE5\xF1\xF2\xE8\xF2\xF0\xEE\xE2\xE0\xED\xED\xFB\xE9: "},
        {"kLogTestName", bytesOf(tutor::texts::kLogTestName),
         "\xCD\xE0\xE7\xE2\xE0\xED\xE8\xE5 \xF2\xE5\xF1\xF2\xE0: "},
        {"kLogGrade", bytesOf(tutor::texts::kLogGrade), "\xCE\xF6\xE5\xED\xEA\xE0 \xE7\xE0 \xF2\xE5\xF1\xF2: "},
        {"kLogDate", bytesOf(tutor::texts::kLogDate), "\xC4\xE0\xF2\xE0 \xF1\xE4\xE0\xF7\xE8: "},
        {"kGeneralTestName", bytesOf(tutor::texts::kGeneralTestName), "\xCE\xE1\xF9\xE8\xE9 \xF2\xE5\xF1\xF2"},
        {"kYourGrade", bytesOf(tutor::texts::kYourGrade), "\xC2\xE0\xF8\xE0 \xEE\xF6\xE5\xED\xEA\xE0: "},
        {"kConceptVariant1", bytesOf(tutor::texts::kConceptVariant1),
         "\xCF\xEE\xED\xFF\xF2\xE8\xE5_\xC2\xE0\xF0\xE8\xE0\xED\xF2\xB9"
         "1"},
        {"kConceptVariant2", bytesOf(tutor::texts::kConceptVariant2),
         "\xCF\xEE\xED\xFF\xF2\xE8\xE5_\xC2\xE0\xF0\xE8\xE0\xED\xF2\xB9"
         "2"},
        {"kJudgmentVariant1", bytesOf(tutor::texts::kJudgmentVariant1),
         "\xD1\xF3\xE6\xE4\xE5\xED\xE8\xE5_\xC2\xE0\xF0\xE8\xE0\xED\xF2\xB9"
         "1"},
        {"kJudgmentVariant2", bytesOf(tutor::texts::kJudgmentVariant2),
         "\xD1\xF3\xE6\xE4\xE5\xED\xE8\xE5_\xC2\xE0\xF0\xE8\xE0\xED\xF2\xB9"
         "2"},
        {"kYourResult", bytesOf(tutor::texts::kYourResult), "\xC2\xE0\xF8 \xF0\xE5\xE7\xF3\xEB\xFC\xF2\xE0\xF2: "},
        {"kLockNote", bytesOf(tutor::texts::kLockNote),
         "\xCF\xF0\xEE\xE3\xF0\xE0\xEC\xEC\xE0 \xF2\xE5\xF1\xF2\xE8\xF0\xEE\xE2\xE0\xED\xE8\xFF "
         "\xE4\xEE\xEF\xE8\xF1\xFB\xE2\xE0\xE5\xF2 \xF0\xE5\xE7\xF3\xEB\xFC\xF2\xE0\xF2 \xE2 \xE6\xF3\xF0\xED\xE0\xEB "
         "\xF0\xFF\xE4\xEE\xEC \xE8 \xF1\xF0\xE0\xE7\xF3 \xF3\xE4\xE0\xEB\xE8\xF2 \xFD\xF2\xEE\xF2 \xF4\xE0\xE9\xEB. "
         "\xC5\xF1\xEB\xE8 \xEE\xED \xEE\xF1\xF2\xE0\xEB\xF1\xFF \xE4\xEE\xEB\xFC\xF8\xE5 30 \xF1\xE5\xEA\xF3\xED\xE4, "
         "\xE5\xE3\xEE \xEC\xEE\xE6\xED\xEE \xF3\xE4\xE0\xEB\xE8\xF2\xFC."},
    };
    for (const auto& c : cases) EXPECT_EQ(c.bytes, c.were) << c.name;
}

}  // namespace
