// Reading the results log back: whole, damaged and hand-edited logs, and
// records written by SaveResult read back field for field.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "core/resultslog.h"
#include "core/runs.h"
#include "core/tests/fake_view.h"
#include "core/tests/special_files.h"
#include "testsupport/cp1251.h"
#include "testsupport/temp_dir.h"

using tutor::LogEncoding;
using tutor::LogProblem;
using tutor::LogProblemKind;
using tutor::LogRecord;
using namespace tutor::testutil;

namespace {

// What the reader said, written readably (UTF-8) for comparison.
struct Collect : tutor::LogSink {
    // Stays 0 until the reader reports its totals. record() checks it to prove that no record
    // comes after them, and the table tests expect exactly 1 at the end.
    int encodingsCalls = 0;
    tutor::LogEncodings found;
    // Formatted text in the order of the callbacks, so comparing a whole vector checks content,
    // count and order at once.
    std::vector<std::string> records, problems;
    // Keeps the fields in the record's own bytes, without conversion, so that they can be used
    // after the callback has returned.
    struct Owned {
        std::string surname, firstName, test, grade, date;
        int mark;
        std::uint64_t line;
    };
    std::vector<Owned> full;

    // Only Windows-1251 is converted. UTF-8 bytes pass through untouched, so a broken byte such as
    // F1 in Utf8RecordWithBadBytes also shows up in the expected string.
    static std::string text(std::string_view v, LogEncoding enc) {
        return enc == LogEncoding::Utf8 ? std::string(v) : fromCp1251(v);
    }
    void encodings(const tutor::LogEncodings& e) override {
        found = e;
        ++encodingsCalls;
    }
    void record(const LogRecord& r) override {
        EXPECT_EQ(encodingsCalls, 0);  // told last
        full.push_back({std::string(r.surname), std::string(r.firstName), std::string(r.test), std::string(r.grade),
                        std::string(r.date), r.mark, r.line});
        const auto t = [&](std::string_view v) { return text(v, r.enc); };
        // The order is surname, first name, test, grade, mark, date, line. A UTF-8 record gets a
        // suffix, "|utf8" or "|utf8 invalid"; a Windows-1251 record gets none, so kIvanovAt1
        // serves for both once "|utf8" is added.
        records.push_back(t(r.surname) + "|" + t(r.firstName) + "|" + t(r.test) + "|" + t(r.grade) + "|" +
                          std::to_string(r.mark) + "|" + t(r.date) + "|" + std::to_string(r.line) +
                          (r.enc == LogEncoding::Utf8 ? r.valid ? "|utf8" : "|utf8 invalid" : ""));
    }
    void problem(const LogProblem& p) override {
        std::string s;
        switch (p.kind) {
            // The two numbers count records, not lines or bytes: one UTF-8 record followed by one
            // Windows-1251 record gives "utf8 1 cp1251 1". " bom" and " invalid" are added only
            // when their flags are set.
            case LogProblemKind::Utf8File:
                s = "encodings utf8 " + std::to_string(p.encodings.utf8) + " cp1251 " +
                    std::to_string(p.encodings.cp1251) + (p.encodings.bom ? " bom" : "") +
                    (p.encodings.utf8Invalid ? " invalid" : "");
                break;
            case LogProblemKind::TornRecord:
                s = "torn " + std::to_string(p.line) + "-" + std::to_string(p.lastLine) + " at " +
                    std::to_string(p.brokenAt) + " want " + std::to_string(p.missingLabel);
                break;
            case LogProblemKind::StrayLines:
                s = "stray " + std::to_string(p.line) + "-" + std::to_string(p.lastLine);
                break;
            case LogProblemKind::NoEmptyLine:
                s = "noempty " + std::to_string(p.line);
                break;
            // The grade is quoted from the file, so it is converted by the encoding that came with
            // the problem.
            case LogProblemKind::UnknownGrade:
                s = "grade " + std::to_string(p.line) + " " + text(p.grade, p.enc);
                break;
        }
        // A kind that the switch does not handle leaves s empty. It is still pushed, and no
        // expected list holds an empty string, so the case fails instead of losing the problem.
        problems.push_back(s);
    }
};

// Crlf and Lf are both Windows-1251 and differ only in line ends. The two Utf8 forms use CR LF.
// Raw is taken byte for byte.
enum class Form { Crlf, Lf, Utf8, Utf8Bom, Raw };

// The log in UTF-8 with "\n" line ends, as the case stores it on disk.
std::string onDisk(const std::string& text, Form form) {
    // Raw has to leave before the loop: its text is often joined from earlier onDisk() results
    // that already have CR LF, and a second pass would make "\r\r\n" of them.
    if (form == Form::Raw) return text;
    std::string s;
    for (char c : text) {
        // Only '\n' is changed. A '\r' written in the case itself stays alone, which
        // LoneCrInAField and CutAfterTheDate depend on.
        if (c == '\n' && form != Form::Lf) s += '\r';
        s += c;
    }
    switch (form) {
        case Form::Utf8:
            return s;
        case Form::Utf8Bom:
            return "\xEF\xBB\xBF" + s;
        default:
            // Reached by Crlf and Lf. Converting after the line ends are set is harmless, since CR
            // and LF are the same bytes in both encodings.
            return cp1251(s);
    }
}

const std::string kIvanov =
    "Протеститрованный: Иванов     Пётр\nНазвание теста: Общий тест\nОценка за тест: «хорошо»\n"
    "Дата сдачи: 30.12.2026\n\n";
// Unlike kIvanov it has a test name with "№", the lowest grade and a date in another format. The
// date is expected back as written.
const std::string kPetrova =
    "Протеститрованный: Петрова     Анна\nНазвание теста: Понятие_Вариант№1\n"
    "Оценка за тест: «неудовлетворительно»\nДата сдачи: 12/30/26\n\n";
// The last character is the line number. RecordsAcrossChunkBoundaries cuts off exactly one
// character to put in another number, so this has to stay a one-digit line.
const std::string kIvanovAt1 = "Иванов|Пётр|Общий тест|«хорошо»|4|30.12.2026|1";
// Fits only where exactly five lines come before kPetrova. Cases with another offset spell the
// record out with its own line.
const std::string kPetrovaAt6 = "Петрова|Анна|Понятие_Вариант№1|«неудовлетворительно»|2|12/30/26|6";

// Both lists are in the order in which the reader reports. The encodings line, where there is one,
// comes last among the problems.
struct LogCase {
    const char* name;
    std::string log;
    Form form;
    std::vector<std::string> records;
    std::vector<std::string> problems;
};
// GoogleTest finds this by the type's namespace and prints the name in place of the object's
// contents.
void PrintTo(const LogCase& c, std::ostream* os) {
    *os << c.name;
}

// Built at start-up, in order of definition, so the strings it uses must stay above it. Line
// numbers count from 1 and include stray lines: in HandAddedLines two lines come first, Иванов
// takes 3-7, the two notes are 8-9 and Петрова starts at 10. An unknown grade still gives a
// record, with mark 0, and a problem as well. Windows-1251 cases with CR LF also feed
// ReadersAgreeOnMangledLogs.
const LogCase kCases[] = {
    {"Whole", kIvanov + kPetrova, Form::Crlf, {kIvanovAt1, kPetrovaAt6}, {}},
    {"EmptyFile", "", Form::Crlf, {}, {}},
    {"LfOnly", kIvanov + kPetrova, Form::Lf, {kIvanovAt1, kPetrovaAt6}, {}},
    {"Utf8Bom",
     kIvanov + kPetrova,
     Form::Utf8Bom,
     {kIvanovAt1 + "|utf8", kPetrovaAt6 + "|utf8"},
     {"encodings utf8 2 cp1251 0 bom"}},
    {"Utf8NoBom",
     kIvanov + kPetrova,
     Form::Utf8,
     {kIvanovAt1 + "|utf8", kPetrovaAt6 + "|utf8"},
     {"encodings utf8 2 cp1251 0"}},
    {"Utf8BomBadBytesOutsideRecords",
     "\xEF\xBB\xBF" + kIvanov + "\xFF\n",
     Form::Raw,
     {kIvanovAt1 + "|utf8"},
     {"stray 6-6", "encodings utf8 1 cp1251 0 bom"}},
    {"Utf8RecordWithBadBytes",
     "Протеститрованный: Иванов     П\xF1тр\nНазвание теста: Общий тест\nОценка за тест: «хорошо»\n"
     "Дата сдачи: 30.12.2026\n\n" +
         kPetrova,
     Form::Raw,
     {"Иванов|П\xF1тр|Общий тест|«хорошо»|4|30.12.2026|1|utf8 invalid", kPetrovaAt6 + "|utf8"},
     {"encodings utf8 2 cp1251 0 invalid"}},
    // An editor re-saved the log as UTF-8; the program went on appending
    // Windows-1251 records to it. Each record is read in its own encoding.
    {"Utf8ThenCp1251",
     onDisk(kIvanov, Form::Utf8Bom) + onDisk(kPetrova, Form::Crlf),
     Form::Raw,
     {kIvanovAt1 + "|utf8", kPetrovaAt6},
     {"encodings utf8 1 cp1251 1 bom"}},
    {"Utf8NoBomThenCp1251",
     onDisk(kIvanov, Form::Utf8) + onDisk(kPetrova, Form::Crlf),
     Form::Raw,
     {kIvanovAt1 + "|utf8", kPetrovaAt6},
     {"encodings utf8 1 cp1251 1"}},
    {"Cp1251ThenUtf8",
     onDisk(kIvanov, Form::Crlf) + onDisk(kPetrova, Form::Utf8),
     Form::Raw,
     {kIvanovAt1, kPetrovaAt6 + "|utf8"},
     {"encodings utf8 1 cp1251 1"}},
    // A log made as an empty UTF-8 file with a byte order mark, then written by the program.
    {"BomThenCp1251",
     "\xEF\xBB\xBF" + onDisk(kIvanov + kPetrova, Form::Crlf),
     Form::Raw,
     {kIvanovAt1, kPetrovaAt6},
     {"encodings utf8 0 cp1251 2 bom"}},
    {"BomOnly", "\xEF\xBB\xBF", Form::Raw, {}, {"encodings utf8 0 cp1251 0 bom"}},
    // Half a record in each encoding is no record.
    {"EncodingChangesInsideARecord",
     onDisk("Протеститрованный: Иванов     Пётр\nНазвание теста: Общий тест\n", Form::Utf8) +
         onDisk("Оценка за тест: «хорошо»\nДата сдачи: 30.12.2026\n\n", Form::Crlf) + onDisk(kPetrova, Form::Crlf),
     Form::Raw,
     {"Петрова|Анна|Понятие_Вариант№1|«неудовлетворительно»|2|12/30/26|6"},
     {"torn 1-5 at 3 want 2"}},
    {"UnknownGradeInUtf8",
     "Протеститрованный: Иванов     Пётр\nНазвание теста: Общий тест\nОценка за тест: пять\n"
     "Дата сдачи: 30.12.2026\n\n",
     Form::Utf8,
     {"Иванов|Пётр|Общий тест|пять|0|30.12.2026|1|utf8"},
     {"grade 3 пять", "encodings utf8 1 cp1251 0"}},
    {"TornInTheMiddle",
     kIvanov + "Протеститрованный: Сидоров     Олег\nНазвание теста: Общий тест\n" + kPetrova,
     Form::Crlf,
     {kIvanovAt1, "Петрова|Анна|Понятие_Вариант№1|«неудовлетворительно»|2|12/30/26|8"},
     {"torn 6-7 at 8 want 2"}},
    {"TornAtTheEnd",
     kIvanov + "Протеститрованный: Сидоров     Олег\nНазвание теста: Общий тест\n",
     Form::Crlf,
     {kIvanovAt1},
     {"torn 6-7 at 0 want 2"}},
    {"CutInsideALine",
     kIvanov + "Протеститрованный: Сидоров     Олег\nНазвание теста: Общий тест\nОценка за те",
     Form::Crlf,
     {kIvanovAt1},
     {"torn 6-8 at 8 want 2"}},
    {"CutAfterTheDate",
     kIvanov + "Протеститрованный: Сидоров     Олег\nНазвание теста: Общий тест\n"
               "Оценка за тест: «отлично»\nДата сдачи: 30.12.2026\r",
     Form::Crlf,
     {kIvanovAt1, "Сидоров|Олег|Общий тест|«отлично»|5|30.12.2026|6"},
     {"noempty 9"}},
    {"HandAddedLines",
     "Журнал 9 «Б»\n\n" + kIvanov + "проверено\nподпись\n" + kPetrova,
     Form::Crlf,
     {"Иванов|Пётр|Общий тест|«хорошо»|4|30.12.2026|3",
      "Петрова|Анна|Понятие_Вариант№1|«неудовлетворительно»|2|12/30/26|10"},
     {"stray 1-2", "stray 8-9"}},
    {"LineInsideARecord",
     "Протеститрованный: Иванов     Пётр\nНазвание теста: Общий тест\nпересдача\nОценка за тест: «хорошо»\n"
     "Дата сдачи: 30.12.2026\n\n" +
         kPetrova,
     Form::Crlf,
     {"Петрова|Анна|Понятие_Вариант№1|«неудовлетворительно»|2|12/30/26|7"},
     {"torn 1-6 at 3 want 2"}},
    // Two machines appending at once: the second record landed inside the first.
    {"WrittenIntoEachOther",
     "Протеститрованный: Иванов     Пётр\nНазвание теста: Общий тест\n" + kPetrova +
         "Оценка за тест: «хорошо»\nДата сдачи: 30.12.2026\n\n",
     Form::Crlf,
     {"Петрова|Анна|Понятие_Вариант№1|«неудовлетворительно»|2|12/30/26|3"},
     {"torn 1-2 at 3 want 2", "stray 8-10"}},
    {"NoEmptyLineBeforeTheNext",
     "Протеститрованный: Иванов     Пётр\nНазвание теста: Общий тест\nОценка за тест: «хорошо»\n"
     "Дата сдачи: 30.12.2026\n" +
         kPetrova,
     Form::Crlf,
     {kIvanovAt1, "Петрова|Анна|Понятие_Вариант№1|«неудовлетворительно»|2|12/30/26|5"},
     {"noempty 4"}},
    {"NoEmptyLineAtTheEnd",
     "Протеститрованный: Иванов     Пётр\nНазвание теста: Общий тест\nОценка за тест: «хорошо»\n"
     "Дата сдачи: 30.12.2026",
     Form::Crlf,
     {kIvanovAt1},
     {"noempty 4"}},
    {"ExtraEmptyLineAfterARecord",
     kIvanov + "\n" + kPetrova,
     Form::Crlf,
     {kIvanovAt1, "Петрова|Анна|Понятие_Вариант№1|«неудовлетворительно»|2|12/30/26|7"},
     {"stray 6-6"}},
    {"UnknownGrade",
     "Протеститрованный: Иванов     Пётр\nНазвание теста: Общий тест\nОценка за тест: пять\n"
     "Дата сдачи: 30 Dec 2026\n\n",
     Form::Crlf,
     {"Иванов|Пётр|Общий тест|пять|0|30 Dec 2026|1"},
     {"grade 3 пять"}},
    {"GradeWithABlankAfterIt",
     "Протеститрованный: Иванов     Пётр\nНазвание теста: Общий тест\nОценка за тест: «отлично» \n"
     "Дата сдачи: 30.12.2026\n\n",
     Form::Crlf,
     {"Иванов|Пётр|Общий тест|«отлично» |0|30.12.2026|1"},
     {"grade 3 «отлично» "}},
    {"BlanksInNames",
     "Протеститрованный:   Иванов   Пётр  \nНазвание теста: Т\nОценка за тест: «отлично»\nДата сдачи: 1\n\n"
     "Протеститрованный: Ким \t        Ли Мин  \nНазвание теста: Т\nОценка за тест: «отлично»\nДата сдачи: 1\n\n"
     "Протеститрованный: \nНазвание теста: \nОценка за тест: «отлично»\nДата сдачи: \n\n",
     Form::Crlf,
     {"Иванов   Пётр||Т|«отлично»|5|1|1", "Ким|Ли Мин|Т|«отлично»|5|1|6", "|||«отлично»|5||11"},
     {}},
    {"QuotesAndSemicolonsInNames",
     "Протеститрованный: О\"Нил;мл.     \"Анна\"\nНазвание теста: Т;1\nОценка за тест: «хорошо»\n"
     "Дата сдачи: 30.12.2026\n\n",
     Form::Crlf,
     {"О\"Нил;мл.|\"Анна\"|Т;1|«хорошо»|4|30.12.2026|1"},
     {}},
    {"LabelWithoutItsBlank",
     "Протеститрованный:Иванов\n" + kPetrova,
     Form::Crlf,
     {"Петрова|Анна|Понятие_Вариант№1|«неудовлетворительно»|2|12/30/26|2"},
     {"stray 1-1"}},
    {"LoneCrInAField",
     "Протеститрованный: Иванов     Пётр\nНазвание теста: Общий тест\nОценка за тест: «хорошо»\n"
     "Дата сдачи: 30.12\r2026\n\n",
     Form::Crlf,
     {"Иванов|Пётр|Общий тест|«хорошо»|4|30.12\r2026|1"},
     {}},
};

// Carries the parameter only. Both tests below run on the whole table, so a new row checks both
// ways of reading.
class LogCases : public ::testing::TestWithParam<LogCase> {};

TEST_P(LogCases, InMemory) {
    const LogCase& c = GetParam();
    Collect got;
    // The converted log is a temporary that ends with this statement. The checks below can still
    // use the results because Collect has made its own strings.
    tutor::ParseResultsLog(onDisk(c.log, c.form), got);
    // The totals come once for every log, even an empty one or one with no problem to report.
    EXPECT_EQ(got.encodingsCalls, 1);
    EXPECT_EQ(got.records, c.records);
    EXPECT_EQ(got.problems, c.problems);
}

// Compared with the table and not with the in-memory result, so a mistake shared by both readers
// is still seen.
TEST_P(LogCases, FromAFile) {
    const LogCase& c = GetParam();
    TempDir dir;
    Collect got;
    tutor::ReadResultsLog(dir.write("log.txt", onDisk(c.log, c.form)), got);
    EXPECT_EQ(got.encodingsCalls, 1);
    EXPECT_EQ(got.records, c.records);
    EXPECT_EQ(got.problems, c.problems);
}

// The row's name becomes part of the test's name, so it must be unique in the table and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Logs, LogCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ResultsLogFile, CannotBeRead) {
    // Nothing but a regular file is read, and nothing blocks: a FIFO at the
    // log's path would wait for a writer for ever, /dev/zero never ends.
    using namespace tutor::testutil::special;
    TempDir dir;
    std::filesystem::create_directory(dir / "folder");
    // The FIFO, the socket and the devices share this one value, while a missing file and a folder
    // are told by their errno values.
    const int notRegular = tutor::LogFileError::kNotRegularFile;
    struct {
        std::string path;
        // Null where nothing has to be made: the path is missing on purpose, or is the folder
        // created above.
        Maker make;
        int err;
    } cases[] = {{dir / "missing.txt", nullptr, ENOENT},   {dir / "folder", nullptr, EISDIR},
                 {dir / "no/log.txt", nullptr, ENOENT},    {dir / "fifo", makeFifo, notRegular},
                 {dir / "socket", makeSocket, notRegular}, {dir / "zero", makeZero, notRegular},
                 {dir / "null", makeNull, notRegular}};
    for (const auto& c : cases) {
        // Leaves out this row only. The null check comes first, as rows without a maker must still
        // be tried.
        if (c.make && !c.make(c.path)) continue;  // this machine has none
        Collect got;
        try {
            tutor::ReadResultsLog(c.path, got);
            ADD_FAILURE() << c.path << ": no error";
        } catch (const tutor::LogFileError& e) {
            EXPECT_EQ(e.err(), c.err) << c.path;
            EXPECT_EQ(e.path(), c.path);
        }
        // A failed read must not have handed over a record before it threw.
        EXPECT_TRUE(got.records.empty());
    }
}

// Records and lines cut by the reader's chunks are read as a whole.
TEST(ResultsLogFile, RecordsAcrossChunkBoundaries) {
    // The log is made of whole copies of this text, so the division below is exact and gives the
    // number of records.
    std::string one = onDisk(kIvanov, Form::Crlf);
    std::string log;
    while (log.size() < 3 * (1u << 20)) log += one;
    TempDir dir;
    Collect got;
    tutor::ReadResultsLog(dir.write("log.txt", log), got);
    // An ASSERT, because the loop below indexes both vectors by the same i.
    ASSERT_EQ(got.records.size(), log.size() / one.size());
    // The message is evaluated only on failure, so front() is not called on an empty vector.
    EXPECT_TRUE(got.problems.empty()) << got.problems.front();
    for (std::size_t i = 0; i < got.full.size(); ++i) {
        ASSERT_EQ(got.records[i], kIvanovAt1.substr(0, kIvanovAt1.size() - 1) + std::to_string(5 * i + 1));
    }
}

// A line longer than any record line is cut, not kept whole in memory.
TEST(ResultsLogFile, OverlongLineIsSkipped) {
    // It begins with a true label, yet is expected as a stray line and not as the start of a torn
    // record.
    std::string huge = cp1251("Протеститрованный: ") + std::string(3 * tutor::kMaxLogLine, 'x');
    std::string log = huge + "\r\n" + onDisk(kIvanov, Form::Crlf) + huge;
    TempDir dir;
    std::string path = dir.write("log.txt", log);
    // Pass 0 parses the string in memory and pass 1 reads the same bytes from the file.
    for (int fromFile = 0; fromFile < 2; ++fromFile) {
        Collect got;
        if (fromFile) tutor::ReadResultsLog(path, got);
        else tutor::ParseResultsLog(log, got);
        EXPECT_EQ(got.records, std::vector<std::string>{"Иванов|Пётр|Общий тест|«хорошо»|4|30.12.2026|2"});
        EXPECT_EQ(got.problems, (std::vector<std::string>{"stray 1-1", "stray 7-7"}));
    }
}

// Logs cut, spliced and repeated at random places (a fixed seed): the two
// ways of reading agree on every one, and line numbers stay inside the file.
TEST(ResultsLogFile, ReadersAgreeOnMangledLogs) {
    // Starts from one encoding and one line end only. Other line ends and byte order marks come in
    // through the random edits.
    std::string base;
    for (const LogCase& c : kCases)
        if (c.form == Form::Crlf) base += onDisk(c.log, c.form);
    // The seed makes a failing round repeatable with the same standard library; the distribution's
    // results may differ between libraries.
    std::mt19937 rng(20261230);
    // Both ends are included: pick(3) has four results, and an index needs the size less one.
    auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n)(rng); };
    // Pieces that matter to a line reader: whole and half line ends, two labels, a byte order mark
    // and control bytes. The NUL is built by count, since a "\0" literal would be taken as a
    // string of length 0.
    const std::string bits[] = {"\r\n",
                                "\n",
                                "\r",
                                "",
                                cp1251("Протеститрованный: "),
                                cp1251("Дата сдачи: "),
                                "\xEF\xBB\xBF",
                                std::string(1, '\0'),
                                "\x1A"};
    TempDir dir;
    for (int round = 0; round < 80; ++round) {
        std::string log = base;
        // One to six edits a round. The number is drawn once, in the loop's initialiser.
        for (int op = 0, ops = 1 + static_cast<int>(pick(5)); op < ops; ++op) {
            // at must be drawn before len, which is limited by what is left after it. at may equal
            // the size; len is then 0, and the erase, insert and substr below are still in range.
            std::size_t at = pick(log.size()), len = pick(std::min<std::size_t>(300, log.size() - at));
            switch (pick(3)) {
                case 0:
                    log.erase(at, len);
                    break;
                case 1:
                    log.insert(at, bits[pick(std::size(bits) - 1)]);
                    break;
                case 2:
                    // substr() makes a copy first, so inserting a part of the log into itself is
                    // well defined.
                    log.insert(pick(log.size()), log.substr(at, len));
                    break;
                // Cuts off the tail, perhaps in the middle of a record, and at 0 leaves an empty
                // log for the edits that follow.
                default:
                    log.resize(at);
                    break;
            }
        }
        std::string path = dir.write("log.txt", log);
        Collect mem, file;
        tutor::ParseResultsLog(log, mem);
        tutor::ReadResultsLog(path, file);
        // There is no expected text for a random log, so the check is agreement. ASSERT stops at
        // the first bad round, and the message gives its number.
        ASSERT_EQ(file.records, mem.records) << "round " << round;
        ASSERT_EQ(file.problems, mem.problems) << "round " << round;
        // One is added for a last line without a line end. If the log does end with one, the bound
        // is merely one too high.
        const std::uint64_t lines = static_cast<std::uint64_t>(std::count(log.begin(), log.end(), '\n')) + 1;
        // A record has four labelled lines, the last at line + 3. A single record with no final
        // line end has 3 line feeds, so lines is 4 and 1 + 3 just fits.
        for (const auto& r : mem.full) ASSERT_LE(r.line + 3, lines) << "round " << round;
    }
}

// Only the exact text counts, quotes and case included: «отлично» is 5, while отлично and
// «Отлично» are 0, the mark for an unknown grade.
TEST(ResultsLog, MarksOfGrades) {
    struct {
        const char* grade;
        int mark;
    } cases[] = {{"«неудовлетворительно»", 2},
                 {"«удовлетворительно»", 3},
                 {"«хорошо»", 4},
                 {"«отлично»", 5},
                 {"отлично", 0},
                 {"«Отлично»", 0},
                 {"", 0},
                 {"5", 0}};
    for (const auto& c : cases) {
        // The same grade is asked for in both encodings, as the bytes to compare differ.
        EXPECT_EQ(tutor::MarkForGrade(cp1251(c.grade), LogEncoding::Windows1251), c.mark) << c.grade;
        EXPECT_EQ(tutor::MarkForGrade(c.grade, LogEncoding::Utf8), c.mark) << c.grade;
    }
}

// What the program writes, the reader gives back.
TEST(ResultsLog, RoundTripThroughSaveResult) {
    struct {
        const char* surname;
        const char* first;
        const char* test;
        const char* grade;
        const char* date;
        int mark;
    } rows[] = {
        {"Иванов", "Пётр", "Общий тест", "«отлично»", "30.12.2026", 5},
        {"Петрова-Водкина", "Анна Мария", "Понятие_Вариант№1", "«хорошо»", "12/30/26", 4},
        {"О\"Нил;мл.", "Ё", "Понятие_Вариант№2", "«удовлетворительно»", "30 Dec 2026", 3},
        {"Я", "B", "Суждение_Вариант№1", "«неудовлетворительно»", "2026-12-30", 2},
        {"Сидоров", "Олег", "Суждение_Вариант№2", "«хорошо»", "30.12.2026", 4},
    };
    TempDir dir;
    tutor::fake::View view;
    tutor::TestRuns runs(view);
    runs.setResultsLogPath(dir.write("log.txt", ""));
    for (const auto& r : rows) {
        // SaveResult gets only the test and the grade as arguments. Names and date come from the
        // view, so they must be set before each call.
        view.surname = cp1251(r.surname);
        view.firstName = cp1251(r.first);
        // Not converted: the dates in the rows are plain ASCII, the same in both encodings.
        view.date = r.date;
        runs.SaveResult(cp1251(r.test), cp1251(r.grade));
    }
    Collect got;
    tutor::ReadResultsLog(dir / "log.txt", got);
    EXPECT_TRUE(got.problems.empty());
    // found is filled when the reader reports its totals, after the last record, so it is complete
    // here.
    EXPECT_TRUE(got.found.allCp1251());
    EXPECT_EQ(got.found.cp1251, std::size(rows));
    // Must hold before the loop, which indexes got.full by row.
    ASSERT_EQ(got.full.size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const auto& r = got.full[i];
        EXPECT_EQ(r.surname, cp1251(rows[i].surname));
        EXPECT_EQ(r.firstName, cp1251(rows[i].first));
        EXPECT_EQ(r.test, cp1251(rows[i].test));
        EXPECT_EQ(r.grade, cp1251(rows[i].grade));
        EXPECT_EQ(r.date, rows[i].date);
        EXPECT_EQ(r.mark, rows[i].mark);
        // Five lines a record, so the rows start at 1, 6, 11, 16 and 21. Any extra or lacking line
        // would show here.
        EXPECT_EQ(r.line, 5 * i + 1);
    }
}

}  // namespace
