// The results log: one five-line record per finished test, appended whole
// or not at all, under a lock that holds between computers sharing the folder.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <random>
#include <thread>
#include <utility>

#include "core/runs.h"
#include "core/texts.h"

namespace tutor {

namespace {

using Clock = std::chrono::steady_clock;

// A typed or pasted line break would split the record or forge another one;
// other control characters (a Ctrl+Z ends the file for many readers) are
// no better. Each goes in as a blank.
std::string oneLine(std::string s) {
    for (char& c : s) {
        const unsigned char b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F) c = ' ';
    }
    return s;
}

std::string fullPath(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::absolute(path, ec);
    return ec ? path : full.string();
}

IoError lockedOut(const std::string& log) {
    return IoError(kFileLocked, "I/O error 32: the results log \"" + fullPath(log) +
                                    "\" is being written from another computer, and no record was written. "
                                    "Take the test again in a moment");
}

// Short sleeps of varied length, so that waiting writers do not wake in step.
void pause() {
    thread_local std::minstd_rand random(static_cast<unsigned>(::getpid()) ^
                                         static_cast<unsigned>(Clock::now().time_since_epoch().count()));
    std::this_thread::sleep_for(std::chrono::milliseconds(5 + random() % 21));
}

// The lock file beside the log, made with O_EXCL: atomic on local disks and
// on NFS, SMB and SFTP mounts alike, where a record lock may not be. The
// destructor removes it on every path out of SaveResult.
class LockFile {
public:
    LockFile(const std::string& log, Clock::time_point deadline) : path_(ResultsLockPath(log)) {
        for (;;) {
            fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            if (fd_ >= 0) break;
            const int err = errno;
            if (err == EINTR) continue;
            if (err == EACCES || err == EPERM || err == EROFS) {
                // A folder that takes no new file from us cannot hold a
                // lock; the record lock is all there is then.
                if (!folderWritable()) return;
            } else if (err != EEXIST) {
                throw IoError::fromErrno(err);
            }
            if (Clock::now() >= deadline) throw lockedOut(log);
            if (!breakStale()) pause();
        }
        char host[256] = "?";
        ::gethostname(host, sizeof host - 1);
        const std::string note = std::string(texts::kLockNote) + "\r\n" + host + " " +
                                 std::to_string(::getpid()) + "\r\n";
        if (::write(fd_, note.data(), note.size()) < 0) {
            // The note is for people; the lock holds without it.
        }
        struct stat st {};
        if (::fstat(fd_, &st) == 0) {
            dev_ = st.st_dev;
            ino_ = st.st_ino;
        }
    }
    ~LockFile() {
        if (fd_ < 0) return;
        // Only our own: one broken as stale and made anew by another writer stays.
        struct stat st {};
        if (::stat(path_.c_str(), &st) == 0 && st.st_dev == dev_ && st.st_ino == ino_) ::unlink(path_.c_str());
        ::close(fd_);
    }
    LockFile(const LockFile&) = delete;
    LockFile& operator=(const LockFile&) = delete;

private:
    // Now by the clock that stamps files in the log's folder: on a shared
    // folder that is the server's, and a lab computer's own clock may be
    // off by more than the stale age. Read once from a file made for it;
    // this computer's clock where none can be made.
    std::time_t fileNow() {
        if (!clockRead_) {
            clockRead_ = true;
            const std::string probe = path_ + "." + std::to_string(::getpid());
            const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            struct stat st {};
            if (fd >= 0) {
                if (::fstat(fd, &st) == 0) clockOffset_ = st.st_mtime - std::time(nullptr);
                ::close(fd);
                ::unlink(probe.c_str());
            }
        }
        return std::time(nullptr) + clockOffset_;
    }

    bool folderWritable() const {
        const std::size_t slash = path_.find_last_of('/');
        const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path_.substr(0, slash);
        return ::access(dir.c_str(), W_OK) == 0;
    }

    // A writer that died (or a computer switched off) mid-record leaves its
    // lock behind; past the age no live writer reaches, it is removed. True
    // when it was, and the lock may be tried again at once.
    bool breakStale() {
        // Opened, not stat'ed: a network mount may answer stat from a cache
        // that still shows a lock long removed by another computer.
        const int fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return false;  // gone meanwhile, or not to be looked at: try again after a pause
        struct stat st {};
        const bool known = ::fstat(fd, &st) == 0;
        ::close(fd);
        if (!known) return false;
        if (fileNow() - st.st_mtime < kResultsLockStale.count()) return false;
        // Unlinked only if it is still the one found stale.
        struct stat again {};
        if (::stat(path_.c_str(), &again) == 0 && again.st_ino == st.st_ino && again.st_mtime == st.st_mtime)
            ::unlink(path_.c_str());
        return true;
    }

    std::string path_;
    bool clockRead_ = false;
    std::time_t clockOffset_ = 0;  // the folder's clock ahead of ours
    int fd_ = -1;
    dev_t dev_ = 0;
    ino_t ino_ = 0;
};

// A POSIX record lock on the whole log, where its file system keeps one.
// Closing the log releases it.
void lockRecords(int fd, const std::string& log, Clock::time_point deadline) {
    for (;;) {
        struct flock fl {};
        fl.l_type = F_WRLCK;
        fl.l_whence = SEEK_SET;
        if (::fcntl(fd, F_SETLK, &fl) == 0) return;
        const int err = errno;
        if (err == EINTR) continue;
        if (err != EAGAIN && err != EACCES) return;  // no record locks here (ENOLCK, EINVAL, ...)
        if (Clock::now() >= deadline) throw lockedOut(log);
        pause();
    }
}

// A log cut off inside a line (by an older program on a full disk, or a
// computer switched off) would have the next record glued onto that line.
bool endsInsideALine(const std::string& log, off_t size) {
    if (size <= 0) return false;
    const int fd = ::open(log.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;  // a log the student may only append to is taken as it is
    char last = '\n';
    const bool read = ::pread(fd, &last, 1, size - 1) == 1;
    ::close(fd);
    return read && last != '\n';
}

}  // namespace

std::string ResultsLockPath(const std::string& logPath) { return logPath + " (идёт запись).lock"; }

void TestRuns::SaveResult(const std::string& testName, const std::string& grade) {
    std::string record;
    record += texts::kLogStudent + oneLine(view_.studentSurname()) + "     " +
              oneLine(view_.studentFirstName()) + "\r\n";
    record += texts::kLogTestName + oneLine(testName) + "\r\n";
    record += texts::kLogGrade + oneLine(grade) + "\r\n";
    record += texts::kLogDate + oneLine(view_.currentDate()) + "\r\n";
    record += "\r\n";
    AppendWholeRecord(logPath_, std::move(record));
}

void AppendWholeRecord(const std::string& logPath, std::string record) {
    TestFile f;
    f.openAppend(logPath);
    const Clock::time_point deadline = Clock::now() + kResultsLockWait;
    LockFile lock(logPath, deadline);
    lockRecords(f.fd(), logPath, deadline);

    // Whole or none: what a failed write or sync left is cut off again,
    // unless the file has grown by more than this record (then by a writer
    // that took no lock, whose bytes are not ours to cut).
    struct stat st {};
    const bool sized = ::fstat(f.fd(), &st) == 0 && S_ISREG(st.st_mode);
    const off_t before = st.st_size;
    if (sized && endsInsideALine(logPath, before)) record.insert(0, "\r\n");
    try {
        f.write(record);
        // Lab machines are switched off at the wall: the record is on the
        // disk before the grade is announced.
        if (::fdatasync(f.fd()) != 0 && errno != EINVAL && errno != EROFS) throw IoError::fromErrno(errno);
    } catch (const IoError&) {
        struct stat now {};
        if (sized && ::fstat(f.fd(), &now) == 0 && now.st_size > before &&
            now.st_size <= before + static_cast<off_t>(record.size())) {
            if (::ftruncate(f.fd(), before) == 0) ::fdatasync(f.fd());
        }
        throw;
    }
    f.close();
}

}  // namespace tutor
