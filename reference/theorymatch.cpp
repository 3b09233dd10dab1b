/*
 * Finds the section of a text that best explains a question, by BM25 scoring. passageLine turns
 * the question and the answer into weighted stems, cuts the lines into sections at headings,
 * counts those stems in each and scores the sections. Both sides pass through the same folding and
 * ending cut, so words are compared only in that form. passageBlock runs this over a document, one
 * line per block.
 */
#include "reference/theorymatch.h"

#include <QHash>
#include <QSet>
#include <QTextBlock>
#include <QTextDocument>

#include <cmath>
#include <vector>

namespace theory {

namespace {

constexpr int kMaxHeading = 80;
constexpr int kStemMax = 8;  // past this, Russian words of one root still differ by suffix
constexpr int kStemMin = 4;
constexpr double kAnswerWeight = 2.0;
// Added to a stem's saturated count before the idf factor applies, so a rare word in a heading
// gains more than a common one.
constexpr double kHeadingBonus = 1.5;
constexpr double kK1 = 1.2, kB = 0.75;

// Words that say nothing of the subject.
const QSet<QString>& stopWords() {
    // Looked up before endings are cut, so each inflected form needs its own entry.
    static const QSet<QString> words = [] {
        QSet<QString> set;
        for (const char* w :
             {"что",     "как",     "это",     "так",     "его",      "она",      "они",      "оно",     "все",
              "всё",     "только",  "если",    "или",     "для",      "при",      "без",      "под",     "над",
              "про",     "через",   "между",   "есть",    "быть",     "был",      "была",     "было",    "были",
              "нет",     "где",     "когда",   "чем",     "того",     "этого",    "этот",     "эта",     "эти",
              "этой",    "этом",    "эту",     "тот",     "той",      "тем",      "том",      "такой",   "такая",
              "такое",   "такие",   "какой",   "какая",   "какое",    "какие",    "каким",    "каком",   "какого",
              "какому",  "каков",   "какова",  "каково",  "каковы",   "который",  "которая",  "которое", "которые",
              "которых", "котором", "которой", "которую", "которого", "является", "являются", "можно",   "нельзя",
              "более",   "менее",   "также",   "тоже",    "один",     "одна",     "одно",     "одни",    "два",
              "две",     "три",     "ещё",     "уже",     "ним",      "них",      "ней",      "нее",     "неё",
              "себя",    "свой",    "своё",    "свою",    "чтобы",    "ли",       "не",       "ни",      "же",
              "бы"})
            set.insert(QString::fromUtf8(w).replace(u'ё', u'е'));
        return set;
    }();
    return words;
}

// Endings of Russian nouns, adjectives and verbs, the longest first.
const QStringList& endings() {
    // stem() takes the first match, so an ending must stand before the shorter ones it finishes
    // with: "ость" before "ть" before "ь".
    static const QStringList list = [] {
        QStringList l;
        for (const char* e :
             {"иями", "ться", "ями", "ами", "иям", "иях", "ием", "ией", "ого", "его", "ому", "ему", "ыми",
              "ими",  "ость", "ях",  "ах",  "ых",  "их",  "ый",  "ий",  "ой",  "ая",  "яя",  "ое",  "ее",
              "ые",   "ие",   "ую",  "юю",  "ов",  "ев",  "ей",  "ам",  "ям",  "ом",  "ем",  "ия",  "ью",
              "ть",   "а",    "я",   "о",   "е",   "ы",   "и",   "у",   "ю",   "ь",   "й"})
            l << QString::fromUtf8(e);
        return l;
    }();
    return list;
}

QString foldWord(const QString& word) {
    QString w = word.toCaseFolded();
    w.replace(u'ё', u'е');
    return w;
}

// The stems of a text's words, stop words left out.
QStringList stems(const QString& text) {
    QStringList out;
    QString word;
    auto flush = [&] {
        if (word.size() >= 3) {
            const QString folded = foldWord(word);
            if (!stopWords().contains(folded)) out << stem(folded);
        }
        word.clear();
    };
    for (QChar c : text) {
        if (c.isLetter()) word += c;
        else flush();
    }
    flush();
    return out;
}

struct Section {
    int heading = 0;
    QHash<QString, int> counts;  // stem -> occurrences in the whole section
    QSet<QString> headingStems;
    int length = 0;
};

}  // namespace

QString stem(const QString& word) {
    QString w = foldWord(word);
    for (const QString& e : endings()) {
        // An ending that would leave under four letters is passed over and the later ones are
        // tried: "суждениями" and "суждение" both give "сужден", while "тема" stays whole.
        if (w.size() - e.size() >= kStemMin && w.endsWith(e)) {
            w.chop(e.size());
            break;
        }
    }
    return w.left(kStemMax);
}

bool isHeading(const QStringList& lines, int index) {
    // value() gives an empty string outside the list, so a bad index returns false before
    // lines[index - 1] is reached.
    const QString line = lines.value(index).trimmed();
    if (line.isEmpty() || line.size() > kMaxHeading) return false;
    if (index > 0 && !lines[index - 1].trimmed().isEmpty()) return false;
    const QChar last = line.back();
    if (QStringLiteral(".,;:!?…»\"").contains(last)) return false;
    return !(line.startsWith(u'—') || line.startsWith(u'-') || line.startsWith(u'–'));
}

int passageLine(const QStringList& lines, const QString& question, const QString& answer) {
    QHash<QString, double> weights;
    for (const QString& s : stems(question)) weights.insert(s, 1.0);
    // Inserted last so as to overwrite: a stem in both texts weighs 2, not 3, and repeats add
    // nothing.
    for (const QString& s : stems(answer)) weights.insert(s, kAnswerWeight);
    if (weights.isEmpty()) return -1;

    std::vector<Section> sections;
    for (int i = 0; i < lines.size(); ++i) {
        if (sections.empty() || isHeading(lines, i)) {
            sections.emplace_back();
            sections.back().heading = i;
            for (const QString& s : stems(lines[i])) sections.back().headingStems.insert(s);
        }
        Section& sec = sections.back();
        for (const QString& s : stems(lines[i])) {
            ++sec.length;
            if (weights.contains(s)) ++sec.counts[s];
        }
    }
    if (sections.empty()) return -1;

    const double n = static_cast<double>(sections.size());
    double total = 0;
    QHash<QString, int> holding;  // sections holding each stem
    for (const Section& sec : sections) {
        total += sec.length;
        for (auto it = sec.counts.cbegin(); it != sec.counts.cend(); ++it) ++holding[it.key()];
    }
    // At least 1, as it divides below and the mean is 0 when no line has a stem.
    const double average = std::max(1.0, total / n);

    int best = -1;
    double bestScore = 0;
    for (const Section& sec : sections) {
        double score = 0;
        for (auto it = weights.cbegin(); it != weights.cend(); ++it) {
            const int tf = sec.counts.value(it.key());
            if (!tf) continue;
            const double df = holding.value(it.key());
            // The 1 inside the log keeps this positive even for a stem found in all sections: of
            // 10 sections, df 1 gives about 1.99 and df 10 about 0.05.
            const double idf = std::log(1.0 + (n - df + 0.5) / (df + 0.5));
            // Repeats count ever less: in a section of average length, tf 1 gives 1.0 and tf 3
            // about 1.57, with 2.2 as the limit. In a section twice as long, tf 1 gives about
            // 0.71.
            const double saturated = tf * (kK1 + 1) / (tf + kK1 * (1 - kB + kB * sec.length / average));
            score += it.value() * idf * (saturated + (sec.headingStems.contains(it.key()) ? kHeadingBonus : 0));
        }
        // Strictly greater, so the earlier section wins a tie, and no shared stem leaves -1.
        if (score > bestScore) {
            bestScore = score;
            best = sec.heading;
        }
    }
    return best;
}

QTextBlock passageBlock(const QTextDocument* document, const QString& question, const QString& answer) {
    QStringList lines;
    lines.reserve(document->blockCount());
    // Empty blocks are kept too, so a line's index equals the block number looked up below.
    for (QTextBlock b = document->begin(); b.isValid(); b = b.next()) lines << b.text();
    const int line = passageLine(lines, question, answer);
    return line < 0 ? QTextBlock() : document->findBlockByNumber(line);
}

}  // namespace theory
