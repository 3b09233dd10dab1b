// Saves COUNT records to LOG as the program does at the end of a test, the
// surname NAME and the first name R<n>, and prints how they ended:
//   log_writer LOG OUTBOX NAME COUNT [ROOM]
// With ROOM the log may grow by only that many bytes at each save (as on a
// full disk), so that each write is cut short or refused.
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdio>
#include <string>

#include "core/runs.h"
#include "core/texts.h"

namespace {

// The main window as far as a save needs it.
class Window : public tutor::RunView {
public:
    std::string surname, firstName;
    std::string lastFailure;

    void setLabelCaption(tutor::LabelId, const std::string&) override {}
    void setLabelWidth(tutor::LabelId, int) override {}
    int labelWidth(tutor::LabelId) const override { return 0; }
    void setLabelLeft(tutor::LabelId, int) override {}
    void setLabelVisible(tutor::LabelId, bool) override {}
    void setDiagramVisible(bool) override {}
    int clientWidth() const override { return 1280; }
    void createOptionButton(int, int, int, int, const std::string&, tutor::ClickHandler) override {}
    void hideOptionButton(int) override {}
    bool optionButtonChecked(int) const override { return false; }
    void setTimerEnabled(tutor::TimerId, bool) override {}
    int timerTag(tutor::TimerId) const override { return 0; }
    void setTimerTag(tutor::TimerId, int) override {}
    void showResultBox(tutor::BoxKind, const std::string&) override {}
    void showSaveFailure(const std::string& message) override { lastFailure = message; }
    void showProgress(const tutor::RunProgress&) override {}
    void hideProgress() override {}
    void showReview(const tutor::TestAnswers&) override {}
    std::string studentSurname() const override { return surname; }
    std::string studentFirstName() const override { return firstName; }
    std::string currentDate() const override { return "30.12.2026"; }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5 && argc != 6) {
        std::fprintf(stderr, "usage: log_writer LOG OUTBOX NAME COUNT [ROOM]\n");
        return 2;
    }
    const std::string log = argv[1];
    const int count = std::stoi(argv[4]);
    const long room = argc == 6 ? std::stol(argv[5]) : -1;
    if (room >= 0) std::signal(SIGXFSZ, SIG_IGN);
    Window window;
    window.surname = argv[3];
    tutor::TestRuns runs(window);
    runs.setResultsLogPath(log);
    runs.setOutboxFolder(argv[2]);
    int written = 0, kept = 0, lost = 0;
    for (int n = 0; n < count; ++n) {
        window.firstName = "R" + std::to_string(n);
        if (room >= 0) {
            struct stat st {};
            ::stat(log.c_str(), &st);
            const rlimit lim{static_cast<rlim_t>(st.st_size + room), RLIM_INFINITY};
            ::setrlimit(RLIMIT_FSIZE, &lim);
        }
        switch (runs.SaveResult(tutor::texts::kGeneralTestName, tutor::texts::kGradeGood).outcome) {
            case tutor::SaveReport::Outcome::Written:
                ++written;
                break;
            case tutor::SaveReport::Outcome::Kept:
                ++kept;
                break;
            case tutor::SaveReport::Outcome::Lost:
                ++lost;
                break;
        }
    }
    std::printf("%s written %d kept %d lost %d\n", argv[3], written, kept, lost);
    if (!window.lastFailure.empty()) std::fprintf(stderr, "%s: %s\n", argv[3], window.lastFailure.c_str());
    return 0;
}
