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

}  // namespace tutor::texts
