// The topic loader on any bytes, traced and not (the same bank), then a whole
// run over what it accepted, answering each statement with the option the
// input's last byte picks.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/runs.h"
#include "core/tests/fake_view.h"
#include "fuzz/input_file.h"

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

// What the load ends in: "" or the error's message.
std::string load(const std::string& path, tutor::TopicBank& bank, tutor::BankTrace* trace) {
    try {
        tutor::ReadTopicBank(path, bank, trace);
    } catch (const tutor::IoError& e) {
        return e.what();
    } catch (const tutor::BankError& e) {
        return e.what();
    }
    return "";
}

bool same(const tutor::TopicBank& a, const tutor::TopicBank& b) {
    if (a.QuestionCount != b.QuestionCount || a.BlocksRead != b.BlocksRead) return false;
    for (int i = 1; i <= a.BlocksRead; ++i) {
        const tutor::TTest &x = a.Tests[i], &y = b.Tests[i];
        if (x.Question != y.Question || x.StatementCount != y.StatementCount || x.OptionCount != y.OptionCount)
            return false;
        for (int k = 1; k <= x.StatementCount && k <= tutor::kMaxStatements; ++k)
            if (x.Statements[k].Text != y.Statements[k].Text || x.Statements[k].Answer != y.Statements[k].Answer)
                return false;
        for (int j = 1; j <= x.OptionCount && j <= tutor::kMaxOptions; ++j)
            if (x.Options[j] != y.Options[j]) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& path = fuzz::inputFile(data, size);
    static tutor::TopicBank bank;
    Trace trace;
    const std::string traced = load(path, bank, &trace);
    // Untraced, a text's plain lines are joined in one go: the same bank.
    static tutor::TopicBank plain;
    if (load(path, plain, nullptr) != traced || !same(plain, bank)) __builtin_trap();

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
