#include "text.h"

#include <QByteArray>
#include <QString>
#include <QStringDecoder>
#include <stdexcept>

namespace results {

ToUtf8::ToUtf8() {
    QStringDecoder dec("windows-1251");
    if (!dec.isValid()) throw std::runtime_error("no windows-1251 converter in Qt (built without ICU?)");
    for (int b = 0; b < 256; ++b) {
        char c = static_cast<char>(b);
        QString s = dec.decode(QByteArrayView(&c, 1));
        map_[b] = s.toUtf8().toStdString();
    }
}

void ToUtf8::append(std::string& out, std::string_view bytes) const {
    if (enc_ == tutor::LogEncoding::Utf8) {
        if (valid_) out.append(bytes);
        else out += QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size())).toStdString();
        return;
    }
    std::size_t start = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c < 0x80) continue;
        out.append(bytes.data() + start, i - start);
        out += map_[c];
        start = i + 1;
    }
    out.append(bytes.data() + start, bytes.size() - start);
}

std::string ToUtf8::fromCp1251(std::string_view bytes) const {
    std::string s;
    for (char c : bytes) s += map_[static_cast<unsigned char>(c)];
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
    for (char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

}  // namespace results
