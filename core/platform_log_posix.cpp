// The results log's system calls on Linux.
#include "core/paths.h"
#include "core/platform_log.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>

namespace tutor::platform {

namespace {

// The one place where this side's failures become the runtime's errors. The
// system says "no such file" for a missing folder too, which the runtime
// calls an invalid file name.
[[noreturn]] void fail(int err, const std::string& path) {
    if (err == ENOENT) {
        const std::size_t slash = path.find_last_of('/');
        struct stat st {};
        // The folder part of the path: "log" gives ".", "/log" gives "/", "/a/b/log" gives "/a/b".
        // If that folder exists, the error stays a plain "no such file".
        const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
        if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) throw IoError(kInvalidFilename);
    }
    throw IoError::fromErrno(err);
}

[[noreturn]] void notRegular(const std::string& path) {
    throw IoError(kAccessDenied, "Cannot open file \"" + FullPath(path) + "\". Not a regular file");
}

int fdOf(std::intptr_t handle) {
    return static_cast<int>(handle);
}

// Without blocking: opening a FIFO would wait for its other end for ever.
int openRetrying(const std::string& path, int flags, mode_t mode = 0) {
    int fd;
    // Only an open interrupted by a signal is tried again. Any other failure leaves errno as open
    // set it, and the callers read it to choose their answer.
    do fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

// Takes back the O_NONBLOCK that openRetrying sets, so that a write to a slow target waits; append
// would report EAGAIN as a failure.
void blocking(int fd) {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
}

FileStamp stampOf(const struct stat& st) {
    return FileStamp{FileId{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)},
                     static_cast<std::int64_t>(st.st_mtime)};
}

}  // namespace

void LogFile::close() {
    // The handle is set to -1 below, so a second close, by the destructor or a move assignment,
    // does nothing.
    if (handle_ >= 0) ::close(fdOf(handle_));
    handle_ = -1;
}

LogFile LogFile::openAppend(const std::string& path) {
    // Read and write on one descriptor, so the record lock lasts while the
    // end of the log is looked at; write alone where reading is not allowed.
    bool readable = true;
    int fd = openRetrying(path, O_RDWR | O_APPEND);
    if (fd < 0 && (errno == EACCES || errno == EPERM)) {
        readable = false;
        fd = openRetrying(path, O_WRONLY | O_APPEND);
    }
    if (fd < 0) {
        // Kept before the stat below, which may overwrite errno.
        const int err = errno;
        struct stat st {};
        // A socket cannot be opened by path, and a FIFO without a reader refuses a write-only
        // open, so the kind of file is looked up after the failure. A folder keeps open's own
        // error.
        if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) notRegular(path);
        fail(err, path);
    }
    struct stat st {};
    // On Linux a FIFO opens for reading and writing even with no other end, so a successful open
    // has to be checked too.
    if (::fstat(fd, &st) == 0 && (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode))) {
        ::close(fd);
        notRegular(path);
    }
    // A device such as /dev/full is written as a file is, blocking.
    blocking(fd);
    return LogFile(fd, readable);
}

Made LogFile::createExclusive(const std::string& path, bool ownerOnly, LogFile& made) {
    // O_EXCL makes the check and the creation one step: of two writers racing for the same path,
    // one gets Made and the other Exists. The process's umask may narrow the mode further.
    const int fd = openRetrying(path, O_RDWR | O_CREAT | O_EXCL, ownerOnly ? 0600 : 0644);
    if (fd < 0) {
        const int err = errno;
        if (err == EEXIST) return Made::Exists;
        if (err == EACCES || err == EPERM || err == EROFS) return Made::NoRights;
        fail(err, path);
    }
    blocking(fd);
    // Assigned only on success; whatever file `made` held before is closed by the move.
    made = LogFile(fd, true);
    return Made::Made;
}

LogFile LogFile::openRead(const std::string& path) {
    const int fd = openRetrying(path, O_RDONLY);
    if (fd < 0) {
        // A missing folder also ends here as a file that is not open, whereas openAppend throws
        // for it.
        if (errno == ENOENT) return {};
        fail(errno, path);
    }
    struct stat st {};
    // A folder can be opened for reading, so it is refused here. No LogFile owns the descriptor
    // yet, hence the close by hand before the throw.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        notRegular(path);
    }
    return LogFile(fd, true);
}

FileId LogFile::id() const {
    struct stat st {};
    if (::fstat(fdOf(handle_), &st) != 0) return {};
    return stampOf(st).id;
}

std::uint64_t LogFile::size() const {
    struct stat st {};
    if (::fstat(fdOf(handle_), &st) != 0) throw IoError::fromErrno(errno);
    return S_ISREG(st.st_mode) ? static_cast<std::uint64_t>(st.st_size) : 0;
}

std::size_t LogFile::readAt(std::uint64_t offset, char* to, std::size_t n) const {
    std::size_t done = 0;
    while (done < n) {
        // pread may return less than asked, so the loop goes on until the end of the file. With n
        // = 100 and 60 bytes left, the first pass gets 60, the second asks for 40 and gets 0, and
        // the result is 60.
        const ssize_t got = ::pread(fdOf(handle_), to + done, n - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) throw IoError::fromErrno(errno);
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

std::size_t LogFile::append(std::string_view bytes, std::optional<IoError>* failure) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // openAppend's O_APPEND puts each write at the current end of the file. If 70 of 100 bytes
        // go in and the next call fails, the 70 stay in the file and are returned as the count.
        const ssize_t n = ::write(fdOf(handle_), bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            if (failure) failure->emplace(IoError::fromErrno(errno));
            return done;
        }
        // Without this, a write that takes nothing would repeat for ever.
        if (n == 0) {
            if (failure) failure->emplace(IoError(kDiskFull));
            return done;
        }
        done += static_cast<std::size_t>(n);
    }
    return done;
}

void LogFile::sync() {
    if (::fdatasync(fdOf(handle_)) != 0 && errno != EINVAL && errno != EROFS) throw IoError::fromErrno(errno);
}

bool LogFile::truncate(std::uint64_t size) {
    // False can also mean that the cut was made but not confirmed on the disk.
    return ::ftruncate(fdOf(handle_), static_cast<off_t>(size)) == 0 && ::fdatasync(fdOf(handle_)) == 0;
}

Lock LogFile::tryLock() {
    for (;;) {
        // Start and length stay 0, and a length of 0 reaches to the end of the file however far it
        // grows, so later appends are covered too. The lock belongs to the process: only another
        // process's lock makes it Busy.
        struct flock fl {};
        fl.l_type = F_WRLCK;
        fl.l_whence = SEEK_SET;
        if (::fcntl(fdOf(handle_), F_SETLK, &fl) == 0) return Lock::Held;
        if (errno == EINTR) continue;
        return errno == EAGAIN || errno == EACCES ? Lock::Busy : Lock::None;  // ENOLCK, EINVAL: no record locks here
    }
}

std::optional<FileStamp> peekFile(const std::string& path, std::string* text, std::size_t max) {
    const int fd = openRetrying(path, O_RDONLY);
    if (fd < 0) {
        // One that may not be read is still judged by its stamp.
        struct stat st {};
        // errno is tested first, since the stat may change it.
        if (errno != EACCES || ::stat(path.c_str(), &st) != 0) return std::nullopt;
        if (text) text->clear();
        return stampOf(st);
    }
    struct stat st {};
    const bool known = ::fstat(fd, &st) == 0;
    if (known && text) {
        // Room for max bytes is made first, then cut to what one read delivered. A failed read
        // leaves the text empty, but the stamp is still returned.
        text->assign(max, '\0');
        ssize_t n;
        do n = ::read(fd, text->data(), max);
        while (n < 0 && errno == EINTR);
        text->resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    }
    ::close(fd);
    if (!known) return std::nullopt;
    return stampOf(st);
}

Removed removeIfSame(const std::string& path, const FileId& id, std::optional<std::int64_t> modified) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return Removed::Gone;
    const FileStamp now = stampOf(st);
    if (now.id != id || (modified && now.modified != *modified)) return Removed::Changed;
    if (::unlink(path.c_str()) == 0) return Removed::Removed;
    // Another process may have removed the file since the stat; that counts as Gone, not as a
    // refusal.
    return errno == ENOENT ? Removed::Gone : Removed::Denied;
}

std::optional<std::int64_t> folderClockAhead(const std::string& folder) {
    // The process number keeps programs on one computer from using the same name; if the name is
    // taken, O_EXCL fails and there is no answer.
    const std::string probe = folder + "/.logic-tutor-clock." + std::to_string(::getpid());
    const int fd = openRetrying(probe, O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    const bool known = ::fstat(fd, &st) == 0;
    ::close(fd);
    ::unlink(probe.c_str());
    if (!known) return std::nullopt;
    // A file stamped 1010 while this computer says 1000 gives 10; a folder clock that is behind
    // gives a negative number.
    return static_cast<std::int64_t>(st.st_mtime) - secondsNow();
}

std::int64_t secondsNow() {
    return static_cast<std::int64_t>(std::time(nullptr));
}

std::string hostName() {
    // One byte more than gethostname may fill, so a name cut short still ends in a zero.
    char host[256] = {};
    if (::gethostname(host, sizeof host - 1) != 0) return "?";
    return host;
}

std::int64_t processId() {
    return ::getpid();
}

bool processRuns(std::int64_t pid) {
    // A number too large for pid_t would be cut to some other process's number, and kill takes 0
    // and negative numbers as groups.
    if (pid <= 0 || pid != static_cast<pid_t>(pid)) return true;  // not a process number: nothing known
    // Signal 0 delivers nothing and only checks. EPERM means the process exists but belongs to
    // another user, so only ESRCH counts as not running.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
}

std::string userStateFolder() {
    // A relative XDG_STATE_HOME is to be ignored.
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state && state[0] == '/') return state;
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.local/state";
    return {};
}

void makeOwnerFolders(const std::string& path) {
    if (path.empty()) throw IoError(kInvalidFilename);
    std::string at;
    std::size_t from = 0;
    // For "/a/b" the pieces are "", "/a" and "/a/b"; the empty one is skipped, and `from` then
    // passes the end and stops the loop.
    while (from <= path.size()) {
        std::size_t slash = path.find('/', from);
        if (slash == std::string::npos) slash = path.size();
        at = path.substr(0, slash);
        from = slash + 1;
        if (at.empty()) continue;
        if (::mkdir(at.c_str(), 0700) == 0 || errno == EEXIST) continue;
        fail(errno, at);
    }
    struct stat st {};
    // EEXIST above is also the answer for a plain file of that name, so the finished path is
    // checked to be a folder.
    if (::stat(path.c_str(), &st) != 0) fail(errno, path);
    if (!S_ISDIR(st.st_mode)) throw IoError::fromErrno(ENOTDIR);
}

void replaceFile(const std::string& from, const std::string& to) {
    const int fd = openRetrying(from, O_RDONLY);
    if (fd < 0) fail(errno, from);
    // The contents go to the disk before the rename; otherwise a power cut could leave `to` naming
    // a file whose data never arrived.
    const int synced = ::fsync(fd);
    const int err = errno;
    ::close(fd);
    if (synced != 0) fail(err, from);
    if (::rename(from.c_str(), to.c_str()) != 0) fail(errno, to);
    const std::size_t slash = to.find_last_of('/');
    // Syncing the folder makes the new name itself last. For "/log" the part before the slash is
    // empty, which syncFolder takes as "/".
    syncFolder(slash == std::string::npos ? "." : to.substr(0, slash));
}

bool removeFile(const std::string& path) {
    return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

void syncFolder(const std::string& folder) {
    const int fd = openRetrying(folder.empty() ? "/" : folder, O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace tutor::platform
