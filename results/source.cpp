#include "results/source.h"

#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <limits>
#include <ostream>

namespace results {

namespace {

std::string latestKey(const Row& r) {
    std::string k = r.surname;
    k += '\0';
    k += r.firstName;
    k += '\0';
    k += r.test;
    return k;
}

// Turns the reader's records into UTF-8 rows for one file.
class FileSink : public tutor::LogSink {
public:
    FileSink(ToUtf8& utf8, std::size_t file, const std::function<void(const Row&)>& fn,
             const std::function<void(const tutor::LogProblem&)>& onProblem)
        : utf8_(utf8), fn_(fn), onProblem_(onProblem) {
        row_.file = file;
    }
    void problem(const tutor::LogProblem& p) override { onProblem_(p); }
    void record(const tutor::LogRecord& r) override {
        utf8_.setSource(r.enc, r.valid);
        set(row_.surname, r.surname);
        set(row_.firstName, r.firstName);
        set(row_.test, r.test);
        set(row_.grade, r.grade);
        set(row_.date, r.date);
        row_.mark = r.mark;
        row_.line = r.line;
        fn_(row_);
    }

private:
    void set(std::string& to, std::string_view from) {
        to.clear();
        utf8_.append(to, from);
    }
    ToUtf8& utf8_;
    const std::function<void(const Row&)>& fn_;
    const std::function<void(const tutor::LogProblem&)>& onProblem_;
    Row row_;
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
        if (text.size() >= kFlushBytes) flush_(text);
    }

    std::string text;

private:
    static constexpr std::size_t kFlushBytes = 256 << 10;
    ToUtf8& utf8_;
    std::size_t file_;
    const std::function<void(const RawRow&, std::string&)>& format_;
    const std::function<void(const tutor::LogProblem&)>& onProblem_;
    const std::function<void(std::string&)>& flush_;
};

}  // namespace

double TestSummary::meanMark() const {
    std::size_t n = 0, sum = 0;
    for (int m = 2; m <= 5; ++m) n += byMark[m], sum += byMark[m] * static_cast<std::size_t>(m);
    return n ? static_cast<double>(sum) / static_cast<double>(n) : std::numeric_limits<double>::quiet_NaN();
}

void Summariser::add(const Row& r) {
    auto [it, fresh] = index_.try_emplace(r.test, tests_.size());
    if (fresh) tests_.push_back(TestSummary{r.test});
    TestSummary& t = tests_[it->second];
    ++t.byMark[r.mark];
    ++t.total;
}

Source::Source(std::vector<std::string> files, bool latest, std::ostream& err)
    : files_(std::move(files)), latest_(latest), err_(err), failed_(files_.size(), false) {}

void Source::visit(const std::function<void(const Row&)>& fn) {
    if (latest_ && !latestKnown_) {
        pass([this](const Row& r) { last_[latestKey(r)] = {r.file, r.line}; }, !reported_);
        reported_ = latestKnown_ = true;
    }
    if (!latest_) {
        pass(fn, !reported_);
        reported_ = true;
        return;
    }
    pass(
        [&](const Row& r) {
            auto it = last_.find(latestKey(r));
            if (it != last_.end() && it->second == std::pair(r.file, r.line)) fn(r);
        },
        false);
}

void Source::report(std::size_t file, const tutor::LogProblem& p, const ToUtf8& utf8) {
    Problem kept{file, p.line, ProblemText(p, utf8)};
    err_ << files_[file] << ':' << p.line << ": " << ForTerminal(kept.message) << '\n';
    problems_.push_back(std::move(kept));
}

// A file that fails later than the first pass is told then.
void Source::unreadableFile(std::size_t file, int err) {
    failed_[file] = true;
    unreadable_ = true;
    err_ << files_[file] << ":0: " << FileErrorText(err) << '\n';
}

void Source::pass(const std::function<void(const Row&)>& all, bool report) {
    const std::function<void(const Row&)> filtered = [&](const Row& r) {
        if (filter_.matches(r)) all(r);
        else if (report && filter_.byDate() && !ParseLogDate(r.date) && undated_++ == 0) firstUndated_ = r;
    };
    const auto& fn = filter_.active() ? filtered : all;
    for (std::size_t i = 0; i < files_.size(); ++i) {
        if (failed_[i]) continue;
        std::function<void(const tutor::LogProblem&)> onProblem = [&](const tutor::LogProblem& p) {
            if (report) this->report(i, p, utf8_);
        };
        FileSink sink(utf8_, i, fn, onProblem);
        try {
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
            std::lock_guard<std::mutex> l(m_);
            stop_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }
    void put(std::string&& text) {
        std::unique_lock<std::mutex> l(m_);
        changed_.wait(l, [&] { return queue_.size() < kMaxWaiting; });
        queue_.push_back(std::move(text));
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
    std::thread thread_;
};

}  // namespace

void Source::visitInPieces(const std::function<void(const RawRow&, std::string&)>& format,
                           const std::function<void(std::string&)>& write) {
    const bool report = !reported_;
    reported_ = true;
    Writer writer(write);
    const std::function<void(std::string&)> flush = [&](std::string& text) {
        writer.put(std::move(text));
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
        if (!sink.text.empty()) flush(sink.text);
    }
}

}  // namespace results
