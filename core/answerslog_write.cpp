// Appending to the answers log as the results log is appended to: one
// session holding the log's lock, the records waiting in the outbox first,
// and a record the log does not take kept there for a later save or start.
#include "core/answerslog.h"
#include "core/logsession.h"
#include "core/platform_log.h"
#include "core/runs.h"

namespace tutor {

void MakeAnswersLog(const std::string& path) {
    platform::LogFile made;
    // Only where nothing is: whatever stands there (a log, a folder, a FIFO)
    // is left for the session to take or refuse.
    if (platform::LogFile::createExclusive(path, false, made) == platform::Made::NoRights) throw IoError(kAccessDenied);
}

void TestRuns::SaveAnswers() noexcept {
    if (!lastFinished_) return;
    try {
        const std::string path = answersPath_.empty() ? AnswersLogPath(logPath_) : answersPath_;
        const std::string record = AnswersRecord(*lastFinished_);
        try {
            MakeAnswersLog(path);
            LogSession log(path, kResultsLockWait);
            outbox_.deliver(log);
            log.append(record);
        } catch (const IoError&) {
            outbox_.keep(path, record);
        }
    } catch (...) {
        // Nowhere to keep them either: the test and its grade stand without
        // them, told nowhere, as the answers serve the teacher's statistics.
    }
}

void TestRuns::DeliverWaitingAnswers() {
    const std::string path = answersPath_.empty() ? AnswersLogPath(logPath_) : answersPath_;
    if (outbox_.waiting(path).empty()) return;
    try {
        LogSession log(path, std::chrono::milliseconds(0));
        outbox_.deliver(log);
    } catch (const IoError&) {}
}

}  // namespace tutor
