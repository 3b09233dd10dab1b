// The general test: 25 questions of three options each.
#include <utility>

#include "core/runs.h"
#include "core/texts.h"
#include "layout/geometry.h"

namespace tutor {

namespace {

// "1 полный вопрос", "2 полных вопроса", "5 полных вопросов".
std::string completeQuestions(int n) {
    int tens = n % 100, units = n % 10;
    const char* words = "полных вопросов";
    if (tens < 11 || tens > 14) {
        if (units == 1) words = "полный вопрос";
        else if (units >= 2 && units <= 4) words = "полных вопроса";
    }
    return std::to_string(n) + " " + words;
}

}  // namespace

void ReadGeneralBank(const std::string& path, GeneralTestTable& table, BankTrace* trace) {
    TestFile f;
    f.setObserver(trace);
    f.openRead(path);
    for (int q = 1; q <= kGeneralQuestions; ++q) {
        ObT& t = table[q];
        std::string* fields[5] = {&t.Question, &t.Answer, &t.Options[1], &t.Options[2], &t.Options[3]};
        for (int k = 0; k < 5; ++k) {
            // The bank is short when a question ends before its third option.
            if (f.eof()) {
                throw BankError(path, 0,
                                "в нём " + completeQuestions(q - 1) + " из " + std::to_string(kGeneralQuestions));
            }
            *fields[k] = f.readLine();
            if (trace) {
                LineRole role = k == 0   ? LineRole::GeneralQuestion
                                : k == 1 ? LineRole::GeneralAnswer
                                         : LineRole::GeneralOption;
                trace->line(f.lastLineNo(), role, q, k >= 2 ? k - 1 : 0, *fields[k]);
            }
        }
        // The separator may be missing after the last question.
        bool present = !f.eof();
        std::string separator = f.readLine();
        if (trace && present) trace->line(f.lastLineNo(), LineRole::GeneralSeparator, q, 0, separator);
    }
    f.close();
}

void TestRuns::N3Click(const std::string& path) {
    // Read the whole bank before anything changes, so a failed load leaves
    // the running test as it was.
    GeneralTestTable bank;
    ReadGeneralBank(path, bank);

    StopRunningTest();
    for (int q = 1; q <= kGeneralQuestions; ++q) generalTest_[q] = std::move(bank[q]);
    state_.QuestionNo = 0;
    state_.Score = 0;
    view_.setLabelVisible(LabelId::Label1, true);
    state_.TestName = texts::kGeneralTestName;
    BeginAnswers(false);
    ShowNextQuestion();
}

void TestRuns::ShowNextQuestion() {
    if (state_.QuestionNo >= kGeneralQuestions) {
        view_.setLabelVisible(LabelId::Label1, false);
        for (int j = 1; j <= 3; ++j) view_.hideOptionButton(j);
        buttonsOnScreen_ = 0;
        state_.Grade = GeneralGrade(state_.Score);
        AnnounceGrade(BoxKind::Warning, texts::kYourGrade);
        return;
    }
    ++state_.QuestionNo;
    const ObT& q = generalTest_[state_.QuestionNo];
    view_.setLabelCaption(LabelId::Label1, q.Question);
    view_.setLabelWidth(LabelId::Label1, layout::kLabelWidth);
    for (int j = 1; j <= 3; ++j)
        view_.createOptionButton(j, layout::kGeneralOptionLeft,
                                 layout::kGeneralOptionsTop + layout::kOptionButtonStep * j,
                                 layout::kGeneralOptionWidth, q.Options[j], ClickHandler::RadClick2);
    buttonsOnScreen_ = 3;
    view_.showProgress({false, state_.QuestionNo, kGeneralQuestions, 0, 0, 3});
}

void TestRuns::RadClick2(int slot) {
    // Scored when the delay ends, by the option checked then: a change of mind
    // within the delay counts only once.
    (void)slot;
    view_.setTimerTag(TimerId::Timer2, 0);
    view_.setTimerEnabled(TimerId::Timer2, true);
}

void TestRuns::Timer2Timer() {
    int tag = view_.timerTag(TimerId::Timer2) + 1;
    view_.setTimerTag(TimerId::Timer2, tag);
    if (tag < 2) return;
    view_.setTimerEnabled(TimerId::Timer2, false);
    // A tick that outlived its test has nothing to advance.
    if (state_.TestName != texts::kGeneralTestName || state_.QuestionNo < 1 || state_.QuestionNo > kGeneralQuestions)
        return;
    const ObT& q = generalTest_[state_.QuestionNo];
    for (int j = 1; j <= 3; ++j)
        if (view_.optionButtonChecked(j) && q.Options[j] == q.Answer) ++state_.Score;
    RecordAnswer(state_.QuestionNo, q.Question, q.Options, 3, nullptr, q.Answer, CheckedOption(3));
    answers_.questions.back().earned = answers_.questions.back().statements.back().right;
    for (int j = 1; j <= 3; ++j) view_.hideOptionButton(j);
    buttonsOnScreen_ = 0;
    ShowNextQuestion();
}

}  // namespace tutor
