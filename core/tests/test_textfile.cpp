// The text-file runtime: the operating system's errors as runtime codes,
// files that are no text files, and appending.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "core/platform_files.h"
#include "core/tests/open_files.h"
#include "core/tests/special_files.h"
#include "core/textfile.h"
#include "testsupport/temp_dir.h"

using tutor::IoError;
using tutor::TestFile;
using tutor::testutil::TempDir;
using namespace tutor::testutil::special;
namespace special = tutor::testutil::special;
namespace sys = tutor::testutil::sys;

namespace {

// ---- errors ---------------------------------------------------------------------

int openCode(bool append, const std::string& path) {
    TestFile f;
    try {
        if (append) f.openAppend(path);
        else f.openRead(path);
    } catch (const IoError& e) {
        EXPECT_FALSE(f.isOpen());
        return e.code();
    }
    return 0;
}

TEST(TextFileErrors, OpenFailuresMapToRuntimeCodes) {
    TempDir dir;
    dir.write("file.txt", "x");
    std::filesystem::create_directory(dir / "folder.txt");
    struct Case {
        const char* name;
        std::string path;
        int code;
    } cases[] = {
        {"missing file", dir / "missing.txt", 2},
        {"missing folder", dir / "Тесты/missing.txt", 3},
        {"file in place of the folder", dir / "file.txt/x.txt", 3},
        {"folder in place of the file", dir / "folder.txt", 5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(openCode(false, c.path), c.code) << "read: " << c.name;
        EXPECT_EQ(openCode(true, c.path), c.code) << "append: " << c.name;
    }
    // Appending never creates the log.
    EXPECT_FALSE(std::filesystem::exists(dir / "missing.txt"));
}

TEST(TextFileErrors, ReadOnlyLogIsAccessDeniedEvenForRoot) {
    // Mode bits do not stop root, but a read-only sysfs attribute refuses
    // opening for writing to everyone (and a read-only /sys in a container
    // refuses it too). /proc files would open and fail only on write.
    const char* readOnly = "/sys/kernel/uevent_seqnum";
    TempDir dir;
    std::string log = dir / "log.txt";
    if (!special::linkTo(readOnly, log)) GTEST_SKIP() << readOnly << " is not there";
    EXPECT_EQ(openCode(true, log), 5);
    if (!sys::runsAsRoot()) {
        std::string plain = dir.write("plain.txt", "");
        ASSERT_TRUE(sys::setMode(plain, 0444));
        EXPECT_EQ(openCode(true, plain), 5);
    }
}

TEST(TextFileErrors, FullDiskOnWriteIsDiskFull) {
    TempDir dir;
    std::string log = dir / "log.txt";
    if (!special::linkTo("/dev/full", log)) GTEST_SKIP() << "no /dev/full on this system";
    TestFile f;
    f.openAppend(log);
    try {
        f.writeLine("record");
        ADD_FAILURE() << "no error";
    } catch (const IoError& e) {
        EXPECT_EQ(e.code(), 101);
        EXPECT_STREQ(e.what(), "Disk full");
    }
}

TEST(TextFileErrors, CodesAndMessages) {
    struct {
        int err, code;
        const char* message;
    } cases[] = {
        {ENOENT, 2, "File not found"},
        {ENOTDIR, 3, "Invalid filename"},
        {EMFILE, 4, "Too many open files"},
        {ENFILE, 4, "Too many open files"},
        {EACCES, 5, "File access denied"},
        {EPERM, 5, "File access denied"},
        {EISDIR, 5, "File access denied"},
        {EROFS, 5, "File access denied"},
        {ENOSPC, 101, "Disk full"},
        {EFBIG, 101, "Disk full"},
        // A failing device is not "access denied", though EIO is 5.
        {EIO, 1117, "I/O error 1117"},
        {EBUSY, EBUSY, nullptr},
        {ETXTBSY, ETXTBSY, nullptr},
        // Unmapped errors whose numbers are also runtime codes keep the
        // system's number in the message.
        {ESRCH, ESRCH, nullptr},
        {EINTR, EINTR, nullptr},
        {ENETDOWN, ENETDOWN, nullptr},
        {ENETUNREACH, ENETUNREACH, nullptr},
        {EISCONN, EISCONN, nullptr},
    };
    for (const auto& c : cases) {
        IoError e = IoError::fromErrno(c.err);
        EXPECT_EQ(e.code(), c.code) << "errno " << c.err;
        std::string want = c.message ? c.message : "I/O error " + std::to_string(c.err);
        EXPECT_EQ(e.what(), want) << "errno " << c.err;
    }
    // The quota's own errno, where the system has one (Windows says disk full).
    if (tutor::platform::kQuotaExceeded != 0) {
        EXPECT_EQ(IoError::fromErrno(tutor::platform::kQuotaExceeded).code(), 101);
    }
    EXPECT_STREQ(IoError(100).what(), "Read beyond end of file");
    EXPECT_STREQ(IoError(106).what(), "Invalid numeric input");
    EXPECT_STREQ(IoError(32).what(), "I/O error 32");
}

// ---- files that are not text files --------------------------------------------

struct SpecialCase {
    const char* name;
    Maker make;
    int readCode, appendCode;  // 0: accepted
    const char* readWords;     // in the read error's message
};
void PrintTo(const SpecialCase& c, std::ostream* os) {
    *os << c.name;
}

class SpecialFiles : public ::testing::TestWithParam<SpecialCase> {};

TEST_P(SpecialFiles, RefusedAtOnceWithTheReason) {
    const SpecialCase& c = GetParam();
    TempDir dir;
    const std::string path = dir / "bank.txt";
    if (!c.make(path)) GTEST_SKIP() << "cannot make " << c.name << " here";
    const int before = tutor::testutil::openDescriptors();
    TestFile f;
    try {
        f.openRead(path);
        while (!f.eof()) f.readLine();  // where a refusal fails to come, /dev/zero never ends
        EXPECT_EQ(c.readCode, 0) << "read";
    } catch (const IoError& e) {
        EXPECT_EQ(e.code(), c.readCode);
        const std::string m = e.what();
        EXPECT_NE(m.find("\"" + path + "\""), std::string::npos) << m;
        EXPECT_NE(m.find(c.readWords), std::string::npos) << m;
    }
    try {
        f.openAppend(path);
        f.write("x");
        EXPECT_EQ(c.appendCode, 0) << "append";
    } catch (const IoError& e) {
        EXPECT_EQ(e.code(), c.appendCode) << e.what();
    }
    f.close();
    if (tutor::testutil::openFilesCounted()) {
        EXPECT_EQ(tutor::testutil::openDescriptors(), before);
    }
}

INSTANTIATE_TEST_SUITE_P(InPlaceOfTheFile, SpecialFiles,
                         ::testing::Values(SpecialCase{"Fifo", makeFifo, 5, 5, "Not a regular file"},
                                           SpecialCase{"Socket", makeSocket, 5, 5, "Not a regular file"},
                                           SpecialCase{"DevZero", makeZero, 5, 0, "Not a regular file"},
                                           SpecialCase{"DevNull", makeNull, 5, 0, "Not a regular file"},
                                           SpecialCase{"OverBound", makeOverBound, 223, 0,
                                                       "larger than 16 MiB (16777216 bytes)"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TextFileErrors, FifoWithAWriterIsNotRead) {
    // A writer holds the FIFO open with a line waiting in it: a blocking
    // reader would take the line, and without a writer wait for ever.
    TempDir dir;
    const std::string fifo = dir / "fifo";
    const int writer = sys::fifoWithALine(fifo);
    if (writer < 0) GTEST_SKIP() << "no FIFOs on this system";
    TestFile f;
    EXPECT_THROW(f.openRead(fifo), IoError);
    EXPECT_THROW(f.openAppend(fifo), IoError);
    EXPECT_FALSE(f.isOpen());
    sys::closeWriter(writer);
}

TEST(TextFileErrors, FileOfExactlyTheBoundIsRead) {
    TempDir dir;
    const std::string path = dir / "bank.txt";
    ASSERT_TRUE(makeSized(path, tutor::kMaxBankBytes));  // one line of NULs
    TestFile f;
    f.openRead(path);
    EXPECT_EQ(f.readLine().size(), tutor::kMaxBankBytes);
    EXPECT_TRUE(f.eof());
}

// ---- appending -------------------------------------------------------------------

TEST(TextFile, AppendKeepsWhatIsThereAndEndsLinesWithCrLf) {
    TempDir dir;
    std::string log = dir.write("log.txt", "old\r\n");
    {
        TestFile f;
        f.openAppend(log);
        f.writeLine("one");
        f.write("two");
        f.close();
    }
    {
        TestFile f;
        f.openAppend(log);
        f.writeLine("");
    }  // the destructor closes
    EXPECT_EQ(TempDir::slurp(log), "old\r\none\r\ntwo\r\n");
}

TEST(TextFile, ReopeningClosesTheFirstFile) {
    if (!tutor::testutil::openFilesCounted()) GTEST_SKIP() << "this system does not count open files";
    TempDir dir;
    const std::string a = dir.write("a.txt", "a"), b = dir.write("b.txt", "b");
    const int before = tutor::testutil::openDescriptors();
    TestFile f;
    f.openAppend(a);
    EXPECT_EQ(tutor::testutil::openDescriptors(), before + 1);
    f.openRead(b);  // read whole at the open: nothing stays open
    EXPECT_TRUE(f.isOpen());
    EXPECT_EQ(tutor::testutil::openDescriptors(), before);
    EXPECT_EQ(f.readLine(), "b");
    f.openAppend(a);
    EXPECT_EQ(tutor::testutil::openDescriptors(), before + 1);
    f.openAppend(b);
    EXPECT_EQ(tutor::testutil::openDescriptors(), before + 1);
    f.close();
    EXPECT_FALSE(f.isOpen());
    EXPECT_EQ(tutor::testutil::openDescriptors(), before);
}

}  // namespace
