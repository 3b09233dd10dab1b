// logic-tutor: picks the program's working folder, fills in the shipped
// content it lacks, and then becomes the program, which finds everything by
// fixed paths relative to the folder it runs in.
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "cli/cli.h"

#include "appkit/workfolder.h"

namespace {

const char* const kDirVariable = appkit::kDataFolderVariable;
const QString kTitle = QStringLiteral("Тестовая программа");

// Said on stderr always, and in a box when someone can see one: a menu
// start has no terminal.
int fail(std::unique_ptr<QCoreApplication>& app, int& argc, char** argv, const QString& text) {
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

// --help and --version are answered before anything else is done; no other
// argument is taken, so nothing is started on a mistyped one.
int commandLine(int argc, char** argv) {
    cli::Parser parser({QStringLiteral("logic-tutor"), QStringLiteral("[ПАРАМЕТР...]"),
                        QStringLiteral("Запускает учебное пособие по логике в папке с теорией, банками вопросов и "
                                       "журналом результатов: в папке LOGIC_TUTOR_DIR, если переменная задана "
                                       "(папка должна быть и содержать все эти файлы; в неё ничего не копируется), "
                                       "иначе в $XDG_DATA_HOME/logic-tutor (обычно ~/.local/share/logic-tutor), "
                                       "которая создаётся и заполняется при первом запуске; файл, который там уже "
                                       "есть, не заменяется."),
                        QStringLiteral("Код выхода программы — её собственный; не запустившись, logic-tutor "
                                       "выходит с кодом 1 и говорит почему (в stderr и в окне), при неверном "
                                       "вызове — с кодом 2.")});
    const std::vector<std::string> args(argv + 1, argv + argc);
    switch (parser.parse(args)) {
        case cli::Parser::Outcome::Help:
            std::fputs(parser.helpText().c_str(), stdout);
            return 0;
        case cli::Parser::Outcome::Version:
            std::fputs(parser.versionText().c_str(), stdout);
            return 0;
        case cli::Parser::Outcome::Error:
            std::fputs(parser.errorText(parser.error()).c_str(), stderr);
            return 2;
        case cli::Parser::Outcome::Run:
            break;
    }
    if (!parser.positional().empty()) {
        std::fputs(parser.errorText("лишний аргумент «" + parser.positional().front() + "»").c_str(), stderr);
        return 2;
    }
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    if (const int code = commandLine(argc, argv); code >= 0) return code;
    auto app = std::make_unique<QCoreApplication>(argc, argv);

    const QDir bin(QCoreApplication::applicationDirPath());
    const QString shipped = QDir::cleanPath(bin.filePath(QStringLiteral(TUTOR_DATA_FROM_BIN)));
    const QString program = QDir::cleanPath(bin.filePath(QStringLiteral(TUTOR_PROGRAM_FROM_BIN)));
    const appkit::WorkingFolder chosen = appkit::chooseWorkingFolder(shipped);
    if (!chosen.error.isEmpty()) return fail(app, argc, argv, chosen.error);
    const QString& folder = chosen.path;

    if (::chdir(QFile::encodeName(folder).constData()) != 0)
        return fail(app, argc, argv,
                    QStringLiteral("Не удалось перейти в папку «%1»: %2.")
                        .arg(folder, QString::fromLocal8Bit(std::strerror(errno))));
    const QByteArray path = QFile::encodeName(program);
    char* const programArgv[] = {const_cast<char*>(path.constData()), nullptr};
    ::execv(path.constData(), programArgv);
    const int error = errno;
    return fail(
        app, argc, argv,
        QStringLiteral("Не удалось запустить «%1»: %2.").arg(program, QString::fromLocal8Bit(std::strerror(error))));
}
