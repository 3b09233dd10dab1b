// The teachers' checker on any bytes, as a general and as a topic bank, with
// both of its report forms.
#include <cstddef>
#include <cstdint>

#include "checker/bankcheck.h"
#include "fuzz/input_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& path = fuzz::inputFile(data, size);
    for (bankcheck::Kind kind : {bankcheck::Kind::General, bankcheck::Kind::Topic}) {
        const bankcheck::FileReport report = bankcheck::CheckFile(path, kind);
        const std::string json = bankcheck::JsonLine(report);
        if (json.empty() || json.back() != '\n') __builtin_trap();
        bankcheck::TextLines(report);
    }
    return 0;
}
