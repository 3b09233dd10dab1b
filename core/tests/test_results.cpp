// The results log: the record's bytes, records one after another, and what a
// log failure does to the end of a test.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "core/resultslog.h"
#include "core/runs.h"
#include "core/tests/fake_view.h"
#include "core/tests/general_bank.h"
#include "core/tests/special_files.h"
#include "core/texts.h"
#include "testsupport/cp1251.h"
#include "testsupport/temp_dir.h"

using tutor::IoError;
using tutor::LabelId;
using tutor::TestRuns;
using tutor::TimerId;
using namespace tutor::testutil;

namespace {

// The record as the teacher reads it, written out in full here.
std::string record(const std::string& surname, const std::string& first, const std::string& test,
                   const std::string& grade, const std::string& date) {
    // Converted as a whole, so the labels are compared in the code page too. There are five line
    // ends, four after the fields and one for the empty line that closes the record;
    // LineBreaksInNamesBecomeBlanks counts on that number.
    return cp1251("Протеститрованный: " + surname + "     " + first + "\r\n" + "Название теста: " + test + "\r\n" +
                  "Оценка за тест: " + grade + "\r\n" + "Дата сдачи: " + date + "\r\n\r\n");
}

// Each test gets its own folder, log and outbox. The member order matters: `dir` must exist before
// `bank` is written into it, and `view` before `runs`, which is built on it.
class Results : public ::testing::Test {
protected:
    void SetUp() override {
        // The log is made here, empty, because the program does not create a missing one;
        // ResultsFailure checks that.
        log = dir.write("log.txt", "");
        runs.setResultsLogPath(log);
        runs.setOutboxFolder(dir / "outbox");
    }
    // A whole general test with the first `right` questions right.
    void runGeneral(int right) {
        runs.N3Click(bank);
        // Three visible buttons mean that a question is still open, so the loop stops by itself
        // when the test ends. `n` counts answered questions from 0: with `right` = 12, questions 0
        // to 11 of that count are answered right and the others wrong.
        for (int n = 0; view.visibleButtons() == 3; ++n) {
            // Read before the click, as the right and wrong slots depend on the question now
            // shown.
            int q = runs.state().QuestionNo;
            view.click(runs, n < right ? rightSlot(q) : wrongSlot(q));
            // The click alone does not lead on to the next question; the timer has to elapse
            // first.
            view.elapse(runs, TimerId::Timer2);
        }
    }

    TempDir dir;
    std::string bank = dir.write("bank.txt", generalBank());
    std::string log;
    tutor::fake::View view;
    TestRuns runs{view};
};

TEST_F(Results, RecordBytes) {
    view.surname = cp1251("Иванов");
    view.firstName = cp1251("Пётр");
    view.date = "30.12.2026";
    runs.SaveResult(cp1251("Суждение_Вариант№2"), cp1251("«хорошо»"));
    EXPECT_EQ(dir.read("log.txt"), record("Иванов", "Пётр", "Суждение_Вариант№2", "«хорошо»", "30.12.2026"));
}

TEST_F(Results, OneLetterNames) {
    view.surname = cp1251("Я");
    view.firstName = "B";
    runs.SaveResult(cp1251("Общий тест"), cp1251("«отлично»"));
    std::string got = dir.read("log.txt");
    // Compares just the first line, which holds both names and the five blanks between them.
    EXPECT_EQ(got.substr(0, got.find("\r\n")), cp1251("Протеститрованный: Я     B"));
}

TEST_F(Results, TwoTestsAppendTwoRecordsBelowWhatIsThere) {
    dir.write("log.txt", cp1251("Старая запись\r\n"));
    view.surname = cp1251("Петрова");
    view.firstName = cp1251("Анна");
    view.date = "30 Dec 2026";
    // 12 right answers give «удовлетворительно» and the 24 of the second run «отлично», so the two
    // records differ in grade as well as in name.
    runGeneral(12);
    view.surname = cp1251("Сидоров");  // the identity is read at each write
    view.firstName = cp1251("Олег");
    runGeneral(24);
    EXPECT_EQ(dir.read("log.txt"), cp1251("Старая запись\r\n") +
                                       record("Петрова", "Анна", "Общий тест", "«удовлетворительно»", "30 Dec 2026") +
                                       record("Сидоров", "Олег", "Общий тест", "«отлично»", "30 Dec 2026"));
}

TEST_F(Results, LineBreaksInNamesBecomeBlanks) {
    // CR and LF each become a blank and the run of two shrinks to one, giving "Iv anov". The
    // breaks around "Petr" turn into outer blanks and are trimmed away.
    view.surname = "Iv\r\nanov";
    view.firstName = "\nPetr\r";
    runs.SaveResult(cp1251("Общий тест"), cp1251("«хорошо»"));
    std::string got = dir.read("log.txt");
    // Exactly the five line ends of one record; a break left over from a name would raise the
    // count.
    EXPECT_EQ(std::count(got.begin(), got.end(), '\n'), 5);
    EXPECT_EQ(std::count(got.begin(), got.end(), '\r'), 5);
    EXPECT_EQ(got.substr(0, got.find("\r\n")), cp1251("Протеститрованный: Iv anov     Petr"));
}

TEST_F(Results, NamesReadBackAsTheyAreWritten) {
    // The reader takes the first run of five blanks for the one between the
    // names, and strips blanks at the ends: a name holds neither.
    const struct {
        const char* name;
        std::string surname, firstName, written;
    } cases[] = {
        {"Plain", "Ivanov", "Petr", "Ivanov     Petr"},
        {"FiveBlanksInside", "Van     der Berg", "Anna", "Van der Berg     Anna"},
        {"BlanksAround", "  Ivanov ", " Petr  ", "Ivanov     Petr"},
        {"TabsAndRuns", "Ivanov\t\t-Petrov", "Anna  Maria", "Ivanov -Petrov     Anna Maria"},
        {"OnlyBlanks", "   ", "Petr", "     Petr"},
        {"EmptyFirstName", "Ivanov", "", "Ivanov     "},
    };
    for (const auto& c : cases) {
        // Emptied for each case, so the first line of the log is the one just written.
        dir.write("log.txt", "");
        view.surname = c.surname;
        view.firstName = c.firstName;
        runs.SaveResult("T", "G");
        const std::string got = dir.read("log.txt");
        EXPECT_EQ(got.substr(0, got.find("\r\n")), tutor::texts::kLogStudent + c.written) << c.name;
        // Collects the names from `ParseResultsLog` as strings of its own, surname first, two
        // entries to a record.
        struct Names : tutor::LogSink {
            std::vector<std::string> seen;
            void record(const tutor::LogRecord& r) override {
                seen.emplace_back(r.surname);
                seen.emplace_back(r.firstName);
            }
        } names;
        tutor::ParseResultsLog(got, names);
        // Splits the expected text as the reader does, at the first five blanks. For OnlyBlanks
        // these are at position 0, so the surname is empty and the first name is "Petr"; for
        // EmptyFirstName the second part is empty.
        const std::string first = c.written.substr(0, c.written.find("     "));
        const std::string second = c.written.substr(c.written.find("     ") + 5);
        // Comparing the whole list also shows that exactly one record was found.
        EXPECT_EQ(names.seen, (std::vector<std::string>{first, second})) << c.name;
    }
}

TEST_F(Results, ControlCharactersInFieldsBecomeBlanks) {
    // In the names the blanks are then trimmed and runs of them shortened.
    struct {
        const char* name;
        // `typed` goes into both names, the test name and the grade; `written` is expected in the
        // last two and `asName` in the names. A tab and an ESC around "b" give "a b " in the grade
        // but "a b" in a name. The explicit length keeps the text after a NUL, and the split
        // literal stops "b" from being taken as a hex digit of the escape.
        std::string typed, written, asName;
    } cases[] = {
        {"NUL", std::string("a\0b", 3), "a b", "a b"},
        {"CtrlZ",
         "a\x1A"
         "b",
         "a b", "a b"},
        {"VtFf", "a\vb\fc", "a b c", "a b c"},
        {"TabEsc", "a\tb\x1B", "a b ", "a b"},
        {"Del", "a\x7F", "a ", "a"},
        {"AllBelowBlank", std::string("\x01\x02\x1F", 3), "   ", ""},
        // Letters of the code page stay, 0x98 (unassigned) too.
        {"Cyrillic", cp1251("Ёж") + "\x98", cp1251("Ёж") + "\x98", cp1251("Ёж") + "\x98"},
    };
    for (const auto& c : cases) {
        dir.write("log.txt", "");
        view.surname = c.typed;
        view.firstName = c.typed;
        runs.SaveResult(c.typed, c.typed);
        // The whole log is compared, so a control character left in any field would show.
        EXPECT_EQ(dir.read("log.txt"), std::string(tutor::texts::kLogStudent) + c.asName + "     " + c.asName + "\r\n" +
                                           tutor::texts::kLogTestName + c.written + "\r\n" + tutor::texts::kLogGrade +
                                           c.written + "\r\n" + tutor::texts::kLogDate + "30.12.2026\r\n\r\n")
            << c.name;
    }
}

TEST_F(Results, RecordStartsOnALineOfItsOwn) {
    // What a log may end with before the record: only a cut-off line gets a
    // line end first, so that the record is not glued onto it.
    const std::string rec = record("S", "F", "T", "G", "30.12.2026");
    struct {
        const char* name;
        std::string before, after;
    } cases[] = {
        {"Empty", "", rec},
        {"WholeRecord", rec, rec + rec},
        {"LfEnded", "note\n", "note\n" + rec},
        {"CutInsideALine", cp1251("Название теста"), cp1251("Название теста") + "\r\n" + rec},
        {"CutAfterCr", "x\r", "x\r\n" + rec},
        {"LoneCr", "\r", "\r\n" + rec},
        {"CrLfEnded", "note\r\n", "note\r\n" + rec},
    };
    for (const auto& c : cases) {
        // Each case starts from its own ending. "x\r" needs just the "\n" to finish its line, a
        // line cut inside its text gets "\r\n", and "note\n" already counts as ended and gets
        // nothing.
        dir.write("log.txt", c.before);
        runs.SaveResult("T", "G");
        EXPECT_EQ(dir.read("log.txt"), c.after) << c.name;
    }
}

struct LogFailure {
    const char* name;
    // The number from which `IoError::messageFor` makes the start of the expected error text.
    int code;
};
void PrintTo(const LogFailure& c, std::ostream* os) {
    *os << c.name;
}

// Takes the parameter through `WithParamInterface`, since `Results` already brings in
// `::testing::Test`; `TestWithParam` would bring in a second one.
class ResultsFailure : public Results, public ::testing::WithParamInterface<LogFailure> {
protected:
    // Breaks the log the way the case says; returns the path the program uses.
    std::string brokenLog(const std::string& name) {
        if (name == "Missing") return log + ".gone";
        // The folder in this path is not created, so the folder is missing and not just the file.
        if (name == "MissingFolder") return dir / "Тесты/Список тестированных.txt";
        if (name == "Folder") {
            std::filesystem::create_directory(dir / "folder");
            return dir / "folder";
        }
        std::string full = dir / "full.txt";
        // /dev/full can be opened but refuses writes for lack of space. An empty string tells the
        // test that the link could not be made, and it skips.
        return tutor::testutil::special::linkTo("/dev/full", full) ? full : std::string();
    }
};

// Takes a whole general test with a log that cannot be written, and expects the end of the test to
// look as usual apart from one error box.
TEST_P(ResultsFailure, ErrorBoxThenTheGradeAndTheRecordIsKept) {
    std::string path = brokenLog(GetParam().name);
    if (path.empty()) GTEST_SKIP() << "no /dev/full on this system";
    runs.setResultsLogPath(path);
    runs.N3Click(bank);
    for (int q = 1; q < 25; ++q) {
        view.click(runs, rightSlot(q));
        view.elapse(runs, TimerId::Timer2);
    }
    // With 24 of 25 right the grade is still «отлично». Nothing is saved until this last question
    // is done, so the error can come only from here on.
    view.click(runs, wrongSlot(25));
    view.elapse(runs, TimerId::Timer2);
    ASSERT_EQ(view.errors.size(), 1u);
    // `afterBoxes` is the number of message boxes shown before the error.
    EXPECT_EQ(view.errors[0].afterBoxes, 0u);  // the error first, then the grade
    const std::string expected = IoError::messageFor(GetParam().code) + ".\n\n";
    // Only the start of the text is fixed here; what follows the empty line may vary.
    EXPECT_EQ(view.errors[0].text.compare(0, expected.size(), expected), 0) << view.errors[0].text;
    ASSERT_EQ(view.boxes.size(), 1u);
    EXPECT_EQ(view.boxes[0].second, cp1251("Ваша оценка: «отлично»"));
    EXPECT_EQ(runs.state().Grade, cp1251("«отлично»"));
    EXPECT_EQ(runs.state().QuestionNo, 25);
    EXPECT_FALSE(view.label(LabelId::Label1).visible);
    EXPECT_EQ(view.visibleButtons(), 0);
    EXPECT_FALSE(view.timer(TimerId::Timer2).enabled);
    EXPECT_FALSE(std::filesystem::exists(log + ".gone"));  // the log is never created
    // Kept records are looked up by the log they were meant for, hence the broken path and not
    // `log`.
    const auto kept = tutor::Outbox(dir / "outbox").waiting(path);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].record, record("S", "F", "Общий тест", "«отлично»", "30.12.2026"));

    // With the log back in place the next test is recorded, after the one
    // kept for that log; this one was kept for another path.
    runs.setResultsLogPath(log);
    runGeneral(0);
    // Equality with this single record shows that the «отлично» kept for the broken path did not
    // end up in this log.
    EXPECT_EQ(dir.read("log.txt"), record("S", "F", "Общий тест", "«неудовлетворительно»", "30.12.2026"));
    // The second test adds its grade box but no error, so the earlier failure leaves nothing
    // behind in `runs`.
    EXPECT_EQ(view.boxes.size(), 2u);
    EXPECT_EQ(view.errors.size(), 1u);
}

// The names are more than labels: `brokenLog` chooses by them, and a name it does not know gets
// the /dev/full link, as DiskFull does. A new kind of failure needs a branch there too.
INSTANTIATE_TEST_SUITE_P(Logs, ResultsFailure,
                         ::testing::Values(LogFailure{"Missing", 2}, LogFailure{"MissingFolder", 3},
                                           LogFailure{"Folder", 5}, LogFailure{"DiskFull", 101}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
