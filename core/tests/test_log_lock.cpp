// The results log's lock file on any system: gone after every save although
// it is deleted while still open, a stale one broken, and only the file that
// was judged removed (Windows gives no inode: identity is the platform
// layer's). These run under Wine too, where each of them once failed.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "core/logsession.h"
#include "core/paths.h"
#include "core/platform_log.h"
#include "core/resultsfile.h"
#include "core/runs.h"
#include "core/tests/fake_view.h"
#include "core/texts.h"
#include "testsupport/temp_dir.h"

using tutor::testutil::TempDir;
namespace platform = tutor::platform;

namespace {

constexpr char kLog[] = "Тесты/Список тестированных.txt";

// A lock file as a writer on another computer leaves it, `age` old.
void makeLockFile(const TempDir& dir, std::chrono::seconds age) {
    const std::string lock =
        dir.write(tutor::ResultsLockPath(kLog), std::string(tutor::texts::kLockNote) + "\r\nlab-pc-07 4242\r\n");
    std::filesystem::last_write_time(tutor::FsPath(lock), std::filesystem::file_time_type::clock::now() - age);
}

class LogLock : public ::testing::Test {
protected:
    TempDir dir;
    // The folder and the log as the program ships them.
    std::string log = (std::filesystem::create_directory(tutor::FsPath(dir / "Тесты")), dir.write(kLog, ""));
    tutor::fake::View view;
    tutor::TestRuns runs{view};

    void SetUp() override {
        runs.setResultsLogPath(log);
        runs.setOutboxFolder(dir / "outbox");
    }
    bool saved(const std::string& surname) {
        view.surname = surname;
        return runs.SaveResult("T", "G").outcome == tutor::SaveReport::Outcome::Written;
    }
    int records() const {
        const std::string bytes = TempDir::slurp(log);
        int n = 0;
        for (std::size_t at = bytes.find(tutor::texts::kLogStudent); at != std::string::npos;
             at = bytes.find(tutor::texts::kLogStudent, at + 1))
            ++n;
        return n;
    }
    bool lockThere() const { return std::filesystem::exists(tutor::FsPath(tutor::ResultsLockPath(log))); }
};

TEST_F(LogLock, GoneAfterEverySaveSoTheNextOneNeedNotWait) {
    const auto start = std::chrono::steady_clock::now();
    for (const char* who : {"A", "B", "C"}) {
        ASSERT_TRUE(saved(who)) << who;
        EXPECT_FALSE(lockThere()) << "after " << who;
    }
    // Well within the lock's wait: no save waited for a lock left behind.
    EXPECT_LT(std::chrono::steady_clock::now() - start, tutor::kResultsLockWait);
    EXPECT_EQ(records(), 3);
}

TEST_F(LogLock, AStaleOneIsBrokenAndAFreshOneWaitedFor) {
    makeLockFile(dir, std::chrono::hours(1));
    EXPECT_TRUE(saved("A"));
    EXPECT_FALSE(lockThere());
    EXPECT_EQ(records(), 1);

    makeLockFile(dir, std::chrono::seconds(0));
    EXPECT_THROW(tutor::LogSession(log, std::chrono::milliseconds(300)), tutor::IoError);
    EXPECT_TRUE(lockThere());  // another computer's: not ours to remove
}

TEST_F(LogLock, OnlyTheJudgedFileIsRemoved) {
    const std::string path = dir.write("lock.txt", "first");
    const std::optional<platform::FileStamp> first = platform::peekFile(path);
    ASSERT_TRUE(first);
    EXPECT_NE(first->id, platform::FileId{});
    // Another writer broke it and made its own in its place. The first one is
    // moved aside rather than removed, so that no other process of a busy
    // machine can be given its number meanwhile.
    std::filesystem::rename(tutor::FsPath(path), tutor::FsPath(dir / "broken.txt"));
    dir.write("lock.txt", "second");
    const std::optional<platform::FileStamp> second = platform::peekFile(path);
    ASSERT_TRUE(second);
    EXPECT_NE(second->id, first->id);
    EXPECT_EQ(platform::removeIfSame(path, first->id), platform::Removed::Changed);
    EXPECT_EQ(TempDir::slurp(path), "second");
    EXPECT_EQ(platform::removeIfSame(path, second->id), platform::Removed::Removed);
    EXPECT_FALSE(std::filesystem::exists(tutor::FsPath(path)));
    EXPECT_EQ(platform::removeIfSame(path, second->id), platform::Removed::Gone);
}

TEST_F(LogLock, AFileOpenForWritingCanBeRemoved) {
    // As the lock file is removed by its own writer before it closes it.
    const std::string path = dir / "open.lock";
    platform::LogFile f;
    ASSERT_EQ(platform::LogFile::createExclusive(path, false, f), platform::Made::Made);
    ASSERT_EQ(f.append("note\r\n", nullptr), 6u);
    EXPECT_EQ(platform::removeIfSame(path, f.id()), platform::Removed::Removed);
    f.close();
    EXPECT_FALSE(std::filesystem::exists(tutor::FsPath(path)));
    platform::LogFile again;
    EXPECT_EQ(platform::LogFile::createExclusive(path, false, again), platform::Made::Made);
}

}  // namespace
