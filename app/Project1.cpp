// Program entry: the application object, the working folder, the five
// windows, the event loop.
#include <QGuiApplication>

#include "app/Unit1.h"
#include "app/forms.h"
#include "app/system.h"
#include "appkit/appkit.h"

int main(int argc, char** argv) {
    appkit::Application app(argc, argv);
    // No display name: on X11 Qt would append it to every window caption.
    QCoreApplication::setApplicationName(QStringLiteral("logic-tutor"));
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.logictutor.logictutor"));
    screenfit::installFontSubstitutes();
    appkit::installQtRussian();
    // Fail at once on a Qt without Windows-1251, not at the first results record.
    appkit::toCp1251(appkit::applicationTitle());
    if (!EnterWorkingFolder()) return 1;

    CreateForms();
    // Results a failed save kept on this computer go to the log first.
    Form1->runs().DeliverWaitingResults();
    Form1->runs().DeliverWaitingAnswers();
    const int code = RunForms();
    FreeForms();
    return code;
}
