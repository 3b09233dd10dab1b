// The topic loader on any bytes, then a whole run over what it accepted,
// answering each statement with the option the input's last byte picks.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "../testing/tests/fake_view.h"
#include "input_file.h"
#include "runs.h"

namespace {

// The lines of one block past the limit are told before the bank is refused.
struct Trace : tutor::BankTrace {
    void line(tutor::LineNo lineNo, tutor::LineRole, int block, int index, const std::string&) override {
        if (lineNo < 1 || block < 0 || block > tutor::kMaxTopicQuestions + 1 || index < 0) __builtin_trap();
    }
};

// A log of its own, emptied for each input.
const std::string& logFile() {
    static const std::string path = [] {
        std::string dir = (std::filesystem::temp_directory_path() / "fuzz-log-XXXXXX").string();
        if (!::mkdtemp(dir.data())) std::abort();
        return dir + "/log.txt";
    }();
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    std::fclose(f);
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& path = fuzz::inputFile(data, size);
    static tutor::TopicBank bank;
    Trace trace;
    try {
        tutor::ReadTopicBank(path, bank, &trace);
    } catch (const tutor::IoError&) {
    } catch (const tutor::BankError&) {
    }

    tutor::fake::View view;
    tutor::TestRuns runs(view);
    runs.setResultsLogPath(logFile());
    try {
        runs.LoadTasks("T", path, size % 2 == 0);
    } catch (const tutor::IoError&) {
        return 0;
    } catch (const tutor::BankError&) {
        return 0;
    }
    const int pick = size > 0 ? data[size - 1] % tutor::kMaxOptions + 1 : 1;
    // Every statement takes one click and one delay; the bound only guards
    // against a run that never ends.
    for (int step = 0; view.boxes.empty() && step < 200; ++step) {
        view.click(runs, pick <= view.visibleButtons() ? pick : 1);
        view.elapse(runs, tutor::TimerId::Timer1);
    }
    if (view.boxes.size() != 1) __builtin_trap();
    return 0;
}
