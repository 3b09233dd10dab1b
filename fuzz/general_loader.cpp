// The general-test loader on any bytes: a table or a refusal, nothing else.
#include <cstddef>
#include <cstdint>

#include "core/runs.h"
#include "fuzz/input_file.h"

namespace {

struct Trace : tutor::BankTrace {
    tutor::LineNo last = 0;
    void line(tutor::LineNo lineNo, tutor::LineRole, int, int, const std::string&) override {
        if (lineNo < last) __builtin_trap();  // lines are met in file order
        last = lineNo;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& path = fuzz::inputFile(data, size);
    static tutor::GeneralTestTable table;
    Trace trace;
    try {
        tutor::ReadGeneralBank(path, table, &trace);
    } catch (const tutor::IoError&) {
    } catch (const tutor::BankError&) {}
    return 0;
}
