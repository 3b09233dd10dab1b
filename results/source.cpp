/*
 * Reads the logs one after another through sinks that set the shared converter to each record's
 * encoding and hand the record on, as raw bytes, as a UTF-8 row or as formatted text. The first
 * pass tells the problems and later ones keep quiet; a file that could not be read is left out of
 * the passes that follow. For the latest records an extra pass first numbers them all, and the
 * next picks out the last of each key. Formatting in pieces instead moves the writing to a second
 * thread, joined before the call returns.
 */
#include "results/source.h"

#include <cmath>
#include <condition_variable>
#include <deque>
#include <limits>
#include <mutex>
#include <ostream>
#include <thread>

namespace results {

namespace {

// Tells one file's records as read.
class RawSink : public tutor::LogSink {
public:
    // The sink keeps references to the converter and both functions, so they must outlive it.
    RawSink(ToUtf8& utf8, std::size_t file, const std::function<void(const tutor::LogRecord&, std::size_t)>& fn,
            const std::function<void(const tutor::LogProblem&)>& onProblem)
        : utf8_(utf8), file_(file), fn_(fn), onProblem_(onProblem) {}
    void problem(const tutor::LogProblem& p) override { onProblem_(p); }
    void record(const tutor::LogRecord& r) override {
        // Must come before fn_, which converts through this same converter; one file can hold
        // records in both encodings.
        utf8_.setSource(r.enc, r.valid);
        fn_(r, file_);
    }

private:
    ToUtf8& utf8_;
    std::size_t file_;
    const std::function<void(const tutor::LogRecord&, std::size_t)>& fn_;
    const std::function<void(const tutor::LogProblem&)>& onProblem_;
};

// Records formatted into a text that goes to the writer a good piece at a
// time, and problems told as they come.
class FormatSink : public tutor::LogSink {
public:
    FormatSink(ToUtf8& conv, std::size_t file, const std::function<void(const RawRow&, std::string&)>& format,
               const std::function<void(const tutor::LogProblem&)>& onProblem,
               const std::function<void(std::string&)>& flush)
        : utf8_(conv), file_(file), format_(format), onProblem_(onProblem), flush_(flush) {}
    void problem(const tutor::LogProblem& p) override { onProblem_(p); }
    void record(const tutor::LogRecord& r) override {
        utf8_.setSource(r.enc, r.valid);
        format_(RawRow{r, file_, utf8_}, text);
        // Checked after a whole record is appended, so a piece never splits a record and can run
        // past 256 KiB by part of one. flush_ must leave text empty.
        if (text.size() >= kFlushBytes) flush_(text);
    }

    // Public because the end of a file brings no flush: visitInPieces sends what is left here.
    std::string text;

private:
    static constexpr std::size_t kFlushBytes = 256 << 10;
    ToUtf8& utf8_;
    std::size_t file_;
    const std::function<void(const RawRow&, std::string&)>& format_;
    const std::function<void(const tutor::LogProblem&)>& onProblem_;
    const std::function<void(std::string&)>& flush_;
};

// Callers reuse one Row for many records, so every field is set here, and texts are cleared rather
// than replaced to reuse their memory.
void ToRow(const RawRow& r, Row& row) {
    auto set = [&](std::string& to, std::string_view from) {
        to.clear();
        r.utf8.append(to, from);
    };
    set(row.surname, r.rec.surname);
    set(row.firstName, r.rec.firstName);
    set(row.test, r.rec.test);
    set(row.grade, r.rec.grade);
    set(row.date, r.rec.date);
    row.mark = r.rec.mark;
    row.line = r.rec.line;
    row.file = r.file;
}

}  // namespace

double TestSummary::meanMark() const {
    // Grades outside the scale, in byMark[0], do not weigh on the mean: three 5s and one 4 give 19
    // / 4 = 4.75, however many lie there.
    std::size_t n = 0, sum = 0;
    for (int m = 2; m <= 5; ++m) n += byMark[m], sum += byMark[m] * static_cast<std::size_t>(m);
    return n ? static_cast<double>(sum) / static_cast<double>(n) : std::numeric_limits<double>::quiet_NaN();
}

std::size_t Summariser::add(std::string_view test, int mark) {
    // A log holds a few tests: they are found by their names without
    // hashing, and a name needs no copy to be looked up.
    std::size_t at = tests_.size();
    // at keeps the value tests_.size() unless the name is found, which is how the code below knows
    // a new test.
    if (tests_.size() <= 16) {
        for (std::size_t i = 0; i < tests_.size(); ++i)
            if (tests_[i].test == test) {
                at = i;
                break;
            }
    } else {
        key_.assign(test);
        if (auto it = index_.find(key_); it != index_.end()) at = it->second;
    }
    if (at == tests_.size()) {
        tests_.push_back(TestSummary{std::string(test)});
        // Indexed from the first test on, though the index is not read until there are 17: by then
        // it must know the earlier ones too.
        index_.emplace(tests_.back().test, at);
    }
    // mark is used as an index into byMark, so it must be 0 to 5.
    count(at, mark);
    return at;
}

std::vector<TestSummary> Summarise(Source& src) {
    Summariser s;
    // The names of tests as a Windows-1251 log holds them, and their places:
    // most records need no conversion.
    struct Seen {
        std::string name;
        std::size_t test;
    };
    std::vector<Seen> seen;
    std::string test;
    src.visitRaw([&](const RawRow& r) {
        const bool cp1251 = r.utf8.source() == tutor::LogEncoding::Windows1251;
        // Raw bytes are compared for Windows-1251 records only, as the same bytes in a UTF-8
        // record can spell another name.
        if (cp1251)
            for (const Seen& x : seen)
                if (x.name == r.rec.test) return s.count(x.test, r.rec.mark);
        test.clear();
        r.utf8.append(test, r.rec.test);
        const std::size_t at = s.add(test, r.rec.mark);
        // Past 16 names a record of a test not kept here is converted each time; the counts come
        // out the same.
        if (cp1251 && seen.size() < 16) seen.push_back({std::string(r.rec.test), at});
    });
    return s.take();
}

// files_ is declared before failed_, so it already holds the moved list when its size is taken.
Source::Source(std::vector<std::string> files, bool latest, std::ostream& err)
    : files_(std::move(files)), latest_(latest), err_(err), failed_(files_.size(), false) {}

void Source::visit(const std::function<void(const Row&)>& fn) {
    Row row;
    // One row serves the whole pass: fn must copy what it wants to keep.
    visitRaw([&](const RawRow& r) {
        ToRow(r, row);
        fn(row);
    });
}

// The key of --latest in UTF-8, whatever each log's encoding.
void Source::latestKey(const tutor::LogRecord& r) {
    // The zero bytes keep the fields apart, so "ab" + "c" and "a" + "bc" make different keys. The
    // converter must already be set to the record's encoding.
    key_.clear();
    utf8_.append(key_, r.surname);
    key_ += '\0';
    utf8_.append(key_, r.firstName);
    key_ += '\0';
    utf8_.append(key_, r.test);
}

void Source::visitRaw(const std::function<void(const RawRow&)>& fn) {
    if (!latest_) {
        pass([&](const tutor::LogRecord& r, std::size_t file) { fn(RawRow{r, file, utf8_}); }, !reported_);
        reported_ = true;
        return;
    }
    // Filled once and kept for later calls. The numbers count only records that passed the filter,
    // so the filter must not change after this pass.
    if (!latestKnown_) {
        firstOrdinal_.assign(files_.size(), 0);
        records_.assign(files_.size(), 0);
        std::uint64_t ordinal = 0;
        std::size_t at = files_.size();
        pass(
            [&](const tutor::LogRecord& r, std::size_t file) {
                // at starts as an index no file has, so the first record of each file notes its
                // number. Files with 3 and 2 records start at 0 and 3.
                if (file != at) firstOrdinal_[at = file] = ordinal;
                latestKey(r);
                last_.add(key_, ordinal++);
                ++records_[file];
            },
            !reported_);
        reported_ = latestKnown_ = true;
    }
    std::size_t at = files_.size();
    std::uint64_t place = 0;
    pass(
        [&](const tutor::LogRecord& r, std::size_t file) {
            if (file != at) at = file, place = 0;
            // Records added to a log since the first pass are none of the last.
            if (place >= records_[file]) return;
            latestKey(r);
            // place++ runs whether or not the record is the last, which keeps the numbers in step:
            // the second record of a file starting at 3 is number 4.
            if (last_.isLast(key_, firstOrdinal_[file] + place++)) fn(RawRow{r, file, utf8_});
        },
        false);
}

void Source::report(std::size_t file, const tutor::LogProblem& p, const ToUtf8& utf8) {
    Problem kept{file, p.line, ProblemText(p, utf8)};
    // ForTerminal is applied only to what is printed; the kept message stays as it was for the
    // outputs.
    err_ << files_[file] << ':' << p.line << ": " << ForTerminal(kept.message) << '\n';
    problems_.push_back(std::move(kept));
}

// A file that fails later than the first pass is told then.
void Source::unreadableFile(std::size_t file, int err) {
    // Records told before the failure are not taken back; the mark only keeps later passes from
    // opening the file.
    failed_[file] = true;
    unreadable_ = true;
    err_ << files_[file] << ":0: " << FileErrorText(err) << '\n';
}

void Source::pass(const std::function<void(const tutor::LogRecord&, std::size_t)>& all, bool report) {
    // The filter judges records by their UTF-8 texts.
    Row row;
    const std::function<void(const tutor::LogRecord&, std::size_t)> filtered = [&](const tutor::LogRecord& r,
                                                                                   std::size_t file) {
        ToRow(RawRow{r, file, utf8_}, row);
        if (filter_.matches(row)) all(r, file);
        else if (report && filter_.byDate() && !ParseLogDate(row.date) && undated_++ == 0) firstUndated_ = row;
    };
    // Without a filter the records go straight to all and are spared the conversion to a Row.
    const auto& fn = filter_.active() ? filtered : all;
    for (std::size_t i = 0; i < files_.size(); ++i) {
        if (failed_[i]) continue;
        std::function<void(const tutor::LogProblem&)> onProblem = [&](const tutor::LogProblem& p) {
            // this-> is needed because the parameter report hides the method.
            if (report) this->report(i, p, utf8_);
        };
        RawSink sink(utf8_, i, fn, onProblem);
        try {
            // A LogFileError ends this file alone and the loop goes on with the next.
            tutor::ReadResultsLog(files_[i], sink);
        } catch (const tutor::LogFileError& e) {
            unreadableFile(i, e.err());
        }
    }
}

namespace {

// Writes the pieces' texts on a thread of its own while the next ones are
// read, and keeps written texts for their memory. A few texts may wait;
// beyond that the reading waits for the writing.
class Writer {
public:
    explicit Writer(const std::function<void(std::string&)>& write) : write_(write), thread_([this] { run(); }) {}
    ~Writer() {
        {
            // stop_ is set under the lock so that the thread cannot miss it between its check and
            // its wait. The join then lasts until the queue is written out.
            std::lock_guard<std::mutex> l(m_);
            stop_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }
    void put(std::string&& text) {
        std::unique_lock<std::mutex> l(m_);
        // With pieces of about 256 KiB, 64 waiting texts come to some 16 MiB.
        changed_.wait(l, [&] { return queue_.size() < kMaxWaiting; });
        queue_.push_back(std::move(text));
        // One condition serves both sides, waiting for room and waiting for text, hence
        // notify_all.
        changed_.notify_all();
    }
    std::string spare() {
        std::lock_guard<std::mutex> l(m_);
        if (spare_.empty()) return {};
        std::string s = std::move(spare_.back());
        spare_.pop_back();
        return s;
    }

private:
    static constexpr std::size_t kMaxWaiting = 64;
    void run() {
        std::unique_lock<std::mutex> l(m_);
        for (;;) {
            changed_.wait(l, [&] { return stop_ || !queue_.empty(); });
            if (queue_.empty()) return;  // stopped with everything written
            std::string text = std::move(queue_.front());
            queue_.pop_front();
            changed_.notify_all();
            // Unlocked while writing, so that put and spare do not wait for the output. A single
            // thread taking from the front keeps the texts in order. write_ must not throw, as an
            // exception leaving a thread ends the program.
            l.unlock();
            write_(text);
            text.clear();
            l.lock();
            spare_.push_back(std::move(text));
        }
    }

    const std::function<void(std::string&)>& write_;
    std::mutex m_;
    std::condition_variable changed_;
    std::deque<std::string> queue_;
    std::vector<std::string> spare_;
    bool stop_ = false;
    // Declared last: the thread starts in the constructor and uses the members above at once.
    std::thread thread_;
};

}  // namespace

// Neither the filter nor latest is applied here; callers with either use visitRaw.
void Source::visitInPieces(const std::function<void(const RawRow&, std::string&)>& format,
                           const std::function<void(std::string&)>& write) {
    const bool report = !reported_;
    reported_ = true;
    // Destroyed on return, which waits for the last text; WriteJson relies on this when it writes
    // to the same stream afterwards.
    Writer writer(write);
    const std::function<void(std::string&)> flush = [&](std::string& text) {
        writer.put(std::move(text));
        // The sink goes on with an emptied text that was already written, or a new one if none is
        // spare.
        text = writer.spare();
    };
    for (std::size_t i = 0; i < files_.size(); ++i) {
        if (failed_[i]) continue;
        const std::function<void(const tutor::LogProblem&)> onProblem = [&](const tutor::LogProblem& p) {
            if (report) this->report(i, p, utf8_);
        };
        FormatSink sink(utf8_, i, format, onProblem, flush);
        try {
            tutor::ReadResultsLog(files_[i], sink);
        } catch (const tutor::LogFileError& e) {
            unreadableFile(i, e.err());
        }
        // Stands after the catch, so records formatted before a failure are still written, and
        // ahead of the next file's.
        if (!sink.text.empty()) flush(sink.text);
    }
}

}  // namespace results
