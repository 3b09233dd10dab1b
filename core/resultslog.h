// Reading the results log back: the records SaveResult writes, and what in a
// damaged or hand-edited log is not one of them. Streams: memory stays the
// same whatever the length of the log.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace tutor {

enum class LogEncoding { Windows1251, Utf8 };

// One record. Texts are the file's bytes: Windows-1251, or UTF-8 for a log
// saved as UTF-8 (see LogSink::encoding); they stay valid only during the
// LogSink::record call.
struct LogRecord {
    std::string_view surname, firstName, test, grade, date;
    int mark = 0;            // 2..5 on the school scale; 0 for a grade outside it
    std::uint64_t line = 0;  // 1-based line of "Протеститрованный: "
};

enum class LogProblemKind {
    Utf8File,      // line 0: the log was saved as UTF-8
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
    std::string grade;  // UnknownGrade: as logged, in the file's encoding
    bool utf8Valid = true;  // Utf8File: false when a BOM file holds bytes that are not UTF-8
};

// Told what a log holds, in file order. The record is reused between calls.
class LogSink {
public:
    virtual ~LogSink() = default;
    // Once, before anything else; valid is false for a log marked as UTF-8
    // that holds bytes which are not.
    virtual void encoding(LogEncoding enc, bool valid) { (void)enc, (void)valid; }
    virtual void record(const LogRecord& r) { (void)r; }
    virtual void problem(const LogProblem& p) { (void)p; }
};

// A file that cannot be read; err is the errno (EISDIR for a folder).
class LogFileError : public std::exception {
public:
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
// The log file read in chunks; throws LogFileError.
void ReadResultsLog(const std::string& path, LogSink& sink);

// The log read on several threads: cut into pieces just before
// "Протеститрованный: " lines, each piece told to a sink of its own from
// `make`, and each sink handed to `done` in file order on the calling thread
// once its piece is read. Pieces see exactly what one sink would. The file
// goes through a window at a time, so memory stays bounded.
struct LogPieces {
    unsigned threads = 0;          // 0: one per processor, at most 32
    std::size_t window = 256 << 10;  // bytes per thread read at a time
};
void ReadResultsLogInPieces(const std::string& path, const std::function<std::unique_ptr<LogSink>()>& make,
                            const std::function<void(LogSink&)>& done, LogPieces how = {});

// The school mark of a grade as logged (Windows-1251 or UTF-8 bytes); 0 when none.
int MarkForGrade(std::string_view grade, LogEncoding enc);
// The grade text of a school mark (2..5) in the given encoding.
std::string_view GradeForMark(int mark, LogEncoding enc);
// The label texts of the log in the given encoding, for tools that print them.
std::string_view LogLabel(int index, LogEncoding enc);  // 0 student, 1 test, 2 grade, 3 date

}  // namespace tutor
