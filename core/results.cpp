// The results log: one five-line record per finished test, appended whole
// or not at all; one the log does not take now waits in the outbox.

#include "core/logsession.h"
#include "core/paths.h"
#include "core/runs.h"
#include "core/texts.h"

namespace tutor {

namespace {

// A typed or pasted line break would split the record or forge another one;
// other control characters (a Ctrl+Z ends the file for many readers) are
// no better. Each goes in as a blank.
std::string oneLine(std::string s) {
    for (char& c : s) {
        const unsigned char b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F) c = ' ';
    }
    return s;
}

// Five blanks join the surname and the first name, so a name may hold no
// run of them, nor start or end with a blank the reader would take away.
std::string nameField(const std::string& typed) {
    std::string out;
    for (char c : oneLine(typed)) {
        if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
        out += c;
    }
    if (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// The error box's text: the failure as the runtime words it, then what
// became of the result.
std::string failureText(const std::string& log, const IoError& failure, const IoError* keepFailure) {
    std::string text = failure.what();
    if (text.empty() || static_cast<unsigned char>(text.back()) > '.') text += '.';
    text += "\n\nРезультат не попал в журнал «" + FullPath(log) + "»";
    if (!keepFailure)
        return text +
               ", но не потерян: он сохранён на этом компьютере и будет дописан в журнал, когда на этом "
               "компьютере закончат следующий тест или снова запустят программу. Проходить тест заново "
               "не нужно.";
    return text + ", и сохранить его на этом компьютере не удалось (" + keepFailure->what() +
           "). Запишите свою оценку и сообщите её преподавателю.";
}

}  // namespace

std::string ResultsLockPath(const std::string& logPath) {
    return logPath + " (идёт запись).lock";
}

SaveReport TestRuns::SaveResult(const std::string& testName, const std::string& grade) {
    std::string record;
    record +=
        texts::kLogStudent + nameField(view_.studentSurname()) + "     " + nameField(view_.studentFirstName()) + "\r\n";
    record += texts::kLogTestName + oneLine(testName) + "\r\n";
    record += texts::kLogGrade + oneLine(grade) + "\r\n";
    record += texts::kLogDate + oneLine(view_.currentDate()) + "\r\n";
    record += "\r\n";

    SaveReport report;
    try {
        LogSession log(logPath_, kResultsLockWait);
        // Records kept before go first, so the log keeps the order they were taken in.
        outbox_.deliver(log);
        log.append(record);
        return report;
    } catch (const IoError& failure) {
        report.code = failure.code();
        try {
            outbox_.keep(logPath_, record);
            report.outcome = SaveReport::Outcome::Kept;
            report.message = failureText(logPath_, failure, nullptr);
        } catch (const IoError& keepFailure) {
            report.outcome = SaveReport::Outcome::Lost;
            report.message = failureText(logPath_, failure, &keepFailure);
        }
    }
    view_.showSaveFailure(report.message);
    return report;
}

void TestRuns::DeliverWaitingResults() {
    if (outbox_.waiting(logPath_).empty()) return;
    try {
        // At start nobody waits for a lock: a busy log is tried at the next save.
        LogSession log(logPath_, std::chrono::milliseconds(0));
        outbox_.deliver(log);
    } catch (const IoError&) {}
}

}  // namespace tutor
