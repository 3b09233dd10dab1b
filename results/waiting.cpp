/*
 * Reports log records still held in this computer's outbox, one line per log that has some, then
 * one line for outbox files that cannot be read, and folds the result into the exit status.
 */
#include "results/waiting.h"

#include <ctime>

#include "core/outbox.h"

namespace results {

namespace {

std::string dayOf(std::int64_t seconds) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm {};
    // The "?" is what gets printed if localtime_r cannot convert the time.
    char buf[16] = "?";
    if (::localtime_r(&t, &tm)) std::strftime(buf, sizeof buf, "%d.%m.%Y", &tm);
    return buf;
}

}  // namespace

int TellWaiting(const std::vector<std::string>& files, int status, std::ostream& err) {
    const tutor::Outbox outbox;
    bool any = false;
    std::size_t unreadable = 0;
    for (const std::string& file : files) {
        const std::vector<tutor::OutboxEntry> waiting = outbox.waiting(file, &unreadable);
        if (waiting.empty()) continue;
        any = true;
        err << file << ":0: на этом компьютере ждут записи в этот журнал: " << waiting.size() << " (с "
            << dayOf(waiting.front().kept) << "); программа допишет их при следующем тесте или запуске\n";
    }
    if (unreadable > 0) {
        any = true;
        err << outbox.folder() << ":0: в папке неотправленных записей этого компьютера есть файлы, которые не "
            << "читаются: " << unreadable << "; программа их не отправит, посмотрите их вручную\n";
    }
    // Only 0 turns into 1: a status of 2 stays 2 even with records waiting.
    return any && status == 0 ? 1 : status;
}

}  // namespace results
