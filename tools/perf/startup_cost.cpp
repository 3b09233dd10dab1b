// The program's way to the main window's first paint, as a student takes
// it, with the splash's deliberate wait skipped: the same start as the entry,
// then the splash's ticks are called at once and the registration is filled
// in and confirmed.
#include <QLineEdit>
#include <QTimer>

#include "app/Unit1.h"
#include "app/Unit2.h"
#include "app/Unit3.h"
#include "app/forms.h"
#include "appkit/appkit.h"
#include "tools/perf/probe.h"

int main(int argc, char** argv) {
    appkit::Application app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("logic-tutor"));
    QGuiApplication::setDesktopFileName(QStringLiteral("logic-tutor"));
    screenfit::installFontSubstitutes();
    appkit::toCp1251(appkit::applicationTitle());
    CreateForms();

    // Each tick is painted before the next, as in a real run. The splash's
    // own timer is stopped: under callgrind a second passes long before the
    // ticks are done, and a tick of its own would skip a paint.
    AboutBox->Timer1->setEnabled(false);
    perf::FirstPaint splash(AboutBox, [] {
        while (AboutBox->isVisible()) {
            AboutBox->Timer1Timer();
            if (AboutBox->isVisible()) perf::settle(AboutBox);
        }
    });
    perf::FirstPaint registration(Form3, [] {
        Form3->Edit1->setText(QStringLiteral("Иванова"));
        Form3->Edit2->setText(QStringLiteral("Анна"));
        Form3->Button1Click();
    });
    perf::FirstPaint main(Form1, [] { perf::finish("program start-up"); });
    return RunForms();
}
