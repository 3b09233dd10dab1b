// Whole tests taken through the real windows: register, pick a test from the
// menu, click the option buttons, let the delay timers run, read the log.
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>

#include "app/forms.h"
#include "app/tests/runs_fixture.h"
#include "testsupport/boxes.h"

using namespace runs;

// Qt Test runs the slots in the order declared here, with init() and cleanup() around each one, so
// no test depends on the windows another has left.
class RunsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { screenfit::installFontSubstitutes(); }
    void init() { CreateForms(); }
    void cleanup() { FreeForms(); }

    void generalTestThroughTheMenu();
    void logGoneTheErrorBoxThenTheGradeAndTheRecordIsKept();
    void judgmentVariantThroughTheMenu();
    void clickingTheCheckedOptionDoesNothing();
    void earlierOptionButtonsStayHiddenToTheEnd();
    void labelsCentredAfterTheScrollBarChanges();
    void menuCommandFailures_data();
    void menuCommandFailures();
};

// Takes the general test with the mouse and checks the layout of each question, then the grade
// box, the cleared window and the log record.
void RunsTest::generalTestThroughTheMenu() {
    WorkDir dir;
    writeGeneralBank();
    signIn();
    // A QVERIFY that fails inside signIn() leaves only signIn(); without this check the test would
    // go on with no main window to work on.
    if (QTest::currentTestFailed()) return;
    // In place before the test starts, since the grade box opens by itself after the last answer
    // and has to be noted and closed.
    BoxCloser closer;
    QAction* general = menuItem({QStringLiteral("Тестирование"), QStringLiteral("Общий тест")});
    QVERIFY(general);
    general->trigger();

    for (int q = 1; q <= 25; ++q) {
        // The window moves on only when the delay after a choice has run out. The wait also keeps
        // the clicks below from landing on the previous question's buttons.
        QVERIFY2(QTest::qWaitFor([q] { return Form1->Label1->caption() == generalQuestion(q); }, 3000),
                 qPrintable(QStringLiteral("question %1 never came").arg(q)));
        QVERIFY(Form1->Label1->isVisible());
        QCOMPARE(Form1->Label1->width(), 900);
        QCOMPARE(Form1->Label1->pos(), QPoint(88, 24));
        const QList<QRadioButton*> shown = visibleOptions();
        QCOMPARE(shown.size(), 3);
        for (int j = 1; j <= 3; ++j) {
            // The tops go up in steps of 50: 300, 350 and 400.
            QCOMPARE(shown[j - 1]->geometry(), QRect(250, 250 + 50 * j, 500, 35));
            QCOMPARE(shown[j - 1]->text(), generalOption(q, j));
            QVERIFY(!shown[j - 1]->isChecked());
        }
        // Questions 1 and 2 get two clicks, both within the delay. Only the last one counts, so
        // question 1 scores and question 2 does not.
        for (int j : generalChoices(q)) QTest::mouseClick(shown[j - 1], Qt::LeftButton);
    }
    QVERIFY(QTest::qWaitFor([&] { return !closer.seen.isEmpty(); }, 3000));
    QCOMPARE(closer.seen.size(), 1);
    QCOMPARE(closer.seen[0].title, QStringLiteral("Warning"));
    QCOMPARE(closer.seen[0].icon, QMessageBox::Warning);
    // 12 of 25.
    QCOMPARE(closer.seen[0].text, QStringLiteral("Ваша оценка: «удовлетворительно»"));
    QVERIFY(!Form1->Label1->isVisible());
    QVERIFY(visibleOptions().isEmpty());
    // A delay still running here would tick on after the test has ended.
    QVERIFY(!Form1->Timer2->enabled());
    QCOMPARE(readLog(), record(QStringLiteral("Общий тест"), QStringLiteral("«удовлетворительно»")));
}

// The log is missing when the test ends: the student is told so and still sees the grade, and the
// record waits until the log is back.
void RunsTest::logGoneTheErrorBoxThenTheGradeAndTheRecordIsKept() {
    WorkDir dir;
    writeGeneralBank();
    // Only the log goes; the folder and the bank stay, so the test itself can still be taken.
    QVERIFY(QFile::rename(kLog, kLog + QStringLiteral(".away")));
    signIn();
    if (QTest::currentTestFailed()) return;
    BoxCloser closer;
    menuItem({QStringLiteral("Тестирование"), QStringLiteral("Общий тест")})->trigger();
    for (int q = 1; q <= 25; ++q) {
        QVERIFY(QTest::qWaitFor([q] { return Form1->Label1->caption() == generalQuestion(q); }, 3000));
        // Just the last choice of each question is clicked. That gives the same 12 of 25, and so
        // the same record, as the full run.
        QTest::mouseClick(visibleOptions()[generalChoices(q).back() - 1], Qt::LeftButton);
    }
    // Two boxes are expected in a fixed order: the error first, then the grade.
    QVERIFY(QTest::qWaitFor([&] { return closer.seen.size() == 2; }, 3000));
    QCOMPARE(closer.seen[0].icon, QMessageBox::Critical);
    QCOMPARE(closer.seen[0].title, QStringLiteral("Тестовая программа"));
    QVERIFY2(closer.seen[0].text.startsWith(QStringLiteral("File not found.\n\n")), qPrintable(closer.seen[0].text));
    QVERIFY2(closer.seen[0].text.contains(QStringLiteral("сохранён на этом компьютере")),
             qPrintable(closer.seen[0].text));
    QCOMPARE(closer.seen[1].icon, QMessageBox::Warning);
    QVERIFY2(closer.seen[1].text.startsWith(QStringLiteral("Ваша оценка: ")), qPrintable(closer.seen[1].text));
    // The failed save must not have made a new log in place of the missing one.
    QVERIFY(!QFile::exists(kLog));

    // The next start delivers it.
    QVERIFY(QFile::rename(kLog + QStringLiteral(".away"), kLog));
    Form1->runs().DeliverWaitingResults();
    // The log was empty when it was moved away, so an exact match means the record was delivered
    // once and unchanged.
    QCOMPARE(readLog(), record(QStringLiteral("Общий тест"), QStringLiteral("«удовлетворительно»")));
}

// Takes a judgment variant with the mouse. Question 2 holds two statements, so the inner loop
// waits for each statement and not for each question.
void RunsTest::judgmentVariantThroughTheMenu() {
    WorkDir dir;
    const QStringList& kinds = judgmentKinds();
    const Statements statements = writeJudgmentBank();
    signIn();
    if (QTest::currentTestFailed()) return;
    BoxCloser closer;
    QAction* variant = menuItem(
        {QStringLiteral("Тестирование"), QStringLiteral("Задачи по теме \"Суждение\""), QStringLiteral("Вариант №1")});
    QVERIFY(variant);
    variant->trigger();

    for (int q = 1; q <= 6; ++q) {
        for (const auto& s : statements[q - 1]) {
            // The options are part of the condition because the checks below need the buttons as
            // well as the new statement.
            QVERIFY2(QTest::qWaitFor([&] { return Form1->Label2->caption() == s.first && !visibleOptions().isEmpty(); },
                                     3000),
                     qPrintable(s.first));
            // Measured anew for each statement, since the positions below are worked out from the
            // width at that moment.
            const int client = Form1->clientWidth();
            QCOMPARE(Form1->Label1->caption(), QStringLiteral("Определите вид суждения %1:").arg(q));
            QCOMPARE(Form1->Label1->width(), 900);
            // With a client width of 1280 this is 380 / 2 + 50 = 240. An odd difference ends in a
            // half, which goes to the even neighbour: 381 gives 190 and 383 gives 192.
            QCOMPARE(Form1->Label1->x(), halfEven(client - 900) + 50);
            QVERIFY(Form1->Label2->isVisible());
            // The statement's label is narrower than the 900 of the question's label here, so it
            // is centred by its own width.
            QVERIFY(Form1->Label2->width() < 900);
            QCOMPARE(Form1->Label2->x(), halfEven(client - Form1->Label2->width()));
            QCOMPARE(Form1->Image2->isVisible(), q == 4);
            const QList<QRadioButton*> shown = visibleOptions();
            QCOMPARE(shown.size(), 4);
            for (int j = 1; j <= 4; ++j) {
                // Question 6 has its options at 50 from the left where the others have them at
                // 300.
                QCOMPARE(shown[j - 1]->geometry(), QRect(q == 6 ? 50 : 300, 270 + 50 * j, 1000, 35));
                QCOMPARE(shown[j - 1]->text(), kinds[j - 1]);
            }
            // The limit is the right edge of the options: 50 + 1000 for question 6 and 300 + 1000
            // for the others. A narrower window must show the bar.
            QCOMPARE(Form1->scrollArea()->horizontalScrollBar()->isVisible(), client < (q == 6 ? 1050 : 1300));
            QRadioButton* pick = option(judgmentPick(q, s.second));
            QVERIFY(pick);
            QTest::mouseClick(pick, Qt::LeftButton);
        }
    }
    QVERIFY(QTest::qWaitFor([&] { return !closer.seen.isEmpty(); }, 3000));
    QCOMPARE(closer.seen[0].title, QStringLiteral("Information"));
    QCOMPARE(closer.seen[0].icon, QMessageBox::Information);
    QCOMPARE(closer.seen[0].text, QStringLiteral("Ваш результат: «отлично»"));
    QVERIFY(!Form1->Label1->isVisible());
    QVERIFY(!Form1->Label2->isVisible());
    QVERIFY(!Form1->Image2->isVisible());
    QVERIFY(visibleOptions().isEmpty());
    QCOMPARE(readLog(), record(QStringLiteral("Суждение_Вариант№1"), QStringLiteral("«отлично»")));
}

void RunsTest::earlierOptionButtonsStayHiddenToTheEnd() {
    // Every question gets fresh buttons; the old ones are hidden, never
    // reused, and freed only with the main window.
    WorkDir dir;
    writeGeneralBank();
    signIn();
    if (QTest::currentTestFailed()) return;
    // A QPointer turns null when its button is destroyed, so the list can tell a hidden button
    // from a freed one without touching freed memory.
    QList<QPointer<QRadioButton>> earlier;
    Form1->N3Click();
    for (int q = 1; q <= 4; ++q) {
        QVERIFY2(QTest::qWaitFor([q] { return Form1->Label1->caption() == generalQuestion(q); }, 3000),
                 qPrintable(QStringLiteral("question %1 never came").arg(q)));
        const QList<QRadioButton*> shown = visibleOptions();
        QCOMPARE(shown.size(), 3);
        for (const QPointer<QRadioButton>& b : earlier) {
            QVERIFY2(b, "a button of an earlier question was freed");
            QVERIFY(b->isHidden());
            QVERIFY2(!shown.contains(b.data()), "a button was reused");
        }
        // The buttons on screen still form one group.
        QTest::mouseClick(shown[2], Qt::LeftButton);
        // The second click comes within the delay and must uncheck the third option, although the
        // hidden buttons of earlier questions still exist.
        QTest::mouseClick(shown[0], Qt::LeftButton);
        QVERIFY(shown[0]->isChecked());
        QVERIFY(!shown[2]->isChecked());
        for (QRadioButton* b : shown) earlier << b;
    }
    FreeForms();
    // Four questions with three options each have left twelve pointers, and all of them must be
    // null now.
    for (const QPointer<QRadioButton>& b : earlier) QVERIFY2(!b, "a button outlived the main window");
    CreateForms();  // for cleanup()
}

// A click on an option that is already checked must neither answer again nor restart the delay.
void RunsTest::clickingTheCheckedOptionDoesNothing() {
    WorkDir dir;
    writeGeneralBank();
    signIn();
    if (QTest::currentTestFailed()) return;
    Form1->N3->trigger();
    const QList<QRadioButton*> shown = visibleOptions();
    QCOMPARE(shown.size(), 3);
    appkit::TickTimer* delay = Form1->Timer2;

    QTest::mouseClick(shown[0], Qt::LeftButton);
    QVERIFY2(delay->enabled(), "a click that checks an option arms the delay");
    // Hold the delay so that only a handler call could change it.
    delay->setEnabled(false);
    // The handler sets the tag to 0, so a 1 that survives the next click shows that the handler
    // was not called.
    delay->setTag(1);
    QTest::mouseClick(shown[0], Qt::LeftButton);
    QVERIFY(shown[0]->isChecked());
    QVERIFY2(!delay->enabled() && delay->tag() == 1, "clicking the checked option called its handler");

    QTest::mouseClick(shown[1], Qt::LeftButton);
    QVERIFY(shown[1]->isChecked() && !shown[0]->isChecked());
    QVERIFY(delay->enabled());
    // A newly checked option does call the handler, which is seen from the tag going back to 0 and
    // the delay running again.
    QCOMPARE(delay->tag(), 0);
    delay->setEnabled(false);
}

// The vertical bar takes width from the client area, so the labels must be centred by the width
// left after the bar has come or gone.
void RunsTest::labelsCentredAfterTheScrollBarChanges() {
    WorkDir dir;
    // Question 1's statement wraps to more lines than the window holds, so
    // its caption brings up the vertical scroll bar; question 2's removes it.
    QString tall;
    // 400 words of six characters make 2400; trimmed() drops the last space, which would otherwise
    // stand before the full stop that ends the statement.
    for (int i = 0; i < 400; ++i) tall += QStringLiteral("слово ");
    const QStringList kinds = judgmentKinds();
    QStringList lines{QStringLiteral("2")};
    for (const QString& statement : {tall.trimmed(), QStringLiteral("Все киты дышат воздухом")}) {
        lines << QStringLiteral("Определите вид суждения:") << QStringLiteral("-") << QStringLiteral("1")
              << statement + QLatin1Char('.') + kinds[0] << QStringLiteral("4") << kinds << QString();
    }
    writeBank(QStringLiteral("Суждение_Вариант№1.txt"), lines);
    signIn();
    if (QTest::currentTestFailed()) return;
    BoxCloser closer;
    const QScrollBar* bar = Form1->scrollArea()->verticalScrollBar();
    QVERIFY(!bar->isVisible());
    Form1->N12->trigger();
    for (int q = 1; q <= 2; ++q) {
        // The length tells the two statements apart: 2399 characters against 23.
        QVERIFY(QTest::qWaitFor([q] { return (Form1->Label2->caption().size() > 100) == (q == 1); }, 3000));
        QCOMPARE(bar->isVisible(), q == 1);
        const int client = Form1->clientWidth();
        // The width is read after the bar has settled, so a label placed by the earlier width
        // would be off by half the bar.
        QCOMPARE(Form1->Label1->x(), halfEven(client - 900) + 50);
        QCOMPARE(Form1->Label2->x(), halfEven(client - Form1->Label2->width()));
        QTest::mouseClick(visibleOptions().value(0), Qt::LeftButton);
    }
    QVERIFY(QTest::qWaitFor([&] { return !closer.seen.isEmpty(); }, 3000));
}

// Without the folder the message is about the file name; with the folder but no bank it is about
// the missing file.
void RunsTest::menuCommandFailures_data() {
    QTest::addColumn<bool>("folder");
    QTest::addColumn<QStringList>("menu");
    QTest::addColumn<QString>("message");
    const QStringList general{QStringLiteral("Тестирование"), QStringLiteral("Общий тест")};
    const QStringList conceptVariant{QStringLiteral("Тестирование"), QStringLiteral("Задачи по теме \"Понятие\""),
                                     QStringLiteral("Вариант №2")};
    QTest::newRow("general, no folder") << false << general << "Invalid filename.";
    QTest::newRow("general, no bank") << true << general << "File not found.";
    QTest::newRow("concept, no bank") << true << conceptVariant << "File not found.";
}

void RunsTest::menuCommandFailures() {
    QFETCH(bool, folder);
    QFETCH(QStringList, menu);
    QFETCH(QString, message);
    WorkDir dir(folder);
    signIn();
    if (QTest::currentTestFailed()) return;
    BoxCloser closer;
    QAction* item = menuItem(menu);
    QVERIFY(item);
    item->trigger();
    // There is no wait: the box has been opened and closed by the time trigger() returns.
    QCOMPARE(closer.seen.size(), 1);
    QCOMPARE(closer.seen[0].text, message);
    QCOMPARE(closer.seen[0].title, QStringLiteral("Тестовая программа"));
    QCOMPARE(closer.seen[0].icon, QMessageBox::Critical);
    // After the failure no half-started question may be left on screen, and the main window stays
    // open.
    QVERIFY(visibleOptions().isEmpty());
    QVERIFY(!Form1->Label1->isVisible());
    QVERIFY(Form1->isVisible());
}

int main(int argc, char** argv) {
    // Records a failed save keeps go to a folder of this run, not the tester's home.
    QTemporaryDir state;
    // Set before the application object and the windows exist, so whatever looks up the folder
    // later finds this one. It is removed with its contents when main() returns.
    qputenv("XDG_STATE_HOME", QFile::encodeName(state.path()));
    appkit::Application app(argc, argv);
    RunsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_runs.moc"
