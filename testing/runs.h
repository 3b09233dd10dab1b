// The two kinds of test run, their question tables, scoring, grading and the
// results log, driving the main window through RunView.
#pragma once

#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "textfile.h"
#include "view.h"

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

// A bank the program refuses (outside the format or its limits). The message
// is UTF-8 and names the file, the question (block) and what is wrong.
class BankError : public std::runtime_error {
public:
    BankError(const std::string& file, int block, const std::string& reason);
    const std::string& file() const { return file_; }
    int block() const { return block_; }          // 0 when no block is concerned
    const std::string& reason() const { return reason_; }

private:
    std::string file_;
    int block_;
    std::string reason_;
};

// Grade words: general bands 0-10, 11-16, 17-22, 23-25; topic 0-2, 3, 4, 5+.
std::string GeneralGrade(int score);
std::string TopicGrade(int score);

// Where each line of a bank went, for tools that report on banks (the program
// passes none). Line numbers are 1-based; bytes are the line as read.
enum class LineRole {
    Head, QuestionText, QuestionEnd, StatementCount, Statement, OptionCount, Option, Separator,
    GeneralQuestion, GeneralAnswer, GeneralOption, GeneralSeparator,
};
class BankTrace : public ReadObserver {
public:
    // block and index are 1-based; index is 0 where it does not apply.
    virtual void line(LineNo lineNo, LineRole role, int block, int index, const std::string& bytes) {
        (void)lineNo; (void)role; (void)block; (void)index; (void)bytes;
    }
    // A block that reached the end of the file before its "-" line; it is dropped.
    virtual void unfinishedBlock(LineNo lineNo, int block) { (void)lineNo; (void)block; }
};

// A topic bank as read from its file, before the program takes it over.
struct TopicBank {
    std::int32_t QuestionCount = 0;  // head of the file
    int BlocksRead = 0;              // complete blocks
    TestsTable Tests;
};
// Reads and checks a topic bank; throws IoError or BankError.
void ReadTopicBank(const std::string& path, TopicBank& bank, BankTrace* trace = nullptr);
// Reads a general bank; throws IoError or BankError (short bank).
void ReadGeneralBank(const std::string& path, GeneralTestTable& table, BankTrace* trace = nullptr);

// The menu's banks. Test names are Windows-1251; paths are file-system paths
// relative to the working directory.
inline constexpr char kGeneralTestPath[] = "Тесты/Общий тест.txt";
// The results log; the program appends to it and never creates it.
inline constexpr char kResultsLogPath[] = "Тесты/Список тестированных.txt";
struct TopicVariant {
    const char* testName;
    const char* path;
    bool conceptTopic;
};
extern const TopicVariant kTopicVariants[4];  // N11Click, N21Click, N12Click, N22Click

// The results log's lock: a file beside the log, held while one record is
// written; a writer waits for it at most kResultsLockWait, and one older than
// kResultsLockStale was left by a writer that died and is broken.
std::string ResultsLockPath(const std::string& logPath);
inline constexpr std::chrono::seconds kResultsLockWait{5};
inline constexpr std::chrono::seconds kResultsLockStale{30};

class TestRuns {
public:
    explicit TestRuns(RunView& view) : view_(view) {}

    // General test.
    void N3Click(const std::string& path);  // load "Тесты/Общий тест.txt" and start
    void ShowNextQuestion();
    void RadClick2(int slot);
    void Timer2Timer();

    // Topic tasks (N11Click, N21Click, N12Click, N22Click): testName is
    // Windows-1251, path a file-system path. The bank is taken over, with the
    // name and the topic, only when the whole file was read and accepted.
    void LoadTasks(const std::string& testName, const std::string& path, bool conceptTopic);
    void ShowNextTask();
    void RadClick(int slot);
    void Timer1Timer();

    // Appends the five-line record to the results log at logPath, whole or
    // not at all: an error leaves the log as it was.
    void SaveResult(const std::string& testName, const std::string& grade);

    const TestRunState& state() const { return state_; }
    const GeneralTestTable& generalTest() const { return generalTest_; }
    const TestsTable& tests() const { return tests_; }
    void setResultsLogPath(const std::string& path) { logPath_ = path; }

private:
    // Stops whatever test is on screen: both timers off, its option buttons,
    // Label2 and Image2 hidden. Nothing is logged for it.
    void StopRunningTest();

    RunView& view_;
    int buttonsOnScreen_ = 0;  // option buttons of the question on screen
    TestRunState state_;
    GeneralTestTable generalTest_;
    TestsTable tests_;
    std::string logPath_ = kResultsLogPath;
};

}  // namespace tutor
