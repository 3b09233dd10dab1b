/*
 * Keeps the answer record of a test from its start to its grade, and clears the screen when a test
 * is stopped. BeginAnswers opens an empty record, RecordAnswer adds one statement at a time, and
 * AnnounceGrade has FinishAnswers close it before the saving, the box and the review. Option
 * numbers count from 1 throughout, with 0 for no choice.
 */
#include "core/runs.h"

namespace tutor {

void TestRuns::StopRunningTest() {
    view_.setTimerEnabled(TimerId::Timer1, false);
    view_.setTimerEnabled(TimerId::Timer2, false);
    for (int slot = 1; slot <= buttonsOnScreen_; ++slot) view_.hideOptionButton(slot);
    buttonsOnScreen_ = 0;
    view_.setLabelVisible(LabelId::Label2, false);
    view_.setDiagramVisible(false);
    underWay_ = false;
}

void TestRuns::BeginAnswers(bool topic) {
    underWay_ = true;
    answers_ = TestAnswers{};
    answers_.testName = state_.TestName;
    answers_.topic = topic;
}

int TestRuns::CheckedOption(int optionCount) const {
    for (int j = 1; j <= optionCount; ++j)
        if (view_.optionButtonChecked(j)) return j;
    return 0;
}

void TestRuns::RecordAnswer(int questionNo, const std::string& question, const std::string* options, int optionCount,
                            const std::string* statement, const std::string& answer, int chosen) {
    // Statements of one question must come in a row: a repeated number joins the last entry, so
    // three statements of question 1 share one entry and its options.
    if (answers_.questions.empty() || answers_.questions.back().number != questionNo) {
        QuestionAnswers q;
        q.number = questionNo;
        q.question = question;
        // Element 0 of the array is skipped, so slot 2 lands at index 1.
        q.options.assign(options + 1, options + 1 + optionCount);
        answers_.questions.push_back(std::move(q));
    }
    QuestionAnswers& q = answers_.questions.back();
    StatementAnswer s;
    if (statement) s.text = *statement;
    s.rightAnswer = answer;
    s.rightOption = RightOptionOf(q.options, answer);
    s.chosen = chosen;
    // The range check must come first: 0 would index before the first option, and counts as a
    // wrong answer.
    s.right = chosen >= 1 && q.options[chosen - 1] == answer;
    q.statements.push_back(std::move(s));
}

void TestRuns::AnnounceGrade(BoxKind kind, const char* announcement) {
    // Has to run first, since it fills the lastFinished_ dereferenced for the review.
    FinishAnswers();
    SaveResult(state_.TestName, state_.Grade);
    SaveAnswers();
    view_.showResultBox(kind, announcement + state_.Grade);
    view_.showReview(*lastFinished_);
}

void TestRuns::FinishAnswers() {
    underWay_ = false;
    view_.hideProgress();
    answers_.surname = view_.studentSurname();
    answers_.firstName = view_.studentFirstName();
    answers_.date = view_.currentDate();
    answers_.time = clock_ ? clock_() : std::string();
    answers_.grade = state_.Grade;
    answers_.score = state_.Score;
    lastFinished_ = std::make_unique<TestAnswers>(std::move(answers_));
    answers_ = TestAnswers{};
}

}  // namespace tutor
