// The cost of one general-test question coming on screen after a click:
// the click, the delay's two ticks (called at once), the next question's
// caption and buttons, and the paint. Run under callgrind with
//   --collect-atstart=no --toggle-collect=measured_question --dump-after=measured_question
// each measured question is one dump, in the order printed on stderr.
// Takes TESTS whole tests (default 10) so a cost that grows with the
// buttons left behind by earlier questions shows. Run in a copy of data/.
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <set>

#include "app/Unit1.h"
#include "app/Unit3.h"
#include "app/forms.h"
#include "appkit/appkit.h"
#include "tools/perf/probe.h"

namespace {

void answerAndAdvance(bool finishes = false) {
    QRadioButton* first = Form1->optionButton(1);
    if (!first || first->isHidden()) {
        std::fprintf(stderr, "no question on screen\n");
        std::exit(1);
    }
    first->click();
    Form1->Timer2Timer();
    Form1->Timer2Timer();
    if (!perf::settle(Form1) && !finishes) {
        std::fprintf(stderr, "the next question was not painted\n");
        std::exit(1);
    }
}

}  // namespace

extern "C" __attribute__((noinline, noclone)) void measured_question() {
    answerAndAdvance();
}

int main(int argc, char** argv) {
    const int tests = argc > 1 ? std::atoi(argv[1]) : 10;
    appkit::Application app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("logic-tutor"));
    screenfit::installFontSubstitutes();
    CreateForms();
    Form3->Edit1->setText(QStringLiteral("Иванова"));
    Form3->Edit2->setText(QStringLiteral("Анна"));
    Form1->showMaximized();
    perf::settle(Form1);

    // The grade box of each finished test, closed as soon as it is up.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->done(0);
    });

    const std::set<int> measuredTests = {1, tests / 2, tests};
    const std::set<int> measuredQuestions = {2, 13, 25};
    for (int t = 1; t <= tests; ++t) {
        Form1->N3Click();
        perf::settle(Form1);
        for (int q = 2; q <= 25; ++q) {
            if (measuredTests.count(t) && measuredQuestions.count(q)) {
                std::fprintf(stderr, "measured: test %d question %d\n", t, q);
                perf::drain();
                measured_question();
            } else {
                answerAndAdvance();
            }
        }
        // Answering the last question finishes the test.
        closer.start(0);
        answerAndAdvance(true);
        closer.stop();
    }
    perf::finish("program questions");
}
