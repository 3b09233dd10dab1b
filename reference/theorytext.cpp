#include "reference/theorytext.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tutor {

namespace {

std::string fullPath(const std::string& path)
{
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::absolute(path, ec);
    return ec ? path : full.string();
}

[[noreturn]] void fail(const char* what, const std::string& path, const char* reason)
{
    throw TheoryFileError(std::string("Cannot ") + what + " file \"" + fullPath(path) + "\". " +
                          reason);
}

// Closes on every path out of readTheoryFile, the throwing ones included.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

}  // namespace

bool theoryFileExists(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

std::string readTheoryFile(const std::string& path)
{
    // Non-blocking, so a FIFO without a writer cannot hang the window.
    const Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0)
        fail("open", path, std::strerror(errno));

    struct stat st;
    if (::fstat(fd.get(), &st) != 0)
        fail("open", path, std::strerror(errno));
    // A device or FIFO has no whole text to load.
    if (!S_ISREG(st.st_mode))
        fail("open", path, "Not a regular file");

    std::string text;
    if (st.st_size > 0)
        text.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n > 0) {
            text.append(buffer, static_cast<std::size_t>(n));
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            fail("read", path, std::strerror(errno));
        }
    }
    return text;
}

std::vector<std::string> splitTheoryLines(std::string_view text)
{
    text = text.substr(0, text.find('\0'));
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\r' && c != '\n')
            continue;
        lines.emplace_back(text.substr(start, i - start));
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.emplace_back(text.substr(start));
    return lines;
}

std::vector<std::string> loadTheoryLines(const std::string& path)
{
    return splitTheoryLines(readTheoryFile(path));
}

}  // namespace tutor
