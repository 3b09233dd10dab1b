// What a student answered in one test: recorded by the runs as the test goes,
// kept for the review of the last finished test and written to the answers
// log. Texts are Windows-1251 bytes, as the banks give them.
#pragma once

#include <string>
#include <vector>

namespace tutor {

// One answered statement; the general test has one per question, without a text.
struct StatementAnswer {
    std::string text;
    std::string rightAnswer;  // as the bank gives it
    int rightOption = 0;      // the first option equal to it; 0 when none is
    int chosen = 0;           // the option checked when the delay ended; 0 none
    bool right = false;
};

struct QuestionAnswers {
    int number = 0;  // 1-based
    std::string question;
    std::vector<std::string> options;  // option j at [j - 1]
    std::vector<StatementAnswer> statements;
    bool earned = false;  // counted in the score

    int statementsRight() const;
};

// A test from its first question to its grade.
struct TestAnswers {
    std::string testName;
    bool topic = false;
    std::string surname, firstName;
    std::string date;  // as in the results log
    std::string time;  // local, "YYYY-MM-DD HH:MM:SS"
    std::string grade;
    int score = 0;
    std::vector<QuestionAnswers> questions;

    int questionsEarned() const;
    int statementCount() const;
    int statementsRight() const;
};

// The option of a question whose caption is the answer, 0 when none is.
int RightOptionOf(const std::vector<std::string>& options, const std::string& answer);

// This computer's local time as "YYYY-MM-DD HH:MM:SS".
std::string LocalTimeNow();

}  // namespace tutor
