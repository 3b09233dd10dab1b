// Which section of the theory text explains a question: the section whose
// words (Russian endings cut off) are most like the question's and its right
// answer's, weighted as a search engine weighs them (BM25), the answer's
// words and a heading's words counting more.
#pragma once

#include <QString>
#include <QStringList>

class QTextDocument;
class QTextBlock;

namespace theory {

// A word as compared: case folded, ё as е, common endings cut off.
QString stem(const QString& word);

// Whether a line heads a section: a short line after an empty one (or the
// first line), not ending as a sentence does and not a list item.
bool isHeading(const QStringList& lines, int index);

// The heading line of the best section; -1 when no section shares a word
// with the question and the answer.
int passageLine(const QStringList& lines, const QString& question, const QString& answer);
QTextBlock passageBlock(const QTextDocument* document, const QString& question, const QString& answer);

}  // namespace theory
