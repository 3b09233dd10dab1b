// Structural findings: a lost "-" that makes one question swallow the next,
// lines glued into one question text, and a general bank whose questions
// have shifted by a line. Each cause is told once, where it is.
#include <algorithm>

#include "analysis.h"

namespace bankcheck {

namespace {

using tutor::LineRole;

constexpr std::size_t kAround = 30;  // characters shown either side of a join

bool HasText(std::string_view bytes) {
    return std::any_of(bytes.begin(), bytes.end(), [](char c) { return !IsBlank(static_cast<unsigned char>(c)); });
}

// A statement or option count: digits, perhaps with blanks around them.
bool IsNumberLine(std::string_view bytes) {
    std::size_t i = 0, j = bytes.size();
    while (i < j && IsBlank(static_cast<unsigned char>(bytes[i]))) ++i;
    while (j > i && IsBlank(static_cast<unsigned char>(bytes[j - 1]))) --j;
    return j > i && j - i <= 9 && std::all_of(bytes.begin() + static_cast<long>(i), bytes.begin() + static_cast<long>(j),
                                              [](char c) { return c >= '0' && c <= '9'; });
}

// The joined text either side of the join before lines[at], as shown. The
// kept ends of the lines are enough for it.
std::string GluedPlace(const std::vector<Recorder::TextLine>& lines, std::size_t at) {
    static_assert(kAround <= Recorder::kKeptEnd);
    std::string before, after;
    bool more = false;
    for (std::size_t i = at; i-- > 0;) {
        if (before.size() >= kAround) {
            more = true;
            break;
        }
        before.insert(0, lines[i].bytes);
    }
    if (before.size() > kAround) {
        before.erase(0, before.size() - kAround);
        more = true;
    }
    std::string out = more ? "«…" : "«";
    out += Utf8From1251(before);
    more = false;
    for (std::size_t i = at; i < lines.size(); ++i) {
        if (after.size() >= kAround) {
            more = true;
            break;
        }
        after += lines[i].bytes;
    }
    if (after.size() > kAround) {
        after.resize(kAround);
        more = true;
    }
    return out + Utf8From1251(after) + (more ? "…»" : "»");
}

std::string LineRange(int from, int to) {
    return from == to ? "строку " + std::to_string(from) : "строки " + std::to_string(from) + "–" + std::to_string(to);
}

// One question's text lines as the loader joins them.
void CheckText(Analysis& a, int b, const std::vector<Recorder::TextLine>& lines) {
    for (std::size_t i = 1; i < lines.size(); ++i) {
        if (!lines[i].whole() || !IsNumberLine(lines[i].bytes)) continue;
        a.mergedBlocks.insert(b);
        const int n = lines[i - 1].no;
        a.add(lines[i].no, "в текст вопроса " + std::to_string(b) + " попала строка " + std::to_string(lines[i].no) +
                               " " + Quote(lines[i].bytes) + ", в которой одно число: похоже, после строки " +
                               std::to_string(n) + " потеряна строка «-»; программа склеит " +
                               LineRange(lines.front().no, lines.back().no) + " в один текст вопроса, и ученик увидит " +
                               GluedPlace(lines, i) + " — верните строку «-» после строки " + std::to_string(n));
        return;  // the rest of the text follows from it
    }
    // Lines are joined with nothing between them; a blank at the join keeps the words apart.
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string_view prev = lines[i - 1].bytes;
        const std::string_view cur = lines[i].bytes;
        if (prev.empty() || cur.empty()) continue;
        if (!IsLetter(static_cast<unsigned char>(prev.back())) || !IsLetter(static_cast<unsigned char>(cur.front())))
            continue;
        const int n = lines[i - 1].no;
        a.add(lines[i].no, "строки " + std::to_string(n) + " и " + std::to_string(lines[i].no) + " текста вопроса " +
                               std::to_string(b) + " склеятся без пробела, и ученик увидит " + GluedPlace(lines, i) +
                               ": если вопрос кончается на строке " + std::to_string(n) +
                               ", после неё потеряна строка «-», иначе поставьте пробел в конце строки " +
                               std::to_string(n));
    }
}

void CheckQuestionTexts(Analysis& a) {
    for (const auto& [b, text] : a.rec.questionTexts) {
        if (text.empty() || a.traced(text.back().no)) {
            CheckText(a, b, text);
            continue;
        }
        // Lines read past the end of the file are not in it.
        std::vector<Recorder::TextLine> inFile;
        for (const Recorder::TextLine& l : text)
            if (a.traced(l.no)) inFile.push_back(l);
        CheckText(a, b, inFile);
    }
}

bool AnswerMatches(const Recorder& rec, int q) {
    const Recorder::Line* answer = rec.find(LineRole::GeneralAnswer, q, 0);
    if (!answer) return true;
    for (int j = 1; j <= 3; ++j) {
        const Recorder::Line* option = rec.find(LineRole::GeneralOption, q, j);
        if (option && option->bytes == answer->bytes) return true;
    }
    return false;
}

void CheckGeneralShift(Analysis& a) {
    const Recorder& rec = a.rec;
    for (int q = 1; q < tutor::kGeneralQuestions; ++q) {
        const Recorder::Line* sep = rec.find(LineRole::GeneralSeparator, q, 0);
        if (!sep || !a.traced(sep->no) || !HasText(sep->bytes)) continue;
        // A stray word in one separator leaves the next question whole; a
        // lost or added line moves every later one.
        const Recorder::Line* nextSep = rec.find(LineRole::GeneralSeparator, q + 1, 0);
        const bool nextShifted = !AnswerMatches(rec, q + 1) || (nextSep && a.traced(nextSep->no) && HasText(nextSep->bytes));
        if (!nextShifted) continue;
        a.shiftedFrom = q;
        const Recorder::Line* next = rec.find(LineRole::GeneralQuestion, q + 1, 0);
        const int start = rec.lineOf(LineRole::GeneralQuestion, q, 0);
        const std::string head = "строка " + std::to_string(sep->no) +
                                 " должна быть пустой строкой-разделителем после вопроса " + std::to_string(q) +
                                 ", а в ней " + Quote(Excerpt(sep->bytes, 60));
        const std::string later = q + 1 == tutor::kGeneralQuestions
                                      ? "вопрос " + std::to_string(q + 1)
                                      : "вопросы " + std::to_string(q + 1) + "–" +
                                            std::to_string(tutor::kGeneralQuestions);
        if (next && next->bytes.empty())
            a.add(sep->no, head + ", а пустая строка стоит следом: в вопросе " + std::to_string(q) + " (" +
                               LineRange(start, sep->no) + ") лишняя строка, и все вопросы после него сдвинулись на "
                               "строку вниз; программа покажет " + later +
                               " с чужими ответами и вариантами — удалите лишнюю строку");
        else
            a.add(sep->no, head + " — похоже, уже начало следующего вопроса: в вопросе " + std::to_string(q) + " (" +
                               LineRange(start, sep->no) + ") потеряна строка, и все вопросы после него сдвинулись "
                               "на строку вверх; программа покажет " + later +
                               " с чужими ответами и вариантами — верните потерянную строку");
        return;
    }
}

}  // namespace

void CheckStructure(Analysis& a) {
    if (a.report.kind == Kind::General) CheckGeneralShift(a);
    else CheckQuestionTexts(a);
}

}  // namespace bankcheck
