/*
 * Gives the windows their shared toolkit: Windows-1251 conversion, fixed and self-measuring
 * labels, pictures, message boxes, a tick timer, window placement and menu accelerators. Font
 * requests pass straight on to screenfit. Errors share one route: Application::notify and
 * TickTimer run their work through guarded, which turns an exception into an error box, so none
 * unwinds into Qt's event loop. AutoLabel keeps the text layout it measured with and paints from
 * it while the widget's size still allows.
 */
#include "appkit.h"

#include <QAction>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHash>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QTextLayout>
#include <QtMath>
#include <QShowEvent>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QWindowStateChangeEvent>

#include <climits>
#include <stdexcept>

#include "screenfit.h"

namespace appkit {

// Heads the error and plain message boxes; main also converts it once at start, to bring out a
// missing codec early.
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
    // Built on the first call and shared afterwards. If the codec is missing the initialiser
    // throws, the set stays unbuilt, and the next call tries and throws again.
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
    QStringDecoder decoder(kCp1251);
    requireValid(decoder.isValid());
    return decoder.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
}

std::string toCp1251(const QString& text)
{
    const QSet<char32_t>& repertoire = cp1251Repertoire();
    QString holdable;
    holdable.reserve(text.size());
    // Goes by whole code points, not UTF-16 units, so an emoji stored as a surrogate pair becomes
    // one "?" rather than two.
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

QFont pixelFont(const QString& family, int pixelHeight, bool bold, bool italic)
{
    return screenfit::pixelFont(family, pixelHeight, bold, italic);
}

void installFontSubstitutes()
{
    screenfit::installFontSubstitutes();
}

QFont questionFont()
{
    return screenfit::questionFont();
}

QFont statementFont()
{
    return screenfit::statementFont();
}

QFont optionButtonFont()
{
    return screenfit::optionButtonFont();
}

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
    // The bounds are a minimum: with bounds of 91 x 24 and a size hint of 100 x 22 the label
    // becomes 100 x 24, so a wider font does not cut the caption off.
    label->setGeometry(bounds.united(QRect(bounds.topLeft(), label->sizeHint())));
    return label;
}

QLabel* fixedPicture(QWidget* parent, const char* name, const QString& resource, const QRect& bounds)
{
    auto* picture = new QLabel(parent);
    picture->setObjectName(QString::fromLatin1(name));
    picture->setPixmap(QPixmap(resource));
    picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    picture->setGeometry(bounds);
    return picture;
}

LazyPicture::LazyPicture(const QString& resource, QWidget* parent)
    : QLabel(parent), resource_(resource)
{
}

// show() and hide() both arrive here, so the image is decoded at the first showing and kept
// through later hides. A resource that fails to load leaves the pixmap null and is tried again at
// the next showing.
void LazyPicture::setVisible(bool visible)
{
    if (visible && pixmap().isNull())
        setPixmap(QPixmap(resource_));
    QLabel::setVisible(visible);
}

StretchedPicture::StretchedPicture(const QString& resource, QWidget* parent)
    : QWidget(parent), picture_(resource)
{
    // The opaque promise holds only with a picture, which covers every exposed pixel. Without one
    // paintEvent draws nothing, so Qt must still paint the background.
    setAttribute(Qt::WA_OpaquePaintEvent, !picture_.isNull());
}

void StretchedPicture::paintEvent(QPaintEvent* event)
{
    if (picture_.isNull())
        return;
    const qreal ratio = devicePixelRatioF();
    const QSize target = size() * ratio;
    // The scaled copy is kept in device pixels and remade only when that size changes: a 1000 x
    // 600 widget at ratio 1.5 needs 1500 x 900. Repaints at the same size skip the costly smooth
    // scaling.
    if (scaled_.size() != target) {
        scaled_ = picture_.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        scaled_.setDevicePixelRatio(ratio);
    }
    QPainter painter(this);
    const QRect exposed = event->rect();
    // The target is in widget units and the source in device pixels: at ratio 2, an exposed 30 x
    // 40 area at (10, 20) is taken from 60 x 80 at (20, 40).
    painter.drawPixmap(exposed, scaled_, QRectF(QPointF(exposed.topLeft()) * ratio, QSizeF(exposed.size()) * ratio));
}

QString withFullStop(const QString& message)
{
    // Any last character with a code up to that of "." counts as an ending, so "!", ")" and a
    // space also leave the message as it is. Letters, digits and "?" lie above it and get the
    // stop; an empty message becomes ".".
    if (!message.isEmpty() && message.back().unicode() <= u'.')
        return message;
    return message + QLatin1Char('.');
}

namespace {

// A message box that stands in the middle of the screen, whatever window
// happens to be active.
class CentredBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override
    {
        // The base handler goes first, so the centring below uses the size the box has after it.
        QMessageBox::showEvent(event);
        QScreen* scr = QGuiApplication::primaryScreen();
        if (scr)
            move(scr->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    }
};

// Blocks the caller until the box is dismissed, but exec() runs an event loop of its own, so
// active timers go on firing behind the box. Plain text format shows any markup in a message
// literally.
void runBox(QMessageBox::Icon icon, const QString& title, const QString& text)
{
    CentredBox box(icon, title, text, QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

}  // namespace

void showErrorBox(const QString& message)
{
    runBox(QMessageBox::Critical, applicationTitle(), withFullStop(message));
}

void showPlainMessage(const QString& text)
{
    runBox(QMessageBox::NoIcon, applicationTitle(), text);
}

void showMessageDialog(DialogKind kind, const QString& text)
{
    if (kind == DialogKind::Warning)
        runBox(QMessageBox::Warning, QStringLiteral("Warning"), text);
    else
        runBox(QMessageBox::Information, QStringLiteral("Information"), text);
}

QString messageOf(const std::exception& e)
{
    return QString::fromUtf8(e.what());
}

// A handler that throws is abandoned at that point, with no undoing of what it already did. The
// box is opened after the catch block has ended, and a failure while showing it is swallowed,
// since nothing may leave a noexcept function.
void guarded(const std::function<void()>& handler) noexcept
{
    QString message;
    try {
        handler();
        return;
    } catch (const std::exception& e) {
        message = messageOf(e);
    } catch (...) {
        message = QStringLiteral("Unknown exception");
    }
    try {
        showErrorBox(message);
    } catch (...) {
        // Nothing is left to report it with; the program keeps running.
    }
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    // Stays false when the receiver throws, so the event then counts as not handled. Nested
    // deliveries each pass through here, so the innermost one catches.
    bool result = false;
    guarded([&] { result = QApplication::notify(receiver, event); });
    return result;
}

// ---------------------------------------------------------------- AutoLabel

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

// The new caption wraps at the label's present width, and the label then shrinks to its widest
// line. After a caption whose widest line is 412.3 the width is 413, so a caller wanting the next
// one wrapped at 900 must set that width first. An equal caption returns early and leaves the size
// alone.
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
    // Only the layout is dropped; the label keeps its size until it is measured or resized again,
    // and the next paint lays the text out in the new font.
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
            // A single "&" at the very end marks nothing and is dropped. Otherwise "a&b" gives
            // "ab" with index 1 underlined, and "a&&b" gives "a&b" with no underline.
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
        // QTextLayout breaks at the Unicode line separator, not at a bare line feed, hence the
        // exchange.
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
        // The line that reaches the height is still kept. If text remains after it, the layout is
        // marked incomplete, so a later, taller paint cannot reuse it and lose lines.
        if (bottom >= height) {
            complete = line.textStart() + line.textLength() >= text.size();
            break;
        }
    }
    layout_->endLayout();
    if (text.isEmpty())  // a lone "&"
        bottom = QFontMetricsF(font(), this).height();
    // These three values are what paintEvent checks before it reuses the layout, so they must
    // change together with it.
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
    // A caption laid out at 900 with a widest line of 412 is reused at widths from 412 to 900; at
    // 400 it is wrapped afresh. This does not resize the widget, so the text may come out larger
    // than the label and is clipped below.
    if (!reusable)
        layOut(width(), height());
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    if (!rect().contains(QRect(QPoint(0, 0), laidOut_)))
        painter.setClipRect(rect(), Qt::IntersectClip);
    layout_->draw(&painter, QPointF(0, 0));
}

// ---------------------------------------------------------------- TickTimer

TickTimer::TickTimer(int intervalMs, std::function<void()> onTimer, QObject* parent)
    : QObject(parent), onTimer_(std::move(onTimer))
{
    timer_.setInterval(intervalMs);
    timer_.setTimerType(Qt::PreciseTimer);
    // The timer repeats until setEnabled(false), so a handler meant to run once must stop it
    // itself. An exception in the handler shows a box and does not stop the ticks.
    connect(&timer_, &QTimer::timeout, this, [this] {
        if (onTimer_)
            guarded(onTimer_);
    });
}

void TickTimer::setEnabled(bool enabled)
{
    // QTimer::start() on a running timer restarts it; a running timer keeps its phase.
    if (enabled && !timer_.isActive())
        timer_.start();
    else if (!enabled)
        timer_.stop();
}

bool TickTimer::enabled() const
{
    return timer_.isActive();
}

int TickTimer::interval() const
{
    return timer_.interval();
}

// Milliseconds to the next tick, or -1 while the timer is stopped.
int TickTimer::remainingTime() const
{
    return timer_.remainingTime();
}

// ------------------------------------------------------------ Window state

namespace {

bool restored(const QWidget* window)
{
    return !(window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized));
}

}  // namespace

void placeWhenRestored(QWidget* window, const QEvent* event, const QPoint& position, const QSize& size,
                       SizeOf sizeOf)
{
    // Acts only on leaving the maximised state for the normal one; minimising a maximised window,
    // or restoring one that was not maximised, is left alone.
    if (event->type() != QEvent::WindowStateChange || !restored(window)
        || !(static_cast<const QWindowStateChangeEvent*>(event)->oldState() & Qt::WindowMaximized))
        return;
    // After the rest of the restore's events: the outer position is measured
    // with the restored frame, which differs from the maximised one.
    QTimer::singleShot(0, window, [window, position, size, sizeOf] {
        // The state may have changed again before this deferred call runs. With the window as
        // context object, the call is dropped if the window is destroyed first.
        if (!restored(window))
            return;
        window->move(position);
        // The frame is known here: the window is mapped, in its restored state.
        const QSize frame = window->frameGeometry().size() - window->geometry().size();
        // For SizeOf::Frame the size includes the borders: 800 x 600 with a frame adding 16 x 39
        // gives a client area of 784 x 561.
        window->resize(sizeOf == SizeOf::Frame ? size - frame : size);
    });
}

// ------------------------------------------------------------- Accelerators

namespace {

// Returns the caption without its single "&" marks and sets markedAt to the index, in the result,
// of the first marked character, or -1. "A&&B &C" gives "A&&B C" and 5. "&&" stays doubled because
// the result goes back to setText.
QString stripAccelerator(const QString& caption, int* markedAt)
{
    QString plain;
    *markedAt = -1;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&' && i + 1 < caption.size()) {
            if (caption[i + 1] == u'&') {
                plain += u'&';
                plain += u'&';
                ++i;
                continue;
            }
            if (*markedAt < 0)
                *markedAt = int(plain.size());
            continue;
        }
        plain += caption[i];
    }
    return plain;
}

// Index in plain (with "&&" kept doubled) of the first letter or digit not
// yet used, preferring the first letters of words.
int pickAccelerator(const QString& plain, const QSet<QChar>& used)
{
    // Compared in upper case, as accelerators ignore case. "&" is neither letter nor digit, so a
    // doubled one is never picked.
    auto usable = [&](qsizetype i) {
        const QChar c = plain[i];
        return c.isLetterOrNumber() && !used.contains(c.toUpper());
    };
    for (qsizetype i = 0; i < plain.size(); ++i) {
        const bool wordStart = i == 0 || !plain[i - 1].isLetterOrNumber();
        if (wordStart && usable(i))
            return int(i);
    }
    for (qsizetype i = 0; i < plain.size(); ++i)
        if (usable(i))
            return int(i);
    return -1;
}

// Works in two passes: marks already present are claimed first, so an unmarked caption earlier in
// the menu cannot take a letter that a later one marks. When two captions mark the same letter,
// the first keeps it and the second is stripped and given another.
void assignAmong(const QList<QAction*>& actions)
{
    QSet<QChar> used;
    QList<QAction*> pending;
    // Letters a caption already marks are kept when they are free.
    for (QAction* action : actions) {
        if (action->isSeparator())
            continue;
        int markedAt = -1;
        const QString plain = stripAccelerator(action->text(), &markedAt);
        if (markedAt >= 0 && markedAt < plain.size() && !used.contains(plain[markedAt].toUpper())) {
            used.insert(plain[markedAt].toUpper());
            continue;
        }
        action->setText(plain);
        pending.append(action);
    }
    for (QAction* action : pending) {
        const QString plain = action->text();
        const int at = pickAccelerator(plain, used);
        // With every letter taken, the caption stays unmarked.
        if (at < 0)
            continue;
        used.insert(plain[at].toUpper());
        // For "Теория", "Тестирование", "Справка" this gives "&Теория", "Т&естирование",
        // "&Справка": the second finds its initial taken and falls back to its next free letter.
        action->setText(plain.left(at) + u'&' + plain.mid(at));
    }
    // Each submenu starts with an empty set of used letters, so a letter may recur in different
    // menus but not be assigned twice within one.
    for (QAction* action : actions)
        if (QMenu* sub = action->menu())
            assignAccelerators(sub);
}

}  // namespace

void assignAccelerators(QMenuBar* bar)
{
    assignAmong(bar->actions());
}

void assignAccelerators(QMenu* menu)
{
    assignAmong(menu->actions());
}

}  // namespace appkit
