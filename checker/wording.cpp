// How the findings name letters, blanks and pieces of text.
#include <algorithm>

#include "checker/analysis.h"

namespace bankcheck {

namespace {

// Latin letters that look like Cyrillic ones, mapped to those (Windows-1251).
unsigned char FoldLookAlike(unsigned char c) {
    // Both sides of a comparison are folded, so it does not matter which text holds the Latin
    // letter: 'a' becomes 0xE0, and 0xE0 passes through the default unchanged.
    switch (c) {
        case 'a':
            return 0xE0;  // а
        case 'c':
            return 0xF1;  // с
        case 'e':
            return 0xE5;  // е
        case 'o':
            return 0xEE;  // о
        case 'p':
            return 0xF0;  // р
        case 'x':
            return 0xF5;  // х
        case 'y':
            return 0xF3;  // у
        case 'A':
            return 0xC0;  // А
        case 'B':
            return 0xC2;  // В
        case 'C':
            return 0xD1;  // С
        case 'E':
            return 0xC5;  // Е
        case 'H':
            return 0xCD;  // Н
        case 'K':
            return 0xCA;  // К
        case 'M':
            return 0xCC;  // М
        case 'O':
            return 0xCE;  // О
        case 'P':
            return 0xD0;  // Р
        case 'T':
            return 0xD2;  // Т
        case 'X':
            return 0xD5;  // Х
        default:
            return c;
    }
}

std::string LetterName(unsigned char c) {
    const std::string ch = Quote(std::string(1, static_cast<char>(c)));
    // Called for two different bytes that fold alike, so one of them is Latin and below 0x80 and
    // the other is Cyrillic.
    if (c < 0x80) return "латинская " + ch;
    return "русская " + ch;
}

std::string BlankName(unsigned char c) {
    if (c == ' ') return "пробел";
    if (c == '\t') return "табуляция";
    return "неразрывный пробел";
}

std::string DescribeBlanks(std::string_view run) {
    // Has to come first: all_of is true for an empty run, which would then read as «0 пробелов».
    if (run.empty()) return "ничего";
    if (std::all_of(run.begin(), run.end(), [](char c) { return c == ' '; }))
        return run.size() == 1 ? "пробел" : CountWord(run.size(), "пробел", "пробела", "пробелов");
    // A run with a tab or a no-break space is spelled out blank by blank, as «пробел + табуляция».
    std::string out;
    for (char c : run) {
        if (!out.empty()) out += " + ";
        out += BlankName(static_cast<unsigned char>(c));
    }
    return out;
}

}  // namespace

std::string Quote(std::string_view cp1251) {
    return "«" + Utf8From1251(cp1251) + "»";
}

// max counts bytes, which are characters in Windows-1251, so the cut cannot split a letter. The
// ellipsis comes on top of max.
std::string Excerpt(std::string_view cp1251, std::size_t max) {
    if (cp1251.size() <= max) return std::string(cp1251);
    return std::string(cp1251.substr(0, max)) + "\x85";  // "…"
}

bool IsBlank(unsigned char c) {
    return c == ' ' || c == '\t' || c == 0xA0;
}

bool IsLetter(unsigned char c) {
    // The Russian alphabet fills 0xC0 to 0xFF except for Ё and ё, which sit apart at 0xA8 and
    // 0xB8.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 0xC0 || c == 0xA8 || c == 0xB8;
}

std::string CountWord(std::size_t n, const char* one, const char* few, const char* many) {
    // Russian plural forms: 21 takes one, 3 takes few, but 11 to 14 take many whatever their last
    // digit, so 112 does too.
    const std::size_t tens = n % 100, units = n % 10;
    const char* word = many;
    if (tens < 11 || tens > 14) {
        if (units == 1) word = one;
        else if (units >= 2 && units <= 4) word = few;
    }
    return std::to_string(n) + " " + word;
}

std::string Join(const std::vector<std::string>& parts, const char* sep) {
    std::string out;
    for (const std::string& p : parts) {
        if (!out.empty()) out += sep;
        out += p;
    }
    return out;
}

// Gives nullopt both for equal texts and for texts with a visible difference. Otherwise the result
// has at least one note, since the texts differ and each difference passed on the way leaves one.
std::optional<std::string> InvisibleDifference(const std::string& answer, const std::string& option) {
    if (answer == option) return std::nullopt;
    std::vector<std::string> notes;
    std::size_t i = 0, j = 0;
    for (;;) {
        // Each turn compares one run of blanks, possibly empty, and then one other character. For
        // «Да» against «Да » the third turn finds an empty run and one blank, with both texts
        // ending after them: «в конце».
        std::size_t ie = i, je = j;
        while (ie < answer.size() && IsBlank(static_cast<unsigned char>(answer[ie]))) ++ie;
        while (je < option.size() && IsBlank(static_cast<unsigned char>(option[je]))) ++je;
        const std::string_view ra(answer.data() + i, ie - i), ro(option.data() + j, je - j);
        if (ra != ro) {
            std::string where;
            if (i == 0 && j == 0) where = "в начале";
            else if (ie == answer.size() && je == option.size()) where = "в конце";
            else where = "после знака " + std::to_string(i) + " ответа";
            notes.push_back(where + ": в ответе " + DescribeBlanks(ra) + ", а в варианте " + DescribeBlanks(ro));
        }
        i = ie;
        j = je;
        // Also guards the indexing below. If just one text has ended, the other still holds a
        // visible character, and the notes so far are dropped.
        if (i == answer.size() || j == option.size()) {
            if (i == answer.size() && j == option.size()) break;
            return std::nullopt;
        }
        const auto ca = static_cast<unsigned char>(answer[i]), co = static_cast<unsigned char>(option[j]);
        if (ca != co) {
            if (FoldLookAlike(ca) != FoldLookAlike(co)) return std::nullopt;
            notes.push_back("знак " + std::to_string(i + 1) + " ответа: в ответе " + LetterName(ca) +
                            ", а в варианте " + LetterName(co));
        }
        ++i;
        ++j;
    }
    return Join(notes, "; ");
}

}  // namespace bankcheck
