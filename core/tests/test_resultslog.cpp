// Reading the results log back: whole, damaged and hand-edited logs, and
// records written by SaveResult read back field for field.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <iconv.h>
#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/tests/fake_view.h"
#include "core/resultslog.h"
#include "core/runs.h"
#include "core/tests/temp_dir.h"

using tutor::LogEncoding;
using tutor::LogProblem;
using tutor::LogProblemKind;
using tutor::LogRecord;
using namespace tutor::testutil;

namespace {

std::string fromCp1251(const std::string& bytes) {
    iconv_t cd = ::iconv_open("UTF-8", "CP1251");
    std::string in = bytes, out(bytes.size() * 3 + 1, '\0');
    char* ip = in.data();
    char* op = out.data();
    std::size_t il = in.size(), ol = out.size();
    std::size_t rc = ::iconv(cd, &ip, &il, &op, &ol);
    ::iconv_close(cd);
    if (rc == static_cast<std::size_t>(-1)) throw std::runtime_error("not CP1251");
    out.resize(out.size() - ol);
    return out;
}

// What the reader said, written readably (UTF-8) for comparison.
struct Collect : tutor::LogSink {
    LogEncoding enc = LogEncoding::Windows1251;
    int encodingCalls = 0;
    std::vector<std::string> records, problems;
    struct Owned {
        std::string surname, firstName, test, grade, date;
        int mark;
        std::uint64_t line;
    };
    std::vector<Owned> full;

    std::string text(std::string_view v) const {
        std::string s(v);
        return enc == LogEncoding::Utf8 ? s : fromCp1251(s);
    }
    void encoding(LogEncoding e, bool) override {
        enc = e;
        ++encodingCalls;
    }
    void record(const LogRecord& r) override {
        full.push_back({std::string(r.surname), std::string(r.firstName), std::string(r.test), std::string(r.grade),
                        std::string(r.date), r.mark, r.line});
        records.push_back(text(r.surname) + "|" + text(r.firstName) + "|" + text(r.test) + "|" + text(r.grade) +
                          "|" + std::to_string(r.mark) + "|" + text(r.date) + "|" + std::to_string(r.line));
    }
    void problem(const LogProblem& p) override {
        std::string s;
        switch (p.kind) {
        case LogProblemKind::Utf8File: s = p.utf8Valid ? "utf8" : "utf8 invalid"; break;
        case LogProblemKind::TornRecord:
            s = "torn " + std::to_string(p.line) + "-" + std::to_string(p.lastLine) + " at " +
                std::to_string(p.brokenAt) + " want " + std::to_string(p.missingLabel);
            break;
        case LogProblemKind::StrayLines:
            s = "stray " + std::to_string(p.line) + "-" + std::to_string(p.lastLine);
            break;
        case LogProblemKind::NoEmptyLine: s = "noempty " + std::to_string(p.line); break;
        case LogProblemKind::UnknownGrade: s = "grade " + std::to_string(p.line) + " " + text(p.grade); break;
        }
        problems.push_back(s);
    }
};

enum class Form { Crlf, Lf, Utf8, Utf8Bom, Raw };

// The log in UTF-8 with "\n" line ends, as the case stores it on disk.
std::string onDisk(const std::string& text, Form form) {
    if (form == Form::Raw) return text;
    std::string s;
    for (char c : text) {
        if (c == '\n' && form != Form::Lf) s += '\r';
        s += c;
    }
    switch (form) {
    case Form::Utf8: return s;
    case Form::Utf8Bom: return "\xEF\xBB\xBF" + s;
    default: return cp1251(s);
    }
}

const std::string kIvanov =
    "Протеститрованный: Иванов     Пётр\nНазвание теста: Общий тест\nОценка за тест: «хорошо»\n"
    "Дата сдачи: 30.12.2026\n\n";
const std::string kPetrova =
    "Протеститрованный: Петрова     Анна\nНазвание теста: Понятие_Вариант№1\n"
    "Оценка за тест: «неудовлетворительно»\nДата сдачи: 12/30/26\n\n";
const std::string kIvanovAt1 = "Иванов|Пётр|Общий тест|«хорошо»|4|30.12.2026|1";
const std::string kPetrovaAt6 = "Петрова|Анна|Понятие_Вариант№1|«неудовлетворительно»|2|12/30/26|6";

struct LogCase {
    const char* name;
    std::string log;
    Form form;
    std::vector<std::string> records;
    std::vector<std::string> problems;
};
void PrintTo(const LogCase& c, std::ostream* os) { *os << c.name; }

const LogCase kCases[] = {
    {"Whole", kIvanov + kPetrova, Form::Crlf, {kIvanovAt1, kPetrovaAt6}, {}},
    {"EmptyFile", "", Form::Crlf, {}, {}},
    {"LfOnly", kIvanov + kPetrova, Form::Lf, {kIvanovAt1, kPetrovaAt6}, {}},
    {"Utf8Bom", kIvanov + kPetrova, Form::Utf8Bom, {kIvanovAt1, kPetrovaAt6}, {"utf8"}},
    {"Utf8NoBom", kIvanov + kPetrova, Form::Utf8, {kIvanovAt1, kPetrovaAt6}, {"utf8"}},
    {"Utf8BomBadBytes", "\xEF\xBB\xBF" + kIvanov + "\xFF\n", Form::Raw,
     {"Иванов|Пётр|Общий тест|«хорошо»|4|30.12.2026|1"}, {"utf8 invalid", "stray 6-6"}},
    {"TornInTheMiddle",
     kIvanov + "Протеститрованный: Сидоров     Олег\nНазвание теста: Общий тест\n" + kPetrova, Form::Crlf,
     {kIvanovAt1, "Петрова|Анна|Понятие_Вариант№1|«неудовлетворительно»|2|12/30/26|8"},
     {"torn 6-7 at 8 want 2"}},
    {"TornAtTheEnd", kIvanov + "Протеститрованный: Сидоров     Олег\nНазвание теста: Общий тест\n", Form::Crlf,
     {kIvanovAt1}, {"torn 6-7 at 0 want 2"}},
    {"CutInsideALine", kIvanov + "Протеститрованный: Сидоров     Олег\nНазвание теста: Общий тест\nОценка за те",
     Form::Crlf, {kIvanovAt1}, {"torn 6-8 at 8 want 2"}},
    {"CutAfterTheDate", kIvanov + "Протеститрованный: Сидоров     Олег\nНазвание теста: Общий тест\n"
                                  "Оценка за тест: «отлично»\nДата сдачи: 30.12.2026\r",
     Form::Crlf, {kIvanovAt1, "Сидоров|Олег|Общий тест|«отлично»|5|30.12.2026|6"}, {"noempty 9"}},
    {"HandAddedLines", "Журнал 9 «Б»\n\n" + kIvanov + "проверено\nподпись\n" + kPetrova, Form::Crlf,
     {"Иванов|Пётр|Общий тест|«хорошо»|4|30.12.2026|3",
      "Петрова|Анна|Понятие_Вариант№1|«неудовлетворительно»|2|12/30/26|10"},
     {"stray 1-2", "stray 8-9"}},
    {"LineInsideARecord",
     "Протеститрованный: Иванов     Пётр\nНазвание теста: Общий тест\nпересдача\nОценка за тест: «хорошо»\n"
     "Дата сдачи: 30.12.2026\n\n" + kPetrova,
     Form::Crlf, {"Петрова|Анна|Понятие_Вариант№1|«неудовлетворительно»|2|12/30/26|7"},
     {"torn 1-6 at 3 want 2"}},
    // Two machines appending at once: the second record landed inside the first.
    {"WrittenIntoEachOther",
     "Протеститрованный: Иванов     Пётр\nНазвание теста: Общий тест\n" + kPetrova +
         "Оценка за тест: «хорошо»\nДата сдачи: 30.12.2026\n\n",
     Form::Crlf, {"Петрова|Анна|Понятие_Вариант№1|«неудовлетворительно»|2|12/30/26|3"},
     {"torn 1-2 at 3 want 2", "stray 8-10"}},
    {"NoEmptyLineBeforeTheNext",
     "Протеститрованный: Иванов     Пётр\nНазвание теста: Общий тест\nОценка за тест: «хорошо»\n"
     "Дата сдачи: 30.12.2026\n" + kPetrova,
     Form::Crlf, {kIvanovAt1, "Петрова|Анна|Понятие_Вариант№1|«неудовлетворительно»|2|12/30/26|5"},
     {"noempty 4"}},
    {"NoEmptyLineAtTheEnd",
     "Протеститрованный: Иванов     Пётр\nНазвание теста: Общий тест\nОценка за тест: «хорошо»\n"
     "Дата сдачи: 30.12.2026",
     Form::Crlf, {kIvanovAt1}, {"noempty 4"}},
    {"ExtraEmptyLineAfterARecord", kIvanov + "\n" + kPetrova, Form::Crlf,
     {kIvanovAt1, "Петрова|Анна|Понятие_Вариант№1|«неудовлетворительно»|2|12/30/26|7"}, {"stray 6-6"}},
    {"UnknownGrade",
     "Протеститрованный: Иванов     Пётр\nНазвание теста: Общий тест\nОценка за тест: пять\n"
     "Дата сдачи: 30 Dec 2026\n\n",
     Form::Crlf, {"Иванов|Пётр|Общий тест|пять|0|30 Dec 2026|1"}, {"grade 3 пять"}},
    {"GradeWithABlankAfterIt",
     "Протеститрованный: Иванов     Пётр\nНазвание теста: Общий тест\nОценка за тест: «отлично» \n"
     "Дата сдачи: 30.12.2026\n\n",
     Form::Crlf, {"Иванов|Пётр|Общий тест|«отлично» |0|30.12.2026|1"}, {"grade 3 «отлично» "}},
    {"BlanksInNames",
     "Протеститрованный:   Иванов   Пётр  \nНазвание теста: Т\nОценка за тест: «отлично»\nДата сдачи: 1\n\n"
     "Протеститрованный: Ким \t        Ли Мин  \nНазвание теста: Т\nОценка за тест: «отлично»\nДата сдачи: 1\n\n"
     "Протеститрованный: \nНазвание теста: \nОценка за тест: «отлично»\nДата сдачи: \n\n",
     Form::Crlf,
     {"Иванов   Пётр||Т|«отлично»|5|1|1", "Ким|Ли Мин|Т|«отлично»|5|1|6", "|||«отлично»|5||11"}, {}},
    {"QuotesAndSemicolonsInNames",
     "Протеститрованный: О\"Нил;мл.     \"Анна\"\nНазвание теста: Т;1\nОценка за тест: «хорошо»\n"
     "Дата сдачи: 30.12.2026\n\n",
     Form::Crlf, {"О\"Нил;мл.|\"Анна\"|Т;1|«хорошо»|4|30.12.2026|1"}, {}},
    {"LabelWithoutItsBlank", "Протеститрованный:Иванов\n" + kPetrova, Form::Crlf,
     {"Петрова|Анна|Понятие_Вариант№1|«неудовлетворительно»|2|12/30/26|2"}, {"stray 1-1"}},
    {"LoneCrInAField",
     "Протеститрованный: Иванов     Пётр\nНазвание теста: Общий тест\nОценка за тест: «хорошо»\n"
     "Дата сдачи: 30.12\r2026\n\n",
     Form::Crlf, {"Иванов|Пётр|Общий тест|«хорошо»|4|30.12\r2026|1"}, {}},
};

class LogCases : public ::testing::TestWithParam<LogCase> {};

TEST_P(LogCases, InMemory) {
    const LogCase& c = GetParam();
    Collect got;
    tutor::ParseResultsLog(onDisk(c.log, c.form), got);
    EXPECT_EQ(got.encodingCalls, 1);
    EXPECT_EQ(got.records, c.records);
    EXPECT_EQ(got.problems, c.problems);
}

TEST_P(LogCases, FromAFile) {
    const LogCase& c = GetParam();
    TempDir dir;
    Collect got;
    tutor::ReadResultsLog(dir.write("log.txt", onDisk(c.log, c.form)), got);
    EXPECT_EQ(got.encodingCalls, 1);
    EXPECT_EQ(got.records, c.records);
    EXPECT_EQ(got.problems, c.problems);
}

// Pieces read on several threads, put back in order, say what one reader says,
// wherever the cuts and the window ends fall.
Collect inPieces(const std::string& path, unsigned threads, std::size_t window) {
    Collect all;
    int sinks = 0;
    tutor::ReadResultsLogInPieces(
        path, [] { return std::make_unique<Collect>(); },
        [&](tutor::LogSink& s) {
            auto& c = static_cast<Collect&>(s);
            EXPECT_EQ(c.encodingCalls, 1);
            if (sinks++ == 0) all.enc = c.enc;
            EXPECT_EQ(c.enc, all.enc);
            all.records.insert(all.records.end(), c.records.begin(), c.records.end());
            all.problems.insert(all.problems.end(), c.problems.begin(), c.problems.end());
        },
        {threads, window});
    all.encodingCalls = sinks > 0;
    return all;
}

TEST_P(LogCases, InPieces) {
    const LogCase& c = GetParam();
    TempDir dir;
    std::string path = dir.write("log.txt", onDisk(c.log, c.form));
    const std::pair<unsigned, std::size_t> ways[] = {{1, 1}, {2, 1}, {3, 5}, {2, 16}, {8, 7}, {3, 40}, {2, 1000}};
    for (auto [threads, window] : ways) {
        Collect got = inPieces(path, threads, window);
        EXPECT_EQ(got.records, c.records) << threads << " threads, window " << window;
        EXPECT_EQ(got.problems, c.problems) << threads << " threads, window " << window;
    }
}

INSTANTIATE_TEST_SUITE_P(Logs, LogCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ResultsLogFile, CannotBeRead) {
    TempDir dir;
    std::filesystem::create_directory(dir / "folder");
    struct {
        std::string path;
        int err;
    } cases[] = {{dir / "missing.txt", ENOENT}, {dir / "folder", EISDIR}, {dir / "no/log.txt", ENOENT}};
    for (const auto& c : cases) {
        Collect got;
        try {
            tutor::ReadResultsLog(c.path, got);
            ADD_FAILURE() << c.path << ": no error";
        } catch (const tutor::LogFileError& e) {
            EXPECT_EQ(e.err(), c.err) << c.path;
            EXPECT_EQ(e.path(), c.path);
        }
        EXPECT_TRUE(got.records.empty());
    }
}

// Records and lines cut by the reader's chunks are read as a whole.
TEST(ResultsLogFile, RecordsAcrossChunkBoundaries) {
    std::string one = onDisk(kIvanov, Form::Crlf);
    std::string log;
    while (log.size() < 3 * (1u << 20)) log += one;
    TempDir dir;
    Collect got;
    tutor::ReadResultsLog(dir.write("log.txt", log), got);
    ASSERT_EQ(got.records.size(), log.size() / one.size());
    EXPECT_TRUE(got.problems.empty()) << got.problems.front();
    for (std::size_t i = 0; i < got.full.size(); ++i) {
        ASSERT_EQ(got.records[i], kIvanovAt1.substr(0, kIvanovAt1.size() - 1) + std::to_string(5 * i + 1));
    }
}

// A line longer than any record line is cut, not kept whole in memory.
TEST(ResultsLogFile, OverlongLineIsSkipped) {
    std::string huge = cp1251("Протеститрованный: ") + std::string(3 * tutor::kMaxLogLine, 'x');
    std::string log = huge + "\r\n" + onDisk(kIvanov, Form::Crlf) + huge;
    TempDir dir;
    std::string path = dir.write("log.txt", log);
    for (int fromFile = 0; fromFile < 2; ++fromFile) {
        Collect got;
        if (fromFile) tutor::ReadResultsLog(path, got);
        else tutor::ParseResultsLog(log, got);
        EXPECT_EQ(got.records, std::vector<std::string>{"Иванов|Пётр|Общий тест|«хорошо»|4|30.12.2026|2"});
        EXPECT_EQ(got.problems, (std::vector<std::string>{"stray 1-1", "stray 7-7"}));
    }
}

// All the cases one after another, as one long damaged log.
TEST(ResultsLogFile, PiecesOfALongDamagedLog) {
    std::string log;
    for (int round = 0; round < 20; ++round)
        for (const LogCase& c : kCases)
            if (c.form == Form::Crlf || c.form == Form::Lf) log += onDisk(c.log, c.form) + (round % 2 ? "\r\n" : "");
    TempDir dir;
    std::string path = dir.write("log.txt", log);
    Collect one;
    tutor::ReadResultsLog(path, one);
    ASSERT_GT(one.records.size(), 500u);
    ASSERT_GT(one.problems.size(), 300u);
    for (unsigned threads : {2u, 5u})
        for (std::size_t window : {61u, 997u, 4096u}) {
            Collect got = inPieces(path, threads, window);
            EXPECT_EQ(got.records, one.records) << threads << " threads, window " << window;
            EXPECT_EQ(got.problems, one.problems) << threads << " threads, window " << window;
        }
}

// Logs cut, spliced and repeated at random places (a fixed seed): the three
// ways of reading agree on every one, and line numbers stay inside the file.
TEST(ResultsLogFile, ReadersAgreeOnMangledLogs) {
    std::string base;
    for (const LogCase& c : kCases)
        if (c.form == Form::Crlf) base += onDisk(c.log, c.form);
    std::mt19937 rng(20261230);
    auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n)(rng); };
    const std::string bits[] = {"\r\n", "\n", "\r", "", cp1251("Протеститрованный: "), cp1251("Дата сдачи: "),
                                "\xEF\xBB\xBF", std::string(1, '\0'), "\x1A"};
    TempDir dir;
    for (int round = 0; round < 80; ++round) {
        std::string log = base;
        for (int op = 0, ops = 1 + static_cast<int>(pick(5)); op < ops; ++op) {
            std::size_t at = pick(log.size()), len = pick(std::min<std::size_t>(300, log.size() - at));
            switch (pick(3)) {
            case 0: log.erase(at, len); break;
            case 1: log.insert(at, bits[pick(std::size(bits) - 1)]); break;
            case 2: log.insert(pick(log.size()), log.substr(at, len)); break;
            default: log.resize(at); break;
            }
        }
        std::string path = dir.write("log.txt", log);
        Collect mem, file;
        tutor::ParseResultsLog(log, mem);
        tutor::ReadResultsLog(path, file);
        ASSERT_EQ(file.records, mem.records) << "round " << round;
        ASSERT_EQ(file.problems, mem.problems) << "round " << round;
        const std::uint64_t lines = static_cast<std::uint64_t>(std::count(log.begin(), log.end(), '\n')) + 1;
        for (const auto& r : mem.full) ASSERT_LE(r.line + 3, lines) << "round " << round;
        for (auto [threads, window] : {std::pair{3u, 7u}, std::pair{4u, 64u}}) {
            Collect got = inPieces(path, threads, window);
            ASSERT_EQ(got.records, mem.records) << "round " << round << ", " << threads << " threads";
            ASSERT_EQ(got.problems, mem.problems) << "round " << round << ", " << threads << " threads";
        }
    }
}

TEST(ResultsLog, MarksOfGrades) {
    struct {
        const char* grade;
        int mark;
    } cases[] = {{"«неудовлетворительно»", 2}, {"«удовлетворительно»", 3}, {"«хорошо»", 4},
                 {"«отлично»", 5}, {"отлично", 0}, {"«Отлично»", 0}, {"", 0}, {"5", 0}};
    for (const auto& c : cases) {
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
        view.surname = cp1251(r.surname);
        view.firstName = cp1251(r.first);
        view.date = r.date;
        runs.SaveResult(cp1251(r.test), cp1251(r.grade));
    }
    Collect got;
    tutor::ReadResultsLog(dir / "log.txt", got);
    EXPECT_TRUE(got.problems.empty());
    EXPECT_EQ(got.enc, LogEncoding::Windows1251);
    ASSERT_EQ(got.full.size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const auto& r = got.full[i];
        EXPECT_EQ(r.surname, cp1251(rows[i].surname));
        EXPECT_EQ(r.firstName, cp1251(rows[i].first));
        EXPECT_EQ(r.test, cp1251(rows[i].test));
        EXPECT_EQ(r.grade, cp1251(rows[i].grade));
        EXPECT_EQ(r.date, rows[i].date);
        EXPECT_EQ(r.mark, rows[i].mark);
        EXPECT_EQ(r.line, 5 * i + 1);
    }
}

}  // namespace
