/*
 * Reads the theory file whole and cuts it into lines, turning platform error codes into one
 * exception type. Both fail overloads throw, so the code after a check runs only on success.
 */
#include "reference/theorytext.h"

#include <cerrno>
#include <cstring>

#include "core/paths.h"
#include "core/platform_files.h"

namespace tutor {

namespace {

[[noreturn]] void fail(const char* what, const std::string& path, const std::string& reason) {
    throw TheoryFileError(std::string("Cannot ") + what + " file \"" + FullPath(path) + "\". " + reason);
}

[[noreturn]] void fail(const char* what, const std::string& path, int err) {
    // A device, a FIFO or a folder has no whole text to load.
    if (err == platform::kNotRegularFile || err == EISDIR) fail("open", path, "Not a regular file");
    // Worded as a failed read whichever step found it, so the verb passed in is not used here.
    if (err == platform::kOverBound)
        fail("read", path,
             "It is larger than " + std::to_string(kMaxTheoryBytes / (1024 * 1024)) + " MiB (" +
                 std::to_string(kMaxTheoryBytes) + " bytes), the most the theory text may hold");
    fail(what, path, std::strerror(err));
}

}  // namespace

bool theoryFileExists(const std::string& path) {
    const platform::PathKind kind = platform::pathKind(path);
    return kind != platform::PathKind::None && kind != platform::PathKind::Folder;
}

std::string readTheoryFile(const std::string& path) {
    // Non-blocking, so a FIFO without a writer cannot hang the window.
    platform::InputFile file;
    // open takes the bound, and zero from either call means success.
    if (const int err = file.open(path, kMaxTheoryBytes)) fail("open", path, err);
    std::string text;
    if (const int err = file.readRest(text)) fail("read", path, err);
    return text;
}
std::vector<std::string> splitTheoryLines(std::string_view text) {
    // Without a NUL, find gives npos and the whole text stays.
    text = text.substr(0, text.find('\0'));
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\r' && c != '\n') continue;
        lines.emplace_back(text.substr(start, i - start));
        // Steps over the LF of a CR LF, which would otherwise end a second, empty line.
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    // After "a\r\n" start is 3, the size, so nothing is added; after "a\nb" it is 2 and "b" is
    // added.
    if (start < text.size()) lines.emplace_back(text.substr(start));
    return lines;
}

std::vector<std::string> loadTheoryLines(const std::string& path) {
    return splitTheoryLines(readTheoryFile(path));
}

}  // namespace tutor
