// The component behaviours the windows rely on, on top of Qt Widgets:
// re-measuring labels, tick-counting timers, the message and error boxes,
// automatic menu accelerators, fonts and the Windows-1251 edge.
#pragma once

#include <QApplication>
#include <QDate>
#include <QFont>
#include <QIcon>
#include <QLabel>
#include <QLocale>
#include <QObject>
#include <QPixmap>
#include <QRadioButton>
#include <QString>
#include <QStyle>
#include <QTimer>

#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "layout/screenfit.h"

class QMenuBar;
class QMenu;
class QStyleOptionButton;
class QStyleOptionProgressBar;
class QTextLayout;
class QWidget;

namespace appkit {

// "Тестовая программа": captions the plain and error boxes.
QString applicationTitle();

// Qt's own texts (an edit field's context menu, standard buttons) in
// Russian, from qtbase_ru.qm, whatever the system's locale; false when Qt's
// translations are not installed.
bool installQtRussian();
// The date as the results log gets it: the system's short date under a
// Russian locale, else dd.MM.yyyy, as a Russian system writes it.
QString logDate(const QLocale& system, const QDate& date);

// Windows-1251 <-> Qt. Characters Windows-1251 cannot hold become "?".
QString fromCp1251(const std::string& bytes);
std::string toCp1251(const QString& text);

// A label laid out at design time: caption, font and colour at fixed bounds,
// widened where a substitute face needs more room, so nothing is clipped.
// The room is measured when the label is first shown.
QLabel* fixedLabel(QWidget* parent, const char* name, const QString& caption, const QRect& bounds, const QFont& font,
                   const QColor& colour);
// A picture from the program's resources at fixed bounds, drawn unscaled.
QLabel* fixedPicture(QWidget* parent, const char* name, const QString& resource, const QRect& bounds);
// The program's icon for a window's frame: the picture the windows show,
// decoded once for all of them.
QIcon programIcon();

// A picture from the program's resources, decoded only when it is first
// shown (a hidden picture may never be needed).
class LazyPicture : public QLabel {
    Q_OBJECT
public:
    LazyPicture(const QString& resource, QWidget* parent = nullptr);
    void setVisible(bool visible) override;

private:
    QString resource_;
};

// A picture stretched smoothly over the whole widget, drawn from the decoded
// picture itself: no scaled copy is made or kept.
class StretchedPicture : public QWidget {
    Q_OBJECT
public:
    StretchedPicture(const QString& resource, QWidget* parent = nullptr);
    const QPixmap& pixmap() const { return picture_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap picture_;
};

// Error box: application title, stop icon, one OK; the message gets a full
// stop unless it already ends in a character of code '.' or lower.
QString withFullStop(const QString& message);
void showErrorBox(const QString& message);
// Plain message box: application title, no icon, one OK (Enter and Esc press it).
void showPlainMessage(const QString& text);
// Standard message dialog: "Warning" with the exclamation icon or
// "Information" with the information icon; one OK; centred; modal.
enum class DialogKind { Warning, Information };
void showMessageDialog(DialogKind kind, const QString& text);
// Question box: application title, question icon, «Да» and «Нет»; Enter
// and Esc give «Нет». True for «Да».
bool askYesNo(const QString& text);

// The application's default handler: every exception message is UTF-8.
QString messageOf(const std::exception& e);
// Runs a handler; an exception it raises is shown in the error box and ends
// the handler, never reaching Qt's event loop.
void guarded(const std::function<void()>& handler) noexcept;

// The last safety net: an exception that a handler let through is shown
// in the error box instead of unwinding through Qt.
class Application : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override;
};

// A label with automatic size: each caption change wraps at the current
// width and then sets the height to the lines and the width to the widest
// line; a caption equal to the current one changes nothing; setting the
// width afterwards changes nothing else. "&" underlines the next character,
// "&&" shows one ampersand.
class AutoLabel : public QLabel {
    Q_OBJECT
public:
    explicit AutoLabel(const QString& caption, QWidget* parent = nullptr);
    // Placed at design-time bounds; the design caption is not measured, the
    // first caption set is.
    AutoLabel(const QString& caption, const QRect& bounds, QWidget* parent);
    ~AutoLabel() override;
    void setCaption(const QString& caption);
    QString caption() const { return caption_; }

    // The size a caption takes in a font when wrapped at wrapWidth.
    static QSize measure(const QString& caption, const QFont& font, int wrapWidth);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void remeasure();
    // Wraps the caption at wrapWidth, up to height; returns the size taken.
    QSize layOut(int wrapWidth, int height);

    QString caption_;
    // The caption laid out for painting, kept until the caption, the width
    // or the font changes (a question's label is painted many times).
    std::unique_ptr<QTextLayout> layout_;
    int wrapWidth_ = 0;
    QSize laidOut_;
    bool complete_ = false;
};

// A question's option: a radio button that takes a click anywhere on its
// bar and paints as the stock one does, for less.
class OptionButton : public QRadioButton {
    Q_OBJECT
public:
    using QRadioButton::QRadioButton;

protected:
    bool hitButton(const QPoint& pos) const override;
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap markPixmap(const QStyleOptionButton& mark, qreal dpr) const;
};

// A horizontal progress bar drawn by the style as Qt's own is, with the
// text hidden, for a bar on its window's plain background. A new value
// repaints only the strip around the chunk's end that changes; the groove is
// painted once per size and look. Values outside the range are ignored.
class ProgressBar : public QWidget {
    Q_OBJECT
public:
    explicit ProgressBar(QWidget* parent = nullptr);
    ~ProgressBar() override;
    void setRange(int minimum, int maximum);
    void setValue(int value);
    int minimum() const { return minimum_; }
    int maximum() const { return maximum_; }
    int value() const { return value_; }
    int percent() const;
    void initStyleOption(QStyleOptionProgressBar* option) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool keepsGroove() const;
    QRect changedBetween(int before, int after) const;

    struct GrooveKey {
        QSize size;
        QStyle::State state;
        qint64 palette = 0;
        QPalette::ColorGroup group = QPalette::Active;
        bool operator==(const GrooveKey&) const = default;
    };
    int minimum_ = 0;
    int maximum_ = 100;
    int value_ = 0;
    QPixmap groove_;
    GrooveKey grooveKey_;
};

// An event-loop timer with an interval, an enable switch and a tag.
// Enabling a running timer changes nothing, so it keeps its phase.
class TickTimer : public QObject {
    Q_OBJECT
public:
    TickTimer(int intervalMs, std::function<void()> onTimer, QObject* parent = nullptr);
    void setEnabled(bool enabled);
    bool enabled() const;
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    int interval() const;
    // Milliseconds to the next tick, -1 when disabled.
    int remainingTime() const;

private:
    QTimer timer_;
    std::function<void()> onTimer_;
    int tag_ = 0;
};

// Call from changeEvent: when the window leaves the maximised state, puts it
// at its restored place (outer position; client or outer size), once per
// restore. A window shown maximised is mapped without that place, so X11
// window managers restore it where they like and at the maximised size.
enum class SizeOf { Client, Frame };
void placeWhenRestored(QWidget* window, const QEvent* event, const QPoint& position, const QSize& size,
                       SizeOf sizeOf = SizeOf::Client);

// Gives every item of the menu bar and its submenus an accelerator letter
// unique among its siblings (the caption's text is otherwise unchanged);
// the letters answer to their keys under any layout (appkit/menukeys.h).
void assignAccelerators(QMenuBar* bar);
void assignAccelerators(QMenu* menu);

}  // namespace appkit
