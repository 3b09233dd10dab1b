#include <QApplication>

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "bankcheck.h"
#include "screen_qt.h"

namespace {

// The teacher reads the checker's own messages only, not the toolkit's notes.
void QuietQt(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtFatalMsg) std::cerr << message.toStdString() << "\n";
}

}  // namespace

int main(int argc, char** argv) {
    // Texts are measured, never shown: no display is needed.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const std::vector<std::string> args(argv + 1, argv + argc);
    qInstallMessageHandler(QuietQt);
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    bankcheck::QtScreen screen;
    return bankcheck::RunCli(args, std::cout, std::cerr, &screen);
}
