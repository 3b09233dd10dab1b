// The answers log's records: written from a test's answers, read back one
// line at a time for the teachers' tools.
#include "core/answerslog.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <optional>

#include "core/cp1251.h"
#include "core/paths.h"

namespace tutor {

namespace {

// Both tables below fill these fields by position. All are string_views, so a swapped pair would
// still compile and quietly break reading.
struct Labels {
    std::string_view test, surname, firstName, grade, date, time, question, option, statement, answer, right, wrong,
        chosen, rightOption, none;
};

// The labels as the program writes them, and as a log re-saved as UTF-8 has them.
constexpr Labels kCp1251{
    cp1251::literal<u8"Ответы теста: ">,   cp1251::literal<u8"Фамилия: ">,    cp1251::literal<u8"Имя: ">,
    cp1251::literal<u8"Оценка за тест: ">, cp1251::literal<u8"Дата сдачи: ">, cp1251::literal<u8"Время: ">,
    cp1251::literal<u8"Вопрос ">,          cp1251::literal<u8"Вариант ">,     cp1251::literal<u8"Утверждение ">,
    cp1251::literal<u8"Ответ ">,           cp1251::literal<u8"верно">,        cp1251::literal<u8"неверно">,
    cp1251::literal<u8"выбран ">,          cp1251::literal<u8"верный ">,      cp1251::literal<u8"нет">,
};
constexpr Labels kUtf8{
    "Ответы теста: ", "Фамилия: ", "Имя: ", "Оценка за тест: ", "Дата сдачи: ", "Время: ", "Вопрос ", "Вариант ",
    "Утверждение ",   "Ответ ",    "верно", "неверно",          "выбран ",      "верный ", "нет"};

constexpr std::string_view kBom = "\xEF\xBB\xBF";

// A typed or pasted line break would split the record; other control
// characters are no better. Each goes in as a blank.
void appendLine(std::string& out, std::string_view label, std::string_view text) {
    out += label;
    // Cleaning starts after the label, which belongs to the program. As the label is not empty, no
    // field can produce the empty line that ends a record.
    const std::size_t at = out.size();
    out += text;
    for (std::size_t i = at; i < out.size(); ++i) {
        // Unsigned, because Cyrillic bytes are negative as plain char and would be blanked as
        // control characters.
        const unsigned char b = static_cast<unsigned char>(out[i]);
        if (b < 0x20 || b == 0x7F) out[i] = ' ';
    }
    out += "\r\n";
}

// 0 means that there is no such option and is written as «нет»; verdict() turns it back into 0.
std::string number(int n) {
    return n ? std::to_string(n) : std::string(kCp1251.none);
}

std::optional<int> parseNumber(std::string_view s) {
    int n = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    // The whole text has to be a number: "", "2x", "-1" and a value too big for int are all
    // refused.
    if (ec != std::errc() || end != s.data() + s.size() || n < 0) return std::nullopt;
    return n;
}

// Cuts the prefix off s when it is there and leaves s alone otherwise, so callers can try one
// label after another.
bool take(std::string_view& s, std::string_view prefix) {
    if (s.substr(0, prefix.size()) != prefix) return false;
    s.remove_prefix(prefix.size());
    return true;
}

// A state machine fed one line at a time: line() for each, then end() once. Outside a record it
// gathers stray lines; a start label leads to Header, five fixed lines lead to Body, and an empty
// line closes the record. A line that doesn't fit sets skipping_, and the rest of that record is
// passed over and reported as torn.
class Parser {
public:
    explicit Parser(AnswersSink& sink) : sink_(sink) {}

    void line(std::string_view l) {
        ++no_;
        // A byte order mark settles the encoding before any label is seen, and has to be cut off
        // for the start label to match.
        if (no_ == 1 && take(l, kBom)) decide(&kUtf8);
        if (!l.empty() && l.back() == '\r') l.remove_suffix(1);

        // Looked for in every state, even while skipping, so a record cut short does not swallow
        // the next one.
        const Labels* start = startLabel(l);
        if (start) {
            // Must run before recLine_ changes, as tear() reports the old record's first line. It
            // also resets the flags for the new one.
            if (state_ != Outside || skipping_) tear(no_ - 1);
            // Comes before decide(), so a sink can hear of stray lines before it is told the
            // encoding, though not of a record.
            endStray();
            decide(start);
            take(l, start->test);
            rec_ = TestAnswers{};
            rec_.testName = std::string(l);
            recLine_ = no_;
            state_ = Header;
            field_ = 0;
            return;
        }
        if (skipping_) {
            // The empty line ends the damaged record and is counted in its range.
            if (l.empty()) tear(no_);
            return;
        }
        if (state_ == Outside) {
            if (l.empty()) {
                endStray();
            } else {
                if (!strayFrom_) strayFrom_ = no_;
                strayTo_ = no_;
            }
            return;
        }
        if (l.empty()) {
            finish();
            return;
        }
        if (!(state_ == Header ? header(l) : body(l))) skipping_ = true;
    }

    void end() {
        // A record counts as complete once its empty line has come, so one still open at the end
        // of the file is torn.
        if (state_ != Outside || skipping_) tear(no_);
        endStray();
        // A log without any record is reported as Windows-1251.
        decide(nullptr);
    }

private:
    enum State { Outside, Header, Body };

    const Labels* startLabel(std::string_view l) const {
        // Once the encoding is known, a start label in the other one is an ordinary line.
        if (labels_) return l.substr(0, labels_->test.size()) == labels_->test ? labels_ : nullptr;
        for (const Labels* c : {&kCp1251, &kUtf8})
            if (l.substr(0, c->test.size()) == c->test) return c;
        return nullptr;
    }

    // The file's encoding, told once: at the first record, or at the end.
    void decide(const Labels* found) {
        if (told_) return;
        if (!labels_) labels_ = found ? found : &kCp1251;
        told_ = true;
        sink_.encoding(labels_ == &kUtf8 ? AnswersEncoding::Utf8 : AnswersEncoding::Windows1251);
    }

    // The five lines must come in this order, with field_ as the index of the next. An empty value
    // is accepted, as the label alone is checked.
    bool header(std::string_view l) {
        const Labels& L = *labels_;
        const std::string_view order[] = {L.surname, L.firstName, L.grade, L.date, L.time};
        std::string* fields[] = {&rec_.surname, &rec_.firstName, &rec_.grade, &rec_.date, &rec_.time};
        if (!take(l, order[field_])) return false;
        fields[field_]->assign(l);
        if (++field_ == 5) state_ = Body;
        return true;
    }

    // "N" or "N.K" before ": ".
    bool numbered(std::string_view& l, int& n, int& k, bool dotted) {
        // The first ": " ends the number, so the text after it may hold more of them. "3.2: Луна"
        // gives n = 3, k = 2 and leaves «Луна» in l.
        const std::size_t colon = l.find(": ");
        if (colon == std::string_view::npos) return false;
        std::string_view head = l.substr(0, colon);
        l.remove_prefix(colon + 2);
        k = 0;
        if (dotted) {
            const std::size_t dot = head.find('.');
            if (dot == std::string_view::npos) return false;
            const auto kk = parseNumber(head.substr(dot + 1));
            if (!kk || *kk < 1) return false;
            k = *kk;
            head = head.substr(0, dot);
        }
        const auto nn = parseNumber(head);
        if (!nn || *nn < 1) return false;
        n = *nn;
        return true;
    }

    // Just the last question is open: a statement or answer that names another number does not
    // fit.
    QuestionAnswers* current(int n) {
        return !rec_.questions.empty() && rec_.questions.back().number == n ? &rec_.questions.back() : nullptr;
    }

    bool body(std::string_view l) {
        const Labels& L = *labels_;
        int n = 0, k = 0;
        if (take(l, L.question)) {
            // A new question may not start while a statement waits for its answer or, as the next
            // line checks, before the previous question has one.
            if (!numbered(l, n, k, false) || pending_) return false;
            if (!rec_.questions.empty() && rec_.questions.back().statements.empty()) return false;
            rec_.questions.push_back({});
            rec_.questions.back().number = n;
            rec_.questions.back().question.assign(l);
            return true;
        }
        if (take(l, L.option)) {
            QuestionAnswers* q = nullptr;
            if (!numbered(l, n, k, false) || rec_.questions.empty()) return false;
            q = &rec_.questions.back();
            // Options are numbered from 1 without gaps and come before the first answer, because
            // verdict() checks its numbers against their count.
            if (!q->statements.empty() || n != static_cast<int>(q->options.size()) + 1) return false;
            q->options.emplace_back(l);
            return true;
        }
        if (take(l, L.statement)) {
            // The order matters: topic() records the kind of the record, so it is asked after the
            // number has proved readable.
            if (!numbered(l, n, k, true) || pending_ || !topic(true)) return false;
            QuestionAnswers* q = current(n);
            if (!q || k != static_cast<int>(q->statements.size()) + 1) return false;
            q->statements.push_back({});
            q->statements.back().text.assign(l);
            pending_ = true;
            return true;
        }
        if (take(l, L.answer)) {
            // A dot before the ": " marks a topic answer: «3.2: верно» has one and «3: верно» does
            // not. A later dot in the line does not count.
            const bool dotted = l.find('.') < l.find(": ");
            if (!numbered(l, n, k, dotted) || !topic(dotted)) return false;
            QuestionAnswers* q = current(n);
            if (!q) return false;
            if (dotted) {
                // The answer must belong to the statement just read, which is the last one in the
                // list.
                if (!pending_ || k != static_cast<int>(q->statements.size())) return false;
            } else {
                // A general question has one answer and no statement line, so the entry is made
                // here, with an empty text.
                if (!q->statements.empty()) return false;
                q->statements.push_back({});
            }
            pending_ = false;
            return verdict(l, *q, q->statements.back());
        }
        return false;
    }

    // A record is all general or all topic.
    bool topic(bool isTopic) {
        // The first statement or answer fixes the kind, and a later one of the other kind makes
        // the record torn.
        if (kindKnown_ && rec_.topic != isTopic) return false;
        kindKnown_ = true;
        rec_.topic = isTopic;
        return true;
    }

    // "верно; выбран 2; верный 2"
    bool verdict(std::string_view l, const QuestionAnswers& q, StatementAnswer& s) {
        const Labels& L = *labels_;
        if (take(l, L.wrong)) s.right = false;
        else if (take(l, L.right)) s.right = true;
        else return false;
        // Reads one "; label value" part and cuts it off l. In «верно; выбран 2; верный 2» the
        // first call stops at the second ";" and the next one takes the rest, so l must end up
        // empty.
        auto option = [&](std::string_view label, int& into) {
            if (!take(l, "; ") || !take(l, label)) return false;
            const std::size_t stop = std::min(l.find(';'), l.size());
            const std::string_view v = l.substr(0, stop);
            l.remove_prefix(stop);
            if (v == L.none) {
                into = 0;
                return true;
            }
            const auto j = parseNumber(v);
            // The number must name an option that was read; with three options, 4 is refused.
            if (!j || *j < 1 || *j > static_cast<int>(q.options.size())) return false;
            into = *j;
            return true;
        };
        return option(L.chosen, s.chosen) && option(L.rightOption, s.rightOption) && l.empty();
    }

    void finish() {
        // A record that breaks off in its header, after a statement, or after a question without
        // an answer is torn even though its empty line came.
        bool whole =
            state_ == Body && !pending_ && !rec_.questions.empty() && !rec_.questions.back().statements.empty();
        if (!whole) {
            tear(no_);
            return;
        }
        // The log has no mark for earned questions and no score, so both are worked out again: a
        // question counts when all its statements are right, and one wrong out of three loses it.
        for (QuestionAnswers& q : rec_.questions) {
            q.earned = true;
            for (const StatementAnswer& s : q.statements) q.earned = q.earned && s.right;
            rec_.score += q.earned;
        }
        decide(labels_);
        sink_.record(rec_, recLine_);
        reset();
    }

    // last is the line before a new start label, the closing empty line, or the last line of the
    // file, depending on the caller.
    void tear(std::uint64_t last) {
        sink_.problem({AnswersProblem::TornRecord, recLine_, last});
        reset();
    }

    void reset() {
        state_ = Outside;
        skipping_ = pending_ = kindKnown_ = false;
        rec_ = TestAnswers{};
    }

    void endStray() {
        // Lines are numbered from 1, so 0 can stand for no stray lines. A run of them ends at an
        // empty line, a record or the end of the file.
        if (!strayFrom_) return;
        sink_.problem({AnswersProblem::StrayLines, strayFrom_, strayTo_});
        strayFrom_ = strayTo_ = 0;
    }

    AnswersSink& sink_;
    const Labels* labels_ = nullptr;
    bool told_ = false;
    State state_ = Outside;
    int field_ = 0;
    bool skipping_ = false, pending_ = false, kindKnown_ = false;
    TestAnswers rec_;
    std::uint64_t no_ = 0, recLine_ = 0, strayFrom_ = 0, strayTo_ = 0;
};

}  // namespace

std::string AnswersLogPath(const std::string& resultsLogPath) {
    const std::size_t slash = resultsLogPath.find_last_of('/');
    // The slash is kept, so "a/b.txt" gives a file in "a/", and a path without a slash gives the
    // bare name.
    return (slash == std::string::npos ? std::string() : resultsLogPath.substr(0, slash + 1)) + kAnswersLogName;
}

// Writes what Parser reads, so labels, order and numbering have to change in both places.
std::string AnswersRecord(const TestAnswers& a) {
    const Labels& L = kCp1251;
    std::string out;
    appendLine(out, L.test, a.testName);
    appendLine(out, L.surname, a.surname);
    appendLine(out, L.firstName, a.firstName);
    appendLine(out, L.grade, a.grade);
    appendLine(out, L.date, a.date);
    appendLine(out, L.time, a.time);
    for (const QuestionAnswers& q : a.questions) {
        const std::string n = std::to_string(q.number);
        appendLine(out, std::string(L.question) + n + ": ", q.question);
        for (std::size_t j = 0; j < q.options.size(); ++j)
            appendLine(out, std::string(L.option) + std::to_string(j + 1) + ": ", q.options[j]);
        for (std::size_t k = 0; k < q.statements.size(); ++k) {
            const StatementAnswer& s = q.statements[k];
            // A topic answer is numbered "3.2" and follows its statement's line; a general one is
            // just "3" and has no such line.
            std::string at = n;
            if (a.topic) {
                at += "." + std::to_string(k + 1);
                appendLine(out, std::string(L.statement) + at + ": ", s.text);
            }
            appendLine(out, std::string(L.answer) + at + ": ",
                       std::string(s.right ? L.right : L.wrong) + "; " + std::string(L.chosen) + number(s.chosen) +
                           "; " + std::string(L.rightOption) + number(s.rightOption));
        }
    }
    // The empty line that closes the record; without it the reader reports the record as torn.
    out += "\r\n";
    return out;
}

void ParseAnswersLog(std::string_view bytes, AnswersSink& sink) {
    Parser p(sink);
    while (!bytes.empty()) {
        const std::size_t lf = bytes.find('\n');
        p.line(bytes.substr(0, lf));
        // The last line may lack its line feed. Adding 1 to npos would give 0, and the loop would
        // not end.
        bytes.remove_prefix(lf == std::string_view::npos ? bytes.size() : lf + 1);
    }
    p.end();
}

void ReadAnswersLog(const std::string& path, AnswersSink& sink) {
    std::error_code ec;
    const auto st = std::filesystem::status(FsPath(path), ec);
    if (ec || !std::filesystem::exists(st)) throw AnswersFileError(path, ENOENT);
    // A FIFO or a device would never end.
    if (std::filesystem::is_directory(st)) throw AnswersFileError(path, EISDIR);
    // Checked before opening, since opening a FIFO can already block.
    if (!std::filesystem::is_regular_file(st)) throw AnswersFileError(path, EINVAL);
    std::ifstream in(FsPath(path), std::ios::binary);
    if (!in) throw AnswersFileError(path, EACCES);
    Parser p(sink);
    std::string line;
    while (std::getline(in, line)) p.line(line);
    // getline stops in the same way at the end and on a read error. The throw comes before end(),
    // so a failed read is not reported as a torn record.
    if (in.bad()) throw AnswersFileError(path, EIO);
    p.end();
}

}  // namespace tutor
