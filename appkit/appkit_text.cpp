// The Windows-1251 edge: the core's codec, one character per byte.
#include "appkit/appkit.h"

#include "core/cp1251.h"

namespace appkit {

QString applicationTitle() {
    return QStringLiteral("Тестовая программа");
}

QString fromCp1251(const std::string& bytes) {
    // Every character of the encoding is one UTF-16 unit.
    QString text(qsizetype(bytes.size()), Qt::Uninitialized);
    QChar* out = text.data();
    for (char b : bytes) *out++ = QChar(tutor::cp1251::decode(static_cast<unsigned char>(b)));
    return text;
}

std::string toCp1251(const QString& text) {
    std::string bytes;
    bytes.reserve(std::size_t(text.size()));
    for (char32_t c : text.toUcs4()) {
        const int b = tutor::cp1251::encode(c);
        bytes += b >= 0 ? char(b) : '?';
    }
    return bytes;
}

}  // namespace appkit
