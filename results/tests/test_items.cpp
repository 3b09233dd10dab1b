// logic-results --items on the answers logs of three students, one lab
// computer (folder) each, whose answers are known: the figures expected
// against the figures given, in every rendering.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/answerslog.h"
#include "results/items.h"
#include "results/outputs.h"
#include "testsupport/cp1251.h"
#include "testsupport/temp_dir.h"

using namespace tutor::testutil;

namespace {

// General test: every right answer is option 2 of 3. Questions 1-5 test the
// figures; 6-25 make the totals 23 (Анна), 13 (Борис) and 4 (Вера).
int generalChoice(int student, int q) {
    // Rows are students, columns questions 1 to 5, values the option chosen, counted from 1. With
    // 2 as the right answer, the rows hold 3, 3 and 2 right answers.
    static const int first[3][5] = {{2, 1, 3, 2, 2}, {2, 1, 2, 1, 2}, {2, 3, 2, 1, 3}};
    if (q <= 5) return first[student][q - 1];
    // The last question each student still answers rightly. For Борис 6 to 15 gives 10 more, so 3
    // + 10 = 13; for Вера 6 and 7 give 2 + 2 = 4.
    const int rightUpTo[3] = {25, 15, 7};
    // Past the limit Борис takes option 1 and Вера option 3, so from question 16 on the three
    // students choose three different options.
    return q <= rightUpTo[student] ? 2 : (student == 1 ? 1 : 3);
}

// The part of a record that both tests share. Date and time are the same in every record, so time
// cannot tell a retake from the first try; only the order in the log can.
tutor::TestAnswers base(int student, const char* test, bool topic) {
    const char* surnames[] = {"Анна", "Борис", "Вера"};
    tutor::TestAnswers a;
    a.testName = cp1251(test);
    a.topic = topic;
    a.surname = cp1251(surnames[student]);
    a.firstName = "X";
    a.grade = cp1251("«хорошо»");
    a.date = "30.12.2026";
    a.time = "2026-12-30 10:00:00";
    return a;
}

// With allFirst every answer is option 1, which is never right here, so the record has 0 right
// answers of 25.
tutor::TestAnswers general(int student, bool allFirst = false) {
    tutor::TestAnswers a = base(student, "Общий тест", false);
    for (int q = 1; q <= 25; ++q) {
        tutor::QuestionAnswers qa;
        qa.number = q;
        qa.question = cp1251("Вопрос ") + std::to_string(q);
        qa.options = {"a", "b", "c"};
        const int chosen = allFirst ? 1 : generalChoice(student, q);
        // A question of the general test is a single statement without text: its right answer "b"
        // is option 2, and the last value says whether the choice was right.
        qa.statements = {{"", "b", 2, chosen, chosen == 2}};
        qa.earned = chosen == 2;
        a.questions.push_back(qa);
    }
    return a;
}

// Topic: question 1 has two statements (answers: options 1 and 2), question
// 2 one whose answer is none of its options.
tutor::TestAnswers topic(int student) {
    // Columns are the choices for s1, s2 and s3. Анна has both s1 and s2 right, Борис only s1,
    // Вера neither.
    static const int chosen[3][3] = {{1, 2, 1}, {1, 1, 2}, {2, 1, 1}};
    tutor::TestAnswers a = base(student, "Суждение_Вариант№1", true);
    tutor::QuestionAnswers q1;
    q1.number = 1;
    q1.question = "Q1";
    q1.options = {"yes", "no"};
    q1.statements = {{"s1", "yes", 1, chosen[student][0], chosen[student][0] == 1},
                     {"s2", "no", 2, chosen[student][1], chosen[student][1] == 2}};
    tutor::QuestionAnswers q2;
    q2.number = 2;
    q2.question = "Q2";
    q2.options = {"yes", "no"};
    // The answer " yes" has a leading space and so equals no option. The right option is therefore
    // 0, and the answer counts as wrong whatever was chosen.
    q2.statements = {{"s3", " yes", 0, chosen[student][2], false}};
    a.questions = {q1, q2};
    return a;
}

struct Outcome {
    std::string out, err;
    int status = -1;
};

Outcome run(std::vector<std::string> args) {
    std::ostringstream out, err;
    Outcome r;
    r.status = results::RunCli(args, out, err);
    r.out = out.str();
    r.err = err.str();
    return r;
}

class Items : public ::testing::Test {
protected:
    TempDir dir;
    std::vector<std::string> logs;

    void SetUp() override {
        for (int s = 0; s < 3; ++s) {
            std::string bytes;
            // Борис tried the general test once before, choosing 1 throughout.
            if (s == 1) bytes += tutor::AnswersRecord(general(s, true));
            // Борис's first try, if any, is already in bytes, so this general record is the later
            // one, the one --latest has to keep.
            bytes += tutor::AnswersRecord(general(s)) + tutor::AnswersRecord(topic(s));
            const std::string folder = dir / ("lab" + std::to_string(s + 1));
            // The folder must exist before the log is written into it; its path goes through
            // FsPath because the name is not ASCII.
            std::filesystem::create_directories(tutor::FsPath(folder + "/Тесты"));
            logs.push_back(dir.write("lab" + std::to_string(s + 1) + "/Тесты/" + tutor::kAnswersLogName, bytes));
        }
    }
    // Puts the three log paths after the options given.
    std::vector<std::string> with(std::vector<std::string> args) {
        args.insert(args.end(), logs.begin(), logs.end());
        return args;
    }
};

// One row of expected figures. The statement is 0 for a question of the general test, -1 for a
// topic question as a whole, and otherwise the number of a statement within a topic question.
struct Expected {
    int question, statement;
    std::size_t right, answered;
    std::vector<int> chosen;  // per option; empty: not checked
    double discrimination;
    std::vector<std::string> flags;
};

// Returns the question's own entry for statement 0, else the entry of that statement. If there is
// none, the object is empty, and its fields would read as 0, so callers must check where 0 is a
// possible figure.
QJsonObject find(const QJsonArray& questions, int question, int statement) {
    for (const QJsonValue& v : questions) {
        const QJsonObject q = v.toObject();
        if (q["question"].toInt() != question) continue;
        if (!statement) return q;
        for (const QJsonValue& s : q["statements"].toArray())
            if (s.toObject()["statement"].toInt() == statement) return s.toObject();
    }
    return {};
}

TEST_F(Items, FiguresOfThreeStudentsAsExpected) {
    // With --latest Борis's first try is left out, so each test has three records.
    const Outcome r = run(with({"--items", "--latest", "--json"}));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const QJsonObject doc = QJsonDocument::fromJson(QByteArray::fromStdString(r.out)).object();
    const QJsonArray tests = doc["tests"].toArray();
    ASSERT_EQ(tests.size(), 2);
    const QJsonObject gen = tests[0].toObject(), top = tests[1].toObject();
    EXPECT_EQ(gen["test"].toString(), "Общий тест");
    EXPECT_FALSE(gen["topic"].toBool());
    EXPECT_EQ(gen["records"].toInt(), 3);
    // One entry per question, each with its share as a number.
    const QJsonArray questions = gen["questions"].toArray();
    ASSERT_EQ(questions.size(), 25);
    for (const QJsonValue& v : questions) {
        // The share has to be a JSON number, not text such as the "0,67" of the table.
        EXPECT_TRUE(v.toObject()["share_right"].isDouble());
        EXPECT_EQ(v.toObject()["options"].toArray().size(), 3);
    }

    // Upper group Анна (23 right), lower Вера (4): one each of three.
    const Expected expected[] = {
        {1, 0, 3, 3, {0, 3, 0}, 0, {"almost_everybody_right"}},
        {2, 0, 0, 3, {2, 0, 1}, 0, {"almost_nobody_right", "wrong_option_preferred"}},
        {3, 0, 2, 3, {0, 2, 1}, -1, {"negative_discrimination"}},
        {4, 0, 1, 3, {2, 1, 0}, 1, {"wrong_option_preferred"}},
        {5, 0, 2, 3, {0, 2, 1}, 1, {}},
        {16, 0, 1, 3, {1, 1, 1}, 1, {}},
        // Topic: question 1 as a whole right for Анна only; its options sum
        // the statements'.
        {1, -1, 1, 3, {4, 2}, 1, {}},
        {1, 1, 2, 3, {2, 1}, 1, {}},
        {1, 2, 1, 3, {2, 1}, 1, {"wrong_option_preferred"}},
        {2, -1, 0, 3, {2, 1}, 0, {"almost_nobody_right"}},
        {2, 1, 0, 3, {2, 1}, 0, {"almost_nobody_right", "no_right_option"}},
    };
    for (const Expected& e : expected) {
        const bool isTopic = e.statement != 0;
        SCOPED_TRACE(std::to_string(e.question) + "." + std::to_string(e.statement));
        // The -1 of a whole topic question becomes 0 here, which is what find takes for the
        // question itself.
        const QJsonObject item =
            find((isTopic ? top : gen)["questions"].toArray(), e.question, e.statement < 0 ? 0 : e.statement);
        // A missing entry would read as 0 right and 0 discrimination, which some rows expect, so
        // it must fail here.
        ASSERT_FALSE(item.isEmpty());
        EXPECT_EQ(item["right"].toInt(), static_cast<int>(e.right));
        EXPECT_EQ(item["answered"].toInt(), static_cast<int>(e.answered));
        EXPECT_NEAR(item["share_right"].toDouble(), static_cast<double>(e.right) / e.answered, 1e-9);
        // The share right in the upper group less that in the lower. In question 3 Анна is wrong
        // and Вера right: 0 - 1 = -1. In question 4 it is the reverse: 1 - 0 = 1. Борис is in
        // neither group.
        EXPECT_NEAR(item["discrimination"].toDouble(), e.discrimination, 1e-9);
        std::vector<int> chosen;
        for (const QJsonValue& o : item["options"].toArray()) chosen.push_back(o.toObject()["chosen"].toInt());
        EXPECT_EQ(chosen, e.chosen);
        std::vector<std::string> flags;
        for (const QJsonValue& f : item["flags"].toArray()) flags.push_back(f.toString().toStdString());
        // The order of the flags counts too, as whole lists are compared.
        EXPECT_EQ(flags, e.flags);
    }
    EXPECT_EQ(find(gen["questions"].toArray(), 2, 0)["right_option"].toInt(), 2);
    // An answer that matches no option is given as null, not as option 0.
    EXPECT_TRUE(find(top["questions"].toArray(), 2, 1)["right_option"].isNull());
    EXPECT_EQ(find(top["questions"].toArray(), 1, 0)["statements"].toArray().size(), 2);
}

TEST_F(Items, EveryTryCountsWithoutLatest) {
    const Outcome r = run(with({"--items", "--json"}));
    const QJsonObject gen = QJsonDocument::fromJson(QByteArray::fromStdString(r.out)).object()["tests"][0].toObject();
    // Анна and Вера once, Борис twice. His first try chose option 1 in question 1, so that
    // question has 3 right of 4.
    EXPECT_EQ(gen["records"].toInt(), 4);
    const QJsonObject q1 = find(gen["questions"].toArray(), 1, 0);
    EXPECT_EQ(q1["right"].toInt(), 3);
    EXPECT_EQ(q1["answered"].toInt(), 4);
    // With Борис's first try (0 right) as the lower group, question 1 now tells the groups apart.
    EXPECT_NEAR(q1["discrimination"].toDouble(), 1.0, 1e-9);
}

TEST_F(Items, TableAndCsvCarryTheSameFigures) {
    const Outcome table = run(with({"--items", "--latest"}));
    ASSERT_EQ(table.status, 0);
    EXPECT_NE(table.out.find("Тест «Общий тест»: записей 3\n"), std::string::npos);
    // The star after a count marks the right option: nobody chose option 2, while two chose 1 and
    // one chose 3. Shares have a decimal comma.
    EXPECT_NE(table.out.find("2   0 из 3  0,00  0,00        1: 2  2: 0*  3: 1  почти никто не ответил верно; "
                             "неверный вариант выбирают чаще верного  Вопрос 2\n"),
              std::string::npos)
        << table.out;
    EXPECT_NE(table.out.find("3   2 из 3  0,67  -1,00"), std::string::npos);
    EXPECT_NE(table.out.find("1.2  1 из 3  0,33  1,00        1: 2  2: 1*"), std::string::npos) << table.out;

    const Outcome csv = run(with({"--items", "--latest", "--csv"}));
    ASSERT_EQ(csv.status, 0);
    // The whole first line is compared, byte order mark included. There are three option columns
    // because the widest question has three options.
    EXPECT_EQ(csv.out.substr(0, csv.out.find("\r\n") + 2),
              "\xEF\xBB\xBF"
              "Тест;Вопрос;Утверждение;Текст;Ответов;Верно;Доля верных;Различение;Верный вариант;"
              "Без ответа;Вариант 1;Вариант 2;Вариант 3;Замечания\r\n");
    EXPECT_NE(csv.out.find("\r\nОбщий тест;3;;Вопрос 3;3;2;0,67;-1,00;2;0;0;2;1;"
                           "слабые отвечают верно чаще сильных\r\n"),
              std::string::npos);
    // The right option is empty since no option matches. The third option column is empty too, as
    // this question has only two. Remarks are joined by a comma here, because the semicolon
    // separates the fields.
    EXPECT_NE(csv.out.find("\r\nСуждение_Вариант№1;2;1;s3;3;0;0,00;0,00;;0;2;1;;"
                           "почти никто не ответил верно, ответ не совпадает ни с одним вариантом\r\n"),
              std::string::npos);
}

TEST_F(Items, PageChartsEachQuestion) {
    const std::string page = dir / "items.html";
    const Outcome r = run(with({"--items", "--latest", "--html", page}));
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string html = TempDir::slurp(page);
    EXPECT_NE(html.find("<h2>Общий тест</h2>"), std::string::npos);
    EXPECT_NE(html.find("aria-label=\"Доли верных ответов по вопросам: Суждение_Вариант№1\""), std::string::npos);
    // Question 1: all right, a full green bar; question 2: no green at all.
    EXPECT_NE(html.find("<rect class=\"seg\" data-option=\"2\" x=\"48\" y=\"26\" width=\"320\""), std::string::npos);
    // Questions such as 2 and 3 carry flags, so the page must show at least one.
    EXPECT_NE(html.find("<text class=\"flag\""), std::string::npos);
    EXPECT_EQ(html.find("<script"), std::string::npos);
}

TEST_F(Items, DamagedAndMissingLogsAreTold) {
    {
        // The inner block closes the stream, so the torn record is in the file before the program
        // reads it.
        std::ofstream torn(logs[2], std::ios::app | std::ios::binary);
        torn << cp1251("Ответы теста: Общий тест\r\nФамилия: Вера\r\n");
    }
    const Outcome r = run(with({"--items", "--latest"}));
    // A damaged record gives status 1, but the report is still made; its count stays 3, as the
    // torn record is left out.
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(logs[2] + ":"), std::string::npos);
    EXPECT_NE(r.err.find("запись оборвана или испорчена и пропущена целиком"), std::string::npos);
    EXPECT_NE(r.out.find("Тест «Общий тест»: записей 3"), std::string::npos);

    const Outcome missing = run({"--items", dir / "none.txt"});
    // A log that cannot be found gives status 2, and its message has 0 as the line number.
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.err, dir / "none.txt" + ":0: нет такого файла\n");
    // The log itself exists, so the status 2 comes from asking for --items and --summary together.
    EXPECT_EQ(run({"--items", "--summary", logs[0]}).status, 2);
}

}  // namespace
