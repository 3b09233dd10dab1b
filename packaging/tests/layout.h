// What an install of the project must hold, shared by the install-tree and
// package tests; paths are relative to the prefix.
#pragma once

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace layout {

// Describes the installed tree as one sorted list of paths and runs the outside commands the tests
// need. expectedFiles adds fixed program, manual, icon and document paths to whatever filesUnder
// finds in the source data, so its result compares directly with filesUnder of an installed
// prefix. run blocks until a command ends and hands back its exit code with its output.
inline const QString kAppId = QStringLiteral("io.github.logictutor.logictutor");
inline const QString kShipped = QStringLiteral("share/logic-tutor/data");
inline const QString kProgram = QStringLiteral("libexec/logic-tutor/logic-tutor");

// Every file under root, relative to it, sorted.
inline QStringList filesUnder(const QString& root) {
    QStringList files;
    // Hidden files count, so a stray dotfile shows up as a difference. Empty folders, FIFOs and
    // dangling links are not listed.
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) files << QDir(root).relativeFilePath(it.next());
    files.sort();
    return files;
}

inline QStringList commands() {
    return {QStringLiteral("logic-tutor"), QStringLiteral("logic-bank-check"), QStringLiteral("logic-results")};
}

inline QStringList expectedFiles(const QString& dataSource) {
    QStringList files;
    for (const QString& name : commands()) {
        files << QStringLiteral("bin/") + name;
        files << QStringLiteral("share/man/man1/%1.1.gz").arg(name);
        files << QStringLiteral("share/man/ru/man1/%1.1.gz").arg(name);
    }
    files << kProgram;
    // Taken from the source tree, so a new data file is expected here without an edit.
    for (const QString& file : filesUnder(dataSource)) files << kShipped + QLatin1Char('/') + file;
    files << QStringLiteral("share/applications/%1.desktop").arg(kAppId);
    files << QStringLiteral("share/metainfo/%1.metainfo.xml").arg(kAppId);
    for (const int size : {16, 32, 48, 64, 128, 256})
        files << QStringLiteral("share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(kAppId);
    files << QStringLiteral("share/doc/logic-tutor/copyright") << QStringLiteral("share/doc/logic-tutor/changelog.gz");
    // Must come after the last append: the lists are compared element by element.
    files.sort();
    return files;
}

struct Run {
    // -1 also stands for a command that did not start, crashed or ran out of time.
    int exitCode = -1;
    QString output;  // stdout and stderr together
};

inline Run run(const QString& program, const QStringList& args,
               const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment(), int timeoutMs = 240000) {
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, args);
    if (!process.waitForStarted()) return {-1, program + QStringLiteral(": ") + process.errorString()};
    if (!process.waitForFinished(timeoutMs)) {
        // Killed and waited for, so that what it printed up to then can go into the message.
        process.kill();
        process.waitForFinished();
        return {-1, program + QStringLiteral(" did not finish: ") + QString::fromLocal8Bit(process.readAll())};
    }
    // After a crash exitCode() means nothing, so it is replaced by -1.
    const int code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return {code, QString::fromLocal8Bit(process.readAll())};
}

}  // namespace layout
