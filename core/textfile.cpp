// The text-file runtime: a file read whole and taken line by line in one
// plain pass, appending, and the runtime's error codes.
#include "core/textfile.h"

#include <cerrno>
#include <cstring>

#include "core/paths.h"
#include "core/platform_files.h"
#include "core/platform_log.h"

namespace tutor {

namespace {

constexpr int kCtrlZ = 26;

// What the runtime calls a missing path: the folder the file should be in is not there.
bool parentFolderExists(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return true;
    return platform::pathKind(slash == 0 ? std::string("/") : path.substr(0, slash)) == platform::PathKind::Folder;
}

std::string ioErrorText(int number) {
    return "I/O error " + std::to_string(number);
}

// Messages of the kind the theory window gives for a file it cannot take.
IoError notRegularFile(const std::string& path) {
    return IoError(kAccessDenied, "Cannot open file \"" + FullPath(path) + "\". Not a regular file");
}

IoError overBound(const std::string& path) {
    return IoError(kFileTooLarge, "Cannot read file \"" + FullPath(path) + "\". It is larger than " +
                                      std::to_string(kMaxBankBytes / (1024 * 1024)) + " MiB (" +
                                      std::to_string(kMaxBankBytes) + " bytes), the most a bank may hold");
}

// A FIFO, a socket or a device has a name but no text; a socket cannot even
// be opened, so its open error would not say why.
bool specialFile(const std::string& path) {
    return platform::pathKind(path) == platform::PathKind::Other;
}

[[noreturn]] void openFailed(int err, const std::string& path) {
    if (specialFile(path)) throw notRegularFile(path);
    // The OS says "no such file" for a missing folder too.
    if (err == ENOENT && !parentFolderExists(path)) throw IoError(kInvalidFilename);
    throw IoError::fromErrno(err);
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

}  // namespace

IoError::IoError(int code) : std::runtime_error(messageFor(code)), code_(code) {}

IoError::IoError(int code, const std::string& message) : std::runtime_error(message), code_(code) {}

std::string IoError::messageFor(int code) {
    switch (code) {
        case kFileNotFound:
            return "File not found";
        case kInvalidFilename:
            return "Invalid filename";
        case kTooManyOpenFiles:
            return "Too many open files";
        case kAccessDenied:
            return "File access denied";
        case kReadBeyondEof:
            return "Read beyond end of file";
        case kDiskFull:
            return "Disk full";
        case kInvalidNumeric:
            return "Invalid numeric input";
        default:
            return ioErrorText(code);
    }
}

int IoError::codeForErrno(int err, bool* mapped) {
    if (mapped) *mapped = true;
    if (err != 0 && err == platform::kQuotaExceeded) return kDiskFull;
    switch (err) {
        case ENOENT:
            return kFileNotFound;
        case ENOTDIR:
        case ENAMETOOLONG:
            return kInvalidFilename;
        case EMFILE:
        case ENFILE:
            return kTooManyOpenFiles;
        case EACCES:
        case EPERM:
        case EISDIR:
        case EROFS:
            return kAccessDenied;
        case ENOSPC:
        case EFBIG:
            return kDiskFull;  // the file may grow no further
        case EIO:
            return kDeviceError;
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

TestFile::TestFile() = default;
TestFile::~TestFile() = default;  // no throwing here; an error already ends the handler

void TestFile::openRead(const std::string& path) {
    close();
    std::string bytes;
    switch (const int err = platform::readWholeFile(path, kMaxBankBytes, bytes)) {
        case 0:
            break;
        case platform::kNotRegularFile:
            throw notRegularFile(path);
        case platform::kOverBound:
            throw overBound(path);
        default:
            openFailed(err, path);
    }
    data_ = std::move(bytes);
    mode_ = Mode::Reading;
    pos_ = 0;
    ctrlZTold_ = SIZE_MAX;
    lineNo_ = 1;
    lastLineNo_ = 0;
}

void TestFile::openAppend(const std::string& path) {
    close();
    // It must exist; a FIFO or a socket is refused without blocking (the
    // platform layer's open, as the results log's writer opens the log).
    appending_ = std::make_unique<platform::LogFile>(platform::LogFile::openAppend(path));
    mode_ = Mode::Appending;
}

void TestFile::close() {
    mode_ = Mode::Closed;
    data_ = std::string();
    pos_ = 0;
    appending_.reset();
}

void TestFile::write(const std::string& bytes) {
    if (mode_ == Mode::Closed) throw IoError(103);   // runtime: "File not open"
    if (mode_ == Mode::Reading) throw IoError(105);  // runtime: "File not open for output"
    if (bytes.empty()) return;
    // On one computer, appends of other processes never land inside it.
    // Other computers sharing the folder are kept out only by a lock.
    std::optional<IoError> failure;
    if (appending_->append(bytes, &failure) < bytes.size()) throw failure ? *failure : IoError(kDiskFull);
}

// ---- reading -------------------------------------------------------------------

int TestFile::peekAt(std::size_t ahead) const {
    return pos_ + ahead < data_.size() ? static_cast<unsigned char>(data_[pos_ + ahead]) : -1;
}

bool TestFile::ctrlZRunToEnd(std::size_t* run) const {
    std::size_t k = 1;
    while (peekAt(k) == kCtrlZ) ++k;
    if (run) *run = k;
    return peekAt(k) < 0;
}

// The C library's search, once for each byte that stops a line: far faster
// than a loop over the bytes on a long line, and only three calls on a short one.
std::size_t TestFile::nextStop(std::size_t from) const {
    const char* const p = data_.data() + from;
    std::size_t n = data_.size() - from;
    for (const char stop : {'\n', '\r', static_cast<char>(kCtrlZ)})
        if (const void* hit = std::memchr(p, stop, n)) n = static_cast<std::size_t>(static_cast<const char*>(hit) - p);
    return from + n;
}

void TestFile::tellCtrlZ() {
    // eof() may be asked at the same Ctrl+Z before a read skips it.
    if (pos_ == ctrlZTold_) return;
    ctrlZTold_ = pos_;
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
        const std::size_t end = nextStop(pos_);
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
        const std::size_t end = nextStop(pos_);
        line.append(data_, pos_, end - pos_);
        if (end == data_.size()) {
            pos_ = end;
            return;
        }
        pos_ = end + 1;
        const char c = data_[end];
        if (c == '\n') {
            ++lineNo_;
            return;
        }
        if (c == '\r') {
            if (peek() == '\n') {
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

}  // namespace tutor
