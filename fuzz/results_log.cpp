// The results-log reader on any bytes: the in-memory parse and the file
// reader must tell the same records and problems, in file order, with marks
// on the school scale, and count the records by encoding as they came.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/cp1251.h"
#include "core/resultslog.h"
#include "fuzz/input_file.h"

namespace {

struct Told : tutor::LogSink {
    std::vector<std::string> events;
    std::uint64_t lastRecord = 0;
    tutor::LogEncodings counted;
    int encodingsCalls = 0;

    void record(const tutor::LogRecord& r) override {
        if (r.line <= lastRecord) __builtin_trap();  // records come in file order
        if (r.mark != 0 && (r.mark < 2 || r.mark > 5)) __builtin_trap();
        lastRecord = r.line;
        if (encodingsCalls != 0) __builtin_trap();  // told last
        ++(r.enc == tutor::LogEncoding::Utf8 ? counted.utf8 : counted.cp1251);
        if (!r.valid && r.enc != tutor::LogEncoding::Utf8) __builtin_trap();
        std::string e = "r" + std::to_string(r.line) + ":" + std::to_string(r.mark);
        for (std::string_view field : {r.surname, r.firstName, r.test, r.grade, r.date}) e.append(1, '|').append(field);
        events.push_back(std::move(e));
    }
    void problem(const tutor::LogProblem& p) override {
        if (p.lastLine != 0 && p.lastLine < p.line) __builtin_trap();
        events.push_back("p" + std::to_string(int(p.kind)) + ":" + std::to_string(p.line) + "-" +
                         std::to_string(p.lastLine));
    }
    void encodings(const tutor::LogEncodings& found) override {
        if (encodingsCalls++ != 0 || found.cp1251 != counted.cp1251 || found.utf8 != counted.utf8) __builtin_trap();
        events.push_back("e" + std::to_string(found.bom) + std::to_string(found.utf8Invalid));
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

    // Re-saved as UTF-8 by an editor, then appended to as before: each record
    // that was Windows-1251 is now there twice, once in each encoding.
    if (bytes.substr(0, 3) != "\xEF\xBB\xBF") {
        const std::string resaved = "\xEF\xBB\xBF" + tutor::cp1251::toUtf8(bytes) + "\r\n\r\n";
        Told mixed;
        tutor::ParseResultsLog(resaved + std::string(bytes), mixed);
        if (mixed.counted.utf8 != parsed.counted.cp1251 + parsed.counted.utf8 ||
            mixed.counted.cp1251 != parsed.counted.cp1251)
            __builtin_trap();
    }
    return 0;
}
