/*
 * Words the error for a refused question bank, turns scores into grade words and clears a running
 * test from the screen.
 */
#include "runs.h"

#include "texts.h"

namespace tutor {

namespace {

std::string bankMessage(const std::string& file, int block, const std::string& reason) {
    std::string m = "Файл «" + file + "» не принят: ";
    // Block 0 means the whole file is concerned, so no question is named.
    if (block > 0) m += "вопрос " + std::to_string(block) + ": ";
    m += reason;
    if (m.back() != '.') m += '.';
    return m;
}

}  // namespace

BankError::BankError(const std::string& file, int block, const std::string& reason)
    : std::runtime_error(bankMessage(file, block, reason)), file_(file), block_(block), reason_(reason) {}

std::string GeneralGrade(int score) {
    // The bounds rise, so each test needs only its upper one: 16 is satisfactory, 17 already good.
    if (score <= 10) return texts::kGradeFail;
    if (score <= 16) return texts::kGradeSatisfactory;
    if (score <= 22) return texts::kGradeGood;
    return texts::kGradeExcellent;
}

std::string TopicGrade(int score) {
    if (score <= 2) return texts::kGradeFail;
    if (score == 3) return texts::kGradeSatisfactory;
    if (score == 4) return texts::kGradeGood;
    return texts::kGradeExcellent;
}

void TestRuns::StopRunningTest() {
    view_.setTimerEnabled(TimerId::Timer1, false);
    view_.setTimerEnabled(TimerId::Timer2, false);
    for (int slot = 1; slot <= buttonsOnScreen_; ++slot) view_.hideOptionButton(slot);
    // Reset after the loop that relies on it; a second call then finds no buttons to hide.
    buttonsOnScreen_ = 0;
    view_.setLabelVisible(LabelId::Label2, false);
    view_.setDiagramVisible(false);
}

}  // namespace tutor
