#include "checker/screen_qt.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>
#include <cmath>

#include "appkit/appkit.h"
#include "layout/geometry.h"
#include "layout/screenfit.h"

namespace bankcheck {

class QtScreen::Advances {
public:
    // Advances are kept in 64ths of a pixel, as Qt lays text out.
    static constexpr int kUnit = 64;

    explicit Advances(const QFont& font)
        : font_(font), metrics_(font), exact_(font), slack_((std::max(font.pixelSize(), 1) * kUnit + 15) / 16) {
        advance_.fill(kUnknown);
    }
    const QFont& font() const { return font_; }
    const QFontMetrics& metrics() const { return metrics_; }
    // How far a glyph may reach past its advance, and a pixel more.
    int overhang() const { return std::max(0, -metrics_.minRightBearing()) + 1; }

    // The raised advance of a Windows-1251 byte, or -1 for one whose width
    // the bound does not know: a control, a mark, or a character the face
    // lacks (a fallback face has lines of its own height).
    int of(unsigned char byte) {
        int& a = advance_[byte];
        if (a != kUnknown) return a;
        const QString text = appkit::fromCp1251(std::string(1, static_cast<char>(byte)));
        const QChar c = text.size() == 1 ? text[0] : QChar();
        const bool plain = byte >= 0x20 && c.isPrint() && c.category() != QChar::Mark_NonSpacing &&
                           c.category() != QChar::Mark_SpacingCombining && c.category() != QChar::Mark_Enclosing &&
                           metrics_.inFont(c);
        // Kerning moves a glyph by less than a sixteenth of the font's size
        // (Liberation's widest pair, "f" before a closing quote, 5.5 %).
        a = plain ? static_cast<int>(std::ceil(exact_.horizontalAdvance(c) * kUnit)) + slack_ : -1;
        return a;
    }

private:
    static constexpr int kUnknown = -2;
    QFont font_;
    QFontMetrics metrics_;
    QFontMetricsF exact_;
    int slack_;  // in 64ths of a pixel
    std::array<int, 256> advance_;
};

namespace {

// The most lines a text can take wrapped at width, or nothing. Qt breaks a
// line where the next piece would not fit, and its pieces are words or
// parts of them; wrapping whole words, each no narrower than laid out,
// fills no line further than Qt does, so it takes at least as many lines.
// A line is taken as full before its last glyph's overhang could reach
// the edge.
std::optional<int> LinesAtMost(const std::string& text, QtScreen::Advances& font, int width) {
    const int space = font.of(' ');
    if (space < 0) return std::nullopt;
    width = (width - font.overhang()) * QtScreen::Advances::kUnit;
    int lines = 0, line = 0, spaces = 0, word = 0;
    bool started = false;  // the line holds a word
    auto place = [&]() -> bool {
        if (word >= width) return false;  // Qt may break it anywhere
        if (started && line + spaces + word > width) {
            ++lines;
            line = word;
        } else {
            line += spaces + word;
        }
        started = true;
        spaces = word = 0;
        return true;
    };
    for (const char ch : text) {
        const auto byte = static_cast<unsigned char>(ch);
        if (byte == ' ' || byte == '\n') {
            if (word && !place()) return std::nullopt;
            if (byte == ' ') {
                spaces += space;
                continue;
            }
            ++lines;  // a paragraph ends
            line = spaces = 0;
            started = false;
            continue;
        }
        const int a = font.of(byte);
        if (a < 0) return std::nullopt;
        word += a;
    }
    if (word && !place()) return std::nullopt;
    return lines + 1;
}

}  // namespace

QtScreen::QtScreen() {
    screenfit::installFontSubstitutes();
    question_ = std::make_unique<Advances>(screenfit::questionFont());
    statement_ = std::make_unique<Advances>(screenfit::statementFont());
    option_ = std::make_unique<Advances>(screenfit::optionButtonFont());
}

QtScreen::~QtScreen() = default;

// The most lines of a label's font that fit in room: each line adds the
// same height, so the labels of one and two lines tell all.
int QtScreen::linesThatFit(Advances& font, int room) {
    const auto [it, added] = linesThatFit_.try_emplace({&font, room}, 0);
    if (added) {
        const int one = screenfit::measureLabel(QStringLiteral("x"), font.font(), layout::kLabelWidth).height();
        const int step =
            screenfit::measureLabel(QStringLiteral("x\nx"), font.font(), layout::kLabelWidth).height() - one;
        it->second = room < one ? 0 : step <= 0 ? 1 : 1 + (room - one) / step;
    }
    return it->second;
}

int QtScreen::labelOverlap(const std::string& text, Advances& font, int room, int (*exact)(const QString&)) {
    const std::optional<int> lines = LinesAtMost(text, font, layout::kLabelWidth);
    if (lines && *lines <= linesThatFit(font, room)) return 0;
    return exact(appkit::fromCp1251(text));
}

int QtScreen::generalQuestionOverlap(const std::string& question) {
    return labelOverlap(question, *question_, layout::kGeneralFirstOptionTop - layout::kQuestionTop,
                        &screenfit::generalQuestionOverlap);
}

int QtScreen::topicQuestionOverlap(const std::string& question) {
    return labelOverlap(question, *question_, layout::kStatementTop - layout::kQuestionTop,
                        &screenfit::topicQuestionOverlap);
}

int QtScreen::statementOverlap(const std::string& statement) {
    return labelOverlap(statement, *statement_, layout::kTopicFirstOptionTop - layout::kStatementTop,
                        &screenfit::statementOverlap);
}

std::optional<int> QtScreen::lineBound(const std::string& text, bool statement) {
    return LinesAtMost(text, statement ? *statement_ : *question_, layout::kLabelWidth);
}

std::optional<int> QtScreen::widthBound(const std::string& caption) {
    long long width = 0;
    for (const char ch : caption) {
        const int a = option_->of(static_cast<unsigned char>(ch));
        if (a < 0) return std::nullopt;
        width += a;
    }
    return static_cast<int>((width + Advances::kUnit - 1) / Advances::kUnit) + option_->overhang();
}

// What an option button needs beside its caption's text: the radio mark,
// and the gap and margins when there is a caption, from the style's metrics
// for the buttons' font.
int QtScreen::optionExtra(bool caption) {
    std::optional<int>& extra = optionExtra_[caption];
    if (!extra) {
        QStyleOptionButton opt;
        opt.fontMetrics = option_->metrics();
        if (caption) opt.text = QStringLiteral("x");
        extra = QApplication::style()->sizeFromContents(QStyle::CT_RadioButton, &opt, QSize(0, 0), nullptr).width();
    }
    return *extra;
}

int QtScreen::optionOverflow(const std::string& caption, int buttonWidth) {
    // Banks give the same few captions to many questions.
    const auto [it, added] = optionOverflow_.try_emplace({caption, buttonWidth}, 0);
    if (!added) return it->second;
    if (const std::optional<int> bound = widthBound(caption); bound && optionExtra(true) + *bound <= buttonWidth)
        return it->second = 0;
    return it->second = optionWidth(caption) - buttonWidth;
}

int QtScreen::optionWidth(const std::string& caption) {
    // As a radio button measures its caption for its size hint.
    const QRect text = QApplication::style()->itemTextRect(option_->metrics(), QRect(), Qt::TextShowMnemonic, false,
                                                           appkit::fromCp1251(caption));
    return optionExtra(!caption.empty()) + text.width();
}

}  // namespace bankcheck
