// Points the user's state folder (where the outbox lives) at a scratch
// folder for the whole test program, so no test keeps records in the home of
// whoever runs the tests. Include it in one file of a test program.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

namespace tutor::testutil {

class ScratchStateHome {
public:
    ScratchStateHome() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "tutor-state-XXXXXX").string();
        if (::mkdtemp(tmpl.data())) {
            path_ = tmpl;
            ::setenv("XDG_STATE_HOME", path_.c_str(), 1);
        }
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
