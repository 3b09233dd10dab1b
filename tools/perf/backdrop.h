// The floors' background: the picture scaled smoothly once per size, the
// least any program pays to show it stretched.
#pragma once

#include <QPainter>
#include <QPixmap>
#include <QWidget>

class Backdrop : public QWidget {
public:
    explicit Backdrop(QWidget* parent) : QWidget(parent), picture_(QStringLiteral(":/background.jpg")) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (scaled_.size() != size())
            scaled_ = picture_.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        QPainter(this).drawPixmap(0, 0, scaled_);
    }

private:
    QPixmap picture_;
    QPixmap scaled_;
};
