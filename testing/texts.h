// Fixed texts of the testing core as Windows-1251 bytes (the log and the
// windows receive them in that encoding). Each constant shows its text.
#pragma once

namespace tutor::texts {

// «неудовлетворительно»
inline constexpr char kGradeFail[] = "\xAB\xED\xE5\xF3\xE4\xEE\xE2\xEB\xE5\xF2\xE2\xEE\xF0\xE8\xF2\xE5\xEB\xFC\xED\xEE\xBB";
// «удовлетворительно»
inline constexpr char kGradeSatisfactory[] = "\xAB\xF3\xE4\xEE\xE2\xEB\xE5\xF2\xE2\xEE\xF0\xE8\xF2\xE5\xEB\xFC\xED\xEE\xBB";
// «хорошо»
inline constexpr char kGradeGood[] = "\xAB\xF5\xEE\xF0\xEE\xF8\xEE\xBB";
// «отлично»
inline constexpr char kGradeExcellent[] = "\xAB\xEE\xF2\xEB\xE8\xF7\xED\xEE\xBB";

// Results log labels, each with its trailing blank.
// "Протеститрованный: "
inline constexpr char kLogStudent[] = "\xCF\xF0\xEE\xF2\xE5\xF1\xF2\xE8\xF2\xF0\xEE\xE2\xE0\xED\xED\xFB\xE9: ";
// "Название теста: "
inline constexpr char kLogTestName[] = "\xCD\xE0\xE7\xE2\xE0\xED\xE8\xE5 \xF2\xE5\xF1\xF2\xE0: ";
// "Оценка за тест: "
inline constexpr char kLogGrade[] = "\xCE\xF6\xE5\xED\xEA\xE0 \xE7\xE0 \xF2\xE5\xF1\xF2: ";
// "Дата сдачи: "
inline constexpr char kLogDate[] = "\xC4\xE0\xF2\xE0 \xF1\xE4\xE0\xF7\xE8: ";

// General test: its name and the result box text before the grade.
// "Общий тест"
inline constexpr char kGeneralTestName[] = "\xCE\xE1\xF9\xE8\xE9 \xF2\xE5\xF1\xF2";
// "Ваша оценка: "
inline constexpr char kYourGrade[] = "\xC2\xE0\xF8\xE0 \xEE\xF6\xE5\xED\xEA\xE0: ";

// Topic test names (each bank file is named after its test).
// "Понятие_Вариант№1"
inline constexpr char kConceptVariant1[] = "\xCF\xEE\xED\xFF\xF2\xE8\xE5_\xC2\xE0\xF0\xE8\xE0\xED\xF2\xB9" "1";
// "Понятие_Вариант№2"
inline constexpr char kConceptVariant2[] = "\xCF\xEE\xED\xFF\xF2\xE8\xE5_\xC2\xE0\xF0\xE8\xE0\xED\xF2\xB9" "2";
// "Суждение_Вариант№1"
inline constexpr char kJudgmentVariant1[] = "\xD1\xF3\xE6\xE4\xE5\xED\xE8\xE5_\xC2\xE0\xF0\xE8\xE0\xED\xF2\xB9" "1";
// "Суждение_Вариант№2"
inline constexpr char kJudgmentVariant2[] = "\xD1\xF3\xE6\xE4\xE5\xED\xE8\xE5_\xC2\xE0\xF0\xE8\xE0\xED\xF2\xB9" "2";

// Topic result box text before the grade.
// "Ваш результат: "
inline constexpr char kYourResult[] = "\xC2\xE0\xF8 \xF0\xE5\xE7\xF3\xEB\xFC\xF2\xE0\xF2: ";

}  // namespace tutor::texts
