// Lost separators and lines, glued question texts, guessable keys and
// repeated statements: one message per cause, at the line where it is.
#include "checker/tests/fixtures.h"

using bankcheck::Kind;

namespace {

// Two topic questions of three statements whose keys go back and forth.
std::vector<std::string> TwoQuestions() {
    return {"2",
            "Определите объём понятий",
            "-",
            "3",
            "Луна.общее",
            "Планета.единичное",
            "Кентавр.пустое",
            "3",
            "единичное",
            "общее",
            "пустое",
            "",
            "Определите вид понятий",
            "-",
            "3",
            "Лес.конкретное",
            "Смелость.абстрактное",
            "Дерево.конкретное",
            "2",
            "абстрактное",
            "конкретное",
            ""};
}

// Each call edits its own fresh copy, so no case sees another's change. The edit works on UTF-8
// lines and the conversion to Windows-1251 comes last.
std::string TwoWith(const std::function<void(std::vector<std::string>&)>& edit) {
    std::vector<std::string> lines = TwoQuestions();
    edit(lines);
    return To1251(Lines(lines));
}

void Erase(std::vector<std::string>& l, int lineNo) {
    l.erase(l.begin() + (lineNo - 1));
}

class StructureTest : public ::testing::TestWithParam<FileCase> {};

TEST_P(StructureTest, OneMessagePerCause) {
    const FileCase& c = GetParam();
    TempDir dir;
    ExpectProblems(bankcheck::CheckFile(dir.write("bank.txt", c.bytes), c.kind), c.expected);
}

const FileCase kTopicCases[] = {
    {"clean", Kind::Topic, To1251(Lines(TwoQuestions())), {}},
    {"lost_dash",
     Kind::Topic,
     TwoWith([](auto& l) { Erase(l, 3); }),
     {{3, "строка 3 «3», в которой одно число: похоже, после строки 2 потеряна строка «-»"}}},
    {"lost_dash_shows_the_join",
     Kind::Topic,
     TwoWith([](auto& l) { Erase(l, 3); }),
     {{3, "ученик увидит «Определите объём понятий3Луна.общее"}}},
    {"lost_dash_names_the_merged_lines",
     Kind::Topic,
     TwoWith([](auto& l) { Erase(l, 3); }),
     {{3, "программа склеит строки 2–12 в один текст вопроса"}}},
    // Lowering the head to the questions read must not hide the cause.
    {"lost_dash_head_lowered",
     Kind::Topic,
     TwoWith([](auto& l) {
         Erase(l, 3);
         l[0] = "1";
     }),
     {{3, "после строки 2 потеряна строка «-»"}}},
    {"lost_dash_of_last_question",
     Kind::Topic,
     TwoWith([](auto& l) { Erase(l, 14); }),
     {{14, "после строки 13 потеряна строка «-»"}}},
    {"glued_letters",
     Kind::Topic,
     TwoWith([](auto& l) {
         l[1] = "Определите объём";
         l.insert(l.begin() + 2, "понятий");
     }),
     {{3, "строки 2 и 3 текста вопроса 1 склеятся без пробела, и ученик увидит «Определите объёмпонятий»"}}},
    {"split_after_blank",
     Kind::Topic,
     TwoWith([](auto& l) {
         // The blank at the end keeps the words apart once the lines are joined; the next case has
         // it at the start of the second line instead.
         l[1] = "Определите объём ";
         l.insert(l.begin() + 2, "понятий");
     }),
     {}},
    {"split_before_blank",
     Kind::Topic,
     TwoWith([](auto& l) {
         l[1] = "Определите объём";
         l.insert(l.begin() + 2, " понятий");
     }),
     {}},
    {"split_at_punctuation",
     Kind::Topic,
     TwoWith([](auto& l) {
         l[1] = "Определите объём:";
         l.insert(l.begin() + 2, "понятий");
     }),
     {}},
    {"glued_place_spans_short_lines",
     Kind::Topic,
     TwoWith([](auto& l) {
         l[1] = "Определите";
         l.insert(l.begin() + 2, {" вид", "понятий"});
     }),
     {{4, "строки 3 и 4 текста вопроса 1 склеятся без пробела, и ученик увидит «Определите видпонятий»"}}},
    {"glued_place_cuts_a_long_line",
     Kind::Topic,
     TwoWith([](auto& l) {
         // Long enough for the quote to be cut: it keeps the 30 characters before the join, behind
         // an ellipsis.
         l[1] = "Определите по приведённым ниже утверждениям объём";
         l.insert(l.begin() + 2, "понятий");
     }),
     {{3, "ученик увидит «…дённым ниже утверждениям объёмпонятий»"}}},
    {"ampersand_pair_across_empty_line",
     Kind::Topic,
     TwoWith([](auto& l) {
         l[1] = "Определите &";
         // The empty line adds nothing to the joined text, so the two signs meet as a pair; in the
         // next case the sign stays alone.
         l.insert(l.begin() + 2, {"", "&объём"});
     }),
     {}},
    {"lone_ampersand_before_empty_line",
     Kind::Topic,
     TwoWith([](auto& l) {
         l[1] = "Определите &";
         // «Определите » is 11 characters long, which makes the lone sign number 12 of the text.
         l.insert(l.begin() + 2, {"", "объём"});
     }),
     {{2, "в тексте вопроса (знак 12)"}}},
    {"key_on_the_diagonal",
     Kind::Topic,
     TwoWith([](auto& l) {
         // The options run единичное, общее, пустое, so these two edits turn the key 2, 1, 3 into
         // 1, 2, 3.
         l[4] = "Луна.единичное";
         l[5] = "Планета.общее";
     }),
     {{5, "ключ вопроса 1 идёт по порядку вариантов (1, 2, 3): утверждение 1 отвечается вариантом 1"}}},
    {"key_never_goes_back",
     Kind::Topic,
     TwoWith([](auto& l) { l[15] = "Лес.абстрактное"; }),
     {{16, "ключ вопроса 2 идёт по порядку вариантов (1, 1, 2): номера верных вариантов ни разу не идут назад"}}},
    {"key_all_one_option",
     Kind::Topic,
     TwoWith([](auto& l) {
         l[15] = "Лес.конкретное";
         l[16] = "Смелость.конкретное";
     }),
     {{16, "(2, 2, 2)"}}},
    {"two_statements_in_order_are_fine",
     Kind::Topic,
     TwoWith([](auto& l) {
         // The count is lowered together with the erased statement, so the block stays well
         // formed. The key is then 1, 2, ascending, yet two statements are too few for a message.
         l[14] = "2";
         l[15] = "Смелость.абстрактное";
         l[16] = "Дерево.конкретное";
         Erase(l, 18);
     }),
     {}},
    {"repeated_statement",
     Kind::Topic,
     TwoWith([](auto& l) { l[6] = "Луна.общее"; }),
     {{7, "утверждение 3 вопроса 1 «Луна» уже есть в строке 5 (утверждение 1 вопроса 1)"}}},
    {"repeated_statement_other_answer",
     Kind::Topic,
     TwoWith([](auto& l) { l[17] = "Луна.конкретное"; }),
     {{18, "уже есть в строке 5 (утверждение 1 вопроса 1), и там у него другой ответ: «общее» против «конкретное»"}}},
    {"repeated_statement_edge_blanks",
     Kind::Topic,
     TwoWith([](auto& l) { l[17] = "Луна .конкретное"; }),
     {{18, "уже есть в строке 5"}}},
};
// gtest needs these names to be unique within the suite and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Topic, StructureTest, ::testing::ValuesIn(kTopicCases),
                         [](const auto& info) { return std::string(info.param.name); });

// In the general bank question q takes lines 6q-5 to 6q, the last one empty.
std::string GeneralWithout(int lineNo) {
    return GeneralWith([lineNo](auto& l) { Erase(l, lineNo); });
}

const FileCase kGeneralCases[] = {
    {"lost_question_text",
     Kind::General,
     GeneralWithout(25),
     {{30,
       "строка 30 должна быть пустой строкой-разделителем после вопроса 5, а в ней «Вопрос 6?» — похоже, уже "
       "начало следующего вопроса: в вопросе 5 (строки 25–30) потеряна строка"}}},
    {"lost_answer", Kind::General, GeneralWithout(26), {{30, "в вопросе 5 (строки 25–30) потеряна строка"}}},
    {"lost_option", Kind::General, GeneralWithout(28), {{30, "в вопросе 5 (строки 25–30) потеряна строка"}}},
    {"lost_last_option", Kind::General, GeneralWithout(29), {{30, "в вопросе 5 (строки 25–30) потеряна строка"}}},
    {"lost_separator", Kind::General, GeneralWithout(30), {{30, "в вопросе 5 (строки 25–30) потеряна строка"}}},
    {"lost_first_line",
     Kind::General,
     GeneralWithout(1),
     {{6,
       "в вопросе 1 (строки 1–6) потеряна строка, и все вопросы после него сдвинулись на строку вверх; "
       "программа покажет вопросы 2–25"}}},
    {"lost_line_before_last_question",
     Kind::General,
     GeneralWithout(140),
     {{144,
       "в вопросе 24 (строки 139–144) потеряна строка, и все вопросы после него сдвинулись на строку вверх; "
       "программа покажет вопрос 25"}}},
    {"lost_line_of_last_question", Kind::General, GeneralWithout(146), {{146, "ответ на вопрос 25 «Да»"}}},
    {"added_line",
     Kind::General,
     GeneralWith([](auto& l) { l.insert(l.begin() + 27, "Может быть"); }),
     {{30, "а в ней «Не знаю», а пустая строка стоит следом: в вопросе 5 (строки 25–30) лишняя строка"}}},
    {"stray_word_in_separator",
     Kind::General,
     GeneralWith([](auto& l) { l[29] = "лишнее"; }),
     {{30, "строка-разделитель после вопроса 5 не пуста: «лишнее»"}}},
};
INSTANTIATE_TEST_SUITE_P(General, StructureTest, ::testing::ValuesIn(kGeneralCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
