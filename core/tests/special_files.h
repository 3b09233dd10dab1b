// Things other than text files put where a bank or the log should be.
#pragma once

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "core/textfile.h"

namespace tutor::testutil::special {

// Makes the thing in place of the file; returns false when this machine has none.
using Maker = bool (*)(const std::string& path);

inline bool makeFifo(const std::string& p) { return ::mkfifo(p.c_str(), 0600) == 0; }
inline bool makeSocket(const std::string& p) {
    int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    if (s < 0 || p.size() >= sizeof addr.sun_path) return false;
    std::memcpy(addr.sun_path, p.c_str(), p.size() + 1);
    const bool ok = ::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    ::close(s);  // the name stays behind, as a crashed server leaves it
    return ok;
}
inline bool linkTo(const char* device, const std::string& p) {
    return ::access(device, F_OK) == 0 && ::symlink(device, p.c_str()) == 0;
}
inline bool makeZero(const std::string& p) { return linkTo("/dev/zero", p); }
inline bool makeNull(const std::string& p) { return linkTo("/dev/null", p); }
inline bool makeSized(const std::string& p, std::uint64_t size) {
    int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const bool ok = fd >= 0 && ::ftruncate(fd, static_cast<off_t>(size)) == 0;  // sparse: no disk used
    if (fd >= 0) ::close(fd);
    return ok;
}
inline bool makeOverBound(const std::string& p) { return makeSized(p, tutor::kMaxBankBytes + 1); }

}  // namespace tutor::testutil::special
