// How many files this process holds open, to show that a handler that ends
// in an error leaves none behind.
#pragma once

#include <dirent.h>

#include <stdexcept>

namespace tutor::testutil {

// Entries of /proc/self/fd; the listing's own descriptor is counted each time.
inline int openDescriptors() {
    DIR* d = ::opendir("/proc/self/fd");
    if (!d) throw std::runtime_error("cannot list /proc/self/fd");
    int n = 0;
    while (const dirent* e = ::readdir(d))
        if (e->d_name[0] != '.') ++n;
    ::closedir(d);
    return n;
}

}  // namespace tutor::testutil
