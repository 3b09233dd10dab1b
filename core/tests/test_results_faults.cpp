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

#include "core/outbox.h"
#include "core/platform_log.h"
#include "core/runs.h"
#include "core/tests/fake_view.h"
#include "core/tests/log_check.h"
#include "testsupport/cp1251.h"
#include "testsupport/temp_dir.h"

using namespace tutor::testutil;
using Clock = std::chrono::steady_clock;

namespace {

// SaveResult in a child process: the log's I/O error code, 0 when it
// wrote, 254 for anything it threw; the error box's text into *message.
int saveInChild(const std::string& log, const std::string& outbox, const std::function<void()>& before = {},
                std::string* message = nullptr) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return -3;
    const int code = inChild([&] {
        ::close(pipeFds[0]);
        if (before) before();
        tutor::fake::View view;
        view.surname = cp1251("Иванов");
        view.firstName = cp1251("Пётр");
        tutor::TestRuns runs(view);
        runs.setResultsLogPath(log);
        runs.setOutboxFolder(outbox);
        try {
            const tutor::SaveReport r = runs.SaveResult(cp1251("Общий тест"), cp1251("«хорошо»"));
            if (r.outcome == tutor::SaveReport::Outcome::Lost) return 252;
            if (!view.errors.empty() && ::write(pipeFds[1], view.errors[0].text.data(), view.errors[0].text.size()) < 0)
                return 251;
            return r.code < 251 ? r.code : 250;
        } catch (...) {
            return 254;
        }
    });
    ::close(pipeFds[1]);
    std::string text;
    char buf[4096];
    for (ssize_t n; (n = ::read(pipeFds[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<std::size_t>(n));
    ::close(pipeFds[0]);
    if (message) *message = text;
    return code;
}

// The saves of `body` made as another user, where the test runs as root:
// mode bits and the sticky bit do not stop root.
std::function<void()> asAnotherUser() {
    return [] {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(253);
    };
}

// A process number that no process has now: one that just ended.
std::int64_t goneProcess() {
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(0);
    ::waitpid(pid, nullptr, 0);
    return pid;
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

// A lock file as a writer leaves it, `age` old (ahead when negative), with
// "host pid" as its note's last line.
void makeLockFile(const std::string& log, std::chrono::seconds age, const std::string& holder = "") {
    const std::string lock = tutor::ResultsLockPath(log);
    const int fd = ::open(lock.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    ASSERT_GE(fd, 0);
    const std::string note = std::string(tutor::texts::kLockNote) + "\r\n" + holder + (holder.empty() ? "" : "\r\n");
    ASSERT_EQ(::write(fd, note.data(), note.size()), static_cast<ssize_t>(note.size()));
    ::close(fd);
    const timespec then{std::chrono::system_clock::to_time_t(std::chrono::system_clock::now() - age), 0};
    const timespec times[2] = {then, then};
    ASSERT_EQ(::utimensat(AT_FDCWD, lock.c_str(), times, 0), 0);
}

struct Fault {
    const char* name;
    int code;               // 0: the record is written
    bool waits;             // the error comes only after the lock wait
    bool othersLock;        // a lock file that is not ours stays
    const char* says = "";  // in the error box
};
void PrintTo(const Fault& c, std::ostream* os) {
    *os << c.name;
}

class LogFaults : public ::testing::TestWithParam<Fault> {
protected:
    TempDir dir;
    // Records are in the log already: they must come through every fault. A
    // few, so that a log allowed to grow by a little still leaves room for
    // the outbox's file.
    const std::string prior = [] {
        std::string p;
        for (const char* name : {"Петрова     Анна", "Сидоров     Олег", "Кузнецова     Мария", "Орлов     Игорь"})
            p += cp1251(std::string("Протеститрованный: ") + name +
                        "\r\nНазвание теста: Общий тест\r\n"
                        "Оценка за тест: «отлично»\r\nДата сдачи: 29.12.2026\r\n\r\n");
        return p;
    }();
    const std::string log = dir.write("Список тестированных.txt", prior);
    const std::string outbox = dir / "outbox";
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
    else if (name == "LockFromTheFuture") makeLockFile(log, -tutor::kResultsLockStale - std::chrono::seconds(60));
    else if (name == "LockOfAGoneProcessHere")
        makeLockFile(log, std::chrono::seconds(0), tutor::platform::hostName() + " " + std::to_string(goneProcess()));
    else if (name == "LockOfARunningProcessHere")
        makeLockFile(log, std::chrono::seconds(0), tutor::platform::hostName() + " " + std::to_string(::getpid()));
    else if (name == "LockFromAnotherComputer") makeLockFile(log, std::chrono::seconds(0), "lab-computer-07 4242");
    else if (name == "StaleLockNobodyHereMayRemove" || name == "FreshLockNobodyHereMayRemove") {
        // A shared folder with the sticky bit, the lock made by another student.
        if (::geteuid() != 0) GTEST_SKIP() << "needs root, to write as another user";
        makeLockFile(log,
                     name[0] == 'S' ? tutor::kResultsLockStale + std::chrono::seconds(5) : std::chrono::seconds(0));
        ASSERT_EQ(::chmod(dir.path().c_str(), 01777), 0);
        ASSERT_EQ(::chmod(log.c_str(), 0666), 0);
        before = asAnotherUser();
    } else if (name == "FolderTakesNoNewFile") {
        // Students may write the log but not the folder: no lock file can be
        // made there, and the record still goes in (under the record lock).
        if (::geteuid() != 0) GTEST_SKIP() << "needs root, to write as another user";
        ASSERT_EQ(::chmod(dir.path().c_str(), 0555), 0);
        ASSERT_EQ(::chmod(log.c_str(), 0666), 0);
        std::filesystem::create_directory(outbox);
        ASSERT_EQ(::chmod(outbox.c_str(), 0777), 0);
        before = asAnotherUser();
    }

    rusage cpuBefore{};
    ::getrusage(RUSAGE_CHILDREN, &cpuBefore);
    const auto start = Clock::now();
    std::string message;
    EXPECT_EQ(saveInChild(path, outbox, before, &message), c.code);
    const auto waited = Clock::now() - start;
    rusage cpuAfter{};
    ::getrusage(RUSAGE_CHILDREN, &cpuAfter);
    if (releaser.joinable()) releaser.join();
    holder.reset();

    if (c.waits) {
        EXPECT_GE(waited, tutor::kResultsLockWait);
        // Waiting is sleeping: a loop that spins burns the whole wait.
        const double cpu = double(cpuAfter.ru_utime.tv_sec + cpuAfter.ru_stime.tv_sec - cpuBefore.ru_utime.tv_sec -
                                  cpuBefore.ru_stime.tv_sec) +
                           double(cpuAfter.ru_utime.tv_usec + cpuAfter.ru_stime.tv_usec - cpuBefore.ru_utime.tv_usec -
                                  cpuBefore.ru_stime.tv_usec) /
                               1e6;
        EXPECT_LT(cpu, 0.3 * double(tutor::kResultsLockWait.count())) << "seconds of CPU while waiting";
    } else {
        EXPECT_LT(waited, tutor::kResultsLockWait) << "waited for nothing";
    }
    EXPECT_NE(message.find(c.says), std::string::npos) << message;
    std::vector<LogRecord> records;
    EXPECT_TRUE(wholeRecords(dir.read("Список тестированных.txt"), prior, &records));
    EXPECT_EQ(records.size(), c.code == 0 ? 1u : 0u);
    // What the log did not take waits whole in the outbox.
    const auto kept = tutor::Outbox(outbox).waiting(path);
    ASSERT_EQ(kept.size(), c.code == 0 ? 0u : 1u);
    if (!kept.empty()) {
        std::vector<LogRecord> keptRecords;
        EXPECT_TRUE(wholeRecords(kept[0].record, "", &keptRecords));
        EXPECT_EQ(keptRecords.size(), 1u);
    }
    EXPECT_EQ(std::filesystem::exists(tutor::ResultsLockPath(log)), c.othersLock);
    EXPECT_FALSE(std::filesystem::exists(tutor::ResultsLockPath(path)) && path != log);
}

INSTANTIATE_TEST_SUITE_P(
    Log, LogFaults,
    ::testing::Values(
        Fault{"ShortWrite", tutor::kDiskFull, false, false}, Fault{"NoRoom", tutor::kDiskFull, false, false},
        Fault{"DiskFull", tutor::kDiskFull, false, false}, Fault{"ReadOnly", tutor::kAccessDenied, false, false},
        Fault{"Missing", tutor::kFileNotFound, false, false}, Fault{"Folder", tutor::kAccessDenied, false, false},
        Fault{"Fifo", tutor::kAccessDenied, false, false},
        Fault{"LockFileHeld", tutor::kFileLocked, true, true, "с какого компьютера — не записано"},
        Fault{"RecordLockHeld", tutor::kFileLocked, true, false, "его держит другая программа"},
        Fault{"LockReleasedWhileWaiting", 0, false, false}, Fault{"StaleLock", 0, false, false},
        Fault{"LockFromTheFuture", 0, false, false}, Fault{"LockOfAGoneProcessHere", 0, false, false},
        Fault{"LockOfARunningProcessHere", tutor::kFileLocked, true, true, "на этом компьютере (процесс"},
        Fault{"LockFromAnotherComputer", tutor::kFileLocked, true, true, "на другом компьютере («lab-computer-07»)"},
        Fault{"StaleLockNobodyHereMayRemove", 0, false, true},
        Fault{"FreshLockNobodyHereMayRemove", tutor::kFileLocked, true, true},
        Fault{"FolderTakesNoNewFile", 0, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LogFaultMessages, LockedLogNamesTheLogAndSaysTheResultIsKept) {
    TempDir dir;
    const std::string log = dir.write("log.txt", "");
    makeLockFile(log, std::chrono::seconds(0));
    tutor::fake::View view;
    tutor::TestRuns runs(view);
    runs.setResultsLogPath(log);
    runs.setOutboxFolder(dir / "outbox");
    EXPECT_EQ(runs.SaveResult("T", "G").outcome, tutor::SaveReport::Outcome::Kept);
    ASSERT_EQ(view.errors.size(), 1u);
    const std::string& m = view.errors[0].text;
    EXPECT_EQ(m.rfind("I/O error 32: ", 0), 0u) << m;
    EXPECT_NE(m.find("«" + log + "»"), std::string::npos) << m;
    EXPECT_NE(m.find("будет дописан в журнал"), std::string::npos) << m;
    EXPECT_EQ(dir.read("log.txt"), "");
}

// Writers, each a process appending `records` records to the log by its own
// path (surname W<writer>, first name R<record>).
struct Writers {
    std::vector<std::string> logs;
    int records = 100;
    std::string outboxes;          // writer w keeps what fails in outboxes/w
    std::function<void()> before;  // first thing in each writer
    std::size_t failing = 0;       // the first ones: the log may not grow by a record for them
};

// How many saves did not end as they should: written, or kept for a failing writer.
int writeFromProcesses(const Writers& ws) {
    std::vector<pid_t> pids;
    for (std::size_t w = 0; w < ws.logs.size(); ++w) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            if (ws.before) ws.before();
            const bool failing = w < ws.failing;
            if (failing) std::signal(SIGXFSZ, SIG_IGN);
            tutor::fake::View view;
            tutor::TestRuns runs(view);
            runs.setResultsLogPath(ws.logs[w]);
            runs.setOutboxFolder(ws.outboxes.empty() ? std::string() : ws.outboxes + "/" + std::to_string(w));
            view.surname = "W" + std::to_string(w);
            int wrong = 0;
            for (int r = 0; r < ws.records; ++r) {
                view.firstName = "R" + std::to_string(r);
                if (failing) {
                    // Room for less than half a record: its write is cut short or
                    // refused, also when another writer's cut write was in the log
                    // for a moment.
                    struct stat st {};
                    ::stat(ws.logs[w].c_str(), &st);
                    const rlimit lim{static_cast<rlim_t>(st.st_size) + 30, RLIM_INFINITY};
                    ::setrlimit(RLIMIT_FSIZE, &lim);
                }
                const tutor::SaveReport report = runs.SaveResult("T", "G");
                const auto expected = failing ? tutor::SaveReport::Outcome::Kept : tutor::SaveReport::Outcome::Written;
                if (report.outcome != expected && wrong++ == 0)
                    std::fprintf(stderr, "writer %zu: %s\n", w, report.message.c_str());
            }
            ::_exit(wrong > 255 ? 255 : wrong);
        }
        if (pid < 0) return -1;
        pids.push_back(pid);
    }
    int wrong = 0;
    for (pid_t pid : pids) {
        int status = 0;
        if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
        wrong += WEXITSTATUS(status);
    }
    return wrong;
}

void expectEveryRecordOnceWhole(const std::string& log, std::size_t count, const std::string& prior = "") {
    std::vector<LogRecord> records;
    const std::string bytes = TempDir::slurp(log);
    std::size_t bad = 0;
    ASSERT_TRUE(wholeRecords(bytes, prior, &records, &bad))
        << "a torn or interleaved record or a stray line at byte " << bad << " of " << bytes.size() << ", after "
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
    EXPECT_EQ(writeFromProcesses({std::vector<std::string>(50, log), 100, dir / "outbox", {}, 0}), 0);
    expectEveryRecordOnceWhole(log, 5000);
}

// Students who may write the log but not its folder: the record lock is
// the only lock, and it must last from the look at the log's end to the sync.
TEST(LogWriters, FiftyProcessesWhereNoLockFileCanBeMade) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root, to write as another user";
    TempDir dir;
    const std::string log = dir.write("log.txt", "");
    ASSERT_EQ(::chmod(log.c_str(), 0666), 0);
    std::filesystem::create_directory(dir / "outbox");
    ASSERT_EQ(::chmod((dir / "outbox").c_str(), 0777), 0);
    ASSERT_EQ(::chmod(dir.path().c_str(), 0555), 0);
    EXPECT_EQ(writeFromProcesses({std::vector<std::string>(50, log), 40, dir / "outbox", asAnotherUser(), 0}), 0);
    expectEveryRecordOnceWhole(log, 2000);
}

// Writers whose records fail part-way roll back only what they wrote: the
// records of the others all stay whole, and the failed ones wait in the outbox.
TEST(LogWriters, ARollbackNeverCutsAnotherWritersRecord) {
    for (const bool lockFile : {true, false}) {
        SCOPED_TRACE(lockFile ? "with the lock file" : "under the record lock alone");
        if (!lockFile && ::geteuid() != 0) continue;  // needs root, to write as another user
        TempDir dir;
        std::string prior;
        for (int i = 0; i < 20; ++i)
            prior += std::string(tutor::texts::kLogStudent) + "P     " + std::to_string(i) + "\r\n" +
                     tutor::texts::kLogTestName + "T\r\n" + tutor::texts::kLogGrade + "G\r\n" + tutor::texts::kLogDate +
                     "D\r\n\r\n";
        const std::string log = dir.write("log.txt", prior);
        Writers ws{std::vector<std::string>(20, log), 30, dir / "outbox", {}, 8};
        if (!lockFile) {
            ASSERT_EQ(::chmod(log.c_str(), 0666), 0);
            std::filesystem::create_directory(dir / "outbox");
            ASSERT_EQ(::chmod((dir / "outbox").c_str(), 0777), 0);
            ASSERT_EQ(::chmod(dir.path().c_str(), 0555), 0);
            ws.before = asAnotherUser();
        }
        EXPECT_EQ(writeFromProcesses(ws), 0);
        expectEveryRecordOnceWhole(log, 12 * 30, prior);
        for (std::size_t w = 0; w < ws.failing; ++w)
            EXPECT_EQ(tutor::Outbox(dir / ("outbox/" + std::to_string(w))).waiting(log).size(), 30u) << w;
    }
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
    EXPECT_EQ(writeFromProcesses({logs, 100, dirs[0] + "/outbox", {}, 0}), 0);
    expectEveryRecordOnceWhole(dirs.size() > 2 ? dirs[2] + "/log.txt" : logA, 5000);
}

}  // namespace
