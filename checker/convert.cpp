// Windows-1251 and UTF-8 through iconv, each text in one pass.
#include <iconv.h>

#include <cerrno>
#include <stdexcept>

#include "checker/analysis.h"

namespace bankcheck {

namespace {

constexpr char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD

class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
    }
    ~Converter() { iconv_close(cd_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // A byte that has no character becomes U+FFFD; returns whether none did.
    bool convert(std::string_view in, std::string* out) {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        out->clear();
        bool clean = true;
        char* src = const_cast<char*>(in.data());
        std::size_t left = in.size();
        char buf[16384];
        while (left > 0) {
            char* dst = buf;
            std::size_t room = sizeof buf;
            const std::size_t r = iconv(cd_, &src, &left, &dst, &room);
            out->append(buf, static_cast<std::size_t>(dst - buf));
            if (r == static_cast<std::size_t>(-1) && errno != E2BIG) {
                clean = false;
                *out += kReplacement;
                ++src;
                --left;
                iconv(cd_, nullptr, nullptr, nullptr, nullptr);
            }
        }
        return clean;
    }

private:
    iconv_t cd_;
};

}  // namespace

std::string Utf8From1251(std::string_view bytes) {
    static Converter converter("UTF-8", "WINDOWS-1251");
    std::string out;
    converter.convert(bytes, &out);
    return out;
}

std::string SanitizeUtf8(std::string_view bytes, bool* wasValid) {
    static Converter converter("UTF-8", "UTF-8");
    std::string out;
    const bool valid = converter.convert(bytes, &out);
    if (wasValid) *wasValid = valid;
    return out;
}

Utf8Check::Utf8Check() : cd_(iconv_open("UTF-8", "UTF-8")) {
    if (cd_ == reinterpret_cast<void*>(-1)) throw std::runtime_error("iconv cannot check UTF-8");
}

Utf8Check::~Utf8Check() { iconv_close(static_cast<iconv_t>(cd_)); }

void Utf8Check::feed(std::string_view piece) {
    if (!valid_) return;
    std::string joined;
    if (!carry_.empty()) {
        joined = carry_;
        joined.append(piece);
        piece = joined;
        carry_.clear();
    }
    char* src = const_cast<char*>(piece.data());
    std::size_t left = piece.size();
    char buf[16384];
    while (left > 0) {
        char* dst = buf;
        std::size_t room = sizeof buf;
        if (iconv(static_cast<iconv_t>(cd_), &src, &left, &dst, &room) != static_cast<std::size_t>(-1)) continue;
        if (errno == E2BIG) continue;
        if (errno == EINVAL) carry_.assign(src, left);  // completed by the next piece, or not at all
        else valid_ = false;
        return;
    }
}

bool Utf8Check::valid() { return valid_ && carry_.empty(); }

}  // namespace bankcheck
