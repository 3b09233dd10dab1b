// The theory reader: the whole-file load and the line split on any bytes.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fuzz/input_file.h"
#include "reference/theorytext.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& path = fuzz::inputFile(data, size);
    std::vector<std::string> lines;
    try {
        lines = tutor::loadTheoryLines(path);
    } catch (const tutor::TheoryFileError&) {
        __builtin_trap();  // a regular file is always read
    }
    // Every byte before the first NUL is in a line or is a line break.
    const std::size_t text = ::strnlen(reinterpret_cast<const char*>(data), size);
    std::size_t kept = 0;
    for (const std::string& l : lines) {
        if (l.find_first_of("\r\n") != std::string::npos) __builtin_trap();
        kept += l.size();
    }
    if (kept > text) __builtin_trap();
    return 0;
}
