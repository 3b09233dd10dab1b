// The results log's lock and its append: a record whole or not at all, and
// a lock left by a writer that is gone broken at once where that is known.
#include "core/logsession.h"
#include "core/paths.h"

#include <random>
#include <thread>

#include "core/resultsfile.h"
#include "core/texts.h"

namespace tutor {

namespace {

using Clock = std::chrono::steady_clock;

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// Who holds the log, for the student and whoever they call.
IoError lockedOut(const std::string& log, const LockVerdict* holder) {
    std::string who;
    if (!holder) {
        who = "его держит другая программа";
    } else if (holder->fromHere) {
        who = "в него сейчас пишет программа тестирования на этом компьютере";
        if (holder->note.pid > 0) who += " (процесс " + std::to_string(holder->note.pid) + ")";
    } else if (!holder->note.host.empty()) {
        who = "в него сейчас пишет программа тестирования на другом компьютере («" + holder->note.host + "»)";
    } else {
        who = "в него сейчас пишет программа тестирования, с какого компьютера — не записано";
    }
    return IoError(kFileLocked,
                   IoError::messageFor(kFileLocked) + ": журнал результатов «" + FullPath(log) + "» занят: " + who);
}

// Short sleeps of varied length, so that waiting writers do not wake in step.
void pause() {
    thread_local std::minstd_rand random(static_cast<unsigned>(platform::processId()) ^
                                         static_cast<unsigned>(Clock::now().time_since_epoch().count()));
    std::this_thread::sleep_for(std::chrono::milliseconds(5 + random() % 21));
}

}  // namespace

LockNote ParseLockNote(const std::string& text) {
    std::string_view t = text;
    while (!t.empty() && (t.back() == '\n' || t.back() == '\r')) t.remove_suffix(1);
    const std::size_t lineStart = t.find_last_of("\r\n");
    const std::string_view line = lineStart == std::string_view::npos ? t : t.substr(lineStart + 1);
    const std::size_t space = line.find_last_of(' ');
    if (space == std::string_view::npos || space == 0) return {};
    const std::string_view host = line.substr(0, space), digits = line.substr(space + 1);
    if (digits.empty() || digits.size() > 18 || host.find(' ') != std::string_view::npos) return {};
    std::int64_t pid = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return {};
        pid = pid * 10 + (c - '0');
    }
    return LockNote{std::string(host), pid};
}

LockVerdict JudgeLock(const LockNote& note, std::int64_t age, const std::string& thisHost, std::int64_t thisPid,
                      bool (*runs)(std::int64_t)) {
    LockVerdict v;
    v.note = note;
    v.fromHere = !note.host.empty() && note.host == thisHost;
    const std::int64_t stale = kResultsLockStale.count();
    v.stale = age >= stale || -age > stale;
    // This process holds no lock it is waiting for: one in its name is left over.
    if (v.fromHere && note.pid > 0 && (note.pid == thisPid || !runs(note.pid))) v.stale = true;
    return v;
}

LogSession::LogSession(const std::string& logPath, std::chrono::milliseconds wait)
    : path_(logPath), lockPath_(ResultsLockPath(logPath)) {
    log_ = platform::LogFile::openAppend(logPath);
    const Clock::time_point deadline = Clock::now() + wait;
    takeLockFile(deadline);
    try {
        takeRecordLock(deadline);
    } catch (...) {
        release();
        throw;
    }
}

LogSession::~LogSession() {
    release();
}

void LogSession::release() {
    log_.close();
    if (!lock_.isOpen()) return;
    // Only our own: one broken as stale and made anew by another writer stays.
    platform::removeIfSame(lockPath_, lockId_);
    lock_.close();
}

LockVerdict LogSession::judge(const platform::FileStamp& stamp, const std::string& text) {
    // Now by the clock that stamps files in the log's folder: on a shared
    // folder that is the server's, and a lab computer's own clock may be off
    // by more than the stale age. This computer's where no file can be made.
    if (!clockKnown_) {
        clockKnown_ = true;
        clockAhead_ = platform::folderClockAhead(folderOf(path_)).value_or(0);
    }
    const std::int64_t age = platform::secondsNow() + clockAhead_ - stamp.modified;
    return JudgeLock(ParseLockNote(text), age, platform::hostName(), platform::processId(), platform::processRuns);
}

void LogSession::takeLockFile(Clock::time_point deadline) {
    for (;;) {
        const platform::Made made = platform::LogFile::createExclusive(lockPath_, false, lock_);
        if (made == platform::Made::Made) break;
        // A folder that takes no new file from us cannot hold a lock; the
        // record lock is all there is then.
        if (made == platform::Made::NoRights) return;
        std::string text;
        const std::optional<platform::FileStamp> found = platform::peekFile(lockPath_, &text, 512);
        if (!found) {  // gone meanwhile, or not to be looked at
            if (Clock::now() >= deadline) throw lockedOut(path_, nullptr);
            pause();
            continue;
        }
        const LockVerdict verdict = judge(*found, text);
        if (verdict.stale) {
            switch (platform::removeIfSame(lockPath_, found->id, found->modified)) {
                case platform::Removed::Removed:
                case platform::Removed::Gone:
                    continue;  // try again at once
                case platform::Removed::Changed:
                    break;  // another writer broke it and holds its own
                case platform::Removed::Denied:
                    // Left by a writer that is gone, in a folder where only its
                    // maker may remove it (a sticky folder): it guards nothing,
                    // and the record lock is all there is.
                    return;
            }
        }
        if (Clock::now() >= deadline) throw lockedOut(path_, &verdict);
        pause();
    }
    const std::string note = std::string(texts::kLockNote) + "\r\n" + platform::hostName() + " " +
                             std::to_string(platform::processId()) + "\r\n";
    // The note is for people and for judging a lock left behind; the lock
    // holds without it.
    lock_.append(note, nullptr);
    lockId_ = lock_.id();
}

void LogSession::takeRecordLock(Clock::time_point deadline) {
    while (log_.tryLock() == platform::Lock::Busy) {
        if (Clock::now() >= deadline) throw lockedOut(path_, nullptr);
        pause();
    }
}

bool LogSession::holds(std::uint64_t offset, const std::string& bytes) const {
    if (!log_.readable()) return false;
    std::string there(bytes.size(), '\0');
    return log_.readAt(offset, there.data(), there.size()) == bytes.size() && there == bytes;
}

std::uint64_t LogSession::append(const std::string& record, const std::function<bool(std::uint64_t)>& mayWrite) {
    // Under the lock from here on: what the end of the log is now is what it
    // is when the record goes in.
    const std::uint64_t before = log_.size();
    // A log cut off inside a line (by an older program on a full disk, or a
    // computer switched off) would have the record glued onto that line;
    // one cut after a CR needs only the LF.
    std::string bytes;
    char last = '\n';
    if (before > 0 && log_.readable() && log_.readAt(before - 1, &last, 1) == 1 && last != '\n')
        bytes = last == '\r' ? "\n" : "\r\n";
    const std::uint64_t at = before + bytes.size();
    if (mayWrite && !mayWrite(at)) return kNotWritten;
    bytes += record;

    std::optional<IoError> failure;
    const std::size_t written = log_.append(bytes, &failure);
    if (!failure) {
        try {
            // Lab machines are switched off at the wall: the record is on
            // the disk before the grade is announced.
            log_.sync();
            return at;
        } catch (const IoError& e) {
            failure = e;
        }
    }
    // Whole or none: cut back what this writer added, but only while the log
    // is exactly as this writer made it. Anything else in it came from a
    // writer that took no lock, and is not ours to cut.
    if (written == 0) throw *failure;
    bool rolledBack = false;
    try {
        rolledBack = log_.size() == before + written && log_.truncate(before);
    } catch (const IoError&) {}
    if (rolledBack) throw *failure;
    throw IoError(failure->code(), std::string(failure->what()) + ". В конце журнала результатов «" + FullPath(path_) +
                                       "» могла остаться часть записи");
}

}  // namespace tutor
