// The logs named on the command line, read pass after pass: records as UTF-8
// rows in file order, problems told once.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/resultslog.h"
#include "results/filter.h"
#include "results/latest.h"
#include "results/text.h"

namespace results {

struct Row {
    std::string surname, firstName, test, grade, date;  // UTF-8
    int mark = 0;
    std::uint64_t line = 0;
    std::size_t file = 0;  // index into the file list
};

// A record as read, with what turns its texts into UTF-8.
struct RawRow {
    const tutor::LogRecord& rec;
    std::size_t file;
    const ToUtf8& utf8;
};

struct Problem {
    std::size_t file = 0;
    std::uint64_t line = 0;
    std::string message;  // UTF-8
};

// Counts of one test's grades, for --summary and the charts.
struct TestSummary {
    std::string test;
    std::size_t byMark[6] = {};  // [2..5]; [0] grades outside the scale
    std::size_t total = 0;
    double meanMark() const;  // NaN when no grade has a mark
};
class Summariser {
public:
    void add(const Row& r) { add(r.test, r.mark); }
    // Returns the test's place, for count.
    std::size_t add(std::string_view test, int mark);  // test in UTF-8
    void count(std::size_t test, int mark) {
        ++tests_[test].byMark[mark];
        ++tests_[test].total;
    }
    std::vector<TestSummary> take() {
        index_.clear();
        return std::move(tests_);
    }

private:
    std::vector<TestSummary> tests_;  // in the order tests first appear
    std::unordered_map<std::string, std::size_t> index_;
    std::string key_;
};

class Source {
public:
    // latest: only the last record of each (surname, first name, test).
    Source(std::vector<std::string> files, bool latest, std::ostream& err);

    const std::vector<std::string>& files() const { return files_; }
    bool latest() const { return latest_; }
    // Only the records it lets through, before `latest`; not with visitInPieces.
    void setFilter(Filter filter) { filter_ = std::move(filter); }
    // Records the first pass left out of a date range for a date it could not read.
    std::size_t undated() const { return undated_; }
    const Row* firstUndated() const { return undated_ ? &firstUndated_ : nullptr; }
    bool filtered() const { return filter_.active(); }
    // One pass over every readable file. The first pass writes each problem
    // to err as "FILE:LINE: message" and keeps it.
    void visit(const std::function<void(const Row&)>& fn);
    // The same with the records as read, for outputs that convert only what
    // they use, straight into their text.
    void visitRaw(const std::function<void(const RawRow&)>& fn);

    // The same for outputs that only format records: format(record, out)
    // appends one to a text, write(text) gets the texts in file order on a
    // thread of its own while the reading goes on. Not with `latest`.
    void visitInPieces(const std::function<void(const RawRow&, std::string&)>& format,
                       const std::function<void(std::string&)>& write);

    const std::vector<Problem>& problems() const { return problems_; }
    bool unreadable() const { return unreadable_; }
    int exitStatus() const { return unreadable_ ? 2 : problems_.empty() ? 0 : 1; }

private:
    void pass(const std::function<void(const tutor::LogRecord&, std::size_t file)>& fn, bool report);
    void latestKey(const tutor::LogRecord& r);
    void report(std::size_t file, const tutor::LogProblem& p, const ToUtf8& utf8);
    void unreadableFile(std::size_t file, int err);

    std::vector<std::string> files_;
    Filter filter_;
    std::size_t undated_ = 0;
    Row firstUndated_;
    bool latest_;
    std::ostream& err_;
    ToUtf8 utf8_;
    bool reported_ = false;
    bool unreadable_ = false;
    std::vector<bool> failed_;
    std::vector<Problem> problems_;
    bool latestKnown_ = false;
    // The first pass numbers the records; a later one finds each record's
    // number from its file's first and its place in the file.
    LatestIndex last_;
    std::vector<std::uint64_t> firstOrdinal_, records_;  // by file
    std::string key_;
};

// Every test's counts, in one pass that converts only the tests' names.
std::vector<TestSummary> Summarise(Source& src);

// Russian text of a problem and of a file that cannot be read.
std::string ProblemText(const tutor::LogProblem& p, const ToUtf8& utf8);
std::string FileErrorText(int err);

}  // namespace results
