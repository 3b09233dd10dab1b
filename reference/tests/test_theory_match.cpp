// Finding the section of the theory that explains a question, and the theory
// window opened there.
#include "reference/Unit5.h"
#include "reference/theorymatch.h"

#include "appkit/appkit.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>

namespace {

// Three laws and a list of errors, each under its heading.
const QStringList kText = {
    QStringLiteral("2. Основные законы логики"),
    QStringLiteral(""),
    QStringLiteral("Закон логики — необходимая связь между мыслями."),
    QStringLiteral(""),
    QStringLiteral("Закон тождества"),
    QStringLiteral(""),
    QStringLiteral("Всякая мысль в рассуждении должна сохранять одно и то же содержание. Нарушение: "
                   "одно слово употреблено в разных значениях, подмена понятия."),
    QStringLiteral(""),
    QStringLiteral("Закон непротиворечия"),
    QStringLiteral(""),
    QStringLiteral("Два противоположных суждения не могут быть одновременно истинными."),
    QStringLiteral(""),
    QStringLiteral("Закон исключённого третьего"),
    QStringLiteral(""),
    QStringLiteral("Из двух противоречащих суждений одно истинно, другое ложно, третьего не дано. Закон "
                   "применяется только к противоречащим суждениям."),
    QStringLiteral(""),
    QStringLiteral("Типичные ошибки при изучении темы"),
    QStringLiteral("— Путать противоположные суждения с противоречащими."),
};

}  // namespace

// Runs the matching functions on kText and then the whole path through TForm5. Line numbers in the
// data are indexes into kText, counted from 0, so inserting a line there shifts the expected
// values below it.
class TheoryMatchTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { screenfit::installFontSubstitutes(); }

    void stems_data();
    void stems();
    void headings_data();
    void headings();
    void passages_data();
    void passages();
    void windowOpensAtThePassage();
};

// Each row holds two words and whether they must share a stem. The first pair also differs in its
// capital letter, so stemming has to ignore case.
void TheoryMatchTest::stems_data() {
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("same");
    QTest::newRow("закон, законы") << "закон"
                                   << "Законы" << true;
    QTest::newRow("тождества, тождество") << "тождества"
                                          << "тождество" << true;
    QTest::newRow("противоречащим, противоречия") << "противоречащим"
                                                  << "противоречия" << true;
    // These two begin with the same seven letters, "противо"; a stem cut that short would merge
    // opposite and contradictory judgements, which the theory keeps apart.
    QTest::newRow("противоречащим, противоположным") << "противоречащим"
                                                     << "противоположным" << false;
    QTest::newRow("суждения, суждениями") << "суждения"
                                          << "суждениями" << true;
    QTest::newRow("ё as е") << "исключённого"
                            << "исключенного" << true;
    QTest::newRow("мысль, мысли") << "мысль"
                                  << "мысли" << true;
    QTest::newRow("four letters stay whole") << "дано"
                                             << "дана" << false;
}

void TheoryMatchTest::stems() {
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, same);
    // Only equality of the stems is checked, not their spelling, so the way a word is cut may
    // change as long as the same words fall together.
    QCOMPARE(theory::stem(a) == theory::stem(b), same);
}

void TheoryMatchTest::headings_data() {
    QTest::addColumn<int>("line");
    QTest::addColumn<bool>("heading");
    QTest::newRow("first line") << 0 << true;
    QTest::newRow("a sentence") << 2 << false;
    QTest::newRow("short line after an empty one") << 4 << true;
    QTest::newRow("empty line") << 5 << false;
    QTest::newRow("list item") << 17 << false;
}

void TheoryMatchTest::headings() {
    QFETCH(int, line);
    QFETCH(bool, heading);
    QCOMPARE(theory::isHeading(kText, line), heading);
}

void TheoryMatchTest::passages_data() {
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("line");
    QTest::newRow("the answer names the law")
        << "В рассуждении одно слово незаметно употреблено в двух значениях. Какой закон нарушен?"
        << "Закон тождества" << 4;
    QTest::newRow("the question's words alone") << "Могут ли два противоположных суждения быть истинными?"
                                                << "Нет" << 8;
    QTest::newRow("the answer outweighs the question")
        << "К каким суждениям применяется закон, о котором говорят «третьего не дано»?"
        << "Только к противоречащим суждениям" << 12;
    // -1 stands for no passage, both when no word matches and when the question and answer hold
    // only words too common to count.
    QTest::newRow("no word in common") << "Что такое силлогизм?"
                                       << "Вывод" << -1;
    QTest::newRow("nothing but stop words") << "Что это?"
                                            << "Это так" << -1;
}

void TheoryMatchTest::passages() {
    QFETCH(QString, question);
    QFETCH(QString, answer);
    QFETCH(int, line);
    QCOMPARE(theory::passageLine(kText, question, answer), line);
}

void TheoryMatchTest::windowOpensAtThePassage() {
    QTemporaryDir dir;
    const QString old = QDir::currentPath();
    // The file is written and read by its bare name, so the folder has to change before either
    // happens.
    QDir::setCurrent(dir.path());
    QStringList text;
    // Enough text around the passage that it has to be scrolled to the top.
    for (int i = 0; i < 300; ++i) text << QStringLiteral("Строка вступления номер %1.").arg(i);
    text << QString() << kText << QString();
    for (int i = 0; i < 300; ++i) text << QStringLiteral("Строка заключения номер %1.").arg(i);
    {
        // The enclosing block ends the life of f, which flushes and closes the file before the
        // form reads it.
        QFile f(QStringLiteral("ЛОГИКА_общая теория.txt"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        const std::string bytes = appkit::toCp1251(text.join(QStringLiteral("\r\n")));
        f.write(bytes.data(), qint64(bytes.size()));
    }
    TForm5 form;
    // No show() comes first: ShowPassage has to bring up the window and load the text itself.
    form.ShowPassage(QStringLiteral("Какой закон нарушен, если слово употреблено в двух значениях?"),
                     QStringLiteral("Закон тождества"));
    QVERIFY(form.isVisible());
    QCOMPARE(form.Memo1->textCursor().block().text(), QStringLiteral("Закон тождества"));
    QVERIFY(form.Memo1->verticalScrollBar()->value() > 0);
    // The point is in viewport coordinates, just inside the topmost visible line, so this checks
    // the scrolling, as the check of the caret above cannot.
    QCOMPARE(form.Memo1->cursorForPosition(QPoint(4, 4)).block().text(), QStringLiteral("Закон тождества"));

    // Nothing to go by: shown where it was.
    form.Memo1->verticalScrollBar()->setValue(0);
    // The view was moved to the top by hand, away from the passage found before; a jump to any
    // passage would make the value nonzero.
    form.ShowPassage(QStringLiteral("Что такое силлогизм?"), QStringLiteral("Вывод"));
    QCOMPARE(form.Memo1->verticalScrollBar()->value(), 0);
    QDir::setCurrent(old);
}

QTEST_MAIN(TheoryMatchTest)
#include "test_theory_match.moc"
