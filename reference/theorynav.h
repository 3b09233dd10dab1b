// Finding in the theory text: section headings for the contents entries,
// and matches for the find field. Both ignore case and tell no ё from е.
#pragma once

#include <QRegularExpression>
#include <QString>
#include <QTextBlock>
#include <QTextCursor>

class QTextDocument;

namespace theory {

// Case folded, ё as е, runs of blanks as one: what two texts are compared by.
QString folded(const QString& text);

// The line that heads the section a contents entry names: the first line
// equal to the caption, else the first that begins with it. Invalid when
// the text has no such line.
QTextBlock headingBlock(const QTextDocument* document, const QString& caption);

// A pattern matching the needle literally, any case, ё and е alike.
QRegularExpression findPattern(const QString& needle);

enum class Direction { Forward, Backward };
// The next match after the selection of from (before it, going backward),
// going round the end of the text once; a null cursor when there is none.
QTextCursor findMatch(const QTextDocument* document, const QString& needle, const QTextCursor& from,
                      Direction direction);

}  // namespace theory
