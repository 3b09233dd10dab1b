// UTF-8, strictly: no overlong forms, no surrogates, nothing past U+10FFFF.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tutor::utf8 {

inline constexpr char32_t kInvalid = 0xFFFFFFFF;

// The character starting at s[i], and i moved past it; at a byte that
// starts no character, kInvalid and i moved past that one byte.
constexpr char32_t next(std::string_view s, std::size_t& i) {
    const auto at = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b = at(i++);
    if (b < 0x80) return b;
    int more;
    char32_t c, lo = 0x80, hi = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) more = 1, c = b & 0x1F;
    else if (b >= 0xE0 && b <= 0xEF) more = 2, c = b & 0x0F, lo = b == 0xE0 ? 0xA0 : 0x80, hi = b == 0xED ? 0x9F : 0xBF;
    else if (b >= 0xF0 && b <= 0xF4) more = 3, c = b & 0x07, lo = b == 0xF0 ? 0x90 : 0x80, hi = b == 0xF4 ? 0x8F : 0xBF;
    else return kInvalid;
    std::size_t k = i;
    for (; more > 0; --more, ++k, lo = 0x80, hi = 0xBF) {
        if (k >= s.size() || at(k) < lo || at(k) > hi) return kInvalid;
        c = c << 6 | (at(k) & 0x3F);
    }
    i = k;
    return c;
}

constexpr bool valid(std::string_view s) {
    for (std::size_t i = 0; i < s.size();)
        if (next(s, i) == kInvalid) return false;
    return true;
}

inline void append(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | c >> 18);
        out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace tutor::utf8
