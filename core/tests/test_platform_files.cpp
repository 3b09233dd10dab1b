// Reading files on this system: only regular files, never blocking, never
// past the bound, and the system's errors as errno values.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "core/platform_files.h"
#include "core/tests/open_files.h"
#include "core/tests/special_files.h"
#include "testsupport/temp_dir.h"

namespace platform = tutor::platform;
using tutor::testutil::TempDir;
using namespace tutor::testutil::special;

namespace {

// One row of the table. `make` fills in the path and creates what the case needs there; `result`
// is compared with what `readWholeFile` returns: 0, an errno value, or one of the platform's own
// codes such as `kOverBound`. A refused row leaves `bytes` empty because the test compares them
// only when `result` is 0.
struct WholeCase {
    const char* name;
    // Makes what is at the path; false when this machine cannot.
    bool (*make)(const TempDir& dir, std::string& path);
    // Inclusive: with a bound of 3, "abc" is read and "abcd" gives `kOverBound`.
    std::uint64_t bound;
    int result;
    std::string bytes;  // when read
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of a dump
// of the struct's bytes.
void PrintTo(const WholeCase& c, std::ostream* os) {
    *os << c.name;
}

// Returns true so that a case's lambda can hand the result straight back as its own "could be
// made" answer.
bool file(const TempDir& dir, std::string& path, const std::string& bytes) {
    path = dir.write("f.txt", bytes);
    return true;
}

class WholeFile : public ::testing::TestWithParam<WholeCase> {};

// Makes the case's object in a fresh folder, reads it once, then checks the result, the bytes and
// the number of open descriptors.
TEST_P(WholeFile, ReadOrRefused) {
    const WholeCase& c = GetParam();
    TempDir dir;
    std::string path;
    if (!c.make(dir, path)) GTEST_SKIP() << "cannot make " << c.name << " here";
    // Counted after `make`, so a descriptor opened while setting up is not blamed on the read. The
    // same count afterwards shows that refusals, not just successful reads, close what they
    // opened.
    const int before = tutor::testutil::openDescriptors();
    // Filled beforehand so that a successful read must replace old content: the Empty case would
    // fail if the read appended or left the string alone.
    std::string bytes = "left over";
    EXPECT_EQ(platform::readWholeFile(path, c.bound, bytes), c.result);
    if (c.result == 0) {
        EXPECT_EQ(bytes, c.bytes);
    }
    if (tutor::testutil::openFilesCounted()) {
        EXPECT_EQ(tutor::testutil::openDescriptors(), before);
    }
}

// The lambdas capture nothing, so they convert to the plain function pointer in `WholeCase`. Those
// of the form `p = ..., true` only set the path and create nothing. FileForFolder makes a file and
// then asks for a name below it, which gives ENOTDIR rather than ENOENT.
INSTANTIATE_TEST_SUITE_P(
    AtThePath, WholeFile,
    ::testing::Values(
        WholeCase{"Text", [](const TempDir& d, std::string& p) { return file(d, p, "a\r\nb"); }, 16, 0, "a\r\nb"},
        WholeCase{"Empty", [](const TempDir& d, std::string& p) { return file(d, p, ""); }, 16, 0, ""},
        WholeCase{"ExactlyTheBound", [](const TempDir& d, std::string& p) { return file(d, p, "abc"); }, 3, 0, "abc"},
        WholeCase{"OverTheBound", [](const TempDir& d, std::string& p) { return file(d, p, "abcd"); }, 3,
                  platform::kOverBound, ""},
        // Its size says 0: what it holds is read all the same, and the bound
        // holds on what is read, not on what the size said.
        WholeCase{"SizeThatLies",
                  [](const TempDir& d, std::string& p) {
                      // The path is a link in the test's own folder, so the case also goes through
                      // a symbolic link.
                      p = d / "status";
                      return linkTo("/proc/self/status", p);
                  },
                  16, platform::kOverBound, ""},
        WholeCase{"Missing", [](const TempDir& d, std::string& p) { return p = d / "none.txt", true; }, 16, ENOENT, ""},
        WholeCase{"MissingFolder", [](const TempDir& d, std::string& p) { return p = d / "none/f.txt", true; }, 16,
                  ENOENT, ""},
        WholeCase{"FileForFolder",
                  [](const TempDir& d, std::string& p) { return file(d, p, "x") && (p += "/f.txt", true); }, 16,
                  ENOTDIR, ""},
        WholeCase{"Folder",
                  [](const TempDir& d, std::string& p) { return std::filesystem::create_directory(p = d / "f"); }, 16,
                  EISDIR, ""},
        WholeCase{"Fifo", [](const TempDir& d, std::string& p) { return makeFifo(p = d / "fifo"); }, 16,
                  platform::kNotRegularFile, ""},
        WholeCase{"Socket", [](const TempDir& d, std::string& p) { return makeSocket(p = d / "socket"); }, 16, ENXIO,
                  ""},
        WholeCase{"DevZero", [](const TempDir& d, std::string& p) { return makeZero(p = d / "zero"); }, 16,
                  platform::kNotRegularFile, ""},
        WholeCase{"DevNull", [](const TempDir& d, std::string& p) { return makeNull(p = d / "null"); }, 16,
                  platform::kNotRegularFile, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The counterpart of SizeThatLies with a bound of 1 MiB, large enough for the text to be read. Its
// content differs from run to run, so only the start and the last line end are checked.
TEST(PlatformFiles, LyingSizeIsReadWhole) {
    if (platform::pathKind("/proc/self/status") != platform::PathKind::RegularFile) GTEST_SKIP() << "no /proc here";
    std::string bytes;
    ASSERT_EQ(platform::readWholeFile("/proc/self/status", 1 << 20, bytes), 0);
    EXPECT_EQ(bytes.substr(0, 5), "Name:");
    EXPECT_EQ(bytes.back(), '\n');
}

// Opens 3 bytes under a bound of 5, then lets the file grow to 8. The size seen at open fits, so
// only a check made during reading can refuse it.
TEST(PlatformFiles, BoundHoldsOnAFileThatGrowsWhileRead) {
    TempDir dir;
    const std::string path = dir.write("f.txt", "abc");
    platform::InputFile f;
    ASSERT_EQ(f.open(path, 5), 0);
    EXPECT_EQ(f.sizeAtOpen(), 3u);
    // The temporary stream is destroyed at the end of this statement, which flushes and closes it;
    // the new bytes are in the file before `readRest` runs.
    std::ofstream(path, std::ios::binary | std::ios::app) << "defgh";
    std::string bytes;
    EXPECT_EQ(f.readRest(bytes), platform::kOverBound);
    EXPECT_LE(bytes.size(), 5u);
}

// Seven bytes through a buffer of three: full reads give 3, 3 and 1 bytes, and then a count of 0
// marks the end.
TEST(PlatformFiles, ReadsInStepsToTheEnd) {
    TempDir dir;
    const std::string path = dir.write("f.txt", "abcdefg");
    platform::InputFile f;
    ASSERT_EQ(f.open(path, UINT64_MAX), 0);  // no bound
    std::string got;
    char step[3];
    // `n` starts at 1 only to enter the loop; after that it is the count of the last read.
    for (std::size_t n = 1; n > 0;) {
        ASSERT_EQ(f.read(step, sizeof step, &n), 0);
        // Appends `n` bytes, not the whole buffer, since the last step is shorter and the rest of
        // `step` still holds older bytes.
        got.append(step, n);
    }
    EXPECT_EQ(got, "abcdefg");
    f.close();
    EXPECT_FALSE(f.isOpen());
}

TEST(PlatformFiles, WhatIsAtAPath) {
    TempDir dir;
    std::vector<std::pair<std::string, platform::PathKind>> cases = {
        {dir.write("f.txt", "x"), platform::PathKind::RegularFile},
        {dir.path(), platform::PathKind::Folder},
        {dir / "none", platform::PathKind::None},
    };
    // What only some systems can put in a folder.
    const std::string fifo = dir / "fifo", dangling = dir / "dangling";
    if (makeFifo(fifo)) cases.push_back({fifo, platform::PathKind::Other});
    // The link's target is relative to the folder, where "none" does not exist. Expecting `None`
    // means that `pathKind` looks at what a link leads to, not at the link itself.
    if (tutor::testutil::sys::makeLink("none", dangling)) cases.push_back({dangling, platform::PathKind::None});
    for (const auto& [path, kind] : cases) EXPECT_EQ(platform::pathKind(path), kind) << path;
}

// The names the program ships: UTF-8 paths reach the system whole (Windows
// takes them as wide strings).
TEST(PlatformFiles, CyrillicNames) {
    TempDir dir;
    std::filesystem::create_directory(tutor::FsPath(dir / "Тесты"));
    const std::string path = dir.write("Тесты/Понятие_Вариант№1.txt", "a\r\n");
    EXPECT_EQ(platform::pathKind(dir / "Тесты"), platform::PathKind::Folder);
    EXPECT_EQ(platform::pathKind(path), platform::PathKind::RegularFile);
    std::string bytes;
    EXPECT_EQ(platform::readWholeFile(path, 16, bytes), 0);
    EXPECT_EQ(bytes, "a\r\n");
    EXPECT_EQ(platform::probeAppend(path), 0);
}

}  // namespace
