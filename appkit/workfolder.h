// The folder the program works in, chosen and filled in before it starts:
// by the launcher on Linux, by the program's own entry on Windows, by the
// same rules.
#pragma once

#include <QString>
#include <QStringList>

namespace appkit {

inline constexpr char kDataFolderVariable[] = "LOGIC_TUTOR_DIR";

// The per-user folder: logic-tutor in the user's data folder
// (~/.local/share on Linux, %LOCALAPPDATA% on Windows); empty when the
// system names none.
QString userDataFolder();

// The working folder, or the Russian text saying why there is none:
// - with LOGIC_TUTOR_DIR set, that folder as it is (a lab's shared folder,
//   never filled in behind the teacher's back), once every shipped file is
//   there as a file the program can use (appkit/folder_check.h);
// - otherwise the per-user folder, filled in from `shipped`: a file that is
//   there, edited or not, stays; a missing one is copied again.
struct WorkingFolder {
    QString path;
    QString error;
};
WorkingFolder chooseWorkingFolder(const QString& shipped);

}  // namespace appkit
