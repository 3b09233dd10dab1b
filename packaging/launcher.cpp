// logic-tutor: picks the program's working folder, fills in the shipped
// content it lacks, and then becomes the program, which finds everything by
// fixed paths relative to the folder it runs in.
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "packaging/folder_check.h"

namespace {

const char kDirVariable[] = "LOGIC_TUTOR_DIR";
const QString kTitle = QStringLiteral("Тестовая программа");

// Said on stderr always, and in a box when someone can see one: a menu
// start has no terminal.
int fail(std::unique_ptr<QCoreApplication>& app, int& argc, char** argv, const QString& text)
{
    std::fprintf(stderr, "logic-tutor: %s\n", text.toLocal8Bit().constData());
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    // Offscreen, a box would wait for a click nobody can give.
    const bool headless = platform.startsWith("offscreen") || platform.startsWith("minimal");
    if (!headless && (!qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))) {
        app.reset();
        QApplication gui(argc, argv);
        QMessageBox::critical(nullptr, kTitle, text);
    }
    return 1;
}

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

}  // namespace

int main(int argc, char** argv)
{
    auto app = std::make_unique<QCoreApplication>(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (!args.isEmpty()) {
        const bool help = args == QStringList{QStringLiteral("--help")};
        std::fprintf(help ? stdout : stderr,
                     "Использование: logic-tutor\n"
                     "Запускает учебное пособие по логике в папке с теорией, банками вопросов\n"
                     "и списком тестированных: %s, если переменная задана, иначе\n"
                     "%s/logic-tutor (создаётся при первом запуске).\n",
                     kDirVariable,
                     QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                         .toLocal8Bit().constData());
        return help ? 0 : 2;
    }

    const QDir bin(QCoreApplication::applicationDirPath());
    const QString shipped = QDir::cleanPath(bin.filePath(QStringLiteral(TUTOR_DATA_FROM_BIN)));
    const QString program = QDir::cleanPath(bin.filePath(QStringLiteral(TUTOR_PROGRAM_FROM_BIN)));
    const QStringList files = shippedFiles(shipped);
    if (files.isEmpty())
        return fail(app, argc, argv,
                    QStringLiteral("Не найдены файлы программы в «%1»: переустановите её.").arg(shipped));

    QString folder;
    const QString chosen = qEnvironmentVariable(kDirVariable);
    if (!chosen.isEmpty()) {
        // A lab's shared folder: used as it is, never filled in behind the teacher's back.
        folder = QFileInfo(chosen).absoluteFilePath();
        if (!QFileInfo(folder).isDir())
            return fail(app, argc, argv,
                        QStringLiteral("Папка «%1», заданная переменной %2, не найдена.")
                            .arg(folder, QLatin1String(kDirVariable)));
        const QStringList problems = folders::problems(folder, files, false);
        if (!problems.isEmpty())
            return fail(app, argc, argv,
                        QStringLiteral("Папка «%1», заданная переменной %2, не готова:\n%3")
                            .arg(folder, QLatin1String(kDirVariable), problems.join(QLatin1Char('\n'))));
    } else {
        const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        if (base.isEmpty())
            return fail(app, argc, argv, QStringLiteral("Не удалось определить папку данных пользователя."));
        folder = QDir(base).filePath(QStringLiteral("logic-tutor"));
        const QString error = folders::seed(shipped, folder, files);
        if (!error.isEmpty())
            return fail(app, argc, argv, error);
        const QStringList problems = folders::problems(folder, files, true);
        if (!problems.isEmpty())
            return fail(app, argc, argv,
                        QStringLiteral("Папка программы «%1» не готова:\n%2")
                            .arg(folder, problems.join(QLatin1Char('\n'))));
    }

    if (::chdir(QFile::encodeName(folder).constData()) != 0)
        return fail(app, argc, argv,
                    QStringLiteral("Не удалось перейти в папку «%1»: %2.")
                        .arg(folder, QString::fromLocal8Bit(std::strerror(errno))));
    const QByteArray path = QFile::encodeName(program);
    char* const programArgv[] = {const_cast<char*>(path.constData()), nullptr};
    ::execv(path.constData(), programArgv);
    const int error = errno;
    return fail(app, argc, argv,
                QStringLiteral("Не удалось запустить «%1»: %2.")
                    .arg(program, QString::fromLocal8Bit(std::strerror(error))));
}
