// The outbox's reader on any bytes: an entry it takes comes back the same
// when written out again, the folder reader agrees with the parse, and a
// lock file's note never gives a negative process number.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/logsession.h"
#include "core/outbox.h"

namespace {

const std::string& scratchFolder() {
    static const std::string folder = [] {
        std::string tmpl = (std::filesystem::temp_directory_path() / "fuzz-outbox-XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) std::abort();
        return tmpl;
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto entry = tutor::ParseOutboxEntry(bytes);
    if (entry) {
        if (tutor::FormatOutboxEntry(*entry) != bytes) __builtin_trap();
        if (entry->record.empty() || entry->log.empty()) __builtin_trap();
    }

    const std::string file = scratchFolder() + "/000000000001.record";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    std::size_t unreadable = 0;
    const auto waiting = tutor::Outbox(scratchFolder()).waiting("", &unreadable);
    if (waiting.size() + unreadable != 1 || (waiting.size() == 1) != entry.has_value()) __builtin_trap();
    if (entry && (waiting[0].record != entry->record || waiting[0].at != entry->at)) __builtin_trap();

    if (tutor::ParseLockNote(std::string(bytes)).pid < 0) __builtin_trap();
    return 0;
}
