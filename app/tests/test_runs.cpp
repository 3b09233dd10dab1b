// Whole tests taken through the real windows: register, pick a test from the
// menu, click the option buttons, let the delay timers run, read the log.
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "appkit.h"
#include "boxes.h"
#include "forms.h"

namespace {

const QString kBanks = QStringLiteral("Тесты");
const QString kLog = QStringLiteral("Тесты/Список тестированных.txt");

// A working directory of its own with the folder of banks and an empty log.
class WorkDir {
public:
    explicit WorkDir(bool withFolder = true) : old_(QDir::currentPath())
    {
        QDir::setCurrent(dir_.path());
        if (withFolder) {
            QDir().mkdir(kBanks);
            QFile(kLog).open(QIODevice::WriteOnly);
        }
    }
    ~WorkDir() { QDir::setCurrent(old_); }

private:
    QTemporaryDir dir_;
    QString old_;
};

void writeBank(const QString& name, const QStringList& lines)
{
    QFile f(kBanks + QLatin1Char('/') + name);
    QVERIFY(f.open(QIODevice::WriteOnly));
    const std::string bytes = appkit::toCp1251(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    f.write(bytes.data(), qint64(bytes.size()));
}

QByteArray readLog()
{
    QFile f(kLog);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no log>");
}

QByteArray record(const QString& test, const QString& grade)
{
    const QString date = QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
    const QString text = QStringLiteral("Протеститрованный: Иванов     Иван\r\n") + QStringLiteral("Название теста: ")
                         + test + QStringLiteral("\r\nОценка за тест: ") + grade
                         + QStringLiteral("\r\nДата сдачи: ") + date + QStringLiteral("\r\n\r\n");
    const std::string bytes = appkit::toCp1251(text);
    return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

QString plain(const QString& caption)
{
    QString out = caption;
    return out.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(u'&').replace(u'\x01', u'&');
}

// The menu item at a path of captions, as the student sees them.
QAction* menuItem(const QStringList& path)
{
    QList<QAction*> level = Form1->MainMenu1->actions();
    QAction* found = nullptr;
    for (const QString& caption : path) {
        found = nullptr;
        for (QAction* a : level)
            if (plain(a->text()) == caption)
                found = a;
        if (!found)
            return nullptr;
        level = found->menu() ? found->menu()->actions() : QList<QAction*>{};
    }
    return found;
}

QList<QRadioButton*> visibleOptions()
{
    QList<QRadioButton*> shown;
    for (QRadioButton* b : Form1->client()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
        if (!b->isHidden())
            shown << b;
    std::sort(shown.begin(), shown.end(), [](QRadioButton* a, QRadioButton* b) { return a->y() < b->y(); });
    return shown;
}

QRadioButton* option(const QString& caption)
{
    for (QRadioButton* b : visibleOptions())
        if (b->text() == caption)
            return b;
    return nullptr;
}

// Rounded to the nearest integer, an exact half to the even neighbour.
int halfEven(int twice)
{
    const int half = twice / 2;
    return (twice % 2 != 0 && half % 2 != 0) ? half + 1 : half;
}

void signIn()
{
    Form3->show();
    Form3->Edit1->setText(QStringLiteral("Иванов"));
    Form3->Edit2->setText(QStringLiteral("Иван"));
    QTest::mouseClick(Form3->Button1, Qt::LeftButton);
    QVERIFY(Form1->isVisible());
    QVERIFY(QTest::qWaitFor([] { return Form1->isMaximized() && Form1->clientWidth() > 1024; }, 2000));
}

// Where a key press goes: the open menu, else the focused control.
QWidget* keyTarget()
{
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup;
    if (QWidget* focus = QApplication::focusWidget())
        return focus;
    return QApplication::activeWindow();
}

void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = QString())
{
    QWidget* target = keyTarget();
    QVERIFY(target);
    QTest::sendKeyEvent(QTest::Press, target, key, text, modifiers);
    if (QWidget* still = keyTarget())
        QTest::sendKeyEvent(QTest::Release, still, key, text, modifiers);
}

void type(const QString& text)
{
    for (QChar c : text)
        press(Qt::Key(c.toUpper().unicode()), Qt::NoModifier, QString(c));
}

// Registration by the keyboard: the surname field has the focus.
void signInByKeys()
{
    // The splash hands over at its fourth tick, and its timer stops there.
    AboutBox->show();
    for (int tick = 0; tick < 4; ++tick)
        AboutBox->Timer1Timer();
    QVERIFY(!AboutBox->Timer1->enabled());
    QVERIFY(Form3->isVisible());
    QApplication::setActiveWindow(Form3);
    QVERIFY(QTest::qWaitForWindowActive(Form3));
    type(QStringLiteral("Иванов"));
    press(Qt::Key_Tab);
    type(QStringLiteral("Иван"));
    press(Qt::Key_Tab);
    press(Qt::Key_Return);
    QVERIFY(Form1->isVisible());
    QVERIFY(QTest::qWaitFor([] { return Form1->isMaximized() && Form1->clientWidth() > 1024; }, 2000));
    QApplication::setActiveWindow(Form1);
    QVERIFY(QTest::qWaitForWindowActive(Form1));
}

QChar acceleratorOf(const QString& caption)
{
    for (qsizetype i = 0; i + 1 < caption.size(); ++i)
        if (caption[i] == u'&' && caption[i + 1] != u'&')
            return caption[i + 1];
    return QChar();
}

// A menu command chosen by its accelerators: Alt+letter on the bar, then
// the letters of the submenus.
void chooseByKeys(const QStringList& path)
{
    QList<QAction*> level = Form1->MainMenu1->actions();
    for (qsizetype depth = 0; depth < path.size(); ++depth) {
        QAction* found = nullptr;
        for (QAction* a : level)
            if (plain(a->text()) == path[depth])
                found = a;
        QVERIFY2(found, qPrintable(path[depth]));
        const QChar letter = acceleratorOf(found->text());
        QVERIFY2(!letter.isNull(), qPrintable(path[depth]));
        if (depth == 0)
            press(Qt::Key(letter.toUpper().unicode()), Qt::AltModifier);
        else
            press(Qt::Key(letter.toUpper().unicode()), Qt::NoModifier, QString(letter.toLower()));
        if (found->menu())
            QVERIFY2(QTest::qWaitFor([&] { return QApplication::activePopupWidget() == found->menu(); }, 2000),
                     qPrintable(path[depth]));
        level = found->menu() ? found->menu()->actions() : QList<QAction*>{};
    }
    QVERIFY(QTest::qWaitFor([] { return !QApplication::activePopupWidget(); }, 2000));
    // The offscreen platform activates a menu's popup window, late, and
    // leaves it so when it closes; a desktop keeps the main window active.
    QTest::qWait(50);
    QApplication::setActiveWindow(Form1);
    QVERIFY(QTest::qWaitForWindowActive(Form1));
}

QString accessibleName(QObject* object)
{
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(object);
    return a ? a->text(QAccessible::Name) : QStringLiteral("<no interface>");
}

// General bank: question q has its right answer at option ((q - 1) % 3) + 1.
QString generalQuestion(int q)
{
    return q == 1 ? QStringLiteral("Логика — это наука о формах и законах правильного мышления, "
                                   "которая изучает понятия, суждения и умозаключения: верно ли это?")
                  : QStringLiteral("Вопрос %1").arg(q);
}
QString generalOption(int q, int j)
{
    return QStringLiteral("Ответ %1.%2").arg(q).arg(j);
}
int generalRight(int q)
{
    return (q - 1) % 3 + 1;
}

// How the student answers question q in the whole-test runs: within the
// delay the last choice counts, so wrong-right scores and right-wrong does
// not; then right up to question 13 and wrong after, 12 of 25 in all.
QList<int> generalChoices(int q)
{
    const int right = generalRight(q);
    const int wrong = right % 3 + 1;
    if (q == 1)
        return {wrong, right};
    if (q == 2)
        return {right, wrong};
    return {q <= 13 ? right : wrong};
}

void writeGeneralBank()
{
    QStringList lines;
    for (int q = 1; q <= 25; ++q)
        lines << generalQuestion(q) << generalOption(q, generalRight(q)) << generalOption(q, 1)
              << generalOption(q, 2) << generalOption(q, 3) << QString();
    writeBank(QStringLiteral("Общий тест.txt"), lines);
}

const QStringList& judgmentKinds()
{
    static const QStringList kinds = {QStringLiteral("Общеутвердительное"), QStringLiteral("Частноутвердительное"),
                                      QStringLiteral("Общеотрицательное"), QStringLiteral("Частноотрицательное")};
    return kinds;
}

// Statement texts and answers per question; question 2 has two statements.
using Statements = QList<QList<QPair<QString, QString>>>;
Statements writeJudgmentBank()
{
    const QStringList& kinds = judgmentKinds();
    const Statements statements = {
        {{QStringLiteral("Все металлы электропроводны"), kinds[0]}},
        {{QStringLiteral("Некоторые птицы не летают"), kinds[3]}, {QStringLiteral("Ни один кит не рыба"), kinds[2]}},
        {{QStringLiteral("Некоторые студенты отличники"), kinds[1]}},
        {{QStringLiteral("Ни одна планета не звезда"), kinds[2]}},
        {{QStringLiteral("Всякий квадрат есть ромб"), kinds[0]}},
        {{QStringLiteral("Некоторые книги не интересны"), kinds[3]}},
    };
    QStringList lines{QStringLiteral("6")};
    for (int q = 1; q <= 6; ++q) {
        lines << QStringLiteral("Определите вид") << QStringLiteral(" суждения %1:").arg(q) << QStringLiteral("-");
        lines << QString::number(statements[q - 1].size());
        for (const auto& s : statements[q - 1])
            lines << s.first + QLatin1Char('.') + s.second;
        lines << QStringLiteral("4") << kinds << QString();
    }
    writeBank(QStringLiteral("Суждение_Вариант№1.txt"), lines);
    return statements;
}

// The option the student picks in the judgment runs: every statement right
// except the one of question 5, which gives «отлично».
QString judgmentPick(int q, const QString& answer)
{
    return q == 5 ? judgmentKinds()[1] : answer;
}

}  // namespace

class RunsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { appkit::installFontSubstitutes(); }
    void init() { CreateForms(); }
    void cleanup() { FreeForms(); }

    void generalTestThroughTheMenu();
    void judgmentVariantThroughTheMenu();
    void clickingTheCheckedOptionDoesNothing();
    void generalTestByNumberKeys();
    void judgmentVariantByArrowsAndSpace();
    void numberKeys_data();
    void numberKeys();
    void accessibleToggleAnswersOnce();
    void accessibleNames();
    void labelsCentredAfterTheScrollBarChanges();
    void menuCommandFailures_data();
    void menuCommandFailures();
};

void RunsTest::generalTestThroughTheMenu()
{
    WorkDir dir;
    writeGeneralBank();
    signIn();
    if (QTest::currentTestFailed())
        return;
    BoxCloser closer;
    QAction* general = menuItem({QStringLiteral("Тестирование"), QStringLiteral("Общий тест")});
    QVERIFY(general);
    general->trigger();

    for (int q = 1; q <= 25; ++q) {
        QVERIFY2(QTest::qWaitFor([q] { return Form1->Label1->caption() == generalQuestion(q); }, 3000),
                 qPrintable(QStringLiteral("question %1 never came").arg(q)));
        QVERIFY(Form1->Label1->isVisible());
        QCOMPARE(Form1->Label1->width(), 900);
        QCOMPARE(Form1->Label1->pos(), QPoint(88, 24));
        const QList<QRadioButton*> shown = visibleOptions();
        QCOMPARE(shown.size(), 3);
        for (int j = 1; j <= 3; ++j) {
            QCOMPARE(shown[j - 1]->geometry(), QRect(250, 250 + 50 * j, 500, 35));
            QCOMPARE(shown[j - 1]->text(), generalOption(q, j));
            QVERIFY(!shown[j - 1]->isChecked());
        }
        for (int j : generalChoices(q))
            QTest::mouseClick(shown[j - 1], Qt::LeftButton);
    }
    QVERIFY(QTest::qWaitFor([&] { return !closer.seen.isEmpty(); }, 3000));
    QCOMPARE(closer.seen.size(), 1);
    QCOMPARE(closer.seen[0].title, QStringLiteral("Warning"));
    QCOMPARE(closer.seen[0].icon, QMessageBox::Warning);
    // 12 of 25.
    QCOMPARE(closer.seen[0].text, QStringLiteral("Ваша оценка: «удовлетворительно»"));
    QVERIFY(!Form1->Label1->isVisible());
    QVERIFY(visibleOptions().isEmpty());
    QVERIFY(!Form1->Timer2->enabled());
    QCOMPARE(readLog(), record(QStringLiteral("Общий тест"), QStringLiteral("«удовлетворительно»")));
}

void RunsTest::judgmentVariantThroughTheMenu()
{
    WorkDir dir;
    const QStringList& kinds = judgmentKinds();
    const Statements statements = writeJudgmentBank();
    signIn();
    if (QTest::currentTestFailed())
        return;
    BoxCloser closer;
    QAction* variant = menuItem({QStringLiteral("Тестирование"), QStringLiteral("Задачи по теме \"Суждение\""),
                                 QStringLiteral("Вариант №1")});
    QVERIFY(variant);
    variant->trigger();

    for (int q = 1; q <= 6; ++q) {
        for (const auto& s : statements[q - 1]) {
            QVERIFY2(QTest::qWaitFor([&] { return Form1->Label2->caption() == s.first && !visibleOptions().isEmpty(); },
                                     3000),
                     qPrintable(s.first));
            const int client = Form1->clientWidth();
            QCOMPARE(Form1->Label1->caption(), QStringLiteral("Определите вид суждения %1:").arg(q));
            QCOMPARE(Form1->Label1->width(), 900);
            QCOMPARE(Form1->Label1->x(), halfEven(client - 900) + 50);
            QVERIFY(Form1->Label2->isVisible());
            QVERIFY(Form1->Label2->width() < 900);
            QCOMPARE(Form1->Label2->x(), halfEven(client - Form1->Label2->width()));
            QCOMPARE(Form1->Image2->isVisible(), q == 4);
            const QList<QRadioButton*> shown = visibleOptions();
            QCOMPARE(shown.size(), 4);
            for (int j = 1; j <= 4; ++j) {
                QCOMPARE(shown[j - 1]->geometry(), QRect(q == 6 ? 50 : 300, 270 + 50 * j, 1000, 35));
                QCOMPARE(shown[j - 1]->text(), kinds[j - 1]);
            }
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

void RunsTest::clickingTheCheckedOptionDoesNothing()
{
    WorkDir dir;
    writeGeneralBank();
    signIn();
    if (QTest::currentTestFailed())
        return;
    Form1->N3->trigger();
    const QList<QRadioButton*> shown = visibleOptions();
    QCOMPARE(shown.size(), 3);
    appkit::TickTimer* delay = Form1->Timer2;

    QTest::mouseClick(shown[0], Qt::LeftButton);
    QVERIFY2(delay->enabled(), "a click that checks an option arms the delay");
    // Hold the delay so that only a handler call could change it.
    delay->setEnabled(false);
    delay->setTag(1);
    QTest::mouseClick(shown[0], Qt::LeftButton);
    QVERIFY(shown[0]->isChecked());
    QVERIFY2(!delay->enabled() && delay->tag() == 1, "clicking the checked option called its handler");

    QTest::mouseClick(shown[1], Qt::LeftButton);
    QVERIFY(shown[1]->isChecked() && !shown[0]->isChecked());
    QVERIFY(delay->enabled());
    QCOMPARE(delay->tag(), 0);
    delay->setEnabled(false);
}

void RunsTest::generalTestByNumberKeys()
{
    WorkDir dir;
    writeGeneralBank();
    signInByKeys();
    if (QTest::currentTestFailed())
        return;
    BoxCloser closer;
    chooseByKeys({QStringLiteral("Тестирование"), QStringLiteral("Общий тест")});
    if (QTest::currentTestFailed())
        return;

    for (int q = 1; q <= 25; ++q) {
        QVERIFY2(QTest::qWaitFor([q] { return Form1->Label1->caption() == generalQuestion(q); }, 3000),
                 qPrintable(QStringLiteral("question %1 never came").arg(q)));
        const QList<QRadioButton*> shown = visibleOptions();
        QCOMPARE(shown.size(), 3);
        QCOMPARE(QApplication::focusWidget(), shown[0]);
        // The main keyboard and the keypad by turns.
        const Qt::KeyboardModifiers pad = q % 2 ? Qt::NoModifier : Qt::KeypadModifier;
        for (int j : generalChoices(q)) {
            press(Qt::Key(Qt::Key_0 + j), pad, QString::number(j));
            QVERIFY(shown[j - 1]->isChecked());
        }
    }
    QVERIFY(QTest::qWaitFor([&] { return !closer.seen.isEmpty(); }, 3000));
    QCOMPARE(closer.seen.size(), 1);
    QVERIFY(closer.seen[0].closedByKey);
    QCOMPARE(closer.seen[0].text, QStringLiteral("Ваша оценка: «удовлетворительно»"));
    QCOMPARE(readLog(), record(QStringLiteral("Общий тест"), QStringLiteral("«удовлетворительно»")));
}

void RunsTest::judgmentVariantByArrowsAndSpace()
{
    WorkDir dir;
    const QStringList& kinds = judgmentKinds();
    const Statements statements = writeJudgmentBank();
    signInByKeys();
    if (QTest::currentTestFailed())
        return;
    BoxCloser closer;
    chooseByKeys({QStringLiteral("Тестирование"), QStringLiteral("Задачи по теме \"Суждение\""),
                  QStringLiteral("Вариант №1")});
    if (QTest::currentTestFailed())
        return;

    for (int q = 1; q <= 6; ++q) {
        for (const auto& s : statements[q - 1]) {
            QVERIFY2(QTest::qWaitFor([&] { return Form1->Label2->caption() == s.first && !visibleOptions().isEmpty(); },
                                     3000),
                     qPrintable(s.first));
            const QList<QRadioButton*> shown = visibleOptions();
            QCOMPARE(QApplication::focusWidget(), shown[0]);
            const int pick = int(kinds.indexOf(judgmentPick(q, s.second)));
            for (int k = 0; k < pick; ++k)
                press(Qt::Key_Down);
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

void RunsTest::numberKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("chosen");  // 0: none
    QTest::newRow("main row") << int(Qt::Key_2) << int(Qt::NoModifier) << "2" << 2;
    QTest::newRow("keypad") << int(Qt::Key_3) << int(Qt::KeypadModifier) << "3" << 3;
    QTest::newRow("digit typed with Shift") << int(Qt::Key_1) << int(Qt::ShiftModifier) << "1" << 1;
    QTest::newRow("no such option") << int(Qt::Key_4) << int(Qt::NoModifier) << "4" << 0;
    QTest::newRow("no tenth option") << int(Qt::Key_0) << int(Qt::NoModifier) << "0" << 0;
    QTest::newRow("Ctrl+digit") << int(Qt::Key_1) << int(Qt::ControlModifier) << "" << 0;
    QTest::newRow("Alt+digit") << int(Qt::Key_2) << int(Qt::AltModifier) << "" << 0;
    QTest::newRow("Cyrillic letter") << 0x0419 << int(Qt::NoModifier) << "й" << 0;
}

void RunsTest::numberKeys()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, text);
    QFETCH(int, chosen);
    WorkDir dir;
    writeGeneralBank();
    signIn();
    if (QTest::currentTestFailed())
        return;
    QApplication::setActiveWindow(Form1);
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    Form1->N3->trigger();
    const QList<QRadioButton*> shown = visibleOptions();
    QCOMPARE(shown.size(), 3);
    press(Qt::Key(key), Qt::KeyboardModifiers(modifiers), text);
    for (int j = 1; j <= 3; ++j)
        QCOMPARE(shown[j - 1]->isChecked(), j == chosen);
    QCOMPARE(Form1->Timer2->enabled(), chosen != 0);
    QCOMPARE(QApplication::focusWidget(), shown[chosen ? chosen - 1 : 0]);
    Form1->Timer2->setEnabled(false);
}

void RunsTest::accessibleToggleAnswersOnce()
{
    WorkDir dir;
    writeGeneralBank();
    signIn();
    if (QTest::currentTestFailed())
        return;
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

    delay->setTag(0);
    delay->setEnabled(true);
    QVERIFY(QTest::qWaitFor([] { return Form1->Label1->caption() == generalQuestion(2); }, 3000));
    QCOMPARE(Form1->runs().state().Score, 1);
    QCOMPARE(visibleOptions().size(), 3);
}

void RunsTest::accessibleNames()
{
    WorkDir dir;
    const Statements statements = writeJudgmentBank();
    signIn();
    if (QTest::currentTestFailed())
        return;
    Form1->N12->trigger();
    QCOMPARE(accessibleName(Form1->Label1), QStringLiteral("Определите вид суждения 1:"));
    QCOMPARE(accessibleName(Form1->Label2), statements[0][0].first);
    const QList<QRadioButton*> shown = visibleOptions();
    QCOMPARE(shown.size(), 4);
    for (int j = 0; j < 4; ++j) {
        QCOMPARE(accessibleName(shown[j]), judgmentKinds()[j]);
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
    Form1->createOptionButton(1, 300, 320, 1000, "&A && B", tutor::ClickHandler::RadClick);
    QCOMPARE(accessibleName(Form1->optionButton(1)), QStringLiteral("A & B"));
    Form1->Timer1->setEnabled(false);
}

void RunsTest::labelsCentredAfterTheScrollBarChanges()
{
    WorkDir dir;
    // Question 1's statement wraps to more lines than the window holds, so
    // its caption brings up the vertical scroll bar; question 2's removes it.
    QString tall;
    for (int i = 0; i < 400; ++i)
        tall += QStringLiteral("слово ");
    const QStringList kinds = judgmentKinds();
    QStringList lines{QStringLiteral("2")};
    for (const QString& statement : {tall.trimmed(), QStringLiteral("Все киты дышат воздухом")}) {
        lines << QStringLiteral("Определите вид суждения:") << QStringLiteral("-") << QStringLiteral("1")
              << statement + QLatin1Char('.') + kinds[0] << QStringLiteral("4") << kinds << QString();
    }
    writeBank(QStringLiteral("Суждение_Вариант№1.txt"), lines);
    signIn();
    if (QTest::currentTestFailed())
        return;
    BoxCloser closer;
    const QScrollBar* bar = Form1->scrollArea()->verticalScrollBar();
    QVERIFY(!bar->isVisible());
    Form1->N12->trigger();
    for (int q = 1; q <= 2; ++q) {
        QVERIFY(QTest::qWaitFor([q] { return (Form1->Label2->caption().size() > 100) == (q == 1); }, 3000));
        QCOMPARE(bar->isVisible(), q == 1);
        const int client = Form1->clientWidth();
        QCOMPARE(Form1->Label1->x(), halfEven(client - 900) + 50);
        QCOMPARE(Form1->Label2->x(), halfEven(client - Form1->Label2->width()));
        QTest::mouseClick(visibleOptions().value(0), Qt::LeftButton);
    }
    QVERIFY(QTest::qWaitFor([&] { return !closer.seen.isEmpty(); }, 3000));
}

void RunsTest::menuCommandFailures_data()
{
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

void RunsTest::menuCommandFailures()
{
    QFETCH(bool, folder);
    QFETCH(QStringList, menu);
    QFETCH(QString, message);
    WorkDir dir(folder);
    signIn();
    if (QTest::currentTestFailed())
        return;
    BoxCloser closer;
    QAction* item = menuItem(menu);
    QVERIFY(item);
    item->trigger();
    QCOMPARE(closer.seen.size(), 1);
    QCOMPARE(closer.seen[0].text, message);
    QCOMPARE(closer.seen[0].title, QStringLiteral("Тестовая программа"));
    QCOMPARE(closer.seen[0].icon, QMessageBox::Critical);
    QVERIFY(visibleOptions().isEmpty());
    QVERIFY(!Form1->Label1->isVisible());
    QVERIFY(Form1->isVisible());
}

int main(int argc, char** argv)
{
    appkit::Application app(argc, argv);
    RunsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_runs.moc"
