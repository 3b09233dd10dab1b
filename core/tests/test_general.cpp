// The general test on the fake main window: loading, layout, scoring by the
// final choice, grades, and what a load does to a test that is running.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "core/runs.h"
#include "core/tests/fake_view.h"
#include "core/tests/general_bank.h"
#include "testsupport/cp1251.h"
#include "testsupport/temp_dir.h"

using tutor::BankError;
using tutor::BoxKind;
using tutor::ClickHandler;
using tutor::IoError;
using tutor::kGeneralQuestions;
using tutor::LabelId;
using tutor::LineRole;
using tutor::TestRuns;
using tutor::TimerId;
using namespace tutor::testutil;

namespace {

// A general test with a results log in a scratch folder.
class General : public ::testing::Test {
protected:
    // Both files exist before a test starts. The log is empty, so what is found in it later was
    // written by the run.
    void SetUp() override {
        bank = dir.write("bank.txt", generalBank());
        log = dir.write("log.txt", "");
        runs.setResultsLogPath(log);
    }
    // Clicks the slot and lets the delay run out.
    void answer(int slot) {
        view.click(runs, slot);
        view.elapse(runs, TimerId::Timer2);
    }
    // Questions from the current one to 25: the first `right` of them right.
    void answerRest(int right) {
        // `n` counts from the current question, not from question 1, so after two answers
        // `answerRest(3)` gets questions 3 to 5 right. `QuestionNo` stays at 25 when the test is
        // over; it is the hidden buttons that end the loop.
        for (int n = 0; runs.state().QuestionNo >= 1 && view.visibleButtons() == 3; ++n) {
            int q = runs.state().QuestionNo;
            answer(n < right ? rightSlot(q) : wrongSlot(q));
        }
    }

    // `runs` holds on to `view`, so `view` has to be declared before it: members are constructed
    // in this order and destroyed in the reverse one.
    TempDir dir;
    std::string bank, log;
    tutor::fake::View view;
    TestRuns runs{view};
};

TEST_F(General, Shows25QuestionsLaidOutThenTheWarningBox) {
    // No value the general test would set itself. Finding it unchanged at each question shows that
    // the load and the layout leave the label's left edge alone.
    view.label(LabelId::Label1).left = 123;  // where an earlier topic run left it
    runs.N3Click(bank);
    EXPECT_EQ(runs.state().TestName, cp1251("Общий тест"));
    for (int q = 1; q <= kGeneralQuestions; ++q) {
        SCOPED_TRACE("question " + std::to_string(q));
        ASSERT_EQ(runs.state().QuestionNo, q);
        const auto& l1 = view.label(LabelId::Label1);
        EXPECT_TRUE(l1.visible);
        EXPECT_EQ(l1.caption, generalQuestion(q));
        // 900 after the caption (the fake re-measures a new caption narrower).
        EXPECT_EQ(l1.width, 900);
        EXPECT_EQ(l1.left, 123);
        EXPECT_EQ(view.visibleButtons(), 3);
        for (int j = 1; j <= 3; ++j) {
            const auto& b = view.buttons[j];
            EXPECT_EQ(b.left, 250);
            // The slots count from 1, which puts the three buttons at 300, 350 and 400.
            EXPECT_EQ(b.top, 250 + 50 * j);
            EXPECT_EQ(b.width, 500);
            EXPECT_EQ(b.caption, generalOption(q, j));
            EXPECT_EQ(b.handler, ClickHandler::RadClick2);
            EXPECT_FALSE(b.checked);
        }
        // Checked before each answer, the 25th included: the grade must not appear while a
        // question is still open.
        EXPECT_TRUE(view.boxes.empty());
        answer(rightSlot(q));
    }
    // Each question creates three new buttons instead of reusing the old ones: 25 * 3 = 75.
    EXPECT_EQ(view.buttonsCreated, 75);
    EXPECT_EQ(view.createdOverVisible, 0);  // each question's buttons hidden before the next
    // The number stays at the last question and doesn't move on to 26, so it can't be used to tell
    // that the test has ended.
    EXPECT_EQ(runs.state().QuestionNo, 25);
    EXPECT_EQ(runs.state().Score, 25);
    EXPECT_FALSE(view.label(LabelId::Label1).visible);
    EXPECT_FALSE(view.label(LabelId::Label2).visible);
    EXPECT_EQ(view.visibleButtons(), 0);
    EXPECT_FALSE(view.timer(TimerId::Timer2).enabled);
    ASSERT_EQ(view.boxes.size(), 1u);
    EXPECT_EQ(view.boxes[0].first, BoxKind::Warning);
    EXPECT_EQ(view.boxes[0].second, cp1251("Ваша оценка: «отлично»"));
}

// ---- grades ---------------------------------------------------------------------

struct Band {
    // The number of right answers. The general cases take it out of 25 questions, the topic cases
    // pass it straight to `TopicGrade`.
    int score;
    const char* word;  // UTF-8
};
// Makes GoogleTest show the score for a failed case, where the default would print raw bytes and a
// pointer.
void PrintTo(const Band& b, std::ostream* os) {
    *os << b.score;
}

// The fixture is already a test class, so the parameter comes in through the interface alone;
// `TestWithParam` would bring a second `Test` base.
class GeneralBands : public General, public ::testing::WithParamInterface<Band> {};

TEST_P(GeneralBands, WordInTheBoxAndTheRecord) {
    runs.N3Click(bank);
    answerRest(GetParam().score);
    // The case spells the word in UTF-8, while the state, the box and the log hold it in
    // Windows-1251.
    std::string word = cp1251(GetParam().word);
    EXPECT_EQ(runs.state().Score, GetParam().score);
    EXPECT_EQ(runs.state().Grade, word);
    ASSERT_EQ(view.boxes.size(), 1u);
    EXPECT_EQ(view.boxes[0].second, cp1251("Ваша оценка: ") + word);
    EXPECT_NE(dir.read("log.txt").find(cp1251("Оценка за тест: ") + word + "\r\n"), std::string::npos);
}

// The scores lie on both sides of each boundary: 10 and 11, 16 and 17, 22 and 23, with the two
// ends 0 and 25. Moving a boundary by one point makes a case fail.
INSTANTIATE_TEST_SUITE_P(Edges, GeneralBands,
                         ::testing::Values(Band{0, "«неудовлетворительно»"}, Band{10, "«неудовлетворительно»"},
                                           Band{11, "«удовлетворительно»"}, Band{16, "«удовлетворительно»"},
                                           Band{17, "«хорошо»"}, Band{22, "«хорошо»"}, Band{23, "«отлично»"},
                                           Band{25, "«отлично»"}),
                         [](const auto& info) { return std::to_string(info.param.score); });

TEST(Grades, TopicBands) {
    // Below 3 the grade is a fail, and 3, 4 and 5 have a grade each. The 10 shows that scores
    // above 5 keep the top grade.
    const Band bands[] = {{0, "«неудовлетворительно»"},
                          {2, "«неудовлетворительно»"},
                          {3, "«удовлетворительно»"},
                          {4, "«хорошо»"},
                          {5, "«отлично»"},
                          {10, "«отлично»"}};
    for (const Band& b : bands) EXPECT_EQ(tutor::TopicGrade(b.score), cp1251(b.word)) << b.score;
}

// ---- clicks ---------------------------------------------------------------------

struct Clicks {
    // Becomes the last part of the test's name, so it must be unique and made of letters, digits
    // or underscores.
    const char* name;
    const char* steps;  // R: right option, W and w: the wrong ones, t: one tick
    int score;
};
void PrintTo(const Clicks& c, std::ostream* os) {
    *os << c.steps;
}

class GeneralClicks : public General, public ::testing::WithParamInterface<Clicks> {};

// Replays the steps on question 1 and then lets the delay run out. The score has to follow from
// the option checked at that moment, not from how many clicks came before or which of them were
// right.
TEST_P(GeneralClicks, ScoredOnceByTheOptionCheckedWhenTheDelayEnds) {
    runs.N3Click(bank);
    for (const char* s = GetParam().steps; *s; ++s) {
        switch (*s) {
            case 'R':
                view.click(runs, rightSlot(1));
                break;
            case 'W':
                view.click(runs, wrongSlot(1));
                break;
            case 'w':
                // The slots 1, 2 and 3 add up to 6, so taking away the right and the first wrong
                // one leaves the other wrong one.
                view.click(runs, 6 - rightSlot(1) - wrongSlot(1));
                break;
            case 't':
                // Calls the handler directly for a single tick, which isn't enough to end the
                // delay; `elapse` is what runs it out.
                runs.Timer2Timer();
                break;
        }
    }
    // Every step was within the delay of a click.
    EXPECT_EQ(runs.state().QuestionNo, 1);
    // Still 0 even after a right click: the point is given when the delay ends, not on the click.
    EXPECT_EQ(runs.state().Score, 0);
    view.elapse(runs, TimerId::Timer2);
    EXPECT_EQ(runs.state().QuestionNo, 2);
    EXPECT_EQ(runs.state().Score, GetParam().score);
}

// In "WtRt" there are two ticks in all, which would end the question if they followed one click.
// Since the right click starts the delay anew, the question stays open after the second tick and
// then scores 1. "RtW" is the reverse: the later wrong choice takes the place of the right one and
// gives 0.
INSTANTIATE_TEST_SUITE_P(Rules, GeneralClicks,
                         ::testing::Values(Clicks{"Right", "R", 1}, Clicks{"Wrong", "W", 0},
                                           Clicks{"WrongRight", "WR", 1}, Clicks{"RightWrong", "RW", 0},
                                           Clicks{"RightWrongRight", "RWR", 1}, Clicks{"RightTickWrong", "RtW", 0},
                                           Clicks{"WrongTickRightTick", "WtRt", 1}, Clicks{"WrongOtherWrong", "Ww", 0},
                                           Clicks{"RightAgainIsNoClick", "RtR", 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(General, RepeatedRightClicksNeverScoreAbove25) {
    runs.N3Click(bank);
    // The buttons are hidden after the last question, which ends the loop.
    while (view.visibleButtons() == 3) {
        int q = runs.state().QuestionNo;
        view.click(runs, rightSlot(q));
        view.click(runs, wrongSlot(q));
        // Two right clicks on each question. Scoring by click would give 50 in the end, where one
        // point per question gives 25.
        view.click(runs, rightSlot(q));
        view.elapse(runs, TimerId::Timer2);
    }
    EXPECT_EQ(runs.state().Score, 25);
    EXPECT_EQ(runs.state().Grade, cp1251("«отлично»"));
    ASSERT_EQ(view.boxes.size(), 1u);
    EXPECT_EQ(view.boxes[0].second, cp1251("Ваша оценка: «отлично»"));
}

TEST_F(General, AnswerMatchesOnlyByteForByte) {
    auto lines = generalBankLines();
    // A question takes six lines: its text, the answer, three options and a separator. Index 1 is
    // therefore the answer of question 1 and index 7 that of question 2.
    lines[1] = generalOption(1, rightSlot(1)) + " ";               // trailing blank the option lacks
    lines[7] = cp1251("ответ 2-") + std::to_string(rightSlot(2));  // case differs
    runs.N3Click(dir.write("bank.txt", joinLines(lines, lines.size())));
    answerRest(25);
    // The right slot was clicked for all 25, but two answers no longer equal their option's bytes,
    // so 25 - 2 = 23 count.
    EXPECT_EQ(runs.state().Score, 23);
}

// ---- loading ---------------------------------------------------------------------

// Everything a load could disturb, in one comparable text.
std::string snapshot(const TestRuns& runs, const tutor::fake::View& v) {
    std::ostringstream s;
    const auto& st = runs.state();
    s << st.QuestionNo << '|' << st.StatementNo << '|' << st.RightCount << '|' << st.Score << '|' << st.QuestionCount
      << '|' << st.ConceptTopic << '|' << st.TestName << '|' << st.Grade << '\n';
    // The question table is included because a load that filled it in place, and found the file
    // too short only afterwards, would leave a mix of two banks behind. The questions and options
    // count from 1.
    for (int q = 1; q <= kGeneralQuestions; ++q) {
        const auto& t = runs.generalTest()[q];
        s << t.Question << '|' << t.Answer << '|' << t.Options[1] << '|' << t.Options[2] << '|' << t.Options[3] << '\n';
    }
    for (const auto& l : v.labels) s << l.caption << '|' << l.width << '|' << l.left << '|' << l.visible << '\n';
    for (const auto& b : v.buttons)
        s << b.left << ',' << b.top << ',' << b.width << ',' << b.caption << ',' << b.visible << ',' << b.checked
          << '\n';
    for (const auto& t : v.timers) s << t.enabled << ',' << t.tag << '\n';
    s << v.diagramVisible << '|' << v.buttonsCreated << '|' << v.boxes.size();
    return s.str();
}

struct BadLoad {
    const char* name;
    const char* file;  // in the scratch folder
    int lines;         // lines of a well-formed bank to write there, -1: none
    int ioCode;        // 0: refused as a short bank
};
void PrintTo(const BadLoad& c, std::ostream* os) {
    *os << c.name;
}

class GeneralBadLoad : public General, public ::testing::WithParamInterface<BadLoad> {};

// Stops question 3 between its two ticks, where a load has the most to disturb: a score, a checked
// button, an armed timer and half a delay. After the refused load the snapshot has to be equal
// character for character.
TEST_P(GeneralBadLoad, LeavesTheRunningTestUntouched) {
    const BadLoad& c = GetParam();
    runs.N3Click(bank);
    answer(rightSlot(1));
    answer(rightSlot(2));
    view.click(runs, rightSlot(3));
    runs.Timer2Timer();  // mid-delay on question 3
    std::string before = snapshot(runs, view);

    std::string path = dir / c.file;
    // The prefix "new " makes the file's lines differ from those of the running bank, so a single
    // line taken over would show in the snapshot. With -1 nothing is written and the path stays
    // missing, or is a folder.
    if (c.lines >= 0) dir.write(c.file, joinLines(generalBankLines("new "), c.lines));
    try {
        runs.N3Click(path);
        ADD_FAILURE() << "loaded";
    } catch (const IoError& e) {
        EXPECT_EQ(e.code(), c.ioCode);
    } catch (const BankError& e) {
        // A refusal is right only for the cases with code 0. In the others it would mean that an
        // I/O error was taken for a short bank.
        EXPECT_EQ(c.ioCode, 0) << e.what();
    }
    EXPECT_EQ(snapshot(runs, view), before);

    // The test goes on: the pending tick ends question 3 and scores it.
    runs.Timer2Timer();
    EXPECT_EQ(runs.state().QuestionNo, 4);
    // The three right answers given before and during the load, with none lost or counted twice.
    EXPECT_EQ(runs.state().Score, 3);
    EXPECT_EQ(view.buttons[1].caption, generalOption(4, 1));
}

INSTANTIATE_TEST_SUITE_P(Cases, GeneralBadLoad,
                         ::testing::Values(BadLoad{"MissingFile", "missing.txt", -1, 2},
                                           BadLoad{"MissingFolder", "Тесты/Общий тест.txt", -1, 3},
                                           BadLoad{"FolderInPlace", ".", -1, 5}, BadLoad{"Empty", "short.txt", 0, 0},
                                           BadLoad{"ShortOfOneOption", "short.txt", 148, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GeneralBank, ShortBankNamesTheFileAndItsCompleteQuestions) {
    TempDir dir;
    auto lines = generalBankLines();
    // A question is complete with its third option, before the separator: 4 lines give 0 and 5
    // give 1. The counts also run through the Russian plural forms: 1 and 21 take the singular, 2
    // and 24 the second form, and 0, 5 and 11 the third, with 11 following neither 1 nor 21.
    struct {
        std::size_t lines;
        const char* count;  // UTF-8
    } cases[] = {
        {0, "0 полных вопросов"},  {4, "0 полных вопросов"},   {5, "1 полный вопрос"},    {12, "2 полных вопроса"},
        {30, "5 полных вопросов"}, {66, "11 полных вопросов"}, {126, "21 полный вопрос"}, {148, "24 полных вопроса"},
    };
    for (const auto& c : cases) {
        std::string path = dir.write("Общий тест.txt", joinLines(lines, c.lines));
        tutor::GeneralTestTable table;
        try {
            tutor::ReadGeneralBank(path, table);
            ADD_FAILURE() << c.lines << " lines accepted";
        } catch (const BankError& e) {
            // The message is in UTF-8, as is the path in it, and isn't converted to the
            // Windows-1251 of the test texts.
            EXPECT_EQ(std::string(e.what()), "Файл «" + path + "» не принят: в нём " + c.count + " из 25.");
            EXPECT_EQ(e.file(), path);
            EXPECT_EQ(e.block(), 0);
        }
    }
}

TEST(GeneralBank, AcceptedForms) {
    TempDir dir;
    auto lines = generalBankLines();
    auto more = lines;
    // These lines stand after the 150th and don't fit the six-line pattern. The reader has to stop
    // at the last question and leave them alone.
    more.insert(more.end(), {"extra", "", "lines"});
    // The last separator may be missing, as may the line ending after the third option of question
    // 25; 149 lines are enough.
    struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"no final separator", joinLines(lines, 149)},
        {"no final line ending", joinLines(lines, 149, "\r\n", false)},
        {"LF endings", joinLines(lines, 150, "\n")},
        {"trailing Ctrl+Z", joinLines(lines, 150) + "\x1A"},
        {"lines after the 150th", joinLines(more, more.size())},
    };
    for (const auto& c : cases) {
        // A new table for each case, so the contents left by the case before can't make this one
        // pass.
        tutor::GeneralTestTable table;
        tutor::ReadGeneralBank(dir.write("bank.txt", c.bytes), table);
        for (int q = 1; q <= kGeneralQuestions; ++q) {
            ASSERT_EQ(table[q].Question, generalQuestion(q)) << c.name;
            ASSERT_EQ(table[q].Answer, generalOption(q, rightSlot(q))) << c.name;
            for (int j = 1; j <= 3; ++j) ASSERT_EQ(table[q].Options[j], generalOption(q, j)) << c.name;
        }
    }
}

// Turns each event into one line of text: line number, role, block, index and the bytes. Lone CRs
// go into the same list, so their place among the lines can be checked as well.
struct Trace : tutor::BankTrace {
    std::vector<std::string> events;
    void line(tutor::LineNo lineNo, LineRole role, int block, int index, const std::string& bytes) override {
        events.push_back(std::to_string(lineNo) + " " + std::to_string(static_cast<int>(role)) + " " +
                         std::to_string(block) + " " + std::to_string(index) + " " + bytes);
    }
    void loneCR(tutor::LineNo lineNo) override { events.push_back("CR " + std::to_string(lineNo)); }
};

TEST(GeneralBank, TraceSeesEveryLineWithItsRole) {
    TempDir dir;
    auto lines = generalBankLines();
    lines[3] += "\r!";  // a lone CR in option 2 of question 1
    Trace trace;
    tutor::GeneralTestTable table;
    tutor::ReadGeneralBank(dir.write("bank.txt", joinLines(lines, 149)), table, &trace);
    ASSERT_EQ(trace.events.size(), 150u);  // 149 lines and the lone CR
    // Builds the same text as `Trace::line`, so the two have to change together.
    auto ev = [](int n, LineRole r, int q, int i, const std::string& b) {
        return std::to_string(n) + " " + std::to_string(static_cast<int>(r)) + " " + std::to_string(q) + " " +
               std::to_string(i) + " " + b;
    };
    EXPECT_EQ(trace.events[0], ev(1, LineRole::GeneralQuestion, 1, 0, generalQuestion(1)));
    EXPECT_EQ(trace.events[1], ev(2, LineRole::GeneralAnswer, 1, 0, generalOption(1, 1)));
    EXPECT_EQ(trace.events[2], ev(3, LineRole::GeneralOption, 1, 1, generalOption(1, 1)));
    // The CR is told before the line it was found in, since the line's own event comes when it is
    // complete. From here on an event's index equals its line number; before it, the index is one
    // less.
    EXPECT_EQ(trace.events[3], "CR 4");
    // The CR itself is dropped and the "!" stays, both in the trace and in the table.
    EXPECT_EQ(trace.events[4], ev(4, LineRole::GeneralOption, 1, 2, generalOption(1, 2) + "!"));
    EXPECT_EQ(trace.events[6], ev(6, LineRole::GeneralSeparator, 1, 0, ""));
    EXPECT_EQ(trace.events[149], ev(149, LineRole::GeneralOption, 25, 3, generalOption(25, 3)));
    EXPECT_EQ(table[1].Options[2], generalOption(1, 2) + "!");
}

TEST_F(General, SuccessfulLoadStopsTheRunningTestUnlogged) {
    runs.N3Click(bank);
    answer(rightSlot(1));
    view.click(runs, rightSlot(2));  // Timer2 armed on question 2
    // Set by hand to what a topic run could leave on the window: its timer, its second label and
    // the diagram. The load of a general test has to clear these too, not only what belongs to its
    // own kind.
    view.timer(TimerId::Timer1).enabled = true;
    view.label(LabelId::Label2).visible = true;
    view.diagramVisible = true;

    runs.N3Click(dir.write("new.txt", generalBank("new ")));
    EXPECT_FALSE(view.timer(TimerId::Timer1).enabled);
    EXPECT_FALSE(view.timer(TimerId::Timer2).enabled);
    EXPECT_FALSE(view.label(LabelId::Label2).visible);
    EXPECT_FALSE(view.diagramVisible);
    EXPECT_EQ(runs.state().QuestionNo, 1);
    EXPECT_EQ(runs.state().Score, 0);
    EXPECT_EQ(view.label(LabelId::Label1).caption, generalQuestion(1, "new "));
    EXPECT_EQ(view.buttons[1].caption, generalOption(1, 1, "new "));
    EXPECT_EQ(view.visibleButtons(), 3);
    // Three buttons for question 1, three for question 2 and three for question 1 of the new bank.
    EXPECT_EQ(view.buttonsCreated, 9);
    EXPECT_EQ(view.createdOverVisible, 0);  // the old question's buttons went first
    EXPECT_TRUE(view.boxes.empty());
    // The test that was broken off after one answer leaves no record, and the empty list of boxes
    // shows that it got no grade either.
    EXPECT_EQ(dir.read("log.txt"), "");

    // The old click's delay is gone: question 1 waits for its own click.
    view.elapse(runs, TimerId::Timer2);
    EXPECT_EQ(runs.state().QuestionNo, 1);
    answerRest(25);
    EXPECT_EQ(runs.state().Score, 25);
}

}  // namespace
