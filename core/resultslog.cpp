// The results log reader: bytes to lines, lines to records, in one pass.
#include "core/resultslog.h"

#include <cstring>
#include <memory>

#include "core/cp1251.h"
#include "core/platform_files.h"
#include "core/texts.h"
#include "core/utf8.h"

namespace tutor {

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr std::size_t kChunk = 1 << 20;  // bytes read at a time

int encIndex(LogEncoding enc) {
    return enc == LogEncoding::Utf8 ? 1 : 0;
}

// The log's fixed texts in both encodings, taken from the writer's own
// constants so the format is defined once.
struct Texts {
    std::string labels[2][4];
    std::string grades[2][4];  // marks 2, 3, 4, 5
};

const Texts& logTexts() {
    static const Texts t = [] {
        Texts t;
        const char* labels[4] = {texts::kLogStudent, texts::kLogTestName, texts::kLogGrade, texts::kLogDate};
        const char* grades[4] = {texts::kGradeFail, texts::kGradeSatisfactory, texts::kGradeGood,
                                 texts::kGradeExcellent};
        for (int i = 0; i < 4; ++i) {
            t.labels[0][i] = labels[i];
            t.labels[1][i] = cp1251::toUtf8(labels[i]);
            t.grades[0][i] = grades[i];
            t.grades[1][i] = cp1251::toUtf8(grades[i]);
        }
        return t;
    }();
    return t;
}

bool startsWith(std::string_view s, const std::string& prefix) {
    // The labels differ in their first two bytes in both encodings: most
    // lines are told apart without a call.
    return s.size() >= prefix.size() && s[0] == prefix[0] && s[1] == prefix[1] &&
           std::memcmp(s.data(), prefix.data(), prefix.size()) == 0;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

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
        r.surname = strip(text.substr(0, i + 1 - run));
        r.firstName = strip(text.substr(end));
        return;
    }
    r.surname = strip(text);
    r.firstName = {};
}

// Lines to records: a state machine over whole lines, given one at a time
// without their ending. Each record's encoding is that of its first label.
class Parser {
public:
    explicit Parser(LogSink& sink) : sink_(sink), t_(logTexts()) {}

    // The byte order mark an editor puts first: skipped, and told.
    std::string_view skipBom(std::string_view first) {
        if (first.substr(0, kBom.size()) != kBom) return first;
        found_.bom = true;
        return first.substr(kBom.size());
    }

    // overlong: the line was cut at kMaxLogLine; it belongs to no record.
    void line(std::string_view s, bool overlong) {
        ++lineNo_;
        const int first = overlong ? -1 : startsWith(s, t_.labels[0][0]) ? 0 : startsWith(s, t_.labels[1][0]) ? 1 : -1;
        if (first >= 0) {
            if (state_ == WantEmpty) noEmptyLine();
            else if (state_ >= WantTest) tornAt(lineNo_);
            flushSkip();
            state_ = WantTest;
            enc_ = first;
            rec_.line = lineNo_;
            fields_[0].assign(s.substr(t_.labels[enc_][0].size()));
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
                const int want = state_ - WantTest + 1;
                const std::string& label = t_.labels[enc_][want];
                if (overlong || !startsWith(s, label)) {
                    tornAt(lineNo_);
                    skip_.lastLine = lineNo_;
                    return;
                }
                fields_[want].assign(s.substr(label.size()));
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

    void finish() {
        if (state_ == WantEmpty) noEmptyLine();
        else if (state_ >= WantTest) tornAt(0);
        flushSkip();
        state_ = Idle;
        if (!found_.allCp1251()) {
            LogProblem p;
            p.kind = LogProblemKind::Utf8File;
            p.encodings = found_;
            sink_.problem(p);
        }
        sink_.encodings(found_);
    }

private:
    enum State { Idle, WantTest, WantGrade, WantDate, WantEmpty };

    void complete() {
        rec_.enc = enc_ ? LogEncoding::Utf8 : LogEncoding::Windows1251;
        splitName(fields_[0], rec_);
        rec_.test = fields_[1];
        rec_.grade = fields_[2];
        rec_.date = fields_[3];
        rec_.valid = true;
        if (enc_) {
            for (const std::string& f : fields_) rec_.valid = rec_.valid && utf8::valid(f);
            ++found_.utf8;
            found_.utf8Invalid = found_.utf8Invalid || !rec_.valid;
        } else {
            ++found_.cp1251;
        }
        rec_.mark = 0;
        for (int i = 0; i < 4; ++i)
            if (rec_.grade == t_.grades[enc_][i]) rec_.mark = i + 2;
        if (rec_.mark == 0) {
            LogProblem p;
            p.kind = LogProblemKind::UnknownGrade;
            p.line = rec_.line + 2;
            p.grade = fields_[2];
            p.enc = rec_.enc;
            p.valid = rec_.valid;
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
    const Texts& t_;
    State state_ = Idle;
    int enc_ = 0;  // of the record under way: 0 Windows-1251, 1 UTF-8
    std::uint64_t lineNo_ = 0;
    std::string fields_[4];  // the record's lines after their labels
    LogRecord rec_;
    bool skipping_ = false;
    LogProblem skip_;
    LogEncodings found_;
};

// Bytes to lines: LF ends a line, a CR just before it is dropped. A line cut
// by the end of a piece is carried over, up to kMaxLogLine bytes.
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
            if (carry_.empty() && !overlong_) {
                emit(std::string_view(p, static_cast<std::size_t>(lf - p)));
            } else {
                carry(p, static_cast<std::size_t>(lf - p));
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
        const std::size_t room = kMaxLogLine - carry_.size();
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

}  // namespace

int MarkForGrade(std::string_view grade, LogEncoding enc) {
    const Texts& t = logTexts();
    for (int i = 0; i < 4; ++i)
        if (grade == t.grades[encIndex(enc)][i]) return i + 2;
    return 0;
}

std::string_view GradeForMark(int mark, LogEncoding enc) {
    if (mark < 2 || mark > 5) return {};
    return logTexts().grades[encIndex(enc)][mark - 2];
}

std::string_view LogLabel(int index, LogEncoding enc) {
    return logTexts().labels[encIndex(enc)][index];
}

void ParseResultsLog(std::string_view bytes, LogSink& sink) {
    Parser parser(sink);
    LineSplitter lines(parser);
    bytes = parser.skipBom(bytes);
    lines.feed(bytes.data(), bytes.size());
    lines.finish();
}

void ReadResultsLog(const std::string& path, LogSink& sink) {
    // No bound on the size: a piece at a time, the memory stays the same.
    platform::InputFile file;
    if (const int err = file.open(path, UINT64_MAX)) {
        // A socket cannot even be opened, and its error would not say why.
        const bool special = err == platform::kNotRegularFile || platform::pathKind(path) == platform::PathKind::Other;
        throw LogFileError(path, special ? LogFileError::kNotRegularFile : err);
    }
    Parser parser(sink);
    LineSplitter lines(parser);
    const std::unique_ptr<char[]> buf(new char[kChunk]);
    for (bool first = true;; first = false) {
        std::size_t got = 0;
        if (const int err = file.read(buf.get(), kChunk, &got)) throw LogFileError(path, err);
        if (got == 0) break;
        std::string_view piece(buf.get(), got);
        if (first) piece = parser.skipBom(piece);
        lines.feed(piece.data(), piece.size());
    }
    lines.finish();
}

}  // namespace tutor
