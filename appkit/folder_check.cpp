/*
 * Fills a folder with copies of shipped files and tells, in Russian sentences, what keeps the
 * files there from being used. Seeding leaves a file that is already there as it is, so later
 * starts keep the user's changes; checking reads the file system and changes nothing. Both take
 * file names relative to the folder and answer in text, where an empty result means there is
 * nothing to report.
 */
#include "appkit/folder_check.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/resultsfile.h"

namespace folders {

namespace {

// The execute bit is what lets the owner enter the folder and reach the files in it.
constexpr QFile::Permissions kOwnerFolder = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
constexpr QFile::Permissions kOwnerFile = QFile::ReadOwner | QFile::WriteOwner;

// The folder and the missing ones on the way to it inside `root`, for the owner alone.
bool makeOwnerFolder(const QString& root, const QString& folder) {
    // Ends the recursion, and leaves the rights of a folder that already exists untouched.
    if (QFileInfo(folder).isDir()) return true;
    const QString parent = QFileInfo(folder).path();
    // Parents come first, because mkdir makes one level. For root /a and folder /a/b/c it climbs
    // to /a, which exists, then makes b and c. The test against `folder` stops the climb at the
    // file system's top.
    if (parent != folder && QDir::cleanPath(parent).startsWith(QDir::cleanPath(root)) && !makeOwnerFolder(root, parent))
        return false;
    // mkdir fails on a folder that another process has just made; the second look accepts that
    // one.
    return QDir().mkdir(folder, kOwnerFolder) || QFileInfo(folder).isDir();
}

// The first check that applies decides the sentence, so their order matters. `own` chooses between
// advice to the folder's owner and advice to whoever shares the folder with pupils.
QString problemOf(const QString& folder, const QString& file, bool own) {
    const QString path = QDir(folder).filePath(file);
    const QFileInfo info(path);
    const bool log = file == QString::fromUtf8(tutor::kResultsLogPath);
    const QString name = QStringLiteral("«%1»").arg(file);
    const QString copiedAgain = QStringLiteral(" — при следующем запуске файл будет скопирован заново");
    // exists() follows the link, so a link without a target must be caught before the plain "no
    // file" answer.
    if (info.isSymLink() && !info.exists())
        return QStringLiteral("%1 — ссылка на «%2», а такого файла нет: исправьте ссылку%3")
            .arg(name, info.symLinkTarget(), own ? QStringLiteral(" или удалите её") + copiedAgain : QString());
    if (!info.exists()) return QStringLiteral("нет файла %1: положите его в папку").arg(name);
    if (info.isDir())
        return QStringLiteral("на месте файла %1 папка: %2")
            .arg(name, own ? QStringLiteral("переименуйте или удалите её") + copiedAgain
                           : QStringLiteral("уберите её и положите на её место файл"));
    if (!info.isFile())
        return QStringLiteral("%1 — не обычный файл, а канал, устройство или сокет: %2")
            .arg(name, own ? QStringLiteral("удалите его") + copiedAgain
                           : QStringLiteral("уберите его и положите на его место файл"));
    // In a shared folder the log may be unreadable to pupils; it is still checked for writing
    // below.
    if ((!log || own) && !info.isReadable())
        return QStringLiteral("файл %1 нельзя прочитать: %2")
            .arg(name, own ? QStringLiteral("дайте себе право чтения (chmod u+r «%1»)").arg(path)
                           : QStringLiteral("дайте ученикам право чтения этого файла"));
    if (log && !info.isWritable())
        return QStringLiteral("в журнал результатов %1 нельзя записывать, и ни один результат не попадёт в него: %2")
            .arg(name, own ? QStringLiteral("дайте себе право записи (chmod u+w «%1»)").arg(path)
                           : QStringLiteral("дайте ученикам право записи в этот файл"));
    return {};
}

}  // namespace

QString seed(const QString& shipped, const QString& folder, const QStringList& files) {
    const QString base = QFileInfo(folder).path();
    // Folders above `folder` get the default rights; those from `folder` down are the owner's
    // alone.
    if (!QDir().mkpath(base) || !makeOwnerFolder(base, folder))
        return QStringLiteral("Не удалось создать папку «%1».").arg(folder);
    const QDir out(folder);
    for (const QString& file : files) {
        const QString target = out.filePath(file);
        // A link that leads nowhere is there too: the check says what it is.
        if (QFileInfo::exists(target) || QFileInfo(target).isSymLink()) continue;
        // A name such as a/b.txt needs its subfolder before the copy.
        if (!makeOwnerFolder(folder, QFileInfo(target).path()))
            return QStringLiteral("Не удалось создать папку «%1».").arg(QFileInfo(target).path());
        const QString source = QDir(shipped).filePath(file);
        QFile copy(source);
        // QFile::copy writes a temporary file and renames it without replacing,
        // so a second launcher starting at the same moment cannot clobber it.
        if (!copy.copy(target) && !QFileInfo::exists(target))
            return QStringLiteral("Не удалось скопировать «%1» в «%2»: %3.").arg(source, target, copy.errorString());
        // The copy has the shipped file's rights; a read-only install must not
        // make the log read-only, nor others read it.
        QFile::setPermissions(target, kOwnerFile);
    }
    return {};
}

QStringList problems(const QString& folder, const QStringList& files, bool own) {
    QStringList found;
    for (const QString& file : files) {
        const QString problem = problemOf(folder, file, own);
        if (!problem.isEmpty()) found << problem;
    }
    return found;
}

}  // namespace folders
