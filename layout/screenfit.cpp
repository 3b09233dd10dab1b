#include "layout/screenfit.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QHash>
#include <QRadioButton>
#include <QRect>

#include <climits>

#include "layout/geometry.h"

namespace screenfit {

namespace {

// Fonts made so far, by family, size and style: a copy shares the one whose
// face Qt has already resolved. Emptied with the application object, as a
// font must not outlive it.
QHash<QString, QFont>& fontCache() {
    static QHash<QString, QFont> fonts;
    static bool registered = false;
    if (!registered) {
        registered = true;
        qAddPostRoutine([] {
            fonts.clear();
            registered = false;
        });
    }
    return fonts;
}

// The installed family a font is asked for by. Asking Qt for a family that
// is not installed makes it search fontconfig's fallbacks for every style,
// which costs far more than building the window.
QString findInstalledFamily(const QString& family) {
    const QStringList installed = QFontDatabase::families();
    if (installed.contains(family, Qt::CaseInsensitive)) return family;
    for (const QString& substitute : QFont::substitutes(family))
        for (const QString& face : installed)
            if (face.compare(substitute, Qt::CaseInsensitive) == 0) return face;
    return family;
}

// Families resolved so far: the list of installed ones is long. Emptied
// with the fonts.
QHash<QString, QString>& familyCache() {
    static QHash<QString, QString> families;
    static bool registered = false;
    if (!registered) {
        registered = true;
        qAddPostRoutine([] {
            families.clear();
            registered = false;
        });
    }
    return families;
}

QString installedFamily(const QString& family) {
    QHash<QString, QString>& families = familyCache();
    if (auto it = families.constFind(family); it != families.constEnd()) return *it;
    return *families.insert(family, findInstalledFamily(family));
}

}  // namespace

QFont pixelFont(const QString& family, int pixelHeight, bool bold, bool italic) {
    QHash<QString, QFont>& fonts = fontCache();
    const QString key = family + QLatin1Char('/') + QString::number(pixelHeight) + QLatin1Char(bold ? 'b' : '-') +
                        QLatin1Char(italic ? 'i' : '-');
    if (auto it = fonts.constFind(key); it != fonts.constEnd()) return *it;
    QFont font(installedFamily(family));
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    font.setItalic(italic);
    return *fonts.insert(key, font);
}

void installFontSubstitutes() {
    // Liberation Serif is metrically identical to Times New Roman, so
    // wrapping and widths come out as laid out.
    QFont::insertSubstitution(QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"));
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    fontCache().clear();
    familyCache().clear();
}

QFont questionFont() {
    return pixelFont(QStringLiteral("Times New Roman"), 27, true);
}

QFont statementFont() {
    return pixelFont(QStringLiteral("Times New Roman"), 27, true, true);
}

QFont optionButtonFont() {
    // 16 pt at 96 dpi; given in pixels so the size does not follow the
    // screen's logical dpi twice.
    return pixelFont(QStringLiteral("Times New Roman"), 21, true, true);
}

QSize measureLabel(const QString& caption, const QFont& font, int wrapWidth) {
    // An empty caption still takes one line, as a blank would.
    const QString text = caption.isEmpty() ? QStringLiteral(" ") : caption;
    const QFontMetrics fm(font);
    const QRect r = fm.boundingRect(QRect(0, 0, wrapWidth, INT_MAX / 2), kLabelFlags, text);
    return r.size();
}

int optionButtonWidth(const QString& caption) {
    QRadioButton button(caption);
    button.setFont(optionButtonFont());
    return button.sizeHint().width();
}

int generalQuestionOverlap(const QString& question) {
    const int bottom = layout::kQuestionTop + measureLabel(question, questionFont(), layout::kLabelWidth).height();
    return bottom - layout::kGeneralFirstOptionTop;
}

int topicQuestionOverlap(const QString& question) {
    const int bottom = layout::kQuestionTop + measureLabel(question, questionFont(), layout::kLabelWidth).height();
    return bottom - layout::kStatementTop;
}

int statementOverlap(const QString& statement) {
    const int bottom = layout::kStatementTop + measureLabel(statement, statementFont(), layout::kLabelWidth).height();
    return bottom - layout::kTopicFirstOptionTop;
}

int optionOverflow(const QString& caption, int buttonWidth) {
    return optionButtonWidth(caption) - buttonWidth;
}

}  // namespace screenfit
