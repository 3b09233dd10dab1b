// The topic run on the fake screen: scoring by whole questions, the delay,
// placement, the diagram, grading, the log and the result box.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/runs.h"
#include "core/tests/fake_view.h"
#include "core/texts.h"
#include "testsupport/temp_dir.h"

namespace {

using tutor::LabelId;
using tutor::TimerId;
using tutor::testutil::TempDir;

// One line of a question to be judged. The answer holds the text of the right option, not its
// number, so it must match one of the question's options byte for byte or Slot finds no right
// button.
struct Statement {
    std::string text, answer;
};
struct Question {
    std::string text;
    std::vector<Statement> statements;
    std::vector<std::string> options;
};

// Writes a bank in the order the topic run reads it: the head count, then for each question its
// text, a dash line, the statement count, the statements as "text.answer", the option count, the
// options and a blank line. The head is passed apart from the questions so that a test can make
// the two disagree.
std::string BankBytes(int head, const std::vector<Question>& qs) {
    std::string out = std::to_string(head) + "\r\n";
    for (const auto& q : qs) {
        out += q.text + "\r\n-\r\n" + std::to_string(q.statements.size()) + "\r\n";
        for (const auto& s : q.statements) out += s.text + "." + s.answer + "\r\n";
        out += std::to_string(q.options.size()) + "\r\n";
        for (const auto& o : q.options) out += o + "\r\n";
        out += "\r\n";
    }
    return out;
}

// n questions with one statement each; the right option moves from slot to slot.
std::vector<Question> OneStatementEach(int n) {
    std::vector<Question> qs;
    const std::vector<std::string> options = {"first", "second", "third"};
    // With i % 3 as the index, S1 is answered by "second" in slot 2, S2 by "third" in slot 3 and
    // S3 by "first" in slot 1, then round again. A run that always took the same slot as right
    // would miscount.
    for (int i = 1; i <= n; ++i)
        qs.push_back({"Q" + std::to_string(i), {{"S" + std::to_string(i), options[i % 3]}}, options});
    return qs;
}

std::string LogLine(const char* label, const std::string& value) {
    return std::string(label) + value + "\r\n";
}

// Counting the student label in the log gives the number of results logged, since a finished run
// is expected to write that label once.
int Count(const std::string& hay, const std::string& needle) {
    int n = 0;
    for (auto p = hay.find(needle); p != std::string::npos; p = hay.find(needle, p + 1)) ++n;
    return n;
}

class TopicRun : public ::testing::Test {
protected:
    // Members are built from the top down, and the order matters: runs is constructed on view, and
    // logPath needs dir to write into.
    TempDir dir;
    tutor::fake::View view;
    tutor::TestRuns runs{view};
    std::vector<Question> bank;
    // The log is created empty up front because a missing log is an error at the finish, not a
    // file to be created; the failed-log test removes it to get that error.
    std::string logPath = dir.write("log.txt", "");

    TopicRun() { runs.setResultsLogPath(logPath); }
    // Every statement gets fresh buttons only after the old ones were hidden.
    void TearDown() override { EXPECT_EQ(view.createdOverVisible, 0); }

    void Load(const std::string& name, int head, std::vector<Question> qs, bool conceptTopic) {
        // The questions are kept in bank as well as written to disk, because Slot looks up the
        // right answer there. A second Load replaces them together with the run.
        bank = std::move(qs);
        // The name is Windows-1251; the file's name on disk is not.
        runs.LoadTasks(name, dir.write("bank.txt", BankBytes(head, bank)), conceptTopic);
    }

    // The slot showing the statement's answer, or another one.
    int Slot(bool right) const {
        // Question and statement numbers count from 1, hence the - 1. Call this only while a test
        // is running: after the finish QuestionNo is past the last question and the lookup would
        // leave the bank.
        const auto& st = runs.state();
        const std::string& answer = bank[st.QuestionNo - 1].statements[st.StatementNo - 1].answer;
        // Takes the first visible button whose match with the answer equals the wish. For Q1 of
        // OneStatementEach, answered by "second", Slot(true) gives 2 and Slot(false) gives 1. A
        // question whose sole option is the answer has no wrong slot, so asking for one fails the
        // test.
        for (int j = 1; j <= tutor::kMaxOptionButtons; ++j) {
            const auto& b = view.buttons[j];
            if (b.visible && (b.caption == answer) == right) return j;
        }
        ADD_FAILURE() << "no such option on screen";
        return 1;
    }
    void Click(bool right) { view.click(runs, Slot(right)); }
    // Answers a statement and lets the delay run out, so on return the next statement is up or the
    // test has finished. Tests that look inside the delay use Click and call Timer1Timer
    // themselves.
    void Answer(bool right) {
        Click(right);
        view.elapse(runs, TimerId::Timer1);
    }
    std::string Log() const { return TempDir::slurp(logPath); }
};

// The grade goes by the number of points, not by their share of the questions: up to 2 fails, 3 is
// satisfactory, 4 is good, 5 or more is excellent. So 7 of 10 is excellent while 1 of 1 fails.
struct Finish {
    bool conceptTopic;
    int questions;
    int right;  // the first `right` questions answered right, the rest wrong
    const char* grade;
};

class TopicRunGrades : public TopicRun, public ::testing::WithParamInterface<Finish> {};

TEST_P(TopicRunGrades, ScoreGivesTheGradeInTheBoxAndTheLog) {
    const Finish& c = GetParam();
    const std::string name = c.conceptTopic ? tutor::texts::kConceptVariant2 : tutor::texts::kJudgmentVariant1;
    Load(name, c.questions, OneStatementEach(c.questions), c.conceptTopic);
    for (int i = 1; i <= c.questions; ++i) {
        // A result box before the last answer would leave Answer with no question to look up, so
        // the loop stops here at once.
        ASSERT_TRUE(view.boxes.empty()) << "finished early at question " << i;
        Answer(i <= c.right);
    }

    EXPECT_EQ(runs.state().Score, c.right);
    EXPECT_EQ(runs.state().Grade, c.grade);
    ASSERT_EQ(view.boxes.size(), 1u);
    EXPECT_EQ(view.boxes[0].first, tutor::BoxKind::Information);
    EXPECT_EQ(view.boxes[0].second, tutor::texts::kYourResult + std::string(c.grade));
    const std::string log = Log();
    EXPECT_EQ(Count(log, tutor::texts::kLogStudent), 1);
    // The two lines are searched for as one string, so the grade must come directly after the test
    // name.
    EXPECT_NE(log.find(LogLine(tutor::texts::kLogTestName, name) + LogLine(tutor::texts::kLogGrade, c.grade)),
              std::string::npos);
    // The finished test leaves nothing on screen.
    EXPECT_FALSE(view.label(LabelId::Label1).visible);
    EXPECT_FALSE(view.label(LabelId::Label2).visible);
    EXPECT_FALSE(view.diagramVisible);
    EXPECT_EQ(view.visibleButtons(), 0);
    EXPECT_FALSE(view.timer(TimerId::Timer1).enabled);
}

using namespace tutor::texts;
INSTANTIATE_TEST_SUITE_P(Bands, TopicRunGrades,
                         ::testing::Values(Finish{false, 6, 5, kGradeExcellent}, Finish{false, 6, 6, kGradeExcellent},
                                           Finish{false, 6, 0, kGradeFail}, Finish{false, 6, 2, kGradeFail},
                                           Finish{false, 6, 3, kGradeSatisfactory}, Finish{false, 6, 4, kGradeGood},
                                           // Concept questions 3 and on score as any other.
                                           Finish{true, 6, 6, kGradeExcellent}, Finish{true, 6, 3, kGradeSatisfactory},
                                           // Above 6 is still the top band.
                                           Finish{false, 10, 7, kGradeExcellent}, Finish{true, 10, 10, kGradeExcellent},
                                           Finish{false, 1, 1, kGradeFail}),
                         [](const auto& info) {
                             // The test framework wants unique names of letters, digits and
                             // underscores only. The variant and both numbers are needed, since 6
                             // of 6 occurs for both variants: "Judgment6Of6" and "Concept6Of6".
                             const Finish& f = info.param;
                             return std::string(f.conceptTopic ? "Concept" : "Judgment") + std::to_string(f.right) +
                                    "Of" + std::to_string(f.questions);
                         });

TEST_F(TopicRun, QuestionEarnsItsPointOnlyWhenEveryStatementIsRight) {
    const std::vector<std::string> opts = {"yes", "no"};
    Load("T", 2, {{"Q1", {{"a", "yes"}, {"b", "no"}, {"c", "yes"}}, opts}, {"Q2", {{"d", "no"}, {"e", "no"}}, opts}},
         false);

    const char* shown[] = {"a", "b", "c"};
    // Statement b is answered wrong, between two right ones, so a run that looked only at the last
    // answer would wrongly give the point.
    const bool right[] = {true, false, true};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(runs.state().QuestionNo, 1);
        EXPECT_EQ(runs.state().StatementNo, k + 1);
        EXPECT_EQ(view.label(LabelId::Label1).caption, "Q1");
        EXPECT_EQ(view.label(LabelId::Label2).caption, shown[k]);
        EXPECT_EQ(view.visibleButtons(), 2);
        Answer(right[k]);
    }
    // Two of three: no point, and question 2 starts from nothing.
    EXPECT_EQ(runs.state().Score, 0);
    EXPECT_EQ(runs.state().QuestionNo, 2);
    // The count of right statements must drop back to 0 for the new question. If the 2 from
    // question 1 were carried over, question 2 would end with 4 right of 2 statements.
    EXPECT_EQ(runs.state().RightCount, 0);
    Answer(true);
    EXPECT_EQ(runs.state().RightCount, 1);
    Answer(true);
    EXPECT_EQ(runs.state().Score, 1);
    EXPECT_EQ(view.buttonsCreated, 5 * 2);  // a fresh set for every statement
}

// Clicks within one delay: each click after the first comes one tick after
// the one before, so the delay is still running.
struct Clicks {
    const char* name;
    // Right and wrong alternate in the cases, so each further click changes the checked option.
    // Only the last one should count for statement 1.
    std::vector<bool> first;  // right or wrong, in order, on statement 1
    bool second;              // statement 2 answered right
    int score;
};

class TopicRunClicks : public TopicRun, public ::testing::WithParamInterface<Clicks> {};

TEST_P(TopicRunClicks, StatementCountsOnceByTheOptionCheckedWhenTheDelayEnds) {
    const Clicks& c = GetParam();
    Load("T", 1, {{"Q", {{"s1", "b"}, {"s2", "c"}}, {"a", "b", "c"}}}, false);
    for (std::size_t i = 0; i < c.first.size(); ++i) {
        // One tick goes by before each further click. That does not end the delay, and the click
        // starts it anew, so all the clicks land on statement 1.
        if (i > 0) runs.Timer1Timer();
        Click(c.first[i]);
    }
    view.elapse(runs, TimerId::Timer1);
    ASSERT_EQ(runs.state().StatementNo, 2);
    // Right, wrong, right again must not count twice. Two counts from statement 1 would equal the
    // number of statements, and the question would earn its point even with statement 2 wrong; the
    // case RightWrongRightOtherWrong checks just that.
    EXPECT_LE(runs.state().RightCount, 1);
    Answer(c.second);
    EXPECT_EQ(runs.state().Score, c.score);
    EXPECT_EQ(view.boxes.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Rules, TopicRunClicks,
                         ::testing::Values(Clicks{"Right", {true}, true, 1}, Clicks{"Wrong", {false}, true, 0},
                                           Clicks{"WrongThenRight", {false, true}, true, 1},
                                           Clicks{"RightThenWrong", {true, false}, true, 0},
                                           Clicks{"RightWrongRight", {true, false, true}, true, 1},
                                           Clicks{"RightWrongRightOtherWrong", {true, false, true}, false, 0},
                                           Clicks{"WrongRightWrong", {false, true, false}, true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TopicRun, DelayEndsAtTheSecondTickAfterTheLastClick) {
    Load("T", 2, OneStatementEach(2), false);
    Click(false);
    // Ticks are sent one at a time here because the test checks the state between them. Two ticks
    // end the delay, so without the restart the tick after the second click would already move to
    // question 2.
    runs.Timer1Timer();
    EXPECT_EQ(runs.state().QuestionNo, 1);
    Click(true);  // restarts the count
    runs.Timer1Timer();
    EXPECT_EQ(runs.state().QuestionNo, 1);
    EXPECT_EQ(view.visibleButtons(), 3);
    EXPECT_TRUE(view.timer(TimerId::Timer1).enabled);
    runs.Timer1Timer();
    EXPECT_FALSE(view.timer(TimerId::Timer1).enabled);
    EXPECT_EQ(runs.state().QuestionNo, 2);
    // The point comes from the second click, which replaced the wrong one.
    EXPECT_EQ(runs.state().Score, 1);
}

TEST_F(TopicRun, OptionButtonsPlacedAndOnlyTheQuestionsOwnShown) {
    std::vector<Question> qs = OneStatementEach(7);
    // Question 2 has one option and question 3 has ten, so the number of visible buttons goes 3,
    // 1, 10, 3. Buttons left over from a longer list would show up in the count at question 4.
    qs[1].options = {"first"};  // the answers are among the options
    qs[1].statements[0].answer = "first";
    qs[2].options = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "first"};
    // The right option is the tenth, so the answer to question 3 has to be clicked on the last
    // button of the longest list.
    qs[2].statements[0].answer = "first";
    Load("T", 7, qs, false);

    for (int q = 1; q <= 7; ++q) {
        ASSERT_EQ(runs.state().QuestionNo, q);
        const int n = static_cast<int>(bank[q - 1].options.size());
        EXPECT_EQ(view.visibleButtons(), n) << "question " << q;
        for (int j = 1; j <= n; ++j) {
            const auto& b = view.buttons[j];
            // Question 6 alone has its buttons further left, at 50. The tops step by 50 from 320
            // for the first button to 770 for the tenth.
            EXPECT_EQ(b.left, q == 6 ? 50 : 300) << "question " << q;
            EXPECT_EQ(b.top, 270 + 50 * j);
            EXPECT_EQ(b.width, 1000);
            EXPECT_EQ(b.caption, bank[q - 1].options[j - 1]);
            EXPECT_EQ(b.handler, tutor::ClickHandler::RadClick);
            // The previous statement was answered by checking a button, and that check must not
            // carry over to the new set.
            EXPECT_FALSE(b.checked);
        }
        Answer(true);
    }
    EXPECT_EQ(runs.state().Score, 7);
}

class TopicRunDiagram : public TopicRun, public ::testing::WithParamInterface<bool> {};

TEST_P(TopicRunDiagram, OnlyAtQuestionFourOfAJudgmentVariant) {
    const bool conceptTopic = GetParam();
    std::vector<Question> qs = OneStatementEach(5);
    // Question 4 gets a second statement with the same answer, so the loop also sees whether the
    // diagram stays up from one statement to the next.
    qs[3].statements.push_back({"S4b", qs[3].statements[0].answer});
    Load("T", 5, qs, conceptTopic);
    // The result box marks the finish, so the diagram is checked before each answer of the run.
    while (view.boxes.empty()) {
        const bool expected = !conceptTopic && runs.state().QuestionNo == 4;
        EXPECT_EQ(view.diagramVisible, expected)
            << "question " << runs.state().QuestionNo << " statement " << runs.state().StatementNo;
        Answer(true);
    }
    EXPECT_FALSE(view.diagramVisible);
}

INSTANTIATE_TEST_SUITE_P(Variants, TopicRunDiagram, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Concept" : "Judgment"; });

// A caption's width is its byte count, capped at the label's width.
int WidthIsLength(const std::string& caption, int width) {
    int n = static_cast<int>(caption.size());
    return n < width ? n : width;
}

// Label2 is centred: (1280 - 600) / 2 = 340. Label1, always 900 wide here, stands 50 to the right
// of its centre: (1280 - 900) / 2 + 50 = 240. Both may go negative when the client area is
// narrower than the label, as with 797: -51.5 rounds to -52, and Label1 is at -2.
struct Centring {
    int client;
    int statementWidth;
    int label1Left;
    int label2Left;
};

class TopicRunCentring : public TopicRun, public ::testing::WithParamInterface<Centring> {};

TEST_P(TopicRunCentring, LabelsCentredRoundingHalfToEven) {
    const Centring& c = GetParam();
    // The measure and the client width must be set before Load, which already lays out the labels
    // for statement 1.
    view.measure = WidthIsLength;
    view.client = c.client;
    // Statement 1 is short, so Label2 narrows before statement 2 is shown.
    Load("T", 1, {{std::string(1200, 'q'), {{"s", "x"}, {std::string(c.statementWidth, 's'), "x"}}, {"x"}}}, false);
    Answer(true);
    ASSERT_EQ(runs.state().StatementNo, 2);

    EXPECT_EQ(view.label(LabelId::Label1).width, 900);
    EXPECT_EQ(view.label(LabelId::Label1).left, c.label1Left);
    EXPECT_EQ(view.label(LabelId::Label2).width, c.statementWidth);
    EXPECT_EQ(view.label(LabelId::Label2).left, c.label2Left);
}

INSTANTIATE_TEST_SUITE_P(Widths, TopicRunCentring,
                         ::testing::Values(Centring{1280, 600, 240, 340}, Centring{1280, 900, 240, 190},
                                           Centring{1281, 900, 240, 190},  // 190.5 goes to 190
                                           Centring{1283, 900, 242, 192},  // 191.5 goes to 192
                                           Centring{1280, 601, 240, 340},  // 339.5 goes to 340
                                           Centring{1280, 603, 240, 338},  // 338.5 goes to 338
                                           Centring{801, 900, 0, -50},     // -49.5 goes to -50
                                           Centring{797, 900, -2, -52}),   // -51.5 goes to -52
                         [](const auto& info) {
                             // Both numbers go into the name because client 1280 and width 900
                             // each occur in several cases.
                             return "Client" + std::to_string(info.param.client) + "Width" +
                                    std::to_string(info.param.statementWidth);
                         });

TEST_F(TopicRun, LabelsShownWhileRunning) {
    Load("T", 1, OneStatementEach(1), false);
    EXPECT_TRUE(view.label(LabelId::Label1).visible);
    EXPECT_TRUE(view.label(LabelId::Label2).visible);
    EXPECT_EQ(view.label(LabelId::Label1).caption, "Q1");
    EXPECT_EQ(view.label(LabelId::Label2).caption, "S1");
}

TEST_F(TopicRun, HeadAboveTheBlocksEndsAtTheLastBlock) {
    Load("T", 5, OneStatementEach(3), false);
    // The head promises five questions but three answers must be enough to finish, with one result
    // in the log.
    for (int i = 0; i < 3; ++i) Answer(true);
    ASSERT_EQ(view.boxes.size(), 1u);
    EXPECT_EQ(runs.state().Score, 3);
    EXPECT_EQ(Count(Log(), tutor::texts::kLogStudent), 1);
}

TEST_F(TopicRun, HeadBelowTheBlocksPresentsOnlyTheFirst) {
    Load("T", 3, OneStatementEach(5), false);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(view.label(LabelId::Label1).caption, "Q" + std::to_string(i + 1));
        Answer(true);
    }
    ASSERT_EQ(view.boxes.size(), 1u);
    // Three questions with three options each make 9 buttons; more would mean that a question past
    // the head had been put on screen.
    EXPECT_EQ(view.buttonsCreated, 3 * 3);
    EXPECT_EQ(runs.state().Score, 3);
}

TEST_F(TopicRun, NewTopicTestStopsTheRunningOne) {
    Load("A", 6, OneStatementEach(6), false);
    for (int i = 0; i < 3; ++i) Answer(true);
    ASSERT_TRUE(view.diagramVisible);  // question 4 of a judgment variant
    // A's answer is clicked but not yet counted. If Timer1 kept running across the Load, its end
    // would act on B's first statement.
    Click(true);                       // the delay is running
    // B is a concept topic with two options against A's three, so a diagram or a third button
    // still on screen can only be left from A.
    Load("B", 2, {{"B1", {{"x", "p"}}, {"p", "q"}}, {"B2", {{"y", "q"}}, {"p", "q"}}}, true);

    EXPECT_FALSE(view.diagramVisible);
    EXPECT_FALSE(view.timer(TimerId::Timer1).enabled);
    EXPECT_EQ(view.visibleButtons(), 2);
    EXPECT_FALSE(view.buttons[3].visible);  // A's third option
    EXPECT_EQ(view.label(LabelId::Label1).caption, "B1");
    EXPECT_TRUE(view.label(LabelId::Label2).visible);
    EXPECT_EQ(runs.state().QuestionNo, 1);
    EXPECT_EQ(runs.state().Score, 0);
    EXPECT_EQ(runs.state().RightCount, 0);

    Answer(true);
    Answer(true);
    ASSERT_EQ(view.boxes.size(), 1u);
    const std::string log = Log();
    // The stopped run A leaves no result in the log; the one entry is B's.
    EXPECT_EQ(Count(log, tutor::texts::kLogStudent), 1);
    EXPECT_NE(log.find(LogLine(tutor::texts::kLogTestName, "B")), std::string::npos);
}

TEST_F(TopicRun, NewTopicTestStopsARunningGeneralTest) {
    std::string general;
    for (int q = 1; q <= tutor::kGeneralQuestions; ++q) general += "G\r\nr\r\nw\r\nr\r\nw\r\n\r\n";
    runs.N3Click(dir.write("general.txt", general));
    // The click starts Timer2, the general test's own delay, so the topic test is loaded while
    // that is still pending.
    view.click(runs, 2);
    ASSERT_TRUE(view.timer(TimerId::Timer2).enabled);

    Load("T", 1, {{"Q", {{"s", "only"}}, {"only"}}}, false);
    EXPECT_FALSE(view.timer(TimerId::Timer2).enabled);
    EXPECT_EQ(view.visibleButtons(), 1);
    // The caption shows that button 1 now belongs to the topic test and is not one left by the
    // general test.
    EXPECT_EQ(view.buttons[1].caption, "only");
    Answer(true);
    ASSERT_EQ(view.boxes.size(), 1u);
    // One question answered right is one point, which is still in the failing band.
    EXPECT_EQ(view.boxes[0].second, kYourResult + std::string(kGradeFail));
}

TEST_F(TopicRun, FailedLogShowsTheErrorThenTheGradeAndTheRunStaysFinished) {
    Load("T", 1, OneStatementEach(1), false);
    // The log is removed after the test has started, so the failure first appears when the result
    // is written at the finish.
    std::filesystem::remove(logPath);
    Click(true);
    runs.Timer1Timer();
    runs.Timer1Timer();
    ASSERT_EQ(view.errors.size(), 1u);
    // A search backwards from position 0 can match only at the start, so this asks that the
    // message begin with these words, whatever follows them.
    EXPECT_EQ(view.errors[0].text.rfind("File not found.", 0), 0u) << view.errors[0].text;
    // No box had been shown when the error came up, so the error precedes the grade.
    EXPECT_EQ(view.errors[0].afterBoxes, 0u);
    ASSERT_EQ(view.boxes.size(), 1u);
    EXPECT_EQ(view.boxes[0].first, tutor::BoxKind::Information);
    EXPECT_EQ(runs.state().Grade, kGradeFail);
    EXPECT_FALSE(view.label(LabelId::Label1).visible);
    EXPECT_EQ(view.visibleButtons(), 0);
    // A question number past the count is the finished state; the failed write must not take the
    // run back from it.
    EXPECT_GT(runs.state().QuestionNo, runs.state().QuestionCount);
}

TEST_F(TopicRun, TickAfterTheFinishDoesNotLogAgain) {
    Load("T", 1, OneStatementEach(1), false);
    Answer(true);
    ASSERT_EQ(view.boxes.size(), 1u);
    // Timer1 is off after the finish, so the ticks are sent by hand. Two are sent because that is
    // what ends a delay, and a run that took them as such would finish and log a second time.
    runs.Timer1Timer();
    runs.Timer1Timer();
    EXPECT_EQ(view.boxes.size(), 1u);
    EXPECT_EQ(Count(Log(), tutor::texts::kLogStudent), 1);
}

}  // namespace
