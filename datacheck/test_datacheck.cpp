// The shipped course content, checked as a teacher would check it: every
// file read through the program's own loaders, every text measured with the
// program's own fonts where it is shown.
#include <QFontInfo>
#include <QFontMetrics>
#include <QRadioButton>
#include <QStringDecoder>
#include <QtTest>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "appkit/appkit.h"
#include "core/runs.h"
#include "layout/geometry.h"
#include "layout/screenfit.h"
#include "reference/theorytext.h"
#include "testsupport/theory.h"

namespace {

// `relative` is a UTF-8 path such as kTheoryFile or a variant's path; its bytes go into the file
// name as they are, with no conversion to Windows-1251.
std::string dataPath(const std::string& relative) {
    return std::string(TUTOR_DATA_DIR) + "/" + relative;
}

using testsupport::kTheoryFile;
using testsupport::kTheoryHeadings;
const char kResultsLog[] = "Тесты/Список тестированных.txt";

// Binary mode keeps CR LF as two bytes, which the line-end checks rely on. A file that cannot be
// opened gives an empty array just as an empty file does, so a caller that must tell the two apart
// has to open the file itself.
QByteArray readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return QByteArray::fromStdString(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
}

QString text(const std::string& cp1251) {
    return appkit::fromCp1251(cp1251);
}

QByteArray say(const QString& message) {
    return message.toUtf8();
}

int textWidth(const std::string& caption) {
    return QFontMetrics(screenfit::optionButtonFont()).horizontalAdvance(text(caption));
}

// A single "&" underlines the next letter and vanishes from the caption.
bool hasLoneAmpersand(const std::string& s) {
    // Pairs are consumed from the left: "A&&B" passes, while in "A&&&B" the first two make a pair
    // and the third is reported. An "&" as the last character has no partner and counts as lone.
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '&') continue;
        // Moves onto the second "&" of the pair, so that the loop's own ++i steps past it. Without
        // this the second one would be examined again and taken for a lone one.
        if (i + 1 < s.size() && s[i + 1] == '&') ++i;
        else return true;
    }
    return false;
}

// Where each line of a bank went.
class BankLines : public tutor::BankTrace {
public:
    // Holds its own copy of the bytes, so the checks can go over the lines after the loader has
    // returned.
    struct Line {
        int lineNo;
        tutor::LineRole role;
        int block;
        std::string bytes;
    };
    std::vector<Line> lines;
    std::vector<int> unfinished;  // line numbers of blocks that never reached "-"

    void line(tutor::LineNo lineNo, tutor::LineRole role, int block, int, const std::string& bytes) override {
        lines.push_back({static_cast<int>(lineNo), role, block, bytes});
    }
    void unfinishedBlock(tutor::LineNo lineNo, int) override { unfinished.push_back(lineNo); }

    // Each comparison adds 0 or 1. Blocks are numbered as the loader reports them, and topicBank
    // passes its 1-based question number here.
    int count(tutor::LineRole role, int block) const {
        int n = 0;
        for (const Line& l : lines) n += l.role == role && l.block == block;
        return n;
    }
};

// `variant` is the zero-based index into kTopicVariants that the "variant" column of
// topicBank_data carries, not a question number.
QString topicName(int variant) {
    return text(tutor::kTopicVariants[variant].testName);
}

}  // namespace

// Qt Test runs the private slots in order of declaration and fills the rows of a test from the
// slot of the same name ending in _data. QVERIFY2, QCOMPARE and QFAIL return from the slot at the
// first failure, so a run names one fault for each test or row, and later checks in a slot may
// build on earlier ones having passed.
class DataCheck : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void textFile_data();
    void textFile();
    void resultsLogPresentAndEmpty();

    void generalBank();
    void generalBankFits();

    void topicBank_data();
    void topicBank();
    void topicBankFits_data();
    void topicBankFits();

    void theoryHeadings();
};

// Runs once before the other slots; if it fails, Qt Test skips them all, so no width is judged in
// a wrong font. QFontInfo tells the family that was really matched, while the QFont itself would
// only repeat the family that was asked for.
void DataCheck::initTestCase() {
    screenfit::installFontSubstitutes();
    // Every width below is only as good as the face it is measured in.
    QCOMPARE(QFontInfo(screenfit::questionFont()).family(), QStringLiteral("Liberation Serif"));
    QCOMPARE(QFontInfo(screenfit::optionButtonFont()).family(), QStringLiteral("Liberation Serif"));
}

// One row for each file, so a fault in one does not hide faults in the others. The topic rows are
// named by path.
void DataCheck::textFile_data() {
    QTest::addColumn<QString>("file");
    QTest::newRow("theory") << QString::fromUtf8(kTheoryFile);
    QTest::newRow("general") << QString::fromUtf8(tutor::kGeneralTestPath);
    for (const tutor::TopicVariant& v : tutor::kTopicVariants) QTest::newRow(v.path) << QString::fromUtf8(v.path);
}

// Windows-1251 with CR LF, as the program and the teachers' editors expect,
// and no invisible bytes that would make an answer differ from its option.
void DataCheck::textFile() {
    QFETCH(QString, file);
    const QByteArray bytes = readBytes(dataPath(file.toStdString()));
    // A missing file also ends up here, because readBytes gives no bytes for it.
    QVERIFY2(!bytes.isEmpty(), say(file + ": нет файла или он пуст"));

    // The test is turned round: decoding as UTF-8 has to fail. Cyrillic in Windows-1251 soon
    // breaks the UTF-8 rules: "Те" is D2 E5, and D2 needs a following byte in 80..BF. A file of
    // pure ASCII would decode without error and be refused too.
    QStringDecoder utf8(QStringDecoder::Utf8);
    // The decoder works lazily and does its job when the result is converted to a QString. The
    // variable has to keep this type, since with `auto` hasError() would be asked before anything
    // was decoded.
    const QString asUtf8 = utf8(bytes);
    QVERIFY2(utf8.hasError(), say(file + ": сохранён в UTF-8, а не в Windows-1251"));
    QVERIFY2(bytes.endsWith("\r\n"), say(file + ": последняя строка не кончается CR LF"));

    QList<QByteArray> lines = bytes.split('\n');
    // Splitting "a\r\nb\r\n" at LF gives "a\r", "b\r" and an empty piece. The check for a final CR
    // LF above guarantees that the piece dropped here is that empty one and not a real line.
    lines.removeLast();  // after the final line end
    for (int i = 0; i < lines.size(); ++i) {
        const QString where = QStringLiteral("%1, строка %2").arg(file).arg(i + 1);
        QByteArray line = lines[i];
        QVERIFY2(line.endsWith('\r'), say(where + ": конец строки LF без CR"));
        // With the CR of the line end gone, any CR still found stands alone inside the line.
        line.chop(1);
        QVERIFY2(!line.contains('\r'), say(where + ": одиночный CR внутри строки"));
        const QString decoded = text(line.toStdString());
        // A tab is a control character as well, so it is refused along with the invisible ones.
        // The message gives the code in four hex digits, for example U+001a.
        for (QChar c : decoded) {
            QVERIFY2(
                c.category() != QChar::Other_Control,
                say(where + QStringLiteral(": управляющий символ U+%1").arg(c.unicode(), 4, 16, QLatin1Char('0'))));
        }
        // Empty lines are allowed, as the separators of the banks are empty, and front() and
        // back() need at least one character. isSpace() is also true for a no-break space, which
        // looks like a plain blank in an editor.
        if (!decoded.isEmpty()) {
            QVERIFY2(!decoded.front().isSpace() && !decoded.back().isSpace(),
                     say(where + ": пробел в начале или в конце строки"));
        }
    }
}

void DataCheck::resultsLogPresentAndEmpty() {
    // The program appends to the log and never creates it.
    std::ifstream in(dataPath(kResultsLog), std::ios::binary);
    // Checked apart from the size, because readBytes would report a missing log as 0 bytes and the
    // comparison below would pass.
    QVERIFY2(in.is_open(), "нет файла «Тесты/Список тестированных.txt»");
    QCOMPARE(readBytes(dataPath(kResultsLog)).size(), 0);
}

void DataCheck::generalBank() {
    const std::string path = dataPath(tutor::kGeneralTestPath);
    tutor::GeneralTestTable table;
    BankLines trace;
    try {
        tutor::ReadGeneralBank(path, table, &trace);
    } catch (const std::exception& e) {
        QFAIL(e.what());
    }
    // The loader stops after 150 lines, so a block that gained or lost a
    // line would shift every later one unseen.
    QCOMPARE(readBytes(path).count("\r\n"), 6 * tutor::kGeneralQuestions);

    // Options are numbered from 1, so element 0 stays unused and rightAt[j] belongs to option j.
    int rightAt[3 + 1] = {};
    for (int q = 1; q <= tutor::kGeneralQuestions; ++q) {
        const tutor::ObT& t = table[q];
        const QString where = QStringLiteral("вопрос %1").arg(q);
        QVERIFY2(!t.Question.empty(), say(where + ": нет текста"));
        QVERIFY2(!hasLoneAmpersand(t.Question), say(where + ": одиночный «&»"));
        // Options are compared as raw bytes, so two that differ only in letter case count as
        // different.
        std::set<std::string> distinct;
        int matches = 0;
        for (int j = 1; j <= 3; ++j) {
            QVERIFY2(!t.Options[j].empty(), say(where + QStringLiteral(": пустой вариант %1").arg(j)));
            QVERIFY2(!hasLoneAmpersand(t.Options[j]),
                     say(where + QStringLiteral(": одиночный «&» в варианте %1").arg(j)));
            distinct.insert(t.Options[j]);
            // The bank stores the right answer as text, not as a number, so it must repeat one
            // option byte for byte. With the options distinct, `matches` can only be 0 or 1, and 0
            // means that no choice would be right.
            if (t.Options[j] == t.Answer) {
                ++matches;
                ++rightAt[j];
            }
        }
        QVERIFY2(distinct.size() == 3, say(where + ": варианты повторяются"));
        QVERIFY2(matches == 1, say(where + ": ответ «" + text(t.Answer) + "» не совпадает ни с одним вариантом"));
    }
    // Text on a separator line is a sign that a block has shifted. The trace gives the line number
    // to look at.
    for (const BankLines::Line& l : trace.lines) {
        if (l.role == tutor::LineRole::GeneralSeparator)
            QVERIFY2(l.bytes.empty(), say(QStringLiteral("строка %1: разделитель не пуст").arg(l.lineNo)));
    }
    // A bank whose right option keeps its place teaches the place, not logic.
    for (int j = 1; j <= 3; ++j) {
        // Every question has added exactly one to rightAt, so the three counts sum to 25. At least
        // 5 for each place leaves at most 15 for any single one.
        QVERIFY2(rightAt[j] >= 5,
                 say(QStringLiteral("верный вариант на месте %1 лишь в %2 вопросах").arg(j).arg(rightAt[j])));
    }
}

void DataCheck::generalBankFits() {
    tutor::GeneralTestTable table;
    tutor::ReadGeneralBank(dataPath(tutor::kGeneralTestPath), table);
    for (int q = 1; q <= tutor::kGeneralQuestions; ++q) {
        const tutor::ObT& t = table[q];
        const QString where = QStringLiteral("вопрос %1").arg(q);
        // The overlap is in pixels: a positive value is how far the text runs into the options,
        // and zero or less means that it fits. The other fit checks read their results in the same
        // way.
        const int over = screenfit::generalQuestionOverlap(text(t.Question));
        QVERIFY2(over <= 0, say(where + QStringLiteral(": заходит на варианты ответа на %1 пикс.").arg(over)));
        for (int j = 1; j <= 3; ++j) {
            const int wider = screenfit::optionOverflow(text(t.Options[j]), layout::kGeneralOptionWidth);
            QVERIFY2(wider <= 0, say(where + QStringLiteral(": вариант %1 шире кнопки на %2 пикс.").arg(j).arg(wider)));
        }
    }
}

// Also supplies the rows of topicBankFits. The column holds the index and not the path, because
// the tests need the other fields of the variant too.
void DataCheck::topicBank_data() {
    QTest::addColumn<int>("variant");
    for (int i = 0; i < 4; ++i) QTest::newRow(tutor::kTopicVariants[i].path) << i;
}

void DataCheck::topicBank() {
    QFETCH(int, variant);
    const tutor::TopicVariant& v = tutor::kTopicVariants[variant];
    tutor::TopicBank bank;
    BankLines trace;
    try {
        tutor::ReadTopicBank(dataPath(v.path), bank, &trace);
    } catch (const std::exception& e) {
        QFAIL(e.what());
    }
    // Looked at before the counts, so that a missing closing "-" is named as the cause and not
    // shown as a bare difference in numbers.
    QVERIFY2(trace.unfinished.empty(), "вопрос без строки «-» в конце файла");
    // The topic grade bands are made for six questions.
    QCOMPARE(bank.QuestionCount, 6);
    // The loops below run to BlocksRead; this equality makes them cover every question that the
    // bank counts.
    QCOMPARE(bank.BlocksRead, bank.QuestionCount);

    for (int q = 1; q <= bank.BlocksRead; ++q) {
        const tutor::TTest& t = bank.Tests[q];
        const QString where = topicName(variant) + QStringLiteral(", вопрос %1").arg(q);
        QVERIFY2(!t.Question.empty(), say(where + ": нет текста вопроса"));
        // Text lines are joined with nothing between them and edge blanks are
        // not allowed, so a second line would run into the first.
        QVERIFY2(trace.count(tutor::LineRole::QuestionText, q) == 1, say(where + ": текст вопроса не в одной строке"));
        QVERIFY2(!hasLoneAmpersand(t.Question), say(where + ": одиночный «&»"));

        // Collected for the whole question, as its statements share one list of options and their
        // answers are looked up in it below.
        std::set<std::string> options;
        for (int j = 1; j <= t.OptionCount; ++j) {
            QVERIFY2(!t.Options[j].empty(), say(where + QStringLiteral(": пустой вариант %1").arg(j)));
            QVERIFY2(!hasLoneAmpersand(t.Options[j]),
                     say(where + QStringLiteral(": одиночный «&» в варианте %1").arg(j)));
            options.insert(t.Options[j]);
        }
        QVERIFY2(int(options.size()) == t.OptionCount, say(where + ": варианты повторяются"));

        for (int k = 1; k <= t.StatementCount; ++k) {
            const tutor::TStatement& s = t.Statements[k];
            const QString at = where + QStringLiteral(", утверждение %1").arg(k);
            QVERIFY2(!s.Text.empty(), say(at + ": нет текста"));
            QVERIFY2(!hasLoneAmpersand(s.Text), say(at + ": одиночный «&»"));
            // Unlike in the general bank, one option may be the answer to several statements and
            // another to none. The set holds each text once, so count() is 1 for a known answer
            // and 0 for an unknown one.
            QVERIFY2(options.count(s.Answer) == 1,
                     say(at + ": ответ «" + text(s.Answer) + "» не совпадает ни с одним вариантом"));
        }
    }
    for (const BankLines::Line& l : trace.lines) {
        if (l.role == tutor::LineRole::Separator)
            QVERIFY2(l.bytes.empty(), say(QStringLiteral("строка %1: разделитель не пуст").arg(l.lineNo)));
    }

    // The program shows the diagram of the four kinds at question 4 of a
    // judgment variant, so that question must be the one on A, I, E, O.
    if (!v.conceptTopic) {
        const tutor::TTest& t = bank.Tests[4];
        // Must come before the loop, which reads options 1 to 4. front() needs a non-empty string,
        // and the checks above have already refused empty options.
        QCOMPARE(t.OptionCount, 4);
        std::set<char> kinds;
        for (int j = 1; j <= 4; ++j) kinds.insert(t.Options[j].front());
        // Order does not matter, but each letter must start exactly one option: with a repeat,
        // four options give fewer than four letters. The letters are Latin; a Cyrillic "А" looks
        // the same but is the byte C0 in Windows-1251, and fails.
        QVERIFY2((kinds == std::set<char>{'A', 'I', 'E', 'O'}),
                 say(topicName(variant) + ": варианты вопроса 4 не называют виды A, I, E, O"));
    }
}

void DataCheck::topicBankFits_data() {
    topicBank_data();
}

void DataCheck::topicBankFits() {
    QFETCH(int, variant);
    tutor::TopicBank bank;
    tutor::ReadTopicBank(dataPath(tutor::kTopicVariants[variant].path), bank);

    int widestQuestion = 0;
    int widest = 0;
    for (int q = 1; q <= bank.BlocksRead; ++q) {
        const tutor::TTest& t = bank.Tests[q];
        const QString where = topicName(variant) + QStringLiteral(", вопрос %1").arg(q);
        const int over = screenfit::topicQuestionOverlap(text(t.Question));
        QVERIFY2(over <= 0,
                 say(where + QStringLiteral(": текст вопроса заходит на утверждение на %1 пикс.").arg(over)));
        for (int k = 1; k <= t.StatementCount; ++k) {
            const int down = screenfit::statementOverlap(text(t.Statements[k].Text));
            QVERIFY2(down <= 0,
                     say(where + QStringLiteral(", утверждение %1: заходит на варианты на %2 пикс.").arg(k).arg(down)));
        }
        for (int j = 1; j <= t.OptionCount; ++j) {
            const int wider = screenfit::optionOverflow(text(t.Options[j]), layout::kTopicOptionWidth);
            QVERIFY2(wider <= 0, say(where + QStringLiteral(": вариант %1 шире кнопки на %2 пикс.").arg(j).arg(wider)));
            // The strict comparison keeps the first question to reach the greatest width. If
            // questions 3 and 6 tie, 3 stays and the check below fails, so the widest option of
            // question 6 has to be wider than any in questions 1 to 5.
            if (textWidth(t.Options[j]) > widest) {
                widest = textWidth(t.Options[j]);
                widestQuestion = q;
            }
        }
    }
    // Question 6 has its buttons further left to give the longest options room.
    QVERIFY2(
        widestQuestion == 6,
        say(topicName(variant) + QStringLiteral(": самый длинный вариант в вопросе %1, а не 6").arg(widestQuestion)));
}

void DataCheck::theoryHeadings() {
    std::vector<std::string> lines;
    try {
        lines = tutor::loadTheoryLines(dataPath(kTheoryFile));
    } catch (const std::exception& e) {
        QFAIL(e.what());
    }
    // Each heading stands on a line of its own, once, after the one before.
    std::vector<std::size_t> at;
    // `at` gathers the line index of each heading found so far; the order check compares with its
    // last entry, and the section sizes are worked out from it afterwards.
    for (const char* heading : kTheoryHeadings) {
        const QString h = QString::fromUtf8(heading);
        std::vector<std::size_t> found;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // The whole line must equal the heading, so a sentence that merely mentions the title
            // is not counted.
            if (text(lines[i]) == h) found.push_back(i);
        }
        QVERIFY2(found.size() == 1, say(QStringLiteral("заголовок «%1» встречается %2 раз").arg(h).arg(found.size())));
        QVERIFY2(at.empty() || found[0] > at.back(),
                 say(QStringLiteral("заголовок «%1» стоит не на своём месте").arg(h)));
        at.push_back(found[0]);
    }
    at.push_back(lines.size());
    // A section cut down to a few lines cannot teach its topic.
    for (std::size_t s = 0; s + 1 < at.size(); ++s) {
        std::size_t chars = 0;
        // Starts after the heading, so the title does not count towards the length. The lines are
        // Windows-1251, one byte to a character, so size() is the number of characters.
        for (std::size_t i = at[s] + 1; i < at[s + 1]; ++i) chars += lines[i].size();
        QVERIFY2(
            chars >= 3000,
            say(QStringLiteral("раздел «%1»: всего %2 знаков").arg(QString::fromUtf8(kTheoryHeadings[s])).arg(chars)));
    }
}

// Supplies main() with the application object that fonts and their metrics need. The moc output is
// included below because the Q_OBJECT class is defined in this .cpp and not in a header.
QTEST_MAIN(DataCheck)
#include "test_datacheck.moc"
