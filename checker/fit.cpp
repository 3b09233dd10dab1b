// Findings on texts that do not fit where the main window shows them,
// measured by the program's own fonts and geometry.
#include "checker/analysis.h"
#include "layout/geometry.h"

namespace bankcheck {

namespace {

using tutor::LineRole;

// No text this long fits anywhere on the window; measuring more of it would
// only take longer.
constexpr std::size_t kMeasured = 4000;

std::string Pixels(int n) {
    return std::to_string(n) + " пикс.";
}

// The text as measured, and the words for the pixels it overruns by.
struct Measured {
    // In both initialisers "text" is the parameter, not the member, so the cut is judged by the
    // full length. A text of 5000 bytes is kept as 4000 and marked as cut; one of exactly 4000 is
    // whole.
    explicit Measured(const std::string& text) : text(text.substr(0, kMeasured)), cut(text.size() > kMeasured) {}
    // The overrun of a cut text is only a lower bound, so the words say "at least".
    std::string by(int pixels) const { return (cut ? "не меньше чем на " : "на ") + Pixels(pixels); }
    std::string text;
    bool cut;
};

// Shared by both kinds of bank, which differ in the role used to find the line and in the button
// width.
void CheckOption(Analysis& a, int block, int j, const std::string& caption, LineRole role, int width) {
    const Measured m(caption);
    const int over = a.screen->optionOverflow(m.text, width);
    if (over <= 0) return;
    // The overrun is added back to the width to tell what the caption needs: 15 pixels over a 200
    // pixel button reads as 215 of 200.
    a.add(a.rec.lineOf(role, block, j), "option-too-wide",
          "вариант " + std::to_string(j) + " вопроса " + std::to_string(block) + " " + Quote(Excerpt(caption, 60)) +
              " шире своей кнопки " + m.by(over) + " (ему нужно " + (m.cut ? "больше " : "") + Pixels(width + over) +
              " из " + Pixels(width) + "): конец подписи не будет виден; сократите его");
}

void CheckGeneral(Analysis& a) {
    for (int q = 1; q <= tutor::kGeneralQuestions; ++q) {
        // The question where the shift begins is still measured: with a shift from 4, questions 1
        // to 4 are checked. The check of answers stops one earlier, before 4 itself.
        if (a.shiftedFrom > 0 && q > a.shiftedFrom) break;  // what the shift moved here is not a question
        const tutor::ObT& o = a.report.general[q];
        const Measured m(o.Question);
        const int over = a.screen->generalQuestionOverlap(m.text);
        if (over > 0)
            a.add(a.rec.lineOf(LineRole::GeneralQuestion, q, 0), "question-overlap",
                  "текст вопроса " + std::to_string(q) +
                      " не помещается над вариантами: на экране он заходит на "
                      "первую кнопку ответа " +
                      m.by(over) + "; сократите его");
        for (int j = 1; j <= 3; ++j)
            CheckOption(a, q, j, o.Options[j], LineRole::GeneralOption, layout::kGeneralOptionWidth);
    }
}

// Measures the question text, then each statement by itself, then the options. These are separate
// findings, so one question may get several.
void CheckTopic(Analysis& a) {
    const tutor::TopicBank& bank = a.report.topic;
    for (int b = 1; b <= bank.BlocksRead; ++b) {
        const tutor::TTest& t = bank.Tests[b];
        const Measured m(t.Question);
        // A merged block has the lines of more than one question in its text, so its height says
        // nothing and is not measured. Its statements and options still are.
        const int over = a.mergedBlocks.count(b) ? 0 : a.screen->topicQuestionOverlap(m.text);
        if (over > 0)
            a.add(a.rec.lineOf(LineRole::QuestionText, b, 0), "question-overlap",
                  "текст вопроса " + std::to_string(b) +
                      " не помещается над утверждением: на экране он заходит на "
                      "текст утверждения " +
                      m.by(over) + "; сократите его");
        for (int k = 1; k <= t.StatementCount; ++k) {
            const Measured s(t.Statements[k].Text);
            const int down = a.screen->statementOverlap(s.text);
            if (down > 0)
                a.add(a.rec.lineOf(LineRole::Statement, b, k), "statement-overlap",
                      "утверждение " + std::to_string(k) + " вопроса " + std::to_string(b) +
                          " не помещается над вариантами: на экране оно заходит на первую кнопку ответа " + s.by(down) +
                          "; сократите его");
        }
        for (int j = 1; j <= t.OptionCount; ++j)
            CheckOption(a, b, j, t.Options[j], LineRole::Option, layout::kTopicOptionWidth);
    }
}

}  // namespace

void CheckFit(Analysis& a) {
    if (a.report.kind == Kind::General) CheckGeneral(a);
    else if (a.report.kind == Kind::Topic) CheckTopic(a);
}

}  // namespace bankcheck
