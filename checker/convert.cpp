// Windows-1251 through the core's codec; UTF-8 checked by the core's rules.
#include "checker/analysis.h"

#include "core/cp1251.h"
#include "core/utf8.h"

namespace bankcheck {

// 0x98 has no character: the teacher sees the replacement mark for it.
std::string Utf8From1251(std::string_view bytes) {
    return tutor::cp1251::toUtf8(bytes, U'\uFFFD');
}

std::string SanitizeUtf8(std::string_view bytes, bool* wasValid) {
    std::string out;
    out.reserve(bytes.size());
    bool valid = true;
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t from = i;
        if (tutor::utf8::next(bytes, i) == tutor::utf8::kInvalid) {
            valid = false;
            out += "\xEF\xBF\xBD";  // U+FFFD for the byte
        } else {
            out.append(bytes, from, i - from);
        }
    }
    if (wasValid) *wasValid = valid;
    return out;
}

void Utf8Check::feed(std::string_view piece) {
    if (!valid_) return;
    std::string joined;
    if (!carry_.empty()) {
        joined = carry_;
        joined.append(piece);
        piece = joined;
    }
    // A character cut by the end of the piece is completed by the next one,
    // or not at all.
    std::size_t cut = 0;
    for (std::size_t k = 1; k <= 3 && k <= piece.size(); ++k) {
        const auto b = static_cast<unsigned char>(piece[piece.size() - k]);
        if ((b & 0xC0) == 0x80) continue;
        const std::size_t length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        if (length > k) cut = k;
        break;
    }
    valid_ = tutor::utf8::valid(piece.substr(0, piece.size() - cut));
    carry_ = std::string(piece.substr(piece.size() - cut));
}

bool Utf8Check::valid() {
    return valid_ && carry_.empty();
}

}  // namespace bankcheck
