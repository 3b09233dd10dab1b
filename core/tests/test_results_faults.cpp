// The results log under faults and under many writers: every record whole
// or absent, never a lock file left behind, never a hang.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/tests/fake_view.h"
#include "core/tests/log_check.h"
#include "core/runs.h"
#include "core/tests/temp_dir.h"

using namespace tutor::testutil;
using Clock = std::chrono::steady_clock;

namespace {

// SaveResult in a child process: its I/O error code, 0 when it wrote, 254
// for anything else it threw.
int saveInChild(const std::string& log, const std::function<void()>& before = {}) {
    return inChild([&] {
        if (before) before();
        tutor::fake::View view;
        view.surname = cp1251("Иванов");
        view.firstName = cp1251("Пётр");
        tutor::TestRuns runs(view);
        runs.setResultsLogPath(log);
        try {
            runs.SaveResult(cp1251("Общий тест"), cp1251("«хорошо»"));
        } catch (const tutor::IoError& e) {
            return e.code() < 254 ? e.code() : 254;
        } catch (...) {
            return 254;
        }
        return 0;
    });
}

// The log may grow to `bytes` more than it holds now, as on a nearly full disk.
std::function<void()> roomFor(const std::string& log, std::uint64_t bytes) {
    return [log, bytes] {
        std::signal(SIGXFSZ, SIG_IGN);  // a short write or EFBIG, not a killed process
        const rlimit lim{std::filesystem::file_size(log) + bytes, RLIM_INFINITY};
        ::setrlimit(RLIMIT_FSIZE, &lim);
    };
}

// Another process holding the log's record lock until the object goes.
class RecordLockHolder {
public:
    explicit RecordLockHolder(const std::string& log) {
        int ready[2], done[2];
        if (::pipe(ready) != 0 || ::pipe(done) != 0) throw std::runtime_error("pipe");
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            ::close(done[1]);
            const int fd = ::open(log.c_str(), O_WRONLY);
            struct flock fl {};
            fl.l_type = F_WRLCK;
            fl.l_whence = SEEK_SET;
            const char ok = fd >= 0 && ::fcntl(fd, F_SETLK, &fl) == 0 ? 'y' : 'n';
            if (::write(ready[1], &ok, 1) != 1) ::_exit(1);
            char c;
            if (::read(done[0], &c, 1) < 0) ::_exit(1);  // returns 0 when the parent closes
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(done[0]);
        done_ = done[1];
        char ok = 'n';
        if (::read(ready[0], &ok, 1) != 1) ok = 'n';
        ::close(ready[0]);
        locked_ = ok == 'y';
    }
    ~RecordLockHolder() {
        ::close(done_);
        ::waitpid(pid_, nullptr, 0);
    }
    bool locked() const { return locked_; }

private:
    pid_t pid_ = -1;
    int done_ = -1;
    bool locked_ = false;
};

void makeLockFile(const std::string& log, std::chrono::seconds age) {
    const std::string lock = tutor::ResultsLockPath(log);
    const int fd = ::open(lock.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);
    const timespec then{std::chrono::system_clock::to_time_t(std::chrono::system_clock::now() - age), 0};
    const timespec times[2] = {then, then};
    ASSERT_EQ(::utimensat(AT_FDCWD, lock.c_str(), times, 0), 0);
}

struct Fault {
    const char* name;
    int code;          // 0: the record is written
    bool waits;        // the error comes only after the lock wait
    bool othersLock;   // a lock file that is not ours stays
};
void PrintTo(const Fault& c, std::ostream* os) { *os << c.name; }

class LogFaults : public ::testing::TestWithParam<Fault> {
protected:
    TempDir dir;
    // One record is in the log already: it must come through every fault.
    const std::string prior = [] {
        return cp1251("Протеститрованный: Петрова     Анна\r\nНазвание теста: Общий тест\r\n"
                      "Оценка за тест: «отлично»\r\nДата сдачи: 29.12.2026\r\n\r\n");
    }();
    const std::string log = dir.write("Список тестированных.txt", prior);
};

TEST_P(LogFaults, WholeRecordsOnlyAndNoLockLeft) {
    const Fault& c = GetParam();
    const std::string name = c.name;
    std::string path = log;
    std::function<void()> before;
    std::unique_ptr<RecordLockHolder> holder;
    std::thread releaser;

    if (name == "ShortWrite") before = roomFor(log, 50);  // 50 of the record's bytes fit
    else if (name == "NoRoom") before = roomFor(log, 0);
    else if (name == "DiskFull") {
        path = dir / "full.txt";
        ASSERT_EQ(::symlink("/dev/full", path.c_str()), 0);
    } else if (name == "ReadOnly") {
        // Mode bits do not stop root; a read-only sysfs attribute stops everyone.
        const char* ro = "/sys/kernel/uevent_seqnum";
        if (::access(ro, F_OK) != 0) GTEST_SKIP() << ro << " is not there";
        path = dir / "ro.txt";
        ASSERT_EQ(::symlink(ro, path.c_str()), 0);
    } else if (name == "Missing") path = dir / "gone.txt";
    else if (name == "Folder") {
        path = dir / "folder";
        std::filesystem::create_directory(path);
    } else if (name == "Fifo") {
        path = dir / "fifo";
        ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    } else if (name == "LockFileHeld") makeLockFile(log, std::chrono::seconds(0));
    else if (name == "RecordLockHeld") {
        holder = std::make_unique<RecordLockHolder>(log);
        ASSERT_TRUE(holder->locked());
    } else if (name == "LockReleasedWhileWaiting") {
        makeLockFile(log, std::chrono::seconds(0));
        releaser = std::thread([this] {
            std::this_thread::sleep_for(std::chrono::seconds(1));
            std::filesystem::remove(tutor::ResultsLockPath(log));
        });
    } else if (name == "StaleLock") makeLockFile(log, tutor::kResultsLockStale + std::chrono::seconds(5));
    else if (name == "FolderTakesNoNewFile") {
        // Students may write the log but not the folder: no lock file can be
        // made there, and the record still goes in (under the record lock).
        if (::geteuid() != 0) GTEST_SKIP() << "needs root, to write as another user";
        ASSERT_EQ(::chmod(dir.path().c_str(), 0555), 0);
        ASSERT_EQ(::chmod(log.c_str(), 0666), 0);
        before = [] {
            if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(253);
        };
    }

    const auto start = Clock::now();
    EXPECT_EQ(saveInChild(path, before), c.code);
    const auto waited = Clock::now() - start;
    if (releaser.joinable()) releaser.join();
    holder.reset();

    if (c.waits) {
        EXPECT_GE(waited, tutor::kResultsLockWait);
    } else if (c.code != 0) {
        EXPECT_LT(waited, tutor::kResultsLockWait) << "waited for nothing";
    }
    std::vector<LogRecord> records;
    EXPECT_TRUE(wholeRecords(dir.read("Список тестированных.txt"), prior, &records));
    EXPECT_EQ(records.size(), c.code == 0 ? 1u : 0u);
    EXPECT_EQ(std::filesystem::exists(tutor::ResultsLockPath(log)), c.othersLock);
    EXPECT_FALSE(std::filesystem::exists(tutor::ResultsLockPath(path)) && path != log);
}

INSTANTIATE_TEST_SUITE_P(
    Log, LogFaults,
    ::testing::Values(Fault{"ShortWrite", tutor::kDiskFull, false, false},
                      Fault{"NoRoom", tutor::kDiskFull, false, false},
                      Fault{"DiskFull", tutor::kDiskFull, false, false},
                      Fault{"ReadOnly", tutor::kAccessDenied, false, false},
                      Fault{"Missing", tutor::kFileNotFound, false, false},
                      Fault{"Folder", tutor::kAccessDenied, false, false},
                      Fault{"Fifo", tutor::kAccessDenied, false, false},
                      Fault{"LockFileHeld", tutor::kFileLocked, true, true},
                      Fault{"RecordLockHeld", tutor::kFileLocked, true, false},
                      Fault{"LockReleasedWhileWaiting", 0, false, false},
                      Fault{"StaleLock", 0, false, false},
                      Fault{"FolderTakesNoNewFile", 0, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LogFaultMessages, LockedLogNamesTheLogAndSaysNothingWasWritten) {
    TempDir dir;
    const std::string log = dir.write("log.txt", "");
    makeLockFile(log, std::chrono::seconds(0));
    tutor::fake::View view;
    tutor::TestRuns runs(view);
    runs.setResultsLogPath(log);
    try {
        runs.SaveResult("T", "G");
        ADD_FAILURE() << "written";
    } catch (const tutor::IoError& e) {
        const std::string m = e.what();
        EXPECT_NE(m.find("\"" + log + "\""), std::string::npos) << m;
        EXPECT_NE(m.find("no record was written"), std::string::npos) << m;
    }
    EXPECT_EQ(dir.read("log.txt"), "");
}

// Writers, each a process appending `records` records to the log by its own
// path; returns how many records failed.
int writeFromProcesses(const std::vector<std::string>& logs, int records) {
    std::vector<pid_t> pids;
    for (std::size_t w = 0; w < logs.size(); ++w) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            tutor::fake::View view;
            tutor::TestRuns runs(view);
            runs.setResultsLogPath(logs[w]);
            view.surname = "W" + std::to_string(w);
            int failed = 0;
            for (int r = 0; r < records; ++r) {
                view.firstName = "R" + std::to_string(r);
                try {
                    runs.SaveResult("T", "G");
                } catch (const tutor::IoError& e) {
                    if (failed++ == 0) std::fprintf(stderr, "writer %zu: %s\n", w, e.what());
                }
            }
            ::_exit(failed > 255 ? 255 : failed);
        }
        if (pid < 0) return -1;
        pids.push_back(pid);
    }
    int failed = 0;
    for (pid_t pid : pids) {
        int status = 0;
        if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
        failed += WEXITSTATUS(status);
    }
    return failed;
}

void expectEveryRecordOnceWhole(const std::string& log, std::size_t count) {
    std::vector<LogRecord> records;
    const std::string bytes = TempDir::slurp(log);
    std::size_t bad = 0;
    ASSERT_TRUE(wholeRecords(bytes, "", &records, &bad))
        << "a torn or interleaved record at byte " << bad << " of " << bytes.size() << ", after "
        << records.size() << " whole ones: " << ::testing::PrintToString(bytes.substr(bad, 300));
    std::set<std::string> seen;
    for (const LogRecord& r : records) seen.insert(r.student);
    EXPECT_EQ(records.size(), count);
    EXPECT_EQ(seen.size(), records.size());  // each one once
    EXPECT_FALSE(std::filesystem::exists(tutor::ResultsLockPath(log)));
}

TEST(LogWriters, FiftyProcessesOfAHundredRecordsEach) {
    TempDir dir;
    const std::string log = dir.write("log.txt", "");
    EXPECT_EQ(writeFromProcesses(std::vector<std::string>(50, log), 100), 0);
    expectEveryRecordOnceWhole(log, 5000);
}

// Two computers sharing the folder, as two mounts of one folder on this one.
// TUTOR_TWO_MOUNTS is "MOUNT1:MOUNT2[:FOLDER]"; the log is read back from the
// folder itself when it is given, since a mount's own cache may not yet show
// what the other mount wrote.
TEST(LogWriters, TwoMountsOfOneFolder) {
    const char* env = std::getenv("TUTOR_TWO_MOUNTS");
    std::vector<std::string> dirs;
    for (std::string rest = env ? env : ""; !rest.empty();) {
        const std::size_t colon = rest.find(':');
        dirs.push_back(rest.substr(0, colon));
        rest = colon == std::string::npos ? "" : rest.substr(colon + 1);
    }
    if (dirs.size() < 2)
        GTEST_SKIP() << "no two mounts of one folder given; scripts/two-mounts.sh makes them over "
                        "loopback SSH (sshfs) and runs this test";
    const std::string logA = dirs[0] + "/log.txt", logB = dirs[1] + "/log.txt";
    { std::ofstream(logA, std::ios::binary | std::ios::trunc); }
    ASSERT_TRUE(std::filesystem::exists(logB)) << "the two folders are not one";
    std::vector<std::string> logs(25, logA);
    logs.insert(logs.end(), 25, logB);
    EXPECT_EQ(writeFromProcesses(logs, 100), 0);
    expectEveryRecordOnceWhole(dirs.size() > 2 ? dirs[2] + "/log.txt" : logA, 5000);
}

}  // namespace
