// What owning a log file means on every system; each side closes its own way.
#include "core/platform_log.h"

namespace tutor::platform {

LogFile::~LogFile() {
    close();
}

LogFile::LogFile(LogFile&& other) noexcept : handle_(other.handle_), readable_(other.readable_) {
    other.handle_ = -1;
}

LogFile& LogFile::operator=(LogFile&& other) noexcept {
    if (this != &other) {
        close();
        handle_ = other.handle_;
        readable_ = other.readable_;
        other.handle_ = -1;
    }
    return *this;
}

}  // namespace tutor::platform
