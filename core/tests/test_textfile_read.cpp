// The text-file runtime's reading: lines and integers byte for byte, and
// what the observer hears.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "core/textfile.h"
#include "testsupport/temp_dir.h"

using tutor::IoError;
using tutor::TestFile;
using tutor::testutil::TempDir;

namespace {

// Keeps the line numbers in the order they are told, repeats included, so comparing a whole vector
// checks how often and in what order a byte was reported, not only that it was.
struct Counts : tutor::ReadObserver {
    std::vector<int> loneCRs, ctrlZs;
    void loneCR(tutor::LineNo lineNo) override { loneCRs.push_back(lineNo); }
    void ctrlZInside(tutor::LineNo lineNo) override { ctrlZs.push_back(lineNo); }
};

// ---- lines -----------------------------------------------------------------

struct LineCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;  // read while !eof()
    // Line numbers start at 1. A line with several lone CRs is listed once for each of them, a
    // line with several Ctrl+Zs only once.
    std::vector<int> loneCRs, ctrlZs;
};
// GoogleTest finds this overload by argument-dependent lookup and names the case in a failure;
// without it the raw bytes of the object would be dumped.
void PrintTo(const LineCase& c, std::ostream* os) {
    *os << c.name;
}

class Lines : public ::testing::TestWithParam<LineCase> {};

TEST_P(Lines, ReadUntilEofThenEmptyLines) {
    const LineCase& c = GetParam();
    TempDir dir;
    TestFile f;
    Counts seen;
    // Set before the open, so that a report made as early as the first byte is recorded too.
    f.setObserver(&seen);
    f.openRead(dir.write("f.txt", c.bytes));
    // The size cap lets at most five lines too many through: a reader whose eof() stayed false
    // would fail the comparison below instead of looping for ever.
    std::vector<std::string> got;
    while (!f.eof() && got.size() < c.lines.size() + 5) got.push_back(f.readLine());
    EXPECT_EQ(got, c.lines);
    // Past the end: empty lines, no error, still at the end.
    EXPECT_EQ(f.readLine(), "");
    // The second read shows that the first one past the end left the reader in the same state.
    EXPECT_EQ(f.readLine(), "");
    EXPECT_TRUE(f.eof());
    EXPECT_EQ(seen.loneCRs, c.loneCRs);
    EXPECT_EQ(seen.ctrlZs, c.ctrlZs);
    f.close();
    EXPECT_FALSE(f.isOpen());
}

// kLong and kZRun must stay above kLineCases: globals of one source file are initialised in the
// order they are defined, and the table copies both.
const std::string kLong(200000, 'x');
// The reader can't tell what a Ctrl+Z means until it sees what follows the whole run: the end of
// the file makes it the end, anything else makes it a stop inside a line. LongCtrlZRun and
// LongCtrlZRunThenText test both outcomes.
const std::string kZRun(70000, '\x1A');

const std::vector<LineCase> kLineCases = {
    LineCase{"CrLf", "a\r\nb\r\n", {"a", "b"}, {}, {}},
    LineCase{"Lf", "a\nb\n", {"a", "b"}, {}, {}},
    LineCase{"NoFinalEnding", "a\r\nb", {"a", "b"}, {}, {}},
    LineCase{"Empty", "", {}, {}, {}},
    LineCase{"EmptyLines", "\r\n\n\r\n", {"", "", ""}, {}, {}},
    LineCase{"LoneCrDropped", "a\rb\r\nc", {"ab", "c"}, {1}, {}},
    LineCase{"CrBeforeCrLf", "a\r\r\nb\r", {"a", "b"}, {1, 2}, {}},
    LineCase{"NoTrimNulHighBytes", std::string(" a\0\xE9\t \r\n", 8), {std::string(" a\0\xE9\t ", 6)}, {}, {}},
    LineCase{"TrailingCtrlZ", "a\r\nb\r\n\x1A", {"a", "b"}, {}, {}},
    LineCase{"TrailingCtrlZRun", "a\r\nb\x1A\x1A\x1A", {"a", "b"}, {}, {}},
    LineCase{"LongCtrlZRun", "a\n" + kZRun, {"a"}, {}, {}},
    LineCase{"CtrlZInsideSkipsRestOfLine",
             "ab\x1A"
             "cd\r\nef\r\n",
             {"ab", "ef"},
             {},
             {1}},
    LineCase{"CtrlZInsideLastLine",
             "ab\x1A"
             "cd",
             {"ab"},
             {},
             {1}},
    LineCase{"LongCtrlZRunThenText", "a" + kZRun + "b\nc", {"a", "c"}, {}, {1}},
    LineCase{"LongLine", kLong + "\r\n" + kLong, {kLong, kLong}, {}, {}},
    LineCase{"MixedStops", "abcdefg\r\nh\rijklmn\x1Aop\nqrs\r\n\r\n", {"abcdefg", "hijklmn", "qrs", ""}, {2}, {2}},
};

// The case name becomes part of the test name, so it must be unique in the table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Bytes, Lines, ::testing::ValuesIn(kLineCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TextFile, CtrlZAtLineStartEndsFileButMoreCanBeRead) {
    TempDir dir;
    TestFile f;
    Counts seen;
    f.setObserver(&seen);
    f.openRead(dir.write("f.txt",
                         "a\r\n\x1A"
                         "b\r\nc\r\n"));
    EXPECT_EQ(f.readLine(), "a");
    EXPECT_TRUE(f.eof());  // where a block would start, the file ends
    // Asking again gives the same answer because eof() consumes nothing; the count below also
    // shows that it doesn't report twice.
    EXPECT_TRUE(f.eof());
    // Told at once: a loader that stops here never reads on to it.
    EXPECT_EQ(seen.ctrlZs, std::vector<int>{2});
    EXPECT_EQ(f.readLine(), "");  // consumes the Ctrl+Z and the rest of its line
    EXPECT_FALSE(f.eof());
    EXPECT_EQ(f.readLine(), "c");
    EXPECT_TRUE(f.eof());
    EXPECT_EQ(seen.ctrlZs, std::vector<int>{2});  // the same Ctrl+Z once
}

// What the observer hears when a bank's integer line is read and then its
// lines up to where eof() stops, as the loaders do.
struct ObservedCase {
    const char* name;
    std::string bytes;
    std::vector<int> loneCRs, ctrlZs;
};
void PrintTo(const ObservedCase& c, std::ostream* os) {
    *os << c.name;
}

class Observed : public ::testing::TestWithParam<ObservedCase> {};

// The integer read, the line reads and eof() can each come upon a CR or a Ctrl+Z, so this checks
// that they share one record of what was already told.
TEST_P(Observed, EveryDroppedOrStoppingByteIsToldOnce) {
    const ObservedCase& c = GetParam();
    TempDir dir;
    TestFile f;
    Counts seen;
    f.setObserver(&seen);
    f.openRead(dir.write("f.txt", c.bytes));
    f.readIntLine();
    // The guard ends the loop after ten lines should eof() never turn true; the longest case here
    // needs far fewer.
    for (int guard = 0; !f.eof() && guard < 10; ++guard) f.readLine();
    // One more question at the stopping place: the Ctrl+Z that ended the loop must not be told a
    // second time.
    f.eof();
    EXPECT_EQ(seen.loneCRs, c.loneCRs);
    EXPECT_EQ(seen.ctrlZs, c.ctrlZs);
}

INSTANTIATE_TEST_SUITE_P(Bytes, Observed,
                         ::testing::Values(ObservedCase{"Clean", "7\r\na\r\n", {}, {}},
                                           ObservedCase{"CtrlZAtLineStartStopsTheReading",
                                                        "7\r\na\r\n\x1A"
                                                        "b\r\n",
                                                        {},
                                                        {3}},
                                           ObservedCase{"CtrlZRunAtLineStartThenText", "7\r\n\x1A\x1A\r\n", {}, {2}},
                                           ObservedCase{"TrailingCtrlZRunIsTheEnd", "7\r\na\r\n\x1A\x1A", {}, {}},
                                           ObservedCase{"CtrlZInNumberLine", "7 \x1A x\r\na\r\n", {}, {1}},
                                           ObservedCase{"CtrlZBeforeNumber",
                                                        "\x1A"
                                                        "7\r\na\r\n",
                                                        {},
                                                        {1}},
                                           ObservedCase{"TwoCtrlZsInOneLineOnce",
                                                        "7\r\na\x1A"
                                                        "b\x1A"
                                                        "c\r\nd\r\n",
                                                        {},
                                                        {2}},
                                           ObservedCase{"CtrlZsOnTwoLines",
                                                        "7\r\na\x1A"
                                                        "b\r\n\x1A"
                                                        "c\r\n",
                                                        {},
                                                        {2, 3}},
                                           ObservedCase{"CrBeforeNumber", "\r7\r\na\r\n", {1}, {}},
                                           ObservedCase{"CrOnBlankLineBeforeNumber", "\r\n\r\r\n7\r\na", {2}, {}},
                                           ObservedCase{"CrInRestOfNumberLine", "7 \r x\r\na\r\n", {1}, {}},
                                           ObservedCase{"CrBeforeLfEndsNumberLine", "7 \r\r\na", {1}, {}},
                                           ObservedCase{"CrAfterCtrlZInNumberLine", "7\x1A\r x\r\na", {1}, {1}},
                                           ObservedCase{"CrInRestOfLineAfterCtrlZ", "7\r\na\x1A\rb\r\nc", {2}, {2}},
                                           ObservedCase{"CrOnlyLineEndsEachCrOnce", "1\rQ\r-\r", {1, 1, 1}, {}},
                                           ObservedCase{"CrLastByte", "7\r", {1}, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TextFile, LineNumbersCountEveryLineEnding) {
    TempDir dir;
    TestFile f;
    f.openRead(dir.write("f.txt",
                         "a\rb\r\n\n"
                         "c\x1Ax\r\nd"));
    EXPECT_EQ(f.lineNo(), 1);
    f.readLine();
    EXPECT_EQ(f.lastLineNo(), 1);
    EXPECT_EQ(f.lineNo(), 2);
    f.readLine();
    EXPECT_EQ(f.lineNo(), 3);
    f.readLine();  // "c", its rest skipped
    EXPECT_EQ(f.lastLineNo(), 3);
    EXPECT_EQ(f.lineNo(), 4);
    EXPECT_EQ(f.readLine(), "d");
    EXPECT_EQ(f.lastLineNo(), 4);
}

TEST(TextFile, ReadsTheFileAsItWasAtTheOpen) {
    // A bank still being copied in: what was there when it was opened.
    TempDir dir;
    const std::string path = dir.write("f.txt", "a\r\nb");
    TestFile f;
    f.openRead(path);
    EXPECT_EQ(f.readLine(), "a");
    {
        // Appending makes the file "a\r\nbc\r\nd\r\n", so a reader that looked again would return
        // "bc". The inner scope closes the stream, which flushes the new bytes to the file before
        // the next read.
        std::ofstream more(path, std::ios::binary | std::ios::app);
        more << "c\r\nd\r\n";
    }
    EXPECT_EQ(f.readLine(), "b");
    EXPECT_TRUE(f.eof());
}

// ---- integers ----------------------------------------------------------------

struct IntCase {
    const char* name;
    std::string bytes;  // followed by "\r\nnext\r\n" unless it ends the file
    // When set, the read must throw, and value is not looked at.
    bool bad;
    std::int32_t value;
    bool endsFile = false;
};
void PrintTo(const IntCase& c, std::ostream* os) {
    *os << c.name;
}

class Integers : public ::testing::TestWithParam<IntCase> {};

TEST_P(Integers, ValueOrInvalidNumericThenLineSkipped) {
    const IntCase& c = GetParam();
    TempDir dir;
    TestFile f;
    f.openRead(dir.write("f.txt", c.endsFile ? c.bytes : c.bytes + "\r\nnext\r\n"));
    if (c.bad) {
        try {
            f.readIntLine();
            // ADD_FAILURE rather than FAIL, which would return at once: the check below that the
            // line was skipped still runs.
            ADD_FAILURE() << "no error";
        } catch (const IoError& e) {
            EXPECT_EQ(e.code(), 106);
            EXPECT_STREQ(e.what(), "Invalid numeric input");
        }
    } else {
        EXPECT_EQ(f.readIntLine(), c.value);
    }
    if (c.endsFile) {
        EXPECT_TRUE(f.eof());
        // For "5\x1A" the first read gives 5 and stops at the Ctrl+Z; this one finds no number
        // left.
        EXPECT_EQ(f.readIntLine(), 0);  // past the end: 0, no error
    } else {
        // Holds after an error as well, so a caller that catches the exception goes on at the next
        // line.
        EXPECT_EQ(f.readLine(), "next");  // the rest of the number's line was skipped
    }
}

// With 31 zeros in front, the next byte is the 32nd and the last one taken into the token: a "5"
// there gives 5, an "x" there makes the token bad.
const std::string k31Zeros(31, '0');

// A token runs up to a blank, so "3 statements." is 3 but "12abc" is an error. Decimal must fit
// the signed 32-bit range, while hex may fill all 32 bits and wraps: $FFFFFFFF is -1, and
// $100000000 needs a 33rd bit and is refused. Reaching the end before any token gives 0 without an
// error.
INSTANTIATE_TEST_SUITE_P(
    Tokens, Integers,
    ::testing::Values(
        IntCase{"Plain", "12", false, 12}, IntCase{"RestOfLineIgnored", "3 statements. here", false, 3},
        IntCase{"SkipsBlanksControlsAndLineEnds", " \t\r\n\r\n\x01  42", false, 42}, IntCase{"Plus", "+7", false, 7},
        IntCase{"Minus", "-7", false, -7}, IntCase{"MinusZero", "-0", false, 0},
        IntCase{"Max", "2147483647", false, INT32_MAX}, IntCase{"Min", "-2147483648", false, INT32_MIN},
        IntCase{"AboveMax", "2147483648", true, 0}, IntCase{"BelowMin", "-2147483649", true, 0},
        IntCase{"HexDollar", "$1F", false, 31}, IntCase{"HexX", "x1f", false, 31}, IntCase{"HexBigX", "X10", false, 16},
        IntCase{"Hex0x", "0x10", false, 16}, IntCase{"Hex0X", "0XaB", false, 171},
        IntCase{"HexNegative", "-$10", false, -16}, IntCase{"HexAllBitsWraps", "$FFFFFFFF", false, -1},
        IntCase{"HexTopBitWraps", "$80000000", false, INT32_MIN},
        IntCase{"HexLeadingZeros", "$00000000000A", false, 10}, IntCase{"HexOver32Bits", "$100000000", true, 0},
        IntCase{"DollarAlone", "$", true, 0}, IntCase{"ZeroXAlone", "0x", true, 0}, IntCase{"SignAlone", "-", true, 0},
        IntCase{"HexDigitInDecimal", "1A", true, 0}, IntCase{"TextAfterDigits", "12abc def", true, 0},
        IntCase{"Word", "abc", true, 0}, IntCase{"TwoSigns", "+-1", true, 0},
        // A 33-byte run is cut at 32: "0…05" is read, the final "9" is skipped.
        IntCase{"TokenCutAt32", k31Zeros + "59", false, 5}, IntCase{"TokenCutAt32StillBad", k31Zeros + "x9", true, 0},
        IntCase{"StopsAtCtrlZ", "5\x1A", false, 5, true}, IntCase{"EmptyFile", "", false, 0, true},
        IntCase{"OnlyBlankLines", "\r\n  \r\n\t", false, 0, true},
        IntCase{"TrailingCtrlZ", "\r\n\x1A\x1A", false, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The two blank lines are skipped in search of the number, so lastLineNo() is 3, where the 7
// stands, and not 1, where the read began.
TEST(TextFile, IntegerReportsTheLineOfItsNumber) {
    TempDir dir;
    TestFile f;
    f.openRead(dir.write("f.txt", "\n\n  7 x\r\nnext"));
    EXPECT_EQ(f.readIntLine(), 7);
    EXPECT_EQ(f.lastLineNo(), 3);
    EXPECT_EQ(f.lineNo(), 4);
}

}  // namespace
