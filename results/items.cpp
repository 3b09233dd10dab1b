// The answers logs read into per-question figures.
#include "results/items.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <ostream>
#include <unordered_map>

#include "core/answerslog.h"
#include "results/outputs.h"
#include "results/waiting.h"

namespace results {

namespace {

// One record of a test, in UTF-8, kept until every record is read: the
// groups for discrimination need the totals of all.
struct Outcome {
    // Options are numbered from 1; 0 is stored where an item has no choice of its own, as for a
    // topic question as a whole.
    int chosen = 0;
    bool right = false;
};
struct Taken {
    std::string student;                           // surname and first name, for --latest
    int total = 0;                                 // statements (general: questions) right
    std::map<std::pair<int, int>, Outcome> items;  // (question, statement) -> outcome; statement 0: the question
};
// What the latest record says of an item.
struct Shown {
    std::string text;
    std::vector<std::string> options;
    int rightOption = 0;
};
// Raw answers to one test, gathered over the files. summarise() relies on the order of the shown
// map: (3, 0) comes before (3, 1), so a question is met before its statements.
struct TestData {
    std::string test;
    bool topic = false;
    std::vector<Taken> taken;
    std::map<std::pair<int, int>, Shown> shown;
};

std::string linesText(std::uint64_t first, std::uint64_t last) {
    if (first == last) return "строка " + std::to_string(first);
    return "строки " + std::to_string(first) + "–" + std::to_string(last);
}

// A single stray line gets no number in its text, because problem() prints the line in front of
// the message. Other kinds than stray lines are told as a record dropped whole.
std::string problemText(const tutor::AnswersProblem& p) {
    if (p.kind == tutor::AnswersProblem::StrayLines)
        return p.line == p.lastLine ? "строка не входит ни в одну запись и пропущена"
                                    : linesText(p.line, p.lastLine) + " не входят ни в одну запись и пропущены";
    return "запись оборвана или испорчена и пропущена целиком: " + linesText(p.line, p.lastLine);
}

// Adds the records of one file to tests and index, which ReadItems shares among its collectors, so
// a test found in two logs is counted as one. It holds references to what it fills and must not
// outlive them.
class Collector : public tutor::AnswersSink {
public:
    Collector(ItemsReport& report, std::vector<TestData>& tests, std::unordered_map<std::string, std::size_t>& index,
              std::size_t file, const Filter& filter, std::ostream& err)
        : report_(report), tests_(tests), index_(index), file_(file), filter_(filter), err_(err) {}

    void encoding(tutor::AnswersEncoding enc) override {
        // Any encoding other than Utf8 is read as Windows-1251.
        utf8_.setSource(enc == tutor::AnswersEncoding::Utf8 ? tutor::LogEncoding::Utf8
                                                            : tutor::LogEncoding::Windows1251);
    }
    void problem(const tutor::AnswersProblem& p) override {
        // The file is kept as an index into report_.files, so that list must keep its order.
        Problem pr{file_, p.line, problemText(p)};
        err_ << report_.files[file_] << ":" << pr.line << ": " << pr.message << "\n";
        report_.problems.push_back(std::move(pr));
    }
    void record(const tutor::TestAnswers& a, std::uint64_t line) override {
        const std::string test = utf8_(a.testName);
        if (filter_.active()) {
            // The filter sees nothing but the fields filled in here. A record it turns away leaves
            // no trace: its test is not created and its texts do not reach shown.
            Row row;
            row.surname = utf8_(a.surname);
            row.firstName = utf8_(a.firstName);
            row.test = test;
            row.grade = utf8_(a.grade);
            row.date = utf8_(a.date);
            row.line = line;
            row.file = file_;
            if (!filter_.matches(row)) return;
        }
        // A new test gets the position it is about to take in tests_; for a known one try_emplace
        // ignores the offered value. Positions are stored instead of pointers because push_back
        // may move the tests, which is also why the reference t is taken after it.
        auto [it, added] = index_.try_emplace(test, tests_.size());
        if (added) tests_.push_back({test, a.topic, {}, {}});
        TestData& t = tests_[it->second];
        t.topic = t.topic || a.topic;
        Taken taken;
        // The zero byte keeps the two names apart: without it "Ab" + "c" and "A" + "bc" would be
        // one student.
        taken.student = utf8_(a.surname) + '\0' + utf8_(a.firstName);
        for (const tutor::QuestionAnswers& q : a.questions) {
            std::vector<std::string> options;
            for (const std::string& o : q.options) options.push_back(utf8_(o));
            bool all = true;
            for (std::size_t k = 0; k < q.statements.size(); ++k) {
                const tutor::StatementAnswer& s = q.statements[k];
                // Topic statements count from 1, which leaves 0 for the question as a whole; a
                // general question uses 0 itself.
                const int statement = a.topic ? static_cast<int>(k) + 1 : 0;
                taken.items[{q.number, statement}] = {s.chosen, s.right};
                // A topic question with 3 of 4 statements right adds 3 to the total and ends with
                // all == false; its entry as a whole, made below, adds nothing.
                taken.total += s.right;
                all = all && s.right;
                // Overwritten by each later record, so the wording, options and right option last
                // read are the ones reported.
                t.shown[{q.number, statement}] = {a.topic ? utf8_(s.text) : utf8_(q.question), options, s.rightOption};
            }
            if (a.topic) {
                taken.items[{q.number, 0}] = {0, all};
                t.shown[{q.number, 0}] = {utf8_(q.question), options, 0};
            }
        }
        t.taken.push_back(std::move(taken));
    }

private:
    ItemsReport& report_;
    std::vector<TestData>& tests_;
    std::unordered_map<std::string, std::size_t>& index_;
    std::size_t file_;
    const Filter& filter_;
    std::ostream& err_;
    ToUtf8 utf8_;
};

// Upper minus lower group's share right, the groups taken by total from
// the records that hold the item.
std::optional<double> discrimination(const std::vector<std::pair<int, bool>>& byTotal) {
    const std::size_t n = byTotal.size();
    // With a single answer both groups would be the same record.
    if (n < 2) return std::nullopt;
    std::vector<std::pair<int, bool>> sorted = byTotal;
    // Stable: records of equal totals stay in file order.
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    // 10 answers give 2.7, so groups of 3; 2 answers give 0.54, so groups of 1. From two answers
    // on, g is at most half of n and no record falls into both groups.
    const std::size_t g = std::max<std::size_t>(1, static_cast<std::size_t>(std::lround(kGroupShare * n)));
    std::size_t upper = 0, lower = 0;
    for (std::size_t i = 0; i < g; ++i) upper += sorted[i].second, lower += sorted[n - 1 - i].second;
    // Converted before subtracting, since the counts are unsigned and lower may exceed upper. With
    // 1 of 3 right above and 2 of 3 below the result is -0.33.
    return (static_cast<double>(upper) - static_cast<double>(lower)) / static_cast<double>(g);
}

// Counts one item over the chosen records. The key must be in t.shown, or at() throws. For a topic
// question as a whole the option counts and unanswered stay 0 here; summarise() adds them from the
// statements.
ItemStats stats(const TestData& t, int question, int statement, const std::vector<const Taken*>& taken) {
    const Shown& shown = t.shown.at({question, statement});
    ItemStats s;
    s.question = question;
    s.statement = statement;
    s.text = shown.text;
    s.rightOption = shown.rightOption;
    for (std::size_t j = 0; j < shown.options.size(); ++j)
        s.options.push_back({shown.options[j], 0, static_cast<int>(j) + 1 == shown.rightOption});
    std::vector<std::pair<int, bool>> byTotal;
    for (const Taken* r : taken) {
        const auto it = r->items.find({question, statement});
        // A record without this item is left out of its figures and its groups, so answered can be
        // lower than the number of records.
        if (it == r->items.end()) continue;
        ++s.answered;
        s.right += it->second.right;
        byTotal.emplace_back(r->total, it->second.right);
        const int c = it->second.chosen;
        // A choice outside 1..options.size() counts as unanswered. Option counts and unanswered
        // therefore add up to answered, which the bars of the HTML chart depend on.
        if (c >= 1 && c <= static_cast<int>(s.options.size())) ++s.options[c - 1].chosen;
        else if (!(t.topic && statement == 0)) ++s.unanswered;
    }
    s.discrimination = discrimination(byTotal);

    const bool whole = t.topic && statement == 0;
    // Both bounds are strict: 1 of 5 right is exactly 0.2 and gets no flag, nor does 9 of 10.
    // share() is 0.0 without answers, so without the check on answered such an item would be
    // flagged as hard.
    if (s.answered && s.share() < kHardShare) s.flags.push_back(ItemFlag::AlmostNobodyRight);
    if (s.answered && s.share() > kEasyShare) s.flags.push_back(ItemFlag::AlmostEverybodyRight);
    if (s.discrimination && *s.discrimination < 0) s.flags.push_back(ItemFlag::NegativeDiscrimination);
    if (!whole && s.rightOption) {
        // Needs rightOption to lie within options. A tie is not flagged: against 4 choices of the
        // right option a wrong one needs 5.
        const std::size_t rightChosen = s.options[s.rightOption - 1].chosen;
        for (const OptionTally& o : s.options)
            if (!o.right && o.chosen > rightChosen) {
                s.flags.push_back(ItemFlag::WrongOptionPreferred);
                break;
            }
    }
    if (!whole && !s.rightOption) s.flags.push_back(ItemFlag::NoRightOption);
    return s;
}

TestItems summarise(const TestData& t, bool latest) {
    TestItems out;
    out.test = t.test;
    out.topic = t.topic;
    std::vector<const Taken*> taken;
    if (latest) {
        // The last record of each student, in the order of those records.
        std::unordered_map<std::string, std::size_t> last;
        // Later records overwrite earlier ones. For students A, B, A this leaves A: 2 and B: 1,
        // and the second pass takes records 1 and 2.
        for (std::size_t i = 0; i < t.taken.size(); ++i) last[t.taken[i].student] = i;
        for (std::size_t i = 0; i < t.taken.size(); ++i)
            if (last[t.taken[i].student] == i) taken.push_back(&t.taken[i]);
    } else {
        for (const Taken& r : t.taken) taken.push_back(&r);
    }
    out.records = taken.size();
    // shown also holds items from records that latest leaves out, so an item may come out with
    // answered 0.
    for (const auto& [key, shown] : t.shown) {
        const auto [question, statement] = key;
        if (statement == 0) {
            out.questions.push_back(stats(t, question, 0, taken));
        } else if (!out.questions.empty() && out.questions.back().question == question) {
            ItemStats s = stats(t, question, statement, taken);
            // The statements' choices are summed into their question: option 1 chosen 4 times in
            // one statement and twice in another becomes 6. The question's flags are already set
            // by then and rest on its share and discrimination.
            ItemStats& q = out.questions.back();
            for (std::size_t j = 0; j < s.options.size() && j < q.options.size(); ++j)
                q.options[j].chosen += s.options[j].chosen;
            q.unanswered += s.unanswered;
            q.statements.push_back(std::move(s));
        }
    }
    return out;
}

}  // namespace

const char* FlagText(ItemFlag f) {
    switch (f) {
        case ItemFlag::AlmostNobodyRight:
            return "почти никто не ответил верно";
        case ItemFlag::AlmostEverybodyRight:
            return "почти все ответили верно";
        case ItemFlag::NegativeDiscrimination:
            return "слабые отвечают верно чаще сильных";
        case ItemFlag::WrongOptionPreferred:
            return "неверный вариант выбирают чаще верного";
        case ItemFlag::NoRightOption:
            return "ответ не совпадает ни с одним вариантом";
    }
    return "";
}

// These ids go into the JSON as they stand, so a changed one reaches whoever reads that output.
const char* FlagId(ItemFlag f) {
    switch (f) {
        case ItemFlag::AlmostNobodyRight:
            return "almost_nobody_right";
        case ItemFlag::AlmostEverybodyRight:
            return "almost_everybody_right";
        case ItemFlag::NegativeDiscrimination:
            return "negative_discrimination";
        case ItemFlag::WrongOptionPreferred:
            return "wrong_option_preferred";
        case ItemFlag::NoRightOption:
            return "no_right_option";
    }
    return "";
}

std::string Decimal(std::optional<double> value) {
    if (!value) return "—";
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", *value + 0.0);  // + 0.0: no "-0,00"
    std::string s = text;
    // Adding 0.0 clears a true negative zero, but a value such as -0.004 still rounds to "-0.00".
    if (s == "-0.00") s = "0.00";
    for (char& c : s)
        if (c == '.') c = ',';
    return s;
}

int RunItems(ItemsFormat format, const std::vector<std::string>& files, bool latest, const Filter& filter,
             const std::string& htmlFile, std::ostream& out, std::ostream& err) {
    try {
        // An unreadable log does not end the run: ReadItems notes it and goes on, so the report on
        // the other files is still written.
        const ItemsReport report = ReadItems(files, latest, filter, err);
        switch (format) {
            case ItemsFormat::Table:
                WriteItemsTable(report, out);
                break;
            case ItemsFormat::Csv:
                WriteItemsCsv(report, out);
                break;
            case ItemsFormat::Json:
                WriteItemsJson(report, out);
                break;
            case ItemsFormat::Html:
                if (!WritePage(htmlFile, err, [&](std::ostream& p) { WriteItemsHtml(report, p); })) return 2;
                break;
        }
        // Flushed before the check, or a failure to write buffered text would go unnoticed.
        out.flush();
        if (!out) {
            err << "logic-results: вывод записан не полностью\n";
            return 2;
        }
        // Answers this computer keeps for a log are not in it yet: told as its problems.
        return TellWaiting(files, report.exitStatus(), err);
    } catch (const std::exception& e) {
        err << "logic-results: " << e.what() << "\n";
        return 2;
    }
}

ItemsReport ReadItems(const std::vector<std::string>& files, bool latest, const Filter& filter, std::ostream& err) {
    ItemsReport report;
    report.files = files;
    std::vector<TestData> tests;
    std::unordered_map<std::string, std::size_t> index;
    for (std::size_t f = 0; f < files.size(); ++f) {
        // A new collector per file, so the encoding of one log does not carry over to the next.
        Collector c(report, tests, index, f, filter, err);
        try {
            tutor::ReadAnswersLog(files[f], c);
        } catch (const tutor::AnswersFileError& e) {
            Problem p{f, 0, FileErrorText(e.err())};
            err << files[f] << ":0: " << p.message << "\n";
            report.problems.push_back(std::move(p));
            report.unreadable = true;
        }
    }
    // Done after the last file, since a later log may add records to a test or hold a student's
    // latest one.
    for (const TestData& t : tests) report.tests.push_back(summarise(t, latest));
    return report;
}

}  // namespace results
