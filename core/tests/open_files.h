// How many files this process holds open, to show that a handler that ends
// in an error leaves none behind.
#pragma once

#include "testsupport/system.h"

namespace tutor::testutil {

// Descriptors on Linux, handles on Windows; -1 where the system does not
// tell (Wine), and the count is not checked there.
inline int openDescriptors() {
    return sys::openFiles();
}
inline bool openFilesCounted() {
    return sys::openFiles() >= 0;
}

}  // namespace tutor::testutil
