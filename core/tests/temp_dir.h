// The scratch folder of testsupport/, and UTF-8 to Windows-1251 for writing
// expected bytes readably.
#pragma once

#include <iconv.h>

#include <stdexcept>
#include <string>

#include "testsupport/temp_dir.h"

namespace tutor::testutil {

// UTF-8 text as the Windows-1251 bytes the program reads and writes.
inline std::string cp1251(const std::string& utf8) {
    iconv_t cd = ::iconv_open("CP1251", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("no CP1251 converter");
    std::string in = utf8, out(utf8.size(), '\0');
    char* ip = in.data();
    char* op = out.data();
    std::size_t il = in.size(), ol = out.size();
    std::size_t rc = ::iconv(cd, &ip, &il, &op, &ol);
    ::iconv_close(cd);
    if (rc == static_cast<std::size_t>(-1)) throw std::runtime_error("not CP1251: " + utf8);
    out.resize(out.size() - ol);
    return out;
}

}  // namespace tutor::testutil
