// A caption as the student sees it: a lone "&" underlines the next letter and
// vanishes, "&&" shows one "&".
#pragma once

#include <QChar>
#include <QString>

inline QString shownCaption(const QString& caption) {
    QString out;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&' && i + 1 < caption.size()) ++i;
        out += caption[i];
    }
    return out;
}

// The underlined letter, null if none; as in Qt, the first lone "&" counts.
inline QChar acceleratorOf(const QString& caption) {
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != u'&') continue;
        if (caption[i + 1] != u'&') return caption[i + 1];
        ++i;
    }
    return QChar();
}
