// Labels: fixed at design-time bounds, and re-measured on each caption.
#include "appkit/appkit.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>
#include <QtMath>

#include <climits>

#include "layout/screenfit.h"

namespace appkit {

namespace {

// Polished and widened to its caption when first shown. Qt polishes every
// widget as soon as the event loop runs, and a label that takes the focus
// then lays its caption out in a text document; that and the measure load
// the font's face and glyphs, which a window never opened should not cost.
class FixedLabel : public QLabel {
public:
    FixedLabel(const QString& caption, const QRect& bounds, QWidget* parent)
        : QLabel(caption, parent), bounds_(bounds) {}

protected:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::Polish && !shown_) {
            polishPending_ = true;
            return true;
        }
        if (event->type() == QEvent::Show && !shown_) {
            shown_ = true;
            if (polishPending_) {
                QEvent polish(QEvent::Polish);
                QLabel::event(&polish);
            }
            // As QLabel measures plain text; its own size hint of a label
            // that takes the focus comes out of the text document a pixel taller.
            const QSize text =
                fontMetrics().boundingRect(QRect(0, 0, 2000, 2000), int(alignment()), this->text()).size();
            setGeometry(bounds_.united(QRect(bounds_.topLeft(), text)));
        }
        return QLabel::event(event);
    }

private:
    QRect bounds_;
    bool shown_ = false;
    bool polishPending_ = false;
};

}  // namespace

QLabel* fixedLabel(QWidget* parent, const char* name, const QString& caption, const QRect& bounds, const QFont& font,
                   const QColor& colour) {
    auto* label = new FixedLabel(caption, bounds, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(font);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, colour);
    label->setPalette(pal);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setGeometry(bounds);
    return label;
}

namespace {

constexpr int kLabelFlags = screenfit::kLabelFlags;

}  // namespace

AutoLabel::AutoLabel(const QString& caption, QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    caption_ = caption;
    QLabel::setText(caption);
    remeasure();
}

AutoLabel::AutoLabel(const QString& caption, const QRect& bounds, QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    caption_ = caption;
    QLabel::setText(caption);
    setGeometry(bounds);
}

void AutoLabel::setCaption(const QString& caption) {
    if (caption == caption_) return;
    caption_ = caption;
    layout_.reset();
    QLabel::setText(caption);
    remeasure();
    update();
}

QSize AutoLabel::measure(const QString& caption, const QFont& font, int wrapWidth) {
    return screenfit::measureLabel(caption, font, wrapWidth);
}

AutoLabel::~AutoLabel() = default;

void AutoLabel::remeasure() {
    // The layout that measures the caption is kept for painting it.
    resize(layOut(width(), INT_MAX / 2));
}

void AutoLabel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) layout_.reset();
    QLabel::changeEvent(event);
}

QSize AutoLabel::layOut(int wrapWidth, int height) {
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
            if (++i == caption.size()) break;
            c = caption[i];
            if (c != u'&') {
                QTextLayout::FormatRange range;
                range.start = int(text.size());
                range.length = 1;
                range.format.setFontUnderline(true);
                underlines.append(range);
            }
        }
        if (c == u'\r' || c == u'\t') c = u' ';
        else if (c == u'\n') c = QChar::LineSeparator;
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

void AutoLabel::paintEvent(QPaintEvent*) {
    // QLabel shows "&" literally unless it has a buddy; draw the caption
    // ourselves so "&" underlines and "&&" shows one ampersand. Wrapping at
    // any width from the widest line up to the one laid out at gives the
    // same lines, so the measuring layout serves the usual width of 900.
    const bool reusable =
        layout_ && complete_ && width() >= laidOut_.width() && width() <= wrapWidth_ && height() >= laidOut_.height();
    if (!reusable) layOut(width(), height());
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    if (!rect().contains(QRect(QPoint(0, 0), laidOut_))) painter.setClipRect(rect(), Qt::IntersectClip);
    layout_->draw(&painter, QPointF(0, 0));
}

}  // namespace appkit
