/*
 * Runs the bank checker against small banks, each changed from a good one in a known way, and
 * compares the reports, the JSON and text output and the exit status with fixed expectations. A
 * table row edits a vector of lines, the helpers join them with CRLF and turn them into
 * Windows-1251 bytes, and the bytes go through a temporary file into CheckFile or RunCli. The
 * parameterised tests share one body per table, so a new case is usually just a new row. The
 * messages are compared as UTF-8 text, partly or in full, so a change of wording in the checker
 * has to be made here too. The last tests also tie the rule list to the schema and depend on the
 * process's working directory.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "checker/bankcheck.h"
#include "checker/tests/fixtures.h"

using bankcheck::Kind;

namespace {

// Holds no state of its own: the topic and the general tables both feed this one suite, each under
// its own prefix.
class CheckFileTest : public ::testing::TestWithParam<FileCase> {};

// Line numbers must match exactly and in order, while a needle only has to occur somewhere in the
// message. Wording outside the needles can therefore change without touching the tables.
TEST_P(CheckFileTest, ReportsEachProblemOnItsLine) {
    const FileCase& c = GetParam();
    TempDir dir;
    // The kind is passed in explicitly, so the neutral file name has no say in how the bytes are
    // read.
    const auto r = bankcheck::CheckFile(dir.write("bank.txt", c.bytes), c.kind);
    // This has to be an ASSERT: it leaves the test when the counts differ, and the loop below
    // indexes both vectors by the same i. An extra problem fails a case just as a missing one
    // does.
    ASSERT_EQ(r.problems.size(), c.expected.size()) << Describe(r);
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
        EXPECT_EQ(r.problems[i].line, c.expected[i].line) << Describe(r);
        EXPECT_NE(r.problems[i].message.find(c.expected[i].needle), std::string::npos)
            << "wanted «" << c.expected[i].needle << "» in\n"
            << Describe(r);
    }
}

const FileCase kTopicCases[] = {
    {"clean", Kind::Topic, To1251(Lines(TopicLines())), {}},
    {"blank_after_full_stop",
     Kind::Topic,
     TopicWith([](auto& l) { l[4] = "Луна. единичное"; }),
     {{5, "в начале: в ответе пробел, а в варианте ничего"}}},
    {"trailing_blank_in_option",
     Kind::Topic,
     TopicWith([](auto& l) { l[8] = "общее "; }),
     {{6, "в конце: в ответе ничего, а в варианте пробел"}}},
    {"latin_letter_in_answer",
     Kind::Topic,
     TopicWith([](auto& l) { l[5] = "Планета.oбщее"; }),
     {{6, "знак 1 ответа: в ответе латинская «o», а в варианте русская «о»"}}},
    {"no_full_stop", Kind::Topic, TopicWith([](auto& l) { l[4] = "Луна единичное"; }), {{5, "нет точки"}}},
    {"head_above_blocks", Kind::Topic, TopicWith([](auto& l) { l[0] = "2"; }), {{1, "покажет только 1"}}},
    {"head_below_blocks",
     Kind::Topic,
     TopicWith([](auto& l) {
         const std::vector<std::string> again(l.begin() + 1, l.end());
         l.insert(l.end(), again.begin(), again.end());
     }),
     {{1, "покажет только первые 1"},
      {15, "утверждение 1 вопроса 2 «Луна» уже есть в строке 5"},
      {16, "утверждение 2 вопроса 2 «Планета» уже есть в строке 6"}}},
    {"block_without_dash",
     Kind::Topic,
     TopicWith([](auto& l) { l.push_back("Ещё вопрос"); }),
     {{12, "вопрос 2 не закончен"}}},
    {"empty_lines_at_end", Kind::Topic, TopicWith([](auto& l) { l.push_back(""); }), {{12, "лишние пустые строки"}}},
    {"lost_separator",
     Kind::Topic,
     TopicWith([](auto& l) {
         l[0] = "2";
         l.pop_back();
         for (const char* s : {"Второй вопрос", "-", "1", "Солнце.единичное", "1", "единичное", ""}) l.push_back(s);
     }),
     {{11, "строка-разделитель после вопроса 1 не пуста: «Второй вопрос»"}}},
    {"blank_separator", Kind::Topic, TopicWith([](auto& l) { l[10] = "  "; }), {{11, "только пробелы"}}},
    {"lone_cr", Kind::Topic, TopicWith([](auto& l) { l[4] = "Лу\rна.единичное"; }), {{5, "(CR) внутри строки"}}},
    {"lone_cr_in_rest_of_count_line",
     Kind::Topic,
     TopicWith([](auto& l) { l[3] = "2 \r x"; }),
     {{4, "(CR) внутри строки"}}},
    {"lone_cr_before_count", Kind::Topic, TopicWith([](auto& l) { l[6] = "\r3"; }), {{7, "(CR) внутри строки"}}},
    {"lone_crs_on_two_lines",
     Kind::Topic,
     TopicWith([](auto& l) {
         l[0] = "1\r";
         l[1] += "\r\r";
     }),
     {{1, "(CR) внутри строки"}, {2, "(CR) внутри строки"}}},
    {"cr_only_line_ends",
     Kind::Topic,
     std::string("1\rQ\r-\r1\rs.a\r1\ra\r\r"),
     {{1, "откажется загружать"}, {1, "концы строк в файле — одиночные символы возврата каретки (CR) без LF"}}},
    {"ctrl_z_inside",
     Kind::Topic,
     TopicWith([](auto& l) { l[9] = "пустое\x1Aи ещё"; }),
     {{10, "Ctrl+Z (код 26) внутри текста: программа перестанет читать строку на нём"}}},
    {"ctrl_z_before_second_block",
     Kind::Topic,
     TopicWith([](auto& l) {
         for (const char* s : {"\x1AВторой вопрос", "-", "1", "Солнце.единичное", "1", "единичное", ""}) l.push_back(s);
     }),
     {{12, "программа примет его за конец файла и дальше читать не станет"}}},
    {"ctrl_z_in_count_line",
     Kind::Topic,
     TopicWith([](auto& l) { l[3] = "2\x1A утверждения"; }),
     {{4, "перестанет читать строку"}}},
    {"trailing_ctrl_z_is_fine", Kind::Topic, To1251(Lines(TopicLines())) + "\x1A\x1A", {}},
    {"ampersand_in_option",
     Kind::Topic,
     TopicWith([](auto& l) { l[9] = "пу&стое"; }),
     {{10, "одиночный «&» в варианте (знак 3)"}}},
    {"double_ampersand_is_fine", Kind::Topic, TopicWith([](auto& l) { l[9] = "пу&&стое"; }), {}},
    {"ampersand_in_statement",
     Kind::Topic,
     TopicWith([](auto& l) { l[4] = "Лу&на.единичное"; }),
     {{5, "в утверждении (знак 3)"}}},
    {"ampersand_in_question",
     Kind::Topic,
     TopicWith([](auto& l) { l[1] = "Определите &объём"; }),
     {{2, "в тексте вопроса (знак 12)"}}},
    {"ampersand_pair_across_lines",
     Kind::Topic,
     TopicWith([](auto& l) {
         l[1] = "Определите &";
         l.insert(l.begin() + 2, "&объём");
     }),
     {}},
    {"ampersand_on_second_question_line",
     Kind::Topic,
     TopicWith([](auto& l) { l.insert(l.begin() + 2, " и &покажите"); }),
     {{3, "в тексте вопроса (знак 4)"}}},
    {"refused", Kind::Topic, TopicWith([](auto& l) { l[3] = "11"; }), {{4, "программа откажется загружать"}}},
    {"bad_integer",
     Kind::Topic,
     TopicWith([](auto& l) { l[3] = "два"; }),
     {{4, "числа утверждений вопроса 1 стоит не число"}}},
    {"bad_option_count",
     Kind::Topic,
     TopicWith([](auto& l) { l[6] = "три"; }),
     {{7, "числа вариантов вопроса 1 стоит не число"}}},
    {"ends_inside_block", Kind::Topic, TopicWith([](auto& l) { l.resize(5); }), {{5, "программа откажется загружать"}}},
    // The encoding is told once; the rest is checked on the text as Windows-1251 holds it.
    {"saved_as_utf8", Kind::Topic, Lines(TopicLines()), {{2, "UTF-8"}}},
    {"saved_as_utf8_with_a_fault",
     Kind::Topic,
     [] {
         // Built by hand because TopicWith would convert the text to Windows-1251, and here the
         // UTF-8 bytes themselves are the point. The blank after the full stop must still be
         // found, with its usual line number, after the encoding has been reported.
         auto l = TopicLines();
         l[4] = "Луна. единичное";
         return Lines(l);
     }(),
     {{2, "UTF-8"}, {5, "в начале: в ответе пробел, а в варианте ничего"}}},
    {"saved_as_utf8_beyond_1251",
     Kind::Topic,
     [] {
         auto l = TopicLines();
         l[1] += " →";
         return Lines(l);
     }(),
     {{2, "UTF-8"}, {2, "знака «→» нет в Windows-1251"}}},
    {"saved_as_utf16",
     Kind::Topic,
     [] {
         auto l = TopicLines();
         l[4] = "Луна. единичное";
         return ToUtf16(Lines(l));
     }(),
     {{1, "UTF-16"}, {5, "в начале: в ответе пробел, а в варианте ничего"}}},
    {"utf16_truncated",
     Kind::Topic,
     std::string("\xFF\xFE"
                 "1\0\r\0\n\0",
                 8),
     {{1, "UTF-16"}, {1, "откажется загружать"}}},
    // Empty fields.
    {"blank_question", Kind::Topic, TopicWith([](auto& l) { l[1] = "  "; }), {{2, "текст вопроса 1 пуст"}}},
    {"blank_answer_and_option",
     Kind::Topic,
     TopicWith([](auto& l) {
         // The answer after the full stop and option 3 are both emptied, so they match each other
         // and a plain comparison would find nothing wrong. The pair is expected as one problem,
         // on the statement's line.
         l[4] = "Луна.";
         l[9] = "";
     }),
     {{5, "ответ утверждения 1 вопроса 1 пуст, и вариант 3 тоже пуст"}}},
    {"nul_in_question",
     Kind::Topic,
     TopicWith([](auto& l) { l[1] = std::string("Опр") + '\0' + "еделите"; }),
     {{2, "символ NUL (код 0) в тексте вопроса (знак 4)"}}},
    {"general_read_as_topic", Kind::Topic, To1251(Lines(GeneralLines())), {{1, "числа вопросов стоит не число"}}},
};
// The case name becomes the end of the test's name, so it may hold only ASCII letters, digits and
// underscores and must be unique within its table. The same name in the other table does not
// clash, as the prefix differs.
INSTANTIATE_TEST_SUITE_P(Topic, CheckFileTest, ::testing::ValuesIn(kTopicCases),
                         [](const auto& info) { return std::string(info.param.name); });

const FileCase kGeneralCases[] = {
    {"clean", Kind::General, To1251(Lines(GeneralLines())), {}},
    {"missing_final_separator", Kind::General, GeneralWith([](auto& l) { l.pop_back(); }), {}},
    {"answer_with_trailing_blank",
     Kind::General,
     GeneralWith([](auto& l) { l[13] = "Нет "; }),
     {{14, "ответ на вопрос 3 «Нет » не совпадает ни с одним вариантом"}}},
    {"latin_capital_in_answer",
     Kind::General,
     GeneralWith([](auto& l) { l[13] = "Hет"; }),
     {{14, "в ответе латинская «H», а в варианте русская «Н»"}}},
    {"answer_visibly_different",
     Kind::General,
     GeneralWith([](auto& l) { l[13] = "Нету"; }),
     {{14, "варианты: «Да», «Нет», «Не знаю»"}}},
    {"separator_not_empty",
     Kind::General,
     GeneralWith([](auto& l) { l[11] = "лишнее"; }),
     {{12, "после вопроса 2 не пуста"}}},
    {"ampersand_in_question",
     Kind::General,
     GeneralWith([](auto& l) { l[6] = "Вопрос & 2?"; }),
     {{7, "в тексте вопроса (знак 8)"}}},
    {"short_bank", Kind::General, GeneralWith([](auto& l) { l.resize(144); }), {{144, "откажется загружать"}}},
    {"ctrl_z_at_line_start",
     Kind::General,
     GeneralWith([](auto& l) { l[144] = "\x1A" + l[144]; }),
     {{144, "откажется загружать"}, {145, "примет его за конец файла"}}},
    {"ctrl_z_before_separator",
     Kind::General,
     GeneralWith([](auto& l) { l[11] = "\x1A"; }),
     {{12, "перестанет читать строку"}}},
    {"only_empty_lines", Kind::General, Lines(std::vector<std::string>(150)), {{1, "в банке нет ни одного вопроса"}}},
    {"blank_question", Kind::General, GeneralWith([](auto& l) { l[6] = " "; }), {{7, "текст вопроса 2 пуст"}}},
    {"blank_answer_and_option",
     Kind::General,
     GeneralWith([](auto& l) {
         // l[3] is option 2 of question 1, the one that equalled the answer. With both empty they
         // still agree, so it is the emptiness that has to be reported, on the answer's line.
         l[1] = "";
         l[3] = "";
     }),
     {{2, "ответ на вопрос 1 пуст, и вариант 2 тоже пуст"}}},
    {"nul_in_question",
     Kind::General,
     GeneralWith([](auto& l) { l[0] = std::string("Воп") + '\0' + "рос 1?"; }),
     {{1, "символ NUL (код 0) в тексте вопроса (знак 4)"}}},
};
INSTANTIATE_TEST_SUITE_P(General, CheckFileTest, ::testing::ValuesIn(kGeneralCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The path is made but never written. The failure must come back as a report with a code and a
// problem, not as an exception.
TEST(CheckFile, MissingFileGivesTheProgramsMessage) {
    TempDir dir;
    const std::string path = dir / "нет такого.txt";
    const auto r = bankcheck::CheckFile(path, Kind::Topic);
    EXPECT_FALSE(r.loaded);
    ASSERT_TRUE(r.errorCode.has_value());
    EXPECT_EQ(*r.errorCode, 2);
    // A problem of the whole file has no position: the severity follows the path directly, without
    // line and column.
    EXPECT_EQ(bankcheck::TextLines(r),
              path +
                  ": error: программа не сможет открыть файл: «File not found.» — проверьте, что файл есть и "
                  "называется именно так [cannot-open]\n");
}

// Compares the entire output rather than a part, which pins the path, line, column, severity,
// message and rule id in their order.
TEST(CheckFile, TextLineNamesFileAndLine) {
    TempDir dir;
    const std::string path = dir.write("bank.txt", TopicWith([](auto& l) { l[5] = "Планета общее"; }));
    // Without a full stop the answer is read as empty, and an empty answer equals none of the
    // options. The exact comparison makes sure that this does not bring a second message.
    EXPECT_EQ(bankcheck::TextLines(bankcheck::CheckFile(path, Kind::Topic)),
              path +
                  ":6:1: error: в строке утверждения нет точки: программа возьмёт всю строку как утверждение с "
                  "пустым ответом; поставьте точку перед ответом [statement-without-full-stop]\n");
}

// A refused question is where the reading stopped; a file-wide refusal is not.
TEST(CheckFile, RefusalPointsAtAPlaceOnlyForAQuestion) {
    const struct {
        const char* name;
        Kind kind;
        std::string bytes;
        // Whether the message must end with the request to correct this very place.
        bool pointsAtPlace;
    } cases[] = {
        {"short general bank", Kind::General, GeneralWith([](auto& l) { l.resize(144); }), false},
        {"head of zero", Kind::Topic, TopicWith([](auto& l) { l[0] = "0"; }), false},
        {"nothing after the head", Kind::Topic, To1251(Lines({"1"})), false},
        {"statement count out of range", Kind::Topic, TopicWith([](auto& l) { l[3] = "11"; }), true},
        {"file ends inside a question", Kind::Topic, TopicWith([](auto& l) { l.resize(5); }), true},
    };
    TempDir dir;
    for (const auto& c : cases) {
        const auto r = bankcheck::CheckFile(dir.write("bank.txt", c.bytes), c.kind);
        // Calling front() on an empty vector is undefined, so the test has to stop here if nothing
        // was reported.
        ASSERT_FALSE(r.problems.empty()) << c.name;
        const std::string& m = r.problems.front().message;
        // rfind with position 0 can match only at the start, so it works as a prefix test: 0 for a
        // match, npos otherwise.
        ASSERT_EQ(m.rfind("программа откажется загружать файл", 0), 0u) << c.name << ": " << m;
        const std::string tail = " — исправьте это место";
        // The size is compared first because the subtraction is unsigned: for a message shorter
        // than the tail it would wrap round to a huge position, and compare would throw.
        const bool hasTail = m.size() > tail.size() && m.compare(m.size() - tail.size(), tail.size(), tail) == 0;
        EXPECT_EQ(hasTail, c.pointsAtPlace) << c.name << ": " << m;
    }
}

struct DiffCase {
    const char* name;
    std::string answer, option;  // UTF-8
    const char* expected;        // nullptr: the difference can be seen, or there is none
};

void PrintTo(const DiffCase& c, std::ostream* os) {
    *os << c.name;
}

class InvisibleDifferenceTest : public ::testing::TestWithParam<DiffCase> {};

// Both texts are converted first, so one character is one byte and the positions in the messages
// count letters. The answer goes first and the option second; swapped, the «в ответе» and «в
// варианте» parts of the message would change places.
TEST_P(InvisibleDifferenceTest, DescribesOnlyWhatCannotBeSeen) {
    const DiffCase& c = GetParam();
    const auto got = bankcheck::InvisibleDifference(To1251(c.answer), To1251(c.option));
    if (!c.expected) {
        // The streamed *got is evaluated only when the expectation fails, and then there is a
        // value to print.
        EXPECT_FALSE(got.has_value()) << *got;
    } else {
        // Stops the test before the value is taken from an empty optional.
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(*got, c.expected);
    }
}

// A description is expected only if blanks and look-alike letters account for the whole
// difference; one visible difference, such as Latin «R» against «Р» or a change of case, gives
// nothing. Positions count the answer's characters from 1: «очень» has five letters, so its double
// blank comes after character 5. Differences of several kinds are joined by a semicolon, in the
// order they occur.
const DiffCase kDiffCases[] = {
    {"equal", "общее", "общее", nullptr},
    {"other_word", "общее", "общий", nullptr},
    {"option_longer", "обще", "общее", nullptr},
    {"trailing_blanks", "общее  ", "общее", "в конце: в ответе 2 пробела, а в варианте ничего"},
    {"leading_tab", "\tобщее", "общее", "в начале: в ответе табуляция, а в варианте ничего"},
    {"double_blank_inside", "очень  общее", "очень общее",
     "после знака 5 ответа: в ответе 2 пробела, а в варианте пробел"},
    {"no_break_space", "очень\u00A0общее", "очень общее",
     "после знака 5 ответа: в ответе неразрывный пробел, а в варианте пробел"},
    {"latin_in_option", "Сократ", "Сoкрат", "знак 2 ответа: в ответе русская «о», а в варианте латинская «o»"},
    {"two_kinds_at_once", "Pим ", "Рим",
     "знак 1 ответа: в ответе латинская «P», а в варианте русская «Р»; в конце: в ответе пробел, а в варианте "
     "ничего"},
    {"latin_not_a_look_alike", "Рим", "Rим", nullptr},
    {"case_differs", "Рим", "рим", nullptr},
};
INSTANTIATE_TEST_SUITE_P(Cases, InvisibleDifferenceTest, ::testing::ValuesIn(kDiffCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Encoding, DecodesWindows1251AndMarksTheUnassignedByte) {
    EXPECT_EQ(bankcheck::Utf8From1251("\xCB\xEE\xE3\xE8\xEA\xE0 \xAB\xB9\xBB"), "Логика «№»");
    // Byte 0x98 has no character in Windows-1251, so it comes out as the replacement character and
    // its neighbours are kept.
    EXPECT_EQ(bankcheck::Utf8From1251("a\x98z"), "a\uFFFDz");
    bool valid = true;
    // The byte 0xFF cannot occur in UTF-8. It is replaced rather than dropped, and the flag, which
    // starts as true, has to be cleared.
    EXPECT_EQ(bankcheck::SanitizeUtf8("я\xFF", &valid), "я\uFFFD");
    EXPECT_FALSE(valid);
    // The flag is still false from the call before, so this shows that it is also set for good
    // text and not merely left alone.
    bankcheck::SanitizeUtf8("я", &valid);
    EXPECT_TRUE(valid);
}

TEST(Json, EscapesStrings) {
    // Only the quote and the backslash are escaped here: the slash and the Cyrillic letter pass
    // through as they are.
    EXPECT_EQ(bankcheck::JsonString("a\"b\\c/д"), "\"a\\\"b\\\\c/д\"");
    // Tab, CR and LF have short escapes; the other control characters take the four-digit form
    // with lower-case hex digits.
    EXPECT_EQ(bankcheck::JsonString(std::string("\t\r\n\x01\x1A", 5)), "\"\\t\\r\\n\\u0001\\u001a\"");
}

TEST(Json, TopicDocumentIsWhatTheProgramLoads) {
    TempDir dir;
    const std::string path = dir.write("t.txt", TopicWith([](auto& l) {
                                           l[0] = "3";
                                           l[5] = "Планета \"общее\"";
                                       }));
    EXPECT_EQ(bankcheck::JsonLine(bankcheck::CheckFile(path, Kind::Topic)),
              "{\"file\": " + bankcheck::JsonString(path) +
                  ", \"kind\": \"topic\", \"loaded\": true, \"error\": null, \"questionCount\": 3, \"presented\": 1, "
                  "\"questions\": [{\"question\": \"Определите объём понятий\", \"statements\": [{\"text\": "
                  "\"Луна\", \"answer\": \"единичное\"}, {\"text\": \"Планета \\\"общее\\\"\", \"answer\": \"\"}], "
                  "\"options\": [\"единичное\", \"общее\", \"пустое\"]}], \"problems\": [{\"line\": 1, \"column\": 1, "
                  "\"severity\": \"error\", \"rule\": \"question-count\", \"message\": "
                  "\"в начале файла указано вопросов: 3, а полных вопросов в файле: 1; программа покажет только 1 — "
                  "исправьте число в первой строке или допишите вопросы\"}, {\"line\": 6, \"column\": 1, \"severity\": "
                  "\"error\", \"rule\": \"statement-without-full-stop\", \"message\": \"в строке "
                  "утверждения нет точки: программа возьмёт всю строку как утверждение с пустым ответом; поставьте "
                  "точку перед ответом\"}]}\n");
}

TEST(Json, GeneralDocumentHasAllQuestionsAndNoTopicFields) {
    TempDir dir;
    const std::string path = dir.write("g.txt", GeneralWith([](auto& l) { l[145] = "Ага"; }));
    std::string questions;
    // Builds the expected list with the same separators and key order as the output, since the
    // document is compared character by character. The 24 other answers stay «Нет».
    for (int q = 1; q <= 25; ++q) {
        if (q > 1) questions += ", ";
        questions += "{\"question\": \"Вопрос " + std::to_string(q) + "?\", \"answer\": \"" +
                     (q == 25 ? "Ага" : "Нет") + "\", \"options\": [\"Да\", \"Нет\", \"Не знаю\"]}";
    }
    EXPECT_EQ(bankcheck::JsonLine(bankcheck::CheckFile(path, Kind::General)),
              "{\"file\": " + bankcheck::JsonString(path) +
                  ", \"kind\": \"general\", \"loaded\": true, \"error\": null, \"questions\": [" + questions +
                  "], \"problems\": [{\"line\": 146, \"column\": 1, \"severity\": \"error\", \"rule\": "
                  "\"answer-mismatch\", \"message\": \"ответ на вопрос 25 «Ага» не совпадает ни с "
                  "одним вариантом, и этот вопрос никогда не будет засчитан; варианты: «Да», «Нет», «Не знаю»; "
                  "ответ должен повторять один из них знак в знак\"}]}\n");
}

// Covers three ways to fail: the file is not there, a count is out of range, and a count is not a
// number. The first and last carry a numeric code, while a refusal has null there and only a
// message.
TEST(Json, FailedLoadsCarryCodeOrNull) {
    TempDir dir;
    const std::string missing = dir / "нет.txt";
    const std::string refused = dir.write("r.txt", TopicWith([](auto& l) { l[6] = "0"; }));
    const std::string badNumber = dir.write("n.txt", TopicWith([](auto& l) { l[3] = "x"; }));
    // Ends just after the quote that opens the error message, so that the message and then tail
    // can be appended to it.
    const auto prefix = [](const std::string& path, const std::string& code) {
        return "{\"file\": " + bankcheck::JsonString(path) +
               ", \"kind\": \"topic\", \"loaded\": false, \"error\": {\"code\": " + code + ", \"message\": \"";
    };
    // Begins with the quote that closes the message and stops before the line number, which
    // differs between the cases: 0 for the missing file, 4 for the bad count in l[3].
    const auto tail = "\"}, \"questionCount\": 0, \"presented\": 0, \"questions\": [], \"problems\": [{\"line\": ";
    EXPECT_EQ(bankcheck::JsonLine(bankcheck::CheckFile(missing, Kind::Topic))
                  .rfind(prefix(missing, "2") + "File not found" + tail + "0, ", 0),
              0u);
    EXPECT_EQ(bankcheck::JsonLine(bankcheck::CheckFile(badNumber, Kind::Topic))
                  .rfind(prefix(badNumber, "106") + "Invalid numeric input" + tail + "4, ", 0),
              0u);
    const auto r = bankcheck::CheckFile(refused, Kind::Topic);
    const std::string message = bankcheck::JsonString(r.errorMessage);  // a Windows path's \ comes escaped
    // JsonString returns the text in its own quotes. Prefix and tail already supply them, so the
    // first and last characters are cut off.
    EXPECT_EQ(bankcheck::JsonLine(r).rfind(prefix(refused, "null") + message.substr(1, message.size() - 2) + tail, 0),
              0u);
    // An empty message would pass the comparison above as well, because both sides are made from
    // the same field.
    EXPECT_FALSE(r.errorMessage.empty());
}

struct CliCase {
    const char* name;
    std::vector<std::string> args;  // "@x" is the fixture file x
    int status;
    const char* inOut;  // part of stdout, or nullptr
    const char* inErr;  // part of stderr, or nullptr
};

void PrintTo(const CliCase& c, std::ostream* os) {
    *os << c.name;
}

// gtest makes a new object for each case, so each one gets its own directory and its own four
// files.
class CliTest : public ::testing::TestWithParam<CliCase> {
protected:
    void SetUp() override {
        files_["clean"] = dir_.write("clean.txt", To1251(Lines(TopicLines())));
        files_["broken"] = dir_.write("broken.txt", TopicWith([](auto& l) { l[4] = "Луна. единичное"; }));
        files_["general"] = dir_.write("general.txt", To1251(Lines(GeneralLines())));
        // Holds the same bytes as "general" but under the name of the general bank. The pair shows
        // that without --kind the name decides: this one passes, while "general" is read as a
        // topic bank and reported.
        files_["named"] = dir_.write("Тесты/Общий тест.txt", To1251(Lines(GeneralLines())));
    }
    TempDir dir_;
    // Short name from the table to the path of the written file.
    std::map<std::string, std::string> files_;
};

TEST_P(CliTest, ExitStatusAndOutput) {
    const CliCase& c = GetParam();
    std::vector<std::string> args;
    // at() throws for a name that SetUp did not write, so a slip in the table fails the case;
    // operator[] would quietly pass an empty path.
    for (const std::string& a : c.args) args.push_back(a[0] == '@' ? files_.at(a.substr(1)) : a);
    std::ostringstream out, err;
    EXPECT_EQ(bankcheck::RunCli(args, out, err), c.status) << out.str() << err.str();
    if (c.inOut) {
        EXPECT_NE(out.str().find(c.inOut), std::string::npos) << out.str();
    }
    // The two streams are treated differently: a null inOut checks nothing, but a null inErr
    // demands that stderr stay empty.
    if (c.inErr) {
        EXPECT_NE(err.str().find(c.inErr), std::string::npos) << err.str();
    } else {
        EXPECT_EQ(err.str(), "");
    }
}

// Status 0 means no problems, or help or version printed; 1 means that problems were found; 2 here
// means that the arguments were wrong, with the reason on stderr. Help wins even after the name of
// a broken file, which then does not affect the status.
const CliCase kCliCases[] = {
    {"help", {"--help"}, 0, "Использование: logic-bank-check", nullptr},
    {"help_among_files", {"@broken", "-h"}, 0, "Параметры:\n", nullptr},
    {"version", {"--version"}, 0, "logic-bank-check 0.", nullptr},
    {"flag_with_a_value", {"--json=yes", "@clean"}, 2, nullptr, "параметр --json пишется без значения"},
    {"unknown_option", {"--fix", "@clean"}, 2, nullptr, "неизвестный параметр «--fix»"},
    {"kind_without_value", {"@clean", "--kind"}, 2, nullptr, "после --kind нужно general или topic"},
    {"kind_bad_value", {"--kind", "both", "@clean"}, 2, nullptr, "а не «both»"},
    {"kind_bad_value_joined", {"--kind=both", "@clean"}, 2, nullptr, "а не «both»"},
    {"clean_file", {"@clean"}, 0, "Проверено файлов: 1; замечаний нет.\n", nullptr},
    {"one_of_two_broken",
     {"@clean", "@broken"},
     1,
     "Проверено файлов: 2; с замечаниями: 1; замечаний всего: 1.\n",
     nullptr},
    {"general_content_under_other_name", {"@general"}, 1, "стоит не число", nullptr},
    {"kind_general_overrides_name", {"--kind", "general", "@general"}, 0, "замечаний нет", nullptr},
    {"kind_joined_form", {"--kind=general", "@general"}, 0, "замечаний нет", nullptr},
    {"kind_topic_overrides_name", {"--kind", "topic", "@named"}, 1, "стоит не число", nullptr},
    {"name_makes_it_general", {"@named"}, 0, "замечаний нет", nullptr},
    {"json_has_no_summary", {"--json", "@clean", "@broken"}, 1, "\"kind\": \"topic\"", nullptr},
};
INSTANTIATE_TEST_SUITE_P(Cases, CliTest, ::testing::ValuesIn(kCliCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Cli, JsonIsOneLinePerFileAndNothingElse) {
    TempDir dir;
    const std::string clean = dir.write("a.txt", To1251(Lines(TopicLines())));
    // The clean file is given twice on purpose: repeated arguments are not merged, so three lines
    // are due.
    std::ostringstream out, err;
    // A file that cannot be read makes the status 2.
    EXPECT_EQ(bankcheck::RunCli({"--json", clean, clean, dir / "none.txt"}, out, err), 2);
    std::istringstream lines(out.str());
    int count = 0;
    for (std::string line; std::getline(lines, line); ++count) {
        // A summary line would fail this prefix test and also upset the count below, which is how
        // its absence in JSON mode is checked.
        EXPECT_EQ(line.rfind("{\"file\": ", 0), 0u) << line;
        EXPECT_EQ(line.back(), '}') << line;
    }
    EXPECT_EQ(count, 3);
}

// "-" is the standard input, read once, named "-" in the report.
TEST(Cli, StandardInput) {
    const struct {
        std::vector<std::string> args;
        std::string in;
        int status;
        std::string out;
    } cases[] = {
        {{"-"},
         TopicWith([](auto& l) { l[5] = "Планета общее"; }),
         1,
         "-:6:1: error: в строке утверждения нет точки: программа возьмёт всю строку как утверждение с пустым "
         "ответом; поставьте точку перед ответом [statement-without-full-stop]\n"
         "Проверено файлов: 1; с замечаниями: 1; замечаний всего: 1.\n"},
        {{"--kind=general", "-"}, To1251(Lines(GeneralLines())), 0, "Проверено файлов: 1; замечаний нет.\n"},
        // A topic bank by default, as any name but the general bank's.
        {{"-"}, To1251(Lines(GeneralLines())), 1, "-:1:1: error: на месте числа вопросов стоит не число"},
        // Nothing is left for the second.
        {{"--kind=general", "-", "-"},
         To1251(Lines(GeneralLines())),
         1,
         "Проверено файлов: 2; с замечаниями: 1; замечаний всего: 1.\n"},
        {{"-"}, std::string(bankcheck::kMaxFileBytes + 10, 'x'), 2, "-: error: файл больше предела"},
    };
    for (const auto& c : cases) {
        // A new stream for each case, since reading uses it up. Within one case both "-" arguments
        // share it.
        std::istringstream in(c.in);
        std::ostringstream out, err;
        EXPECT_EQ(bankcheck::RunCli(c.args, out, err, nullptr, &in), c.status) << out.str();
        EXPECT_NE(out.str().find(c.out), std::string::npos) << out.str();
        // Problems with the input belong to the report on stdout. Even the oversized input with
        // status 2 must leave stderr empty, unlike a wrong argument.
        EXPECT_EQ(err.str(), "");
    }
}

// Each rule has one weight, and the text form carries both.
TEST(Rules, TextFormCarriesSeverityAndRule) {
    std::set<std::string> ids;
    // insert() reports false for an id that is already in the set, so duplicates are caught while
    // it is being filled.
    for (const bankcheck::Rule& r : bankcheck::Rules()) EXPECT_TRUE(ids.insert(r.id).second) << r.id;
    EXPECT_THROW(bankcheck::RuleOf("no-such-rule"), std::logic_error);
    bankcheck::FileReport r;
    r.file = "b.txt";
    r.problems = {{0, "целиком", "too-large"}, {3, "строка", "lone-ampersand", 7}};
    EXPECT_EQ(bankcheck::TextLines(r),
              "b.txt: error: целиком [too-large]\n"
              "b.txt:3:7: warning: строка [lone-ampersand]\n");
}

// The schema lists the ids a script may filter on: all of them, and no other.
TEST(Rules, SchemaListsEveryRule) {
    // If the file cannot be opened, the string stays empty and the assertion below fails.
    std::ifstream in(TUTOR_SCHEMA);
    const std::string schema((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t rule = schema.find("\"rule\": {");
    ASSERT_NE(rule, std::string::npos);
    // The schema is searched as plain text, not parsed: the first "enum" after the rule entry, its
    // opening bracket, and the next closing one. The spacing of the key sought above and the order
    // of the keys therefore matter.
    const std::size_t open = schema.find('[', schema.find("\"enum\"", rule)), close = schema.find(']', open);
    std::set<std::string> listed;
    // q is always an opening quote: the inner find goes to its closing quote and the outer one to
    // the next opening quote. In ["a", "b"] q is 1, then 6, and then past the bracket at 9. If no
    // quote follows, npos is larger than close and ends the loop too.
    for (std::size_t q = schema.find('"', open); q < close; q = schema.find('"', schema.find('"', q + 1) + 1)) {
        const std::size_t end = schema.find('"', q + 1);
        listed.insert(schema.substr(q + 1, end - q - 1));
    }
    std::set<std::string> ids;
    for (const bankcheck::Rule& r : bankcheck::Rules()) ids.insert(r.id);
    // Comparing the sets catches both a rule missing from the schema and a listed id that no rule
    // has.
    EXPECT_EQ(listed, ids);
}

// Without arguments the five banks are looked for where the program looks.
TEST(Cli, NoArgumentsChecksTheFiveBanksOfTheWorkingDirectory) {
    TempDir dir;
    // Only one of the banks exists, so the output can be checked for the missing ones and for
    // silence about the good one.
    dir.write("Тесты/Общий тест.txt", To1251(Lines(GeneralLines())));
    const fs::path before = fs::current_path();
    fs::current_path(dir.path());
    std::ostringstream out, err;
    const int status = bankcheck::RunCli({}, out, err);
    // The working directory belongs to the whole process, so it is put back right after the call,
    // before the checks; tests run later would otherwise start in the temporary directory.
    fs::current_path(before);
    EXPECT_EQ(status, 2);  // the missing banks cannot be read
    // Four banks are missing, and with the two other files that makes six of the seven counted in
    // the summary, one problem each.
    for (const char* name : {"Понятие_Вариант№1", "Понятие_Вариант№2", "Суждение_Вариант№1", "Суждение_Вариант№2"})
        EXPECT_NE(out.str().find(std::string("Тесты/") + name +
                                 ".txt: error: программа не сможет открыть файл: «File not "
                                 "found.»"),
                  std::string::npos)
            << out.str();
    EXPECT_EQ(out.str().find("Общий тест.txt"), std::string::npos) << out.str();
    // The theory file and the results log are missing too.
    EXPECT_NE(out.str().find("Проверено файлов: 7; с замечаниями: 6; замечаний всего: 6.\n"), std::string::npos);
}

}  // namespace
