// A FIFO, a socket, a device or an over-sized file in place of a bank: the
// menu command gives its error at once and the test on screen goes on.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/runs.h"
#include "core/tests/fake_view.h"
#include "core/tests/general_bank.h"
#include "core/tests/log_check.h"
#include "core/tests/special_files.h"
#include "core/texts.h"
#include "testsupport/temp_dir.h"

using namespace tutor::testutil;
using namespace tutor::testutil::special;

namespace {

// make returns false where the system cannot create such a file, and the test is then skipped.
// code is what the thrown IoError must carry.
struct InPlace {
    const char* name;
    Maker make;
    int code;
};
void PrintTo(const InPlace& c, std::ostream* os) {
    *os << c.name;
}

class SpecialBanks : public ::testing::TestWithParam<InPlace> {
protected:
    // The general test on question 3, its answer clicked and the delay half run.
    void SetUp() override {
        // Empty at the start, so the one record found at the end can only come from this test.
        runs.setResultsLogPath(dir.write("log.txt", ""));
        runs.N3Click(dir.write("bank.txt", generalBank()));
        for (int q = 1; q <= 2; ++q) {
            view.click(runs, rightSlot(q));
            view.elapse(runs, tutor::TimerId::Timer2);
        }
        // Unlike the two questions before, the timer gets one direct tick and is not run out, so
        // question 3 is still open when the bad bank is loaded.
        view.click(runs, rightSlot(3));
        runs.Timer2Timer();
    }
    // Returning without an exception is a failure too. An exception of another type is not caught
    // here and fails the test.
    void expectRefused(const std::function<void()>& load) {
        try {
            load();
            ADD_FAILURE() << "loaded";
        } catch (const tutor::IoError& e) {
            EXPECT_EQ(e.code(), GetParam().code) << e.what();
        }
    }
    // The test goes on where it was, and is logged under its own name.
    void expectTestGoesOn() {
        EXPECT_EQ(runs.state().TestName, tutor::texts::kGeneralTestName);
        EXPECT_EQ(runs.state().QuestionNo, 3);
        EXPECT_TRUE(view.timer(tutor::TimerId::Timer2).enabled);
        // The tick that was still due. Two earlier right answers and this one make 3, so a refused
        // load that cleared the score would be noticed.
        runs.Timer2Timer();
        EXPECT_EQ(runs.state().Score, 3);
        // Three visible buttons mean that a question is on screen, so this answers whatever is
        // left without knowing the number of questions.
        while (view.visibleButtons() == 3) {
            view.click(runs, rightSlot(runs.state().QuestionNo));
            view.elapse(runs, tutor::TimerId::Timer2);
        }
        ASSERT_EQ(view.boxes.size(), 1u);
        std::vector<LogRecord> records;
        ASSERT_TRUE(wholeRecords(dir.read("log.txt"), "", &records));
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].test, tutor::texts::kGeneralTestName);
    }

    TempDir dir;
    tutor::fake::View view;
    // Declared after view because it is built on it: members are constructed in this order and
    // destroyed in reverse.
    tutor::TestRuns runs{view};
};

TEST_P(SpecialBanks, GeneralBank) {
    const std::string path = dir / "special.txt";
    if (!GetParam().make(path)) GTEST_SKIP() << "cannot make it here";
    expectRefused([&] { runs.N3Click(path); });
    expectTestGoesOn();
}

TEST_P(SpecialBanks, TopicBanks) {
    for (const tutor::TopicVariant& v : tutor::kTopicVariants) {
        const std::string path = dir / (std::string("special") + (v.conceptTopic ? "C" : "J"));
        // The path depends on the topic only, so variants of one topic share it, and the file of
        // an earlier pass must go before make().
        std::filesystem::remove(path);
        if (!GetParam().make(path)) GTEST_SKIP() << "cannot make it here";
        expectRefused([&] { runs.LoadTasks(v.testName, path, v.conceptTopic); });
    }
    // Checked once, after all the refusals, so they must not add up to a change either.
    expectTestGoesOn();
}

INSTANTIATE_TEST_SUITE_P(InPlaceOfABank, SpecialBanks,
                         ::testing::Values(InPlace{"Fifo", makeFifo, tutor::kAccessDenied},
                                           InPlace{"Socket", makeSocket, tutor::kAccessDenied},
                                           InPlace{"DevZero", makeZero, tutor::kAccessDenied},
                                           InPlace{"OverBound", makeOverBound, tutor::kFileTooLarge}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
