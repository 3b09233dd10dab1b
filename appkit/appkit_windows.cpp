// Timers, window placement on restore, and menu accelerators.
#include "appkit/appkit.h"
#include "appkit/menukeys.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QWindowStateChangeEvent>

namespace appkit {

TickTimer::TickTimer(int intervalMs, std::function<void()> onTimer, QObject* parent)
    : QObject(parent), onTimer_(std::move(onTimer)) {
    timer_.setInterval(intervalMs);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, [this] {
        if (onTimer_) guarded(onTimer_);
    });
}

void TickTimer::setEnabled(bool enabled) {
    // QTimer::start() on a running timer restarts it; a running timer keeps its phase.
    if (enabled && !timer_.isActive()) timer_.start();
    else if (!enabled) timer_.stop();
}

bool TickTimer::enabled() const {
    return timer_.isActive();
}

int TickTimer::interval() const {
    return timer_.interval();
}

int TickTimer::remainingTime() const {
    return timer_.remainingTime();
}

// ------------------------------------------------------------ Window state

namespace {

bool restored(const QWidget* window) {
    return !(window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized));
}

}  // namespace

void placeWhenRestored(QWidget* window, const QEvent* event, const QPoint& position, const QSize& size, SizeOf sizeOf) {
    if (event->type() != QEvent::WindowStateChange || !restored(window) ||
        !(static_cast<const QWindowStateChangeEvent*>(event)->oldState() & Qt::WindowMaximized))
        return;
    // After the rest of the restore's events: the outer position is measured
    // with the restored frame, which differs from the maximised one.
    QTimer::singleShot(0, window, [window, position, size, sizeOf] {
        if (!restored(window)) return;
        window->move(position);
        // The frame is known here: the window is mapped, in its restored state.
        const QSize frame = window->frameGeometry().size() - window->geometry().size();
        window->resize(sizeOf == SizeOf::Frame ? size - frame : size);
    });
}

// ------------------------------------------------------------- Accelerators

namespace {

QString stripAccelerator(const QString& caption, int* markedAt) {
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
            if (*markedAt < 0) *markedAt = int(plain.size());
            continue;
        }
        plain += caption[i];
    }
    return plain;
}

// Index in plain (with "&&" kept doubled) of the first letter or digit not
// yet used, preferring the first letters of words.
int pickAccelerator(const QString& plain, const QSet<QChar>& used) {
    auto usable = [&](qsizetype i) {
        const QChar c = plain[i];
        return c.isLetterOrNumber() && !used.contains(c.toUpper());
    };
    for (qsizetype i = 0; i < plain.size(); ++i) {
        const bool wordStart = i == 0 || !plain[i - 1].isLetterOrNumber();
        if (wordStart && usable(i)) return int(i);
    }
    for (qsizetype i = 0; i < plain.size(); ++i)
        if (usable(i)) return int(i);
    return -1;
}

void assignAmong(const QList<QAction*>& actions) {
    QSet<QChar> used;
    QList<QAction*> pending;
    // Letters a caption already marks are kept when they are free.
    for (QAction* action : actions) {
        if (action->isSeparator()) continue;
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
        if (at < 0) continue;
        used.insert(plain[at].toUpper());
        action->setText(plain.left(at) + u'&' + plain.mid(at));
    }
    for (QAction* action : actions)
        if (QMenu* sub = action->menu()) assignAccelerators(sub);
}

}  // namespace

void assignAccelerators(QMenuBar* bar) {
    assignAmong(bar->actions());
    // Once per bar: each call would add a filter.
    if (!bar->property("appkitPhysicalKeys").toBool()) {
        bar->setProperty("appkitPhysicalKeys", true);
        matchAcceleratorsByPhysicalKey(bar, QGuiApplication::platformName());
    }
}

void assignAccelerators(QMenu* menu) {
    assignAmong(menu->actions());
}

}  // namespace appkit
