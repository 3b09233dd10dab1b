// Loading of the theory text: one whole-file read, no window toolkit.
// Paths are file-system (UTF-8) paths; the text is Windows-1251 bytes.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/textfile.h"

namespace tutor {

// The theory file, relative to the working directory.
inline constexpr char kTheoryFilePath[] = "ЛОГИКА_общая теория.txt";

// The same bound as the banks': a larger file is not the theory text, and
// would fill the memory before the window showed.
inline constexpr std::uint64_t kMaxTheoryBytes = kMaxBankBytes;

// The file exists but cannot be opened or read. The message is UTF-8:
// Cannot open file "<full path>". <reason>
class TheoryFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// True when something other than a folder has this name; a socket or a
// FIFO counts, so that opening it reports why it is not readable.
bool theoryFileExists(const std::string& path);

// The whole contents. Never blocks on a FIFO; anything but a regular file
// of at most kMaxTheoryBytes is refused. Throws TheoryFileError.
std::string readTheoryFile(const std::string& path);

// CR LF, LF and a lone CR each end a line; a break at the very end adds no
// empty line. Ctrl+Z is an ordinary byte; the text ends at its first NUL.
std::vector<std::string> splitTheoryLines(std::string_view text);

// readTheoryFile then splitTheoryLines.
std::vector<std::string> loadTheoryLines(const std::string& path);

}  // namespace tutor
