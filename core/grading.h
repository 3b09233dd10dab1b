// The grade words a score earns.
#pragma once

#include <string>

namespace tutor {

// Grade words: general bands 0-10, 11-16, 17-22, 23-25; topic 0-2, 3, 4, 5+.
std::string GeneralGrade(int score);
std::string TopicGrade(int score);

}  // namespace tutor
