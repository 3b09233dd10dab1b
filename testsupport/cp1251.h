// Test texts are written in UTF-8; the program reads and writes Windows-1251.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "core/cp1251.h"

namespace tutor::testutil {

// The Windows-1251 bytes of a UTF-8 text. A character the encoding cannot
// hold throws: a test must not pass on a '?' that stands for it.
inline std::string cp1251(std::string_view utf8) {
    bool exact = true;
    std::string bytes = tutor::cp1251::fromUtf8(utf8, &exact);
    if (!exact) throw std::invalid_argument("not Windows-1251: " + std::string(utf8));
    return bytes;
}

inline std::string fromCp1251(std::string_view bytes) {
    return tutor::cp1251::toUtf8(bytes);
}

}  // namespace tutor::testutil
