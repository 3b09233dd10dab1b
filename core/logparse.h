// Inside of the results log reader, shared by its one-thread and its
// many-thread reading: encoding check, lines, the record state machine.
#pragma once

#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <unistd.h>

#include "core/resultslog.h"

namespace tutor::logparse {

inline constexpr std::size_t kChunk = 1 << 20;
inline constexpr char kBom[] = "\xEF\xBB\xBF";

// The log's fixed texts in both encodings, taken from the writer's own
// constants so the format is defined once.
struct Texts {
    std::string labels[2][4];
    std::string grades[2][4];  // marks 2, 3, 4, 5
};

// From the writer's constants, converted once.
const Texts& logTexts();

inline int encIndex(LogEncoding enc) { return enc == LogEncoding::Utf8 ? 1 : 0; }

// UTF-8 well-formedness (no overlongs, surrogates or code points past
// U+10FFFF), fed in pieces; a sequence may be cut between pieces.
class Utf8Scan {
public:
    // False once the bytes are not UTF-8.
    bool feed(const unsigned char* p, std::size_t n) {
        std::size_t i = 0;
        while (i < n && need_ > 0) {
            if (!continuation(p[i++])) return valid_ = false;
        }
        while (i < n) {
            // Eight ASCII bytes at a time: the bulk of any log.
            while (i + 8 <= n) {
                std::uint64_t w;
                std::memcpy(&w, p + i, 8);
                if (w & 0x8080808080808080ull) break;
                i += 8;
            }
            if (i == n) break;
            unsigned char c = p[i++];
            if (c < 0x80) continue;
            sawHigh_ = true;
            if (c >= 0xC2 && c <= 0xDF) need_ = 1, lo_ = 0x80, hi_ = 0xBF;
            else if (c == 0xE0) need_ = 2, lo_ = 0xA0, hi_ = 0xBF;
            else if (c == 0xED) need_ = 2, lo_ = 0x80, hi_ = 0x9F;
            else if (c >= 0xE1 && c <= 0xEF) need_ = 2, lo_ = 0x80, hi_ = 0xBF;
            else if (c == 0xF0) need_ = 3, lo_ = 0x90, hi_ = 0xBF;
            else if (c == 0xF4) need_ = 3, lo_ = 0x80, hi_ = 0x8F;
            else if (c >= 0xF1 && c <= 0xF3) need_ = 3, lo_ = 0x80, hi_ = 0xBF;
            else return valid_ = false;
            while (i < n && need_ > 0) {
                if (!continuation(p[i++])) return valid_ = false;
            }
        }
        return true;
    }
    bool finish() { return valid_ = valid_ && need_ == 0; }
    bool sawHigh() const { return sawHigh_; }

private:
    bool continuation(unsigned char c) {
        if (c < lo_ || c > hi_) return false;
        lo_ = 0x80, hi_ = 0xBF;
        --need_;
        return true;
    }
    int need_ = 0;
    unsigned char lo_ = 0x80, hi_ = 0xBF;
    bool valid_ = true;
    bool sawHigh_ = false;
};

inline bool startsWith(std::string_view s, const std::string& prefix) {
    // The labels differ in their first two bytes in both encodings: most
    // lines are told apart without a call.
    return s.size() >= prefix.size() && s[0] == prefix[0] && s[1] == prefix[1] &&
           std::memcmp(s.data(), prefix.data(), prefix.size()) == 0;
}

inline bool isBlank(char c) { return c == ' ' || c == '\t'; }

inline std::string_view strip(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Surname and first name are joined by five blanks; a hand-typed record may
// have more, or none.
inline void splitName(std::string_view text, LogRecord& r) {
    std::size_t run = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!isBlank(text[i])) {
            run = 0;
            continue;
        }
        if (++run < 5) continue;
        std::size_t end = i + 1;
        while (end < text.size() && isBlank(text[end])) ++end;
        r.surname = strip(text.substr(0, i + 1 - run));
        r.firstName = strip(text.substr(end));
        return;
    }
    r.surname = strip(text);
    r.firstName = {};
}

// Eight bytes at a time: the log's lines are short, and a library call per
// line costs more than the search. The mask has the top bit of each LF byte.
static_assert(std::endian::native == std::endian::little, "byte order of the LF search");
inline std::uint64_t lfMask(std::uint64_t w) {
    constexpr std::uint64_t k7F = 0x7F7F7F7F7F7F7F7Full;
    std::uint64_t x = w ^ 0x0A0A0A0A0A0A0A0Aull;  // LF bytes become 0
    return ~(((x & k7F) + k7F) | x | k7F);      // exact: no borrow between bytes
}
inline const char* findLF(const char* p, const char* end) {
    for (; end - p >= 8; p += 8) {
        std::uint64_t w;
        std::memcpy(&w, p, 8);
        if (std::uint64_t m = lfMask(w)) return p + std::countr_zero(m) / 8;
    }
    for (; p < end; ++p)
        if (*p == '\n') return p;
    return nullptr;
}
inline std::uint64_t countLF(const char* p, const char* end) {
    std::uint64_t n = 0;
    for (; end - p >= 8; p += 8) {
        std::uint64_t w;
        std::memcpy(&w, p, 8);
        // One bit per byte at most: summed by a multiply (portable builds
        // have no popcount instruction).
        n += ((lfMask(w) >> 7) * 0x0101010101010101ull) >> 56;
    }
    for (; p < end; ++p) n += *p == '\n';
    return n;
}

// Lines to records: a state machine over whole lines, which it is given one
// at a time without their ending.
class Parser {
public:
    // linesBefore: lines of the log before this piece.
    Parser(LogSink& sink, LogEncoding enc, std::uint64_t linesBefore = 0)
        : sink_(sink), enc_(enc), lineNo_(linesBefore) {
        const Texts& t = logTexts();
        for (int i = 0; i < 4; ++i) labels_[i] = &t.labels[encIndex(enc)][i];
    }

    // overlong: the line was cut at kMaxLogLine; it belongs to no record.
    void line(std::string_view s, bool overlong) {
        ++lineNo_;
        bool first = !overlong && startsWith(s, *labels_[0]);
        if (first) {
            if (state_ == WantEmpty) noEmptyLine();
            else if (state_ >= WantTest) tornAt(lineNo_);
            flushSkip();
            state_ = WantTest;
            rec_.line = lineNo_;
            splitName(s.substr(labels_[0]->size()), rec_);
            rec_.test = rec_.grade = rec_.date = {};
            return;
        }
        switch (state_) {
        case Idle:
            if (!skipping_) {
                skip_ = LogProblem{};
                skip_.kind = LogProblemKind::StrayLines;
                skip_.line = lineNo_;
                skipping_ = true;
            }
            skip_.lastLine = lineNo_;
            return;
        case WantTest:
        case WantGrade:
        case WantDate: {
            int want = state_ - WantTest + 1;
            if (overlong || !startsWith(s, *labels_[want])) {
                tornAt(lineNo_);
                skip_.lastLine = lineNo_;
                return;
            }
            (want == 1 ? rec_.test : want == 2 ? rec_.grade : rec_.date) = s.substr(labels_[want]->size());
            if (want < 3) {
                state_ = static_cast<State>(state_ + 1);
                return;
            }
            complete();
            state_ = WantEmpty;
            return;
        }
        case WantEmpty:
            state_ = Idle;
            if (s.empty() && !overlong) return;
            --lineNo_;  // the same line again, now outside any record
            line(s, overlong);
            return;
        }
    }

    // The record under way points into bytes about to go (a reused buffer, a
    // carried line): it gets its own copy.
    void pin() {
        if (state_ < WantTest || state_ > WantDate) return;
        std::string_view* fields[5] = {&rec_.surname, &rec_.firstName, &rec_.test, &rec_.grade, &rec_.date};
        for (int i = 0; i < 5; ++i) {
            if (fields[i]->data() == own_[i].data()) continue;
            own_[i].assign(fields[i]->data(), fields[i]->size());
            *fields[i] = own_[i];
        }
    }

    void finish() {
        if (state_ == WantEmpty) noEmptyLine();
        else if (state_ >= WantTest) tornAt(0);
        flushSkip();
        state_ = Idle;
    }
    // The end of a piece cut just before a "Протеститрованный: " line: as that
    // line would, it ends what is open.
    void finishBeforeRecord() {
        if (state_ == WantEmpty) noEmptyLine();
        else if (state_ >= WantTest) tornAt(lineNo_ + 1);
        flushSkip();
        state_ = Idle;
    }

private:
    enum State { Idle, WantTest, WantGrade, WantDate, WantEmpty };

    void complete() {
        rec_.mark = MarkForGrade(rec_.grade, enc_);
        if (rec_.mark == 0) {
            LogProblem p;
            p.kind = LogProblemKind::UnknownGrade;
            p.line = rec_.line + 2;
            p.grade = std::string(rec_.grade);
            sink_.problem(p);
        }
        sink_.record(rec_);
    }
    void noEmptyLine() {
        LogProblem p;
        p.kind = LogProblemKind::NoEmptyLine;
        p.line = rec_.line + 3;
        sink_.problem(p);
        state_ = Idle;
    }
    // The record begun at rec_.line broke off at `at` (0: the end of the file).
    void tornAt(std::uint64_t at) {
        skip_ = LogProblem{};
        skip_.kind = LogProblemKind::TornRecord;
        skip_.line = rec_.line;
        skip_.brokenAt = at;
        skip_.missingLabel = state_ - WantTest + 1;
        skip_.lastLine = at == 0 ? lineNo_ : at - 1;
        skipping_ = true;
        state_ = Idle;
    }
    void flushSkip() {
        if (!skipping_) return;
        sink_.problem(skip_);
        skipping_ = false;
    }

    LogSink& sink_;
    LogEncoding enc_;
    const std::string* labels_[4];
    State state_ = Idle;
    std::uint64_t lineNo_;
    LogRecord rec_;
    std::string own_[5];  // pinned copies of rec_'s texts
    bool skipping_ = false;
    LogProblem skip_;
};

// Bytes to lines: LF ends a line, a CR just before it is dropped. A line cut
// by a chunk boundary is carried over, up to kMaxLogLine bytes.
class LineSplitter {
public:
    explicit LineSplitter(Parser& parser) : parser_(parser) {}

    void feed(const char* p, std::size_t n) {
        const char* end = p + n;
        while (p < end) {
            const char* lf = findLF(p, end);
            if (!lf) {
                carry(p, static_cast<std::size_t>(end - p));
                break;
            }
            if (carry_.empty() && !overlong_) {
                emit(std::string_view(p, static_cast<std::size_t>(lf - p)));
            } else {
                carry(p, static_cast<std::size_t>(lf - p));
                emit(carry_);
                parser_.pin();
                carry_.clear();
                overlong_ = false;
            }
            p = lf + 1;
        }
        parser_.pin();  // the caller may reuse its bytes
    }
    void finish() {
        if (!carry_.empty() || overlong_) {
            // The last line has no LF; a CR before the end is its torn line end.
            emit(carry_);
            carry_.clear();
            overlong_ = false;
        }
        parser_.finish();
    }
    // At a cut between lines, before a record.
    void finishBeforeRecord() { parser_.finishBeforeRecord(); }

private:
    void carry(const char* p, std::size_t n) {
        std::size_t room = kMaxLogLine - carry_.size();
        if (n > room) {
            overlong_ = true;
            n = room;
        }
        carry_.append(p, n);
    }
    void emit(std::string_view s) {
        if (s.size() > kMaxLogLine) {
            parser_.line(s.substr(0, kMaxLogLine), true);
            return;
        }
        if (!s.empty() && s.back() == '\r') s.remove_suffix(1);
        parser_.line(s, overlong_);
    }

    Parser& parser_;
    std::string carry_;
    bool overlong_ = false;
};

// What the encoding check says about a whole log.
struct Detected {
    LogEncoding enc = LogEncoding::Windows1251;
    bool bom = false;
    bool valid = true;
};

inline void announce(const Detected& d, LogSink& sink) {
    sink.encoding(d.enc, d.enc != LogEncoding::Utf8 || d.valid);
    if (d.enc != LogEncoding::Utf8) return;
    LogProblem p;
    p.kind = LogProblemKind::Utf8File;
    p.utf8Valid = d.valid;
    sink.problem(p);
}

struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

// An open log whose encoding is known; a seekable file is back at its start,
// anything else has been read into `whole`. Throws LogFileError.
struct OpenLog {
    Fd f;
    bool seekable = false;
    std::uint64_t size = 0;  // when opened
    Detected detected;
    std::string whole;
    void open(const std::string& path);
};

inline std::size_t readSome(int fd, char* buf, std::size_t n, const std::string& path) {
    for (;;) {
        ssize_t got = ::read(fd, buf, n);
        if (got >= 0) return static_cast<std::size_t>(got);
        if (errno != EINTR) throw LogFileError(path, errno);
    }
}

}  // namespace tutor::logparse
