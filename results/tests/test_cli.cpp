// logic-results as the teacher runs it: outputs byte for byte, problems,
// exit statuses.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>

#include "core/cp1251.h"
#include "results/outputs.h"
#include "results/tests/cli_run.h"
#include "results/text.h"
#include "testsupport/cp1251.h"
#include "testsupport/system.h"
#include "testsupport/temp_dir.h"

using namespace tutor::testutil;
using namespace results_tests;

namespace {

// Runs the command line in process through run() on real files in a temporary folder and compares
// the output, the messages and the exit status as literals. A log is built as bytes, mostly
// Windows-1251 from record(), while the expected text is UTF-8, so the conversion is tested along
// with the format. Status 0 means the logs were read with no problem, 1 that the rows came out but
// something in a log was told, 2 that a file could not be read or the arguments were wrong. Tests
// that change the working folder or the environment put it back, since the whole process shares
// them.
class Cli : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for every test, so tests can reuse names such as
    // log.txt without meeting each other's files.
    TempDir dir;
    // The bytes go in as given, so the caller chooses the encoding: record() and cp1251() give
    // Windows-1251, a plain literal gives UTF-8. The returned path is both the argument for run()
    // and the start of the expected messages.
    std::string log(const std::string& name, const std::string& bytes) { return dir.write(name, bytes); }
};

// The tool's table of each byte's UTF-8 holds what the core's codec gives
// (itself checked against the system converters' table).
TEST(ToUtf8, EveryByteAsTheCodecConvertsIt) {
    // Without setSource() the converter takes its input as Windows-1251, which the loop relies on.
    results::ToUtf8 utf8;
    for (int b = 0; b < 256; ++b) {
        // The count-and-character constructor keeps byte 0 as a string of length one; built from a
        // C string it would be empty and the zero byte would go untested.
        const std::string in(1, static_cast<char>(b));
        EXPECT_EQ(utf8(in), tutor::cp1251::toUtf8(in)) << "byte " << b;
    }
    // A whole text, as the fields are converted.
    EXPECT_EQ(utf8(cp1251("Пётр «Ё» №1")), "Пётр «Ё» №1");
    // From here the same object reads its input as UTF-8, so valid sequences must pass through
    // unchanged.
    utf8.setSource(tutor::LogEncoding::Utf8, false);
    // D0 9F is a whole two-byte letter and stays; FF can occur nowhere in UTF-8 and becomes
    // U+FFFD, the bytes EF BF BD.
    EXPECT_EQ(utf8("\xD0\x9F\xFF"), "П\xEF\xBF\xBD");
}

// Covers the three quoting causes (a quote, a semicolon, a lone CR) and a grade outside the scale.
TEST_F(Cli, CsvBytes) {
    std::string path = log("log.txt", record("Иванов", "Пётр", "Общий тест", "«отлично»", "30.12.2026") +
                                          record("О\"Нил;мл.", "Анна", "Понятие_Вариант№1", "пять", "12/30/26") +
                                          record("Ким", "Ли", "Т\r1", "«неудовлетворительно»", "30 Dec 2026"));
    Outcome r = run({"--csv", path});
    // Quotes inside a quoted field are doubled. The unknown grade keeps its own text and leaves
    // the mark column empty, and its row is not dropped.
    EXPECT_EQ(r.out,
              "\xEF\xBB\xBF"
              "Фамилия;Имя;Тест;Оценка;Отметка;Дата;Строка\r\n"
              "Иванов;Пётр;Общий тест;«отлично»;5;30.12.2026;1\r\n"
              "\"О\"\"Нил;мл.\";Анна;Понятие_Вариант№1;пять;;12/30/26;6\r\n"
              "Ким;Ли;\"Т\r1\";«неудовлетворительно»;2;30 Dec 2026;11\r\n");
    // The message points at the grade's own line, not at the record's first: the second record
    // starts at 6 and its grade is the third line, so 8.
    EXPECT_EQ(r.err, path + ":8: оценки \"пять\" нет в школьной шкале; запись прочитана без отметки\n");
    EXPECT_EQ(r.status, 1);
}

// With more than one log a last column holds the path, and line numbers start again at 1 in each
// file.
TEST_F(Cli, CsvOfSeveralFilesNamesTheFile) {
    std::string a = log("a.txt", record("Иванов", "Пётр", "Общий тест", "«хорошо»", "30.12.2026"));
    // The semicolon in the file name forces quotes around the path, which shows that the file
    // column is escaped like the others. The first path is expected bare, so the temporary
    // folder's own path must need no quoting.
    std::string b = log("b;1.txt", record("Петрова", "Анна", "Общий тест", "«отлично»", "30.12.2026") +
                                       record("Сидоров", "Олег", "Общий тест", "«хорошо»", "30.12.2026"));
    Outcome r = run({"--csv", a, b});
    EXPECT_EQ(r.out,
              "\xEF\xBB\xBF"
              "Фамилия;Имя;Тест;Оценка;Отметка;Дата;Строка;Файл\r\n"
              "Иванов;Пётр;Общий тест;«хорошо»;4;30.12.2026;1;" +
                  a +
                  "\r\n"
                  "Петрова;Анна;Общий тест;«отлично»;5;30.12.2026;1;\"" +
                  b +
                  "\"\r\n"
                  "Сидоров;Олег;Общий тест;«хорошо»;4;30.12.2026;6;\"" +
                  b + "\"\r\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
}

TEST_F(Cli, Utf8LogGivesTheSameRowsAndSaysSo) {
    std::string text =
        "Протеститрованный: Иванов     Пётр\r\nНазвание теста: Общий тест\r\n"
        "Оценка за тест: «хорошо»\r\nДата сдачи: 30.12.2026\r\n\r\n";
    // The second pass rewrites log.txt with a byte order mark in front. The mark must not hide the
    // first label, and the output must still hold just its own one.
    for (std::string bom : {"", "\xEF\xBB\xBF"}) {
        std::string path = log("log.txt", bom + text);
        Outcome r = run({"--csv", path});
        EXPECT_EQ(r.out,
                  "\xEF\xBB\xBF"
                  "Фамилия;Имя;Тест;Оценка;Отметка;Дата;Строка\r\n"
                  "Иванов;Пётр;Общий тест;«хорошо»;4;30.12.2026;1\r\n");
        EXPECT_EQ(r.err, path + ":0: файл сохранён в UTF-8, а не в Windows-1251; прочитан как UTF-8\n");
        EXPECT_EQ(r.status, 1);
    }
}

// An editor re-saved the log as UTF-8 (with a byte order mark or without),
// and the program went on appending Windows-1251: no record is lost.
TEST_F(Cli, LogResavedAsUtf8ThenAppendedKeepsEveryRecord) {
    // Two records that will be turned into UTF-8 below; the third stays in Windows-1251, as the
    // program appends it.
    const std::string before = record("Иванов", "Пётр", "Общий тест", "«хорошо»", "30.12.2026") +
                               record("Петрова", "Анна", "Общий тест", "«отлично»", "30.12.2026");
    const std::string after = record("Сидоров", "Олег", "Понятие_Вариант№1", "«удовлетворительно»", "31.12.2026");
    // Line numbers run on across the change of encoding: 1, 6 and then 11 for the appended record.
    const std::string rows =
        "\xEF\xBB\xBF"
        "Фамилия;Имя;Тест;Оценка;Отметка;Дата;Строка\r\n"
        "Иванов;Пётр;Общий тест;«хорошо»;4;30.12.2026;1\r\n"
        "Петрова;Анна;Общий тест;«отлично»;5;30.12.2026;6\r\n"
        "Сидоров;Олег;Понятие_Вариант№1;«удовлетворительно»;3;31.12.2026;11\r\n";
    for (std::string bom : {"", "\xEF\xBB\xBF"}) {
        // Only the first part is converted, so one file holds both encodings, and the reader has
        // to decide record by record.
        const std::string path = log("log.txt", bom + fromCp1251(before) + after);
        const std::string said = path +
                                 ":0: записей в UTF-8: 2, в Windows-1251: 1 (файл пересохранили в UTF-8, а "
                                 "программа дописывает в Windows-1251); каждая прочитана в своей кодировке\n";
        // The message and the status must not depend on the output format.
        for (const char* mode : {"--csv", "--json"}) {
            Outcome r = run({mode, path});
            // The exact fields are compared in CSV; for JSON the number of records is enough to
            // show that none was lost.
            if (std::string(mode) == "--csv") EXPECT_EQ(r.out, rows);
            else EXPECT_EQ(QJsonDocument::fromJson(QByteArray::fromStdString(r.out))["records"].toArray().size(), 3);
            EXPECT_EQ(r.err, said) << mode;
            EXPECT_EQ(r.status, 1) << mode;
        }
    }
    // A log made as an empty UTF-8 file, then written by the program.
    const std::string path = log("log.txt", "\xEF\xBB\xBF" + before);
    // Here the mark promises UTF-8 and no record keeps to it. The records decide, so the text must
    // come out right and the contradiction is told.
    Outcome r = run({"--csv", path});
    // A row begins with the surname, so cutting at Сидоров leaves the header and the first two
    // rows with their line ends.
    EXPECT_EQ(r.out, rows.substr(0, rows.find("Сидоров")));
    EXPECT_EQ(r.err, path +
                         ":0: файл начинается с метки UTF-8, а записи в нём в Windows-1251; прочитаны как "
                         "Windows-1251\n");
}

// A FIFO at the log's path would wait for a writer for ever, and /dev/zero
// never ends: neither is read.
TEST_F(Cli, OnlyRegularFilesAreRead) {
    namespace sys = tutor::testutil::sys;
    // The device is reached through a link, so the check has to look at what the link leads to.
    const std::string fifo = dir / "fifo", zero = dir / "zero";
    // Making either one can fail on some systems, and then there is nothing to test.
    if (!sys::makeFifo(fifo) || !sys::makeLink("/dev/zero", zero)) GTEST_SKIP() << "no FIFOs or device links here";
    for (const std::string& path : {fifo, zero}) {
        // If the tool did start reading, this call would not return, so a regression shows as a
        // hanging test and not as a failed comparison.
        Outcome r = run({"--csv", path});
        EXPECT_EQ(r.err, path + ":0: это не обычный файл, а канал, устройство или сокет; не читается\n");
        EXPECT_EQ(r.status, 2);
    }
}

// Every readable record comes out, and each skipped part is told by its lines.
TEST_F(Cli, DamagedLogTellsWhatWasSkipped) {
    // The first two lines of a record, with neither grade nor date. It is used twice: once with a
    // good record after it and once at the end of the log.
    std::string torn = cp1251("Протеститрованный: Сидоров     Олег\r\nНазвание теста: Общий тест\r\n");
    std::string path =
        log("log.txt", cp1251("Журнал 9 «Б»\r\n") + record("Иванов", "Пётр", "Общий тест", "«хорошо»", "30.12.2026") +
                           torn + record("Петрова", "Анна", "Общий тест", "«отлично»", "30.12.2026") + torn +
                           cp1251("Оценка за"));
    // With no format option the output is the table. The log's lines are: 1 stray, 2–6 Иванов, 7–8
    // torn, 9–13 Петрова, 14–15 torn, 16 a label cut short with no line end.
    Outcome r = run({path});
    EXPECT_EQ(r.out,
              "№  Фамилия  Имя   Тест        Оценка     Дата\n"
              "─  ───────  ────  ──────────  ─────────  ──────────\n"
              "1  Иванов   Пётр  Общий тест  «хорошо»   30.12.2026\n"
              "2  Петрова  Анна  Общий тест  «отлично»  30.12.2026\n");
    EXPECT_EQ(r.err,
              path + ":1: строка не входит ни в одну запись и пропущена\n" + path +
                  ":7: запись не закончена: на месте строки «Оценка за тест:» строка 9; пропущены строки 7–8\n" + path +
                  ":14: запись не закончена: на месте строки «Оценка за тест:» строка 16; пропущены строки 14–16\n");
    EXPECT_EQ(r.status, 1);
}

// An escape sequence in a name could clear the screen, and a CR would send the cursor back over
// the row already printed.
TEST_F(Cli, TableKeepsControlCharactersOffTheTerminal) {
    std::string path = log("log.txt", record("Ив\x1B[2Jанов", "Пётр", "Общий тест", "«хорошо»", "30.12\r2026"));
    Outcome r = run({path});
    EXPECT_EQ(r.out.find('\x1B'), std::string::npos);
    EXPECT_EQ(r.out.find('\r'), std::string::npos);
    // One control character becomes one U+FFFD, so the cell is 10 characters wide, more than the 7
    // of its heading, and just the two-space gap follows. The rest of the sequence, [2J, stays as
    // plain text. The literal is split before 2026 because a hex escape would otherwise take in
    // the digits.
    EXPECT_NE(r.out.find("Ив\xEF\xBF\xBD[2Jанов  Пётр  Общий тест  «хорошо»  30.12\xEF\xBF\xBD"
                         "2026\n"),
              std::string::npos)
        << r.out;
}

// The key is surname, first name and test together: the same test by Павел and another test by
// Пётр both stay.
TEST_F(Cli, LatestKeepsTheLastRecordOfEachStudentAndTest) {
    std::string a = log("a.txt", record("Иванов", "Пётр", "Общий тест", "«неудовлетворительно»", "28.12.2026") +
                                     record("Иванов", "Пётр", "Понятие_Вариант№1", "«хорошо»", "28.12.2026") +
                                     record("Иванов", "Павел", "Общий тест", "«хорошо»", "28.12.2026"));
    std::string b = log("b.txt", record("Иванов", "Пётр", "Общий тест", "«удовлетворительно»", "29.12.2026") +
                                     record("Иванов", "Пётр", "Общий тест", "«отлично»", "30.12.2026"));
    Outcome r = run({"--csv", "--latest", a, b});
    // Rows keep the places of the surviving records, so Пётр's Общий тест comes last, though its
    // first attempt opened the log.
    EXPECT_EQ(r.out,
              "\xEF\xBB\xBF"
              "Фамилия;Имя;Тест;Оценка;Отметка;Дата;Строка;Файл\r\n"
              "Иванов;Пётр;Понятие_Вариант№1;«хорошо»;4;28.12.2026;6;" +
                  a +
                  "\r\n"
                  "Иванов;Павел;Общий тест;«хорошо»;4;28.12.2026;11;" +
                  a +
                  "\r\n"
                  "Иванов;Пётр;Общий тест;«отлично»;5;30.12.2026;6;" +
                  b + "\r\n");
    EXPECT_EQ(r.status, 0);
}

// Tests are listed in order of first appearance, not by name.
TEST_F(Cli, Summary) {
    // The grades зачёт and незачёт are outside the scale: they go to the column without a mark and
    // to the total, but not into the mean.
    std::string path = log("log.txt", record("А", "А", "Общий тест", "«отлично»", "1") +
                                          record("Б", "Б", "Суждение_Вариант№2", "«хорошо»", "1") +
                                          record("В", "В", "Общий тест", "«удовлетворительно»", "1") +
                                          record("Г", "Г", "Общий тест", "«отлично»", "1") +
                                          record("Д", "Д", "Суждение_Вариант№2", "зачёт", "1") +
                                          record("Е", "Е", "Понятие_Вариант№1", "незачёт", "1"));
    Outcome csv = run({"--summary", "--csv", path});
    // The first mean is (5 + 3 + 5) / 3 = 4,33. The second is 4,00 and not 2,00, because only one
    // of its two records has a mark. The third test has no marks, so its mean is empty and not
    // zero.
    EXPECT_EQ(csv.out,
              "\xEF\xBB\xBF"
              "Тест;Отлично;Хорошо;Удовлетворительно;Неудовлетворительно;Без отметки;Всего;Средняя отметка\r\n"
              "Общий тест;2;0;1;0;0;3;4,33\r\n"
              "Суждение_Вариант№2;0;1;0;0;1;2;4,00\r\n"
              "Понятие_Вариант№1;0;0;0;0;1;1;\r\n");
    // The grades outside the scale are problems in a summary too.
    EXPECT_EQ(csv.status, 1);
    Outcome table = run({"--summary", path});
    // The same numbers as above, but a missing mean is a dash here. The first column is as wide as
    // its longest name, 18 characters, and the numbers are aligned right.
    EXPECT_EQ(table.out,
              "Тест                Отлично  Хорошо  Удовлетворительно  Неудовлетворительно  Без отметки  Всего  "
              "Средняя отметка\n"
              "──────────────────  ───────  ──────  ─────────────────  ───────────────────  ───────────  ─────  "
              "───────────────\n"
              "Общий тест                2       0                  1                    0            0      3         "
              "    4,33\n"
              "Суждение_Вариант№2        0       1                  0                    0            1      2         "
              "    4,00\n"
              "Понятие_Вариант№1         0       0                  0                    0            1      1         "
              "       —\n");
}

TEST_F(Cli, Json) {
    std::string path =
        log("log.txt", record("О\"Нил", "Анна", "Общий тест", "«хорошо»", "30.12.2026") +
                           record("Ким", "Ли", "Общий тест", "пять", "30.12.2026") + cp1251("лишняя строка\r\n"));
    Outcome r = run({"--json", path});
    QJsonParseError error;
    QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(r.out), &error);
    // An assertion that stops the test, since an unparsed document would only yield default values
    // in the checks below.
    ASSERT_EQ(error.error, QJsonParseError::NoError) << r.out;
    QJsonArray records = doc["records"].toArray();
    // The size has to be certain before the elements are indexed.
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records[0].toObject()["surname"].toString(), QString::fromUtf8("О\"Нил"));
    EXPECT_EQ(records[0].toObject()["firstName"].toString(), QString::fromUtf8("Анна"));
    EXPECT_EQ(records[0].toObject()["test"].toString(), QString::fromUtf8("Общий тест"));
    EXPECT_EQ(records[0].toObject()["grade"].toString(), QString::fromUtf8("«хорошо»"));
    EXPECT_EQ(records[0].toObject()["mark"].toInt(), 4);
    EXPECT_EQ(records[0].toObject()["date"].toString(), "30.12.2026");
    EXPECT_EQ(records[0].toObject()["line"].toInt(), 1);
    // For one log the records carry no file, as in CSV. It is asked with contains(), since reading
    // a missing key reports no error.
    EXPECT_FALSE(records[0].toObject().contains("file"));
    EXPECT_TRUE(records[1].toObject()["mark"].isNull());
    EXPECT_EQ(records[1].toObject()["line"].toInt(), 6);
    QJsonArray problems = doc["problems"].toArray();
    ASSERT_EQ(problems.size(), 2);
    // The unknown grade is on the third line of the record that starts at 6, so 8.
    EXPECT_EQ(problems[0].toObject()["line"].toInt(), 8);
    EXPECT_EQ(problems[1].toObject()["line"].toInt(), 11);
    // Unlike a record, a problem names its file even when there is only one log.
    EXPECT_EQ(problems[1].toObject()["file"].toString(), QString::fromStdString(path));
    EXPECT_EQ(problems[1].toObject()["message"].toString(),
              QString::fromUtf8("строка не входит ни в одну запись и пропущена"));
    EXPECT_EQ(r.status, 1);

    Outcome s = run({"--json", "--summary", path});
    doc = QJsonDocument::fromJson(QByteArray::fromStdString(s.out), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << s.out;
    QJsonArray tests = doc["tests"].toArray();
    ASSERT_EQ(tests.size(), 1);
    EXPECT_EQ(tests[0].toObject()["records"].toInt(), 2);
    // One marked record of two: 4 / 1, with the unmarked one left out of the divisor.
    EXPECT_DOUBLE_EQ(tests[0].toObject()["meanMark"].toDouble(), 4.0);
    QJsonArray grades = tests[0].toObject()["grades"].toArray();
    // The four marks from 5 down to 2 and then the records without a mark. Entries with a zero
    // count are listed as well, so index 1 is mark 4 and index 4 is no mark.
    ASSERT_EQ(grades.size(), 5);
    EXPECT_EQ(grades[1].toObject()["grade"].toString(), QString::fromUtf8("«хорошо»"));
    EXPECT_EQ(grades[1].toObject()["count"].toInt(), 1);
    EXPECT_TRUE(grades[4].toObject()["mark"].isNull());
    EXPECT_EQ(grades[4].toObject()["count"].toInt(), 1);
}

// A log with no records is a valid one: the header still comes out and there is nothing to tell.
TEST_F(Cli, EmptyLogIsAHeaderOnly) {
    Outcome r = run({"--csv", log("log.txt", "")});
    EXPECT_EQ(r.out,
              "\xEF\xBB\xBF"
              "Фамилия;Имя;Тест;Оценка;Отметка;Дата;Строка\r\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
}

TEST_F(Cli, FilesThatCannotBeRead) {
    std::filesystem::create_directory(dir / "folder");
    std::string good = log("log.txt", record("Иванов", "Пётр", "Общий тест", "«хорошо»", "30.12.2026"));
    std::string locked = log("locked.txt", "");
    // Taking the rights away proves nothing for root, who can read the file regardless, so both
    // conditions are needed before the case counts.
    const bool lockable = tutor::testutil::sys::setMode(locked, 0) && !tutor::testutil::sys::runsAsRoot();
    struct {
        std::string path, message;
    } cases[] = {{dir / "missing.txt", "нет такого файла"},
                 {dir / "folder", "это папка, а не файл"},
                 {good + "/log.txt", "путь идёт через файл, а не папку"},
                 {locked, "нет прав на чтение"}};
    for (const auto& c : cases) {
        if (c.path == locked && !lockable) continue;  // root reads it anyway; Windows has no mode bits
        // The unreadable file comes first, so this also shows that the run goes on to the next one
        // after a failure.
        Outcome r = run({"--csv", c.path, good});
        // Compared whole, so the readable log must add no message of its own.
        EXPECT_EQ(r.err, c.path + ":0: " + c.message + "\n");
        EXPECT_EQ(r.status, 2) << c.path;
        // The readable one is still given.
        EXPECT_NE(r.out.find("Иванов;Пётр"), std::string::npos) << c.path;
    }
}

// An environment variable set for one test and put back after it.
class Env {
public:
    Env(const char* name, const std::string& value) : name_(name) {
        // The old value is copied before the variable is set, because getenv() returns a pointer
        // into the environment that a later change may invalidate.
        if (const char* was = std::getenv(name)) was_ = was;
        tutor::testutil::sys::setEnvironment(name, value);
    }
    ~Env() {
        // A variable that was absent is removed again, not left empty, since a program can tell
        // the two apart.
        was_ ? tutor::testutil::sys::setEnvironment(name_, *was_) : tutor::testutil::sys::unsetEnvironment(name_);
    }

private:
    // Only the pointer is kept, so the name has to outlive the object.
    const char* name_;
    // Empty when the variable was not set at all; an empty string when it was set to nothing.
    std::optional<std::string> was_;
};

// Without a log named: the working folder's, else the program's own (the
// lab's folder, else the user's), and then it says which it read.
TEST_F(Cli, DefaultLog) {
    const char* dataHome = tutor::testutil::sys::userDataVariable();
    if (!dataHome) GTEST_SKIP() << "the user's data folder is the system's known folder here, not a variable's";
    const std::string rec = record("Иванов", "Пётр", "Общий тест", "«хорошо»", "30.12.2026");
    const std::string row = "Иванов;Пётр;Общий тест;«хорошо»;4;30.12.2026;1\r\n";
    for (const char* folder : {"work/Тесты", "lab/Тесты", "xdg/logic-tutor/Тесты"})
        std::filesystem::create_directories(tutor::FsPath(dir / folder));
    // All three logs hold the same record, so the rows cannot tell which one was read; the
    // messages do.
    log("work/Тесты/Список тестированных.txt", rec);
    log("lab/Тесты/Список тестированных.txt", rec);
    log("xdg/logic-tutor/Тесты/Список тестированных.txt", rec);
    std::filesystem::create_directory(dir / "empty");
    const std::string lab = dir / "lab", xdg = dir / "xdg";
    auto was = std::filesystem::current_path();
    // An empty LOGIC_TUTOR_DIR shuts out a lab folder set on the machine running the tests, and
    // the user's data folder is moved into the temporary one.
    Env noLab("LOGIC_TUTOR_DIR", ""), home(dataHome, xdg);
    std::filesystem::current_path(dir / "work");
    Outcome work = run({"--csv"});
    // This folder has no Тесты in it, so the runs from here on fall back to the program's own log.
    std::filesystem::current_path(dir / "empty");
    Outcome user = run({"--csv"});
    Outcome labbed, missing;
    {
        // Nested over noLab: when the block ends the variable is empty again, ready for the next
        // case.
        Env set("LOGIC_TUTOR_DIR", lab);
        labbed = run({"--csv"});
    }
    {
        // A lab folder that is named but does not exist. The user's log is there and readable, yet
        // it must not be taken in its place.
        Env set("LOGIC_TUTOR_DIR", dir / "nowhere");
        missing = run({"--csv"});
    }
    // Restored before the fixture removes the temporary folder, which some systems refuse while it
    // is the working one.
    std::filesystem::current_path(was);
    // Skips the byte order mark and the header by cutting after the first line end.
    EXPECT_EQ(work.out.substr(work.out.find("\r\n") + 2), row);
    EXPECT_EQ(work.err, "");
    EXPECT_EQ(work.status, 0);
    const std::string note =
        "logic-results: в текущей папке нет журнала «Тесты/Список тестированных.txt»; читается "
        "журнал программы: ";
    EXPECT_EQ(user.out.substr(user.out.find("\r\n") + 2), row);
    EXPECT_EQ(user.err, note + xdg + "/logic-tutor/Тесты/Список тестированных.txt\n");
    // Saying which log was read is a note and not a problem, so the status stays 0.
    EXPECT_EQ(user.status, 0);
    EXPECT_EQ(labbed.out.substr(labbed.out.find("\r\n") + 2), row);
    EXPECT_EQ(labbed.err, note + lab + "/Тесты/Список тестированных.txt\n");
    const std::string nowhere = dir / "nowhere/Тесты/Список тестированных.txt";
    EXPECT_EQ(missing.err, note + nowhere + "\n" + nowhere + ":0: нет такого файла\n");
    EXPECT_EQ(missing.status, 2);
}

TEST_F(Cli, Filters) {
    std::string path = log("log.txt", record("Иванов", "Пётр", "Общий тест", "«хорошо»", "28.12.2026") +
                                          record("Петрова", "Анна", "Общий тест", "«отлично»", "29.12.2026") +
                                          record("Иванов", "Павел", "Понятие_Вариант№1", "«хорошо»", "12/30/26") +
                                          record("Иванов", "Пётр", "Понятие_Вариант№1", "«отлично»", "31 Dec 2026") +
                                          record("Сидоров", "Олег", "Общий тест", "«хорошо»", "вчера"));
    const struct {
        std::vector<std::string> args;
        std::vector<std::string> lines;  // of the rows
    } cases[] = {
        {{"--test=общий ТЕСТ"}, {"1", "6", "21"}},
        {{"--test", "Общий тест", "--test", "Понятие_Вариант№1"}, {"1", "6", "11", "16", "21"}},
        {{"--student=иванов"}, {"1", "11", "16"}},
        {{"--student=Иванов  Пётр"}, {"1", "16"}},
        {{"--student=Петрова", "--student=Сидоров Олег"}, {"6", "21"}},
        {{"--from=29.12.2026"}, {"6", "11", "16"}},
        {{"--from=2026-12-29", "--to=30.12.2026"}, {"6", "11"}},
        {{"--to=28.12.2026", "--test=Общий тест"}, {"1"}},
        {{"--student=Иванов", "--test=Понятие_Вариант№1", "--latest"}, {"11", "16"}},
        {{"--student=Никто"}, {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.begin(), "--csv");
        args.push_back(path);
        Outcome r = run(args);
        std::vector<std::string> lines;
        std::istringstream rows(r.out.substr(r.out.find("\r\n") + 2));
        // With one log the line number is the last field. getline() leaves the CR on the row, so
        // the length takes off two, the semicolon and the CR: a row ending in ;21 and CR gives 21.
        for (std::string row; std::getline(rows, row);)
            lines.push_back(row.substr(row.rfind(';') + 1, row.size() - row.rfind(';') - 2));
        EXPECT_EQ(lines, c.lines) << c.args.front();
        EXPECT_EQ(r.status, 0) << r.err;
    }
    // A date that cannot be read is outside any range, and said once.
    Outcome dated = run({"--from=01.01.2026", path});
    EXPECT_EQ(dated.err,
              "logic-results: записей, дату которых не удалось прочитать, вне отбора по датам: 1 (первая — " + path +
                  ":21, «вчера»)\n");
    Outcome summary = run({"--summary", "--json", "--test=Общий тест", path});
    EXPECT_NE(summary.out.find("\"records\":3"), std::string::npos) << summary.out;
    // An unreadable date in an option stops the run, unlike one in a log: here a year is missing,
    // a month is 13, and one is a word.
    for (const char* bad : {"--from=30.12", "--to=2026-13-01", "--from=вчера"}) {
        Outcome r = run({bad, path});
        EXPECT_EQ(r.status, 2) << bad;
        EXPECT_NE(r.err.find("не прочитана: пишите ДД.ММ.ГГГГ или ГГГГ-ММ-ДД"), std::string::npos) << r.err;
    }
}

TEST_F(Cli, BadUsage) {
    // An unknown option, an option without its value, and two formats at once, the last pair with
    // the value given, so that only the clash is wrong.
    const std::vector<std::string> cases[] = {{"--xml"}, {"--html"}, {"--csv", "--json"}, {"--json", "--html", "p"}};
    for (const auto& args : cases) {
        Outcome r = run(args);
        EXPECT_EQ(r.status, 2) << args[0];
        EXPECT_NE(r.err.find("Использование: logic-results"), std::string::npos);
        // The usage text goes to the error stream here, so a redirected output stays empty; with
        // --help it is the output itself.
        EXPECT_EQ(r.out, "");
    }
    Outcome help = run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("Использование: logic-results", 0), 0u);
    Outcome version = run({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("logic-results 0.", 0), 0u);
    // Both forms of a value.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--html", dir / "a.html", "--", dir / "none"},
                                                 std::vector<std::string>{"--html=" + (dir / "a.html"), dir / "none"}})
        EXPECT_EQ(run(args).status, 2);
    // The page is written even though the only log named does not exist.
    EXPECT_TRUE(std::filesystem::exists(dir / "a.html"));
}

TEST_F(Cli, FileNamedLikeAnOption) {
    // The name has to be passed without a folder in front to look like an option, hence the change
    // of working folder below.
    log("--csv", record("Иванов", "Пётр", "Общий тест", "«хорошо»", "30.12.2026"));
    auto was = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    // The first --csv picks the format; after the bare -- the same word is a file name.
    Outcome r = run({"--csv", "--", "--csv"});
    std::filesystem::current_path(was);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Иванов;Пётр"), std::string::npos);
}

}  // namespace
