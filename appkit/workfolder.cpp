#include "appkit/workfolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace appkit {

namespace {

// Paths in the messages as the user's system writes them.
QString shown(const QString& path) { return QDir::toNativeSeparators(path); }

// Every shipped file, as a path relative to the shipped folder.
QStringList shippedFiles(const QString& shipped)
{
    QStringList files;
    const QDir root(shipped);
    QDirIterator it(shipped, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << root.relativeFilePath(it.next());
    files.sort();
    return files;
}

QStringList missingFiles(const QString& folder, const QStringList& files)
{
    QStringList missing;
    for (const QString& file : files) {
        if (!QFileInfo(QDir(folder).filePath(file)).isFile())
            missing << shown(file);
    }
    return missing;
}

// Copies what the folder lacks; a file that is there, edited or not, stays.
QString seed(const QString& shipped, const QString& folder, const QStringList& files)
{
    const QDir out(folder);
    for (const QString& file : files) {
        const QString target = out.filePath(file);
        if (QFileInfo::exists(target))
            continue;
        const QString source = QDir(shipped).filePath(file);
        if (!QDir().mkpath(QFileInfo(target).path()))
            return QStringLiteral("Не удалось создать папку «%1».").arg(shown(QFileInfo(target).path()));
        QFile copy(source);
        // QFile::copy writes a temporary file and renames it without replacing,
        // so a second start at the same moment cannot clobber it.
        if (!copy.copy(target) && !QFileInfo::exists(target))
            return QStringLiteral("Не удалось скопировать «%1» в «%2»: %3.")
                .arg(shown(source), shown(target), copy.errorString());
        // The results log is appended to; a read-only install must not make it read-only.
        QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner);
    }
    return {};
}

}  // namespace

QString userDataFolder()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return base.isEmpty() ? QString() : QDir(base).filePath(QStringLiteral("logic-tutor"));
}

WorkingFolder chooseWorkingFolder(const QString& shipped)
{
    const QStringList files = shippedFiles(shipped);
    if (files.isEmpty())
        return {{}, QStringLiteral("Не найдены файлы программы в «%1»: переустановите её.").arg(shown(shipped))};

    const QString chosen = qEnvironmentVariable(kDataFolderVariable);
    if (!chosen.isEmpty()) {
        const QString folder = QFileInfo(chosen).absoluteFilePath();
        if (!QFileInfo(folder).isDir())
            return {{}, QStringLiteral("Папка «%1», заданная переменной %2, не найдена.")
                            .arg(shown(folder), QLatin1String(kDataFolderVariable))};
        const QStringList missing = missingFiles(folder, files);
        if (!missing.isEmpty())
            return {{}, QStringLiteral("В папке «%1», заданной переменной %2, нет файлов:\n%3")
                            .arg(shown(folder), QLatin1String(kDataFolderVariable),
                                 missing.join(QLatin1Char('\n')))};
        return {folder, {}};
    }

    const QString folder = userDataFolder();
    if (folder.isEmpty())
        return {{}, QStringLiteral("Не удалось определить папку данных пользователя.")};
    const QString error = seed(shipped, folder, files);
    return error.isEmpty() ? WorkingFolder{folder, {}} : WorkingFolder{{}, error};
}

}  // namespace appkit
