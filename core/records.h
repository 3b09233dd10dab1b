// The records of the question banks and the one test run state.
#pragma once

#include <cstdint>
#include <string>

namespace tutor {

// The one test run state of the program.
struct TestRunState {
    int QuestionNo = 0;
    int StatementNo = 0;
    int RightCount = 0;
    int Score = 0;
    int QuestionCount = 0;
    bool ConceptTopic = false;
    std::string TestName;  // Windows-1251
    std::string Grade;     // Windows-1251, one of the grade words
};

// One general-test question.
struct ObT {
    std::string Question;
    std::string Answer;
    std::string Options[3 + 1];  // 1-based
};
inline constexpr int kGeneralQuestions = 25;
using GeneralTestTable = ObT[kGeneralQuestions + 1];  // 1-based

// One topic question.
struct TStatement {
    std::string Text;
    std::string Answer;
};
inline constexpr int kMaxTopicQuestions = 10;
inline constexpr int kMaxStatements = 10;
inline constexpr int kMaxOptions = 10;
struct TTest {
    std::string Question;
    std::int32_t StatementCount = 0;
    std::int32_t OptionCount = 0;
    TStatement Statements[kMaxStatements + 1];  // 1-based
    std::string Options[kMaxOptions + 1];       // 1-based
};
using TestsTable = TTest[kMaxTopicQuestions + 1];  // 1-based

}  // namespace tutor
