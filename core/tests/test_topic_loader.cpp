// The topic bank loader: the file format, refusals, the trace, and LoadTasks
// leaving everything alone when a bank fails.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <tuple>
#include <vector>

#include "core/runs.h"
#include "core/tests/fake_view.h"
#include "core/texts.h"
#include "testsupport/cp1251.h"
#include "testsupport/temp_dir.h"

namespace {

using tutor::BankError;
using tutor::IoError;
using tutor::LineRole;
using tutor::TopicBank;
using tutor::testutil::cp1251;
using tutor::testutil::TempDir;

// Each line ended with CR LF.
std::string Lines(std::initializer_list<std::string> lines) {
    std::string out;
    // The last line is ended as well, so a final "" adds an empty line, which serves as a block's
    // separator. Text that must end without a line ending is appended after the call.
    for (const auto& l : lines) out += l + "\r\n";
    return out;
}

// A block with one statement "s.a" and options a, b.
std::string Block(const std::string& question) {
    // Eight lines: the text, the "-" that ends it, the statement count and statement, the option
    // count and two options, and the separator.
    return Lines({question, "-", "1", "s.a", "2", "a", "b", ""});
}

// The texts are numbered from Q1, so a test can tell by the question which block it got.
std::string Blocks(int n) {
    std::string out;
    for (int i = 1; i <= n; ++i) out += Block("Q" + std::to_string(i));
    return out;
}

struct Accepted {
    const char* name;
    std::string bytes;
    // The number on the first line, which need not match the blocks that follow: "5" before two
    // blocks gives head 5 and blocks 2.
    int head;
    int blocks;
    int block;  // the block checked below
    std::string question;
    std::vector<std::pair<std::string, std::string>> statements;  // text, answer
    std::vector<std::string> options;
};

class LoaderAccepts : public ::testing::TestWithParam<Accepted> {};

// Loads the bank untraced and compares the counts and the one block named by the case. An
// exception of any kind fails the test.
TEST_P(LoaderAccepts, ReadsTheBlockAsWritten) {
    const Accepted& c = GetParam();
    TempDir dir;
    TopicBank bank;
    tutor::ReadTopicBank(dir.write("bank.txt", c.bytes), bank);

    EXPECT_EQ(bank.QuestionCount, c.head);
    // The counts are asserted, not merely expected: going on with a wrong one would index the bank
    // or the expected vectors out of range.
    ASSERT_EQ(bank.BlocksRead, c.blocks);
    const tutor::TTest& t = bank.Tests[c.block];
    EXPECT_EQ(t.Question, c.question);
    ASSERT_EQ(t.StatementCount, static_cast<int>(c.statements.size()));
    // The bank's arrays are used from 1 and the expected vectors from 0, hence k - 1.
    for (int k = 1; k <= t.StatementCount; ++k) {
        EXPECT_EQ(t.Statements[k].Text, c.statements[k - 1].first) << "statement " << k;
        EXPECT_EQ(t.Statements[k].Answer, c.statements[k - 1].second) << "statement " << k;
    }
    ASSERT_EQ(t.OptionCount, static_cast<int>(c.options.size()));
    for (int j = 1; j <= t.OptionCount; ++j) EXPECT_EQ(t.Options[j], c.options[j - 1]) << "option " << j;
}

// Traced, the lines of a text are read one by one instead of joined in one
// go: the bank must come out the same.
TEST_P(LoaderAccepts, SameWhenTraced) {
    const Accepted& c = GetParam();
    TempDir dir;
    const std::string path = dir.write("bank.txt", c.bytes);
    TopicBank plain, traced;
    // The base class serves as it is, since handing over a trace is what switches the way texts
    // are read; the events themselves are tested with Recorder.
    tutor::BankTrace trace;
    tutor::ReadTopicBank(path, plain);
    tutor::ReadTopicBank(path, traced, &trace);
    EXPECT_EQ(traced.QuestionCount, plain.QuestionCount);
    ASSERT_EQ(traced.BlocksRead, plain.BlocksRead);
    // Compares every block read, not just the one the case names, so a text that swallowed or lost
    // a line shows in the blocks after it too.
    for (int b = 1; b <= plain.BlocksRead; ++b) {
        const tutor::TTest &p = plain.Tests[b], &t = traced.Tests[b];
        EXPECT_EQ(t.Question, p.Question) << "block " << b;
        ASSERT_EQ(t.StatementCount, p.StatementCount) << "block " << b;
        for (int k = 1; k <= p.StatementCount; ++k) {
            EXPECT_EQ(t.Statements[k].Text, p.Statements[k].Text) << "block " << b << " statement " << k;
            EXPECT_EQ(t.Statements[k].Answer, p.Statements[k].Answer) << "block " << b << " statement " << k;
        }
        ASSERT_EQ(t.OptionCount, p.OptionCount) << "block " << b;
        for (int j = 1; j <= p.OptionCount; ++j) EXPECT_EQ(t.Options[j], p.Options[j]) << "block " << b;
    }
}

// A question text of many numbered lines, over 100 KB joined.
struct LongText {
    // The same text twice: as it stands in the file, and as the loader must return it with the
    // line endings gone. Joined it is 172,890 bytes, and 12,000 more in the file.
    std::string lines, joined;
    LongText() {
        for (int i = 0; i < 6000; ++i) {
            // The number makes each line different, so a line that is lost, repeated or out of
            // place changes the joined text.
            const std::string l = "line " + std::to_string(i) + " of a long question;";
            lines += l + "\r\n";
            joined += l;
        }
    }
};

// Each row gives the name, the file's bytes, the head, the blocks read, the block to check, and
// then that block's text, statements and options.
std::vector<Accepted> AcceptedCases() {
    // The second half of a block, from the option count to the separator, for rows that write out
    // only the first half.
    const std::string ab = Lines({"2", "a", "b", ""});
    const LongText text;
    // The line after the last option is taken as the separator whatever it holds, so 300,000
    // equals signs do as well as an empty line.
    const std::string longSeparator(300000, '=');  // far more after the long text than in it
    // The head limits nothing: "3" before five blocks still reads five. Only a line that is
    // exactly "-" ends a text, so "- " is joined in and gives "Q- ", whereas "-\r" ends it because
    // the lone CR is dropped first. In CtrlZInsideAText the three lines read as "Q", "" and
    // "more", which join to "Qmore". Counts follow the integer rules, so "$A" asks for ten
    // options.
    return {
        {"LongTextOfManyLines",
         Lines({"2"}) + text.lines + Lines({"-", "1", "s.a"}) + ab + Blocks(1),
         2,
         2,
         1,
         text.joined,
         {{"s", "a"}},
         {"a", "b"}},
        {"LongTextBeforeMuchMore",
         Lines({"2"}) + text.lines + Lines({"-", "1", "s.a", "2", "a", "b", longSeparator}) + Blocks(1),
         2,
         2,
         1,
         text.joined,
         {{"s", "a"}},
         {"a", "b"}},
        {"LongLastTextUnfinished", Lines({"2"}) + Blocks(1) + text.lines, 2, 1, 1, "Q1", {{"s", "a"}}, {"a", "b"}},
        {"LayoutExample",
         Lines({"1", cp1251("Определите вид"), cp1251(" понятия:"), "-", "2", cp1251("Москва.единичное"),
                cp1251("Планета.общее"), "3", cp1251("единичное"), cp1251("общее"), cp1251("пустое"), ""}),
         1,
         1,
         1,
         cp1251("Определите вид понятия:"),
         {{cp1251("Москва"), cp1251("единичное")}, {cp1251("Планета"), cp1251("общее")}},
         {cp1251("единичное"), cp1251("общее"), cp1251("пустое")}},
        {"SplitsAtTheLastFullStop",
         Lines({"1", "Q", "-", "1", "e.g. this one.yes"}) + ab,
         1,
         1,
         1,
         "Q",
         {{"e.g. this one", "yes"}},
         {"a", "b"}},
        {"TrailingFullStopGivesAnEmptyAnswer",
         Lines({"1", "Q", "-", "1", "Statement."}) + ab,
         1,
         1,
         1,
         "Q",
         {{"Statement", ""}},
         {"a", "b"}},
        {"NoFullStopKeepsTheWholeLine",
         Lines({"1", "Q", "-", "1", "No stop here"}) + ab,
         1,
         1,
         1,
         "Q",
         {{"No stop here", ""}},
         {"a", "b"}},
        {"BlanksAroundTheFullStopKept",
         Lines({"1", " Q ", "-", "1", " s . a "}) + Lines({"1", " a ", ""}),
         1,
         1,
         1,
         " Q ",
         {{" s ", " a "}},
         {" a "}},
        {"TextLinesJoinedWithNothing",
         Lines({"1", "ab", "cd", "", "ef", "-", "1", "s.a"}) + ab,
         1,
         1,
         1,
         "abcdef",
         {{"s", "a"}},
         {"a", "b"}},
        {"HyphenBlankDoesNotEndTheText",
         Lines({"1", "Q", "- ", "-", "1", "s.a"}) + ab,
         1,
         1,
         1,
         "Q- ",
         {{"s", "a"}},
         {"a", "b"}},
        {"HyphenRightAfterABlockGivesAnEmptyText",
         Lines({"2"}) + Block("Q1") + Lines({"-", "1", "t.b"}) + ab,
         2,
         2,
         2,
         "",
         {{"t", "b"}},
         {"a", "b"}},
        {"PlusAndDollarCounts",
         Lines({"+1 questions", "Q", "-", "+3", "s1.a", "s2.b", "s3.j", "$A", "a", "b", "c", "d", "e", "f", "g", "h",
                "i", "j", ""}),
         1,
         1,
         1,
         "Q",
         {{"s1", "a"}, {"s2", "b"}, {"s3", "j"}},
         {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"}},
        {"RestOfCountLinesIgnored",
         Lines({"1 (one)", "Q", "-", "1 statement", "s.a", "2 options"}) + Lines({"a", "b", ""}),
         1,
         1,
         1,
         "Q",
         {{"s", "a"}},
         {"a", "b"}},
        // The separator is missing, so block 2's first text line goes for one.
        {"MissingSeparatorLosesTheNextFirstLine",
         Lines({"2", "Q1", "-", "1", "s.a", "2", "a", "b", "Lost", "Kept", "-", "1", "t.b"}) + ab,
         2,
         2,
         2,
         "Kept",
         {{"t", "b"}},
         {"a", "b"}},
        {"HeadAboveTheBlocksRead", Lines({"5"}) + Blocks(2), 5, 2, 2, "Q2", {{"s", "a"}}, {"a", "b"}},
        {"HeadBelowTheBlocksRead", Lines({"3"}) + Blocks(5), 3, 5, 5, "Q5", {{"s", "a"}}, {"a", "b"}},
        {"TenBlocks", Lines({"10"}) + Blocks(10), 10, 10, 10, "Q10", {{"s", "a"}}, {"a", "b"}},
        // A block that reaches the end before its "-" is dropped, also when
        // it is only empty lines; more than 10 blocks is no refusal then.
        {"UnfinishedLastBlockDropped",
         Lines({"2"}) + Blocks(1) + Lines({"Q2", "s.a"}),
         2,
         1,
         1,
         "Q1",
         {{"s", "a"}},
         {"a", "b"}},
        {"TrailingEmptyLinesDropped",
         Lines({"10"}) + Blocks(10) + Lines({"", "", ""}),
         10,
         10,
         10,
         "Q10",
         {{"s", "a"}},
         {"a", "b"}},
        {"NoSeparatorNorLineEndAtTheEnd",
         Lines({"1", "Q", "-", "1", "s.a", "2", "a"}) + "b",
         1,
         1,
         1,
         "Q",
         {{"s", "a"}},
         {"a", "b"}},
        // The end-of-file test comes only before a block: lines after it
        // read as empty.
        {"OptionsPastTheEndAreEmpty",
         Lines({"1", "Q", "-", "1", "s.a", "3", "a"}),
         1,
         1,
         1,
         "Q",
         {{"s", "a"}},
         {"a", "", ""}},
        // A Ctrl+Z with text after it inside a text costs the rest of its
        // line, not the block; where a block would start it ends the file.
        {"CtrlZInsideAText",
         Lines({"1", "Q\x1Alost", "\x1A", "more", "-", "1", "s.a"}) + ab,
         1,
         1,
         1,
         "Qmore",
         {{"s", "a"}},
         {"a", "b"}},
        {"LoneCrInsideALongText",
         Lines({"1"}) + text.lines + "x\ry\r\n" + text.lines + Lines({"-", "1", "s.a"}) + ab,
         1,
         1,
         1,
         text.joined + "xy" + text.joined,
         {{"s", "a"}},
         {"a", "b"}},
        {"LfOnlyText", "1\nab\ncd\n-\n1\ns.a\n2\na\nb\n", 1, 1, 1, "abcd", {{"s", "a"}}, {"a", "b"}},
        {"DashBeforeLoneCrEndsTheText",
         Lines({"1", "Q", "-\r", "1", "s.a"}) + ab,
         1,
         1,
         1,
         "Q",
         {{"s", "a"}},
         {"a", "b"}},
        {"CtrlZBeforeABlockEndsTheFile",
         Lines({"2"}) + Blocks(1) + "\x1A" + Block("Q2"),
         2,
         1,
         1,
         "Q1",
         {{"s", "a"}},
         {"a", "b"}},
    };
}

// Each row runs through both tests of the suite, plain and traced, so a new row covers both ways
// of reading.
INSTANTIATE_TEST_SUITE_P(Format, LoaderAccepts, ::testing::ValuesIn(AcceptedCases()),
                         [](const auto& info) { return std::string(info.param.name); });

struct Refused {
    const char* name;
    std::string bytes;
    // 0 when the refusal concerns the file as a whole; the message then names no question.
    int block;
    std::string reason;  // UTF-8, part of the message
};

class LoaderRefuses : public ::testing::TestWithParam<Refused> {};

// Only BankError is caught. An IoError would fail the test, which keeps a bank refused for its
// content apart from one that could not be read.
TEST_P(LoaderRefuses, NamesFileBlockAndReason) {
    const Refused& c = GetParam();
    TempDir dir;
    const std::string path = dir.write("bank.txt", c.bytes);
    TopicBank bank;
    try {
        tutor::ReadTopicBank(path, bank);
        FAIL() << "accepted";
    } catch (const BankError& e) {
        EXPECT_EQ(e.file(), path);
        EXPECT_EQ(e.block(), c.block);
        // The reason is searched for as a part, so a row may give just the words that matter;
        // MessageInFull compares one message whole.
        EXPECT_NE(e.reason().find(c.reason), std::string::npos) << e.what();
        const std::string where = c.block > 0 ? "вопрос " + std::to_string(c.block) + ": " : "";
        // rfind with position 0 can match only at the very start, so this checks that the message
        // begins with the file and, if there is one, the question number.
        EXPECT_EQ(std::string(e.what()).rfind("Файл «" + path + "» не принят: " + where, 0), 0u) << e.what();
    }
}

// A count read past the end is 0, so an empty file is refused like a head of 0, and a file ending
// after the "-" like a statement count of 0. OnlyTheHead ends before any block starts and reports
// block 0; with empty lines after the head, block 1 has begun and is the one named. ElevenBlocks
// completes its eleventh block, unlike the accepted bank with ten blocks and trailing empty lines.
std::vector<Refused> RefusedCases() {
    const std::string ab = Lines({"2", "a", "b", ""});
    return {
        {"HeadZero", Lines({"0"}) + Blocks(2), 0, "число вопросов в начале файла 0"},
        {"HeadNegative", Lines({"-1"}) + Blocks(2), 0, "число вопросов в начале файла -1"},
        {"EmptyFile", "", 0, "число вопросов в начале файла 0"},
        {"OnlyTheHead", Lines({"3"}), 0, "нет ни одного вопроса"},
        {"OnlyAnUnfinishedBlock", Lines({"1", "Q", "s.a"}), 1, "полных вопросов нет"},
        {"OnlyEmptyLinesAfterTheHead", Lines({"1", "", ""}), 1, "полных вопросов нет"},
        {"ElevenBlocks", Lines({"10"}) + Blocks(11), 11, "больше 10 вопросов"},
        {"StatementCountZero", Lines({"2"}) + Blocks(1) + Lines({"Q2", "-", "0"}) + ab, 2,
         "число утверждений 0 вне пределов 1–10"},
        {"StatementCountEleven", Lines({"2"}) + Blocks(1) + Lines({"Q2", "-", "11"}) + ab, 2,
         "число утверждений 11 вне пределов 1–10"},
        {"StatementCountNegative", Lines({"1", "Q", "-", "-2"}) + ab, 1, "число утверждений -2 вне пределов 1–10"},
        {"FileEndsAfterTheHyphen", Lines({"1", "Q", "-"}), 1, "число утверждений 0 вне пределов 1–10"},
        {"OptionCountZero", Lines({"2"}) + Blocks(2) + Lines({"Q3", "-", "1", "s.a", "0", ""}), 3,
         "число вариантов ответа 0 вне пределов 1–10"},
        {"OptionCountEleven", Lines({"1", "Q", "-", "1", "s.a", "$B", "a"}), 1,
         "число вариантов ответа 11 вне пределов 1–10"},
    };
}

INSTANTIATE_TEST_SUITE_P(Limits, LoaderRefuses, ::testing::ValuesIn(RefusedCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LoaderRefusal, MessageInFull) {
    TempDir dir;
    // Two good blocks come first, so the 12 is met in block 3 and the message has to name that
    // one.
    const std::string bytes = Lines({"3"}) + Blocks(2) + Lines({"Q3", "-", "12"});
    const std::string path = dir.write("bank.txt", bytes);
    TopicBank bank;
    try {
        tutor::ReadTopicBank(path, bank);
        FAIL() << "accepted";
    } catch (const BankError& e) {
        // Compares every byte, the closing full stop included, which the prefix and part checks
        // above leave open.
        EXPECT_STREQ(e.what(),
                     ("Файл «" + path + "» не принят: вопрос 3: число утверждений 12 вне пределов 1–10.").c_str());
    }
}

struct IoCase {
    const char* name;
    std::string bytes;  // written as bank.txt unless the path below is used
    // The path that is loaded, relative to the temporary folder.
    std::string relPath;
    int code;
};

class LoaderIoErrors : public ::testing::TestWithParam<IoCase> {};

// bank.txt is written for every row; the first two rows then load a different path, so the file
// exists but is not the one asked for.
TEST_P(LoaderIoErrors, RaiseTheRuntimeCode) {
    const IoCase& c = GetParam();
    TempDir dir;
    dir.write("bank.txt", c.bytes);
    TopicBank bank;
    try {
        tutor::ReadTopicBank(dir / c.relPath, bank);
        FAIL() << "accepted";
    } catch (const IoError& e) {
        EXPECT_EQ(e.code(), c.code);
    }
}

// A file absent from an existing folder and a file in an absent folder give different codes. The
// other rows put an unreadable number in each of the three places where the loader reads one: the
// head, the statement count and the option count.
INSTANTIATE_TEST_SUITE_P(
    Files, LoaderIoErrors,
    ::testing::Values(IoCase{"MissingFile", "", "none.txt", tutor::kFileNotFound},
                      IoCase{"MissingFolder", "", "none/bank.txt", tutor::kInvalidFilename},
                      IoCase{"BadHead", Lines({"two"}) + Blocks(2), "bank.txt", tutor::kInvalidNumeric},
                      IoCase{"BadStatementCount", Lines({"2"}) + Blocks(1) + Lines({"Q2", "-", "1x"}), "bank.txt",
                             tutor::kInvalidNumeric},
                      IoCase{"BadOptionCount", Lines({"1", "Q", "-", "1", "s.a", "0x"}), "bank.txt",
                             tutor::kInvalidNumeric}),
    [](const auto& info) { return std::string(info.param.name); });

// The bank checker is built on these events.
struct Recorder : tutor::BankTrace {
    using Event = std::tuple<tutor::LineNo, LineRole, int, int, std::string>;
    // Line number, role, block, index and bytes, in the order the loader told them.
    std::vector<Event> events;
    // Pairs of the line where the block began and its number.
    std::vector<std::pair<int, int>> unfinished;
    std::vector<int> loneCRs;
    void line(tutor::LineNo lineNo, LineRole role, int block, int index, const std::string& bytes) override {
        // The tuple holds a std::string, so the bytes are copied and stay valid after the call
        // returns.
        events.emplace_back(lineNo, role, block, index, bytes);
    }
    void unfinishedBlock(tutor::LineNo lineNo, int block) override { unfinished.emplace_back(lineNo, block); }
    void loneCR(tutor::LineNo lineNo) override { loneCRs.push_back(lineNo); }
};

// One bank that meets every role: two complete blocks and the start of a third, 21 lines in all.
TEST(LoaderTrace, EveryLineWithItsRoleBlockAndIndex) {
    TempDir dir;
    // "b\rc" is the tenth line, and its CR is dropped, so the event carries "bc" and loneCR hears
    // 10. The line with only a tab follows the separator and belongs to the text of block 2.
    const std::string bytes = Lines({"2",  "Which", " one?", "-", "2",   "x.a", "y.b", "2",   "a", "b\rc", "",
                                     "\t", "Q2",    "-",     "1", "z.a", "1",   "a",   "sep", "",  ""});
    Recorder r;
    TopicBank bank;
    tutor::ReadTopicBank(dir.write("bank.txt", bytes), bank, &r);

    using R = LineRole;
    // The head has block 0. Count lines carry no bytes, because they are read as integers. The
    // index runs from 1 for statements and options and is 0 for the other roles.
    const std::vector<Recorder::Event> expected = {
        {1, R::Head, 0, 0, ""},
        {2, R::QuestionText, 1, 0, "Which"},
        {3, R::QuestionText, 1, 0, " one?"},
        {4, R::QuestionEnd, 1, 0, "-"},
        {5, R::StatementCount, 1, 0, ""},
        {6, R::Statement, 1, 1, "x.a"},
        {7, R::Statement, 1, 2, "y.b"},
        {8, R::OptionCount, 1, 0, ""},
        {9, R::Option, 1, 1, "a"},
        {10, R::Option, 1, 2, "bc"},
        {11, R::Separator, 1, 0, ""},
        {12, R::QuestionText, 2, 0, "\t"},
        {13, R::QuestionText, 2, 0, "Q2"},
        {14, R::QuestionEnd, 2, 0, "-"},
        {15, R::StatementCount, 2, 0, ""},
        {16, R::Statement, 2, 1, "z.a"},
        {17, R::OptionCount, 2, 0, ""},
        {18, R::Option, 2, 1, "a"},
        {19, R::Separator, 2, 0, "sep"},
        {20, R::QuestionText, 3, 0, ""},
        {21, R::QuestionText, 3, 0, ""},
    };
    EXPECT_EQ(r.events, expected);
    EXPECT_EQ(r.unfinished, (std::vector<std::pair<int, int>>{{20, 3}}));
    EXPECT_EQ(r.loneCRs, std::vector<int>{10});
    // Block 3 was traced but is not counted, as it never reached its "-".
    EXPECT_EQ(bank.BlocksRead, 2);
}

TEST(LoaderTrace, BadIntegerReportedAtItsLineBeforeTheError) {
    TempDir dir;
    Recorder r;
    TopicBank bank;
    const std::string path = dir.write("bank.txt", Lines({"1", "Q", "-", "", "three", "s.a"}));
    EXPECT_THROW(tutor::ReadTopicBank(path, bank, &r), IoError);
    // Asserted because back() on an empty vector is undefined.
    ASSERT_FALSE(r.events.empty());
    EXPECT_EQ(r.events.back(), (Recorder::Event{5, LineRole::StatementCount, 1, 0, ""}));
}

// The order of the table matters: the first two entries are the concept topics. The test name is
// compared in its converted form, the path with the literal as written here.
TEST(TopicVariants, NamesPathsAndTopics) {
    const char* names[4] = {"Понятие_Вариант№1", "Понятие_Вариант№2", "Суждение_Вариант№1", "Суждение_Вариант№2"};
    for (int i = 0; i < 4; ++i) {
        const tutor::TopicVariant& v = tutor::kTopicVariants[i];
        EXPECT_EQ(v.testName, cp1251(names[i]));
        EXPECT_EQ(v.path, std::string("Тесты/") + names[i] + ".txt");
        EXPECT_EQ(v.conceptTopic, i < 2) << names[i];
    }
}

// --- LoadTasks: a bank that fails or is refused changes nothing ----------

// Everything the run and the screen hold, as one comparable text.
std::string Snapshot(const tutor::TestRuns& runs, const tutor::fake::View& v) {
    // The "|" between values keeps neighbours from running together: without it 1 and 12 would
    // look the same as 11 and 2.
    std::string s;
    const tutor::TestRunState& st = runs.state();
    s += std::to_string(st.QuestionNo) + "|" + std::to_string(st.StatementNo) + "|" + std::to_string(st.RightCount) +
         "|" + std::to_string(st.Score) + "|" + std::to_string(st.QuestionCount) + "|" +
         std::to_string(st.ConceptTopic) + "|" + st.TestName + "|" + st.Grade + "\n";
    // Goes up to the maximum and not to QuestionCount, so a question written beyond the running
    // test's own would show as well.
    for (int i = 1; i <= tutor::kMaxTopicQuestions; ++i) {
        const tutor::TTest& t = runs.tests()[i];
        s += t.Question + "|" + std::to_string(t.StatementCount) + "|" + std::to_string(t.OptionCount);
        // Walks the whole array, including slots above StatementCount, to catch leftovers of a
        // half-read bank.
        for (const auto& st2 : t.Statements) s += "|" + st2.Text + "." + st2.Answer;
        for (const auto& o : t.Options) s += "|" + o;
        s += "\n";
    }
    for (const auto& l : v.labels)
        s += l.caption + "|" + std::to_string(l.width) + "|" + std::to_string(l.left) + "|" +
             std::to_string(l.visible) + "\n";
    for (const auto& b : v.buttons)
        s += b.caption + "|" + std::to_string(b.left) + "|" + std::to_string(b.top) + "|" + std::to_string(b.visible) +
             "|" + std::to_string(b.checked) + "\n";
    for (const auto& t : v.timers) s += std::to_string(t.enabled) + "|" + std::to_string(t.tag) + "\n";
    // Of the message boxes only the number is taken, which is enough to show that a failed load
    // opened none.
    s += std::to_string(v.diagramVisible) + "|" + std::to_string(v.buttonsCreated) + "|" +
         std::to_string(v.boxes.size()) + "\n";
    return s;
}

struct FailedLoad {
    const char* name;
    // Written to bad.txt for every row; rows whose relPath names something else never load it.
    std::string bytes;
    std::string relPath;
    bool refusal;  // BankError rather than IoError
};

class LoadTasksFails : public ::testing::TestWithParam<FailedLoad> {};

// Fails a load in the middle of a running test, checks that nothing changed, then plays the test
// to its end to show that it still works and not merely looks the same.
TEST_P(LoadTasksFails, RunningTestGoesOnUnderItsOwnName) {
    const FailedLoad& c = GetParam();
    TempDir dir;
    tutor::fake::View view;
    tutor::TestRuns runs(view);
    // Set before the test can finish, so the result goes to the temporary folder, where it is read
    // back below.
    runs.setResultsLogPath(dir.write("log.txt", ""));

    // Test "A", judgment, question 1 on screen with its answer clicked and
    // the delay half run.
    const std::string running =
        Lines({"2", "A1", "-", "1", "s.b", "3", "a", "b", "c", "", "A2", "-", "1", "t.c", "3", "a", "b", "c", ""});
    // The failing load below asks for "B" and true instead of "A" and false, so a name or topic
    // kept too early would change the snapshot.
    runs.LoadTasks("A", dir.write("a.txt", running), false);
    view.click(runs, 2);
    runs.Timer1Timer();
    // Taken after the click and the first tick, so the checked button and the timer's progress are
    // part of what must survive.
    const std::string before = Snapshot(runs, view);

    dir.write("bad.txt", c.bytes);
    if (c.refusal) {
        EXPECT_THROW(runs.LoadTasks("B", dir / c.relPath, true), BankError);
    } else {
        EXPECT_THROW(runs.LoadTasks("B", dir / c.relPath, true), IoError);
    }
    EXPECT_EQ(Snapshot(runs, view), before);

    // Runs out the rest of the delay, which brings up question 2. Its answer "c" is the third
    // option, hence the click on 3.
    view.elapse(runs, tutor::TimerId::Timer1);
    view.click(runs, 3);
    view.elapse(runs, tutor::TimerId::Timer1);
    // The run ends with a single box. It is asserted first, since the score and the log mean
    // little if the test never finished.
    ASSERT_EQ(view.boxes.size(), 1u);
    // Both answers count, "b" clicked before the failed load and "c" after it.
    EXPECT_EQ(runs.state().Score, 2);
    const std::string log = dir.read("log.txt");
    // The line ending is part of the search, so a longer name that only starts with "A" would not
    // match.
    EXPECT_NE(log.find(std::string(tutor::texts::kLogTestName) + "A\r\n"), std::string::npos);
    EXPECT_EQ(log.find(std::string(tutor::texts::kLogTestName) + "B"), std::string::npos);
}

// Some rows fail only after good blocks have been read. Those would give away a loader that wrote
// into the running test's questions before the whole bank was accepted.
INSTANTIATE_TEST_SUITE_P(
    Banks, LoadTasksFails,
    ::testing::Values(FailedLoad{"MissingFile", "", "none.txt", false},
                      FailedLoad{"MissingFolder", "", "none/bad.txt", false},
                      FailedLoad{"BadHead", Lines({"x"}) + Blocks(1), "bad.txt", false},
                      FailedLoad{"BadCountAfterAGoodBlock", Lines({"3"}) + Blocks(2) + Lines({"Q3", "-", "?"}),
                                 "bad.txt", false},
                      FailedLoad{"HeadZero", Lines({"0"}) + Blocks(2), "bad.txt", true},
                      FailedLoad{"ElevenBlocks", Lines({"10"}) + Blocks(11), "bad.txt", true},
                      FailedLoad{"OptionCountEleven", Lines({"3"}) + Blocks(2) + Lines({"Q3", "-", "1", "s.a", "11"}),
                                 "bad.txt", true},
                      FailedLoad{"NoCompleteBlock", Lines({"1", "Q"}), "bad.txt", true}),
    [](const auto& info) { return std::string(info.param.name); });

// Loads a shorter bank over a longer one, with different names and topics, so each value checked
// below must come from the second load.
TEST(LoadTasks, TakesOverOnlyTheBlocksRead) {
    TempDir dir;
    tutor::fake::View view;
    tutor::TestRuns runs(view);
    runs.setResultsLogPath(dir.write("log.txt", ""));

    runs.LoadTasks("A", dir.write("a.txt", Lines({"3"}) + Blocks(3)), true);
    // The head says 9 but only two blocks follow.
    runs.LoadTasks("B", dir.write("b.txt", Lines({"9"}) + Block("B1") + Block("B2")), false);

    EXPECT_EQ(runs.tests()[1].Question, "B1");
    EXPECT_EQ(runs.tests()[2].Question, "B2");
    EXPECT_EQ(runs.tests()[3].Question, "Q3");  // never reached: the run ends at block 2
    // The blocks read, not the 9 from the head; with 9 the run would go on into "Q3" left over
    // from the first bank.
    EXPECT_EQ(runs.state().QuestionCount, 2);
    EXPECT_EQ(runs.state().TestName, "B");
    EXPECT_FALSE(runs.state().ConceptTopic);
    EXPECT_EQ(runs.state().QuestionNo, 1);
    EXPECT_EQ(runs.state().StatementNo, 1);
}

}  // namespace
