// Findings on what is not there: a bank of blank lines, a blank question, a
// blank answer that a blank option matches, and NUL bytes, which show as
// nothing.
#include <algorithm>

#include "checker/analysis.h"

namespace bankcheck {

namespace {

using tutor::LineRole;

// An empty string is blank too, since all_of is true for no elements. The cast keeps Cyrillic
// bytes above 0x7F from reaching IsBlank as negative values.
bool Blank(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return IsBlank(static_cast<unsigned char>(c)); });
}

// The first blank option the blank answer matches, or 0.
int BlankMatch(const std::string& answer, const std::string* options, int count) {
    // The match is byte for byte: an empty answer does not match an option of one space, though
    // both are blank. Options are numbered from 1, which leaves 0 free to mean no match.
    if (!Blank(answer)) return 0;
    for (int j = 1; j <= count; ++j)
        if (options[j] == answer) return j;
    return 0;
}

// The common wording for both kinds of bank; whose is the subject that opens the sentence.
std::string EmptyAnswer(const std::string& whose, int option) {
    return whose + " пуст, и вариант " + std::to_string(option) +
           " тоже пуст: ученик, выбравший пустую кнопку, получит балл за ничто; впишите ответ и вариант";
}

// A wholly blank bank gets one finding in place of one for each question. Otherwise each question
// is checked for a blank text and for a blank answer with a matching option.
void CheckGeneral(Analysis& a) {
    const tutor::GeneralTestTable& g = a.report.general;
    // A single field with something visible in it ends the search, and the bank then counts as not
    // empty.
    bool all = true;
    for (int q = 1; q <= tutor::kGeneralQuestions && all; ++q) {
        const tutor::ObT& o = g[q];
        all = Blank(o.Question) && Blank(o.Answer) && Blank(o.Options[1]) && Blank(o.Options[2]) && Blank(o.Options[3]);
    }
    if (all) {
        // Recorded in the analysis as well as told, and the return below skips the checks by
        // question.
        a.emptyBank = true;
        a.add(1, "empty-bank",
              "в банке нет ни одного вопроса: все его строки пусты; программа покажет 25 пустых вопросов, и любой "
              "ответ будет засчитан; положите на его место банк с вопросами");
        return;
    }
    for (int q = 1; q <= tutor::kGeneralQuestions; ++q) {
        // The question where the shift begins is still checked: with shiftedFrom at 7, questions 1
        // to 7 are looked at and 8 onwards are not. Zero means no shift.
        if (a.shiftedFrom > 0 && q > a.shiftedFrom) break;  // follows from the shift
        const tutor::ObT& o = g[q];
        if (Blank(o.Question))
            a.add(a.rec.lineOf(LineRole::GeneralQuestion, q, 0), "empty-question",
                  "текст вопроса " + std::to_string(q) + " пуст: ученик увидит одни варианты; впишите вопрос");
        if (const int j = BlankMatch(o.Answer, o.Options, 3))
            a.add(a.rec.lineOf(LineRole::GeneralAnswer, q, 0), "empty-answer",
                  EmptyAnswer("ответ на вопрос " + std::to_string(q), j));
    }
}

// Goes by the blocks actually read, not by the count in the head of the file, so a bank that
// breaks off early is checked as far as it was loaded.
void CheckTopic(Analysis& a) {
    const tutor::TopicBank& bank = a.report.topic;
    for (int b = 1; b <= bank.BlocksRead; ++b) {
        const tutor::TTest& t = bank.Tests[b];
        // A question with no line of text at all is a separator gone wrong, told there.
        const int textLine = a.rec.lineOf(LineRole::QuestionText, b, 0);
        // Blocks in mergedBlocks are passed over as well.
        if (Blank(t.Question) && textLine > 0 && !a.mergedBlocks.count(b))
            a.add(
                textLine, "empty-question",
                "текст вопроса " + std::to_string(b) + " пуст: ученик увидит утверждения без задания; впишите вопрос");
        for (int k = 1; k <= t.StatementCount; ++k) {
            const int j = BlankMatch(t.Statements[k].Answer, t.Options, t.OptionCount);
            if (!j) continue;
            const Recorder::Line* line = a.rec.find(LineRole::Statement, b, k);
            if (line && line->bytes.find('.') == std::string::npos) continue;  // told as no full stop
            // rfind counts from 0, so adding 2 gives the 1-based column just after the last full
            // stop: in "Луна." the stop is at index 4 and the column is 6. The test above has
            // ruled out npos.
            const int column = line ? static_cast<int>(line->bytes.rfind('.')) + 2 : 1;
            a.add(line ? line->no : 0, "empty-answer",
                  EmptyAnswer("ответ утверждения " + std::to_string(k) + " вопроса " + std::to_string(b), j), column);
        }
    }
}

}  // namespace

// Uses the recorder's lines, shiftedFrom and mergedBlocks, so these have to be filled in before
// the call.
void CheckEmpty(Analysis& a) {
    for (const auto& [line, nul] : a.rec.nuls) {
        if (!a.traced(line)) continue;
        // Only changes the wording: a NUL in a question's text is told as such, any other as one
        // in the line.
        const bool question = nul.role == LineRole::QuestionText || nul.role == LineRole::GeneralQuestion;
        a.add(line, "nul-byte",
              std::string("символ NUL (код 0) ") + (question ? "в тексте вопроса" : "в строке") + " (знак " +
                  std::to_string(nul.column) +
                  "): на экране его не видно, а текст может на нём оборваться; обычно это след порчи файла или "
                  "другой кодировки — удалите его",
              nul.column);
    }
    // Present only for a bank that was recoded; each lost character has its own finding.
    if (a.recoded)
        for (const Recoded::Lost& l : a.recoded->lost)
            a.add(l.line, "encoding-unmappable",
                  "знака «" + l.character + "» нет в Windows-1251: при сохранении в ней он станет «?»; замените его");
    // The findings above need only the recorded lines and hold for a bank that failed to load.
    // Those below read the loaded tables. The theory file and the results log get neither of the
    // two checks.
    if (!a.report.loaded) return;
    if (a.report.kind == Kind::General) CheckGeneral(a);
    else if (a.report.kind == Kind::Topic) CheckTopic(a);
}

}  // namespace bankcheck
