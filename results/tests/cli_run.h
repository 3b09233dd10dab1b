// What the tests of logic-results share: a run of the tool as the teacher
// runs it, and a record of the results log as the program writes it.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "results/outputs.h"
#include "testsupport/cp1251.h"

namespace results_tests {

struct Outcome {
    std::string out, err;
    int status = -1;
};

inline Outcome run(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    Outcome r;
    r.status = results::RunCli(args, out, err);
    r.out = out.str();
    r.err = err.str();
    return r;
}

// A record as SaveResult writes it, Windows-1251 with CR LF.
inline std::string record(const std::string& surname, const std::string& first, const std::string& test,
                          const std::string& grade = "«хорошо»", const std::string& date = "30.12.2026") {
    return tutor::testutil::cp1251("Протеститрованный: " + surname + "     " + first + "\r\n" +
                                   "Название теста: " + test + "\r\n" + "Оценка за тест: " + grade + "\r\n" +
                                   "Дата сдачи: " + date + "\r\n\r\n");
}

}  // namespace results_tests
