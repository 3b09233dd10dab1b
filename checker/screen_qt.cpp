#include "checker/screen_qt.h"

#include "appkit/appkit.h"
#include "layout/screenfit.h"

namespace bankcheck {

QtScreen::QtScreen() { screenfit::installFontSubstitutes(); }

int QtScreen::generalQuestionOverlap(const std::string& question) {
    return screenfit::generalQuestionOverlap(appkit::fromCp1251(question));
}

int QtScreen::topicQuestionOverlap(const std::string& question) {
    return screenfit::topicQuestionOverlap(appkit::fromCp1251(question));
}

int QtScreen::statementOverlap(const std::string& statement) {
    return screenfit::statementOverlap(appkit::fromCp1251(statement));
}

int QtScreen::optionOverflow(const std::string& caption, int buttonWidth) {
    // Banks give the same few captions to many questions, and each measure
    // builds a button.
    const auto [it, added] = optionOverflow_.try_emplace({caption, buttonWidth}, 0);
    if (added) it->second = screenfit::optionOverflow(appkit::fromCp1251(caption), buttonWidth);
    return it->second;
}

}  // namespace bankcheck
