// Closes the modal message boxes a test opens, the way a student would (a
// key press), and records what each one showed.
#pragma once

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

struct SeenBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    Qt::WindowModality modality = Qt::NonModal;
    QRect frame;
    bool closedByKey = true;                       // false: the key did not close it and the test had to
    QAccessible::Role role = QAccessible::NoRole;  // what a screen reader is told
    QString spoken;                                // its accessible name and value
    Qt::WindowType windowType = Qt::Widget;
};

class BoxCloser : public QObject {
public:
    explicit BoxCloser(Qt::Key key = Qt::Key_Return) : key_(key) {
        connect(&poll_, &QTimer::timeout, this, [this] { poll(); });
        poll_.start(20);
    }

    QList<SeenBox> seen;

private:
    void poll() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        if (box == current_) {
            if (++tries_ > 10) {
                seen.last().closedByKey = false;
                box->done(0);
            }
            return;
        }
        current_ = box;
        tries_ = 0;
        SeenBox s;
        s.title = box->windowTitle();
        s.text = box->text();
        s.icon = box->icon();
        for (QAbstractButton* b : box->buttons()) s.buttons << b->text().remove(QLatin1Char('&'));
        s.modality = box->windowModality();
        s.frame = box->frameGeometry();
        s.windowType = box->windowType();
        if (QAccessibleInterface* a = QAccessible::queryAccessibleInterface(box)) {
            s.role = a->role();
            s.spoken = a->text(QAccessible::Name) + QLatin1Char('\n') + a->text(QAccessible::Value);
        }
        seen.append(s);
        QWidget* target = box->focusWidget() ? box->focusWidget() : box;
        QTest::keyClick(target, key_);
    }

    Qt::Key key_;
    QTimer poll_;
    QPointer<QMessageBox> current_;
    int tries_ = 0;
};
