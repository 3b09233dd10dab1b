// Option buttons: radio buttons a question makes by the dozen.
#include "appkit/appkit.h"

#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <array>
#include <deque>
#include <utility>

namespace appkit {

namespace {

constexpr QStyle::State kIndicatorState =
    QStyle::State_On | QStyle::State_Off | QStyle::State_NoChange | QStyle::State_Sunken | QStyle::State_Enabled |
    QStyle::State_MouseOver | QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange | QStyle::State_Active;

}  // namespace

bool OptionButton::hitButton(const QPoint& pos) const {
    return rect().contains(pos);
}

void OptionButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    QStyle* s = style();
    // As the style draws a radio button, with two savings: the mark, alike
    // on every button of a look, is drawn once and kept (on the button's
    // plain background); and the focus frame, drawn only once the keyboard
    // has moved the focus, is not looked for before (finding it lays the
    // caption out a second time).
    const bool plainBackground = autoFillBackground() && palette().brush(backgroundRole()).style() == Qt::SolidPattern;
    if (!plainBackground || s->name() != QLatin1String("fusion")) {
        painter.drawControl(QStyle::CE_RadioButton, option);
        return;
    }
    QStyleOptionButton mark = option;
    mark.rect = s->subElementRect(QStyle::SE_RadioButtonIndicator, &option, this);
    // The kept mark serves only where it lands on whole pixels at its own
    // scale, so that it is copied pixel for pixel.
    const QTransform device = painter.deviceTransform();
    const qreal scale = device.m11();
    const QPointF at = device.map(QPointF(mark.rect.topLeft()));
    const QSizeF pixels = QSizeF(mark.rect.size()) * scale;
    const auto whole = [](qreal v) { return v == qRound(v); };
    if (device.type() <= QTransform::TxScale && scale > 0 && device.m22() == scale && whole(at.x()) && whole(at.y()) &&
        whole(pixels.width()) && whole(pixels.height()))
        painter.drawPixmap(mark.rect.topLeft(), markPixmap(mark, scale));
    else s->drawPrimitive(QStyle::PE_IndicatorRadioButton, &mark, &painter, this);
    QStyleOptionButton label = option;
    label.rect = s->subElementRect(QStyle::SE_RadioButtonContents, &option, this);
    s->drawControl(QStyle::CE_RadioButtonLabel, &label, &painter, this);
    if ((option.state & QStyle::State_HasFocus) && (option.state & QStyle::State_KeyboardFocusChange)) {
        QStyleOptionFocusRect frame;
        frame.QStyleOption::operator=(option);
        frame.rect = s->subElementRect(QStyle::SE_RadioButtonFocusRect, &option, this);
        s->drawPrimitive(QStyle::PE_FrameFocusRect, &frame, &painter, this);
    }
}

QPixmap OptionButton::markPixmap(const QStyleOptionButton& mark, qreal dpr) const {
    // Drawn on the button's own background, so the kept copy holds the
    // same blended pixels as a mark drawn in place. Every button has a
    // palette of its own, so the key holds the colours, not the palette.
    struct Key {
        uint state = 0;
        QSize size;
        qreal dpr = 1;
        std::array<QRgb, QPalette::NColorRoles + 1> colours{};
        bool operator==(const Key&) const = default;
    };
    Key key;
    key.state = uint(mark.state & kIndicatorState);
    key.size = mark.rect.size();
    key.dpr = dpr;
    const QColor background = palette().color(backgroundRole());
    key.colours[0] = background.rgba();
    for (int role = 0; role < QPalette::NColorRoles; ++role)
        key.colours[role + 1] = mark.palette.color(QPalette::ColorRole(role)).rgba();

    // A few states of a few looks: checked or not, pressed, disabled.
    static std::deque<std::pair<Key, QPixmap>> kept;
    for (const auto& [k, pixmap] : kept)
        if (k == key) return pixmap;
    QPixmap pixmap(mark.rect.size() * dpr);
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(background);
    {
        QPainter p(&pixmap);
        QStyleOptionButton at = mark;
        at.rect.moveTopLeft(QPoint(0, 0));
        style()->drawPrimitive(QStyle::PE_IndicatorRadioButton, &at, &p, this);
    }
    if (kept.size() == 16) kept.pop_front();
    kept.emplace_back(key, pixmap);
    return pixmap;
}

}  // namespace appkit
