// Log bytes to UTF-8 at the edge: Windows-1251 through the core's codec,
// UTF-8 records as they are.
#pragma once

#include <string>
#include <string_view>

#include "core/resultslog.h"

namespace results {

class ToUtf8 {
public:
    ToUtf8();
    void setSource(tutor::LogEncoding enc, bool valid = true) {
        enc_ = enc;
        valid_ = valid;
    }
    tutor::LogEncoding source() const { return enc_; }
    void append(std::string& out, std::string_view bytes) const { appendTelling(out, bytes, nullptr); }
    // The same, telling in passing whether any byte is marked in `marked`
    // (ASCII bytes only: they are the same in both encodings).
    bool appendTelling(std::string& out, std::string_view bytes, const bool* marked) const;
    std::string operator()(std::string_view bytes) const {
        std::string s;
        append(s, bytes);
        return s;
    }
    // Windows-1251 whatever the source (the writer's own constants).
    std::string fromCp1251(std::string_view bytes) const;

private:
    // UTF-8 of each byte, filled from the codec once: the conversion is one
    // byte to one character, so a whole log needs no other call.
    char map_[256][4];  // up to three bytes, then the count
    std::string_view utf8Of(unsigned char b) const { return {map_[b], static_cast<std::size_t>(map_[b][3])}; }
    tutor::LogEncoding enc_ = tutor::LogEncoding::Windows1251;
    bool valid_ = true;
};

// Characters a terminal would act on (C0, DEL, C1) become U+FFFD.
std::string ForTerminal(std::string_view utf8);
// Characters shown on a terminal (UTF-8 code points).
std::size_t DisplayWidth(std::string_view utf8);

}  // namespace results
