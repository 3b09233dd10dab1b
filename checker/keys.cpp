// Findings on what a student could pass without knowing the answers, and on
// statements a bank shows twice.
#include <map>

#include "checker/analysis.h"

namespace bankcheck {

namespace {

using tutor::LineRole;

constexpr int kGuessableFrom = 3;  // statements; with fewer an order means little

// Blanks go from the two ends only; those between words stay. A string of blanks alone leaves i
// equal to j and gives an empty result.
std::string Trimmed(const std::string& s) {
    std::size_t i = 0, j = s.size();
    while (i < j && IsBlank(static_cast<unsigned char>(s[i]))) ++i;
    while (j > i && IsBlank(static_cast<unsigned char>(s[j - 1]))) --j;
    return s.substr(i, j - i);
}

// The option each statement is answered by, or nothing when one matches none.
std::optional<std::vector<int>> Key(const tutor::TTest& t) {
    // Option numbers start at 1, which leaves 0 free to mean "not found yet". Of two equal options
    // the lower number is taken, as the inner loop stops at the first match. One unmatched answer
    // voids the whole key.
    std::vector<int> key;
    for (int k = 1; k <= t.StatementCount; ++k) {
        int at = 0;
        for (int j = 1; j <= t.OptionCount && at == 0; ++j)
            if (t.Options[j] == t.Statements[k].Answer) at = j;
        if (at == 0) return std::nullopt;
        key.push_back(at);
    }
    return key;
}

void CheckGuessable(Analysis& a) {
    const tutor::TopicBank& bank = a.report.topic;
    for (int b = 1; b <= bank.BlocksRead; ++b) {
        const tutor::TTest& t = bank.Tests[b];
        if (t.StatementCount < kGuessableFrom) continue;
        const auto key = Key(t);
        if (!key) continue;  // told as an answer that matches no option
        // In order means that the numbers never fall, so repeats are allowed. A key of 1, 2, 3 is
        // both in order and diagonal; 1, 1, 2 is in order only; 1, 3, 2 is neither and gets no
        // finding.
        bool inOrder = true, diagonal = true;
        for (std::size_t k = 0; k < key->size(); ++k) {
            if (k > 0 && (*key)[k] < (*key)[k - 1]) inOrder = false;
            if ((*key)[k] != static_cast<int>(k) + 1) diagonal = false;
        }
        if (!inOrder) continue;
        std::vector<std::string> numbers;
        for (int j : *key) numbers.push_back(std::to_string(j));
        const std::string how = diagonal
                                    ? "утверждение 1 отвечается вариантом 1, утверждение 2 — вариантом 2 и так далее"
                                    : "номера верных вариантов ни разу не идут назад";
        a.add(a.rec.lineOf(LineRole::Statement, b, 1), "guessable-key",
              "ключ вопроса " + std::to_string(b) + " идёт по порядку вариантов (" + Join(numbers, ", ") + "): " + how +
                  ", и ученик пройдёт вопрос, отвечая по месту, а не по смыслу; переставьте утверждения так, чтобы "
                  "номера верных вариантов шли вразброс");
    }
}

void CheckRepeats(Analysis& a) {
    struct Seen {
        int line, block, index;
        std::string answer;
    };
    // Keyed by the trimmed text and kept over the whole bank, so a repeat is found in another
    // question as well as in the same one.
    std::map<std::string, Seen> seen;
    const tutor::TopicBank& bank = a.report.topic;
    for (int b = 1; b <= bank.BlocksRead; ++b) {
        const tutor::TTest& t = bank.Tests[b];
        for (int k = 1; k <= t.StatementCount; ++k) {
            const std::string text = Trimmed(t.Statements[k].Text);
            // Without this, two statements left blank would be reported as repeats of each other.
            if (text.empty()) continue;
            const int line = a.rec.lineOf(LineRole::Statement, b, k);
            // try_emplace leaves an existing entry alone, so a third copy is also compared with
            // the first one and names its line, not that of the second.
            const auto [it, fresh] = seen.try_emplace(text, Seen{line, b, k, t.Statements[k].Answer});
            if (fresh) continue;
            const Seen& first = it->second;
            std::string message = "утверждение " + std::to_string(k) + " вопроса " + std::to_string(b) + " " +
                                  Quote(Excerpt(text, 60)) + " уже есть в строке " + std::to_string(first.line) +
                                  " (утверждение " + std::to_string(first.index) + " вопроса " +
                                  std::to_string(first.block) + ")";
            // The same statement with two different answers is worse than a plain repeat, so both
            // answers are quoted. The comparison is exact, and a difference in blanks counts.
            if (first.answer != t.Statements[k].Answer)
                message +=
                    ", и там у него другой ответ: " + Quote(first.answer) + " против " + Quote(t.Statements[k].Answer);
            a.add(line, "repeated-statement", message + "; ученик увидит его дважды — замените одно из них");
        }
    }
}

}  // namespace

// Both checks read the topic data, which has statements with keys; other kinds of report leave at
// once.
void CheckKeys(Analysis& a) {
    if (a.report.kind != Kind::Topic) return;
    CheckGuessable(a);
    CheckRepeats(a);
}

}  // namespace bankcheck
