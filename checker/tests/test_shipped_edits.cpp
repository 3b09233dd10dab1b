// The shipped banks, each spoilt by one edit a teacher could make, through the
// whole checker with the program's fonts: each edit gives its message at the
// line it concerns. The edits find their lines through the program's loader,
// so they hold whatever the banks say.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "checker/bankcheck.h"
#include "checker/screen_qt.h"
#include "checker/tests/fixtures.h"

namespace {

using tutor::LineRole;

// Loads a shipped bank with a trace of which line played which role, applies one edit to a copy of
// its lines, writes the copy to a temporary folder and runs the checker on it. An edit finds its
// line by role, question and index, changes the text and returns the line number and message part
// to look for. Role numbers come from the load before the edit and are not updated afterwards.
std::string DataFile(const std::string& relative) {
    return std::string(TUTOR_DATA_DIR) + "/" + relative;
}

// Splits at CRLF only and drops it, so a lone LF stays inside its line. Empty lines are kept, and
// a final CRLF adds none: "a\r\n\r\nb\r\n" gives "a", "" and "b".
std::vector<std::string> ReadLines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < bytes.size()) {
        std::size_t end = bytes.find("\r\n", at);
        if (end == std::string::npos) end = bytes.size();
        lines.push_back(bytes.substr(at, end - at));
        // Without a last CRLF this goes past the end of the bytes, which simply ends the loop.
        at = end + 2;
    }
    return lines;
}

// Where the loader took each line from.
class Roles : public tutor::BankTrace {
public:
    struct At {
        int no;
        LineRole role;
        int block, index;
    };
    // Called by the loader while it reads, which fills the list that lineOf() searches.
    void line(tutor::LineNo no, LineRole role, int block, int index, const std::string&) override {
        at.push_back({static_cast<int>(no), role, block, index});
    }
    // The index stays 0 for roles that have one line in a question. ADD_FAILURE does not stop the
    // test, so 1 is returned as a number the callers can still use with line().
    int lineOf(LineRole role, int block, int index = 0) const {
        for (const At& a : at)
            if (a.role == role && a.block == block && a.index == index) return a.no;
        ADD_FAILURE() << "no such line in the shipped bank";
        return 1;
    }
    std::vector<At> at;
};

// One shipped bank, loaded, and a copy of its lines to spoil.
struct Shipped {
    // The file's name decides the loader, so only one of general and topic is filled. The trace
    // must be passed in here, since the edits look up their lines in it.
    explicit Shipped(const char* relative) : name(relative), lines(ReadLines(DataFile(relative))) {
        if (bankcheck::KindForPath(relative) == bankcheck::Kind::General)
            tutor::ReadGeneralBank(DataFile(relative), general, &roles);
        else tutor::ReadTopicBank(DataFile(relative), topic, &roles);
    }
    // Line numbers count from 1 and the vector from 0.
    std::string& line(int no) { return lines[static_cast<std::size_t>(no - 1)]; }
    // Later lines move up by one while roles keeps the old numbers, so the erased number now means
    // the line that followed.
    void erase(int no) { lines.erase(lines.begin() + (no - 1)); }

    std::string name;
    std::vector<std::string> lines;
    Roles roles;
    tutor::GeneralTestTable general;
    tutor::TopicBank topic;
};

struct Checked {
    int status;
    std::string path;
    std::vector<bankcheck::Problem> problems;
    std::string out;
};

// Checks the same file twice: RunCli gives the status and printed text, CheckFile the problems as
// data. The relative name is kept under dir because the kind of bank is taken from the path.
Checked Check(const TempDir& dir, const std::string& name, const std::vector<std::string>& lines) {
    static bankcheck::QtScreen screen;
    const std::string path = dir.write(name, Lines(lines));
    std::ostringstream out, err;
    const int status = bankcheck::RunCli({path}, out, err, &screen);
    return {status, path, bankcheck::CheckFile(path, bankcheck::KindForPath(path), &screen).problems, out.str()};
}

// Repeats the text with spaces until size is reached, so the result may run past it: "ab" with
// size 5 gives "ab ab". The word must not be empty, or the loop would not end.
std::string LongText(const std::string& cp1251Word, std::size_t size) {
    std::string out;
    while (out.size() < size) out += (out.empty() ? "" : " ") + cp1251Word;
    return out;
}

const char kConcept[] = "Тесты/Понятие_Вариант№1.txt";
const char kJudgment[] = "Тесты/Суждение_Вариант№2.txt";
const char kGeneral[] = "Тесты/Общий тест.txt";

// An edit may read the loaded tables as well as the lines, so its expected message can name real
// question and line numbers.
struct EditCase {
    const char* name;
    const char* bank;
    // Spoils the bank and returns the line and a part of the message expected there.
    std::function<Expect(Shipped&)> edit;
};

void PrintTo(const EditCase& c, std::ostream* os) {
    *os << c.name;
}

class ShippedEdit : public ::testing::TestWithParam<EditCase> {};

TEST_P(ShippedEdit, GivesItsMessageAtItsLine) {
    const EditCase& c = GetParam();
    Shipped bank(c.bank);
    const Expect want = c.edit(bank);
    TempDir dir;
    const Checked got = Check(dir, bank.name, bank.lines);
    EXPECT_EQ(got.status, 1) << got.out;
    const std::string at = got.path + ":" + std::to_string(want.line) + ":";
    bool found = false;
    std::istringstream lines(got.out);
    // Other messages may appear beside the wanted one, since one edit can upset more than one
    // rule.
    for (std::string line; std::getline(lines, line);)
        found = found || (line.rfind(at, 0) == 0 && line.find(want.needle) != std::string::npos);
    EXPECT_TRUE(found) << "wanted «" << want.needle << "» at line " << want.line << " in\n" << got.out;
}

// Windows-1251 has one byte to a character, so the edits may cut this at any length with substr.
const std::string kLongQuestion = LongText(To1251("Какое из суждений о понятиях верно"), 1000);

const EditCase kEdits[] = {
    {"lost_dash", kConcept,
     [](Shipped& b) {
         const int dash = b.roles.lineOf(LineRole::QuestionEnd, 2);
         b.erase(dash);
         // The message is expected where the dash stood and names the line before it as the last
         // one in place.
         return Expect{dash, "после строки " + std::to_string(dash - 1) + " потеряна строка «-»"};
     }},
    {"lost_dash_head_lowered", kJudgment,
     [](Shipped& b) {
         const int dash = b.roles.lineOf(LineRole::QuestionEnd, 3);
         b.erase(dash);
         // The head now asks for one question fewer, so the loss has to be found without a head
         // that demands more questions than are left. The head comes before the dash, so its
         // number still holds after the erase.
         b.line(b.roles.lineOf(LineRole::Head, 0)) = std::to_string(b.topic.QuestionCount - 1);
         return Expect{dash, "после строки " + std::to_string(dash - 1) + " потеряна строка «-»"};
     }},
    {"long_general_question", kGeneral,
     [](Shipped& b) {
         const int no = b.roles.lineOf(LineRole::GeneralQuestion, 2);
         b.line(no) = kLongQuestion;
         return Expect{no,
                       "текст вопроса 2 не помещается над вариантами: на экране он заходит на первую кнопку "
                       "ответа на"};
     }},
    {"long_topic_question", kConcept,
     [](Shipped& b) {
         const int no = b.roles.lineOf(LineRole::QuestionText, 1);
         b.line(no) = kLongQuestion.substr(0, 300);
         return Expect{no,
                       "текст вопроса 1 не помещается над утверждением: на экране он заходит на текст "
                       "утверждения на"};
     }},
    {"long_statement", kJudgment,
     [](Shipped& b) {
         const int no = b.roles.lineOf(LineRole::Statement, 2, 1);
         // The right answer is put back after the dot, which leaves length as the only thing
         // spoilt.
         b.line(no) = kLongQuestion.substr(0, 600) + "." + b.topic.Tests[2].Statements[1].Answer;
         return Expect{no, "утверждение 1 вопроса 2 не помещается над вариантами"};
     }},
    {"long_option", kGeneral,
     [](Shipped& b) {
         const tutor::ObT& q = b.general[3];
         // Picks an option that is not the right answer, because changing that one would also
         // leave the answer without its option.
         const int j = q.Options[1] == q.Answer ? 2 : 1;
         const int no = b.roles.lineOf(LineRole::GeneralOption, 3, j);
         b.line(no) = kLongQuestion.substr(0, 150);
         return Expect{no, "вариант " + std::to_string(j) + " вопроса 3 «Какое из суждений о понятиях верно"};
     }},
    {"key_in_option_order", kConcept,
     [](Shipped& b) {
         // Takes the first question with three statements or more, and relies on the bank having
         // one.
         int q = 1;
         while (b.topic.Tests[q].StatementCount < 3) ++q;
         const tutor::TTest& t = b.topic.Tests[q];
         // Statement k gets option k, and the last option repeats when statements outnumber
         // options: four statements over three options are keyed 1, 2, 3, 3.
         for (int k = 1; k <= t.StatementCount; ++k)
             b.line(b.roles.lineOf(LineRole::Statement, q, k)) =
                 t.Statements[k].Text + "." + t.Options[std::min(k, static_cast<int>(t.OptionCount))];
         return Expect{b.roles.lineOf(LineRole::Statement, q, 1),
                       "ключ вопроса " + std::to_string(q) + " идёт по порядку вариантов"};
     }},
    {"repeated_statement", kJudgment,
     [](Shipped& b) {
         const int no = b.roles.lineOf(LineRole::Statement, 3, 1);
         // Borrows only the text of question 1's second statement and keeps this question's own
         // answer, so the key itself stays valid.
         b.line(no) = b.topic.Tests[1].Statements[2].Text + "." + b.topic.Tests[3].Statements[1].Answer;
         return Expect{no, "уже есть в строке " + std::to_string(b.roles.lineOf(LineRole::Statement, 1, 2))};
     }},
};
INSTANTIATE_TEST_SUITE_P(Banks, ShippedEdit, ::testing::ValuesIn(kEdits),
                         [](const auto& info) { return std::string(info.param.name); });

// One line less anywhere in a question of the general bank: one to three
// messages, the first naming the question.
TEST(ShippedGeneral, DeletedLineGivesFewMessagesFirstAtItsPlace) {
    TempDir dir;
    const Shipped clean(kGeneral);
    std::set<std::string> before;
    // Messages the untouched bank already gives are collected first, so that only those caused by
    // the deletion are counted.
    for (const auto& p : Check(dir, "clean/Общий тест.txt", clean.lines).problems) before.insert(p.message);
    for (int q : {1, 7, 24}) {
        for (LineRole role : {LineRole::GeneralQuestion, LineRole::GeneralAnswer, LineRole::GeneralOption}) {
            Shipped b(kGeneral);
            // Only options need an index within the question; the other two roles are traced with
            // 0.
            const int no = b.roles.lineOf(role, q, role == LineRole::GeneralOption ? 2 : 0);
            b.erase(no);
            const Checked got = Check(dir, b.name, b.lines);
            std::vector<bankcheck::Problem> fresh;
            // Compared by text and not by line, as every line after the deleted one has moved up.
            for (const auto& p : got.problems)
                if (!before.count(p.message)) fresh.push_back(p);
            SCOPED_TRACE("question " + std::to_string(q) + ", line " + std::to_string(no) + " deleted\n" + got.out);
            EXPECT_EQ(got.status, 1);
            ASSERT_GE(fresh.size(), 1u);
            EXPECT_LE(fresh.size(), 3u);
            EXPECT_EQ(fresh[0].line, b.roles.lineOf(LineRole::GeneralSeparator, q));
            EXPECT_NE(fresh[0].message.find("в вопросе " + std::to_string(q) + " ("), std::string::npos);
        }
    }
}

}  // namespace
