/*
 * Picks the folder the program will work in and makes sure the shipped files are there before its
 * path is returned. The list of shipped files is built first and drives the rest: the same list is
 * used for copying and for checking. A folder named by the environment variable is only checked,
 * while the per-user folder is first filled in and then checked. Each failure returns at once with
 * an empty path and a message for the user.
 */
#include "appkit/workfolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QStandardPaths>

#include "appkit/folder_check.h"

namespace appkit {

namespace {

// Every shipped file, as a path relative to the shipped folder.
QStringList shippedFiles(const QString& shipped) {
    QStringList files;
    const QDir root(shipped);
    // A missing folder yields no entries and so an empty list, which the caller reports.
    QDirIterator it(shipped, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) files << root.relativeFilePath(it.next());
    // The iterator promises no order; sorting makes the list the same on every run.
    files.sort();
    return files;
}

}  // namespace

QString userDataFolder() {
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return base.isEmpty() ? QString() : QDir(base).filePath(QStringLiteral("logic-tutor"));
}

WorkingFolder chooseWorkingFolder(const QString& shipped) {
    // Paths in the messages as the user's system writes them.
    const auto shown = [](const QString& path) { return QDir::toNativeSeparators(path); };
    const QStringList files = shippedFiles(shipped);
    if (files.isEmpty())
        return {{}, QStringLiteral("Не найдены файлы программы в «%1»: переустановите её.").arg(shown(shipped))};

    const QString chosen = qEnvironmentVariable(kDataFolderVariable);
    // A variable set to an empty string counts as not set.
    if (!chosen.isEmpty()) {
        // A relative value is resolved against the current directory now, so a later change of
        // directory does not affect it.
        const QString folder = QFileInfo(chosen).absoluteFilePath();
        if (!QFileInfo(folder).isDir())
            return {{},
                    QStringLiteral("Папка «%1», заданная переменной %2, не найдена.")
                        .arg(shown(folder), QLatin1String(kDataFolderVariable))};
        const QStringList problems = folders::problems(folder, files, false);
        if (!problems.isEmpty())
            return {{},
                    QStringLiteral("Папка «%1», заданная переменной %2, не готова:\n%3")
                        .arg(shown(folder), QLatin1String(kDataFolderVariable), problems.join(QLatin1Char('\n')))};
        return {folder, {}};
    }

    const QString folder = userDataFolder();
    if (folder.isEmpty()) return {{}, QStringLiteral("Не удалось определить папку данных пользователя.")};
    // Copying comes before the check, so that files missing on a first run are not reported as
    // problems.
    const QString error = folders::seed(shipped, folder, files);
    if (!error.isEmpty()) return {{}, error};
    const QStringList problems = folders::problems(folder, files, true);
    if (!problems.isEmpty())
        return {
            {},
            QStringLiteral("Папка программы «%1» не готова:\n%2").arg(shown(folder), problems.join(QLatin1Char('\n')))};
    return {folder, {}};
}

}  // namespace appkit
