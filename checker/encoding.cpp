// A bank saved as UTF-8 or UTF-16, turned into the Windows-1251 the program
// reads, so that the rest of the findings speak of the text the teacher
// wrote and not of its bytes misread.
#include <map>

#include "checker/analysis.h"

namespace bankcheck {

namespace {

// Each character of Windows-1251's upper half, by its UTF-8; from the one
// decoder the checker has.
const std::map<std::string, char>& UpperHalf() {
    static const std::map<std::string, char> table = [] {
        std::map<std::string, char> t;
        for (int b = 0x80; b <= 0xFF; ++b) {
            const char c = static_cast<char>(b);
            const std::string utf8 = Utf8From1251(std::string_view(&c, 1));
            if (utf8 != "\xEF\xBF\xBD") t.emplace(utf8, c);
        }
        return t;
    }();
    return table;
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Code points of the text; a byte or unit that is no character gives U+FFFD.
std::u32string Decode(std::string_view bytes, bool utf16) {
    std::u32string out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    if (utf16) {
        const bool big = bytes.size() >= 2 && bytes[0] == '\xFE' && bytes[1] == '\xFF';
        i = 2;  // the byte order mark
        auto unit = [&](std::size_t at) {
            const auto a = static_cast<unsigned char>(bytes[at]), b = static_cast<unsigned char>(bytes[at + 1]);
            return static_cast<char32_t>(big ? (a << 8 | b) : (b << 8 | a));
        };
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
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") i = 3;
    while (i < bytes.size()) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        const int length = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        char32_t cp = length == 1 ? b : length == 2 ? (b & 0x1F) : length == 3 ? (b & 0x0F) : (b & 0x07);
        bool valid = length > 0 && i + length <= bytes.size();
        for (int k = 1; valid && k < length; ++k) {
            const auto c = static_cast<unsigned char>(bytes[i + k]);
            valid = (c & 0xC0) == 0x80;
            cp = cp << 6 | (c & 0x3F);
        }
        if (!valid) {
            out += U'\uFFFD';
            ++i;
            continue;
        }
        out += cp;
        i += static_cast<std::size_t>(length);
    }
    return out;
}

}  // namespace

Recoded RecodeTo1251(std::string_view bytes, bool utf16) {
    Recoded r;
    r.bytes.reserve(bytes.size());
    const auto& upper = UpperHalf();
    int line = 1, lostLine = 0;
    std::string utf8;
    for (const char32_t cp : Decode(bytes, utf16)) {
        if (cp < 0x80) {
            r.bytes += static_cast<char>(cp);
            if (cp == U'\n') ++line;
            continue;
        }
        utf8.clear();
        AppendUtf8(utf8, cp);
        const auto it = upper.find(utf8);
        if (it != upper.end()) {
            r.bytes += it->second;
            continue;
        }
        r.bytes += '?';
        if (lostLine != line) r.lost.push_back({line, utf8});
        lostLine = line;
    }
    return r;
}

}  // namespace bankcheck
