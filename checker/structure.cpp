// Structural findings: a lost "-" that makes one question swallow the next,
// lines glued into one question text, and a general bank whose questions
// have shifted by a line. Each cause is told once, where it is.
#include <algorithm>

#include "checker/analysis.h"

namespace bankcheck {

namespace {

using tutor::LineRole;

// A line of blanks alone has no text, so a separator holding only spaces is not taken as a sign of
// a shift.
bool HasText(std::string_view bytes) {
    return std::any_of(bytes.begin(), bytes.end(), [](char c) { return !IsBlank(static_cast<unsigned char>(c)); });
}

// The joined text either side of a join, as shown.
std::string GluedPlace(const QuestionTextScan::Join& join) {
    // Each side may hold one byte more than is shown, and that byte only tells that the text goes
    // on: 31 bytes on the left give "…" and the last 30. The cut is made before the conversion,
    // while one byte is still one character, so no UTF-8 sequence is split.
    constexpr std::size_t kAround = QuestionTextScan::kAround;
    std::string out = "«";
    if (join.left.size() > kAround)
        out += "…" + Utf8From1251(std::string_view(join.left).substr(join.left.size() - kAround));
    else out += Utf8From1251(join.left);
    if (join.right.size() > kAround) out += Utf8From1251(std::string_view(join.right).substr(0, kAround)) + "…";
    else out += Utf8From1251(join.right);
    return out + "»";
}

std::string LineRange(int from, int to) {
    return from == to ? "строку " + std::to_string(from) : "строки " + std::to_string(from) + "–" + std::to_string(to);
}

// A number line outranks glued lines: once a text has one, its glued joins are not reported.
void CheckQuestionTexts(Analysis& a) {
    for (const auto& [b, text] : a.rec.questionTexts) {
        if (const auto& join = text.number()) {
            a.mergedBlocks.insert(b);
            const std::string n = std::to_string(join->before);
            a.add(join->at, "lost-dash",
                  "в текст вопроса " + std::to_string(b) + " попала строка " + std::to_string(join->at) + " " +
                      Quote(join->atBytes) + ", в которой одно число: похоже, после строки " + n +
                      " потеряна строка «-»; программа склеит " + LineRange(text.firstLine(), text.lastLine()) +
                      " в один текст вопроса, и ученик увидит " + GluedPlace(*join) +
                      " — верните строку «-» после строки " + n);
            continue;  // the rest of the text follows from it
        }
        // Lines are joined with nothing between them; a blank at the join keeps the words apart.
        for (const QuestionTextScan::Join& join : text.glued()) {
            // Letters meeting at a join can mean a lost "-" or just a missing space, and the bytes
            // can't tell which, so the message offers both remedies.
            const std::string n = std::to_string(join.before);
            a.add(join.at, "glued-lines",
                  "строки " + n + " и " + std::to_string(join.at) + " текста вопроса " + std::to_string(b) +
                      " склеятся без пробела, и ученик увидит " + GluedPlace(join) +
                      ": если вопрос кончается на строке " + n +
                      ", после неё потеряна строка «-», иначе поставьте пробел в конце строки " + n);
        }
    }
}

// Compares raw bytes, so a stray blank makes a mismatch. With no recorded answer the result is
// true: a bank that ends early must not look shifted.
bool AnswerMatches(const Recorder& rec, int q) {
    const Recorder::Line* answer = rec.find(LineRole::GeneralAnswer, q, 0);
    if (!answer) return true;
    for (int j = 1; j <= 3; ++j) {
        const Recorder::Line* option = rec.find(LineRole::GeneralOption, q, j);
        if (option && option->bytes == answer->bytes) return true;
    }
    return false;
}

// Needs two signs before it reports a shift: text in question q's separator, and a next question
// whose answer fits none of its options or whose own separator has text as well.
void CheckGeneralShift(Analysis& a) {
    const Recorder& rec = a.rec;
    // Stops one short of the last question, because the test needs a question q + 1 to look at.
    for (int q = 1; q < tutor::kGeneralQuestions; ++q) {
        const Recorder::Line* sep = rec.find(LineRole::GeneralSeparator, q, 0);
        if (!sep || !a.traced(sep->no) || !HasText(sep->bytes)) continue;
        // A stray word in one separator leaves the next question whole; a
        // lost or added line moves every later one.
        const Recorder::Line* nextSep = rec.find(LineRole::GeneralSeparator, q + 1, 0);
        const bool nextShifted =
            !AnswerMatches(rec, q + 1) || (nextSep && a.traced(nextSep->no) && HasText(nextSep->bytes));
        if (!nextShifted) continue;
        a.shiftedFrom = q;
        const Recorder::Line* next = rec.find(LineRole::GeneralQuestion, q + 1, 0);
        const int start = rec.lineOf(LineRole::GeneralQuestion, q, 0);
        const std::string head = "строка " + std::to_string(sep->no) +
                                 " должна быть пустой строкой-разделителем после вопроса " + std::to_string(q) +
                                 ", а в ней " + Quote(Excerpt(sep->bytes, 60));
        // When only the last question follows q, the message names it in the singular; otherwise
        // it gives the range from q + 1 to the last.
        const std::string later = q + 1 == tutor::kGeneralQuestions ? "вопрос " + std::to_string(q + 1)
                                                                    : "вопросы " + std::to_string(q + 1) + "–" +
                                                                          std::to_string(tutor::kGeneralQuestions);
        // The direction shows in the next question's slot. An extra line pushes the real empty
        // separator down into that slot; a lost line pulls the next question's text up into the
        // separator, so the slot is not empty. With no recorded next question, the lost-line
        // message is used.
        if (next && next->bytes.empty())
            a.add(sep->no, "general-shift",
                  head + ", а пустая строка стоит следом: в вопросе " + std::to_string(q) + " (" +
                      LineRange(start, sep->no) +
                      ") лишняя строка, и все вопросы после него сдвинулись на "
                      "строку вниз; программа покажет " +
                      later + " с чужими ответами и вариантами — удалите лишнюю строку");
        else
            a.add(sep->no, "general-shift",
                  head + " — похоже, уже начало следующего вопроса: в вопросе " + std::to_string(q) + " (" +
                      LineRange(start, sep->no) +
                      ") потеряна строка, и все вопросы после него сдвинулись "
                      "на строку вверх; программа покажет " +
                      later + " с чужими ответами и вариантами — верните потерянную строку");
        // Only the first shift is reported, since the mismatches after it follow from the same
        // line.
        return;
    }
}

}  // namespace

// Every kind but General takes the second branch, which adds nothing when no question texts were
// recorded.
void CheckStructure(Analysis& a) {
    if (a.report.kind == Kind::General) CheckGeneralShift(a);
    else CheckQuestionTexts(a);
}

}  // namespace bankcheck
