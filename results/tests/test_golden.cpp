// Every output of logic-results on logs with the texts that need escaping,
// against the bytes it gave before its renderers were rewritten for speed
// (results/tests/golden/). When an output is changed on purpose, run this
// test with TUTOR_GOLDEN_WRITE=1 to write the new bytes, and read the diff.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "results/outputs.h"
#include "testsupport/cp1251.h"
#include "testsupport/temp_dir.h"

using namespace tutor::testutil;

namespace {

std::string record(const std::string& student, const std::string& test, const std::string& grade,
                   const std::string& date) {
    return "Протеститрованный: " + student + "\r\nНазвание теста: " + test + "\r\nОценка за тест: " + grade +
           "\r\nДата сдачи: " + date + "\r\n\r\n";
}

// Windows-1251: markup and quotes in names, control characters, a byte with
// no character (0x98), a grade outside the scale, a retake, a torn record,
// stray lines and a record with no empty line after it.
std::string windowsLog() {
    return cp1251(record("Иванов     Пётр", "Общий тест", "«неудовлетворительно»", "28.12.2026") +
                  record("О\"Нил & <Ко>;     Анна-Мария", "Понятие_Вариант№1", "«хорошо»", "30 Dec 2026") +
                  record("Ки\x1B[2Jм     Ли\tЮн", "Т\r1\\2", "пять", "12/30/26") + "Журнал 9 «Б»\r\n" +
                  record("Сидоров     ", "Суждение_Вариант№2", "«удовлетворительно»", "") +
                  "Протеститрованный: Петрова     Анна\r\nНазвание теста: Общий тест\r\n" +
                  record("Иванов     Пётр", "Общий тест", "«отлично»", "29.12.2026")) +
           cp1251("Протеститрованный: ") + "\x7F\x98\x01     \xC0" +
           cp1251(
               "\r\nНазвание теста: Общий тест\r\nОценка за тест: «отлично»\r\nДата сдачи: 30.12.2026\r\n\r\n"
               "Протеститрованный: Орлова     Ирина\r\nНазвание теста: Общий тест\r\n"
               "Оценка за тест: «хорошо»\r\nДата сдачи: 30.12.2026\r\n");
}

// UTF-8 with a BOM: characters Windows-1251 has not, and a retake of a
// student of the Windows-1251 log.
std::string utf8Log() {
    return "\xEF\xBB\xBF" + record("Чжан     Вэй 张伟", "Общий тест", "«хорошо»", "30.12.2026") +
           record("Смайл     😀\xE2\x80\xA8", "Понятие_Вариант№2", "«отлично»", "30.12.2026") +
           record("Иванов     Пётр", "Общий тест", "«хорошо»", "31.12.2026");
}

// UTF-8 with a BOM and bytes that are not UTF-8: an invalid byte, a cut
// sequence, an encoded surrogate and an overlong form.
std::string brokenUtf8Log() {
    return "\xEF\xBB\xBF" + record("Ку\xFFзнецова     Мар\xD0", "Общий тест", "«хорошо»", "30.12.2026") +
           record("\xED\xA0\x80     \xC0\xAF", "Общий тест", "«плохо»", "30.12.2026");
}

struct Case {
    const char* name;
    std::vector<std::string> options;
    bool several;
};

const Case kCases[] = {
    {"table", {}, false},
    {"csv", {"--csv"}, false},
    {"json", {"--json"}, false},
    {"html", {"--html", "page.html"}, false},
    {"latest-table", {"--latest"}, false},
    {"latest-csv", {"--latest", "--csv"}, false},
    {"latest-json", {"--latest", "--json"}, false},
    {"latest-html", {"--latest", "--html", "page.html"}, false},
    {"summary-table", {"--summary"}, false},
    {"summary-csv", {"--summary", "--csv"}, false},
    {"summary-json", {"--summary", "--json"}, false},
    {"summary-html", {"--summary", "--html", "page.html"}, false},
    {"several-table", {}, true},
    {"several-csv", {"--csv"}, true},
    {"several-json", {"--json"}, true},
    {"several-html", {"--html", "page.html"}, true},
    {"several-latest-table", {"--latest"}, true},
    {"several-latest-csv", {"--latest", "--csv"}, true},
    {"several-latest-json", {"--latest", "--json"}, true},
    {"several-latest-html", {"--latest", "--html", "page.html"}, true},
    {"several-summary-table", {"--summary"}, true},
    {"several-summary-json", {"--summary", "--json"}, true},
    {"several-summary-html", {"--summary", "--html", "page.html"}, true},
    {"filter-test-json", {"--json", "--test", "общий тест"}, true},
    {"filter-student-latest-table", {"--latest", "--student", "Иванов Пётр"}, true},
    {"filter-date-html", {"--html", "page.html", "--from", "29.12.2026"}, true},
    {"filter-date-summary-csv", {"--summary", "--csv", "--to", "30.12.2026"}, true},
};

class Golden : public ::testing::Test {
protected:
    void SetUp() override {
        was_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_.path());
        dir_.write("журнал.txt", windowsLog());
        dir_.write("b;&<b>.txt", utf8Log());
        dir_.write("c\xFF.txt", brokenUtf8Log());  // a name that is not UTF-8
    }
    void TearDown() override { std::filesystem::current_path(was_); }

    // What the teacher gets: standard output, or the page.
    std::string output(const Case& c) {
        std::vector<std::string> args = c.options;
        args.push_back("журнал.txt");
        if (c.several) args.insert(args.end(), {"b;&<b>.txt", "c\xFF.txt"});
        std::ostringstream out, err;
        results::RunCli(args, out, err);
        const bool page = std::find(args.begin(), args.end(), "--html") != args.end();
        return page ? dir_.read("page.html") : out.str();
    }

    TempDir dir_;
    std::filesystem::path was_;
};

TEST_F(Golden, EveryOutputAsBefore) {
    const std::string golden = TUTOR_GOLDEN_DIR;
    const bool write = std::getenv("TUTOR_GOLDEN_WRITE") != nullptr;
    for (const Case& c : kCases) {
        const std::string path = golden + "/" + c.name + ".out";
        const std::string got = output(c);
        if (write) {
            std::ofstream(path, std::ios::binary | std::ios::trunc) << got;
            ADD_FAILURE() << "written " << path;
            continue;
        }
        const std::string want = TempDir::slurp(path);
        ASSERT_FALSE(want.empty()) << path;
        if (got == want) continue;
        std::size_t at = 0;
        while (at < got.size() && at < want.size() && got[at] == want[at]) ++at;
        ADD_FAILURE() << c.name << ": differs from byte " << at << ": got «" << got.substr(at, 120) << "», want «"
                      << want.substr(at, 120) << "»";
    }
}

// Each record as QJsonDocument writes the object, over texts with every
// character class JSON escapes or passes through.
TEST_F(Golden, JsonRecordsAsQtWritesThem) {
    std::string texts[] = {"\"", "\\", "/", "\b\f\t\r", "\x01\x1F", "\x7F", "a\"b\\c\"", "«»", "№", "Ё"};
    std::string log;
    for (const std::string& t : texts) log += cp1251(record("Ф" + t + "     И" + t, "Т" + t, "«хорошо»", "Д" + t));
    log += cp1251(record("Ф     И", "Т", "оценка\x1B", "Д"));
    dir_.write("j.txt", log);
    std::ostringstream out, err;
    results::RunCli({"--json", "j.txt"}, out, err);
    const std::string json = out.str();
    QJsonParseError error;
    const QJsonArray records =
        QJsonDocument::fromJson(QByteArray::fromStdString(json), &error).object()["records"].toArray();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << json;
    ASSERT_EQ(records.size(), static_cast<qsizetype>(std::size(texts)) + 1);
    for (const QJsonValue& r : records) {
        const std::string qt = QJsonDocument(r.toObject()).toJson(QJsonDocument::Compact).toStdString();
        EXPECT_NE(json.find("\n" + qt), std::string::npos) << qt;
    }
}

}  // namespace
