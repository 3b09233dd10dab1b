// The text-file reader driven by the input itself: its first byte chooses the
// order of line and integer reads over the rest.
#include <cstddef>
#include <cstdint>

#include "input_file.h"
#include "textfile.h"

namespace {

struct Observer : tutor::ReadObserver {
    tutor::LineNo lastCR = 0, lastZ = 0;
    void loneCR(tutor::LineNo n) override {
        if (n < lastCR) __builtin_trap();
        lastCR = n;
    }
    void ctrlZInside(tutor::LineNo n) override {
        if (n < lastZ) __builtin_trap();
        lastZ = n;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const unsigned ops = data[0];
    const std::string& path = fuzz::inputFile(data + 1, size - 1);
    tutor::TestFile f;
    Observer seen;
    if (ops & 1) f.setObserver(&seen);
    f.openRead(path);
    std::size_t taken = 0;
    for (unsigned i = 0; i < 4 * size + 8; ++i) {
        const tutor::LineNo before = f.lineNo();
        const bool atEnd = f.eof();
        try {
            if ((ops >> (1 + i % 7)) & 1) f.readIntLine();
            else taken += f.readLine().size();
        } catch (const tutor::IoError& e) {
            if (e.code() != tutor::kInvalidNumeric) __builtin_trap();
        }
        if (f.lineNo() < before || f.lastLineNo() > f.lineNo()) __builtin_trap();
        if (atEnd && f.lineNo() == before && f.eof()) break;  // nothing more to take
    }
    if (taken > size) __builtin_trap();  // no byte is read twice
    f.close();
    return 0;
}
