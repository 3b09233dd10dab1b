// The theory file as the windows look for it, and the headings its contents
// entries lead to, in the window's order. No Qt: plain UTF-8.
#pragma once

namespace testsupport {

inline constexpr char kTheoryFile[] = "ЛОГИКА_общая теория.txt";

inline constexpr const char* kTheoryHeadings[] = {
    "1. Логика как наука",
    "2. Основные законы логики",
    "3. Понятие",
    "4. Суждение",
    "5. Дедуктивное умозаключение",
    "6. Виды дедуктивных умозаключений",
    "7. Индуктивные умозаключения",
    "8. Доказательство",
    "9. Общие требования к спору",
    "10. Аналогия",
};

}  // namespace testsupport
