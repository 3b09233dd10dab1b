// Where the results log is and how its writers take turns.
#pragma once

#include <chrono>
#include <string>

namespace tutor {

// The results log; the program appends to it and never creates it.
inline constexpr char kResultsLogPath[] = "Тесты/Список тестированных.txt";
// The results log's lock: a file beside the log, held while one record is
// written; a writer waits for it at most kResultsLockWait, and one older than
// kResultsLockStale was left by a writer that died and is broken.
std::string ResultsLockPath(const std::string& logPath);
inline constexpr std::chrono::seconds kResultsLockWait{5};
inline constexpr std::chrono::seconds kResultsLockStale{30};

// Appends a record to an existing log whole or not at all, under that log's
// lock taken as above. Throws IoError.
void AppendWholeRecord(const std::string& logPath, std::string record);

}  // namespace tutor
