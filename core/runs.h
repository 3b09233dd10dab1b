// The two kinds of test run, driving the main window through RunView.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "core/answers.h"
#include "core/banks.h"
#include "core/grading.h"
#include "core/outbox.h"
#include "core/records.h"
#include "core/resultsfile.h"
#include "core/view.h"

namespace tutor {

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
    // not at all: an error leaves the log as it was. A record the log does
    // not take now is kept in the outbox, and the error box says so before
    // the caller announces the grade.
    SaveReport SaveResult(const std::string& testName, const std::string& grade);
    // Writes what the outbox keeps for the log, if it takes it at once; says nothing.
    void DeliverWaitingResults();
    // The same for the answers log.
    void DeliverWaitingAnswers();

    // From the first question on screen to the grade. Stopping a test for
    // another one ends it without a grade.
    bool testUnderWay() const { return underWay_; }
    // The answers of the last test that reached its grade; null before one has.
    const TestAnswers* lastFinished() const { return lastFinished_.get(); }
    // The local time stamped on the answers; tests set a clock of their own.
    void setClock(std::function<std::string()> clock) { clock_ = std::move(clock); }

    const TestRunState& state() const { return state_; }
    const GeneralTestTable& generalTest() const { return generalTest_; }
    const TestsTable& tests() const { return tests_; }
    void setResultsLogPath(const std::string& path) { logPath_ = path; }
    void setOutboxFolder(const std::string& folder) { outbox_ = Outbox(folder); }
    // The answers log; by default beside the results log.
    void setAnswersLogPath(const std::string& path) { answersPath_ = path; }

private:
    // Stops whatever test is on screen: both timers off, its option buttons,
    // Label2 and Image2 hidden. Nothing is logged for it.
    void StopRunningTest();
    // A test whose bank was taken over starts recording its answers.
    void BeginAnswers(bool topic);
    // The option checked when the delay ended (0: none) answers statement
    // `statement` of question `question` (0 for the general test).
    void RecordAnswer(int questionNo, const std::string& question, const std::string* options, int optionCount,
                      const std::string* statement, const std::string& answer, int chosen);
    // The test reached its grade: its answers become the last finished test's.
    void FinishAnswers();
    // Appends them to the answers log, or keeps them in the outbox for it;
    // says nothing either way, so the grade is shown all the same.
    void SaveAnswers() noexcept;
    // The graded test is logged, announced in its box and opened for review.
    void AnnounceGrade(BoxKind kind, const char* announcement);
    int CheckedOption(int optionCount) const;

    RunView& view_;
    int buttonsOnScreen_ = 0;  // option buttons of the question on screen
    TestRunState state_;
    GeneralTestTable generalTest_;
    TestsTable tests_;
    std::string logPath_ = kResultsLogPath;
    Outbox outbox_;
    std::string answersPath_;
    bool underWay_ = false;
    TestAnswers answers_;  // of the test under way
    std::unique_ptr<TestAnswers> lastFinished_;
    std::function<std::string()> clock_ = LocalTimeNow;
};

}  // namespace tutor
