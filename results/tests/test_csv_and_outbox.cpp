// logic-results: fields a spreadsheet would run as formulas, and records
// that wait in this computer's outbox.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/outbox.h"
#include "core/tests/state_home.h"
#include "results/outputs.h"
#include "results/tests/cli_run.h"
#include "testsupport/cp1251.h"
#include "testsupport/temp_dir.h"

using namespace tutor::testutil;
using namespace results_tests;

namespace {

// Checks two things through run(): that CSV fields a spreadsheet would take for formulas come out
// as text, and that records waiting in the outbox are told about. The CSV tests compare rows from
// small logs. The outbox tests put entries into a tutor::Outbox, run the tool on logs in a
// temporary folder, and then clean up, because the outbox lies outside that folder and other tests
// would see what is left.
TEST(CsvFormulas, FieldsThatWouldRunAreMadeText) {
    const struct {
        const char* name;
        std::string surname, first, test;
        std::string row;  // as it comes out, up to the grade
    } cases[] = {
        {"Equals", "=HYPERLINK(\"x\")", "Анна", "Общий тест", "\"'=HYPERLINK(\"\"x\"\")\";Анна;Общий тест;"},
        {"Plus", "+7", "Анна", "Общий тест", "'+7;Анна;Общий тест;"},
        {"Minus", "Иванов", "-1", "Общий тест", "Иванов;'-1;Общий тест;"},
        {"At", "Иванов", "Анна", "@SUM(A1)", "Иванов;Анна;'@SUM(A1);"},
        {"WithSeparator", "=1;2", "Анна", "Общий тест", "\"'=1;2\";Анна;Общий тест;"},
        {"Inside", "Анна-Мария", "a=b", "Общий тест", "Анна-Мария;a=b;Общий тест;"},
        {"ApostropheAlready", "'Ким", "Ли", "Общий тест", "'Ким;Ли;Общий тест;"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const Outcome r = run({"--csv", dir.write("log.txt", record(c.surname, c.first, c.test))});
        // Cuts off the byte order mark and the header.
        const std::string rows = r.out.substr(r.out.find("\r\n") + 2);
        // The apostrophe is added before quoting, so =1;2 becomes '=1;2 and then gets its quotes.
        // Only the first character counts: a=b is left alone, and a field that already starts with
        // an apostrophe gets no second one.
        EXPECT_EQ(rows, c.row + "«хорошо»;4;30.12.2026;1\r\n") << c.name;
    }
    // A tab or CR at the start is kept out of the log by the program, but a
    // hand-edited log may hold one.
    TempDir dir;
    const std::string tabbed = cp1251(
        "Протеститрованный: Иванов     Анна\r\nНазвание теста: \tT\r\n"
        "Оценка за тест: «хорошо»\r\nДата сдачи: 30.12.2026\r\n\r\n");
    const Outcome r = run({"--csv", dir.write("log.txt", tabbed)});
    // The tab survives reading, so it is the field's first character and gets the apostrophe as
    // well.
    EXPECT_NE(r.out.find(";'\tT;"), std::string::npos) << r.out;
}

TEST(CsvFormulas, SummaryTestNamesToo) {
    TempDir dir;
    const Outcome r = run({"--summary", "--csv", dir.write("log.txt", record("Иванов", "Анна", "=1"))});
    // The line end in the pattern ties the match to the start of a row.
    EXPECT_NE(r.out.find("\r\n'=1;"), std::string::npos) << r.out;
}

TEST(Waiting, RecordsKeptOnThisComputerAreTold) {
    TempDir dir;
    const std::string log = dir.write("log.txt", record("Иванов", "Анна", "Общий тест"));
    // The same record under another path, so only the path can tell the two logs apart.
    const std::string other = dir.write("other.txt", record("Иванов", "Анна", "Общий тест"));
    {
        // The state before anything waits: a message here would mean that the outbox was not empty
        // at the start.
        const Outcome r = run({log});
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.status, 0);
    }
    tutor::Outbox outbox;
    outbox.keep(log, record("Петров", "Олег", "Общий тест"));
    outbox.keep(log, record("Сидоров", "Олег", "Общий тест"));
    const Outcome r = run({log, other});
    // Only the beginning is compared; what follows the bracket is left open.
    EXPECT_EQ(r.err.rfind(log + ":0: на этом компьютере ждут записи в этот журнал: 2 (с ", 0), 0u) << r.err;
    EXPECT_EQ(r.err.find(other), std::string::npos) << r.err;
    EXPECT_EQ(r.status, 1);
    // Waiting records affect the status only when their own log is among those read.
    EXPECT_EQ(run({other}).status, 0);
    std::filesystem::remove_all(outbox.folder());
}

TEST(Waiting, AnUnreadableOutboxFileIsTold) {
    tutor::Outbox outbox;
    TempDir dir;
    const std::string log = dir.write("log.txt", "");
    outbox.keep(log, record("Петров", "Олег", "Общий тест"));  // makes the folder
    const std::string bad = outbox.folder() + "/999999999999.record";
    { std::ofstream(bad) << "logic-tutor outbox 1\n"; }
    // A file that cannot be read cannot be matched to a log, so it is told even in a run on a
    // different one.
    const Outcome r = run({dir.write("empty.txt", "")});
    EXPECT_NE(r.err.find(outbox.folder() + ":0: в папке неотправленных записей этого компьютера есть файлы, "
                                           "которые не читаются: 1"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(r.status, 1);
    std::filesystem::remove(bad);
}

}  // namespace
