// The results-log reader on any bytes: the in-memory parse, the chunked file
// reader and the threaded one must tell the same records and problems, in
// file order, with marks on the school scale.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/input_file.h"
#include "core/resultslog.h"

namespace {

struct Told : tutor::LogSink {
    std::vector<std::string> events;
    std::uint64_t lastRecord = 0;

    void record(const tutor::LogRecord& r) override {
        if (r.line <= lastRecord) __builtin_trap();  // records come in file order
        if (r.mark != 0 && (r.mark < 2 || r.mark > 5)) __builtin_trap();
        lastRecord = r.line;
        std::string e = "r" + std::to_string(r.line) + ":" + std::to_string(r.mark);
        for (std::string_view field : {r.surname, r.firstName, r.test, r.grade, r.date})
            e.append(1, '|').append(field);
        events.push_back(std::move(e));
    }
    void problem(const tutor::LogProblem& p) override {
        if (p.lastLine != 0 && p.lastLine < p.line) __builtin_trap();
        events.push_back("p" + std::to_string(int(p.kind)) + ":" + std::to_string(p.line) + "-" +
                         std::to_string(p.lastLine));
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Told parsed;
    tutor::ParseResultsLog(bytes, parsed);

    const std::string& path = fuzz::inputFile(data, size);
    Told read;
    tutor::ReadResultsLog(path, read);
    if (read.events != parsed.events) __builtin_trap();

    // Small windows cut the log into many pieces.
    std::vector<std::string> pieces;
    tutor::ReadResultsLogInPieces(
        path, [] { return std::make_unique<Told>(); },
        [&pieces](tutor::LogSink& sink) {
            for (std::string& e : static_cast<Told&>(sink).events) pieces.push_back(std::move(e));
        },
        {2, 64});
    if (pieces != parsed.events) __builtin_trap();
    return 0;
}
