/*
 * Compares captions with lines in folded form, but searches the document itself by pattern, since
 * a match must select the text as it stands.
 */
#include "reference/theorynav.h"

#include <QTextDocument>

namespace theory {

QString folded(const QString& text) {
    QString out = text.simplified().toCaseFolded();
    out.replace(u'ё', u'е');
    return out;
}

QTextBlock headingBlock(const QTextDocument* document, const QString& caption) {
    const QString wanted = folded(caption);
    // An empty caption would count as a prefix of the first line.
    if (wanted.isEmpty()) return {};
    QTextBlock prefixed;
    for (QTextBlock b = document->begin(); b.isValid(); b = b.next()) {
        const QString line = folded(b.text());
        if (line == wanted) return b;
        // Kept only as a fallback: the search goes on, as an equal line further down wins.
        if (!prefixed.isValid() && line.startsWith(wanted)) prefixed = b;
    }
    return prefixed;
}

QRegularExpression findPattern(const QString& needle) {
    QString pattern;
    for (QChar c : needle) {
        const QChar lower = c.toLower();
        if (lower == u'е' || lower == u'ё') pattern += QStringLiteral("[её]");
        else pattern += QRegularExpression::escape(QString(c));
    }
    return QRegularExpression(
        pattern, QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
}

QTextCursor findMatch(const QTextDocument* document, const QString& needle, const QTextCursor& from,
                      Direction direction) {
    if (needle.isEmpty()) return {};
    const QRegularExpression pattern = findPattern(needle);
    QTextCursor start(const_cast<QTextDocument*>(document));
    if (direction == Direction::Forward) {
        // Starting past the selection keeps the current match from being found again at once; the
        // second pass from 0 can still return it when it is the sole one.
        start.setPosition(from.selectionEnd());
        QTextCursor found = document->find(pattern, start);
        if (found.isNull()) found = document->find(pattern, 0);
        return found;
    }
    start.setPosition(from.selectionStart());
    QTextCursor found = document->find(pattern, start, QTextDocument::FindBackward);
    if (found.isNull()) {
        // Going round backward means searching up from the end.
        start.movePosition(QTextCursor::End);
        found = document->find(pattern, start, QTextDocument::FindBackward);
    }
    return found;
}

}  // namespace theory
