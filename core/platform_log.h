// System calls of the results log's writer, its lock and its outbox. The
// Linux side is platform_log_posix.cpp; a Windows side keeps the same
// behaviour with its own calls. Failures come out as IoError, made in one
// place on each side.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/textfile.h"

namespace tutor::platform {

// Which file an open file is: a lock file made anew by another writer at the
// same path is not the one this writer made or judged.
struct FileId {
    std::uint64_t volume = 0;
    std::uint64_t file = 0;
    bool operator==(const FileId&) const = default;
};
// A file as found: numbers are reused, so a judged file is told by its time too.
struct FileStamp {
    FileId id;
    std::int64_t modified = 0;  // seconds since the epoch, by the clock that stamps the folder's files
};

enum class Made { Made, Exists, NoRights };
enum class Lock { Held, Busy, None };  // None: the file system keeps no record locks
enum class Removed { Removed, Gone, Changed, Denied };

// One open file. Closing it (also by the destructor) drops its record lock;
// nothing here opens the same file twice, which on POSIX would drop it too.
class LogFile {
public:
    LogFile() = default;
    ~LogFile();
    LogFile(LogFile&& other) noexcept;
    LogFile& operator=(LogFile&& other) noexcept;
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    // An existing regular file, appended to, and read too where the rights
    // allow (readable() tells). Never created; a FIFO, socket or device is
    // refused without blocking. Throws IoError.
    static LogFile openAppend(const std::string& path);
    // A new file, only if nothing is at the path yet; readable by its owner
    // alone when `ownerOnly`. Throws IoError for what is neither of the answers.
    static Made createExclusive(const std::string& path, bool ownerOnly, LogFile& made);
    // A regular file for reading; not open when there is none. Throws IoError
    // for other failures.
    static LogFile openRead(const std::string& path);

    bool isOpen() const { return handle_ >= 0; }
    bool readable() const { return readable_; }
    FileId id() const;
    std::uint64_t size() const;
    // Up to n bytes from the offset; fewer at the end.
    std::size_t readAt(std::uint64_t offset, char* to, std::size_t n) const;
    // Writes the bytes with as few calls as the system takes (one, as a rule),
    // so that on one computer no other append lands inside them. Returns how
    // many went in; when not all did, *failure tells why.
    std::size_t append(std::string_view bytes, std::optional<IoError>* failure);
    // To the disk; a file system that cannot sync (a pipe, a read-only one) is
    // no failure.
    void sync();
    bool truncate(std::uint64_t size);
    // A record lock on the whole file, taken without waiting.
    Lock tryLock();
    void close();

private:
    explicit LogFile(std::intptr_t handle, bool readable) : handle_(handle), readable_(readable) {}
    std::intptr_t handle_ = -1;
    bool readable_ = false;
};

// The identity of the file now at the path, and up to `max` bytes of it
// (into *text when given); nothing when there is none or it cannot be
// opened. Opened rather than looked up: a network mount may answer a lookup
// from a cache that still shows a file another computer removed.
std::optional<FileStamp> peekFile(const std::string& path, std::string* text = nullptr, std::size_t max = 0);
// Removes the file at the path if it is still the one of `id` (and, when
// given, still of that time).
Removed removeIfSame(const std::string& path, const FileId& id, std::optional<std::int64_t> modified = {});
// Seconds the clock that stamps files in the folder is ahead of this
// computer's: from a file made there for a moment. Nothing when none can be made.
std::optional<std::int64_t> folderClockAhead(const std::string& folder);
std::int64_t secondsNow();

std::string hostName();
std::int64_t processId();
// False only when no process of that number runs on this computer.
bool processRuns(std::int64_t pid);

// The per-user folder for state kept between runs (XDG_STATE_HOME, or
// ~/.local/state); empty when there is none.
std::string userStateFolder();
// The folder and its missing parents; the new ones only the owner may enter.
// Throws IoError.
void makeOwnerFolders(const std::string& path);
// Puts `from` in the place of `to` at once, replacing it, and on the disk.
// Throws IoError.
void replaceFile(const std::string& from, const std::string& to);
// Removes the file; true when it is gone. A removal is made lasting with
// the folder's next sync.
bool removeFile(const std::string& path);
void syncFolder(const std::string& folder);

}  // namespace tutor::platform
