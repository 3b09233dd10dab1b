/*
 * Converts between Windows-1251 and UTF-8 a character at a time; what has no counterpart gets a
 * substitute and the conversion goes on.
 */
#include "core/cp1251.h"

#include "core/utf8.h"

namespace tutor::cp1251 {

void appendUtf8(std::string& out, std::string_view bytes, char32_t unassigned) {
    // An estimate, not a limit: № grows from one byte to three.
    out.reserve(out.size() + bytes.size() * 2);
    for (char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        if (u < 0x80) out += b;
        else utf8::append(out, u == kUnassigned ? unassigned : decode(u));
    }
}

std::string toUtf8(std::string_view bytes, char32_t unassigned) {
    std::string out;
    appendUtf8(out, bytes, unassigned);
    return out;
}

std::string fromUtf8(std::string_view text, bool* exact) {
    std::string out;
    out.reserve(text.size());
    bool all = true;
    for (std::size_t i = 0; i < text.size();) {
        const char32_t c = utf8::next(text, i);
        const int b = c == utf8::kInvalid ? -1 : encode(c);
        // Stays false after the first '?' put in for another character; a '?' in the text itself
        // leaves it true.
        all = all && b >= 0;
        out += b >= 0 ? static_cast<char>(b) : '?';
    }
    if (exact) *exact = all;
    return out;
}

}  // namespace tutor::cp1251
