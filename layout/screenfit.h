// The program's fonts and its text measure, shared by the windows, the
// content checks and the bank checker, so all three see the same pixels.
#pragma once

#include <QFont>
#include <QSize>
#include <QString>

namespace screenfit {

// How the labels wrap and draw their captions.
inline constexpr int kLabelFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextShowMnemonic;

// A font given by family and character height in pixels (at 96 dpi).
QFont pixelFont(const QString& family, int pixelHeight, bool bold, bool italic = false);
// Makes "Times New Roman" and "MS Sans Serif" resolve to installed faces with Cyrillic.
void installFontSubstitutes();
QFont questionFont();      // Label1 of the main window
QFont statementFont();     // Label2 of the main window
QFont optionButtonFont();  // every option button

// The size a label caption takes in a font when wrapped at wrapWidth; "&"
// underlines the next character and "&&" shows one.
QSize measureLabel(const QString& caption, const QFont& font, int wrapWidth);
// The width an option button needs to show its caption whole: mark, gap and
// text, as the style lays it out. Needs a QApplication.
int optionButtonWidth(const QString& caption);

// Pixels by which a text shown on the main window runs into what is below
// it or past its button; zero or less when it fits.
int generalQuestionOverlap(const QString& question);  // into the first option button
int topicQuestionOverlap(const QString& question);    // into the statement label
int statementOverlap(const QString& statement);       // into the first option button
int optionOverflow(const QString& caption, int buttonWidth);

}  // namespace screenfit
