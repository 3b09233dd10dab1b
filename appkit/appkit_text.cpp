// The Windows-1251 edge.
#include "appkit/appkit.h"

#include <QSet>
#include <QStringDecoder>
#include <QStringEncoder>

#include <stdexcept>

namespace appkit {

QString applicationTitle()
{
    return QStringLiteral("Тестовая программа");
}

namespace {

constexpr const char* kCp1251 = "windows-1251";

// Qt has no built-in Windows-1251: it comes from ICU, so a Qt built without
// it must fail loudly instead of writing garbage into the results log.
void requireValid(bool valid)
{
    if (!valid)
        throw std::runtime_error("This Qt build cannot convert text to and from Windows-1251");
}

// The characters Windows-1251 holds, from decoding all 256 bytes, so that
// only round-trip mappings are used and nothing is approximated.
const QSet<char32_t>& cp1251Repertoire()
{
    static const QSet<char32_t> chars = [] {
        QStringDecoder decoder(kCp1251);
        requireValid(decoder.isValid());
        QByteArray all(256, '\0');
        for (int b = 0; b < 256; ++b)
            all[b] = char(b);
        const QString decoded = decoder.decode(all);
        QSet<char32_t> set;
        for (char32_t c : decoded.toUcs4())
            set.insert(c);
        return set;
    }();
    return chars;
}

}  // namespace

QString fromCp1251(const std::string& bytes)
{
    // Windows-1251 carries nothing from one byte to the next, so one decoder
    // serves every text; opening one costs more than decoding a question.
    thread_local QStringDecoder decoder(kCp1251);
    requireValid(decoder.isValid());
    return decoder.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
}

std::string toCp1251(const QString& text)
{
    const QSet<char32_t>& repertoire = cp1251Repertoire();
    QString holdable;
    holdable.reserve(text.size());
    for (char32_t c : text.toUcs4()) {
        if (repertoire.contains(c))
            holdable.append(QString::fromUcs4(&c, 1));
        else
            holdable.append(QLatin1Char('?'));
    }
    QStringEncoder encoder(kCp1251);
    requireValid(encoder.isValid());
    const QByteArray bytes = encoder.encode(holdable);
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}

}  // namespace appkit
