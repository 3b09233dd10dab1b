// The checker's measure: the program's fonts and geometry through Qt. Most
// texts are far from their limits, so a bound that needs no text layout
// clears them first, and only a text the bound cannot clear is laid out.
#pragma once

#include <QFont>
#include <QFontMetrics>

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "checker/bankcheck.h"

namespace bankcheck {

// Needs a QApplication; makes the program's font substitutions.
class QtScreen : public Screen {
public:
    QtScreen();
    ~QtScreen() override;
    int generalQuestionOverlap(const std::string& question) override;
    int topicQuestionOverlap(const std::string& question) override;
    int statementOverlap(const std::string& statement) override;
    int optionOverflow(const std::string& caption, int buttonWidth) override;

    // The width an option button needs, as a radio button's size hint
    // gives it, from the style's metrics and the caption's text.
    int optionWidth(const std::string& caption);

    // What the bounds alone say, for tests: nothing when the text must be
    // laid out. The width includes the overhang of the last glyph.
    std::optional<int> lineBound(const std::string& text, bool statement);  // at the labels' width
    std::optional<int> widthBound(const std::string& caption);              // of an option's caption

    // A font's advances of the Windows-1251 characters, each raised by more
    // than kerning can add, so that their sum is never less than the width
    // of the text laid out.
    class Advances;

private:
    int labelOverlap(const std::string& text, Advances& font, int room, int (*exact)(const QString&));
    int linesThatFit(Advances& font, int room);
    int optionExtra(bool caption);

    std::unique_ptr<Advances> question_, statement_, option_;
    std::map<std::pair<const Advances*, int>, int> linesThatFit_;  // by font and room
    std::optional<int> optionExtra_[2];                            // without and with a caption
    std::map<std::pair<std::string, int>, int> optionOverflow_;    // by caption and width
};

}  // namespace bankcheck
