// Text-file runtime of the testing core: byte-exact line and integer reading,
// append-only writing, and the runtime's I/O error codes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tutor {

namespace platform {
class LogFile;
}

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
    kFileLocked = 32,  // another program holds the file
    kReadBeyondEof = 100,
    kDiskFull = 101,
    kInvalidNumeric = 106,
    kFileTooLarge = 223,  // over kMaxBankBytes
    kDeviceError = 1117,  // EIO: the device failed, not the permissions
};

// No bank comes near this; a file larger than it is refused before it can
// fill the memory or keep a window waiting.
inline constexpr std::uint64_t kMaxBankBytes = 16u * 1024 * 1024;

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
    TestFile();
    ~TestFile();
    TestFile(const TestFile&) = delete;
    TestFile& operator=(const TestFile&) = delete;

    // Reads the whole file at once and lets go of it: only a regular file of
    // at most kMaxBankBytes, opened without blocking (a FIFO, a socket or a
    // device is refused at once; so is a file that grows past the bound
    // while it is read). Throws IoError.
    void openRead(const std::string& path);
    // The file must exist; a FIFO or a socket is refused. Throws IoError.
    void openAppend(const std::string& path);
    void close();
    bool isOpen() const { return mode_ != Mode::Closed; }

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

    // Writes the bytes with as few calls as the system takes (one, as a
    // rule); a line is text + "\r\n".
    void write(const std::string& bytes);
    void writeLine(const std::string& line) { write(line + "\r\n"); }

    // 1-based number of the line the next read starts on (for diagnostics).
    LineNo lineNo() const { return lineNo_; }
    // Line the last readLine or readIntLine took its text or number from
    // (readIntLine may pass blank lines first).
    LineNo lastLineNo() const { return lastLineNo_; }
    void setObserver(ReadObserver* observer) { observer_ = observer; }

private:
    enum class Mode { Closed, Reading, Appending };

    int peekAt(std::size_t ahead) const;  // byte `ahead` places on, or -1 at the end
    int peek() const { return peekAt(0); }
    bool ctrlZRunToEnd(std::size_t* run = nullptr) const;  // at a Ctrl+Z: nothing else up to the end
    std::size_t nextStop(std::size_t from) const;          // the next LF, CR or Ctrl+Z, or the end
    void skipRestOfLine();
    void tellCtrlZ();   // at a Ctrl+Z with text after it; once per position
    void tellLoneCR();  // just past a CR, each CR consumed once

    Mode mode_ = Mode::Closed;
    std::unique_ptr<platform::LogFile> appending_;  // the results log's way of appending
    std::string data_;                              // the whole file, when reading
    std::size_t pos_ = 0;                           // next byte of data_ to take
    std::size_t ctrlZTold_ = SIZE_MAX;              // offset of the last Ctrl+Z told
    LineNo lineNo_ = 1;
    LineNo lastLineNo_ = 0;
    ReadObserver* observer_ = nullptr;
};

}  // namespace tutor
