// The two kinds of test run, driving the main window through RunView.
#pragma once

#include <string>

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

    const TestRunState& state() const { return state_; }
    const GeneralTestTable& generalTest() const { return generalTest_; }
    const TestsTable& tests() const { return tests_; }
    void setResultsLogPath(const std::string& path) { logPath_ = path; }
    void setOutboxFolder(const std::string& folder) { outbox_ = Outbox(folder); }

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
    Outbox outbox_;
};

}  // namespace tutor
