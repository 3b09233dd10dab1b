// A handler that ends in an I/O error or a refusal leaves no file open, nor
// does a save that the log did not take.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/runs.h"
#include "core/tests/fake_view.h"
#include "core/tests/general_bank.h"
#include "core/tests/open_files.h"
#include "core/tests/special_files.h"
#include "testsupport/temp_dir.h"

using namespace tutor::testutil;

namespace {

// One way to make a handler fail. `run` lets its exception out, and the test turns that into a
// code to compare.
struct FailingHandler {
    const char* name;
    std::function<void(tutor::TestRuns&, const TempDir&)> run;
    int code;  // the I/O error's runtime code; 0 for a refusal
};
// GoogleTest finds this by argument-dependent lookup and prints the case by name instead of
// dumping the object's bytes.
void PrintTo(const FailingHandler& c, std::ostream* os) {
    *os << c.name;
}

class FilesClosed : public ::testing::TestWithParam<FailingHandler> {};

TEST_P(FilesClosed, AfterTheHandlerFails) {
    if (!openFilesCounted()) GTEST_SKIP() << "this system does not count open files";
    const FailingHandler& c = GetParam();
    TempDir dir;
    tutor::fake::View view;
    tutor::TestRuns runs(view);
    runs.setResultsLogPath(dir.write("log.txt", ""));
    // Counted after the folder, the log and the run are set up, so a difference at the end comes
    // from the handler.
    const int before = openDescriptors();
    // No case expects -1, so a handler that returns without failing is caught by the comparison
    // below.
    int code = -1;
    try {
        c.run(runs, dir);
    } catch (const tutor::IoError& e) {
        code = e.code();
    } catch (const tutor::BankError&) {
        code = 0;
    } catch (const special::NotOnThisSystem&) {
        GTEST_SKIP() << "this system cannot make the file of " << c.name;
    }
    EXPECT_EQ(code, c.code);
    // The exception has been caught and its stack unwound by now, but `runs` still exists. A file
    // it held open would still be counted here.
    EXPECT_EQ(openDescriptors(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Handlers, FilesClosed,
    ::testing::Values(FailingHandler{"ShortGeneralBank",
                                     [](tutor::TestRuns& runs, const TempDir& dir) {
                                         // 100 of the bank's 150 lines: the load is refused after
                                         // the file was opened and partly read.
                                         runs.N3Click(dir.write("g.txt", joinLines(generalBankLines(), 100)));
                                     },
                                     0},
                      FailingHandler{"TopicBankRefused",
                                     [](tutor::TestRuns& runs, const TempDir& dir) {
                                         // The fourth line holds the number of statements, and 11
                                         // is refused. This is a refusal of the contents, so it
                                         // arrives as a `BankError` and gives code 0.
                                         runs.LoadTasks("T", dir.write("t.txt", "1\r\nQ\r\n-\r\n11\r\n"), true);
                                     },
                                     0},
                      FailingHandler{"TopicBadInteger",
                                     [](tutor::TestRuns& runs, const TempDir& dir) {
                                         // A word where the number should be is reported as an I/O
                                         // error with a code, unlike the refused number above.
                                         runs.LoadTasks("T", dir.write("t.txt", "1\r\nQ\r\n-\r\none\r\n"), true);
                                     },
                                     tutor::kInvalidNumeric},
                      FailingHandler{"LogWriteFails",
                                     [](tutor::TestRuns& runs, const TempDir& dir) {
                                         // /dev/full opens normally and fails on writing, so the
                                         // file is already open when the error occurs.
                                         const std::string full = dir / "full.txt";
                                         if (!special::linkTo("/dev/full", full)) throw special::NotOnThisSystem{};
                                         runs.setResultsLogPath(full);
                                         // The record goes to the outbox, whose files are closed too.
                                         runs.setOutboxFolder(dir / "outbox");
                                         // A failed save is reported in the return value, not
                                         // thrown. The case throws the reported code itself so
                                         // that it goes through the same comparison as the others.
                                         // Any outcome but `Kept` throws an exception that the
                                         // test doesn't catch, which fails it.
                                         const tutor::SaveReport r = runs.SaveResult("T", "G");
                                         if (r.outcome != tutor::SaveReport::Outcome::Kept)
                                             throw std::runtime_error("not kept");
                                         throw tutor::IoError(r.code);
                                     },
                                     tutor::kDiskFull}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
