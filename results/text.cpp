/*
 * Turns log bytes into UTF-8 and prepares UTF-8 text for a terminal. The constructor fills a table
 * with one entry per byte value; appendTelling then converts by lookup or passes UTF-8 input
 * through, as the last setSource call decided. ForTerminal and DisplayWidth expect UTF-8, so they
 * come after the conversion.
 */
#include "results/text.h"

#include <QString>
#include <cstring>

#include "core/cp1251.h"
#include "core/utf8.h"

namespace results {

ToUtf8::ToUtf8() {
    for (int b = 0; b < 256; ++b) {
        std::string u;
        tutor::utf8::append(u, tutor::cp1251::decode(static_cast<unsigned char>(b)));
        std::memcpy(map_[b], u.data(), u.size());
        // The letter at 0xC6 is U+0416, stored as D0 96 with the count 2 in the fourth byte.
        map_[b][3] = static_cast<char>(u.size());
    }
}

bool ToUtf8::appendTelling(std::string& out, std::string_view bytes, const bool* marked) const {
    bool any = false;
    if (enc_ == tutor::LogEncoding::Utf8) {
        if (marked)
            for (char c : bytes) any |= marked[static_cast<unsigned char>(c)];
        // Qt's decoder puts U+FFFD for malformed sequences, so out stays well-formed even when the
        // log is not.
        if (valid_) out.append(bytes);
        else out += QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size())).toStdString();
        return any;
    }
    // Four bytes stored per byte and the end moved by the entry's length: no
    // branch per byte. Short texts (all of a log's fields) go through a
    // buffer on the stack rather than a zero-filled resize.
    char stack[1024];
    // The spare four bytes cover the last store, which writes past its own text: 340 bytes need
    // 1024 and stay on the stack, 341 need 1027 and go to the heap.
    const std::size_t room = bytes.size() * 3 + 4;
    std::string heap;
    char* start = stack;
    if (room > sizeof stack) {
        heap.resize(room);
        start = heap.data();
    }
    char* o = start;
    if (marked) {
        for (char c : bytes) {
            const char* e = map_[static_cast<unsigned char>(c)];
            any |= marked[static_cast<unsigned char>(c)];
            std::memcpy(o, e, 4);
            o += e[3];
        }
    } else {
        for (char c : bytes) {
            const char* e = map_[static_cast<unsigned char>(c)];
            std::memcpy(o, e, 4);
            o += e[3];
        }
    }
    out.append(start, static_cast<std::size_t>(o - start));
    return any;
}

std::string ToUtf8::fromCp1251(std::string_view bytes) const {
    std::string s;
    for (char c : bytes) s += utf8Of(static_cast<unsigned char>(c));
    return s;
}

std::string ForTerminal(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x20 || c == 0x7F) {
            out += "\xEF\xBF\xBD";
        } else if (c == 0xC2 && i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) < 0xA0) {
            // C1 controls are C2 80 to C2 9F in UTF-8; both bytes become one replacement, while C2
            // A0 and up pass through.
            out += "\xEF\xBF\xBD";
            ++i;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::size_t DisplayWidth(std::string_view s) {
    std::size_t n = 0;
    // Continuation bytes (10xxxxxx) add nothing, so D0 96 counts as 1.
    for (char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

}  // namespace results
