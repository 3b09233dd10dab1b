// The answers log's records: the bytes written, read back, and what in a
// damaged log is skipped.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "core/answerslog.h"
#include "testsupport/cp1251.h"
#include "testsupport/temp_dir.h"

using tutor::AnswersProblem;
using tutor::TestAnswers;
using namespace tutor::testutil;

namespace {

// Keeps the parser's callbacks in order of arrival, so a test can compare whole sequences.
// `records` and `lines` grow together: `lines[i]` is the line number that was passed along with
// `records[i]`.
struct Collected : tutor::AnswersSink {
    std::vector<tutor::AnswersEncoding> encodings;
    std::vector<TestAnswers> records;
    std::vector<std::uint64_t> lines;
    std::vector<AnswersProblem> problems;
    void encoding(tutor::AnswersEncoding e) override { encodings.push_back(e); }
    void record(const TestAnswers& a, std::uint64_t line) override {
        records.push_back(a);
        lines.push_back(line);
    }
    void problem(const AnswersProblem& p) override { problems.push_back(p); }
};

// Reads a complete log held in memory. Damage comes back through `problems`, so a caller that
// expects a clean log has to check that this vector is empty; a short list of records alone
// doesn't say why.
Collected parse(const std::string& bytes) {
    Collected c;
    tutor::ParseAnswersLog(bytes, c);
    return c;
}

// A topic test that covers the three kinds of statement the log has to express: answered right (1,
// 1), left unanswered (right option 2, chosen 0) and one whose right option isn't on the list
// (right option 0, chosen 2). The numbers stand in the order right option, chosen option, and
// count from 1, with 0 for none.
TestAnswers topicTest() {
    TestAnswers a;
    a.testName = cp1251("Суждение_Вариант№1");
    a.topic = true;
    a.surname = cp1251("Иванов");
    a.firstName = cp1251("Пётр");
    a.grade = cp1251("«хорошо»");
    a.date = "30.12.2026";
    a.time = "2026-12-30 14:05:33";
    tutor::QuestionAnswers q;
    q.number = 1;
    q.question = cp1251("Определите вид суждения:");
    q.options = {cp1251("Общее"), cp1251("Частное")};
    q.statements = {{cp1251("Все киты дышат"), cp1251("Общее"), 1, 1, true},
                    {cp1251("Некоторые птицы"), cp1251("Частное"), 2, 0, false}};
    a.questions.push_back(q);
    // `q` is reused after a copy of it was pushed, so question 2 keeps the text and the two
    // options of question 1. Only the number and the statements change, which is why the expected
    // bytes repeat those lines.
    q.number = 2;
    // The answer text " x" equals neither option, hence the right option 0, written as "верный
    // нет". The answer text itself doesn't appear in the record's bytes.
    q.statements = {{cp1251("Всякий квадрат"), " x", 0, 2, false}};
    a.questions.push_back(q);
    return a;
}

// A general test: one statement per question, with empty text. The empty text gives no
// "Утверждение" line and an answer numbered "4" instead of "4.1". `topic` keeps its default here.
TestAnswers generalTest() {
    TestAnswers a;
    a.testName = cp1251("Общий тест");
    a.surname = "A";
    a.firstName = "B";
    a.grade = cp1251("«отлично»");
    a.date = "1/2/27";
    a.time = "2027-01-02 03:04:05";
    for (int n = 1; n <= 25; ++n) {
        tutor::QuestionAnswers q;
        q.number = n;
        q.question = "Q" + std::to_string(n);
        q.options = {"a", "b", "c"};
        // Option "b" is the second of three, so the right option is 2. Questions 4, 8, 12, 16, 20
        // and 24 choose option 1 and are wrong; the other 19 are right.
        q.statements = {{"", "b", 2, n % 4 == 0 ? 1 : 2, n % 4 != 0}};
        a.questions.push_back(q);
    }
    return a;
}

// Compares the fields that a record's bytes carry. A statement's answer text isn't written, so it
// can't be compared after reading back; `earned` and `score` are left to the tests that need them.
void expectSame(const TestAnswers& a, const TestAnswers& b) {
    EXPECT_EQ(a.testName, b.testName);
    EXPECT_EQ(a.topic, b.topic);
    EXPECT_EQ(a.surname, b.surname);
    EXPECT_EQ(a.firstName, b.firstName);
    EXPECT_EQ(a.grade, b.grade);
    EXPECT_EQ(a.date, b.date);
    EXPECT_EQ(a.time, b.time);
    // The sizes are asserted, not just expected, because the loop indexes both vectors. A failed
    // ASSERT leaves this helper only; the test that called it goes on.
    ASSERT_EQ(a.questions.size(), b.questions.size());
    for (std::size_t i = 0; i < a.questions.size(); ++i) {
        const auto &p = a.questions[i], &q = b.questions[i];
        EXPECT_EQ(p.number, q.number);
        EXPECT_EQ(p.question, q.question);
        EXPECT_EQ(p.options, q.options);
        ASSERT_EQ(p.statements.size(), q.statements.size());
        for (std::size_t k = 0; k < p.statements.size(); ++k) {
            EXPECT_EQ(p.statements[k].text, q.statements[k].text);
            EXPECT_EQ(p.statements[k].chosen, q.statements[k].chosen);
            EXPECT_EQ(p.statements[k].rightOption, q.statements[k].rightOption);
            EXPECT_EQ(p.statements[k].right, q.statements[k].right);
        }
    }
}

TEST(AnswersLog, RecordBytesAreTheDocumentedFormat) {
    // The record is 19 lines: 6 of heading, 7 for question 1 with its two statements, 5 for
    // question 2 and the empty line that closes it. Other tests here count on that number. The
    // literal is UTF-8 and is converted as a whole, as the log is written in Windows-1251.
    EXPECT_EQ(tutor::AnswersRecord(topicTest()), cp1251("Ответы теста: Суждение_Вариант№1\r\n"
                                                        "Фамилия: Иванов\r\n"
                                                        "Имя: Пётр\r\n"
                                                        "Оценка за тест: «хорошо»\r\n"
                                                        "Дата сдачи: 30.12.2026\r\n"
                                                        "Время: 2026-12-30 14:05:33\r\n"
                                                        "Вопрос 1: Определите вид суждения:\r\n"
                                                        "Вариант 1: Общее\r\n"
                                                        "Вариант 2: Частное\r\n"
                                                        "Утверждение 1.1: Все киты дышат\r\n"
                                                        "Ответ 1.1: верно; выбран 1; верный 1\r\n"
                                                        "Утверждение 1.2: Некоторые птицы\r\n"
                                                        "Ответ 1.2: неверно; выбран нет; верный 2\r\n"
                                                        "Вопрос 2: Определите вид суждения:\r\n"
                                                        "Вариант 1: Общее\r\n"
                                                        "Вариант 2: Частное\r\n"
                                                        "Утверждение 2.1: Всякий квадрат\r\n"
                                                        "Ответ 2.1: неверно; выбран 2; верный нет\r\n"
                                                        "\r\n"));
    // Question 4 is the first wrong one of the general test, so its lines show the form without a
    // statement together with a chosen option that differs from the right one.
    const std::string general = tutor::AnswersRecord(generalTest());
    EXPECT_NE(general.find(cp1251("Вопрос 4: Q4\r\nВариант 1: a\r\nВариант 2: b\r\nВариант 3: c\r\n"
                                  "Ответ 4: неверно; выбран 1; верный 2\r\n")),
              std::string::npos);
}

TEST(AnswersLog, RecordsReadBackAsWritten) {
    // Two records back to back, one of each form, show that the empty line at the end of the first
    // is enough to part them.
    const Collected c = parse(tutor::AnswersRecord(topicTest()) + tutor::AnswersRecord(generalTest()));
    EXPECT_TRUE(c.problems.empty());
    ASSERT_EQ(c.records.size(), 2u);
    expectSame(c.records[0], topicTest());
    expectSame(c.records[1], generalTest());
    EXPECT_EQ(c.lines, (std::vector<std::uint64_t>{1, 20}));
    // The encoding is announced once for the log, not once per record.
    EXPECT_EQ(c.encodings, std::vector<tutor::AnswersEncoding>{tutor::AnswersEncoding::Windows1251});
    // Question 1 has one statement right and one unanswered; a single right statement doesn't earn
    // the question.
    EXPECT_FALSE(c.records[0].questions[0].earned);
    EXPECT_EQ(c.records[1].score, 19);  // 25 less every fourth
}

TEST(AnswersLog, ControlCharactersCannotSplitARecord) {
    TestAnswers a = topicTest();
    // Written as it stands, this surname would close the record with an empty line and open a
    // second one under a made-up heading. Each of the four control characters turns into one
    // blank, so the text stays on the surname's line.
    a.surname = cp1251("Иванов\r\n\r\nОтветы теста: поддельный");
    // The escape is a tab followed by "here". The tab and the 0x1A at the end become one blank
    // each, which gives "tab here " with a trailing blank.
    a.questions[0].statements[0].text = "tab\there\x1A";
    const std::string bytes = tutor::AnswersRecord(a);
    const Collected c = parse(bytes);
    ASSERT_EQ(c.records.size(), 1u);
    EXPECT_TRUE(c.problems.empty());
    EXPECT_EQ(c.records[0].surname, cp1251("Иванов    Ответы теста: поддельный"));
    EXPECT_EQ(c.records[0].questions[0].statements[0].text, "tab here ");
}

// One damaged log: its bytes, how many whole records must survive, and the problems in the order
// they are told. A problem is written as kind, first line, last line, with lines counted from 1.
struct Damage {
    const char* name;
    std::string bytes;
    std::size_t records;
    std::vector<AnswersProblem> problems;
};

std::string head(const std::string& test = "T") {
    return cp1251("Ответы теста: " + test +
                  "\r\nФамилия: A\r\nИмя: B\r\nОценка за тест: G\r\nДата сдачи: D\r\nВремя: W\r\n");
}
const std::string kGeneralBody =
    cp1251("Вопрос 1: q\r\nВариант 1: a\r\nВариант 2: b\r\nОтвет 1: верно; выбран 2; верный 2\r\n");

class AnswersLogDamage : public ::testing::TestWithParam<Damage> {};

// Checks how many records survive and which lines are reported, not what the records contain. The
// number of problems is asserted first because the loop indexes both lists.
TEST_P(AnswersLogDamage, WholeRecordsAreKeptAndTheRestIsTold) {
    const Damage& d = GetParam();
    const Collected c = parse(d.bytes);
    EXPECT_EQ(c.records.size(), d.records);
    ASSERT_EQ(c.problems.size(), d.problems.size());
    for (std::size_t i = 0; i < d.problems.size(); ++i) {
        EXPECT_EQ(c.problems[i].kind, d.problems[i].kind) << i;
        EXPECT_EQ(c.problems[i].line, d.problems[i].line) << i;
        EXPECT_EQ(c.problems[i].lastLine, d.problems[i].lastLine) << i;
    }
}

// `Torn` covers a record that was begun but is incomplete or contradicts itself; it is dropped
// whole. `Stray` covers lines that belong to no record.
const AnswersProblem::Kind Torn = AnswersProblem::TornRecord, Stray = AnswersProblem::StrayLines;
INSTANTIATE_TEST_SUITE_P(
    Cases, AnswersLogDamage,
    ::testing::Values(
        Damage{"Whole", head() + kGeneralBody + "\r\n", 1, {}}, Damage{"LfOnly", head() + kGeneralBody + "\n", 1, {}},
        Damage{"CutBeforeItsEmptyLine", head() + kGeneralBody + "\r\n" + head() + kGeneralBody, 1, {{Torn, 12, 21}}},
        Damage{"CutInTheHeader", head().substr(0, 40), 0, {{Torn, 1, 4}}},
        Damage{"NewRecordInsideOne",
               head() + cp1251("Вопрос 1: q\r\n") + head() + kGeneralBody + "\r\n",
               1,
               {{Torn, 1, 7}}},
        Damage{"ChosenPastTheOptions",
               head() + cp1251("Вопрос 1: q\r\nВариант 1: a\r\nОтвет 1: верно; выбран 2; верный 1\r\n\r\n") + head() +
                   kGeneralBody + "\r\n",
               1,
               {{Torn, 1, 10}}},
        Damage{"AnswerBeforeItsStatement",
               head() + cp1251("Вопрос 1: q\r\nВариант 1: a\r\nОтвет 1.1: верно; выбран 1; верный 1\r\n\r\n"),
               0,
               {{Torn, 1, 10}}},
        Damage{"GeneralAndTopicMixed",
               head() + cp1251("Вопрос 1: q\r\nВариант 1: a\r\nОтвет 1: верно; выбран 1; верный 1\r\n"
                               "Вопрос 2: q\r\nВариант 1: a\r\nУтверждение 2.1: s\r\n"
                               "Ответ 2.1: верно; выбран 1; верный 1\r\n\r\n"),
               0,
               {{Torn, 1, 14}}},
        Damage{"QuestionWithoutAnswers", head() + cp1251("Вопрос 1: q\r\nВариант 1: a\r\n\r\n"), 0, {{Torn, 1, 9}}},
        Damage{"HandWrittenLinesAround",
               "notes\r\nmore\r\n\r\n" + head() + kGeneralBody + "\r\nafter\r\n",
               1,
               {{Stray, 1, 2}, {Stray, 15, 15}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AnswersLog, ALogResavedAsUtf8IsReadAsSuch) {
    // The text goes in without conversion, behind a UTF-8 byte order mark, as an editor may save
    // it. The mark stands before the first heading, which must still be recognized.
    const std::string utf8 =
        "\xEF\xBB\xBF"
        "Ответы теста: Общий тест\r\nФамилия: Иванов\r\nИмя: Пётр\r\nОценка за тест: «хорошо»\r\n"
        "Дата сдачи: 30.12.2026\r\nВремя: 2026-12-30 14:05:33\r\nВопрос 1: Что?\r\nВариант 1: Да\r\n"
        "Ответ 1: верно; выбран 1; верный 1\r\n\r\n";
    const Collected c = parse(utf8);
    EXPECT_EQ(c.encodings, std::vector<tutor::AnswersEncoding>{tutor::AnswersEncoding::Utf8});
    ASSERT_EQ(c.records.size(), 1u);
    // The surname comes back in UTF-8, not converted to Windows-1251. A sink therefore needs the
    // announced encoding to know how to show the strings it gets.
    EXPECT_EQ(c.records[0].surname, "Иванов");
    EXPECT_TRUE(c.problems.empty());
}

TEST(AnswersLog, FilesAreReadLikeBytes) {
    TempDir dir;
    // One whole record and one without its closing empty line, so the comparison covers a record
    // and a problem in a single file.
    const std::string bytes = tutor::AnswersRecord(topicTest()) + head() + kGeneralBody;
    Collected fromFile;
    tutor::ReadAnswersLog(dir.write("a.txt", bytes), fromFile);
    const Collected fromBytes = parse(bytes);
    ASSERT_EQ(fromFile.records.size(), 1u);
    expectSame(fromFile.records[0], fromBytes.records[0]);
    ASSERT_EQ(fromFile.problems.size(), 1u);
    EXPECT_EQ(fromFile.problems[0].line, fromBytes.problems[0].line);

    // Paths that can't be read raise an error with the system's errno, unlike damage inside a log,
    // which is told to the sink. A folder can exist and still not be read as a file, hence EISDIR
    // next to ENOENT.
    const struct {
        std::string path;
        int err;
    } failures[] = {{dir / "missing.txt", ENOENT}, {dir.path(), EISDIR}};
    for (const auto& f : failures) {
        Collected c;
        try {
            tutor::ReadAnswersLog(f.path, c);
            ADD_FAILURE() << f.path << " was read";
        } catch (const tutor::AnswersFileError& e) {
            EXPECT_EQ(e.err(), f.err) << f.path;
        }
    }
}

TEST(AnswersLog, LivesBesideTheResultsLog) {
    // Only the last part of the path is replaced, whatever the results log is called. A bare file
    // name has no folder, so the result is a bare name too.
    EXPECT_EQ(tutor::AnswersLogPath("Тесты/Список тестированных.txt"), "Тесты/Ответы тестированных.txt");
    EXPECT_EQ(tutor::AnswersLogPath("/srv/lab/log.txt"), "/srv/lab/Ответы тестированных.txt");
    EXPECT_EQ(tutor::AnswersLogPath("log.txt"), "Ответы тестированных.txt");
}

}  // namespace
