/*
 * Checks the loading of the theory text from two sides: a table of strings for the line splitter,
 * and real files for existence, reading and error messages. The file tests run with a fresh
 * scratch folder as the working directory, so they pass relative names and expect messages with
 * full paths. Error cases share one helper that compares both the exception type and the whole
 * message. Where the system cannot make a socket, a FIFO or a device link, that check is skipped.
 */
#include "reference/theorytext.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/paths.h"
#include "testsupport/system.h"

namespace fs = std::filesystem;
namespace sys = tutor::testutil::sys;
using tutor::TheoryFileError;
using Lines = std::vector<std::string>;

namespace {

struct SplitCase {
    const char* name;
    // A std::string, since a case may hold NUL bytes; such literals need the s suffix, or they
    // would end at the first NUL.
    std::string text;
    Lines lines;
};

void PrintTo(const SplitCase& c, std::ostream* os) {
    *os << c.name;
}

class SplitLines : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitLines, GivesTheLinesOfTheText) {
    EXPECT_EQ(tutor::splitTheoryLines(GetParam().text), GetParam().lines);
}

using namespace std::string_literals;

// Two literals around \x1A are split because a hex escape takes all the hex digits after it, and
// the b would join it. In NulAfterCrOfCrLf the cut at the NUL comes first and leaves "a\r", so the
// CR alone ends the line.
INSTANTIATE_TEST_SUITE_P(Breaks, SplitLines,
                         ::testing::Values(SplitCase{"Empty", "", {}}, SplitCase{"NoBreak", "abc", {"abc"}},
                                           SplitCase{"EachBreakKind", "a\r\nb\nc\rd", {"a", "b", "c", "d"}},
                                           SplitCase{"BreakAtEndAddsNoLine", "a\r\n", {"a"}},
                                           SplitCase{"OnlyABreak", "\n", {""}},
                                           SplitCase{"EmptyLinesKept", "a\n\n\r\n\rb", {"a", "", "", "", "b"}},
                                           SplitCase{"CrBeforeCrLf", "a\r\r\nb", {"a", "", "b"}},
                                           SplitCase{"LfCrIsTwoBreaks", "a\n\rb", {"a", "", "b"}},
                                           SplitCase{"CtrlZIsOrdinary",
                                                     "a\x1A"
                                                     "b\n\x1A",
                                                     {"a\x1A"
                                                      "b",
                                                      "\x1A"}},
                                           SplitCase{"EndsAtFirstNul", "a\nb\0c\nd"s, {"a", "b"}},
                                           SplitCase{"NulFirst", "\0abc"s, {}},
                                           SplitCase{"NulAfterCrOfCrLf", "a\r\0\nb"s, {"a"}},
                                           SplitCase{"HighBytesKept", "\xC0\xE1\x98\xFF", {"\xC0\xE1\x98\xFF"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Each test works in a fresh folder of its own.
class TheoryFile : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = sys::makeScratchFolder("theorytext-");
        old_ = fs::current_path();
        fs::current_path(dir_);
    }
    void TearDown() override {
        // The working directory must move out first: Windows does not delete a folder that is in
        // use as one.
        fs::current_path(old_);
        fs::remove_all(dir_);
    }
    static void write(const std::string& name, const std::string& bytes) {
        // Binary mode keeps CR and LF bytes as given, and the temporary stream closes at the end
        // of the statement, so the bytes are in the file before a test reads it.
        std::ofstream(tutor::FsPath(name), std::ios::binary) << bytes;
    }
    std::string full(const std::string& name) const { return (dir_ / name).string(); }

    fs::path dir_, old_;
};

const std::string kName = "ЛОГИКА_общая теория.txt";

TEST_F(TheoryFile, ExistsOnlyForSomethingThatIsNotAFolder) {
    EXPECT_FALSE(tutor::theoryFileExists(kName));
    fs::create_directory(tutor::FsPath(kName));
    EXPECT_FALSE(tutor::theoryFileExists(kName));
    fs::remove(tutor::FsPath(kName));
    write(kName, "");
    EXPECT_TRUE(tutor::theoryFileExists(kName));
    fs::remove(tutor::FsPath(kName));
    // Opening a socket's name fails with ENXIO, also for root.
    if (sys::makeSocket(kName)) {
        EXPECT_TRUE(tutor::theoryFileExists(kName));
    }
}

TEST_F(TheoryFile, ReadsTheWholeFileByteForByte) {
    // Longer than one read, with every byte value in it.
    std::string bytes;
    // 7 has no common factor with 256, so each run of 256 steps (0, 7, 14, ...) gives all byte
    // values, NUL, CR and LF among them.
    for (int i = 0; i < 200000; ++i) bytes.push_back(static_cast<char>((i * 7) & 0xFF));
    write(kName, bytes);
    EXPECT_EQ(tutor::readTheoryFile(kName), bytes);
    write("empty.txt", "");
    EXPECT_EQ(tutor::readTheoryFile("empty.txt"), "");
}

TEST_F(TheoryFile, LoadsLinesUpToTheFirstNul) {
    // CR LF ends the first line, the next CR LF gives the empty one, the lone CR ends "line\x1A"
    // and the LF ends "last"; the NUL hides the rest.
    write(kName, "\xCB\xEE\xE3\xE8\xEA\xE0\r\n\r\nline\x1A\rlast\n\0hidden"s);
    EXPECT_EQ(tutor::loadTheoryLines(kName), (Lines{"\xCB\xEE\xE3\xE8\xEA\xE0", "", "line\x1A", "last"}));
}

void expectOpenError(const std::string& name, const std::string& message) {
    try {
        tutor::readTheoryFile(name);
        ADD_FAILURE() << "no exception for " << name;
    } catch (const std::runtime_error& e) {
        // The catch takes the base class, so a plain runtime_error is reported here as a wrong
        // type instead of escaping.
        EXPECT_NE(dynamic_cast<const TheoryFileError*>(&e), nullptr);
        EXPECT_EQ(e.what(), message);
    }
}

TEST_F(TheoryFile, UnopenableFileNamesFullPathAndReason) {
    if (!sys::makeSocket(kName)) GTEST_SKIP() << "no sockets in folders here";
    expectOpenError(kName, "Cannot open file \"" + full(kName) + "\". " + std::strerror(ENXIO));
}

TEST_F(TheoryFile, MissingFileGivesTheSystemReason) {
    expectOpenError("gone.txt", "Cannot open file \"" + full("gone.txt") + "\". " + std::strerror(ENOENT));
}

// A lab's folder with Cyrillic letters: the path in the message is the
// folder's as it is (std::filesystem with narrow strings mangled it on Windows).
TEST_F(TheoryFile, MissingFileInACyrillicFolderIsNamedAsItIs) {
    const fs::path folder = dir_ / tutor::FsPath("Учебный класс");
    fs::create_directory(folder);
    fs::current_path(folder);
    expectOpenError(
        kName, "Cannot open file \"" + tutor::Utf8Of(folder / tutor::FsPath(kName)) + "\". " + std::strerror(ENOENT));
}

// A blocking open would wait for a writer that never comes, so a regression shows as a hang, not
// as a failed comparison.
TEST_F(TheoryFile, FifoIsRefusedWithoutBlocking) {
    if (!sys::makeFifo(kName)) GTEST_SKIP() << "no FIFOs here";
    expectOpenError(kName, "Cannot open file \"" + full(kName) + "\". Not a regular file");
}

// Only a regular text of at most the banks' bound is read; anything else is
// refused at once with the reason, as the window shows it.
TEST_F(TheoryFile, RefusedWithTheReason) {
    struct {
        const char* name;
        bool (*make)(const std::string& path);
        std::string message;  // after the quoted full path
    } cases[] = {
        {"over the bound",
         [](const std::string& p) {
             std::ofstream(tutor::FsPath(p), std::ios::binary).close();
             fs::resize_file(tutor::FsPath(p), tutor::kMaxTheoryBytes + 1);  // sparse: no disk used
             return true;
         },
         "It is larger than 16 MiB (16777216 bytes), the most the theory text may hold"},
        {"/dev/zero", [](const std::string& p) { return sys::makeLink("/dev/zero", p); }, "Not a regular file"},
        {"folder", [](const std::string& p) { return fs::create_directory(tutor::FsPath(p)); }, "Not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // "/dev/zero" is the link's target and holds slashes, so the link itself is called
        // zero.txt.
        const std::string name = std::string(c.name[0] == '/' ? "zero" : c.name) + ".txt";
        if (!c.make(name)) continue;  // a device link, where the system has none
        // The size refusal is worded as a failed read and the others as a failed open; the verb is
        // picked by how the reason begins, so a new case must fit this.
        const char* verb = c.message.rfind("It is", 0) == 0 ? "read" : "open";
        expectOpenError(name, std::string("Cannot ") + verb + " file \"" + full(name) + "\". " + c.message);
    }
}

// The bound is inclusive: this size passes, while one byte more is refused in the test above.
TEST_F(TheoryFile, FileOfExactlyTheBoundIsRead) {
    std::ofstream(tutor::FsPath(kName), std::ios::binary).close();
    fs::resize_file(tutor::FsPath(kName), tutor::kMaxTheoryBytes);
    EXPECT_EQ(tutor::readTheoryFile(kName).size(), tutor::kMaxTheoryBytes);
}

}  // namespace
