/*
 * Looks at paths and reads regular files through POSIX calls, answering with errno values or the
 * header's own refusals. Opening an InputFile fixes its bound and size, and each read then counts
 * its bytes against that bound until a close or another open.
 */
#include "core/platform_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace tutor::platform {

const int kQuotaExceeded = EDQUOT;

PathKind pathKind(const std::string& path, int* error) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        if (error) *error = errno;
        return PathKind::None;
    }
    if (S_ISDIR(st.st_mode)) return PathKind::Folder;
    return S_ISREG(st.st_mode) ? PathKind::RegularFile : PathKind::Other;
}

bool isLink(const std::string& path) {
    struct stat st {};
    // lstat does not follow the link, so one whose target is gone still counts; a failed look
    // gives false.
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

int probeAppend(const std::string& path) {
    int fd;
    // Without O_CREAT a missing file is ENOENT, not made; a FIFO nobody reads fails with ENXIO
    // instead of waiting.
    do fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_NONBLOCK | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) return errno;
    ::close(fd);
    return 0;
}

InputFile::~InputFile() {
    close();
}

void InputFile::close() {
    if (handle_ == kNone) return;
    ::close(static_cast<int>(handle_));  // nothing was written: nothing to lose here
    handle_ = kNone;
}

int InputFile::open(const std::string& path, std::uint64_t bound) {
    close();
    // Without blocking: opening a FIFO would wait for a writer for ever.
    int fd;
    do fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) return errno;
    struct stat st {};
    int result = 0;
    // Asked of the descriptor, not the path, so the file judged is the one read even if the path
    // is replaced meanwhile.
    if (::fstat(fd, &st) != 0) result = errno;
    else if (S_ISDIR(st.st_mode)) result = EISDIR;
    else if (!S_ISREG(st.st_mode)) result = kNotRegularFile;
    else if (static_cast<std::uint64_t>(st.st_size) > bound) result = kOverBound;
    if (result != 0) {
        ::close(fd);
        return result;
    }
    handle_ = fd;
    bound_ = bound;
    size_ = static_cast<std::uint64_t>(st.st_size);
    read_ = 0;
    return 0;
}

int InputFile::read(char* to, std::size_t room, std::size_t* got) {
    *got = 0;
    if (handle_ == kNone) return EBADF;
    // One byte past the bound is asked for, to tell a file that ends at it
    // from one that goes on.
    const std::uint64_t left = bound_ - std::min(bound_, read_);
    // With bound 10, 8 bytes read and room 100, left is 2 and 3 are asked for: getting 3 is
    // kOverBound, 2 is fine.
    const std::size_t want = left < room ? static_cast<std::size_t>(left) + 1 : room;
    ssize_t n;
    do n = ::read(static_cast<int>(handle_), to, want);
    while (n < 0 && errno == EINTR);
    if (n < 0) return errno;
    if (static_cast<std::uint64_t>(n) > left) return kOverBound;
    read_ += static_cast<std::uint64_t>(n);
    *got = static_cast<std::size_t>(n);
    return 0;
}

}  // namespace tutor::platform
