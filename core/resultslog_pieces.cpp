// Reading a long log on several threads. A window of the file is cut into
// pieces just before record first lines; the piece that runs past the
// window goes on with the next one, with its parser, so no cut ever falls
// inside a record.
#include <algorithm>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <exception>
#include <memory>
#include <thread>
#include <vector>

#include "core/logparse.h"

namespace tutor {

using namespace logparse;

namespace {

struct Piece {
    std::unique_ptr<LogSink> sink;
    std::unique_ptr<Parser> parser;
    std::unique_ptr<LineSplitter> lines;
    const char* begin = nullptr;
    const char* end = nullptr;
    std::uint64_t linesBefore = 0;
};

std::uint64_t countLines(const char* p, const char* end) { return countLF(p, end); }

// Threads kept for the whole file: a window is handed out in a few items,
// many times over, and starting threads for each would cost more than the
// work in a small window.
class Crew {
public:
    explicit Crew(unsigned size) {
        for (unsigned i = 1; i < size; ++i) threads_.emplace_back([this] { serve(); });
    }
    ~Crew() {
        {
            std::lock_guard<std::mutex> l(m_);
            stop_ = true;
        }
        wake_.notify_all();
        for (auto& t : threads_) t.join();
    }
    Crew(const Crew&) = delete;
    Crew& operator=(const Crew&) = delete;

    // fn(i) for each i below count, this thread taking part; returns once all
    // have ended, passing on the first exception.
    void run(std::size_t count, const std::function<void(std::size_t)>& fn) {
        {
            std::lock_guard<std::mutex> l(m_);
            job_ = &fn;
            count_ = count;
            next_ = finished_ = 0;
            errors_.assign(count, nullptr);
            ++generation_;
        }
        wake_.notify_all();
        work();
        std::unique_lock<std::mutex> l(m_);
        allDone_.wait(l, [&] { return finished_ == count_; });
        job_ = nullptr;
        for (auto& e : errors_)
            if (e) std::rethrow_exception(e);
    }

private:
    void serve() {
        std::uint64_t seen = 0;
        for (;;) {
            {
                std::unique_lock<std::mutex> l(m_);
                wake_.wait(l, [&] { return stop_ || generation_ != seen; });
                if (stop_) return;
                seen = generation_;
            }
            work();
        }
    }
    void work() {
        for (;;) {
            const std::function<void(std::size_t)>* job;
            std::size_t i;
            {
                std::lock_guard<std::mutex> l(m_);
                if (!job_ || next_ >= count_) return;
                job = job_;
                i = next_++;
            }
            std::exception_ptr error;
            try {
                (*job)(i);
            } catch (...) {
                error = std::current_exception();
            }
            std::lock_guard<std::mutex> l(m_);
            errors_[i] = error;
            if (++finished_ == count_) allDone_.notify_all();
        }
    }

    std::mutex m_;
    std::condition_variable wake_, allDone_;
    const std::function<void(std::size_t)>* job_ = nullptr;
    std::size_t count_ = 0, next_ = 0, finished_ = 0;
    std::uint64_t generation_ = 0;
    bool stop_ = false;
    std::vector<std::exception_ptr> errors_;
    std::vector<std::thread> threads_;
};

// Fills buf from offset on unless the file ends first; returns the bytes read.
std::size_t readAt(int fd, char* buf, std::size_t n, std::uint64_t offset, const std::string& path) {
    std::size_t done = 0;
    while (done < n) {
        ssize_t got = ::pread(fd, buf + done, n - done, static_cast<off_t>(offset + done));
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            throw LogFileError(path, errno);
        }
        done += static_cast<std::size_t>(got);
    }
    return done;
}

}  // namespace

void ReadResultsLogInPieces(const std::string& path, const std::function<std::unique_ptr<LogSink>()>& make,
                            const std::function<void(LogSink&)>& done, LogPieces how) {
    OpenLog log;
    log.open(path);
    if (!log.seekable) {
        auto sink = make();
        ParseResultsLog(log.whole, *sink);
        done(*sink);
        return;
    }
    const std::size_t slice = std::max<std::size_t>(how.window, 1);
    unsigned threads = how.threads ? how.threads : std::min(32u, std::max(1u, std::thread::hardware_concurrency()));
    // No more threads than slices in the file: a class's log is one.
    if (!how.threads) threads = static_cast<unsigned>(std::min<std::uint64_t>(threads, log.size / slice + 1));
    const std::size_t window = slice * threads;
    const std::string& first = logTexts().labels[encIndex(log.detected.enc)][0];
    const std::string cutMark = "\n" + first;

    std::unique_ptr<char[]> buf(new char[window]);
    auto start = [&](Piece& pc, std::uint64_t linesBefore) {
        pc.parser = std::make_unique<Parser>(*pc.sink, log.detected.enc, linesBefore);
        pc.lines = std::make_unique<LineSplitter>(*pc.parser);
    };
    Crew crew(threads);
    Piece carried;
    carried.sink = make();
    announce(log.detected, *carried.sink);
    start(carried, 0);
    std::uint64_t linesSoFar = 0;  // LFs before the window
    std::uint64_t offset = 0;      // of the window in the file
    std::size_t bomLeft = log.detected.bom ? 3 : 0;  // a tiny window may hold part of it

    for (;;) {
        // Each thread reads a slice and counts its lines while it is in the
        // cache: one thread alone copies too slowly.
        std::vector<std::size_t> got(threads);
        std::vector<std::uint64_t> sliceLines(threads);
        crew.run(threads, [&](std::size_t k) {
            char* at = buf.get() + k * slice;
            got[k] = readAt(log.f.fd, at, slice, offset + k * slice, path);
            sliceLines[k] = countLines(at, at + got[k]);
        });
        std::size_t n = 0, slices = 0;
        bool atEnd = false;
        while (slices < threads && !atEnd) {
            n += got[slices];
            atEnd = got[slices++] < slice;
        }
        offset += n;
        const char* p = buf.get();
        const char* end = p + n;
        std::size_t skip = std::min(bomLeft, n);
        p += skip;
        bomLeft -= skip;
        // LFs of the window before a place in it.
        auto linesBefore = [&](const char* c) {
            std::size_t s = static_cast<std::size_t>(c - buf.get()) / slice;
            std::uint64_t lines = 0;
            for (std::size_t k = 0; k < s; ++k) lines += sliceLines[k];
            return lines + countLines(buf.get() + s * slice, c);
        };

        // A cut at each slice's start or just after, after the LF before a first line.
        std::vector<const char*> cuts = {p};
        for (std::size_t k = 1; k < slices; ++k) {
            const char* nominal = buf.get() + k * slice;
            if (nominal >= end) break;
            const char* from = nominal > cuts.back() ? nominal - 1 : cuts.back();
            const void* hit = ::memmem(from, static_cast<std::size_t>(end - from), cutMark.data(), cutMark.size());
            if (!hit) break;
            cuts.push_back(static_cast<const char*>(hit) + 1);
        }

        std::vector<Piece> pieces;
        pieces.push_back(std::move(carried));
        for (std::size_t i = 0; i < cuts.size(); ++i) {
            if (i) {
                pieces.emplace_back();
                pieces.back().sink = make();
                pieces.back().sink->encoding(log.detected.enc, log.detected.enc != LogEncoding::Utf8 || log.detected.valid);
                start(pieces.back(), linesSoFar + linesBefore(cuts[i]));
            }
            pieces.back().begin = cuts[i];
            pieces.back().end = i + 1 < cuts.size() ? cuts[i + 1] : end;
        }
        for (std::size_t k = 0; k < slices; ++k) linesSoFar += sliceLines[k];

        crew.run(pieces.size(), [&](std::size_t i) {
            pieces[i].lines->feed(pieces[i].begin, static_cast<std::size_t>(pieces[i].end - pieces[i].begin));
        });
        for (std::size_t i = 0; i + 1 < pieces.size(); ++i) {
            pieces[i].lines->finishBeforeRecord();
            done(*pieces[i].sink);
        }
        carried = std::move(pieces.back());
        if (atEnd) break;
    }
    carried.lines->finish();
    done(*carried.sink);
}

}  // namespace tutor
