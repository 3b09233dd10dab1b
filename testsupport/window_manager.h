// Test stand-ins for what a desktop does to the program's windows.
#pragma once

#include <QEvent>
#include <QObject>
#include <QScreen>
#include <QWidget>
#include <QWindowStateChangeEvent>

// Stands for an X11 window manager that restores a window mapped maximised
// where it likes and at the maximised size, before the window hears of it.
class ForgetfulWindowManager : public QObject {
public:
    explicit ForgetfulWindowManager(QWidget* window) : window_(window) { window->installEventFilter(this); }
    int restores = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::WindowStateChange &&
            (static_cast<QWindowStateChangeEvent*>(event)->oldState() & Qt::WindowMaximized) &&
            !(window_->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized))) {
            ++restores;
            window_->setGeometry(window_->screen()->availableGeometry());
        }
        return false;
    }

private:
    QWidget* window_;
};
