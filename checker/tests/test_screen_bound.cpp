// The checker's quick measure against the full text layout it replaces:
// the bounds never say less than the layout, every overflow comes out with
// the layout's pixels, and an option's width is a radio button's. Texts are
// the shipped banks' and texts grown word by word across every limit.
#include <gtest/gtest.h>

#include <QRadioButton>

#include <string>
#include <vector>

#include "appkit/appkit.h"
#include "checker/screen_qt.h"
#include "checker/tests/fixtures.h"
#include "core/banks.h"
#include "layout/geometry.h"
#include "layout/screenfit.h"

namespace {

// Feeds the same texts to the checker's QtScreen and to the screenfit layout and compares the
// results. The three lists keep apart texts that are measured by different rules and fonts. Each
// test takes the shipped texts, adds grown ones up to a length suited to its limit, and passes the
// raw bytes to QtScreen but a converted QString to the layout. Counters at the end of two tests
// keep them from passing when hardly anything was compared.
struct Texts {
    std::vector<std::string> labels, statements, options;  // Windows-1251
};

Texts Shipped() {
    Texts t;
    const std::string dir = std::string(TUTOR_DATA_DIR) + "/Тесты/";
    tutor::GeneralTestTable general;
    tutor::ReadGeneralBank(dir + "Общий тест.txt", general);
    // The loader's tables count from 1, for questions and options alike.
    for (int q = 1; q <= tutor::kGeneralQuestions; ++q) {
        t.labels.push_back(general[q].Question);
        for (int j = 1; j <= 3; ++j) t.options.push_back(general[q].Options[j]);
    }
    for (const char* name :
         {"Понятие_Вариант№1.txt", "Понятие_Вариант№2.txt", "Суждение_Вариант№1.txt", "Суждение_Вариант№2.txt"}) {
        tutor::TopicBank bank;
        tutor::ReadTopicBank(dir + name, bank);
        for (int b = 1; b <= bank.BlocksRead; ++b) {
            const tutor::TTest& test = bank.Tests[b];
            t.labels.push_back(test.Question);
            for (int k = 1; k <= test.StatementCount; ++k) t.statements.push_back(test.Statements[k].Text);
            for (int j = 1; j <= test.OptionCount; ++j) t.options.push_back(test.Options[j]);
        }
    }
    // Guards the tests below against passing on next to no texts.
    EXPECT_GT(t.labels.size(), 40u);
    return t;
}

// Texts grown a word at a time, from one word to far past every limit, of
// short and long words, with paragraphs, mnemonics and a glyph that
// overhangs.
std::vector<std::string> Grown(std::size_t upTo) {
    const std::vector<std::string> words = {To1251("Какой"),        To1251("закон"),
                                            To1251("логики"),       To1251("требует,"),
                                            To1251("чтобы"),        "f",
                                            To1251("всякая"),       To1251("мысль,"),
                                            To1251("признаваемая"), To1251("истинной"),
                                            To1251("«Ё»"),          To1251("обоснована?"),
                                            To1251("и/или"),        "&&",
                                            To1251("&Да"),          To1251("достаточно-обоснованная")};
    std::vector<std::string> out;
    // Four starting words shift the sequence, so that lines wrap at different words for the same
    // length.
    for (std::size_t start = 0; start < 4; ++start) {
        std::string text;
        for (std::size_t i = start; text.size() < upTo; ++i) {
            // The separator depends on i: 11 and 22 give two spaces, 29 gives a line break, and
            // the break wins where both divide. The first word gets none.
            if (!text.empty()) text += (i % 29 == 0) ? "\n" : (i % 11 == 0) ? "  " : " ";
            text += words[i % words.size()];
            // Every prefix is kept, not just the full text, so a limit is approached one word at a
            // time. The last text may pass upTo by a word.
            out.push_back(text);
        }
    }
    return out;
}

class ScreenBound : public ::testing::Test {
protected:
    static bankcheck::QtScreen& screen() {
        // Built on first use and not at static initialization, when Qt may have no application
        // object yet, and then shared by the tests.
        static bankcheck::QtScreen s;
        return s;
    }
    // Lines of a label laid out: each line adds the same height.
    static int LaidOutLines(const std::string& text, const QFont& font) {
        // Margins are in every height, so one line is measured by itself and the step is what a
        // second line adds. With one = 20 and step = 16, a height of 52 gives 1 + 32 / 16 = 3
        // lines.
        const int one = screenfit::measureLabel(QStringLiteral("x"), font, layout::kLabelWidth).height();
        const int step = screenfit::measureLabel(QStringLiteral("x\nx"), font, layout::kLabelWidth).height() - one;
        const int h = screenfit::measureLabel(appkit::fromCp1251(text), font, layout::kLabelWidth).height();
        EXPECT_EQ((h - one) % step, 0) << "a label's height is not a whole number of lines";
        return 1 + (h - one) / step;
    }
};

TEST_F(ScreenBound, LinesNeverFewerThanLaidOut) {
    Texts t = Shipped();
    for (const std::string& g : Grown(3000)) t.labels.push_back(g), t.statements.push_back(g);
    int bounded = 0;
    for (bool statement : {false, true}) {
        const QFont font = statement ? screenfit::statementFont() : screenfit::questionFont();
        for (const std::string& text : statement ? t.statements : t.labels) {
            const std::optional<int> bound = screen().lineBound(text, statement);
            // No bound is an allowed answer, so such a text is passed over. The count after the
            // loops makes sure that this stays the exception.
            if (!bound) continue;
            ++bounded;
            EXPECT_GE(*bound, LaidOutLines(text, font)) << appkit::fromCp1251(text).toStdString();
        }
    }
    EXPECT_GT(bounded, 100);  // the bound knows these texts' characters
}

TEST_F(ScreenBound, WidthNeverLessThanLaidOut) {
    Texts t = Shipped();
    for (const std::string& g : Grown(400)) t.options.push_back(g);
    for (const std::string& caption : t.options) {
        const std::optional<int> bound = screen().widthBound(caption);
        if (caption.find('\n') != std::string::npos) {
            EXPECT_FALSE(bound);  // the bound knows no line breaks
            continue;
        }
        ASSERT_TRUE(bound) << appkit::fromCp1251(caption).toStdString();
        QRadioButton button(appkit::fromCp1251(caption));
        button.setFont(screenfit::optionButtonFont());
        // The mnemonic flag measures the text as it is drawn: "&Да" without its ampersand and "&&"
        // as a single one.
        EXPECT_GE(*bound, button.fontMetrics().boundingRect(QRect(), Qt::TextShowMnemonic, button.text()).width())
            << button.text().toStdString();
    }
}

TEST_F(ScreenBound, OptionWidthIsARadioButtonsSizeHint) {
    Texts t = Shipped();
    for (const std::string& g : Grown(200)) t.options.push_back(g);
    // An empty caption is added by hand, since the grown texts always hold at least one word.
    t.options.push_back("");
    for (const std::string& caption : t.options)
        EXPECT_EQ(screen().optionWidth(caption), screenfit::optionButtonWidth(appkit::fromCp1251(caption)))
            << appkit::fromCp1251(caption).toStdString();
}

// What the checker reports: an overflow with the layout's pixels, or none
// where the layout finds none.
TEST_F(ScreenBound, OverflowsAsTheLayoutGivesThem) {
    Texts t = Shipped();
    for (const std::string& g : Grown(2000)) t.labels.push_back(g), t.statements.push_back(g);
    for (const std::string& g : Grown(300)) t.options.push_back(g);
    // Where the layout overflows, the quick result must equal it to the pixel; where the text
    // fits, any value up to zero will do. So an exact 7 demands 7, while an exact -5 accepts -1
    // but not 1.
    auto agree = [](int quick, int exact, const std::string& text) {
        if (exact > 0) EXPECT_EQ(quick, exact) << appkit::fromCp1251(text).toStdString();
        else EXPECT_LE(quick, 0) << appkit::fromCp1251(text).toStdString();
        // Adds 1 to the caller's count for each real overflow.
        return exact > 0;
    };
    int overflows = 0;
    // Each label is tried in both places a question can stand, whichever bank it came from.
    for (const std::string& text : t.labels) {
        const QString q = appkit::fromCp1251(text);
        overflows += agree(screen().generalQuestionOverlap(text), screenfit::generalQuestionOverlap(q), text);
        overflows += agree(screen().topicQuestionOverlap(text), screenfit::topicQuestionOverlap(q), text);
    }
    for (const std::string& text : t.statements)
        overflows +=
            agree(screen().statementOverlap(text), screenfit::statementOverlap(appkit::fromCp1251(text)), text);
    for (const std::string& caption : t.options)
        for (int width : {layout::kGeneralOptionWidth, layout::kTopicOptionWidth})
            overflows += agree(screen().optionOverflow(caption, width),
                               screenfit::optionOverflow(appkit::fromCp1251(caption), width), caption);
    EXPECT_GT(overflows, 100);  // the grown texts cross every limit
}

}  // namespace
