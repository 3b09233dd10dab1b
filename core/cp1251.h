// Windows-1251, the encoding of the banks, the theory text and the results
// log: one table on every system, no converter library at run time.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/utf8.h"

namespace tutor::cp1251 {

// The characters of bytes 0x80-0xFF. 0x98 has none; it reads as U+0098, as
// the system converters the files were made with read it, and writes back
// as 0x98, so that a byte read and written again stays what it was.
inline constexpr char16_t kHigh[128] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,  // C0
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,  // C8
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,  // D0
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,  // D8
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,  // E0
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,  // E8
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,  // F0
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,  // F8
};

// The byte with no character of its own.
inline constexpr unsigned char kUnassigned = 0x98;

// Every byte is one character, and every one of them is in the BMP.
constexpr char16_t decode(unsigned char byte) {
    return byte < 0x80 ? byte : kHigh[byte - 0x80];
}

// The byte of a character, or -1 when Windows-1251 has none.
constexpr int encode(char32_t c) {
    if (c < 0x80) return static_cast<int>(c);
    if (c >= 0x0410 && c <= 0x044F) return static_cast<int>(c - 0x0410 + 0xC0);  // А-я, most of any text
    for (int i = 0; i < 0x40; ++i)
        if (kHigh[i] == c) return 0x80 + i;
    return -1;
}

// The bytes as UTF-8, appended to `out`. `unassigned` is what 0x98 becomes:
// U+0098 by default; U+FFFD for a report that should show it has no character.
void appendUtf8(std::string& out, std::string_view bytes, char32_t unassigned = kUnassigned);
std::string toUtf8(std::string_view bytes, char32_t unassigned = kUnassigned);

// UTF-8 as Windows-1251 bytes. A character the encoding cannot hold, and a
// byte that is not UTF-8, become '?'; *exact then tells that one did.
std::string fromUtf8(std::string_view utf8, bool* exact = nullptr);

// ---- fixed texts written readably, converted when the program is compiled

namespace detail {

template <std::size_t N>
struct Utf8Literal {
    char text[N];
    consteval Utf8Literal(const char8_t (&s)[N]) {
        for (std::size_t i = 0; i < N; ++i) text[i] = static_cast<char>(s[i]);
    }
    consteval std::string_view view() const { return {text, N - 1}; }
    // Characters before the terminating NUL.
    consteval std::size_t length() const {
        std::size_t n = 0;
        for (std::size_t i = 0; i < N - 1; ++n) utf8::next(view(), i);
        return n;
    }
};

template <std::size_t N>
struct Bytes {
    char text[N];
};

// The literal is the program's own: a byte that is not UTF-8 or a character
// Windows-1251 does not hold fails the compile.
template <Utf8Literal s>
consteval Bytes<s.length() + 1> encodeLiteral() {
    Bytes<s.length() + 1> out{};
    std::size_t o = 0;
    for (std::size_t i = 0; i < s.view().size();) {
        const char32_t c = utf8::next(s.view(), i);
        if (c == utf8::kInvalid) throw "not UTF-8";
        const int b = encode(c);
        if (b < 0) throw "a character Windows-1251 does not hold";
        out.text[o++] = static_cast<char>(b);
    }
    out.text[o] = '\0';
    return out;
}

template <Utf8Literal s>
inline constexpr auto kLiteral = encodeLiteral<s>();

}  // namespace detail

// The Windows-1251 bytes of a UTF-8 literal, as a char array with its NUL:
// inline constexpr auto& kName = cp1251::literal<u8"Общий тест">;
template <detail::Utf8Literal s>
inline constexpr auto& literal = detail::kLiteral<s>.text;

}  // namespace tutor::cp1251
