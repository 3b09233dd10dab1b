// One writer of the results log as a program of its own, on any system:
// started side by side on one log, the writers show that every record stays
// whole (./windows test runs two under Wine).
//   log_append LOG OUTBOX NAME COUNT   appends COUNT records for student NAME;
//                                      exits with how many were not written
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/runs.h"
#include "core/tests/fake_view.h"

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: log_append LOG OUTBOX NAME COUNT\n");
        return 255;
    }
    tutor::fake::View view;
    tutor::TestRuns runs(view);
    runs.setResultsLogPath(argv[1]);
    runs.setOutboxFolder(argv[2]);
    view.surname = argv[3];
    const int count = std::atoi(argv[4]);
    int failed = 0;
    for (int r = 0; r < count; ++r) {
        view.firstName = "R" + std::to_string(r);
        const tutor::SaveReport report = runs.SaveResult("T", "G");
        if (report.outcome != tutor::SaveReport::Outcome::Written && failed++ == 0)
            std::fprintf(stderr, "%s: %s\n", argv[3], report.message.c_str());
    }
    return failed > 255 ? 255 : failed;
}
