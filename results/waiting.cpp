#include "results/waiting.h"

#include <QDateTime>

#include "core/outbox.h"

namespace results {

namespace {

// The local day, on every system.
std::string dayOf(std::int64_t seconds) {
    return QDateTime::fromSecsSinceEpoch(seconds).toString(QStringLiteral("dd.MM.yyyy")).toStdString();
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
    return any && status == 0 ? 1 : status;
}

}  // namespace results
