// The least Qt itself costs for the main window's first screen: a maximised
// window with the background picture drawn stretched smoothly straight onto
// the exposed area, and a menu bar. Nothing of the program is linked but its
// pictures.
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>

#include "tools/perf/backdrop.h"
#include "tools/perf/probe.h"

int main(int argc, char** argv) {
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
