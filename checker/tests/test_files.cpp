// Files no bank should be: the checker reports on each and never aborts.
#include <cerrno>
#include <sstream>

#include "checker/tests/fixtures.h"
#include "core/platform_files.h"

namespace platform = tutor::platform;
namespace sys = tutor::testutil::sys;

using bankcheck::Kind;

namespace {

struct Outcome {
    int status;
    std::string out;
};

Outcome Check(const std::string& path) {
    std::ostringstream out, err;
    const int status = bankcheck::RunCli({path}, out, err);
    return {status, out.str() + err.str()};
}

// A read of /proc/self/mem at offset 0 fails with EIO after a good open.
TEST(UnreadableFile, ReadErrorAfterOpenIsItsReport) {
    const std::string path = "/proc/self/mem";
    platform::InputFile f;
    if (f.open(path, UINT64_MAX) != 0) GTEST_SKIP() << "cannot open /proc/self/mem here";
    char byte;
    std::size_t got = 0;
    const bool eio = f.read(&byte, 1, &got) == EIO;
    f.close();
    if (!eio) GTEST_SKIP() << "reading /proc/self/mem at offset 0 does not fail with EIO here";

    const Outcome run = Check(path);
    EXPECT_EQ(run.status, 2) << run.out;
    // The program's own message for a device error.
    const std::string shown = tutor::IoError(tutor::kDeviceError).what();
    EXPECT_NE(run.out.find("/proc/self/mem: error: файл открывается, но чтение его обрывается ошибкой «" + shown +
                           ".»: диск или сетевая папка не отдают данные"),
              std::string::npos)
        << run.out;
    EXPECT_EQ(run.out.find("на его месте папка"), std::string::npos) << run.out;
}

TEST(UnreadableFile, SparseFileOverTheBound) {
    TempDir dir;
    const std::string path = dir.write("bank.txt", "");
    fs::resize_file(path, 2LL * 1024 * 1024 * 1024);  // sparse where the file system can
    const Outcome run = Check(path);
    EXPECT_EQ(run.status, 2) << run.out;
    EXPECT_NE(run.out.find("файл больше предела в 16777216 байт (в нём не меньше 2147483648 байт)"), std::string::npos)
        << run.out;
}

TEST(UnreadableFile, FileBiggerThanItsSizeSays) {
    // The system tells no size for it, and it has far more than the bound.
    const std::string path = "/proc/self/pagemap";
    if (platform::pathKind(path) != platform::PathKind::RegularFile) GTEST_SKIP() << "no /proc/self/pagemap here";
    const auto r = bankcheck::CheckFile(path, Kind::Topic);
    EXPECT_TRUE(r.unreadable);
    EXPECT_FALSE(r.loaded);
    ASSERT_EQ(r.problems.size(), 1u) << Describe(r);
    EXPECT_NE(r.problems[0].message.find("больше предела"), std::string::npos) << Describe(r);
}

TEST(UnreadableFile, PipeAndSocketAreNeverWaitedOn) {
    TempDir dir;
    const std::string fifo = dir / "fifo.txt";
    const std::string sock = dir / "sock.txt";
    if (!sys::makeFifo(fifo) || !sys::makeSocket(sock)) GTEST_SKIP() << "no FIFOs or sockets in folders here";
    for (const std::string& path : {fifo, sock, std::string("/dev/zero")}) {
        const Outcome run = Check(path);
        EXPECT_EQ(run.status, 2) << path << "\n" << run.out;
        EXPECT_NE(run.out.find(path + ": error: на месте файла не обычный файл, а канал, устройство или сокет"),
                  std::string::npos)
            << run.out;
    }
}

TEST(UnreadableFile, FolderGetsTheProgramsMessage) {
    TempDir dir;
    fs::create_directory(dir / "bank.txt");
    const Outcome run = Check(dir / "bank.txt");
    EXPECT_EQ(run.status, 2) << run.out;
    EXPECT_NE(run.out.find("«File access denied.» — файл недоступен для чтения, или на его месте папка"),
              std::string::npos)
        << run.out;
}

// A megabyte of lines, each with a Ctrl+Z inside: one message per line and
// the file read on to its end.
TEST(CtrlZ, ManyLinesWithCtrlZ) {
    std::string bytes = To1251(Lines({"1", "Вопрос "}));
    int lines = 2;
    while (bytes.size() < 1024 * 1024) {
        bytes +=
            "ab \x1A"
            "cd\r\n";
        ++lines;
    }
    bytes += To1251(Lines({"-", "1", "Луна.единичное", "1", "единичное", ""}));
    TempDir dir;
    const auto r = bankcheck::CheckFile(dir.write("bank.txt", bytes), Kind::Topic);
    EXPECT_TRUE(r.loaded);
    ASSERT_EQ(r.problems.size(), static_cast<std::size_t>(lines - 2));
    EXPECT_EQ(r.problems.front().line, 3);
    EXPECT_EQ(r.problems.back().line, lines);
    for (const auto& p : {r.problems.front(), r.problems.back()})
        EXPECT_NE(p.message.find("Ctrl+Z (код 26) внутри текста"), std::string::npos) << p.message;
}

}  // namespace

namespace {

// The file is read in pieces of 64 KiB: a character across two pieces is still UTF-8.
TEST(Encoding, Utf8CharacterAcrossPieces) {
    std::string question(64 * 1024 - 4, 'a');
    question += "Луна";  // "Л" takes the last byte of the first piece and the first of the next
    const std::string bytes = "1\r\n" + question + "\r\n-\r\n1\r\nЛуна.единичное\r\n1\r\nединичное\r\n\r\n";
    ASSERT_EQ(static_cast<unsigned char>(bytes[64 * 1024 - 1]), 0xD0);
    TempDir dir;
    const auto r = bankcheck::CheckFile(dir.write("bank.txt", bytes), Kind::Topic);
    ASSERT_EQ(r.problems.size(), 1u) << Describe(r);
    EXPECT_EQ(r.problems[0].line, 2);
    EXPECT_NE(r.problems[0].message.find("сохранён в кодировке UTF-8"), std::string::npos) << Describe(r);
}

}  // namespace
