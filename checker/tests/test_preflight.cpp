// The lab pre-flight: the theory file and the results log of the working
// folder, with nothing written to either.
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <sstream>

#include "checker/tests/fixtures.h"
#include "core/outbox.h"
#include "core/tests/state_home.h"

namespace {

// Builds a temporary working folder, runs the working-folder check in it and compares the two
// reports, the theory's first and the log's second, with parts of the expected messages. Most
// tests start from the sound folder that Ready() makes and spoil one thing in it. The check works
// on the process's current directory, so each test enters the folder for the call and then goes
// back. The read-only mount needs namespaces of its own, so it is made in a forked child that
// sends its findings to the parent through a pipe.
const char kTheory[] = "ЛОГИКА_общая теория.txt";
const char kLog[] = "Тесты/Список тестированных.txt";

// A working folder as shipped: the theory text and an empty log.
void Ready(const TempDir& dir) {
    dir.write(kTheory, To1251(Lines({"1. Логика как наука", "Текст."})));
    // The log lies in a subfolder that nothing else here creates, so this relies on write() making
    // the parent folder too.
    dir.write(kLog, "");
}

std::vector<bankcheck::FileReport> PreflightIn(const fs::path& dir) {
    // Reports carry the relative names kTheory and kLog, so the folder has to be the current one
    // during the call. Going back keeps later tests from starting in this test's temporary folder.
    const fs::path before = fs::current_path();
    fs::current_path(dir);
    auto reports = bankcheck::CheckWorkingFolder();
    fs::current_path(before);
    return reports;
}

std::string Messages(const bankcheck::FileReport& r) {
    std::string out;
    for (const auto& p : r.problems) out += p.message + "\n";
    return out;
}

// A null spoil leaves the folder as Ready() made it, and a null theory or log means that report
// must hold no problem at all. The table below fills the fields by position, so their order
// matters.
struct FolderCase {
    const char* name;
    std::function<void(const TempDir&)> spoil;  // after Ready
    const char* theory;                         // part of the theory file's one message, or none
    const char* log;                            // part of the log's one message, or none
};

// GoogleTest finds this by argument-dependent lookup. Without it a failing case would be shown as
// the raw bytes of the struct.
void PrintTo(const FolderCase& c, std::ostream* os) {
    *os << c.name;
}

class PreflightTest : public ::testing::TestWithParam<FolderCase> {};

TEST_P(PreflightTest, TellsWhatTheProgramWillMeet) {
    const FolderCase& c = GetParam();
    TempDir dir;
    Ready(dir);
    // Calling an empty std::function throws, and the "ready" case has one.
    if (c.spoil) c.spoil(dir);
    const auto reports = PreflightIn(dir.path());
    // Has to stop the test on failure, because the indexing below relies on two reports.
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].file, kTheory);
    EXPECT_EQ(reports[1].file, kLog);
    for (int i = 0; i < 2; ++i) {
        const char* wanted = i == 0 ? c.theory : c.log;
        if (!wanted) {
            EXPECT_TRUE(reports[i].problems.empty()) << Messages(reports[i]);
            continue;
        }
        // Exactly one message is allowed: a missing «Тесты» folder, for instance, must not also be
        // reported as a missing log.
        ASSERT_EQ(reports[i].problems.size(), 1u) << Messages(reports[i]);
        EXPECT_NE(reports[i].problems[0].message.find(wanted), std::string::npos) << Messages(reports[i]);
    }
}

const FolderCase kFolderCases[] = {
    {"ready", nullptr, nullptr, nullptr},
    {"records_waiting_on_this_computer", [](const TempDir& d) { tutor::Outbox().keep(d / kLog, "record"); }, nullptr,
     "на этом компьютере ждут записи в журнал результатов: 1"},
    {"missing_log", [](const TempDir& d) { fs::remove(d / kLog); }, nullptr,
     "нет журнала результатов, а программа не создаёт его сама: каждый законченный тест кончится ошибкой"},
    {"log_is_a_folder",
     [](const TempDir& d) {
         // The regular file from Ready() has to go first, since a folder cannot be created under a
         // name already taken.
         fs::remove(d / kLog);
         fs::create_directory(d / kLog);
     },
     nullptr, "на месте журнала результатов папка"},
    {"log_is_a_dangling_link",
     [](const TempDir& d) {
         fs::remove(d / kLog);
         // The target is never created, so the link itself exists while anything that follows it
         // finds no file.
         fs::create_symlink(d / "нет такого.txt", d / kLog);
     },
     nullptr, "журнал результатов — ссылка на файл, которого нет"},
    {"log_is_a_fifo",
     [](const TempDir& d) {
         fs::remove(d / kLog);
         // A failed ASSERT returns from this lambda only, which is allowed because it returns
         // void. Opening a FIFO to read normally blocks until a writer comes, so a check that
         // simply opened the log could hang here.
         ASSERT_EQ(::mkfifo((d / kLog).c_str(), 0600), 0);
     },
     nullptr, "не обычный файл, а канал, устройство или сокет"},
    {"no_tests_folder", [](const TempDir& d) { fs::remove_all(d / "Тесты"); }, nullptr,
     "в рабочей папке нет папки «Тесты»"},
    // Records in UTF-8 (an editor re-saved the log) beside the program's Windows-1251.
    {"log_resaved_as_utf8_then_appended",
     [](const TempDir& d) {
         const std::string rec =
             "Протеститрованный: Иванов     Пётр\r\nНазвание теста: Общий тест\r\n"
             "Оценка за тест: «хорошо»\r\nДата сдачи: 30.12.2026\r\n\r\n";
         // Two records stay in UTF-8 behind the mark and the third is converted, which gives the
         // counts 2 and 1 in the expected message.
         d.write(kLog, "\xEF\xBB\xBF" + rec + rec + To1251(rec));
     },
     nullptr, "журнал результатов не в Windows-1251: записей в UTF-8 — 2, в Windows-1251 — 1"},
    {"log_saved_as_utf8",
     [](const TempDir& d) {
         // There is no UTF-8 mark here, so the encoding has to be told from the records
         // themselves.
         d.write(kLog,
                 "Протеститрованный: Иванов     Пётр\r\nНазвание теста: Общий тест\r\n"
                 "Оценка за тест: «хорошо»\r\nДата сдачи: 30.12.2026\r\n\r\n");
     },
     nullptr, "журнал результатов сохранён в UTF-8, а не в Windows-1251"},
    {"log_made_as_utf8_then_written",
     [](const TempDir& d) {
         // The reverse mix: the mark promises UTF-8 while the only record is in Windows-1251.
         d.write(kLog, "\xEF\xBB\xBF" + To1251("Протеститрованный: Иванов     Пётр\r\nНазвание теста: Т\r\n"
                                               "Оценка за тест: «хорошо»\r\nДата сдачи: 30.12.2026\r\n\r\n"));
     },
     nullptr, "журнал результатов начинается с метки UTF-8, а записи в нём в Windows-1251"},
    {"log_in_windows_1251",
     [](const TempDir& d) {
         d.write(kLog, To1251("Протеститрованный: Иванов     Пётр\r\n"
                              "Название теста: Т\r\nОценка за тест: "
                              "«хорошо»\r\nДата сдачи: 1\r\n\r\n"));
     },
     nullptr, nullptr},
    {"theory_missing", [](const TempDir& d) { fs::remove(d / kTheory); },
     "нет файла теории «ЛОГИКА_общая теория.txt» в рабочей папке", nullptr},
    {"theory_is_a_folder",
     [](const TempDir& d) {
         fs::remove(d / kTheory);
         fs::create_directory(d / kTheory);
     },
     "на месте файла теории «ЛОГИКА_общая теория.txt» папка", nullptr},
    {"theory_is_a_fifo",
     [](const TempDir& d) {
         fs::remove(d / kTheory);
         ASSERT_EQ(::mkfifo((d / kTheory).c_str(), 0600), 0);
     },
     "файл теории не читается", nullptr},
    {"theory_empty", [](const TempDir& d) { d.write(kTheory, ""); }, "файл теории пуст", nullptr},
};
// The case name becomes part of the test name, so it must be unique and made of ASCII letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Folder, PreflightTest, ::testing::ValuesIn(kFolderCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Preflight, WritesNothingToTheLog) {
    TempDir dir;
    Ready(dir);
    const std::string log = dir.write(kLog, "Протеститрованный: Иванов\r\n");
    // Sets access and modification time to a moment long past, so that any write would visibly
    // move the modification time.
    const timespec past[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, log.c_str(), past, 0), 0);
    const auto reports = PreflightIn(dir.path());
    EXPECT_TRUE(reports[1].problems.empty()) << Messages(reports[1]);
    struct stat st {};
    ASSERT_EQ(::stat(log.c_str(), &st), 0);
    // The time catches a rewrite with the same bytes, and the comparison below catches changed
    // content.
    EXPECT_EQ(st.st_mtim.tv_sec, 1000000000);
    std::ifstream in(log, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "Протеститрованный: Иванов\r\n");
}

// Root writes through mode bits, so the log is made read-only by a read-only
// mount: a tmpfs in a mount namespace of a forked child, which a user gets
// with a user namespace of its own.
TEST(Preflight, LogOnReadOnlyMount) {
    TempDir dir;
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    // Both ids are read before the fork, because inside a new user namespace they show as the
    // overflow id until the maps are written.
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipe[0]);
        // Never returns, so each "if (...) say(...)" below ends the child. _exit skips
        // destructors, which keeps the child's copy of dir from cleaning up the folder the parent
        // still owns.
        auto say = [&](const std::string& s) {
            (void)!::write(pipe[1], s.data(), s.size());
            ::_exit(0);
        };
        // Sends the text in a single write, as the id map files require, and counts a short write
        // as failure.
        auto put = [](const char* file, const std::string& text) {
            const int fd = ::open(file, O_WRONLY | O_CREAT | O_TRUNC, 0644);
            return fd >= 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
                   ::close(fd) == 0;
        };
        // With both flags in one call the user namespace is made first, and it grants the rights
        // needed for the mount namespace.
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) say("SKIP unshare: " + std::string(strerror(errno)));
        // An unprivileged process may write gid_map only after setgroups is denied. The result is
        // not looked at, since a refusal shows up in the gid_map write.
        put("/proc/self/setgroups", "deny");
        // The fields are the id inside, the id outside and the count: user 1000 writes "0 1000 1"
        // and becomes root in the namespace only.
        if (!put("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1\n") ||
            !put("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1\n"))
            say("SKIP id maps: " + std::string(strerror(errno)));
        const std::string root = dir.path();
        if (::mount("none", root.c_str(), "tmpfs", 0, "size=1m") != 0)
            say("SKIP tmpfs: " + std::string(strerror(errno)));
        // Entering the folder must follow the mount, or the child would stay in the directory
        // hidden beneath the tmpfs.
        if (::chdir(root.c_str()) != 0 || ::mkdir("Тесты", 0755) != 0 ||
            !put(kTheory, To1251(Lines({"1. Логика как наука"}))) || !put(kLog, ""))
            say("FAIL setting up the folder");
        // Comes after the files are written and closed, because a remount to read-only is refused
        // while a file is open for writing.
        if (::mount(nullptr, root.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
            say("SKIP read-only remount: " + std::string(strerror(errno)));
        // Proves the premise first: the open must fail, and for the read-only file system rather
        // than for another reason.
        if (::open(kLog, O_WRONLY | O_APPEND) >= 0 || errno != EROFS) say("FAIL the log is still writable");
        const auto reports = bankcheck::CheckWorkingFolder();
        say("OK\n" + Messages(reports[0]) + "--\n" + Messages(reports[1]));
    }
    ::close(pipe[1]);
    std::string said;
    char buf[4096];
    // read() returns 0 only when no write end is left open, which is why the parent closed its own
    // above. Reading before waitpid also keeps the child from blocking on a full pipe.
    for (ssize_t n; (n = ::read(pipe[0], buf, sizeof buf)) > 0;) said.append(buf, static_cast<std::size_t>(n));
    ::close(pipe[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    if (said.rfind("SKIP", 0) == 0) GTEST_SKIP() << "no read-only mount can be made here: " << said;
    ASSERT_EQ(said.rfind("OK\n", 0), 0u) << said;
    // Nothing between "OK" and "--" means the theory file gave no message.
    EXPECT_NE(said.find("OK\n--\n"), std::string::npos) << "the theory file reads: " << said;
    EXPECT_NE(said.find("в журнал результатов нельзя дописать: программа покажет «File access denied.» после "
                        "каждого теста, и оценка не попадёт в журнал; диск или сетевая папка с журналом "
                        "подключены только для чтения"),
              std::string::npos)
        << said;
}

TEST(Preflight, LogWithoutWriteRight) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes through mode bits; LogOnReadOnlyMount covers root";
    TempDir dir;
    Ready(dir);
    // The file stays readable, so only appending to it can fail.
    fs::permissions(dir / kLog, fs::perms::owner_read);
    const auto reports = PreflightIn(dir.path());
    ASSERT_EQ(reports[1].problems.size(), 1u);
    EXPECT_NE(reports[1].problems[0].message.find("дайте ученикам право записи"), std::string::npos)
        << Messages(reports[1]);
}

}  // namespace

namespace {

TEST(Preflight, JsonNamesTheFolderFilesByKind) {
    TempDir dir;
    // The theory file is left out on purpose, so one run shows both a failing and a sound entry.
    dir.write(kLog, "");
    const fs::path before = fs::current_path();
    fs::current_path(dir.path());
    std::ostringstream out, err;
    const int status = bankcheck::RunCli({"--json"}, out, err);
    fs::current_path(before);
    EXPECT_EQ(status, 2);  // no banks to read
    std::vector<std::string> lines;
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 7u) << out.str();
    // rfind with position 0 is a prefix test, so the rest of the message may vary.
    EXPECT_EQ(
        lines[5].rfind("{\"file\": \"ЛОГИКА_общая теория.txt\", \"kind\": \"theory\", \"loaded\": false, "
                       "\"error\": null, \"questions\": [], \"problems\": [{\"line\": 0, \"column\": 0, \"severity\": "
                       "\"error\", \"rule\": \"theory-missing\", \"message\": \"нет "
                       "файла теории",
                       0),
        0u)
        << lines[5];
    EXPECT_EQ(lines[6],
              "{\"file\": \"Тесты/Список тестированных.txt\", \"kind\": \"log\", \"loaded\": true, "
              "\"error\": null, \"questions\": [], \"problems\": []}");
}

}  // namespace
