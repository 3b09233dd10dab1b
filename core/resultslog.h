// Reading the results log back: the records SaveResult writes, and what in a
// damaged or hand-edited log is not one of them. One pass over the file a
// piece at a time: memory stays the same whatever the length of the log.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <utility>

namespace tutor {

enum class LogEncoding { Windows1251, Utf8 };

// One record. Texts are the file's bytes, in the encoding the record was
// written in; they stay valid only during the LogSink::record call.
struct LogRecord {
    std::string_view surname, firstName, test, grade, date;
    int mark = 0;            // 2..5 on the school scale; 0 for a grade outside it
    std::uint64_t line = 0;  // 1-based line of "Протеститрованный: "
    // A record's labels tell its encoding: the program writes Windows-1251,
    // an editor that re-saved the log may have made the records before UTF-8.
    LogEncoding enc = LogEncoding::Windows1251;
    bool valid = true;  // UTF-8: false when its texts hold bytes that are not UTF-8
};

// The encodings the records of a log came in.
struct LogEncodings {
    std::uint64_t cp1251 = 0, utf8 = 0;  // records
    bool bom = false;                    // the file starts with a UTF-8 byte order mark (skipped)
    bool utf8Invalid = false;            // a UTF-8 record holds bytes that are not UTF-8
    bool allCp1251() const { return utf8 == 0 && !bom; }
};

enum class LogProblemKind {
    Utf8File,      // line 0: the log is not all Windows-1251 (see LogProblem::encodings)
    TornRecord,    // a record broke off; its lines and what follows are skipped
    StrayLines,    // lines that belong to no record, skipped
    NoEmptyLine,   // a record not followed by its empty line; the record is kept
    UnknownGrade,  // a grade outside the school scale; the record is kept without a mark
};

struct LogProblem {
    LogProblemKind kind = LogProblemKind::Utf8File;
    std::uint64_t line = 0;      // first line concerned; 0 for the whole file
    std::uint64_t lastLine = 0;  // TornRecord, StrayLines: last line skipped
    // TornRecord: the line found instead of the next label (0 at the end of
    // the file) and which label was due: 1 test name, 2 grade, 3 date.
    std::uint64_t brokenAt = 0;
    int missingLabel = 0;
    std::string grade;                           // UnknownGrade: as logged, in the record's encoding
    LogEncoding enc = LogEncoding::Windows1251;  // UnknownGrade: the record's
    bool valid = true;
    LogEncodings encodings;  // Utf8File
};

// Told what a log holds, in file order. The record is reused between calls.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void record(const LogRecord& r) { (void)r; }
    virtual void problem(const LogProblem& p) { (void)p; }
    // Once, after everything else. A log that is not all Windows-1251 has
    // also been told as a Utf8File problem just before.
    virtual void encodings(const LogEncodings& found) { (void)found; }
};

// A file that cannot be read: err is the errno (EISDIR for a folder), or
// kNotRegularFile for a FIFO, a socket or a device, which are never read.
class LogFileError : public std::exception {
public:
    static constexpr int kNotRegularFile = -1;
    LogFileError(std::string path, int err) : path_(std::move(path)), err_(err) {}
    const char* what() const noexcept override { return "results log cannot be read"; }
    const std::string& path() const { return path_; }
    int err() const { return err_; }

private:
    std::string path_;
    int err_;
};

// Longest line kept; the rest of a longer line is dropped and the line
// counts as one that belongs to no record.
inline constexpr std::size_t kMaxLogLine = 1 << 20;

// The whole log in memory (also the entry point for fuzzing).
void ParseResultsLog(std::string_view bytes, LogSink& sink);
// The log file, opened without blocking and read a piece at a time; throws
// LogFileError.
void ReadResultsLog(const std::string& path, LogSink& sink);

// The school mark of a grade as logged (Windows-1251 or UTF-8 bytes); 0 when none.
int MarkForGrade(std::string_view grade, LogEncoding enc);
// The grade text of a school mark (2..5) in the given encoding.
std::string_view GradeForMark(int mark, LogEncoding enc);
// The label texts of the log in the given encoding, for tools that print them.
std::string_view LogLabel(int index, LogEncoding enc);  // 0 student, 1 test, 2 grade, 3 date

}  // namespace tutor
