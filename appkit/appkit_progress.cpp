// The progress bar: a stock-looking bar that repaints only what a new value changes.
#include "appkit/appkit.h"

#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionProgressBar>

namespace appkit {

namespace {

// Columns either side of the chunk's end that the style draws differently
// for another value: the end's rounded corners, its shadow line and the
// antialiasing around them.
constexpr int kEndMargin = 4;

class ProgressBarAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit ProgressBarAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::ProgressBar) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return QStringLiteral("%1%").arg(bar()->percent());
        return QAccessibleWidget::text(t);
    }

    QVariant currentValue() const override { return bar()->value(); }
    void setCurrentValue(const QVariant&) override {}  // shows progress, takes no input
    QVariant maximumValue() const override { return bar()->maximum(); }
    QVariant minimumValue() const override { return bar()->minimum(); }
    QVariant minimumStepSize() const override { return 0; }

private:
    const ProgressBar* bar() const { return static_cast<const ProgressBar*>(widget()); }
};

QAccessibleInterface* progressBarAccessible(const QString& key, QObject* object) {
    if (key == QLatin1String(ProgressBar::staticMetaObject.className()) && object->isWidgetType())
        return new ProgressBarAccessible(static_cast<QWidget*>(object));
    return nullptr;
}

}  // namespace

ProgressBar::ProgressBar(QWidget* parent) : QWidget(parent) {
    static const bool installed = [] {
        QAccessible::installFactory(progressBarAccessible);
        return true;
    }();
    Q_UNUSED(installed);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_OpaquePaintEvent, keepsGroove());
}

ProgressBar::~ProgressBar() = default;

void ProgressBar::setRange(int minimum, int maximum) {
    minimum_ = minimum;
    maximum_ = qMax(minimum, maximum);
    value_ = qBound(minimum_, value_, maximum_);
    update();
}

void ProgressBar::setValue(int value) {
    if (value == value_ || value < minimum_ || value > maximum_) return;
    const int before = value_;
    value_ = value;
    if (isVisible()) {
        QAccessibleValueChangeEvent event(this, value_);
        QAccessible::updateAccessibility(&event);
    }
    update(changedBetween(before, value_));
}

int ProgressBar::percent() const {
    if (maximum_ == minimum_) return 100;
    return int((qint64(value_) - minimum_) * 100 / (qint64(maximum_) - minimum_));
}

void ProgressBar::initStyleOption(QStyleOptionProgressBar* option) const {
    option->initFrom(this);
    option->state |= QStyle::State_Horizontal;
    option->minimum = minimum_;
    option->maximum = maximum_;
    option->progress = value_;
    option->textAlignment = Qt::AlignLeft;
    option->textVisible = false;
}

bool ProgressBar::keepsGroove() const {
    // Fusion's groove does not depend on the value, and its chunk grows from
    // the left, so the rest of the bar stays as it was. Other styles may
    // animate or centre things: they repaint the whole bar, as Qt's does.
    return style()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0 &&
           palette().brush(backgroundRole()).isOpaque();
}

QRect ProgressBar::changedBetween(int before, int after) const {
    if (!testAttribute(Qt::WA_OpaquePaintEvent) || layoutDirection() != Qt::LeftToRight) return rect();
    QStyleOptionProgressBar option;
    initStyleOption(&option);
    const QRect contents = style()->subElementRect(QStyle::SE_ProgressBarContents, &option, this);
    const qint64 steps = qMax<qint64>(1, qint64(maximum_) - minimum_);
    auto end = [&](int value) { return contents.left() + int((qint64(value) - minimum_) * contents.width() / steps); };
    const int left = qMin(end(before), end(after)) - kEndMargin;
    const int right = qMax(end(before), end(after)) + kEndMargin;
    return QRect(QPoint(left, 0), QPoint(right, height() - 1)) & rect();
}

void ProgressBar::changeEvent(QEvent* event) {
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::PaletteChange) {
        setAttribute(Qt::WA_OpaquePaintEvent, keepsGroove());
        groove_ = QPixmap();
        update();
    }
    QWidget::changeEvent(event);
}

void ProgressBar::paintEvent(QPaintEvent* event) {
    QStyleOptionProgressBar option;
    initStyleOption(&option);
    QPainter painter(this);
    if (!testAttribute(Qt::WA_OpaquePaintEvent)) {
        style()->drawControl(QStyle::CE_ProgressBar, &option, &painter, this);
        return;
    }
    // The groove over the window's background, painted once for each size
    // and look (the palette's colour group follows the window's activation).
    const qreal ratio = devicePixelRatioF();
    const GrooveKey key{size() * ratio, option.state, option.palette.cacheKey(), option.palette.currentColorGroup()};
    if (groove_.isNull() || !(key == grooveKey_)) {
        groove_ = QPixmap(key.size);
        groove_.setDevicePixelRatio(ratio);
        QPainter canvas(&groove_);
        canvas.fillRect(rect(), palette().brush(backgroundRole()));
        QStyleOptionProgressBar groove = option;
        groove.rect = style()->subElementRect(QStyle::SE_ProgressBarGroove, &option, this);
        style()->drawControl(QStyle::CE_ProgressBarGroove, &groove, &canvas, this);
        grooveKey_ = key;
    }
    const QRect exposed = event->rect();
    painter.drawPixmap(exposed, groove_, QRectF(QPointF(exposed.topLeft()) * ratio, QSizeF(exposed.size()) * ratio));
    QStyleOptionProgressBar contents = option;
    contents.rect = style()->subElementRect(QStyle::SE_ProgressBarContents, &option, this);
    style()->drawControl(QStyle::CE_ProgressBarContents, &contents, &painter, this);
}

}  // namespace appkit
