#include "textfile.h"

#include "linescan.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace tutor {

namespace {

constexpr int kCtrlZ = 26;

// What the runtime calls a missing path: the folder the file should be in is not there.
bool parentFolderExists(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return true;
    std::string dir = slash == 0 ? std::string("/") : path.substr(0, slash);
    struct stat st {};
    return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The number syntax of the runtime's integer read; false for anything else.
bool parseInt(std::string_view t, std::int32_t& out) {
    std::size_t i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
    bool hex = false;
    if (i < t.size() && (t[i] == '$' || t[i] == 'x' || t[i] == 'X')) {
        hex = true;
        ++i;
    } else if (i + 1 < t.size() && t[i] == '0' && (t[i + 1] == 'x' || t[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }
    if (i == t.size()) return false;
    std::uint64_t v = 0;
    const std::uint64_t limit = hex ? 0xFFFFFFFFull : negative ? 2147483648ull : 2147483647ull;
    for (; i < t.size(); ++i) {
        int d = hex ? hexDigit(t[i]) : (t[i] >= '0' && t[i] <= '9' ? t[i] - '0' : -1);
        if (d < 0) return false;
        v = v * (hex ? 16 : 10) + static_cast<std::uint64_t>(d);
        if (v > limit) return false;
    }
    // Hexadecimal takes all 32 bits and wraps to negative, as the runtime does.
    std::uint32_t u = static_cast<std::uint32_t>(v);
    if (negative) u = 0u - u;
    out = static_cast<std::int32_t>(u);
    return true;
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

void TestFile::markBlocks(std::size_t from, std::size_t to) {
    scan_->mark(buf_.get() + from * linescan::kBlock, to - from, masks_.get() + from);
}

void TestFile::ensureMarked(std::size_t from, std::size_t to) {
    if (from >= markFrom_ && from <= markTo_) {
        if (to > markTo_) markBlocks(markTo_, to);
        markTo_ = std::max(markTo_, to);
        return;
    }
    markBlocks(from, to);
    markFrom_ = from;
    markTo_ = to;
}

std::size_t TestFile::findStop(std::size_t from) {
    using linescan::kBlock;
    if (from >= len_) return len_;
    const std::size_t at = from + scan_->find(buf_.get() + from, len_ - from);
    // The lines after it are likely short: the next few KB are marked.
    if (at < len_) {
        const std::size_t w = at / kBlock;
        ensureMarked(w, std::min((len_ + kBlock - 1) / kBlock, w + kMarkAhead));
    }
    return at;
}

inline std::size_t TestFile::runEnd(std::size_t from) {
    using linescan::kBlock;
    if (from >= len_) return len_;
    std::size_t w = from / kBlock;
    if (w < markFrom_ || w >= markTo_) return findStop(from);
    std::uint64_t m = masks_[w] & (~std::uint64_t{0} << (from % kBlock));
    while (m == 0) {
        if (++w == markTo_) return findStop(w * kBlock);
        m = masks_[w];
    }
    return w * kBlock + static_cast<std::size_t>(std::countr_zero(m));
}

std::size_t TestFile::bytesAhead() const {
    const std::uint64_t known = std::max<std::uint64_t>(openSize_, base_ + len_);
    return static_cast<std::size_t>(known - (base_ + pos_));
}

std::size_t TestFile::bytesBeforeLine(std::string_view text, bool* found) {
    if (found) *found = false;
    if (text.empty()) return 0;
    std::size_t at = 0;  // from pos_: a line start to try
    for (;;) {
        while (len_ - pos_ < at + text.size() + 2 && fill()) {
        }
        const char* data = buf_.get();
        const std::size_t have = len_ - pos_ - at;
        const char* p = data + pos_ + at;
        if (have >= text.size() && std::memcmp(p, text.data(), text.size()) == 0) {
            const char* e = p + text.size();
            const std::size_t rest = have - text.size();
            if (rest == 0 || e[0] == '\n' || (rest >= 2 && e[0] == '\r' && e[1] == '\n')) {
                if (found) *found = true;
                return at;
            }
        }
        // On to the next line that starts with the text's first byte, which
        // is rarer than a line end.
        std::size_t from = pos_ + at + 1;
        for (;;) {
            const void* hit = from < len_ ? std::memchr(buf_.get() + from, text[0], len_ - from) : nullptr;
            if (hit) {
                const std::size_t q = static_cast<std::size_t>(static_cast<const char*>(hit) - buf_.get());
                if (buf_[q - 1] == '\n') {
                    at = q - pos_;
                    break;
                }
                from = q + 1;
                continue;
            }
            const std::size_t scanned = len_ - pos_;
            if (!fill()) return bytesAhead();
            from = pos_ + scanned;
        }
    }
}

LineNo TestFile::appendPlainLines(std::string& to, std::size_t bytes) {
    using linescan::kBlock;
    const std::size_t end = pos_ + std::min(bytes, len_ - pos_);
    if (end == pos_) return 0;
    ensureMarked(pos_ / kBlock, (end + kBlock - 1) / kBlock);
    const char* data = buf_.get();
    std::size_t start = pos_;  // of the line being taken
    LineNo lines = 0;
    for (std::size_t w = pos_ / kBlock; w * kBlock < end; ++w) {
        std::uint64_t m = masks_[w];
        if (w == pos_ / kBlock) m &= ~std::uint64_t{0} << (pos_ % kBlock);
        while (m != 0) {
            const std::size_t p = w * kBlock + static_cast<std::size_t>(std::countr_zero(m));
            m &= m - 1;
            if (p >= end) break;
            if (data[p] == '\r' && p + 1 < end && data[p + 1] == '\n') continue;  // its LF ends the line
            if (data[p] != '\n') goto done;  // a lone CR or a Ctrl+Z: left to readLine
            to.append(data + start, (p > start && data[p - 1] == '\r' ? p - 1 : p) - start);
            start = p + 1;
            ++lines;
        }
    }
done:
    if (lines > 0) {
        pos_ = start;
        lineNo_ += lines;
        lastLineNo_ = lineNo_ - 1;
    }
    return lines;
}

int TestFile::peekAt(std::size_t ahead) {
    while (len_ - pos_ <= ahead) {
        if (!fill()) return -1;
    }
    return static_cast<unsigned char>(buf_[pos_ + ahead]);
}

int TestFile::peek() { return peekAt(0); }

bool TestFile::ctrlZRunToEnd(std::size_t* run) {
    std::size_t k = 1;
    while (peekAt(k) == kCtrlZ) ++k;
    if (run) *run = k;
    return peekAt(k) < 0;
}

void TestFile::tellCtrlZ() {
    // eof() may be asked at the same Ctrl+Z before a read skips it.
    const std::uint64_t at = base_ + pos_;
    if (at == ctrlZTold_) return;
    ctrlZTold_ = at;
    if (observer_) observer_->ctrlZInside(lineNo_);
}

// Just past a CR: told when no LF follows, so it ends no line.
void TestFile::tellLoneCR() {
    if (observer_ && peek() != '\n') observer_->loneCR(lineNo_);
}

bool TestFile::eof() {
    int c = peek();
    if (c != kCtrlZ) return c < 0;
    if (observer_ && !ctrlZRunToEnd()) tellCtrlZ();  // the program itself need not look ahead
    return true;
}

// Up to and including the next line end; stops before a trailing Ctrl+Z run.
void TestFile::skipRestOfLine() {
    bool reported = false;
    for (;;) {
        int c = peek();
        if (c < 0) return;
        if (c == kCtrlZ) {
            std::size_t run = 0;
            if (ctrlZRunToEnd(&run)) return;
            if (!reported) tellCtrlZ();
            reported = true;
            pos_ += run;
            continue;
        }
        const std::size_t end = runEnd(pos_);
        if (end > pos_) {
            pos_ = end;
            continue;
        }
        ++pos_;
        if (c == '\n') {
            ++lineNo_;
            return;
        }
        if (c == '\r') tellLoneCR();
    }
}

std::string TestFile::readLine() {
    std::string line;
    readLineAppend(line);
    return line;
}

void TestFile::readLineAppend(std::string& line) {
    lastLineNo_ = lineNo_;
    for (;;) {
        if (pos_ == len_ && !fill()) return;
        const std::size_t end = runEnd(pos_);
        const char* data = buf_.get();
        if (end == len_) {
            // No stop buffered. A line that fits in half the buffer is read
            // on behind and taken in one piece, so its string is sized once.
            if (pos_ > 0 && len_ - pos_ <= cap_ / 2 && !physicalEnd_) {
                fill();
                continue;
            }
            line.append(data + pos_, len_ - pos_);
            pos_ = len_;
            continue;
        }
        line.append(data + pos_, end - pos_);
        pos_ = end + 1;
        const char c = data[end];
        if (c == '\n') {
            ++lineNo_;
            return;
        }
        if (c == '\r') {
            if (pos_ < len_ ? data[pos_] == '\n' : peek() == '\n') {
                ++pos_;
                ++lineNo_;
                return;
            }
            if (observer_) observer_->loneCR(lineNo_);
            continue;
        }
        // Ctrl+Z: a trailing run is the end and stays; one with text after it
        // ends the line and takes the rest of the line with it.
        --pos_;
        if (ctrlZRunToEnd()) return;
        skipRestOfLine();
        return;
    }
}

std::int32_t TestFile::readIntLine() {
    for (;;) {
        int c = peek();
        if (c < 0) {
            lastLineNo_ = lineNo_;
            return 0;
        }
        if (c == kCtrlZ) {
            lastLineNo_ = lineNo_;
            if (!ctrlZRunToEnd()) skipRestOfLine();
            return 0;
        }
        if (c > 32) break;
        ++pos_;
        if (c == '\n') ++lineNo_;
        else if (c == '\r') tellLoneCR();
    }
    lastLineNo_ = lineNo_;
    std::string token;
    for (int c = peek(); c > 32 && token.size() < 32; c = peek()) {
        token.push_back(static_cast<char>(c));
        ++pos_;
    }
    skipRestOfLine();
    std::int32_t value = 0;
    if (!parseInt(token, value)) throw IoError(kInvalidNumeric);
    return value;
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
