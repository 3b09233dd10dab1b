// What is around a test: the progress line, the review after the grade box
// (and from the menu), its way to the theory, and the question before a test
// under way is left.
#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBlock>
#include <QTreeWidget>

#include "app/forms.h"
#include "app/progress.h"
#include "app/review.h"
#include "app/tests/runs_fixture.h"
#include "reference/Unit5.h"
#include "testsupport/boxes.h"

using namespace runs;

namespace {

// A missing interface comes back as a readable placeholder, so a comparison fails with a clear
// message instead of crashing on a null pointer.
QString accessibleName(QObject* object) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(object);
    return a ? a->text(QAccessible::Name) : QStringLiteral("<no interface>");
}

// Answers the first modal box after a pause, with a key, and records it.
class Answerer : public QObject {
public:
    // Polls every 10 ms, which keeps working while a modal box runs its own event loop and holds
    // up the code that opened it. One tick records the box; the first tick at least afterMs later
    // sends the key. With afterMs 0 both happen in the same tick.
    Answerer(int key, int afterMs) : key_(key) {
        connect(&poll_, &QTimer::timeout, this, [this, afterMs] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // A letter clicks its button a moment later: once per box.
            if (!box || !box->isVisible() || box == answered_) return;
            // The timer's validity doubles as the mark that this box is already recorded. It
            // starts out invalid and is made invalid again before the key goes out, so the next
            // box gets an entry of its own.
            if (!since_.isValid()) {
                since_.start();
                SeenBox s;
                s.title = box->windowTitle();
                s.text = box->text();
                s.icon = box->icon();
                // Mnemonic ampersands are dropped, so tests compare the plain captions.
                for (QAbstractButton* b : box->buttons()) s.buttons << b->text().remove(QLatin1Char('&'));
                seen << s;
                questionAt = Form1->runs().state().QuestionNo;
            }
            if (since_.elapsed() < afterMs) return;
            // Read at the end of the pause, just before the key is sent. If the question had moved
            // on while the box was up, this number would show it.
            questionWhileAsked = Form1->runs().state().QuestionNo;
            // Both marks are set before the key goes out, because sending it may close the box and
            // run further code before the call returns.
            since_.invalidate();
            answered_ = box;
            QWidget* target = box->focusWidget() ? box->focusWidget() : box;
            // Letters as a keyboard gives them, with their text.
            const QString text = key_ > 0xff && key_ < 0x10000 ? QString(QChar(char16_t(key_))).toLower() : QString();
            // Only codes from 0x100 to 0xFFFF carry text: 0x0414 is sent with "д", while
            // Qt::Key_Return and Qt::Key_Escape lie above that range and go with an empty string.
            QTest::sendKeyEvent(QTest::Press, target, Qt::Key(key_), text, Qt::NoModifier);
            // The press may already have closed the box and destroyed the target, so the release
            // goes to whatever widget has the focus now, or nowhere if none has.
            if (QWidget* still = QApplication::focusWidget())
                QTest::sendKeyEvent(QTest::Release, still, Qt::Key(key_), text, Qt::NoModifier);
        });
        poll_.start(10);
    }
    QList<SeenBox> seen;
    int questionAt = 0, questionWhileAsked = 0;

private:
    int key_;
    QTimer poll_;
    QElapsedTimer since_;
    // A guarded pointer turns null when the box is destroyed, so a later box that happens to get
    // the same address is not taken for the answered one.
    QPointer<QMessageBox> answered_;
};

// Writes to the current directory under a relative name, in CP1251 with CRLF between lines and
// none after the last. The file is closed on return, so a reader sees it complete. A failed
// QVERIFY leaves only this helper, not the calling test.
void writeTheory(const QStringList& lines) {
    QFile f(QStringLiteral("ЛОГИКА_общая теория.txt"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    const std::string bytes = appkit::toCp1251(lines.join(QStringLiteral("\r\n")));
    f.write(bytes.data(), qint64(bytes.size()));
}

// Runs the general test through: question q answered as generalChoices(q).
void takeGeneralTest() {
    // Needs the general bank written and the user signed in. A question that never comes ends only
    // this helper, so callers check currentTestFailed() afterwards.
    menuItem({QStringLiteral("Тестирование"), QStringLiteral("Общий тест")})->trigger();
    for (int q = 1; q <= 25; ++q) {
        QVERIFY2(QTest::qWaitFor([q] { return Form1->Label1->caption() == generalQuestion(q); }, 3000),
                 qPrintable(QStringLiteral("question %1 never came").arg(q)));
        // Fetched again for each question, once its caption has appeared. Choices count from 1 and
        // the list from 0, hence j - 1. Where a question has several choices they are clicked in a
        // row, and the last one is the answer the review shows.
        const QList<QRadioButton*> shown = visibleOptions();
        for (int j : generalChoices(q)) QTest::mouseClick(shown[j - 1], Qt::LeftButton);
    }
}

// A judgment variant of one question with two statements, answered right.
void takeShortTopicTask() {
    const QStringList& kinds = judgmentKinds();
    // Each statement is followed directly by its right answer, with no separator. The number
    // before the statements and the one before the options give how many follow: 2 statements,
    // then 4 options.
    writeBank(
        QStringLiteral("Суждение_Вариант№2.txt"),
        {QStringLiteral("1"), QStringLiteral("Определите вид суждения:"), QStringLiteral("-"), QStringLiteral("2"),
         QStringLiteral("Все киты дышат воздухом.") + kinds[0], QStringLiteral("Ни один кит не рыба.") + kinds[2],
         QStringLiteral("4"), kinds[0], kinds[1], kinds[2], kinds[3], QString()});
    Form1->N22->trigger();
    // The indexes match the answers put in the bank above: kinds[0] for the first statement,
    // kinds[2] for the second. Change one and the other must follow.
    for (int k : {0, 2}) {
        QVERIFY(QTest::qWaitFor([] { return !visibleOptions().isEmpty(); }, 3000));
        QTest::mouseClick(option(kinds[k]), Qt::LeftButton);
        // Waits for Timer1 to be off before the next round; otherwise the second pick could be
        // made while the first statement is still on show.
        QVERIFY(QTest::qWaitFor([] { return Form1->Timer1->enabled() == false; }, 3000));
    }
}

}  // namespace

// Forms are created before and freed after every case and every data row, so no run, review window
// or timer state carries over. Cases that need files make their own WorkDir first and then sign
// in; helpers report failure through currentTestFailed(), which the cases check before going on.
class StudyTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { screenfit::installFontSubstitutes(); }
    void init() { CreateForms(); }
    void cleanup() { FreeForms(); }

    void progressTexts_data();
    void progressTexts();
    void progressLineRepaintsWhatChanged();
    void progressLineDuringTheGeneralTest();
    void progressLineKeepsTheViewAndScrollsClear();
    void reviewOfTheGeneralTest();
    void reviewOfATopicTask();
    void reviewFromTheMenuUntilTheEnd();
    void reviewOpensTheTheoryAtTheSection();
    void leavingATestAsks_data();
    void leavingATestAsks();
    void closingAsksOnlyDuringATest_data();
    void closingAsksOnlyDuringATest();
};

void StudyTest::progressTexts_data() {
    QTest::addColumn<bool>("topic");
    QTest::addColumn<int>("options");
    QTest::addColumn<QString>("text");
    QTest::newRow("general") << false << 3 << "Вопрос 3 из 25 · ответ: клавиши 1–3";
    QTest::newRow("topic") << true << 5 << "Задача 3 из 6 · утверждение 4 из 5 · ответ: клавиши 1–5";
    // The tenth option is reached with the key 0, so the range is written as 1–9 with 0 added, not
    // as 1–10.
    QTest::newRow("ten options") << true << 10 << "Задача 3 из 6 · утверждение 4 из 5 · ответ: клавиши 1–9, 0";
    QTest::newRow("one option") << true << 1 << "Задача 3 из 6 · утверждение 4 из 5 · ответ: клавиша 1";
}

void StudyTest::progressTexts() {
    QFETCH(bool, topic);
    QFETCH(int, options);
    QFETCH(QString, text);
    // The statement numbers 4 and 5 are filled in for the general row too, which shows that its
    // text leaves them out.
    tutor::RunProgress p{topic, 3, topic ? 6 : 25, 4, 5, options};
    QCOMPARE(ProgressText(p), text);
}

void StudyTest::progressLineRepaintsWhatChanged() {
    // As the screen shows it after a run of changes, against a line that
    // showed the last text from the start.
    auto shown = [](const QList<tutor::RunProgress>& steps) {
        // Every call builds its own window and line, so the picture used for comparison cannot
        // hold remains of earlier texts.
        QWidget view;
        view.resize(700, 60);
        ProgressLine line(&view);
        view.show();
        for (const tutor::RunProgress& p : steps) {
            line.showProgress(p);
            // Lets the event loop paint each step. Without the pause the updates would merge into
            // one paint, and leftovers of an earlier text could not show.
            QTest::qWait(20);
        }
        // Takes the pixels from the screen. QWidget::grab() would draw the line anew and hide a
        // part that was not repainted.
        return view.screen()->grabWindow(view.winId()).toImage().copy(line.geometry());
    };
    // The steps cover a number growing by a digit (9 to 10), a switch from the general wording to
    // the longer topic wording, and a change of a single digit (statement 1 to 2).
    const QList<tutor::RunProgress> steps = {
        {false, 9, 25, 0, 0, 3}, {false, 10, 25, 0, 0, 3}, {true, 1, 6, 1, 5, 10}, {true, 1, 6, 2, 5, 10}};
    // Plays steps 0 to n in one line and compares it with a line shown step n alone. For n = 2
    // that is three texts in turn against the third. It starts at 1 because a single step has
    // nothing before it.
    for (qsizetype n = 1; n < steps.size(); ++n) {
        const QImage changed = shown(steps.mid(0, n + 1)), fresh = shown({steps[n]});
        QVERIFY(!fresh.isNull());
        QVERIFY2(changed == fresh, qPrintable(ProgressText(steps[n])));
    }
}

void StudyTest::progressLineDuringTheGeneralTest() {
    WorkDir dir;
    writeGeneralBank();
    signIn();
    // A failed check inside signIn() returns only from signIn(), so the test has to stop itself
    // here.
    if (QTest::currentTestFailed()) return;
    // Must exist before the last answer, since the grade box that follows it is modal.
    BoxCloser closer;
    ProgressLine* line = Form1->progressLine();
    QVERIFY(line->isHidden());
    menuItem({QStringLiteral("Тестирование"), QStringLiteral("Общий тест")})->trigger();
    const QWidget* view = Form1->scrollArea()->viewport();
    for (int q = 1; q <= 25; ++q) {
        QVERIFY(QTest::qWaitFor([q] { return Form1->Label1->caption() == generalQuestion(q); }, 3000));
        const QString expected = QStringLiteral("Вопрос %1 из 25 · ответ: клавиши 1–3").arg(q);
        QVERIFY(line->isVisible());
        QCOMPARE(line->text(), expected);
        // A screen reader must get the same text as the one drawn, and it must change with each
        // question.
        QCOMPARE(accessibleName(line), expected);
        QCOMPARE(QAccessible::queryAccessibleInterface(line)->role(), QAccessible::StatusBar);
        QCOMPARE(line->geometry(),
                 QRect(0, view->height() - ProgressLine::lineHeight(), view->width(), ProgressLine::lineHeight()));
        // QFontInfo gives the family really in use, whereas the font itself would only repeat the
        // one asked for.
        QCOMPARE(QFontInfo(line->font()).family(), QStringLiteral("Liberation Serif"));
        // Clear of the question's texts and buttons.
        for (QRadioButton* b : visibleOptions())
            QVERIFY(!line->geometry().intersects(b->geometry().translated(Form1->client()->pos())));
        QTest::mouseClick(visibleOptions()[0], Qt::LeftButton);
    }
    QVERIFY(QTest::qWaitFor([&] { return !closer.seen.isEmpty(); }, 3000));
    QVERIFY2(line->isHidden(), "the line goes with the test");
}

void StudyTest::progressLineKeepsTheViewAndScrollsClear() {
    WorkDir dir;
    // Ten options reach below the restored window, whose controls scroll.
    const QStringList kinds = judgmentKinds();
    QStringList lines{QStringLiteral("1"),
                      QStringLiteral("Вопрос"),
                      QStringLiteral("-"),
                      QStringLiteral("1"),
                      QStringLiteral("Утверждение.") + kinds[0],
                      QStringLiteral("10")};
    // The first four options are real kinds, so the statement's answer is among them; the other
    // six are fillers, "Вариант 5" to "Вариант 10".
    for (int j = 0; j < 10; ++j) lines << (j < 4 ? kinds[j] : QStringLiteral("Вариант %1").arg(j + 1));
    lines << QString();
    writeBank(QStringLiteral("Суждение_Вариант№1.txt"), lines);
    signIn();
    if (QTest::currentTestFailed()) return;
    Form1->showNormal();
    QVERIFY(QTest::qWaitFor([] { return Form1->scrollArea()->size() == QSize(1024, 692); }, 2000));
    // Taken before the test starts, while there is no scroll bar, to compare the width with later.
    const QSize viewBefore = Form1->scrollArea()->viewport()->size();
    Form1->N12->trigger();
    QVERIFY(Form1->progressLine()->isVisible());
    QCOMPARE(Form1->progressLine()->text(),
             QStringLiteral("Задача 1 из 1 · утверждение 1 из 1 · ответ: клавиши 1–9, 0"));
    const QScrollBar* bar = Form1->scrollArea()->verticalScrollBar();
    QVERIFY(bar->isVisible());
    // The view keeps its size under the line; scrolled to the end, the
    // last option stands above it.
    QCOMPARE(Form1->scrollArea()->size(), QSize(1024, 692));
    QCOMPARE(Form1->Image1->geometry(), Form1->scrollArea()->viewport()->rect());
    QVERIFY(Form1->scrollArea()->viewport()->width() < viewBefore.width());  // the bar, as before
    const_cast<QScrollBar*>(bar)->setValue(bar->maximum());
    QRadioButton* last = visibleOptions().last();
    // Buttons are placed within client(), which moves as the view scrolls, while the line is
    // placed within the viewport. Adding the client's position brings both into the same
    // coordinates.
    const QRect onView = last->geometry().translated(Form1->client()->pos());
    QVERIFY2(onView.bottom() < Form1->progressLine()->y(), "the last option stays under the line");
    Form1->Timer1->setEnabled(false);
}

void StudyTest::reviewOfTheGeneralTest() {
    WorkDir dir;
    writeGeneralBank();
    signIn();
    if (QTest::currentTestFailed()) return;
    BoxCloser closer;
    QVERIFY(!Form1->reviewWindow());
    takeGeneralTest();
    if (QTest::currentTestFailed()) return;
    // The window does not exist until a review is first shown, so the pointer is checked before
    // its visibility.
    QVERIFY(QTest::qWaitFor([] { return Form1->reviewWindow() && Form1->reviewWindow()->isVisible(); }, 3000));
    QCOMPARE(closer.seen.size(), 1);  // the grade box came first
    ReviewWindow* review = Form1->reviewWindow();
    QCOMPARE(review->windowTitle(), QStringLiteral("Разбор теста: Общий тест"));
    QCOMPARE(review->summary()->text(),
             QStringLiteral("Общий тест. Оценка: «удовлетворительно». Верных ответов: 12 из 25."));
    QTreeWidget* list = review->list();
    QCOMPARE(list->topLevelItemCount(), 25);
    // The list has the focus from the start, so arrow keys, Enter and Esc work without a click.
    QCOMPARE(review->focusWidget(), list);
    QCOMPARE(list->currentItem(), list->topLevelItem(0));
    for (int q = 1; q <= 25; ++q) {
        const QTreeWidgetItem* item = list->topLevelItem(q - 1);
        const QList<int> choices = generalChoices(q);
        // Only the last choice decides: a wrong click followed by the right one gives a right
        // answer, and the reverse a wrong one.
        const bool right = choices.last() == generalRight(q);
        QCOMPARE(item->text(0), QString::number(q));
        QCOMPARE(item->text(1), generalQuestion(q));
        QCOMPARE(item->text(2), generalOption(q, choices.last()));
        QCOMPARE(item->text(3), generalOption(q, generalRight(q)));
        QCOMPARE(item->text(4), right ? QStringLiteral("✓ верно") : QStringLiteral("✗ неверно"));
        // A default brush means the row has no background of its own, which is expected of right
        // answers only.
        QCOMPARE(item->background(1) != QBrush(), !right);  // wrong rows stand out
        QCOMPARE(item->childCount(), 0);
    }
    // Said as one sentence on the row's first cell.
    QCOMPARE(list->topLevelItem(13)->data(0, Qt::AccessibleTextRole).toString(),
             QStringLiteral("Вопрос 14 из 25, неверно. Вопрос 14 Ваш ответ: Ответ 14.3. Верный ответ: Ответ 14.2."));
    // Closed at once by Esc.
    QTest::keyClick(list, Qt::Key_Escape);
    QVERIFY(!review->isVisible());
}

void StudyTest::reviewOfATopicTask() {
    WorkDir dir;
    const Statements statements = writeJudgmentBank();
    signIn();
    if (QTest::currentTestFailed()) return;
    BoxCloser closer;
    Form1->N12->trigger();
    for (int q = 1; q <= 6; ++q)
        for (const auto& s : statements[q - 1]) {
            // Waits for the caption and the options together, since a click needs the new
            // statement's buttons to be there already.
            QVERIFY(QTest::qWaitFor([&] { return Form1->Label2->caption() == s.first && !visibleOptions().isEmpty(); },
                                    3000));
            QTest::mouseClick(option(judgmentPick(q, s.second)), Qt::LeftButton);
        }
    QVERIFY(QTest::qWaitFor([] { return Form1->reviewWindow() && Form1->reviewWindow()->isVisible(); }, 3000));
    ReviewWindow* review = Form1->reviewWindow();
    // The second question has two statements and the other five have one each, 7 in all. The only
    // wrong pick is in question 5, which leaves 5 questions of 6 and 6 statements of 7.
    QCOMPARE(review->summary()->text(), QStringLiteral("Суждение_Вариант№1. Оценка: «отлично». "
                                                       "Засчитано задач: 5 из 6; верных утверждений: 6 из 7."));
    QTreeWidget* list = review->list();
    QCOMPARE(list->topLevelItemCount(), 6);
    const QTreeWidgetItem* second = list->topLevelItem(1);
    QCOMPARE(second->text(1), QStringLiteral("Определите вид суждения 2:"));
    QCOMPARE(second->text(4), QStringLiteral("засчитана"));
    QCOMPARE(second->childCount(), 2);
    // Open rows let the Down key reach the statements without unfolding anything first.
    QVERIFY(second->isExpanded());
    QCOMPARE(second->child(1)->text(0), QStringLiteral("2.2"));
    QCOMPARE(second->child(1)->text(1), statements[1][1].first);
    QCOMPARE(second->child(1)->text(2), statements[1][1].second);
    QCOMPARE(second->child(1)->text(4), QStringLiteral("✓ верно"));
    const QTreeWidgetItem* fifth = list->topLevelItem(4);
    QCOMPARE(fifth->text(4), QStringLiteral("не засчитана: верно 0 из 1"));
    QCOMPARE(fifth->child(0)->text(2), judgmentKinds()[1]);
    QCOMPARE(fifth->child(0)->text(3), statements[4][0].second);
    QCOMPARE(fifth->child(0)->text(4), QStringLiteral("✗ неверно"));
    QCOMPARE(fifth->child(0)->data(0, Qt::AccessibleTextRole).toString(),
             QStringLiteral("Утверждение 5.1, неверно. %1. Ваш ответ: %2. Верный ответ: %3.")
                 .arg(statements[4][0].first, judgmentKinds()[1], statements[4][0].second));
    // Down walks the statements under their questions.
    QTest::keyClick(list, Qt::Key_Down);
    // From question 1 the selection moves to its first statement, not to question 2.
    QCOMPARE(list->currentItem(), list->topLevelItem(0)->child(0));
}

void StudyTest::reviewFromTheMenuUntilTheEnd() {
    WorkDir dir;
    writeGeneralBank();
    signIn();
    if (QTest::currentTestFailed()) return;
    BoxCloser closer;
    QAction* item = menuItem({QStringLiteral("Тестирование"), QStringLiteral("Разбор последнего теста")});
    QVERIFY(item);
    // The menu is not opened here, so its signal is sent by hand; the item's enabled state is
    // brought up to date when the menu is about to show. Before any finished test the item must be
    // off.
    emit Form1->N2->aboutToShow();
    QVERIFY(!item->isEnabled());
    takeShortTopicTask();
    if (QTest::currentTestFailed()) return;
    QVERIFY(QTest::qWaitFor([] { return Form1->reviewWindow() && Form1->reviewWindow()->isVisible(); }, 3000));
    Form1->reviewWindow()->close();

    // A test begun and left does not replace the review of the finished one.
    Form1->N3->trigger();
    // The signal is sent again because the state checked earlier dates from before there was a
    // review.
    emit Form1->N2->aboutToShow();
    QVERIFY(item->isEnabled());
    item->trigger();
    QVERIFY(Form1->reviewWindow()->isVisible());
    // The title still names the finished topic task, although a general test has been started
    // since.
    QCOMPARE(Form1->reviewWindow()->windowTitle(), QStringLiteral("Разбор теста: Суждение_Вариант№2"));
    QCOMPARE(Form1->reviewWindow()->list()->topLevelItemCount(), 1);
    Form1->Timer2->setEnabled(false);
}

void StudyTest::reviewOpensTheTheoryAtTheSection() {
    WorkDir dir;
    QStringList theory;
    for (int i = 0; i < 200; ++i) theory << QStringLiteral("Вводная строка %1.").arg(i);
    theory << QString() << QStringLiteral("Общеутвердительные суждения") << QString()
           << QStringLiteral("Все S есть P: всякий кит дышит воздухом.") << QString()
           << QStringLiteral("Общеотрицательные суждения") << QString()
           << QStringLiteral("Ни одно S не есть P: ни одна рыба не кит.");
    // Filler on both sides matters: the lines before put the headings out of the first view, and
    // the lines after leave enough text below for a heading to scroll up to the top.
    for (int i = 0; i < 200; ++i) theory << QStringLiteral("Заключительная строка %1.").arg(i);
    writeTheory(theory);
    signIn();
    if (QTest::currentTestFailed()) return;
    BoxCloser closer;
    takeShortTopicTask();
    if (QTest::currentTestFailed()) return;
    QVERIFY(QTest::qWaitFor([] { return Form1->reviewWindow() && Form1->reviewWindow()->isVisible(); }, 3000));
    QTreeWidget* list = Form1->reviewWindow()->list();
    // The second statement, «Ни один кит не рыба», is общеотрицательное.
    list->setCurrentItem(list->topLevelItem(0)->child(1));
    QTest::keyClick(list, Qt::Key_Return);
    QVERIFY(Form5->isVisible());
    QCOMPARE(Form5->Memo1->textCursor().block().text(), QStringLiteral("Общеотрицательные суждения"));
    // The cursor check above proves only where the caret stands. This one takes the text at the
    // view's top left corner, so it also proves that the heading was scrolled to the top.
    QCOMPARE(Form5->Memo1->cursorForPosition(QPoint(4, 4)).block().text(),
             QStringLiteral("Общеотрицательные суждения"));
    // Hidden again so that the next visibility check can pass only if the button opens the window.
    Form5->hide();
    // The button does the same for the first.
    list->setCurrentItem(list->topLevelItem(0)->child(0));
    QPushButton* button = Form1->reviewWindow()->theoryButton();
    QCOMPARE(button->text(), QStringLiteral("&Открыть в теории"));
    button->click();
    QVERIFY(Form5->isVisible());
    QCOMPARE(Form5->Memo1->textCursor().block().text(), QStringLiteral("Общеутвердительные суждения"));
}

void StudyTest::leavingATestAsks_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("leaves");
    QTest::newRow("Enter is «Нет»") << int(Qt::Key_Return) << false;
    QTest::newRow("Esc is «Нет»") << int(Qt::Key_Escape) << false;
    // Letters are given as Unicode code points, 0x041D for Н and 0x0414 for Д, which Answerer
    // turns into both key and text.
    QTest::newRow("Н") << 0x041D << false;
    QTest::newRow("Д") << 0x0414 << true;
}

void StudyTest::leavingATestAsks() {
    QFETCH(int, key);
    QFETCH(bool, leaves);
    WorkDir dir;
    writeGeneralBank();
    // The topic bank is needed as well, because the row answered with Д goes on to start that
    // test.
    writeJudgmentBank();
    signIn();
    if (QTest::currentTestFailed()) return;
    Form1->N3->trigger();
    // Answers question 1 rightly, which arms the delay before question 2 and gives the score of 1
    // checked further down.
    QTest::mouseClick(visibleOptions()[generalRight(1) - 1], Qt::LeftButton);
    // The box stays up longer than the delay the click armed.
    Answerer answerer(key, 700);
    // The question is modal, so trigger() returns only once answerer has replied. That is why the
    // checks after it need no waiting.
    menuItem(
        {QStringLiteral("Тестирование"), QStringLiteral("Задачи по теме \"Суждение\""), QStringLiteral("Вариант №1")})
        ->trigger();
    QCOMPARE(answerer.seen.size(), 1);
    QCOMPARE(answerer.seen[0].title, QStringLiteral("Тестовая программа"));
    QCOMPARE(answerer.seen[0].text, QStringLiteral("Прервать тест? Ответы не будут сохранены."));
    QCOMPARE(answerer.seen[0].icon, QMessageBox::Question);
    QCOMPARE(answerer.seen[0].buttons, (QStringList{QStringLiteral("Да"), QStringLiteral("Нет")}));
    QCOMPARE(answerer.questionWhileAsked, 1);  // the delay waited for the answer
    if (leaves) {
        // The run keeps the test's name as CP1251 bytes, so the expected text is converted before
        // comparing.
        QCOMPARE(Form1->runs().state().TestName, appkit::toCp1251(QStringLiteral("Суждение_Вариант№1")));
        QCOMPARE(Form1->progressLine()->text(),
                 QStringLiteral("Задача 1 из 6 · утверждение 1 из 1 · ответ: клавиши 1–4"));
        Form1->Timer1->setEnabled(false);
    } else {
        // The general test goes on, its answer counted.
        QVERIFY(QTest::qWaitFor([] { return Form1->Label1->caption() == generalQuestion(2); }, 3000));
        QCOMPARE(Form1->runs().state().Score, 1);
        QCOMPARE(Form1->progressLine()->text(), QStringLiteral("Вопрос 2 из 25 · ответ: клавиши 1–3"));
    }
    // True either way: after Д the topic task is running, otherwise the general test still is.
    QVERIFY(Form1->runs().testUnderWay());
}

void StudyTest::closingAsksOnlyDuringATest_data() {
    QTest::addColumn<QString>("when");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("ends");
    QTest::newRow("no test: not asked") << "none" << int(Qt::Key_Return) << false << true;
    // Guards against a finished run still counting as under way and bringing up the question.
    QTest::newRow("after a finished test: not asked") << "finished" << int(Qt::Key_Return) << false << true;
    QTest::newRow("during a test, «Нет»") << "running" << int(Qt::Key_Escape) << true << false;
    QTest::newRow("during a test, «Да»") << "running" << 0x0414 << true << true;
}

void StudyTest::closingAsksOnlyDuringATest() {
    QFETCH(QString, when);
    QFETCH(int, key);
    QFETCH(bool, asked);
    QFETCH(bool, ends);
    WorkDir dir;
    writeGeneralBank();
    signIn();
    if (QTest::currentTestFailed()) return;
    if (when == QStringLiteral("finished")) {
        // Lives only inside this block. Were it still there at the close, it could deal with the
        // question before answerer records it.
        BoxCloser closer;
        takeShortTopicTask();
        QVERIFY(QTest::qWaitFor([&] { return !closer.seen.isEmpty(); }, 3000));
    } else if (when == QStringLiteral("running")) {
        Form1->N3->trigger();
    }
    Answerer answerer(key, 0);
    QObject timers;  // their timers go with the case
    // The close has to happen inside exec(), since whether the program ends is judged by exec()
    // returning on its own.
    QTimer::singleShot(50, &timers, [] { Form1->close(); });
    // The same exit plays two parts. Where the program should end, 5 s is a time limit and 99
    // means failure; where it should stay open, 800 ms leaves time for the question and its
    // answer, and 99 is the expected result.
    QTimer::singleShot(ends ? 5000 : 800, &timers, [] { QCoreApplication::exit(99); });
    QCOMPARE(QApplication::exec(), ends ? 0 : 99);
    QCOMPARE(answerer.seen.size(), asked ? 1 : 0);
    // Separates a refused close from one that merely hid the window while the loop ran on.
    QCOMPARE(Form1->isVisible(), !ends);
    Form1->Timer2->setEnabled(false);
}

int main(int argc, char** argv) {
    appkit::Application app(argc, argv);
    StudyTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_study.moc"
