// Whole tests taken from the keyboard alone, and the option buttons as a
// screen reader sees and works them.
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>

#include "app/Unit2.h"
#include "app/forms.h"
#include "app/tests/runs_fixture.h"
#include "testsupport/boxes.h"
#include "testsupport/captions.h"

using namespace runs;

namespace {

// Where a key press goes: the open menu, else the focused control.
QWidget* keyTarget() {
    // An open menu comes first because a popup does not take over QApplication::focusWidget():
    // without this check the letters for a submenu would go to the control behind it.
    if (QWidget* popup = QApplication::activePopupWidget()) return popup;
    if (QWidget* focus = QApplication::focusWidget()) return focus;
    return QApplication::activeWindow();
}

// Sends one key as a press and a release. QVERIFY returns from the helper it stands in and no
// further, so a failure here is recorded while the caller runs on; that is why the tests look at
// currentTestFailed() after the longer helpers.
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = QString()) {
    QWidget* target = keyTarget();
    QVERIFY(target);
    QTest::sendKeyEvent(QTest::Press, target, key, text, modifiers);
    // The press may have closed a menu or moved the focus, so the target is looked up again and
    // the release goes where a real one would. With no target left there is no release.
    if (QWidget* still = keyTarget()) QTest::sendKeyEvent(QTest::Release, still, key, text, modifiers);
}

void type(const QString& text) {
    // The key code is the upper-case character and the text the character as typed: «и» goes out
    // as key 0x0418 with the text "и".
    for (QChar c : text) press(Qt::Key(c.toUpper().unicode()), Qt::NoModifier, QString(c));
}

// Registration by the keyboard: the surname field has the focus.
void signInByKeys() {
    // The splash hands over at its fourth tick, and its timer stops there.
    AboutBox->show();
    // Timer1Timer() is called directly, so the splash is passed without waiting for real time.
    for (int tick = 0; tick < 4; ++tick) AboutBox->Timer1Timer();
    QVERIFY(!AboutBox->Timer1->enabled());
    QVERIFY(Form3->isVisible());
    QApplication::setActiveWindow(Form3);
    QVERIFY(QTest::qWaitForWindowActive(Form3));
    type(QStringLiteral("Иванов"));
    // Relies on the tab order surname, name, button: a control put between them would take the
    // name or the Return.
    press(Qt::Key_Tab);
    type(QStringLiteral("Иван"));
    press(Qt::Key_Tab);
    press(Qt::Key_Return);
    QVERIFY(Form1->isVisible());
    // The tests read the window's layout, so sign-in ends once the window is maximized and its
    // client area is wider than 1024.
    QVERIFY(QTest::qWaitFor([] { return Form1->isMaximized() && Form1->clientWidth() > 1024; }, 2000));
    QApplication::setActiveWindow(Form1);
    QVERIFY(QTest::qWaitForWindowActive(Form1));
}

// A menu command chosen by its accelerators: Alt+letter on the bar, then
// the letters of the submenus.
void chooseByKeys(const QStringList& path) {
    // Starts at the menu bar and goes one level down for each caption in the path. A caption that
    // is not found, or has no accelerator, fails with that caption as the message.
    QList<QAction*> level = Form1->MainMenu1->actions();
    for (qsizetype depth = 0; depth < path.size(); ++depth) {
        QAction* found = nullptr;
        for (QAction* a : level)
            if (shownCaption(a->text()) == path[depth]) found = a;
        QVERIFY2(found, qPrintable(path[depth]));
        const QChar letter = acceleratorOf(found->text());
        QVERIFY2(!letter.isNull(), qPrintable(path[depth]));
        // Only the bar needs Alt. Inside an open menu the bare letter is sent, with its lower-case
        // text, and keyTarget() delivers it to the popup.
        if (depth == 0) press(Qt::Key(letter.toUpper().unicode()), Qt::AltModifier);
        else press(Qt::Key(letter.toUpper().unicode()), Qt::NoModifier, QString(letter.toLower()));
        // The next letter goes to whichever popup is active, so the submenu has to be open before
        // the loop goes on. The last item of a path has no menu and skips the wait.
        if (found->menu())
            QVERIFY2(QTest::qWaitFor([&] { return QApplication::activePopupWidget() == found->menu(); }, 2000),
                     qPrintable(path[depth]));
        level = found->menu() ? found->menu()->actions() : QList<QAction*>{};
    }
    // The command has been carried out by now; a popup still open would receive the keys meant for
    // the options.
    QVERIFY(QTest::qWaitFor([] { return !QApplication::activePopupWidget(); }, 2000));
    // The offscreen platform activates a menu's popup window, late, and
    // leaves it so when it closes; a desktop keeps the main window active.
    QTest::qWait(50);
    QApplication::setActiveWindow(Form1);
    QVERIFY(QTest::qWaitForWindowActive(Form1));
}

// An object without an interface gives a marker text, so a failed comparison shows that the
// interface is missing and not just that the name is empty.
QString accessibleName(QObject* object) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(object);
    return a ? a->text(QAccessible::Name) : QStringLiteral("<no interface>");
}

}  // namespace

// Each test function, and each data row, gets newly created windows from init() and gives them up
// in cleanup(), so no choice, timer or caption carries over.
class KeysTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { screenfit::installFontSubstitutes(); }
    void init() { CreateForms(); }
    void cleanup() { FreeForms(); }

    void generalTestByNumberKeys();
    void judgmentVariantByArrowsAndSpace();
    void numberKeys_data();
    void numberKeys();
    void accessibleToggleAnswersOnce();
    void accessibleNames();
};

// Takes all 25 questions by digit keys and checks the grade box and the log. Question 1 is
// answered wrong then right, question 2 right then wrong, 3 to 13 right and the rest wrong: 1 + 11
// = 12 right.
void KeysTest::generalTestByNumberKeys() {
    WorkDir dir;
    writeGeneralBank();
    signInByKeys();
    if (QTest::currentTestFailed()) return;
    BoxCloser closer;
    chooseByKeys({QStringLiteral("Тестирование"), QStringLiteral("Общий тест")});
    if (QTest::currentTestFailed()) return;

    for (int q = 1; q <= 25; ++q) {
        // The next question comes only when the delay after the last choice has run out, so its
        // caption is waited for.
        QVERIFY2(QTest::qWaitFor([q] { return Form1->Label1->caption() == generalQuestion(q); }, 3000),
                 qPrintable(QStringLiteral("question %1 never came").arg(q)));
        const QList<QRadioButton*> shown = visibleOptions();
        QCOMPARE(shown.size(), 3);
        // A new question must put the focus on its first option, or the keyboard would have
        // nowhere to go.
        QCOMPARE(QApplication::focusWidget(), shown[0]);
        // The main keyboard and the keypad by turns.
        const Qt::KeyboardModifiers pad = q % 2 ? Qt::NoModifier : Qt::KeypadModifier;
        for (int j : generalChoices(q)) {
            // The digit is the option's place counted from 1. Question 1 sends 2 and then 1, both
            // within the delay, and the second choice replaces the first.
            press(Qt::Key(Qt::Key_0 + j), pad, QString::number(j));
            QVERIFY(shown[j - 1]->isChecked());
        }
    }
    QVERIFY(QTest::qWaitFor([&] { return !closer.seen.isEmpty(); }, 3000));
    QCOMPARE(closer.seen.size(), 1);
    QVERIFY(closer.seen[0].closedByKey);
    QCOMPARE(closer.seen[0].text, QStringLiteral("Ваша оценка: «удовлетворительно»"));
    // The whole log is compared, so a second record or a stray byte fails too.
    QCOMPARE(readLog(), record(QStringLiteral("Общий тест"), QStringLiteral("«удовлетворительно»")));
}

// Goes through the seven statements of six questions with Down and Space. The answer to question 5
// is the one wrong pick.
void KeysTest::judgmentVariantByArrowsAndSpace() {
    WorkDir dir;
    const QStringList& kinds = judgmentKinds();
    const Statements statements = writeJudgmentBank();
    signInByKeys();
    if (QTest::currentTestFailed()) return;
    BoxCloser closer;
    chooseByKeys(
        {QStringLiteral("Тестирование"), QStringLiteral("Задачи по теме \"Суждение\""), QStringLiteral("Вариант №1")});
    if (QTest::currentTestFailed()) return;

    for (int q = 1; q <= 6; ++q) {
        for (const auto& s : statements[q - 1]) {
            QVERIFY2(QTest::qWaitFor([&] { return Form1->Label2->caption() == s.first && !visibleOptions().isEmpty(); },
                                     3000),
                     qPrintable(s.first));
            const QList<QRadioButton*> shown = visibleOptions();
            QCOMPARE(QApplication::focusWidget(), shown[0]);
            const int pick = int(kinds.indexOf(judgmentPick(q, s.second)));
            // Nothing is checked yet, so Down moves the focus without choosing. The first
            // statement of question 2 has the fourth kind as its answer: three presses from the
            // first option.
            for (int k = 0; k < pick; ++k) press(Qt::Key_Down);
            QCOMPARE(QApplication::focusWidget(), shown[pick]);
            QVERIFY2(!Form1->Timer1->enabled(), "moving the focus answered");
            press(Qt::Key_Space);
            QVERIFY(shown[pick]->isChecked());
            QVERIFY(Form1->Timer1->enabled());
        }
    }
    QVERIFY(QTest::qWaitFor([&] { return !closer.seen.isEmpty(); }, 3000));
    QVERIFY(closer.seen[0].closedByKey);
    QCOMPARE(closer.seen[0].text, QStringLiteral("Ваш результат: «отлично»"));
    QCOMPARE(readLog(), record(QStringLiteral("Суждение_Вариант№1"), QStringLiteral("«отлично»")));
}

// The key and the modifiers travel as int and are cast back to Qt's types in numberKeys().
void KeysTest::numberKeys_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("chosen");  // 0: none
    QTest::newRow("main row") << int(Qt::Key_2) << int(Qt::NoModifier) << "2" << 2;
    QTest::newRow("keypad") << int(Qt::Key_3) << int(Qt::KeypadModifier) << "3" << 3;
    // Some keyboard layouts give digits only with Shift, so Shift must not block the choice, while
    // Ctrl and Alt must.
    QTest::newRow("digit typed with Shift") << int(Qt::Key_1) << int(Qt::ShiftModifier) << "1" << 1;
    QTest::newRow("no such option") << int(Qt::Key_4) << int(Qt::NoModifier) << "4" << 0;
    QTest::newRow("no tenth option") << int(Qt::Key_0) << int(Qt::NoModifier) << "0" << 0;
    QTest::newRow("Ctrl+digit") << int(Qt::Key_1) << int(Qt::ControlModifier) << "" << 0;
    QTest::newRow("Alt+digit") << int(Qt::Key_2) << int(Qt::AltModifier) << "" << 0;
    QTest::newRow("Cyrillic letter") << 0x0419 << int(Qt::NoModifier) << "й" << 0;
}

void KeysTest::numberKeys() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, text);
    QFETCH(int, chosen);
    WorkDir dir;
    writeGeneralBank();
    signIn();
    if (QTest::currentTestFailed()) return;
    // focusWidget() is null while no window of the program is active, so the window is activated
    // before the key is sent.
    QApplication::setActiveWindow(Form1);
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    Form1->N3->trigger();
    const QList<QRadioButton*> shown = visibleOptions();
    QCOMPARE(shown.size(), 3);
    press(Qt::Key(key), Qt::KeyboardModifiers(modifiers), text);
    // With chosen 0 no j matches, so all three options must be unchecked.
    for (int j = 1; j <= 3; ++j) QCOMPARE(shown[j - 1]->isChecked(), j == chosen);
    QCOMPARE(Form1->Timer2->enabled(), chosen != 0);
    // The focus follows the choice; a key that chooses nothing leaves it on the first option.
    QCOMPARE(QApplication::focusWidget(), shown[chosen ? chosen - 1 : 0]);
    Form1->Timer2->setEnabled(false);
}

// A screen reader works an option through its toggle action and not through mouse or key events.
// That path must answer once, and not again when the option is already checked.
void KeysTest::accessibleToggleAnswersOnce() {
    WorkDir dir;
    writeGeneralBank();
    signIn();
    if (QTest::currentTestFailed()) return;
    Form1->N3->trigger();
    const QList<QRadioButton*> shown = visibleOptions();
    QCOMPARE(shown.size(), 3);
    appkit::TickTimer* delay = Form1->Timer2;
    QAccessibleInterface* right = QAccessible::queryAccessibleInterface(shown[generalRight(1) - 1]);
    QVERIFY(right && right->actionInterface());
    QVERIFY(right->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()));

    right->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    QVERIFY(shown[generalRight(1) - 1]->isChecked());
    QVERIFY2(delay->enabled(), "a toggle that checks an option arms the delay");
    QCOMPARE(delay->tag(), 0);
    // Hold the delay so that only a handler call could change it.
    delay->setEnabled(false);
    delay->setTag(1);
    right->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    QVERIFY(shown[generalRight(1) - 1]->isChecked());
    QVERIFY2(!delay->enabled() && delay->tag() == 1, "toggling the checked option called its handler");

    // Puts the delay back as the first toggle left it, so that it runs out and brings question 2.
    // A score of 1 then shows the answer was counted once.
    delay->setTag(0);
    delay->setEnabled(true);
    QVERIFY(QTest::qWaitFor([] { return Form1->Label1->caption() == generalQuestion(2); }, 3000));
    QCOMPARE(Form1->runs().state().Score, 1);
    QCOMPARE(visibleOptions().size(), 3);
}

void KeysTest::accessibleNames() {
    WorkDir dir;
    const Statements statements = writeJudgmentBank();
    signIn();
    if (QTest::currentTestFailed()) return;
    Form1->N12->trigger();
    QCOMPARE(accessibleName(Form1->Label1), QStringLiteral("Определите вид суждения 1:"));
    QCOMPARE(accessibleName(Form1->Label2), statements[0][0].first);
    const QList<QRadioButton*> shown = visibleOptions();
    QCOMPARE(shown.size(), 4);
    for (int j = 0; j < 4; ++j) {
        QCOMPARE(accessibleName(shown[j]), judgmentKinds()[j]);
        // The description repeats the question and the statement, so a student who lands on an
        // option hears what it answers.
        QCOMPARE(QAccessible::queryAccessibleInterface(shown[j])->text(QAccessible::Description),
                 QStringLiteral("Определите вид суждения 1:\n") + statements[0][0].first);
    }
    QCOMPARE(accessibleName(Form1->Image2), QStringLiteral("Схема видов суждений"));
    QVERIFY(!accessibleName(Form1->Image1).isEmpty());

    // A caption's "&" marks an accelerator and is not spoken; "&&" is one "&".
    Form1->setLabelCaption(tutor::LabelId::Label1, "S && P");
    QCOMPARE(accessibleName(Form1->Label1), QStringLiteral("S & P"));
    Form1->setLabelCaption(tutor::LabelId::Label2, "&Whole");
    QCOMPARE(accessibleName(Form1->Label2), QStringLiteral("Whole"));
    // The numbers are left, top and width, the same place the first option of a judgment question
    // gets.
    Form1->createOptionButton(1, 300, 320, 1000, "&A && B", tutor::ClickHandler::RadClick);
    QCOMPARE(accessibleName(Form1->optionButton(1)), QStringLiteral("A & B"));
    Form1->Timer1->setEnabled(false);
}

int main(int argc, char** argv) {
    appkit::Application app(argc, argv);
    KeysTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_keys.moc"
