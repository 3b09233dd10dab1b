#include "screenfit.h"

#include <QFontMetrics>
#include <QRadioButton>
#include <QRect>

#include <climits>

#include "geometry.h"

namespace screenfit {

QFont pixelFont(const QString& family, int pixelHeight, bool bold, bool italic)
{
    QFont font(family);
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

void installFontSubstitutes()
{
    // Liberation Serif is metrically identical to Times New Roman, so
    // wrapping and widths come out as laid out.
    QFont::insertSubstitution(QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"));
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
}

QFont questionFont()
{
    return pixelFont(QStringLiteral("Times New Roman"), 27, true);
}

QFont statementFont()
{
    return pixelFont(QStringLiteral("Times New Roman"), 27, true, true);
}

QFont optionButtonFont()
{
    // 16 pt at 96 dpi; given in pixels so the size does not follow the
    // screen's logical dpi twice.
    return pixelFont(QStringLiteral("Times New Roman"), 21, true, true);
}

QSize measureLabel(const QString& caption, const QFont& font, int wrapWidth)
{
    // An empty caption still takes one line, as a blank would.
    const QString text = caption.isEmpty() ? QStringLiteral(" ") : caption;
    const QFontMetrics fm(font);
    const QRect r = fm.boundingRect(QRect(0, 0, wrapWidth, INT_MAX / 2), kLabelFlags, text);
    return r.size();
}

int optionButtonWidth(const QString& caption)
{
    QRadioButton button(caption);
    button.setFont(optionButtonFont());
    return button.sizeHint().width();
}

int generalQuestionOverlap(const QString& question)
{
    const int bottom = layout::kQuestionTop + measureLabel(question, questionFont(), layout::kLabelWidth).height();
    return bottom - layout::kGeneralFirstOptionTop;
}

int topicQuestionOverlap(const QString& question)
{
    const int bottom = layout::kQuestionTop + measureLabel(question, questionFont(), layout::kLabelWidth).height();
    return bottom - layout::kStatementTop;
}

int statementOverlap(const QString& statement)
{
    const int bottom =
        layout::kStatementTop + measureLabel(statement, statementFont(), layout::kLabelWidth).height();
    return bottom - layout::kTopicFirstOptionTop;
}

int optionOverflow(const QString& caption, int buttonWidth)
{
    return optionButtonWidth(caption) - buttonWidth;
}

}  // namespace screenfit
