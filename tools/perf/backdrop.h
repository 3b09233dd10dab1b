// The floors' background: the picture drawn stretched with smooth
// interpolation straight onto the exposed area, the least any program pays
// to show it stretched smoothly.
#pragma once

#include <QPainter>
#include <QPixmap>
#include <QWidget>

class Backdrop : public QWidget {
public:
    explicit Backdrop(QWidget* parent) : QWidget(parent), picture_(QStringLiteral(":/background.jpg")) {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(rect(), picture_);
    }

private:
    QPixmap picture_;
};
