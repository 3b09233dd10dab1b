// The outbox: one file per kept record, named by a sequence number so that
// the names sort in the order the records were kept. A file is written
// aside and put in place whole; a delivery marks where it writes the record
// before it does, so that one cut short is not written twice.
#include "core/outbox.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <thread>

#include "core/logsession.h"
#include "core/paths.h"
#include "core/platform_log.h"
#include "core/textfile.h"

namespace tutor {

namespace {

constexpr std::string_view kHeader = "logic-tutor outbox 1\n";
constexpr std::string_view kSuffix = ".record";
constexpr std::size_t kDigits = 12;
constexpr std::chrono::seconds kOutboxLockWait{2};

bool isEntryName(const std::string& name) {
    if (name.size() != kDigits + kSuffix.size() || name.compare(kDigits, kSuffix.size(), kSuffix) != 0) return false;
    return std::all_of(name.begin(), name.begin() + kDigits, [](char c) { return c >= '0' && c <= '9'; });
}

std::string entryName(std::uint64_t seq) {
    std::string digits = std::to_string(seq);
    return std::string(kDigits > digits.size() ? kDigits - digits.size() : 0, '0') + digits + std::string(kSuffix);
}

// The outbox's names, sorted: the order the records were kept in.
std::vector<std::string> entryNames(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(FsPath(folder), ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = Utf8Of(it->path().filename());
        if (isEntryName(name)) names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Keepers and deliverers of one user take turns: two copies of the program
// started by one student must not deliver one record twice.
class OutboxLock {
public:
    explicit OutboxLock(const std::string& folder) {
        const std::string path = folder + "/.lock";
        if (platform::LogFile::createExclusive(path, true, file_) != platform::Made::Made)
            file_ = platform::LogFile::openAppend(path);
        const auto deadline = std::chrono::steady_clock::now() + kOutboxLockWait;
        while (file_.tryLock() == platform::Lock::Busy) {
            if (std::chrono::steady_clock::now() >= deadline) throw IoError(kFileLocked);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

private:
    platform::LogFile file_;
};

// Puts the entry in its file whole: written aside, synced, then renamed.
void writeEntry(const std::string& folder, const OutboxEntry& e) {
    const std::string aside = folder + "/.writing-" + std::to_string(platform::processId());
    platform::LogFile f;
    if (platform::LogFile::createExclusive(aside, true, f) != platform::Made::Made) {
        platform::removeFile(aside);  // left by a copy of this process that died
        if (platform::LogFile::createExclusive(aside, true, f) != platform::Made::Made) throw IoError(kAccessDenied);
    }
    const std::string bytes = FormatOutboxEntry(e);
    std::optional<IoError> failure;
    if (f.append(bytes, &failure) != bytes.size()) {
        f.close();
        platform::removeFile(aside);
        throw *failure;
    }
    f.close();
    try {
        platform::replaceFile(aside, folder + "/" + e.file);
    } catch (const IoError&) {
        platform::removeFile(aside);
        throw;
    }
}

// Decimal digits as the entry is written: no sign, no leading zero.
std::optional<std::uint64_t> number(std::string_view s) {
    if (s.empty() || s.size() > 20 || (s.size() > 1 && s.front() == '0')) return std::nullopt;
    std::uint64_t n = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return n;
}

}  // namespace

std::string FormatOutboxEntry(const OutboxEntry& e) {
    std::string s(kHeader);
    s += "log " + e.log + "\n";
    s += "kept " + std::to_string(e.kept) + "\n";
    if (e.at) s += "at " + std::to_string(*e.at) + "\n";
    s += "bytes " + std::to_string(e.record.size()) + "\n\n";
    s += e.record;
    return s;
}

std::optional<OutboxEntry> ParseOutboxEntry(std::string_view bytes) {
    if (bytes.size() > kMaxOutboxEntryBytes || bytes.substr(0, kHeader.size()) != kHeader) return std::nullopt;
    std::string_view rest = bytes.substr(kHeader.size());
    // The next "key value" line; the value may hold anything but a line end.
    auto field = [&rest](std::string_view key) -> std::optional<std::string_view> {
        const std::size_t end = rest.find('\n');
        if (end == std::string_view::npos || rest.substr(0, key.size()) != key || end <= key.size() ||
            rest[key.size()] != ' ')
            return std::nullopt;
        const std::string_view value = rest.substr(key.size() + 1, end - key.size() - 1);
        rest.remove_prefix(end + 1);
        return value;
    };
    OutboxEntry e;
    const auto log = field("log");
    if (!log || log->empty()) return std::nullopt;
    e.log = *log;
    const auto kept = field("kept");
    const auto keptAt = kept ? number(*kept) : std::nullopt;
    if (!keptAt || *keptAt > static_cast<std::uint64_t>(INT64_MAX)) return std::nullopt;
    e.kept = static_cast<std::int64_t>(*keptAt);
    if (rest.substr(0, 3) == "at ") {
        const auto at = field("at");
        e.at = at ? number(*at) : std::nullopt;
        if (!e.at) return std::nullopt;
    }
    const auto size = field("bytes");
    const auto n = size ? number(*size) : std::nullopt;
    if (!n || rest.empty() || rest.front() != '\n' || rest.size() - 1 != *n || *n == 0) return std::nullopt;
    e.record = rest.substr(1);
    return e;
}

Outbox::Outbox(std::string folder) : folder_(std::move(folder)) {
    if (folder_.empty()) {
        const std::string state = platform::userStateFolder();
        if (!state.empty()) folder_ = state + "/logic-tutor/outbox";
    }
}

std::string Outbox::LogKey(const std::string& logPath) {
    std::error_code ec;
    std::filesystem::path p = std::filesystem::absolute(FsPath(logPath), ec);
    if (ec) return logPath;
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(p, ec);
    return Utf8Of(ec ? p.lexically_normal() : canonical);
}

void Outbox::keep(const std::string& logPath, const std::string& record) {
    if (folder_.empty()) throw IoError(kInvalidFilename);  // no home to keep it in
    OutboxEntry e;
    e.log = LogKey(logPath);
    if (e.log.find('\n') != std::string::npos) throw IoError(kInvalidFilename);
    e.record = record;
    e.kept = platform::secondsNow();
    if (FormatOutboxEntry(e).size() > kMaxOutboxEntryBytes) throw IoError(kDiskFull);
    platform::makeOwnerFolders(folder_);
    OutboxLock lock(folder_);
    const std::vector<std::string> names = entryNames(folder_);
    std::uint64_t last = 0;
    if (!names.empty()) std::from_chars(names.back().data(), names.back().data() + kDigits, last);
    e.file = entryName(last + 1);
    writeEntry(folder_, e);
}

std::vector<OutboxEntry> Outbox::waiting(const std::string& logPath, std::size_t* unreadable) const {
    std::vector<OutboxEntry> entries;
    if (unreadable) *unreadable = 0;
    if (folder_.empty()) return entries;
    const std::vector<std::string> names = entryNames(folder_);
    if (names.empty()) return entries;  // as a rule: no look at the log's path then
    const std::string key = logPath.empty() ? std::string() : LogKey(logPath);
    for (const std::string& name : names) {
        std::optional<OutboxEntry> e;
        try {
            const platform::LogFile f = platform::LogFile::openRead(folder_ + "/" + name);
            if (!f.isOpen()) continue;  // delivered meanwhile
            const std::uint64_t size = f.size();
            if (size <= kMaxOutboxEntryBytes) {
                std::string bytes(static_cast<std::size_t>(size), '\0');
                bytes.resize(f.readAt(0, bytes.data(), bytes.size()));
                e = ParseOutboxEntry(bytes);
            }
        } catch (const IoError&) {}
        if (!e) {
            if (unreadable) ++*unreadable;
            continue;
        }
        if (!key.empty() && e->log != key) continue;
        e->file = name;
        entries.push_back(std::move(*e));
    }
    return entries;
}

void Outbox::deliver(LogSession& log) {
    if (folder_.empty() || entryNames(folder_).empty()) return;
    std::optional<OutboxLock> lock;
    try {
        lock.emplace(folder_);
    } catch (const IoError&) {
        return;  // another copy of the program is at it
    }
    for (OutboxEntry& e : waiting(log.path())) {
        const std::string file = folder_ + "/" + e.file;
        if (!e.at || !log.holds(*e.at, e.record)) {
            bool marked = false;
            auto mark = [&](std::uint64_t at) {
                e.at = at;
                try {
                    writeEntry(folder_, e);
                    marked = true;
                } catch (const IoError&) {}
                return marked;
            };
            try {
                if (log.append(e.record, mark) == LogSession::kNotWritten) return;
            } catch (const IoError&) {
                // Not in the log after all: the mark goes, so that nothing
                // written there later is taken for it.
                e.at.reset();
                try {
                    writeEntry(folder_, e);
                } catch (const IoError&) {}
                throw;
            }
        }
        // Marked, so a removal that fails is no harm: the next delivery
        // finds the record in its place.
        if (!platform::removeFile(file)) return;
        platform::syncFolder(folder_);
    }
}

}  // namespace tutor
