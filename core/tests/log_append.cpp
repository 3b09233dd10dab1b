// One writer of the results log as a program of its own, on any system:
// started side by side on one log, the writers show that every record stays
// whole (./windows test runs two under Wine).
//   log_append LOG NAME COUNT   appends COUNT records for student NAME;
//                               exits with how many failed (at most 255)
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/runs.h"
#include "core/tests/fake_view.h"
#include "core/textfile.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: log_append LOG NAME COUNT\n");
        return 255;
    }
    tutor::fake::View view;
    tutor::TestRuns runs(view);
    runs.setResultsLogPath(argv[1]);
    view.surname = argv[2];
    const int count = std::atoi(argv[3]);
    int failed = 0;
    for (int r = 0; r < count; ++r) {
        view.firstName = "R" + std::to_string(r);
        try {
            runs.SaveResult("T", "G");
        } catch (const tutor::IoError& e) {
            if (failed++ == 0) std::fprintf(stderr, "%s: %s\n", argv[2], e.what());
        }
    }
    return failed > 255 ? 255 : failed;
}
