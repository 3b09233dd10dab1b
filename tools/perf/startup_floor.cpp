// The least Qt itself costs for the main window's first screen: a maximised
// window with the background picture drawn stretched (scaled once per size)
// and a menu bar. Nothing of the program is linked but its pictures.
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>

#include "probe.h"

namespace {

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

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setCentralWidget(new Backdrop(&window));
    QMenuBar* bar = window.menuBar();
    bar->addAction(QStringLiteral("Теория"));
    QMenu* tests = bar->addMenu(QStringLiteral("Тестирование"));
    tests->addAction(QStringLiteral("Общий тест"));
    bar->addMenu(QStringLiteral("Справка"))->addAction(QStringLiteral("О программе"));
    perf::FirstPaint painted(&window, [] { perf::finish("floor start-up"); });
    window.showMaximized();
    return app.exec();
}
