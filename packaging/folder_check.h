// The launcher's care of the working folder: the user's own folder made and
// filled in, and every file the program needs checked before it starts.
#pragma once

#include <QString>
#include <QStringList>

namespace folders {

// Makes the user's own folder for its owner alone and copies into it the
// shipped files it lacks, readable by their owner alone (the results log
// holds names and grades). A file or link already in a file's place stays.
// Returns what went wrong, or nothing.
QString seed(const QString& shipped, const QString& folder, const QStringList& files);

// What is wrong with the files of the folder, one line each, saying how to
// mend it: each must be a regular file the user may read, and the results
// log one the user may write (and, in the user's own folder, read). In a
// teacher's folder (`own` false) the teacher sets the rights.
QStringList problems(const QString& folder, const QStringList& files, bool own);

}  // namespace folders
