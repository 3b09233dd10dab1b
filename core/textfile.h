// Text-file runtime of the testing core: byte-exact line and integer reading,
// append-only writing, and the runtime's I/O error codes.
#pragma once

#include <cstdint>
#include <cstddef>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/linescan.h"

namespace tutor {

// An I/O error of the text-file runtime, with its code and message.
class IoError : public std::runtime_error {
public:
    explicit IoError(int code);
    IoError(int code, const std::string& message);
    int code() const { return code_; }

    // 2 "File not found", 3 "Invalid filename", ..., "I/O error %d" otherwise.
    static std::string messageFor(int code);
    // The one place where operating-system errors become runtime codes. An
    // error the runtime has no code for keeps the system's number, and
    // *mapped (when given) is set false.
    static int codeForErrno(int err, bool* mapped = nullptr);
    // An unmapped error reads "I/O error <errno>", also where its number is
    // one of the runtime's own codes. EIO has a code of its own: its number
    // is 5, which would read as "File access denied".
    static IoError fromErrno(int err);

private:
    int code_;
};

// Runtime codes used by the program.
enum IoCode : int {
    kFileNotFound = 2,
    kInvalidFilename = 3,
    kTooManyOpenFiles = 4,
    kAccessDenied = 5,
    kFileLocked = 32,       // another program holds the file
    kReadBeyondEof = 100,
    kDiskFull = 101,
    kInvalidNumeric = 106,
    kFileTooLarge = 223,    // over kMaxBankBytes
    kDeviceError = 1117,    // EIO: the device failed, not the permissions
};

// No bank comes near this; a file larger than it is refused before it can
// fill the memory or keep a window waiting.
inline constexpr std::uint64_t kMaxBankBytes = 16u * 1024 * 1024;

// Bytes the reader asks the system for at a time: small enough to stay in
// the processor's cache between the read and the copy into the lines.
inline constexpr std::size_t kReadChunk = 256 * 1024;

// Line numbers of the reader; a file of short lines may hold more than an int counts.
using LineNo = std::int64_t;

// Told of bytes the reader drops or stops at, for tools that report on files.
class ReadObserver {
public:
    virtual ~ReadObserver() = default;
    virtual void loneCR(LineNo lineNo) { (void)lineNo; }
    virtual void ctrlZInside(LineNo lineNo) { (void)lineNo; }  // a Ctrl+Z with text after it
};

// The one text-file variable every loader and the results writer go through.
// Paths are file-system (UTF-8) paths; contents are Windows-1251 bytes.
// The destructor closes, so a handler that ends in an exception leaves no file open.
class TestFile {
public:
    TestFile() = default;
    // Reads at most `chunk` bytes at a time (at least 1), for tests that put
    // line ends at the edge of a read.
    explicit TestFile(std::size_t chunk) : chunk_(chunk > 0 ? chunk : 1) {}
    ~TestFile();
    TestFile(const TestFile&) = delete;
    TestFile& operator=(const TestFile&) = delete;

    // Only a regular file of at most kMaxBankBytes is read: a FIFO, a socket
    // or a device is refused at once, and a file that grows past the bound
    // while it is read fails at that point. The file is read a chunk at a
    // time; only a look-ahead (past a run of Ctrl+Z, or bytesBeforeLine)
    // makes the buffer grow. Throws IoError.
    void openRead(const std::string& path);
    // The file must exist; a FIFO or a socket is refused. Throws IoError.
    void openAppend(const std::string& path);
    void close();
    bool isOpen() const;

    // End of file: at the physical end, or before a Ctrl+Z. A Ctrl+Z with text
    // after it is told to the observer, since what follows it is then lost.
    bool eof();
    // Reads a line without its ending; past the end an empty line, no error.
    std::string readLine();
    // readLine onto the end of `to`, which saves a copy where lines are joined.
    void readLineAppend(std::string& to);
    // Reads an integer and skips the rest of its line; 0 at the end of the file.
    // A bad token raises "Invalid numeric input" after the line has been skipped.
    std::int32_t readIntLine();

    // Writes the bytes with one write call; a line is text + "\r\n".
    void write(const std::string& bytes);
    void writeLine(const std::string& line) { write(line + "\r\n"); }
    // The descriptor of the open file, for locking and syncing it.
    int fd() const { return fd_; }

    // 1-based number of the line the next read starts on (for diagnostics).
    LineNo lineNo() const { return lineNo_; }
    // Line the last readLine or readIntLine took its text or number from
    // (readIntLine may pass blank lines first).
    LineNo lastLineNo() const { return lastLineNo_; }
    void setObserver(ReadObserver* observer) { observer_ = observer; }
    // Bytes of the file not taken yet, by its size at the open (or by what
    // has been read, when it has grown since): room for the lines to come.
    std::size_t bytesAhead() const;
    // Bytes from here, a line's start, to the first line to come that holds
    // just `text` (ended by LF, CR LF or the end of the file), or to the end
    // when none does: room for every line before it, however they read.
    // Reads on as far as that takes, keeping what it reads; *found tells
    // whether the line came.
    std::size_t bytesBeforeLine(std::string_view text, bool* found = nullptr);
    // As many readLineAppend calls as there are lines in the next `bytes`
    // bytes (read already) that end in LF or CR LF, in one pass. It stops
    // before a line with a lone CR or a Ctrl+Z in it, which readLine takes
    // and tells the observer of. Returns how many lines it took.
    LineNo appendPlainLines(std::string& to, std::size_t bytes);

private:
    int peek();   // next byte or -1 at the physical end
    int peekAt(std::size_t ahead);  // byte `ahead` places on, or -1
    bool ctrlZRunToEnd(std::size_t* run = nullptr);  // at a Ctrl+Z: nothing else up to the end
    void skipRestOfLine();
    void tellCtrlZ();  // at a Ctrl+Z with text after it; once per position
    void tellLoneCR();  // just past a CR, each CR consumed once
    void openFailed(int err, const std::string& path);
    void opened(int fd, bool reading);
    // Reads more from the OS after what is not taken yet, which moves to the
    // front of the buffer; false at the physical end.
    bool fill();
    std::size_t runEnd(std::size_t from);  // the next stop from `from` on, or len_
    std::size_t findStop(std::size_t from);  // runEnd past the marks, which then follow it
    void ensureMarked(std::size_t from, std::size_t to);  // blocks [from, to)
    void markBlocks(std::size_t from, std::size_t to);

    int fd_ = -1;
    bool reading_ = false;
    bool physicalEnd_ = false;  // the OS reported the end
    std::unique_ptr<char[]> buf_;  // bytes read and not dropped yet; pos_ is the next to consume
    std::size_t cap_ = 0, len_ = 0;
    std::size_t pos_ = 0;
    std::uint64_t base_ = 0;  // offset in the file of buf_[0]
    std::size_t chunk_ = kReadChunk;
    // Bit i of masks_[k]: buf_[64 k + i] stops a line (LF, CR or Ctrl+Z),
    // for the blocks k in [markFrom_, markTo_).
    std::unique_ptr<std::uint64_t[]> masks_;
    std::size_t markFrom_ = 0, markTo_ = 0;
    static constexpr std::size_t kMarkAhead = 64;  // blocks marked past a stop found by search
    const linescan::Marker* scan_ = nullptr;
    std::uint64_t ctrlZTold_ = UINT64_MAX;  // offset of the last Ctrl+Z told
    LineNo lineNo_ = 1;
    LineNo lastLineNo_ = 0;
    std::string path_;
    std::uint64_t openSize_ = 0;  // the size at the open
    ReadObserver* observer_ = nullptr;
};

}  // namespace tutor
