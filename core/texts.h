// Fixed texts of the testing core. Written here as they read; the program
// holds them as Windows-1251 bytes (the log and the windows receive them in
// that encoding), converted when it is compiled.
#pragma once

#include "core/cp1251.h"

namespace tutor::texts {

inline constexpr auto& kGradeFail = cp1251::literal<u8"«неудовлетворительно»">;
inline constexpr auto& kGradeSatisfactory = cp1251::literal<u8"«удовлетворительно»">;
inline constexpr auto& kGradeGood = cp1251::literal<u8"«хорошо»">;
inline constexpr auto& kGradeExcellent = cp1251::literal<u8"«отлично»">;

// Results log labels, each with its trailing blank.
inline constexpr auto& kLogStudent = cp1251::literal<u8"Протеститрованный: ">;
inline constexpr auto& kLogTestName = cp1251::literal<u8"Название теста: ">;
inline constexpr auto& kLogGrade = cp1251::literal<u8"Оценка за тест: ">;
inline constexpr auto& kLogDate = cp1251::literal<u8"Дата сдачи: ">;

// General test: its name and the result box text before the grade.
inline constexpr auto& kGeneralTestName = cp1251::literal<u8"Общий тест">;
inline constexpr auto& kYourGrade = cp1251::literal<u8"Ваша оценка: ">;

// Topic test names (each bank file is named after its test).
inline constexpr auto& kConceptVariant1 = cp1251::literal<u8"Понятие_Вариант№1">;
inline constexpr auto& kConceptVariant2 = cp1251::literal<u8"Понятие_Вариант№2">;
inline constexpr auto& kJudgmentVariant1 = cp1251::literal<u8"Суждение_Вариант№1">;
inline constexpr auto& kJudgmentVariant2 = cp1251::literal<u8"Суждение_Вариант№2">;

// Topic result box text before the grade.
inline constexpr auto& kYourResult = cp1251::literal<u8"Ваш результат: ">;

// What the results log's lock file says to whoever opens it.
inline constexpr auto& kLockNote = cp1251::literal<
    u8"Программа тестирования дописывает результат в журнал рядом и сразу удалит этот файл. "
    u8"Если он остался дольше 30 секунд, его можно удалить.">;

}  // namespace tutor::texts
