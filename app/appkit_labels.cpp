// Labels: fixed at design-time bounds, and re-measured on each caption.
#include "appkit.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>
#include <QtMath>

#include <climits>

#include "screenfit.h"

namespace appkit {

QLabel* fixedLabel(QWidget* parent, const char* name, const QString& caption, const QRect& bounds,
                   const QFont& font, const QColor& colour)
{
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(font);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, colour);
    label->setPalette(pal);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setGeometry(bounds.united(QRect(bounds.topLeft(), label->sizeHint())));
    return label;
}

namespace {

constexpr int kLabelFlags = screenfit::kLabelFlags;

}  // namespace

AutoLabel::AutoLabel(const QString& caption, QWidget* parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    caption_ = caption;
    QLabel::setText(caption);
    remeasure();
}

void AutoLabel::setCaption(const QString& caption)
{
    if (caption == caption_)
        return;
    caption_ = caption;
    layout_.reset();
    QLabel::setText(caption);
    remeasure();
    update();
}

QSize AutoLabel::measure(const QString& caption, const QFont& font, int wrapWidth)
{
    return screenfit::measureLabel(caption, font, wrapWidth);
}

AutoLabel::~AutoLabel() = default;

void AutoLabel::remeasure()
{
    // The layout that measures the caption is kept for painting it.
    resize(layOut(width(), INT_MAX / 2));
}

void AutoLabel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange)
        layout_.reset();
    QLabel::changeEvent(event);
}

QSize AutoLabel::layOut(int wrapWidth, int height)
{
    // As QPainter::drawText and QFontMetrics::boundingRect do with
    // kLabelFlags: "&" is dropped and underlines the next character, "&&"
    // shows one, a line feed breaks the line, and lines stop once they fill
    // the height. An empty caption takes one line, as a blank would.
    const QString& caption = caption_.isEmpty() ? QStringLiteral(" ") : caption_;
    QString text;
    text.reserve(caption.size());
    QList<QTextLayout::FormatRange> underlines;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        QChar c = caption[i];
        if (c == u'&') {
            if (++i == caption.size())
                break;
            c = caption[i];
            if (c != u'&') {
                QTextLayout::FormatRange range;
                range.start = int(text.size());
                range.length = 1;
                range.format.setFontUnderline(true);
                underlines.append(range);
            }
        }
        if (c == u'\r' || c == u'\t')
            c = u' ';
        else if (c == u'\n')
            c = QChar::LineSeparator;
        text += c;
    }

    layout_ = std::make_unique<QTextLayout>(text, font(), this);
    QTextOption option;
    option.setTextDirection(layoutDirection());
    option.setAlignment(Qt::AlignLeft);
    layout_->setTextOption(option);
    layout_->setFormats(underlines);
    layout_->setCacheEnabled(true);
    const qreal leading = QFontMetricsF(font(), this).leading();
    qreal bottom = -leading;
    qreal widest = 0;
    bool complete = true;
    layout_->beginLayout();
    for (QTextLine line = layout_->createLine(); line.isValid(); line = layout_->createLine()) {
        line.setLineWidth(qMax(0, wrapWidth));
        bottom = qCeil(bottom + leading);  // lines on whole pixels
        line.setPosition(QPointF(0, bottom));
        bottom += line.ascent() + line.descent();
        widest = qMax(widest, line.naturalTextWidth());
        if (bottom >= height) {
            complete = line.textStart() + line.textLength() >= text.size();
            break;
        }
    }
    layout_->endLayout();
    if (text.isEmpty())  // a lone "&"
        bottom = QFontMetricsF(font(), this).height();
    wrapWidth_ = wrapWidth;
    laidOut_ = QSize(qCeil(widest), qCeil(bottom));
    complete_ = complete;
    return laidOut_;
}

void AutoLabel::paintEvent(QPaintEvent*)
{
    // QLabel shows "&" literally unless it has a buddy; draw the caption
    // ourselves so "&" underlines and "&&" shows one ampersand. Wrapping at
    // any width from the widest line up to the one laid out at gives the
    // same lines, so the measuring layout serves the usual width of 900.
    const bool reusable = layout_ && complete_ && width() >= laidOut_.width()
                          && width() <= wrapWidth_ && height() >= laidOut_.height();
    if (!reusable)
        layOut(width(), height());
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    if (!rect().contains(QRect(QPoint(0, 0), laidOut_)))
        painter.setClipRect(rect(), Qt::IntersectClip);
    layout_->draw(&painter, QPointF(0, 0));
}

}  // namespace appkit
