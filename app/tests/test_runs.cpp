// Whole tests taken through the real windows: register, pick a test from the
// menu, click the option buttons, let the delay timers run, read the log.
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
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

void writeGeneralBank()
{
    QStringList lines;
    for (int q = 1; q <= 25; ++q)
        lines << generalQuestion(q) << generalOption(q, generalRight(q)) << generalOption(q, 1)
              << generalOption(q, 2) << generalOption(q, 3) << QString();
    writeBank(QStringLiteral("Общий тест.txt"), lines);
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
    void earlierOptionButtonsStayHiddenToTheEnd();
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
        QRadioButton* right = shown[generalRight(q) - 1];
        QRadioButton* wrong = shown[generalRight(q) % 3];
        // Within the delay the last choice counts: wrong-right scores, right-wrong does not.
        if (q == 1) {
            QTest::mouseClick(wrong, Qt::LeftButton);
            QTest::mouseClick(right, Qt::LeftButton);
        } else if (q == 2) {
            QTest::mouseClick(right, Qt::LeftButton);
            QTest::mouseClick(wrong, Qt::LeftButton);
        } else {
            QTest::mouseClick(q <= 13 ? right : wrong, Qt::LeftButton);
        }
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
    const QStringList kinds = {QStringLiteral("Общеутвердительное"), QStringLiteral("Частноутвердительное"),
                               QStringLiteral("Общеотрицательное"), QStringLiteral("Частноотрицательное")};
    // Statement texts and answers per question; question 2 has two statements.
    const QList<QList<QPair<QString, QString>>> statements = {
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
            // Every statement right except the one of question 5.
            QRadioButton* pick = option(q == 5 ? kinds[1] : s.second);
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

void RunsTest::earlierOptionButtonsStayHiddenToTheEnd()
{
    // Every question gets fresh buttons; the old ones are hidden, never
    // reused, and freed only with the main window.
    WorkDir dir;
    writeGeneralBank();
    signIn();
    if (QTest::currentTestFailed())
        return;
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
        QTest::mouseClick(shown[0], Qt::LeftButton);
        QVERIFY(shown[0]->isChecked());
        QVERIFY(!shown[2]->isChecked());
        for (QRadioButton* b : shown)
            earlier << b;
    }
    FreeForms();
    for (const QPointer<QRadioButton>& b : earlier)
        QVERIFY2(!b, "a button outlived the main window");
    CreateForms();  // for cleanup()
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
