// A bank saved as UTF-8 or UTF-16, turned into the Windows-1251 the program
// reads, so that the rest of the findings speak of the text the teacher
// wrote and not of its bytes misread.
#include "checker/analysis.h"
#include "core/cp1251.h"
#include "core/utf8.h"

namespace bankcheck {

namespace {

// Code points of the text; a byte or unit that is no character gives U+FFFD.
std::u32string Decode(std::string_view bytes, bool utf16) {
    std::u32string out;
    out.reserve(bytes.size());
    if (!utf16) {
        std::size_t i = bytes.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
        while (i < bytes.size()) {
            const char32_t c = tutor::utf8::next(bytes, i);
            out += c == tutor::utf8::kInvalid ? U'\uFFFD' : c;
        }
        return out;
    }
    const bool big = bytes.size() >= 2 && bytes[0] == '\xFE' && bytes[1] == '\xFF';
    auto unit = [&](std::size_t at) {
        const auto a = static_cast<unsigned char>(bytes[at]), b = static_cast<unsigned char>(bytes[at + 1]);
        return static_cast<char32_t>(big ? (a << 8 | b) : (b << 8 | a));
    };
    std::size_t i = 2;  // the byte order mark
    for (; i + 1 < bytes.size(); i += 2) {
        const char32_t u = unit(i);
        if (u >= 0xD800 && u < 0xDC00 && i + 3 < bytes.size()) {
            const char32_t low = unit(i + 2);
            if (low >= 0xDC00 && low < 0xE000) {
                out += 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
                continue;
            }
        }
        out += (u >= 0xD800 && u < 0xE000) ? U'\uFFFD' : u;
    }
    if (i < bytes.size()) out += U'\uFFFD';
    return out;
}

}  // namespace

Recoded RecodeTo1251(std::string_view bytes, bool utf16) {
    Recoded r;
    r.bytes.reserve(bytes.size());
    int line = 1, lostLine = 0;
    for (const char32_t c : Decode(bytes, utf16)) {
        if (c == U'\n') ++line;
        const int b = tutor::cp1251::encode(c);
        if (b >= 0 && !(c == 0x98 && b == tutor::cp1251::kUnassigned)) {
            r.bytes += static_cast<char>(b);
            continue;
        }
        r.bytes += '?';
        if (lostLine == line) continue;
        std::string shown;
        tutor::utf8::append(shown, c);
        r.lost.push_back({line, shown});
        lostLine = line;
    }
    return r;
}

}  // namespace bankcheck
