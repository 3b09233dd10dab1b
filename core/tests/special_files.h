// Things other than text files put where a bank or the log should be.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/textfile.h"
#include "testsupport/system.h"

namespace tutor::testutil::special {

// Thrown by a case whose file this system cannot make: the test skips.
struct NotOnThisSystem {};

// Makes the thing in place of the file; returns false when this machine has none.
using Maker = bool (*)(const std::string& path);

inline bool makeFifo(const std::string& p) {
    return sys::makeFifo(p);
}
inline bool makeSocket(const std::string& p) {
    return sys::makeSocket(p);
}
inline bool linkTo(const char* device, const std::string& p) {
    std::error_code ec;
    return std::filesystem::exists(device, ec) && sys::makeLink(device, p);
}
inline bool makeZero(const std::string& p) {
    return linkTo("/dev/zero", p);
}
inline bool makeNull(const std::string& p) {
    return linkTo("/dev/null", p);
}
inline bool makeSized(const std::string& p, std::uint64_t size) {
    std::ofstream(p, std::ios::binary | std::ios::trunc);
    std::error_code ec;
    std::filesystem::resize_file(p, size, ec);  // sparse where the file system can: no disk used
    return !ec;
}
inline bool makeOverBound(const std::string& p) {
    return makeSized(p, tutor::kMaxBankBytes + 1);
}

}  // namespace tutor::testutil::special
