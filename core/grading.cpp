/*
 * Turns a score into a grade word by testing upper bounds in rising order, so the order of the
 * tests matters; a negative score fails.
 */
#include "core/grading.h"

#include "core/texts.h"

namespace tutor {

std::string GeneralGrade(int score) {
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

}  // namespace tutor
