// Records that could not be written to their results log, kept whole in a
// per-user folder of this computer until a later save or start delivers them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tutor {

class LogSession;

struct OutboxEntry {
    std::string log;                  // the log it is for, a full path
    std::string record;               // the record's bytes
    std::int64_t kept = 0;            // seconds since the epoch
    std::optional<std::uint64_t> at;  // where a delivery began to write it
    std::string file;                 // its file in the outbox (not stored in it)
};

// No record comes near this; a larger file is not an entry.
inline constexpr std::size_t kMaxOutboxEntryBytes = 1u << 20;

std::string FormatOutboxEntry(const OutboxEntry& e);
// The entry the bytes hold whole, or nothing.
std::optional<OutboxEntry> ParseOutboxEntry(std::string_view bytes);

class Outbox {
public:
    // The folder; empty: the user's state folder's "logic-tutor/outbox".
    explicit Outbox(std::string folder = {});
    const std::string& folder() const { return folder_; }

    // The name a log is known by in the outbox: its full path, links resolved.
    static std::string LogKey(const std::string& logPath);

    // Keeps the record for the log, on the disk. Throws IoError.
    void keep(const std::string& logPath, const std::string& record);
    // The entries waiting for the log, oldest first; entries that cannot be
    // read whole are counted in *unreadable.
    std::vector<OutboxEntry> waiting(const std::string& logPath, std::size_t* unreadable = nullptr) const;
    // Writes the entries waiting for the session's log to it, in order, each
    // leaving the outbox once it is on the disk; one written before by a
    // delivery that did not finish is not written again. Stops at the first
    // that cannot be taken out of the outbox. Throws the log's IoError.
    void deliver(LogSession& log);

private:
    std::string folder_;
};

}  // namespace tutor
