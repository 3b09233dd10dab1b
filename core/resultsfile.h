// Where the results log is, how its writers take turns, and what a save
// that could not reach the log does with the record.
#pragma once

#include <chrono>
#include <string>

namespace tutor {

// The results log; the program appends to it and never creates it.
inline constexpr char kResultsLogPath[] = "Тесты/Список тестированных.txt";
// The results log's lock: a file beside it, held while one record is
// written; a writer waits for it at most kResultsLockWait, and one older than
// kResultsLockStale was left by a writer that is gone and is broken.
std::string ResultsLockPath(const std::string& logPath);
inline constexpr std::chrono::seconds kResultsLockWait{5};
inline constexpr std::chrono::seconds kResultsLockStale{30};

// How a save ended. A record that could not be written to the log is kept in
// this computer's outbox (Kept) for a later save or start to deliver; Lost
// only when that failed too.
struct SaveReport {
    enum class Outcome { Written, Kept, Lost };
    Outcome outcome = Outcome::Written;
    int code = 0;         // the runtime's code of the log's failure
    std::string message;  // for the error box, UTF-8; empty when written
};

}  // namespace tutor
