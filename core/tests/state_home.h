// Points the user's state folder (where the outbox lives) at a scratch
// folder for the whole test program, so no test keeps records in the home of
// whoever runs the tests. Include it in one file of a test program.
#pragma once

#include <filesystem>
#include <string>

#include "testsupport/system.h"

namespace tutor::testutil {

class ScratchStateHome {
public:
    ScratchStateHome() : path_(sys::makeScratchFolder("tutor-state-")) {
        sys::setEnvironment(sys::stateFolderVariable(), path_);
    }
    ~ScratchStateHome() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Before any test, and in every child process the tests fork.
inline ScratchStateHome scratchStateHome;

}  // namespace tutor::testutil
