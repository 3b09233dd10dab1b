// The results log held for writing: opened once, and locked against other
// writers by a lock file beside it (where the folder takes one) and a record
// lock on it (where its file system keeps one), until the session ends.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "core/platform_log.h"

namespace tutor {

// What the lock file says about who made it.
struct LockNote {
    std::string host;
    std::int64_t pid = 0;  // 0: not written (yet)
};
// The note's last line, "host pid"; nothing known from anything else.
LockNote ParseLockNote(const std::string& text);

// How a lock file found in place is judged.
struct LockVerdict {
    bool stale = false;
    bool fromHere = false;  // made on this computer
    LockNote note;
};
// `age` is the folder's clock minus the lock's time: a lock older than the
// stale age, or dated ahead by more than it, was left by a writer that is
// gone; so was one made here by a process that no longer runs.
LockVerdict JudgeLock(const LockNote& note, std::int64_t age, const std::string& thisHost, std::int64_t thisPid,
                      bool (*runs)(std::int64_t));

class LogSession {
public:
    // Throws IoError: the open's, or "I/O error 32" naming who holds the log
    // when it stays locked past `wait`.
    LogSession(const std::string& logPath, std::chrono::milliseconds wait);
    // Drops the record lock, then removes the lock file if it is still ours.
    ~LogSession();
    LogSession(const LogSession&) = delete;
    LogSession& operator=(const LogSession&) = delete;

    // Appends one record on a line of its own and syncs it to the disk.
    // `mayWrite` is told where the record will begin and may stop it (false:
    // nothing is written, and the answer is kNotWritten). A failure leaves
    // the log as it was, unless something other than this record is in it
    // by then: it is left, and the message says so. Throws IoError.
    std::uint64_t append(const std::string& record, const std::function<bool(std::uint64_t)>& mayWrite = {});
    // Whether the log holds exactly these bytes at the offset; false when
    // the log may not be read.
    bool holds(std::uint64_t offset, const std::string& bytes) const;
    const std::string& path() const { return path_; }

    static constexpr std::uint64_t kNotWritten = UINT64_MAX;

private:
    void takeLockFile(std::chrono::steady_clock::time_point deadline);
    void release();
    void takeRecordLock(std::chrono::steady_clock::time_point deadline);
    LockVerdict judge(const platform::FileStamp& stamp, const std::string& text);

    std::string path_;
    std::string lockPath_;
    platform::LogFile log_;
    platform::LogFile lock_;
    platform::FileId lockId_;
    bool clockKnown_ = false;
    std::int64_t clockAhead_ = 0;  // the folder's clock ahead of this computer's
};

}  // namespace tutor
