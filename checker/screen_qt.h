// The checker's measure: the program's fonts and geometry through Qt.
#pragma once

#include <map>
#include <string>
#include <utility>

#include "checker/bankcheck.h"

namespace bankcheck {

// Needs a QApplication; makes the program's font substitutions.
class QtScreen : public Screen {
public:
    QtScreen();
    int generalQuestionOverlap(const std::string& question) override;
    int topicQuestionOverlap(const std::string& question) override;
    int statementOverlap(const std::string& statement) override;
    int optionOverflow(const std::string& caption, int buttonWidth) override;

private:
    std::map<std::pair<std::string, int>, int> optionOverflow_;  // by caption and width
};

}  // namespace bankcheck
