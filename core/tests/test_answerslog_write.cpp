// The answers log as the runs write it: one whole record per finished test
// beside the results log, and never a test stopped or a grade hidden by it.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/answerslog.h"
#include "core/outbox.h"
#include "core/runs.h"
#include "core/tests/fake_view.h"
#include "core/tests/general_bank.h"
#include "core/tests/log_check.h"
#include "core/tests/special_files.h"
#include "core/texts.h"
#include "testsupport/cp1251.h"
#include "testsupport/temp_dir.h"

using tutor::TimerId;
using namespace tutor::testutil;

namespace {

// Keeps the records and problems and drops the line numbers. `encoding` isn't overridden, so the
// sink's own version takes that call.
struct Read : tutor::AnswersSink {
    std::vector<tutor::TestAnswers> records;
    std::vector<tutor::AnswersProblem> problems;
    void record(const tutor::TestAnswers& a, std::uint64_t) override { records.push_back(a); }
    void problem(const tutor::AnswersProblem& p) override { problems.push_back(p); }
};

// Sets up a results log, an outbox and a run on a fake window in one scratch folder. The order of
// the members matters: `runs` refers to `view`, and `log` and `answers` are built from `dir`, so
// these must be constructed first and destroyed last.
class AnswersWriting : public ::testing::Test {
protected:
    TempDir dir;
    tutor::fake::View view;
    tutor::TestRuns runs{view};
    std::string log = dir.write("Список.txt", "");
    // This is a path only; no file is made for it, while the results log above exists from the
    // start. Tests that need the answers log to exist beforehand write it themselves.
    std::string answers = dir / tutor::kAnswersLogName;

    AnswersWriting() {
        // The answers log isn't named here: its place follows from that of the results log, in the
        // same folder.
        runs.setResultsLogPath(log);
        runs.setOutboxFolder(dir / "outbox");
    }
    // Looks into the outbox folder through a new `Outbox`, so it sees what is on disk, not what
    // the run remembers. It asks for `answers` alone; a result waiting for the results log doesn't
    // count.
    std::size_t waiting() const { return tutor::Outbox(dir / "outbox").waiting(answers).size(); }

    // Answers the first `right` questions correctly and the rest wrongly. The delay has to run out
    // after each click, since the next question is shown only then; after the last one the test
    // ends and is saved.
    void takeGeneralTest(int right) {
        runs.N3Click(dir.write("bank.txt", generalBank()));
        for (int q = 1; q <= tutor::kGeneralQuestions; ++q) {
            view.click(runs, q <= right ? rightSlot(q) : wrongSlot(q));
            view.elapse(runs, TimerId::Timer2);
        }
    }
    void takeTopicTask() {
        // One task with two statements, "s1" answered by "a" and "s2" by "b", and the two options
        // a and b. Choosing slot 1 both times makes the first right and the second wrong, so such
        // a run ends with 1 right statement.
        runs.LoadTasks("T", dir.write("t.txt", "1\r\nQ\r\n-\r\n2\r\ns1.a\r\ns2.b\r\n2\r\na\r\nb\r\n\r\n"), false);
        for (int slot : {1, 1}) {
            view.click(runs, slot);
            view.elapse(runs, TimerId::Timer1);
        }
    }
    // Reads through `answers`, which a test may point elsewhere. An unreadable file throws and
    // fails the test.
    Read read() const {
        Read r;
        tutor::ReadAnswersLog(answers, r);
        return r;
    }
    // The results log holds exactly one record per test, as before.
    void expectResultsLog(std::size_t tests) const {
        std::vector<LogRecord> records;
        EXPECT_TRUE(wholeRecords(TempDir::slurp(log), "", &records));
        EXPECT_EQ(records.size(), tests);
    }
};

TEST_F(AnswersWriting, EachFinishedTestAppendsOneRecordBesideTheResultsLog) {
    // Without this check the one after the test would prove nothing: it has to be the first record
    // that creates the file.
    ASSERT_FALSE(std::filesystem::exists(tutor::FsPath(answers)));
    takeGeneralTest(18);
    ASSERT_TRUE(std::filesystem::exists(tutor::FsPath(answers))) << "made with its first record";
    // Compared byte for byte with the record of the run's last finished test, so the new file has
    // neither a heading of its own nor anything after the record.
    EXPECT_EQ(TempDir::slurp(answers), tutor::AnswersRecord(*runs.lastFinished()));
    takeTopicTask();
    const Read r = read();
    EXPECT_TRUE(r.problems.empty());
    ASSERT_EQ(r.records.size(), 2u);
    EXPECT_EQ(r.records[0].testName, tutor::texts::kGeneralTestName);
    EXPECT_EQ(r.records[0].statementsRight(), 18);
    EXPECT_EQ(r.records[1].testName, "T");
    EXPECT_TRUE(r.records[1].topic);
    EXPECT_EQ(r.records[1].statementsRight(), 1);
    expectResultsLog(2);
    // One grade box per test: writing the answers shows no box of its own.
    EXPECT_EQ(view.boxes.size(), 2u);
}

TEST_F(AnswersWriting, AnExistingLogIsAppendedTo) {
    // Text that isn't a record, to show that the save doesn't examine or rewrite what the file
    // already holds.
    const std::string earlier = "earlier\r\n\r\n";
    dir.write(tutor::kAnswersLogName, earlier);
    takeTopicTask();
    const std::string bytes = TempDir::slurp(answers);
    EXPECT_EQ(bytes.substr(0, earlier.size()), earlier);
    // The new record starts right where the old bytes end, with nothing put between them.
    EXPECT_EQ(bytes.substr(earlier.size()), tutor::AnswersRecord(*runs.lastFinished()));
}

// Where the answers cannot go, the test still ends with its grade box, its
// results record and its review.
struct Unwritable {
    const char* name;
    // Puts something at the path of the answers log that can't be appended to. It may skip the
    // test if the system can't provide it.
    void (*make)(const TempDir& dir, const std::string& answers);
};

class AnswersLogUnwritable : public AnswersWriting, public ::testing::WithParamInterface<Unwritable> {};

TEST_P(AnswersLogUnwritable, TheTestEndsAsEverAndTheAnswersWait) {
    GetParam().make(dir, answers);
    // GTEST_SKIP returns from the function it stands in, here the `make` of the case. Without this
    // line the test would go on with an answers log that can be written, and fail.
    if (IsSkipped()) return;
    takeTopicTask();
    ASSERT_EQ(view.boxes.size(), 1u);
    EXPECT_EQ(view.boxes[0].second, tutor::texts::kYourResult + runs.state().Grade);
    EXPECT_TRUE(view.errors.empty()) << "the answers log is not the student's concern";
    EXPECT_EQ(view.reviews.size(), 1u);
    expectResultsLog(1);
    EXPECT_FALSE(runs.testUnderWay());
    // The record isn't lost: it lies in the outbox for a later save.
    EXPECT_EQ(waiting(), 1u);
}

// The cases fail at different moments, some when the file is opened and one when it is written.
// Their lambdas capture nothing, which lets them turn into the plain function pointer of
// `Unwritable`.
INSTANTIATE_TEST_SUITE_P(Cases, AnswersLogUnwritable,
                         ::testing::Values(Unwritable{"AFolderInItsPlace",
                                                      [](const TempDir&, const std::string& a) {
                                                          // The name exists but is a folder, so opening it for
                                                          // writing fails.
                                                          std::filesystem::create_directory(tutor::FsPath(a));
                                                      }},
                                           // Mode bits do not stop root; a read-only sysfs attribute (where the
                                           // machine has one) stops everyone.
                                           Unwritable{"ReadOnly",
                                                      [](const TempDir&, const std::string& a) {
                                                          namespace special = tutor::testutil::special;
                                                          // The second link is tried only when the first can't
                                                          // be made, and the case is skipped only when both
                                                          // fail.
                                                          if (!special::linkTo("/sys/kernel/uevent_seqnum", a) &&
                                                              !special::linkTo("/proc/version", a))
                                                              GTEST_SKIP()
                                                                  << "no read-only system file to link to here";
                                                      }},
                                           Unwritable{"DiskFull",
                                                      [](const TempDir&, const std::string& a) {
                                                          // /dev/full can be opened, and then each write fails
                                                          // for lack of space, so this case reaches the error
                                                          // after a successful open.
                                                          if (!tutor::testutil::special::linkTo("/dev/full", a))
                                                              GTEST_SKIP() << "no /dev/full here";
                                                      }},
                                           Unwritable{"AFifoInItsPlace",
                                                      [](const TempDir&, const std::string& a) {
                                                          // Opening a FIFO for writing normally blocks until
                                                          // there is a reader, and there is none here. A save
                                                          // that simply opened the path would hang the test
                                                          // instead of failing it.
                                                          if (!tutor::testutil::sys::makeFifo(a))
                                                              GTEST_SKIP() << "no FIFOs here";
                                                      }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnswersWriting, AnswersKeptForALaterSaveGoFirst) {
    // The folder of the answers log is missing for the first test only.
    const std::string folder = dir / "answers";
    // The member is changed as well as the run's setting, because `waiting` and `read` both look
    // at the member.
    answers = folder + "/" + tutor::kAnswersLogName;
    runs.setAnswersLogPath(answers);
    takeGeneralTest(3);
    EXPECT_EQ(view.boxes.size(), 1u);
    EXPECT_EQ(waiting(), 1u);
    // From here on the path can be written. The next save has to deliver the kept record as well
    // as its own.
    std::filesystem::create_directory(tutor::FsPath(folder));
    takeTopicTask();
    EXPECT_EQ(waiting(), 0u);
    const Read r = read();
    ASSERT_EQ(r.records.size(), 2u);
    // The order in the log is that of the tests: the general one, which waited, stands before the
    // topic one whose save delivered it.
    EXPECT_EQ(r.records[0].testName, tutor::texts::kGeneralTestName);
    EXPECT_EQ(r.records[1].testName, "T");
    expectResultsLog(2);
}

TEST_F(AnswersWriting, AnswersKeptAreDeliveredAtStart) {
    std::filesystem::create_directory(tutor::FsPath(answers));  // a folder in its place
    takeTopicTask();
    ASSERT_EQ(waiting(), 1u);
    // Clears the obstacle and leaves an empty log, so the record found at the end can only have
    // come from the outbox.
    std::filesystem::remove(tutor::FsPath(answers));
    dir.write(tutor::kAnswersLogName, "");
    tutor::fake::View otherView;
    // A second run with its own window plays the program's next start. It shares nothing with the
    // first but the folder on disk, and needs both paths set before it can deliver.
    tutor::TestRuns next(otherView);
    next.setResultsLogPath(log);
    next.setOutboxFolder(dir / "outbox");
    next.DeliverWaitingAnswers();
    EXPECT_EQ(waiting(), 0u);
    EXPECT_EQ(read().records.size(), 1u);
}

TEST_F(AnswersWriting, TakesTheLockOfItsOwnLog) {
    // A writer on another computer holds the answers log (a fresh lock
    // file); the results log beside it is free.
    dir.write(tutor::kAnswersLogName, "");
    // The temporary stream is destroyed at the end of the statement, so the lock file is written
    // and closed before the test begins.
    std::ofstream(tutor::ResultsLockPath(answers)) << "busy";
    const auto start = std::chrono::steady_clock::now();
    takeTopicTask();
    // The save waits out the full lock time before it gives up. The answers log then stays empty
    // and the record goes to the outbox, while the results log, which has its own lock, gets its
    // record.
    EXPECT_GE(std::chrono::steady_clock::now() - start, tutor::kResultsLockWait);
    EXPECT_EQ(TempDir::slurp(answers), "");
    EXPECT_EQ(waiting(), 1u);
    expectResultsLog(1);
    EXPECT_EQ(view.boxes.size(), 1u);
}

}  // namespace
