// The text-file runtime's reading: lines and integers byte for byte, what
// the observer hears, and looking ahead, whatever the size of a read.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "core/tests/temp_dir.h"
#include "core/textfile.h"

using tutor::IoError;
using tutor::TestFile;
using tutor::testutil::TempDir;

namespace {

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
    std::vector<int> loneCRs, ctrlZs;
};
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class Lines : public ::testing::TestWithParam<LineCase> {};

TEST_P(Lines, ReadUntilEofThenEmptyLines) {
    const LineCase& c = GetParam();
    TempDir dir;
    TestFile f;
    Counts seen;
    f.setObserver(&seen);
    f.openRead(dir.write("f.txt", c.bytes));
    std::vector<std::string> got;
    while (!f.eof() && got.size() < c.lines.size() + 5) got.push_back(f.readLine());
    EXPECT_EQ(got, c.lines);
    // Past the end: empty lines, no error, still at the end.
    EXPECT_EQ(f.readLine(), "");
    EXPECT_EQ(f.readLine(), "");
    EXPECT_TRUE(f.eof());
    EXPECT_EQ(seen.loneCRs, c.loneCRs);
    EXPECT_EQ(seen.ctrlZs, c.ctrlZs);
    f.close();
    EXPECT_FALSE(f.isOpen());
}

const std::string kLong(200000, 'x');  // over several read chunks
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
        LineCase{"CtrlZInsideSkipsRestOfLine", "ab\x1A" "cd\r\nef\r\n", {"ab", "ef"}, {}, {1}},
        LineCase{"CtrlZInsideLastLine", "ab\x1A" "cd", {"ab"}, {}, {1}},
        LineCase{"LongCtrlZRunThenText", "a" + kZRun + "b\nc", {"a", "c"}, {}, {1}},
        LineCase{"LongLine", kLong + "\r\n" + kLong, {kLong, kLong}, {}, {}},
    // Each stop right after and right before the edge of a small read.
    LineCase{"StopsAroundEdges", "abcdefg\r\nh\rijklmn\x1Aop\nqrs\r\n\r\n", {"abcdefg", "hijklmn", "qrs", ""}, {2}, {2}},
};

INSTANTIATE_TEST_SUITE_P(Bytes, Lines, ::testing::ValuesIn(kLineCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The same lines whatever the size of a read, so that every line end, CR LF
// pair and Ctrl+Z run falls across the edge of a chunk somewhere.
TEST_P(Lines, SameInEverySizeOfRead) {
    const LineCase& c = GetParam();
    TempDir dir;
    const std::string path = dir.write("f.txt", c.bytes);
    for (std::size_t chunk : {1, 2, 3, 5, 8, 63, 64, 65, 1000}) {
        if (chunk < 64 && c.bytes.size() > 4096) continue;  // a read per byte of a long file is slow
        TestFile f(chunk);
        Counts seen;
        f.setObserver(&seen);
        f.openRead(path);
        std::vector<std::string> got;
        while (!f.eof() && got.size() < c.lines.size() + 5) got.push_back(f.readLine());
        EXPECT_EQ(got, c.lines) << "chunk " << chunk;
        EXPECT_EQ(f.readLine(), "") << "chunk " << chunk;
        EXPECT_TRUE(f.eof()) << "chunk " << chunk;
        EXPECT_EQ(seen.loneCRs, c.loneCRs) << "chunk " << chunk;
        EXPECT_EQ(seen.ctrlZs, c.ctrlZs) << "chunk " << chunk;
    }
}

TEST(TextFile, LineEndsFoundAtEveryOffset) {
    // The end of a line is searched for in blocks: each stopping byte must be
    // seen wherever it falls in a block, and after a long run without one.
    struct Stop {
        const char* name;
        std::string bytes;
        bool splits;      // the text after it is a line of its own
        bool keepsRest;   // the text after it stays in the file
    } stops[] = {{"LF", "\n", true, true}, {"CRLF", "\r\n", true, true},
                 {"LoneCR", "\r", false, true}, {"CtrlZ", "\x1A", false, false}};
    TempDir dir;
    for (std::size_t chunk : {tutor::kReadChunk, std::size_t{7}, std::size_t{64}})
    for (const Stop& stop : stops) {
        for (std::size_t len = 0; len <= 140; ++len) {
            const std::string head(len, 'x');
            TestFile f(chunk);
            f.openRead(dir.write("f.txt", head + stop.bytes + "y\r\n"));
            std::vector<std::string> got;
            while (!f.eof() && got.size() < 4) got.push_back(f.readLine());
            std::vector<std::string> want = {stop.splits ? head : stop.keepsRest ? head + "y" : head};
            if (stop.splits) want.push_back("y");
            if (len == 0 && !stop.keepsRest) want.clear();  // a Ctrl+Z starting a line ends the file here
            EXPECT_EQ(got, want) << stop.name << " after " << len << " bytes, chunk " << chunk;
        }
    }
}

TEST(TextFile, CtrlZAtLineStartEndsFileButMoreCanBeRead) {
    TempDir dir;
    TestFile f;
    Counts seen;
    f.setObserver(&seen);
    f.openRead(dir.write("f.txt", "a\r\n\x1A" "b\r\nc\r\n"));
    EXPECT_EQ(f.readLine(), "a");
    EXPECT_TRUE(f.eof());           // where a block would start, the file ends
    EXPECT_TRUE(f.eof());
    // Told at once: a loader that stops here never reads on to it.
    EXPECT_EQ(seen.ctrlZs, std::vector<int>{2});
    EXPECT_EQ(f.readLine(), "");    // consumes the Ctrl+Z and the rest of its line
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
void PrintTo(const ObservedCase& c, std::ostream* os) { *os << c.name; }

class Observed : public ::testing::TestWithParam<ObservedCase> {};

void checkObserved(const ObservedCase& c, std::size_t chunk) {
    TempDir dir;
    TestFile f(chunk);
    Counts seen;
    f.setObserver(&seen);
    f.openRead(dir.write("f.txt", c.bytes));
    f.readIntLine();
    for (int guard = 0; !f.eof() && guard < 10; ++guard) f.readLine();
    f.eof();
    EXPECT_EQ(seen.loneCRs, c.loneCRs) << "chunk " << chunk;
    EXPECT_EQ(seen.ctrlZs, c.ctrlZs) << "chunk " << chunk;
}

TEST_P(Observed, EveryDroppedOrStoppingByteIsToldOnce) { checkObserved(GetParam(), tutor::kReadChunk); }

TEST_P(Observed, SameInEverySizeOfRead) {
    for (std::size_t chunk : {1, 2, 3, 4}) checkObserved(GetParam(), chunk);
}

INSTANTIATE_TEST_SUITE_P(
    Bytes, Observed,
    ::testing::Values(
        ObservedCase{"Clean", "7\r\na\r\n", {}, {}},
        ObservedCase{"CtrlZAtLineStartStopsTheReading", "7\r\na\r\n\x1A" "b\r\n", {}, {3}},
        ObservedCase{"CtrlZRunAtLineStartThenText", "7\r\n\x1A\x1A\r\n", {}, {2}},
        ObservedCase{"TrailingCtrlZRunIsTheEnd", "7\r\na\r\n\x1A\x1A", {}, {}},
        ObservedCase{"CtrlZInNumberLine", "7 \x1A x\r\na\r\n", {}, {1}},
        ObservedCase{"CtrlZBeforeNumber", "\x1A" "7\r\na\r\n", {}, {1}},
        ObservedCase{"TwoCtrlZsInOneLineOnce", "7\r\na\x1A" "b\x1A" "c\r\nd\r\n", {}, {2}},
        ObservedCase{"CtrlZsOnTwoLines", "7\r\na\x1A" "b\r\n\x1A" "c\r\n", {}, {2, 3}},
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
    f.openRead(dir.write("f.txt", "a\rb\r\n\n" "c\x1Ax\r\nd"));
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

TEST(TextFile, FileThatGrowsWhileReadIsReadOn) {
    // A bank still being copied in: what has come by each read is read.
    for (std::size_t chunk : {tutor::kReadChunk, std::size_t{3}}) {
        TempDir dir;
        const std::string path = dir.write("f.txt", "a\r\nb");
        TestFile f(chunk);
        f.openRead(path);
        EXPECT_EQ(f.readLine(), "a") << "chunk " << chunk;
        EXPECT_EQ(f.bytesAhead(), 1u);
        {
            std::ofstream more(path, std::ios::binary | std::ios::app);
            more << "c\r\n" << std::string(5000, 'd') << "\r\ne";
        }
        EXPECT_EQ(f.readLine(), "bc") << "chunk " << chunk;
        // The size at the open is behind: what has been read counts, and a
        // whole chunk reads all that came.
        if (chunk == tutor::kReadChunk) {
            EXPECT_EQ(f.bytesAhead(), 5003u);
        }
        EXPECT_EQ(f.readLine(), std::string(5000, 'd')) << "chunk " << chunk;
        EXPECT_EQ(f.readLine(), "e") << "chunk " << chunk;
        EXPECT_TRUE(f.eof());
        EXPECT_EQ(f.bytesAhead(), 0u);
    }
}

TEST(TextFile, BytesAheadCountsFromTheSizeAtTheOpen) {
    TempDir dir;
    const std::string body = "12\r\n" + std::string(300000, 'q') + "\r\nz";
    TestFile f(1000);
    f.openRead(dir.write("f.txt", body));
    EXPECT_EQ(f.bytesAhead(), body.size());  // before anything is read
    EXPECT_EQ(f.readIntLine(), 12);
    EXPECT_EQ(f.bytesAhead(), body.size() - 4);
    f.readLine();
    EXPECT_EQ(f.bytesAhead(), 1u);
}

// ---- looking ahead for a line, joining plain lines -----------------------------

struct AheadCase {
    const char* name;
    std::string bytes;     // read from its start
    std::size_t before;    // bytes before the first "-" line, or all of them
    bool found;
};
void PrintTo(const AheadCase& c, std::ostream* os) { *os << c.name; }

class LookAhead : public ::testing::TestWithParam<AheadCase> {};

const std::string kManyLines = [] {
    std::string s;
    for (int i = 0; i < 3000; ++i) s += "text - line " + std::to_string(i) + (i % 3 ? "\r\n" : "\n");
    return s;
}();

TEST_P(LookAhead, FindsTheLineAndReadsAsBefore) {
    const AheadCase& c = GetParam();
    TempDir dir;
    const std::string path = dir.write("f.txt", c.bytes);
    for (std::size_t chunk : {tutor::kReadChunk, std::size_t{1}, std::size_t{5}, std::size_t{100}}) {
        if (chunk < 64 && c.bytes.size() > 4096) continue;  // a read per byte of a long file is slow
        SCOPED_TRACE("chunk " + std::to_string(chunk));
        TestFile f(chunk);
        Counts seen;
        f.setObserver(&seen);
        f.openRead(path);
        bool found = !c.found;
        EXPECT_EQ(f.bytesBeforeLine("-", &found), c.before);
        EXPECT_EQ(found, c.found);
        EXPECT_EQ(f.bytesBeforeLine("-"), c.before);  // asked again: the same, nothing taken
        EXPECT_TRUE(seen.loneCRs.empty() && seen.ctrlZs.empty());  // looking tells nothing
        // The lines read after it are those of a reader that never looked,
        // and those before the "-" never hold more than the bytes before it.
        TestFile plain;
        plain.openRead(path);
        std::size_t text = 0;
        bool dash = false;
        while (!plain.eof() && f.lineNo() < 10000) {
            const std::string want = plain.readLine();
            const std::string got = f.readLine();
            ASSERT_EQ(got, want) << "line " << plain.lastLineNo();
            if (got == "-") dash = true;
            if (!dash) text += got.size();
        }
        EXPECT_TRUE(f.eof());
        EXPECT_LE(text, c.before);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Bytes, LookAhead,
    ::testing::Values(
        AheadCase{"CrLf", "ab\r\ncd\r\n-\r\nx\r\n", 8, true},
        AheadCase{"Lf", "ab\ncd\n-\nx\n", 6, true},
        AheadCase{"FirstLine", "-\r\nx", 0, true},
        AheadCase{"LastLineWithoutEnding", "ab\r\n-", 4, true},
        AheadCase{"OnlyTheFirstOne", "a\r\n-\r\nb\r\n-\r\n", 3, true},
        AheadCase{"NotPartOfALine", "a-\r\n-b\r\n--\r\n - \r\n-\r\n", 17, true},
        AheadCase{"DashAfterLoneCrIsNoLineStart", "a\r-\r\nb\n-\n", 7, true},
        AheadCase{"DashBeforeLoneCrOverestimates", "a\r\n-\r\r\nb\n-\n", 9, true},
        AheadCase{"DashBeforeCtrlZOverestimates", "a\r\n-\x1A\r\nb", 8, false},
        AheadCase{"None", "ab\r\ncd\r\n", 8, false},
        AheadCase{"Empty", "", 0, false},
        AheadCase{"FarAhead", kManyLines + "-\r\nend\r\n", kManyLines.size(), true},
        AheadCase{"NoneInALongFile", kManyLines, kManyLines.size(), false}),
    [](const auto& info) { return std::string(info.param.name); });

struct JoinCase {
    const char* name;
    std::string bytes;
    tutor::LineNo lines;  // taken in one go
};
void PrintTo(const JoinCase& c, std::ostream* os) { *os << c.name; }

class JoinPlain : public ::testing::TestWithParam<JoinCase> {};

TEST_P(JoinPlain, SameAsReadingLineByLine) {
    const JoinCase& c = GetParam();
    TempDir dir;
    const std::string path = dir.write("f.txt", c.bytes);
    for (std::size_t chunk : {tutor::kReadChunk, std::size_t{1}, std::size_t{7}, std::size_t{64}}) {
        SCOPED_TRACE("chunk " + std::to_string(chunk));
        // Line by line: the joined text, the line numbers, what the observer hears.
        TestFile one(chunk);
        Counts oneSeen;
        one.setObserver(&oneSeen);
        one.openRead(path);
        std::string want;
        while (!one.eof()) one.readLineAppend(want);

        TestFile f(chunk);
        Counts seen;
        f.setObserver(&seen);
        f.openRead(path);
        const std::size_t ahead = f.bytesBeforeLine("\x01");  // never there: reads the whole file in
        std::string got = "<";
        const tutor::LineNo taken = f.appendPlainLines(got, ahead);
        EXPECT_EQ(taken, c.lines);
        EXPECT_EQ(f.lineNo(), 1 + taken);
        if (taken > 0) {
            EXPECT_EQ(f.lastLineNo(), taken);
        }
        while (!f.eof()) f.readLineAppend(got);
        EXPECT_EQ(got, "<" + want);
        EXPECT_EQ(f.lineNo(), one.lineNo());
        EXPECT_EQ(seen.loneCRs, oneSeen.loneCRs);
        EXPECT_EQ(seen.ctrlZs, oneSeen.ctrlZs);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Bytes, JoinPlain,
    ::testing::Values(JoinCase{"CrLfAndLf", "ab\r\n\ncd\nef\r\n", 4},
                      JoinCase{"LastLineWithoutEndingIsLeft", "ab\r\ncd", 1},
                      JoinCase{"StopsAtALoneCr", "ab\r\nc\rd\r\nef\r\n", 1},
                      JoinCase{"StopsAtACrLast", "ab\r\ncd\r", 1},
                      JoinCase{"StopsAtACtrlZ", "ab\ncd\x1A" "x\nef\n", 1},
                      JoinCase{"StopsAtATrailingCtrlZ", "ab\n\x1A", 1},
                      JoinCase{"CrAtTheStart", "\rab\r\n", 0},
                      JoinCase{"Empty", "", 0},
                      JoinCase{"ManyLines", kManyLines, 3000}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- integers ----------------------------------------------------------------

struct IntCase {
    const char* name;
    std::string bytes;  // followed by "\r\nnext\r\n" unless it ends the file
    bool bad;
    std::int32_t value;
    bool endsFile = false;
};
void PrintTo(const IntCase& c, std::ostream* os) { *os << c.name; }

class Integers : public ::testing::TestWithParam<IntCase> {};

void checkInteger(const IntCase& c, std::size_t chunk) {
    SCOPED_TRACE("chunk " + std::to_string(chunk));
    TempDir dir;
    TestFile f(chunk);
    f.openRead(dir.write("f.txt", c.endsFile ? c.bytes : c.bytes + "\r\nnext\r\n"));
    if (c.bad) {
        try {
            f.readIntLine();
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
        EXPECT_EQ(f.readIntLine(), 0);  // past the end: 0, no error
    } else {
        EXPECT_EQ(f.readLine(), "next");  // the rest of the number's line was skipped
    }
}

TEST_P(Integers, ValueOrInvalidNumericThenLineSkipped) { checkInteger(GetParam(), tutor::kReadChunk); }

// A token, its line's rest or the line end across the edge of a read.
TEST_P(Integers, SameInEverySizeOfRead) {
    for (std::size_t chunk : {1, 2, 3, 7}) checkInteger(GetParam(), chunk);
}

const std::string k31Zeros(31, '0');

INSTANTIATE_TEST_SUITE_P(
    Tokens, Integers,
    ::testing::Values(
        IntCase{"Plain", "12", false, 12},
        IntCase{"RestOfLineIgnored", "3 statements. here", false, 3},
        IntCase{"SkipsBlanksControlsAndLineEnds", " \t\r\n\r\n\x01  42", false, 42},
        IntCase{"Plus", "+7", false, 7},
        IntCase{"Minus", "-7", false, -7},
        IntCase{"MinusZero", "-0", false, 0},
        IntCase{"Max", "2147483647", false, INT32_MAX},
        IntCase{"Min", "-2147483648", false, INT32_MIN},
        IntCase{"AboveMax", "2147483648", true, 0},
        IntCase{"BelowMin", "-2147483649", true, 0},
        IntCase{"HexDollar", "$1F", false, 31},
        IntCase{"HexX", "x1f", false, 31},
        IntCase{"HexBigX", "X10", false, 16},
        IntCase{"Hex0x", "0x10", false, 16},
        IntCase{"Hex0X", "0XaB", false, 171},
        IntCase{"HexNegative", "-$10", false, -16},
        IntCase{"HexAllBitsWraps", "$FFFFFFFF", false, -1},
        IntCase{"HexTopBitWraps", "$80000000", false, INT32_MIN},
        IntCase{"HexLeadingZeros", "$00000000000A", false, 10},
        IntCase{"HexOver32Bits", "$100000000", true, 0},
        IntCase{"DollarAlone", "$", true, 0},
        IntCase{"ZeroXAlone", "0x", true, 0},
        IntCase{"SignAlone", "-", true, 0},
        IntCase{"HexDigitInDecimal", "1A", true, 0},
        IntCase{"TextAfterDigits", "12abc def", true, 0},
        IntCase{"Word", "abc", true, 0},
        IntCase{"TwoSigns", "+-1", true, 0},
        // A 33-byte run is cut at 32: "0…05" is read, the final "9" is skipped.
        IntCase{"TokenCutAt32", k31Zeros + "59", false, 5},
        IntCase{"TokenCutAt32StillBad", k31Zeros + "x9", true, 0},
        IntCase{"StopsAtCtrlZ", "5\x1A", false, 5, true},
        IntCase{"EmptyFile", "", false, 0, true},
        IntCase{"OnlyBlankLines", "\r\n  \r\n\t", false, 0, true},
        IntCase{"TrailingCtrlZ", "\r\n\x1A\x1A", false, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextFile, IntegerReportsTheLineOfItsNumber) {
    TempDir dir;
    TestFile f;
    f.openRead(dir.write("f.txt", "\n\n  7 x\r\nnext"));
    EXPECT_EQ(f.readIntLine(), 7);
    EXPECT_EQ(f.lastLineNo(), 3);
    EXPECT_EQ(f.lineNo(), 4);
}

}  // namespace
