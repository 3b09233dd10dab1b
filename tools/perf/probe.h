// Shared by the cost programs: ends the process right after a window's first
// paint, and reports the peak resident set size.
#pragma once

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace perf {

// Peak resident set size of this process so far, in KiB.
inline long peakRssKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Calls done() once, after the first paint of anything inside window has
// been delivered (the paint itself and its flush are counted).
class FirstPaint : public QObject {
public:
    FirstPaint(QWidget* window, std::function<void()> done) : window_(window), done_(std::move(done)) {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!fired_ && event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window() == window_) {
            fired_ = true;
            QTimer::singleShot(0, this, [this] { done_(); });
        }
        return false;
    }

private:
    QWidget* window_;
    std::function<void()> done_;
    bool fired_ = false;
};

// Prints the peak RSS and leaves without tearing anything down, so only the
// way to the first paint is measured.
[[noreturn]] inline void finish(const char* what) {
    std::fprintf(stderr, "%s: peak RSS %ld KiB\n", what, peakRssKiB());
    std::fflush(stderr);
    std::_Exit(0);
}

// Delivers posted events until window has been painted, then once more so
// the paint is flushed. Returns false if nothing was painted.
inline bool settle(QWidget* window) {
    struct Counter : QObject {
        QWidget* window;
        int paints = 0;
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::Paint && watched->isWidgetType() &&
                static_cast<QWidget*>(watched)->window() == window)
                ++paints;
            return false;
        }
    } counter;
    counter.window = window;
    qApp->installEventFilter(&counter);
    for (int round = 0; round < 50 && counter.paints == 0; ++round)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QCoreApplication::processEvents();
    qApp->removeEventFilter(&counter);
    return counter.paints > 0;
}

// Lets pending timers and posted events run before a measured step, so that
// a repaint or tick owed to earlier work does not land inside it.
inline void drain() {
    for (int round = 0; round < 5; ++round) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
}

}  // namespace perf
