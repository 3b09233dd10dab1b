#include "core/textfile.h"

#include "core/linescan.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace tutor {

namespace {

// What the runtime calls a missing path: the folder the file should be in is not there.
bool parentFolderExists(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return true;
    std::string dir = slash == 0 ? std::string("/") : path.substr(0, slash);
    struct stat st {};
    return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string ioErrorText(int number) { return "I/O error " + std::to_string(number); }

std::string fullPath(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::absolute(path, ec);
    return ec ? path : full.string();
}

// Messages of the kind the theory window gives for a file it cannot take.
IoError notRegularFile(const std::string& path) {
    return IoError(kAccessDenied, "Cannot open file \"" + fullPath(path) + "\". Not a regular file");
}

IoError overBound(const std::string& path) {
    return IoError(kFileTooLarge, "Cannot read file \"" + fullPath(path) + "\". It is larger than " +
                                      std::to_string(kMaxBankBytes / (1024 * 1024)) + " MiB (" +
                                      std::to_string(kMaxBankBytes) + " bytes), the most a bank may hold");
}

// A FIFO, a socket or a device has a name but no text; a socket cannot even
// be opened, so its open error would not say why.
bool specialFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
}

int openRetrying(const std::string& path, int flags) {
    int fd;
    do fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC);  // a signal may cut it short
    while (fd < 0 && errno == EINTR);
    return fd;
}

}  // namespace

IoError::IoError(int code) : std::runtime_error(messageFor(code)), code_(code) {}

IoError::IoError(int code, const std::string& message) : std::runtime_error(message), code_(code) {}

std::string IoError::messageFor(int code) {
    switch (code) {
    case kFileNotFound: return "File not found";
    case kInvalidFilename: return "Invalid filename";
    case kTooManyOpenFiles: return "Too many open files";
    case kAccessDenied: return "File access denied";
    case kReadBeyondEof: return "Read beyond end of file";
    case kDiskFull: return "Disk full";
    case kInvalidNumeric: return "Invalid numeric input";
    default: return ioErrorText(code);
    }
}

int IoError::codeForErrno(int err, bool* mapped) {
    if (mapped) *mapped = true;
    switch (err) {
    case ENOENT: return kFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG: return kInvalidFilename;
    case EMFILE:
    case ENFILE: return kTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS: return kAccessDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return kDiskFull;  // the file may grow no further
    case EIO: return kDeviceError;
    default:
        if (mapped) *mapped = false;
        return err;
    }
}

IoError IoError::fromErrno(int err) {
    bool mapped = true;
    const int code = codeForErrno(err, &mapped);
    return mapped ? IoError(code) : IoError(code, ioErrorText(code));
}

TestFile::~TestFile() {
    if (fd_ >= 0) ::close(fd_);  // no throwing here; an error already ends the handler
}

void TestFile::openFailed(int err, const std::string& path) {
    // The OS says "no such file" for a missing folder too.
    if (err == ENOENT && !parentFolderExists(path)) throw IoError(kInvalidFilename);
    throw IoError::fromErrno(err);
}

void TestFile::openRead(const std::string& path) {
    close();
    // Without blocking: opening a FIFO would wait for a writer for ever.
    const int fd = openRetrying(path, O_RDONLY);
    if (fd < 0) {
        const int err = errno;
        if (specialFile(path)) throw notRegularFile(path);
        openFailed(err, path);
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int err = errno;
        const bool dir = S_ISDIR(st.st_mode);
        ::close(fd);
        if (dir) throw IoError::fromErrno(EISDIR);
        if (st.st_mode != 0) throw notRegularFile(path);
        throw IoError::fromErrno(err);
    }
    if (static_cast<std::uint64_t>(st.st_size) > kMaxBankBytes) {
        ::close(fd);
        throw overBound(path);
    }
    opened(fd, true);
    path_ = path;
    openSize_ = static_cast<std::uint64_t>(st.st_size);
}

void TestFile::openAppend(const std::string& path) {
    close();
    // No O_CREAT: it must exist. Without blocking: a FIFO with no reader
    // would hold the open for ever.
    const int fd = openRetrying(path, O_WRONLY | O_APPEND);
    if (fd < 0) {
        const int err = errno;
        if (specialFile(path)) throw notRegularFile(path);
        openFailed(err, path);
    }
    struct stat st {};
    if (::fstat(fd, &st) == 0 && (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode))) {
        ::close(fd);
        throw notRegularFile(path);
    }
    // A device such as /dev/full is written as a file is, blocking.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    opened(fd, false);
    path_ = path;
}

void TestFile::opened(int fd, bool reading) {
    fd_ = fd;
    reading_ = reading;
    physicalEnd_ = !reading;  // nothing to read from a file opened for appending
    buf_.reset();
    masks_.reset();
    markFrom_ = markTo_ = 0;
    cap_ = len_ = 0;
    pos_ = 0;
    base_ = 0;
    ctrlZTold_ = UINT64_MAX;
    lineNo_ = 1;
    lastLineNo_ = 0;
    openSize_ = 0;
}

void TestFile::close() {
    if (fd_ < 0) return;
    int fd = fd_;
    fd_ = -1;
    buf_.reset();
    masks_.reset();
    markFrom_ = markTo_ = 0;
    cap_ = len_ = 0;
    pos_ = base_ = 0;
    path_.clear();
    // A network file system may report a failed write only here. After EINTR
    // Linux has released the descriptor already: closing again could close
    // another file's.
    if (::close(fd) != 0 && errno != EINTR) throw IoError::fromErrno(errno);
}

bool TestFile::isOpen() const { return fd_ >= 0; }

bool TestFile::fill() {
    using linescan::kBlock;
    if (physicalEnd_ || fd_ < 0 || !reading_) return false;
    // Room is made by moving what is not taken yet to the front, from the
    // start of its block, so that the marks of its blocks move with it.
    if (const std::size_t drop = pos_ / kBlock * kBlock; drop > 0 && cap_ - len_ < std::max<std::size_t>(chunk_ / 2, 1)) {
        const std::size_t keep = len_ - drop;
        if (keep > 0) {
            std::memmove(buf_.get(), buf_.get() + drop, keep);
            std::memmove(masks_.get(), masks_.get() + drop / kBlock, (keep + kBlock - 1) / kBlock * sizeof(std::uint64_t));
        }
        base_ += drop;
        len_ = keep;
        pos_ -= drop;
        const std::size_t words = drop / kBlock;
        markFrom_ = markFrom_ > words ? markFrom_ - words : 0;
        markTo_ = markTo_ > words ? markTo_ - words : 0;
    }
    // The first read asks for the whole of a small file and one byte more,
    // to see its end. The buffer grows when what is kept fills it, and to a
    // whole chunk when the file has outgrown its size at the open.
    if (cap_ == 0 || len_ == cap_ || (cap_ < chunk_ && base_ + len_ > openSize_)) {
        std::uint64_t size = cap_ == 0 ? std::min<std::uint64_t>(chunk_, openSize_ + 1) : std::max(2 * cap_, chunk_);
        size = std::min<std::uint64_t>(size, kMaxBankBytes + 1);
        // A block of slack after the bytes: the last block is marked whole.
        std::unique_ptr<char[]> bigger(new char[size + kBlock]);  // left uninitialised: read() fills it
        if (len_ > 0) std::memcpy(bigger.get(), buf_.get(), len_);
        buf_ = std::move(bigger);
        masks_.reset(new std::uint64_t[size / kBlock + 2]);
        cap_ = static_cast<std::size_t>(size);
        markFrom_ = markTo_ = 0;
    }
    if (!scan_) scan_ = &linescan::bestMarker();
    const std::size_t want =
        std::min<std::uint64_t>(std::min(cap_ - len_, chunk_), kMaxBankBytes + 1 - (base_ + len_));
    const std::size_t before = len_;
    ssize_t n;
    do n = ::read(fd_, buf_.get() + len_, want);
    while (n < 0 && errno == EINTR);
    const int err = n < 0 ? errno : 0;
    // The size seen at the open may have grown since, or lied: a read that
    // goes past the bound is dropped, and nothing after it is read.
    const bool over = n > 0 && base_ + len_ + static_cast<std::uint64_t>(n) > kMaxBankBytes;
    if (n > 0 && !over) len_ += static_cast<std::size_t>(n);
    if (n == 0 || over) physicalEnd_ = true;
    std::memset(buf_.get() + len_, 0, kBlock);  // no stop past the end
    markTo_ = std::min(markTo_, before / kBlock);  // a partial last block has more in it now
    if (n < 0) throw IoError::fromErrno(err);
    if (over) throw overBound(path_);
    return n > 0;
}

void TestFile::write(const std::string& bytes) {
    if (fd_ < 0) throw IoError(103);   // runtime: "File not open"
    if (reading_) throw IoError(105);  // runtime: "File not open for output"
    if (bytes.empty()) return;
    // One call: on one computer, appends of other processes never land inside
    // it. Other computers sharing the folder are kept out only by a lock.
    ssize_t n;
    do n = ::write(fd_, bytes.data(), bytes.size());
    while (n < 0 && errno == EINTR);
    if (n < 0) throw IoError::fromErrno(errno);
    if (static_cast<std::size_t>(n) < bytes.size()) throw IoError(kDiskFull);
}

}  // namespace tutor
