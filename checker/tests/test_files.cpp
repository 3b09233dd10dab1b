// Files no bank should be: the checker reports on each and never aborts.
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <sstream>

#include "checker/tests/fixtures.h"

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
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) GTEST_SKIP() << "cannot open /proc/self/mem here";
    char byte;
    const bool eio = ::read(fd, &byte, 1) < 0 && errno == EIO;
    ::close(fd);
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
    ASSERT_EQ(::truncate(path.c_str(), 2LL * 1024 * 1024 * 1024), 0);
    const Outcome run = Check(path);
    EXPECT_EQ(run.status, 2) << run.out;
    EXPECT_NE(run.out.find("файл больше предела в 16777216 байт (в нём не меньше 2147483648 байт)"), std::string::npos)
        << run.out;
}

TEST(UnreadableFile, FileBiggerThanItsSizeSays) {
    // The system tells no size for it, and it has far more than the bound.
    const std::string path = "/proc/self/pagemap";
    if (::access(path.c_str(), R_OK) != 0) GTEST_SKIP() << "no /proc/self/pagemap here";
    const auto r = bankcheck::CheckFile(path, Kind::Topic);
    EXPECT_TRUE(r.unreadable);
    EXPECT_FALSE(r.loaded);
    ASSERT_EQ(r.problems.size(), 1u) << Describe(r);
    EXPECT_NE(r.problems[0].message.find("больше предела"), std::string::npos) << Describe(r);
}

TEST(UnreadableFile, PipeAndSocketAreNeverWaitedOn) {
    TempDir dir;
    const std::string fifo = dir / "fifo.txt";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string sock = dir / "sock.txt";
    const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    ASSERT_LT(sock.size(), sizeof addr.sun_path);
    sock.copy(addr.sun_path, sock.size());
    ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    for (const std::string& path : {fifo, sock, std::string("/dev/zero")}) {
        const Outcome run = Check(path);
        EXPECT_EQ(run.status, 2) << path << "\n" << run.out;
        EXPECT_NE(run.out.find(path + ": error: на месте файла не обычный файл, а канал, устройство или сокет"),
                  std::string::npos)
            << run.out;
    }
    ::close(s);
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
        bytes += "ab \x1A" "cd\r\n";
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
