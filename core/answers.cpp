/*
 * Works out a test's totals by walking its questions and statements anew on each call, so they
 * follow the recorded answers, and adds two helpers: a lookup of an option's 1-based number and a
 * local time stamp.
 */
#include "core/answers.h"

#include <ctime>

namespace tutor {

int QuestionAnswers::statementsRight() const {
    int n = 0;
    for (const StatementAnswer& s : statements) n += s.right;
    return n;
}

int TestAnswers::questionsEarned() const {
    int n = 0;
    for (const QuestionAnswers& q : questions) n += q.earned;
    return n;
}

int TestAnswers::statementCount() const {
    int n = 0;
    for (const QuestionAnswers& q : questions) n += static_cast<int>(q.statements.size());
    return n;
}

int TestAnswers::statementsRight() const {
    int n = 0;
    for (const QuestionAnswers& q : questions) n += q.statementsRight();
    return n;
}

int RightOptionOf(const std::vector<std::string>& options, const std::string& answer) {
    for (std::size_t j = 0; j < options.size(); ++j)
        if (options[j] == answer) return static_cast<int>(j) + 1;
    return 0;
}

std::string LocalTimeNow() {
    const std::time_t now = std::time(nullptr);
    // Starts empty, so a failed localtime gives an empty string. The stamp's 19 characters and the
    // closing null fit.
    char text[32] = "";
    // One thread: the static result of localtime is not shared.
    if (const std::tm* local = std::localtime(&now)) std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", local);
    return text;
}

}  // namespace tutor
