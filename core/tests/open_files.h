// How many files this process holds open, to show that a handler that ends
// in an error leaves none behind.
#pragma once

#include "testsupport/system.h"

namespace tutor::testutil {

// Descriptors on Linux, handles on Windows.
inline int openDescriptors() { return sys::openFiles(); }

}  // namespace tutor::testutil
