/*
 * Reads a results log and hands its records and problems to a LogSink. ReadResultsLog takes a file
 * and ParseResultsLog bytes in memory; both run the encoding check first, announce its result,
 * then push the bytes through LineSplitter, which passes whole lines to Parser, the state machine
 * that calls the sink. The labels are compared in the detected encoding, so detection must be over
 * before the first line is parsed. The splitter's finish comes last: it emits a line without an
 * ending and lets the parser report what is still open.
 */
#include "resultslog.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <iconv.h>
#include <memory>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

#include "texts.h"

namespace tutor {

namespace {

constexpr std::size_t kChunk = 1 << 20;
constexpr char kBom[] = "\xEF\xBB\xBF";

// The log's fixed texts in both encodings, taken from the writer's own
// constants so the format is defined once.
struct Texts {
    // The first index comes from encIndex: 0 for Windows-1251, 1 for UTF-8. The second follows the
    // order of lines in a record.
    std::string labels[2][4];
    std::string grades[2][4];  // marks 2, 3, 4, 5
};

std::string toUtf8(const char* cp1251) {
    iconv_t cd = ::iconv_open("UTF-8", "CP1251");
    if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("no CP1251 converter");
    // A Windows-1251 character takes at most three bytes in UTF-8, so iconv cannot run out of
    // room.
    std::string in = cp1251, out(in.size() * 3, '\0');
    char* ip = in.data();
    char* op = out.data();
    std::size_t il = in.size(), ol = out.size();
    std::size_t rc = ::iconv(cd, &ip, &il, &op, &ol);
    ::iconv_close(cd);
    if (rc == static_cast<std::size_t>(-1)) throw std::runtime_error("CP1251 conversion failed");
    // iconv lowers ol by what it writes: four Cyrillic letters get 12 bytes of room, leave 4 and
    // keep 8.
    out.resize(out.size() - ol);
    return out;
}

const Texts& logTexts() {
    // Built on the first call, once even with several threads. If toUtf8 throws, the table stays
    // unbuilt and the next call tries again.
    static const Texts t = [] {
        Texts t;
        const char* labels[4] = {texts::kLogStudent, texts::kLogTestName, texts::kLogGrade, texts::kLogDate};
        const char* grades[4] = {texts::kGradeFail, texts::kGradeSatisfactory, texts::kGradeGood,
                                 texts::kGradeExcellent};
        for (int i = 0; i < 4; ++i) {
            t.labels[0][i] = labels[i];
            t.labels[1][i] = toUtf8(labels[i]);
            t.grades[0][i] = grades[i];
            t.grades[1][i] = toUtf8(grades[i]);
        }
        return t;
    }();
    return t;
}

int encIndex(LogEncoding enc) { return enc == LogEncoding::Utf8 ? 1 : 0; }

// UTF-8 well-formedness (no overlongs, surrogates or code points past
// U+10FFFF), fed in pieces; a sequence may be cut between pieces.
class Utf8Scan {
public:
    // False once the bytes are not UTF-8.
    bool feed(const unsigned char* p, std::size_t n) {
        std::size_t i = 0;
        // Finishes a sequence cut by the piece before: after E2 82, need_ is 1 and this piece must
        // begin with a continuation byte such as AC.
        while (i < n && need_ > 0) {
            if (!continuation(p[i++])) return valid_ = false;
        }
        while (i < n) {
            // Eight ASCII bytes at a time: the bulk of any log.
            while (i + 8 <= n) {
                std::uint64_t w;
                std::memcpy(&w, p + i, 8);
                // A set top bit means a non-ASCII byte somewhere in the eight; the code below then
                // steps byte by byte until it is reached.
                if (w & 0x8080808080808080ull) break;
                i += 8;
            }
            if (i == n) break;
            unsigned char c = p[i++];
            if (c < 0x80) continue;
            sawHigh_ = true;
            // Each lead byte sets how many bytes follow and the range of the first of them. The
            // narrow ranges do the real checking: E0 80 would be overlong, ED A0 a surrogate, F4
            // 90 past U+10FFFF.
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
    // Call after the last piece: a sequence still open at the end makes the input invalid.
    bool finish() { return valid_ = valid_ && need_ == 0; }
    bool sawHigh() const { return sawHigh_; }

private:
    bool continuation(unsigned char c) {
        if (c < lo_ || c > hi_) return false;
        // Only the first continuation byte has a special range; the later ones take the full one.
        lo_ = 0x80, hi_ = 0xBF;
        --need_;
        return true;
    }
    int need_ = 0;
    unsigned char lo_ = 0x80, hi_ = 0xBF;
    bool valid_ = true;
    bool sawHigh_ = false;
};

bool startsWith(std::string_view s, const std::string& prefix) {
    return s.size() >= prefix.size() && std::memcmp(s.data(), prefix.data(), prefix.size()) == 0;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view strip(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Surname and first name are joined by five blanks; a hand-typed record may
// have more, or none.
void splitName(std::string_view text, LogRecord& r) {
    std::size_t run = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!isBlank(text[i])) {
            run = 0;
            continue;
        }
        if (++run < 5) continue;
        std::size_t end = i + 1;
        while (end < text.size() && isBlank(text[end])) ++end;
        // In "Ab     Cd" the fifth blank is at i = 6, so the surname is the first 6 + 1 - 5 = 2
        // characters and the first name starts at 7.
        std::string_view sur = strip(text.substr(0, i + 1 - run));
        std::string_view first = strip(text.substr(end));
        r.surname.assign(sur.data(), sur.size());
        r.firstName.assign(first.data(), first.size());
        return;
    }
    // Without five blanks in a row the whole text is the surname. The first name must be cleared,
    // since the record object is reused and still holds the previous one.
    std::string_view sur = strip(text);
    r.surname.assign(sur.data(), sur.size());
    r.firstName.clear();
}

// Lines to records: a state machine over whole lines, which it is given one
// at a time without their ending.
class Parser {
public:
    Parser(LogSink& sink, LogEncoding enc) : sink_(sink), enc_(enc) {
        const Texts& t = logTexts();
        for (int i = 0; i < 4; ++i) labels_[i] = &t.labels[encIndex(enc)][i];
    }

    // overlong: the line was cut at kMaxLogLine; it belongs to no record.
    void line(std::string_view s, bool overlong) {
        ++lineNo_;
        // A student label starts a record in any state, so a broken record cannot swallow the one
        // after it.
        bool first = !overlong && startsWith(s, *labels_[0]);
        if (first) {
            if (state_ == WantEmpty) noEmptyLine();
            else if (state_ >= WantTest) tornAt(lineNo_);
            // The old record must be settled before rec_.line changes, because its problem is
            // built from that line number.
            flushSkip();
            state_ = WantTest;
            rec_.line = lineNo_;
            splitName(s.substr(labels_[0]->size()), rec_);
            return;
        }
        switch (state_) {
        case Idle:
            // Further lines extend a range already open, also one begun by tornAt, so a run of
            // them gives a single problem.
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
            // WantTest gives 1, WantGrade 2 and WantDate 3: the index of the label due on this
            // line.
            int want = state_ - WantTest + 1;
            if (overlong || !startsWith(s, *labels_[want])) {
                tornAt(lineNo_);
                // tornAt ended the range one line earlier; this line starts no record either, so
                // it is skipped with the rest.
                skip_.lastLine = lineNo_;
                return;
            }
            std::string_view v = s.substr(labels_[want]->size());
            std::string& field = want == 1 ? rec_.test : want == 2 ? rec_.grade : rec_.date;
            field.assign(v.data(), v.size());
            if (want < 3) {
                state_ = static_cast<State>(state_ + 1);
                return;
            }
            // The record goes out at its date line, so a missing empty line does not cost the
            // record itself.
            complete();
            state_ = WantEmpty;
            return;
        }
        case WantEmpty:
            // Set before the call below, so that it takes the Idle branch and does not come back
            // here.
            state_ = Idle;
            if (s.empty() && !overlong) return;
            --lineNo_;  // the same line again, now outside any record
            line(s, overlong);
            return;
        }
    }

    void finish() {
        if (state_ == WantEmpty) noEmptyLine();
        else if (state_ >= WantTest) tornAt(0);
        flushSkip();
        state_ = Idle;
    }

private:
    // The order matters: adding 1 gives the next line due, and WantTest or above means a record is
    // open.
    enum State { Idle, WantTest, WantGrade, WantDate, WantEmpty };

    void complete() {
        rec_.mark = MarkForGrade(rec_.grade, enc_);
        if (rec_.mark == 0) {
            LogProblem p;
            p.kind = LogProblemKind::UnknownGrade;
            // The grade stands two lines below the student line. The record is still delivered
            // after this problem, with mark 0.
            p.line = rec_.line + 2;
            p.grade = rec_.grade;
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
        // Must be read before state_ is reset; a record that breaks where its grade was due gives
        // 2.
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
    std::uint64_t lineNo_ = 0;
    LogRecord rec_;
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
            const char* lf = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
            if (!lf) {
                carry(p, static_cast<std::size_t>(end - p));
                return;
            }
            // A line wholly inside the chunk is passed on without a copy.
            if (carry_.empty() && !overlong_) {
                emit(std::string_view(p, static_cast<std::size_t>(lf - p)));
            } else {
                carry(p, static_cast<std::size_t>(lf - p));
                // The parser gets a view into carry_, so clearing must wait until it returns.
                emit(carry_);
                carry_.clear();
                overlong_ = false;
            }
            p = lf + 1;
        }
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

private:
    void carry(const char* p, std::size_t n) {
        // carry_ never grows past kMaxLogLine, so this cannot wrap. Bytes beyond the limit are
        // dropped and only the flag remembers them, which bounds memory on input without line
        // ends.
        std::size_t room = kMaxLogLine - carry_.size();
        if (n > room) {
            overlong_ = true;
            n = room;
        }
        carry_.append(p, n);
    }
    void emit(std::string_view s) {
        // Tested before the CR is dropped, as in carry, so a line counts as overlong or not
        // wherever the chunks are cut.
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

// Runs before any line is parsed, so the sink knows the encoding of the texts it will get. UTF-8
// is itself reported as a problem, well-formed or not.
void announce(const Detected& d, LogSink& sink) {
    sink.encoding(d.enc);
    if (d.enc != LogEncoding::Utf8) return;
    LogProblem p;
    p.kind = LogProblemKind::Utf8File;
    p.utf8Valid = d.valid;
    sink.problem(p);
}

// Closes the descriptor on every way out, exceptions included. It must not be copied, or the
// descriptor would be closed twice.
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

std::size_t readSome(int fd, char* buf, std::size_t n, const std::string& path) {
    for (;;) {
        ssize_t got = ::read(fd, buf, n);
        // 0 means the end of input; a short count is normal, so callers read on until 0.
        if (got >= 0) return static_cast<std::size_t>(got);
        if (errno != EINTR) throw LogFileError(path, errno);
    }
}

}  // namespace

int MarkForGrade(std::string_view grade, LogEncoding enc) {
    const Texts& t = logTexts();
    // The match is exact, so a trailing blank gives 0. The words stand in order of mark: index 3
    // is mark 5.
    for (int i = 0; i < 4; ++i)
        if (grade == t.grades[encIndex(enc)][i]) return i + 2;
    return 0;
}

std::string_view GradeForMark(int mark, LogEncoding enc) {
    // The check guards the index below; any other mark gives an empty view.
    if (mark < 2 || mark > 5) return {};
    return logTexts().grades[encIndex(enc)][mark - 2];
}

std::string_view LogLabel(int index, LogEncoding enc) { return logTexts().labels[encIndex(enc)][index]; }

void ParseResultsLog(std::string_view bytes, LogSink& sink) {
    Detected d;
    d.bom = bytes.substr(0, 3) == kBom;
    Utf8Scan scan;
    bool ok = scan.feed(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()) && scan.finish();
    d.valid = ok;
    // A BOM decides for UTF-8 even if malformed bytes follow. Pure ASCII without one stays
    // Windows-1251, which reads it the same way.
    if (d.bom || (ok && scan.sawHigh())) d.enc = LogEncoding::Utf8;
    announce(d, sink);
    // Left in place, the BOM would hide the first label and the first record would be taken for
    // stray lines.
    if (d.bom) bytes.remove_prefix(3);
    Parser parser(sink, d.enc);
    LineSplitter lines(parser);
    lines.feed(bytes.data(), bytes.size());
    lines.finish();
}

void ReadResultsLog(const std::string& path, LogSink& sink) {
    Fd f;
    f.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (f.fd < 0) throw LogFileError(path, errno);
    struct stat st {};
    if (::fstat(f.fd, &st) != 0) throw LogFileError(path, errno);
    // Opening a directory for reading succeeds, so it is refused here.
    if (S_ISDIR(st.st_mode)) throw LogFileError(path, EISDIR);
    std::unique_ptr<char[]> buf(new char[kChunk]);

    // First pass: the encoding. Windows-1251 text stops it at its first
    // Cyrillic letter, so only a log that is UTF-8 is read twice.
    Detected d;
    Utf8Scan scan;
    bool first = true;
    bool seekable = S_ISREG(st.st_mode);
    std::string whole;  // a pipe cannot be read twice: kept in memory
    for (;;) {
        std::size_t n = readSome(f.fd, buf.get(), kChunk, path);
        if (n == 0) {
            d.valid = scan.finish();
            break;
        }
        if (first) d.bom = n >= 3 && std::memcmp(buf.get(), kBom, 3) == 0;
        first = false;
        if (!seekable) whole.append(buf.get(), n);
        if (!scan.feed(reinterpret_cast<const unsigned char*>(buf.get()), n)) {
            d.valid = false;
            // A regular file is read again anyway, so the check can stop early; a pipe must be
            // drained, as the parser needs all of it.
            if (seekable) break;
        }
    }
    if (!seekable) {
        // Detection starts afresh on the kept bytes; d and scan are not used for a pipe.
        ParseResultsLog(whole, sink);
        return;
    }
    if (d.bom || (d.valid && scan.sawHigh())) d.enc = LogEncoding::Utf8;
    announce(d, sink);

    // The first pass moved the file offset, so parsing has to go back to the start.
    if (::lseek(f.fd, 0, SEEK_SET) != 0) throw LogFileError(path, errno);
    Parser parser(sink, d.enc);
    LineSplitter lines(parser);
    bool skipBom = d.bom;
    for (;;) {
        std::size_t n = readSome(f.fd, buf.get(), kChunk, path);
        if (n == 0) break;
        const char* p = buf.get();
        if (skipBom) {
            skipBom = false;
            if (n >= 3) p += 3, n -= 3;
        }
        lines.feed(p, n);
    }
    lines.finish();
}

}  // namespace tutor
