// What the runs record of a test as it goes: the progress line, every answer,
// the test under way, and the review of the last finished test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/runs.h"
#include "core/tests/fake_view.h"
#include "core/tests/general_bank.h"
#include "core/texts.h"
#include "testsupport/cp1251.h"
#include "testsupport/temp_dir.h"

using tutor::RunProgress;
using tutor::TestAnswers;
using tutor::TimerId;
using namespace tutor::testutil;

namespace {

// Plays whole tests through TestRuns against the fake window, with the banks and the log in a
// scratch folder. The helpers click options and tick the delay timers by hand, so no test waits
// for real time.
class Recording : public ::testing::Test {
protected:
    TempDir dir;
    tutor::fake::View view;
    // Declared after view because runs keeps a reference to it; likewise log is written through
    // dir, which has to exist before it.
    tutor::TestRuns runs{view};
    std::string log = dir.write("log.txt", "");

    Recording() {
        runs.setResultsLogPath(log);
        runs.setClock([] { return std::string("2026-12-30 10:11:12"); });
    }
    // The clicks all land before the delay runs out. The fake unchecks the other buttons on each
    // click, so only the last slot is still checked when Timer2 ends: {2, 1} answers with option
    // 1. Several clicks therefore make one answer, not several.
    void answerGeneral(const std::vector<int>& clicks) {
        for (int slot : clicks) view.click(runs, slot);
        view.elapse(runs, TimerId::Timer2);
    }
    void answerTopic(int slot) {
        view.click(runs, slot);
        view.elapse(runs, TimerId::Timer1);
    }
    // Two questions: three statements of options yes/no/maybe, then one of a/b.
    std::string topicBank() {
        // A statement line holds its text, a dot and the right answer, and that answer is matched
        // to the option lines further down. Here the right slots are 1, 2 and 3 for the first
        // question and 2 for the second, so the clicks 1, 2, 3, 2 get everything right.
        return dir.write("topic.txt",
                         cp1251("2\r\nПервый вопрос\r\n-\r\n3\r\nс1.yes\r\nс2.no\r\nс3.maybe\r\n"
                                "3\r\nyes\r\nno\r\nmaybe\r\n\r\nВторой\r\n-\r\n1\r\nс4.b\r\n2\r\na\r\nb\r\n\r\n"));
    }
};

TEST_F(Recording, GeneralTestRecordsEveryQuestionWithTheFinalChoice) {
    runs.N3Click(dir.write("bank.txt", generalBank()));
    EXPECT_TRUE(runs.testUnderWay());
    EXPECT_EQ(runs.lastFinished(), nullptr);
    for (int q = 1; q <= tutor::kGeneralQuestions; ++q) {
        ASSERT_TRUE(view.progressShown);
        // A reference into the vector of progress lines: it is read before the question is
        // answered, because the next line shown may reallocate the vector and leave it dangling.
        const RunProgress& p = view.progress.back();
        EXPECT_FALSE(p.topic);
        EXPECT_EQ(p.question, q);
        EXPECT_EQ(p.questions, 25);
        EXPECT_EQ(p.options, 3);
        // Question 1 changes its mind to the right option within the delay,
        // question 2 away from it; from 3 on odd questions are right.
        if (q == 1) answerGeneral({wrongSlot(1), rightSlot(1)});
        else if (q == 2) answerGeneral({rightSlot(2), wrongSlot(2)});
        else answerGeneral({q % 2 ? rightSlot(q) : wrongSlot(q)});
    }
    EXPECT_FALSE(runs.testUnderWay());
    EXPECT_FALSE(view.progressShown);
    ASSERT_NE(runs.lastFinished(), nullptr);
    const TestAnswers& a = *runs.lastFinished();
    EXPECT_EQ(a.testName, tutor::texts::kGeneralTestName);
    EXPECT_FALSE(a.topic);
    EXPECT_EQ(a.surname, "S");
    EXPECT_EQ(a.firstName, "F");
    EXPECT_EQ(a.date, "30.12.2026");
    EXPECT_EQ(a.time, "2026-12-30 10:11:12");
    // Stops the test here on a wrong size, as the loop below indexes the questions without a
    // check.
    ASSERT_EQ(a.questions.size(), 25u);
    int right = 0;
    for (int q = 1; q <= 25; ++q) {
        SCOPED_TRACE(q);
        const auto& rec = a.questions[q - 1];
        // The same rule as the clicks above: question 1 and the twelve odd ones from 3 to 25 are
        // right, 13 in all.
        const bool expected = q == 1 || (q > 2 && q % 2);
        EXPECT_EQ(rec.number, q);
        EXPECT_EQ(rec.question, generalQuestion(q));
        ASSERT_EQ(rec.options.size(), 3u);
        EXPECT_EQ(rec.options[2], generalOption(q, 3));
        ASSERT_EQ(rec.statements.size(), 1u);
        EXPECT_EQ(rec.statements[0].rightOption, rightSlot(q));
        EXPECT_EQ(rec.statements[0].chosen, expected ? rightSlot(q) : wrongSlot(q));
        EXPECT_EQ(rec.statements[0].right, expected);
        // A general question has a single statement, so it is earned exactly when that statement
        // is right.
        EXPECT_EQ(rec.earned, expected);
        right += expected;
    }
    EXPECT_EQ(a.score, runs.state().Score);
    EXPECT_EQ(a.questionsEarned(), right);
    EXPECT_EQ(a.grade, runs.state().Grade);
    // The review comes once the box is closed, with the same answers.
    ASSERT_EQ(view.reviews.size(), 1u);
    EXPECT_EQ(view.reviews[0].questions.size(), 25u);
    ASSERT_GE(view.events.size(), 3u);
    // Only the last three events matter, since each question shown before them has added a
    // progress event of its own. "no progress" comes from FinishAnswers, which AnnounceGrade calls
    // ahead of the box and the review.
    EXPECT_EQ(std::vector<std::string>(view.events.end() - 3, view.events.end()),
              (std::vector<std::string>{"no progress", "box", "review"}));
}

TEST_F(Recording, TopicTaskRecordsEveryStatementAndWhichQuestionsEarned) {
    runs.LoadTasks("T", topicBank(), false);
    const int picks[] = {1, 2, 1, 2};  // statement 3 wrong: question 1 earns nothing
    // One row for each statement, not for each question: the first three rows stay on question 1
    // of 2 while the statement goes from 1 to 3, and the last is statement 1 of 1 in question 2,
    // with two options.
    const RunProgress expected[] = {
        {true, 1, 2, 1, 3, 3}, {true, 1, 2, 2, 3, 3}, {true, 1, 2, 3, 3, 3}, {true, 2, 2, 1, 1, 2}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(view.progressShown);
        const RunProgress& p = view.progress.back();
        EXPECT_TRUE(p.topic);
        EXPECT_EQ(p.question, expected[i].question);
        EXPECT_EQ(p.questions, expected[i].questions);
        EXPECT_EQ(p.statement, expected[i].statement);
        EXPECT_EQ(p.statements, expected[i].statements);
        EXPECT_EQ(p.options, expected[i].options);
        EXPECT_TRUE(runs.testUnderWay());
        answerTopic(picks[i]);
    }
    ASSERT_NE(runs.lastFinished(), nullptr);
    const TestAnswers& a = *runs.lastFinished();
    EXPECT_TRUE(a.topic);
    ASSERT_EQ(a.questions.size(), 2u);
    const auto& q1 = a.questions[0];
    EXPECT_EQ(q1.question, cp1251("Первый вопрос"));
    ASSERT_EQ(q1.statements.size(), 3u);
    EXPECT_EQ(q1.statements[2].text, cp1251("с3"));
    EXPECT_EQ(q1.statements[2].rightAnswer, "maybe");
    EXPECT_EQ(q1.statements[2].rightOption, 3);
    // The third pick was slot 1, "yes", against the right answer "maybe" in slot 3.
    EXPECT_EQ(q1.statements[2].chosen, 1);
    EXPECT_FALSE(q1.statements[2].right);
    EXPECT_TRUE(q1.statements[0].right && q1.statements[1].right);
    EXPECT_FALSE(q1.earned);
    EXPECT_EQ(q1.statementsRight(), 2);
    EXPECT_TRUE(a.questions[1].earned);
    EXPECT_EQ(a.statementCount(), 4);
    EXPECT_EQ(a.statementsRight(), 3);
    // The score counts earned questions, not statements: three of four statements are right, but
    // question 1 is lost through its third one, which leaves 1.
    EXPECT_EQ(a.score, 1);
    EXPECT_EQ(view.reviews.size(), 1u);
}

TEST_F(Recording, AnswerMatchingNoOptionHasNoRightOption) {
    runs.LoadTasks("T", dir.write("t.txt", "1\r\nQ\r\n-\r\n1\r\ns. a\r\n2\r\na\r\nb\r\n\r\n"), false);
    answerTopic(1);
    ASSERT_NE(runs.lastFinished(), nullptr);
    const auto& s = runs.lastFinished()->questions[0].statements[0];
    // The space after the dot stays in the answer, and options are compared exactly, so " a" does
    // not match the option "a". The right option is then 0, and even a click on "a" is recorded as
    // wrong.
    EXPECT_EQ(s.rightAnswer, " a");
    EXPECT_EQ(s.rightOption, 0);
    EXPECT_FALSE(s.right);
}

TEST_F(Recording, AStoppedTestIsNotFinishedAndKeepsTheEarlierReview) {
    runs.LoadTasks("T", topicBank(), false);
    for (int slot : {1, 2, 3, 2}) answerTopic(slot);
    ASSERT_NE(runs.lastFinished(), nullptr);
    EXPECT_EQ(runs.lastFinished()->statementsRight(), 4);

    // A general test begun and left for another topic task.
    runs.N3Click(dir.write("bank.txt", generalBank()));
    answerGeneral({1});
    EXPECT_TRUE(runs.testUnderWay());
    // Replaces the general test after one answer. That test never reaches FinishAnswers, so no
    // review is shown for it and the finished test "T" stays in place.
    runs.LoadTasks("T2", topicBank(), false);
    EXPECT_TRUE(runs.testUnderWay());
    EXPECT_EQ(runs.lastFinished()->testName, "T");
    answerTopic(1);
    // The new one records only its own answers.
    for (int slot : {2, 3, 2}) answerTopic(slot);
    // Asked for afresh each time, because finishing a test replaces the object and a pointer kept
    // from "T" would dangle.
    EXPECT_EQ(runs.lastFinished()->testName, "T2");
    // Four statements, not five: the single answer of the abandoned general test was not carried
    // over.
    EXPECT_EQ(runs.lastFinished()->statementCount(), 4);
    EXPECT_EQ(view.reviews.size(), 2u);
}

TEST_F(Recording, FailedLoadLeavesTheTestUnderWayAsItWas) {
    runs.N3Click(dir.write("bank.txt", generalBank()));
    answerGeneral({1});
    const std::size_t lines = view.progress.size();
    // The bank is read before anything of the running test is touched, so the exception leaves its
    // record, timers and progress line alone.
    EXPECT_THROW(runs.LoadTasks("T", dir / "missing.txt", false), tutor::IoError);
    EXPECT_TRUE(runs.testUnderWay());
    EXPECT_TRUE(view.progressShown);
    EXPECT_EQ(view.progress.size(), lines);
    answerGeneral({1});
    // Question 1 was answered before the failed load and question 2 after it, so the run goes on
    // to question 3 and does not start over.
    EXPECT_EQ(view.progress.back().question, 3);
}

TEST_F(Recording, AResultsLogFailureStillEndsTheTestWithItsReview) {
    runs.setResultsLogPath(dir / "no such log.txt");
    // Keeps the undelivered record inside the scratch folder of this test, away from the outbox
    // the other tests share.
    runs.setOutboxFolder(dir / "outbox");
    runs.LoadTasks("T", dir.write("t.txt", "1\r\nQ\r\n-\r\n1\r\ns.a\r\n2\r\na\r\nb\r\n\r\n"), false);
    view.click(runs, 1);
    view.elapse(runs, TimerId::Timer1);
    EXPECT_FALSE(runs.testUnderWay());
    EXPECT_FALSE(view.progressShown);
    ASSERT_NE(runs.lastFinished(), nullptr);
    // The answer was recorded and earned before the log was tried, so a failed write takes nothing
    // from it.
    EXPECT_TRUE(runs.lastFinished()->questions[0].earned);
    // The failure is told, then the grade, then the review.
    EXPECT_EQ(view.errors.size(), 1u);
    EXPECT_EQ(view.boxes.size(), 1u);
    EXPECT_EQ(view.reviews.size(), 1u);
}

}  // namespace
