// Installs the build into a temporary DESTDIR and checks what a user gets:
// the files, the validators' verdict, and the installed launcher at work.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

#include "packaging/tests/layout.h"

namespace {

// Installs the build once into a temporary root, then compares the tree with the expected list,
// runs validators and man on it, and starts the installed launcher as various users. initTestCase
// must pass first, as it sets the prefix through which the other tests find installed files. Tests
// that expect a start use startProgram, which returns with the program still running, and then
// stop it. Tests that expect a refusal use layout::run, which waits for the launcher to exit by
// itself. Each launcher test has temporary folders of its own, so none relies on what another left
// behind.
QByteArray contents(const QString& path) {
    QFile file(path);
    // An unopened file reads as a placeholder holding its path, so two missing files at different
    // paths compare unequal instead of both being empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<cannot open ") + path.toLocal8Bit() + '>';
}

// The environment of a user who has never started the program.
QProcessEnvironment freshUser(const QString& home) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Left in place, the tester's own XDG_DATA_HOME or LOGIC_TUTOR_DIR would lead the launcher
    // away from the temporary home.
    for (const char* name : {"XDG_DATA_HOME", "DISPLAY", "WAYLAND_DISPLAY", "LOGIC_TUTOR_DIR"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("HOME"), home);
    // Lets the program start without a display, and makes the launcher report a failure on stderr
    // alone: a message box would wait for a click until the timeout.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}

}  // namespace

// Each slot named with _data fills the table for the slot of the same name, which then runs once
// per row. The install in root_ is shared by all tests and goes away with this object.
class InstallTest : public QObject {
    Q_OBJECT

    QTemporaryDir root_;
    QString prefix_;  // the /usr of the install inside root_
    const QString data_ = QStringLiteral(TUTOR_SOURCE_DIR "/data");

    // Takes a path relative to the prefix, as layout.h gives them. Until initTestCase has set
    // prefix_, the result would start at the system's root.
    QString installed(const QString& path) const { return prefix_ + QLatin1Char('/') + path; }

    // Starts the installed launcher from a folder of its own and waits until
    // its process has become the program; returns the program's working folder.
    QString startProgram(QProcess& process, const QProcessEnvironment& env, const QString& from,
                         const QString& prefix = {}) {
        // An empty prefix means the shared install; anyPrefixWorks passes its own.
        const QString usr = prefix.isEmpty() ? prefix_ : prefix;
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(from);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(usr + QStringLiteral("/bin/logic-tutor"), {});
        if (!process.waitForStarted()) return {};
        // execv keeps the process id, so this link changes from the launcher to the program while
        // QProcess goes on watching the same process.
        const QString exe = QStringLiteral("/proc/%1/exe").arg(process.processId());
        // The link in /proc holds a path with symbolic links resolved, so the expected path is
        // resolved too.
        const QString program = QFileInfo(usr + QLatin1Char('/') + layout::kProgram).canonicalFilePath();
        // An early exit also ends the wait, so a launcher that refuses to start does not cost the
        // full 30 seconds. qWaitFor handles events meanwhile, which lets state() notice the exit.
        const bool became = QTest::qWaitFor(
            [&] { return process.state() != QProcess::Running || QFileInfo(exe).symLinkTarget() == program; }, 30000);
        // The wait succeeds on an exit as well, so the state is looked at again. Callers see a
        // failure as an empty path.
        if (!became || process.state() != QProcess::Running) {
            qWarning("launcher output: %s", process.readAll().constData());
            return {};
        }
        // A resolved path again: callers compare it with canonicalFilePath(). The process is still
        // running and is the caller's to stop.
        return QFileInfo(QStringLiteral("/proc/%1/cwd").arg(process.processId())).symLinkTarget();
    }

    // Waits for the end after the kill, so the program can no longer touch its folder when the
    // test goes on to read it.
    static void stop(QProcess& process) {
        process.kill();
        process.waitForFinished();
    }

private slots:
    void initTestCase() {
        QVERIFY(root_.isValid());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // CMake puts DESTDIR in front of the prefix: with a root of /tmp/x the files land in
        // /tmp/x/usr, while the install itself is still made for /usr.
        env.insert(QStringLiteral("DESTDIR"), root_.path());
        const layout::Run install = layout::run(QStringLiteral(TUTOR_CMAKE_COMMAND),
                                                {QStringLiteral("--install"), QStringLiteral(TUTOR_BINARY_DIR),
                                                 QStringLiteral("--prefix"), QStringLiteral("/usr")},
                                                env);
        QVERIFY2(install.exitCode == 0, qPrintable(install.output));
        // Set only once the install has succeeded. When a check in this slot fails, QtTest runs
        // none of the tests.
        prefix_ = root_.path() + QStringLiteral("/usr");
    }

    void installsExactlyTheLayout() {
        // Both lists are sorted, so a missing file and an extra one fail alike.
        QCOMPARE(layout::filesUnder(prefix_), layout::expectedFiles(data_));
        // The list compares names only; the right to execute needs a check of its own.
        for (const QString& name : layout::commands())
            QVERIFY2(QFileInfo(installed(QStringLiteral("bin/") + name)).isExecutable(), qPrintable(name));
        QVERIFY(QFileInfo(installed(layout::kProgram)).isExecutable());
    }

    void shipsTheDataByteForByte() {
        for (const QString& file : layout::filesUnder(data_))
            QVERIFY2(contents(installed(layout::kShipped + QLatin1Char('/') + file)) ==
                         contents(data_ + QLatin1Char('/') + file),
                     qPrintable(file));
    }

    void icons_data() {
        QTest::addColumn<int>("size");
        // The same sizes as in layout::expectedFiles; a size added to one list belongs in the
        // other too.
        for (const int size : {16, 32, 48, 64, 128, 256}) QTest::addRow("%d", size) << size;
    }
    void icons() {
        QFETCH(int, size);
        QImageReader reader(
            installed(QStringLiteral("share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(layout::kAppId)));
        QCOMPARE(reader.format(), QByteArray("png"));
        const QImage icon = reader.read();
        QVERIFY2(!icon.isNull(), qPrintable(reader.errorString()));
        QCOMPARE(icon.size(), QSize(size, size));
        QVERIFY(icon.hasAlphaChannel());
        // The menu shows the window's own icon, not a stale copy of it.
        if (size == 48) {
            const QImage window(QStringLiteral(TUTOR_SOURCE_DIR "/resources/icon.png"));
            // Images in different pixel formats compare unequal even when they look the same, and
            // two PNG files may decode to different ones, so both are converted first.
            QCOMPARE(icon.convertToFormat(QImage::Format_ARGB32), window.convertToFormat(QImage::Format_ARGB32));
        }
    }

    void validators_data() {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QStringList>("args");
        // The rows may use installed() and prefix_ because initTestCase runs before any table is
        // filled.
        QTest::newRow("desktop entry") << QStringLiteral("desktop-file-validate")
                                       << QStringList{installed(
                                              QStringLiteral("share/applications/%1.desktop").arg(layout::kAppId))};
        // With --no-net the verdict does not depend on a connection or on remote pages; --pedantic
        // adds the slightest hints to the output, which the test then refuses.
        QTest::newRow("metainfo")
            << QStringLiteral("appstreamcli")
            << QStringList{QStringLiteral("validate"), QStringLiteral("--pedantic"), QStringLiteral("--no-net"),
                           installed(QStringLiteral("share/metainfo/%1.metainfo.xml").arg(layout::kAppId))};
        // Also finds the desktop entry the metainfo launches.
        QTest::newRow("tree") << QStringLiteral("appstreamcli")
                              << QStringList{QStringLiteral("validate-tree"), QStringLiteral("--pedantic"),
                                             QStringLiteral("--no-net"), prefix_};
    }
    void validators() {
        QFETCH(QString, tool);
        QFETCH(QStringList, args);
        const layout::Run check = layout::run(tool, args);
        // A validator that is not on the machine fails here too, with exit code -1 and its name in
        // the output.
        QVERIFY2(check.exitCode == 0, qPrintable(check.output));
        // Not even a pedantic hint: both tools print nothing else on a clean file.
        const QString verdict = check.output.trimmed();
        QVERIFY2(verdict.isEmpty() || verdict == QStringLiteral("✔ Validation was successful."), qPrintable(verdict));
    }

    // The menu starts what the entry names: the launcher on PATH, with an installed icon.
    void desktopEntryNamesInstalledFiles() {
        QFile entry(installed(QStringLiteral("share/applications/%1.desktop").arg(layout::kAppId)));
        QVERIFY(entry.open(QIODevice::ReadOnly | QIODevice::Text));
        QMap<QString, QString> keys;
        for (const QString& line : QString::fromUtf8(entry.readAll()).split(QLatin1Char('\n'))) {
            // Splits at the first equals sign, so a value may hold more of them, and "Name[en]=X"
            // gives the key "Name[en]". Group headers and blank lines have none and are passed
            // over. All groups share one map, where a later key replaces an earlier one of the
            // same name.
            const qsizetype eq = line.indexOf(QLatin1Char('='));
            if (eq > 0) keys.insert(line.left(eq), line.mid(eq + 1));
        }
        QCOMPARE(keys.value(QStringLiteral("Exec")), QStringLiteral("logic-tutor"));
        QCOMPARE(keys.value(QStringLiteral("TryExec")), QStringLiteral("logic-tutor"));
        QVERIFY(QFileInfo(installed(QStringLiteral("bin/logic-tutor"))).isExecutable());
        // The icon is named without path or suffix; the same id is the file name of the installed
        // PNG icons.
        QCOMPARE(keys.value(QStringLiteral("Icon")), layout::kAppId);
        QCOMPARE(keys.value(QStringLiteral("Name")), QStringLiteral("Тестовая программа"));
        QVERIFY(!keys.value(QStringLiteral("Name[en]")).isEmpty());
    }

    // man -L ru shows the Russian page, any other language the English one.
    void manPagesByLanguage_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("heading");
        QTest::newRow("ru") << QStringLiteral("ru") << QStringLiteral("ОБЗОР");
        QTest::newRow("de falls back") << QStringLiteral("de") << QStringLiteral("SYNOPSIS");
        QTest::newRow("en") << QStringLiteral("en") << QStringLiteral("SYNOPSIS");
    }
    void manPagesByLanguage() {
        QFETCH(QString, language);
        QFETCH(QString, heading);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Only the installed pages can answer, not those of a copy already on the system.
        env.insert(QStringLiteral("MANPATH"), installed(QStringLiteral("share/man")));
        // A fixed width keeps the output the same whatever terminal the test runs in.
        env.insert(QStringLiteral("MANWIDTH"), QStringLiteral("80"));
        for (const QString& name : layout::commands()) {
            // cat as the pager prints the page and ends, where an interactive one could wait for a
            // key.
            const layout::Run page =
                layout::run(QStringLiteral("man"),
                            {QStringLiteral("-L"), language, QStringLiteral("-P"), QStringLiteral("cat"), name}, env);
            QVERIFY2(page.exitCode == 0, qPrintable(page.output));
            QVERIFY2(page.output.contains(heading), qPrintable(name + QStringLiteral(":\n") + page.output));
        }
    }

    void argumentsAreRefused_data() {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<int>("exitCode");
        // Help and version are answers, not refusals, and end with 0; a wrong call ends with 2,
        // which keeps it apart from the 1 of a launcher that could not start the program.
        QTest::newRow("help") << QStringLiteral("--help") << 0;
        QTest::newRow("version") << QStringLiteral("--version") << 0;
        QTest::newRow("unknown") << QStringLiteral("--bogus") << 2;
        // A flag that takes no value must refuse one instead of ignoring it.
        QTest::newRow("value to a flag") << QStringLiteral("--help=yes") << 2;
        QTest::newRow("file") << QStringLiteral("Тесты") << 2;
    }
    void argumentsAreRefused() {
        QFETCH(QString, argument);
        QFETCH(int, exitCode);
        QTemporaryDir home;
        const layout::Run start =
            layout::run(installed(QStringLiteral("bin/logic-tutor")), {argument}, freshUser(home.path()), 30000);
        QCOMPARE(start.exitCode, exitCode);
        // The version line is compared whole. Help and every error text must name the variable
        // that chooses the folder.
        if (argument == QStringLiteral("--version"))
            QCOMPARE(start.output, QStringLiteral("logic-tutor " TUTOR_VERSION "\n"));
        else QVERIFY2(start.output.contains(QStringLiteral("LOGIC_TUTOR_DIR")), qPrintable(start.output));
        QVERIFY2(QDir(home.path()).isEmpty(), "the launcher went on to seed the folder");
    }

    void firstStartSeedsTheUserFolder() {
        QTemporaryDir home, elsewhere;
        QProcess process;
        const QString cwd = startProgram(process, freshUser(home.path()), elsewhere.path());
        const QString folder = home.path() + QStringLiteral("/.local/share/logic-tutor");
        // A failed start gives an empty path, which cannot equal the folder's.
        QCOMPARE(cwd, QFileInfo(folder).canonicalFilePath());
        // Stopped before the files are compared, so the folder no longer changes under the checks.
        stop(process);
        // The same names and no others: neither the launcher nor the program may leave a file of
        // its own on a first start.
        QCOMPARE(layout::filesUnder(folder), layout::filesUnder(data_));
        for (const QString& file : layout::filesUnder(data_))
            QVERIFY2(contents(folder + QLatin1Char('/') + file) == contents(data_ + QLatin1Char('/') + file),
                     qPrintable(file));
        QVERIFY(QFileInfo(folder + QStringLiteral("/Тесты/Список тестированных.txt")).isWritable());
        QVERIFY2(QDir(elsewhere.path()).isEmpty(), "the launcher wrote into the folder it was started from");
        // The log holds names and grades: nobody else may look in, whatever the umask.
        auto mode = [](const QString& path) {
            struct stat st {};
            // A failed stat gives -1, which matches no expected mode. The mask keeps the set-id
            // and sticky bits, so 0700 and 0600 are compared exactly.
            return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
        };
        QCOMPARE(mode(folder), 0700);
        QCOMPARE(mode(folder + QStringLiteral("/Тесты")), 0700);
        for (const QString& file : layout::filesUnder(data_))
            QVERIFY2(mode(folder + QLatin1Char('/') + file) == 0600, qPrintable(file));
    }

    void unusableOwnFolderIsRefused_data() {
        QTest::addColumn<QString>("spoil");
        // A piece of the message the launcher must print, enough to tell which fault it found.
        QTest::addColumn<QString>("says");
        QTest::newRow("log is a folder") << QStringLiteral("folder")
                                         << QStringLiteral("на месте файла «Тесты/Список тестированных.txt» папка");
        QTest::newRow("log is a FIFO") << QStringLiteral("fifo") << QStringLiteral("не обычный файл, а канал");
        QTest::newRow("log links nowhere") << QStringLiteral("dangling") << QStringLiteral("ссылка на «");
        QTest::newRow("log read-only") << QStringLiteral("read-only") << QStringLiteral("chmod u+w");
        QTest::newRow("bank unreadable") << QStringLiteral("unreadable") << QStringLiteral("chmod u+r");
    }
    void unusableOwnFolderIsRefused() {
        QFETCH(QString, spoil);
        QFETCH(QString, says);
        // Root may read and write whatever the mode says, so the launcher would find nothing wrong
        // in these two rows.
        if ((spoil == QStringLiteral("read-only") || spoil == QStringLiteral("unreadable")) && ::geteuid() == 0)
            QSKIP("rights do not stop root");
        QTemporaryDir home;
        const QString tests = home.path() + QStringLiteral("/.local/share/logic-tutor/Тесты");
        // Made before the launcher runs, so that it meets the spoiled entry already in place and
        // has to leave it there. The other files are still missing and are its to fill in.
        QVERIFY(QDir().mkpath(tests));
        const QString log = tests + QStringLiteral("/Список тестированных.txt");
        const QByteArray path = QFile::encodeName(log);
        if (spoil == QStringLiteral("folder")) QVERIFY(QDir().mkdir(log));
        else if (spoil == QStringLiteral("fifo")) QCOMPARE(::mkfifo(path.constData(), 0600), 0);
        else if (spoil == QStringLiteral("dangling")) QCOMPARE(::symlink("/nowhere/log.txt", path.constData()), 0);
        else if (spoil == QStringLiteral("read-only")) {
            // Opening for writing creates an empty file, closed again at the end of the statement;
            // only then is the right to write taken away.
            QVERIFY(QFile(log).open(QIODevice::WriteOnly));
            QVERIFY(QFile::setPermissions(log, QFile::ReadOwner));
        } else {
            // This row spoils a question bank instead of the log, as reading is what the program
            // needs from a bank.
            const QString bank = tests + QStringLiteral("/Общий тест.txt");
            QVERIFY(QFile(bank).open(QIODevice::WriteOnly));
            QVERIFY(QFile::setPermissions(bank, QFile::WriteOwner));
        }
        const layout::Run start =
            layout::run(installed(QStringLiteral("bin/logic-tutor")), {}, freshUser(home.path()), 30000);
        // Exactly 1: a launcher that went on to start the program would run into the timeout and
        // give -1.
        QVERIFY2(start.exitCode == 1, qPrintable(start.output));
        QVERIFY2(start.output.contains(says), qPrintable(start.output));
        QVERIFY2(!start.output.contains(QStringLiteral("exists")), qPrintable(start.output));
    }

    void laterStartsKeepWhatIsThere() {
        QTemporaryDir home, elsewhere;
        QProcess first;
        // The first start fills the folder, so the edits below are made to files the launcher
        // itself put there.
        QVERIFY(!startProgram(first, freshUser(home.path()), elsewhere.path()).isEmpty());
        stop(first);

        const QString folder = home.path() + QStringLiteral("/.local/share/logic-tutor");
        const QString bank = folder + QStringLiteral("/Тесты/Понятие_Вариант№1.txt");
        const QString log = folder + QStringLiteral("/Тесты/Список тестированных.txt");
        const QString theory = folder + QStringLiteral("/ЛОГИКА_общая теория.txt");
        const QByteArray editedBank = "3\r\nedited by the teacher\r\n";
        const QByteArray record = "Протеститрованный: Иванов     Иван\r\n";
        for (const auto& [path, bytes] : {std::pair{bank, editedBank}, std::pair{log, record}}) {
            // Closed at the end of each round, so the bytes are on disk before the second start.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(bytes);
        }
        // One file missing beside two changed ones: the second start must fill in file by file,
        // neither skipping a folder that exists nor copying everything again.
        QVERIFY(QFile::remove(theory));

        QProcess second;
        QVERIFY(!startProgram(second, freshUser(home.path()), elsewhere.path()).isEmpty());
        stop(second);
        QCOMPARE(contents(bank), editedBank);
        QCOMPARE(contents(log), record);
        QCOMPARE(contents(theory), contents(data_ + QStringLiteral("/ЛОГИКА_общая теория.txt")));
        // No file under another name either, such as a backup of a changed one.
        QCOMPARE(layout::filesUnder(folder), layout::filesUnder(data_));
    }

    void xdgDataHomeIsHonoured() {
        QTemporaryDir home, xdg, elsewhere;
        QProcessEnvironment env = freshUser(home.path());
        // freshUser has removed the variable, so it is set after that call. The program's folder
        // is then logic-tutor directly inside it, without .local/share.
        env.insert(QStringLiteral("XDG_DATA_HOME"), xdg.path());
        QProcess process;
        const QString cwd = startProgram(process, env, elsewhere.path());
        stop(process);
        QCOMPARE(cwd, QFileInfo(xdg.path() + QStringLiteral("/logic-tutor")).canonicalFilePath());
        QVERIFY(QDir(home.path()).isEmpty());
    }

    void labFolderIsUsedAsItIs() {
        QTemporaryDir home, lab, elsewhere;
        for (const QString& file : layout::filesUnder(data_)) {
            // QFile::copy does not create folders, so the parent of each file is made first.
            QDir().mkpath(QFileInfo(lab.filePath(file)).path());
            QVERIFY(QFile::copy(data_ + QLatin1Char('/') + file, lab.filePath(file)));
        }
        QProcessEnvironment env = freshUser(home.path());
        env.insert(QStringLiteral("LOGIC_TUTOR_DIR"), lab.path());
        QProcess process;
        const QString cwd = startProgram(process, env, elsewhere.path());
        stop(process);
        // The folder named by the variable is used itself, with no logic-tutor folder below it.
        QCOMPARE(cwd, QFileInfo(lab.path()).canonicalFilePath());
        QVERIFY2(QDir(home.path()).isEmpty(), "the user's own folder was seeded as well");
    }

    // Installed under another prefix, without DESTDIR, it still finds its parts.
    void anyPrefixWorks() {
        QTemporaryDir other, home, elsewhere;
        // The space in the path also shows that the launcher passes its paths on whole.
        const QString prefix = other.path() + QStringLiteral("/opt/logic tutor");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // A DESTDIR inherited from a packaging run would put the files below it instead of at the
        // prefix.
        env.remove(QStringLiteral("DESTDIR"));
        const layout::Run install = layout::run(
            QStringLiteral(TUTOR_CMAKE_COMMAND),
            {QStringLiteral("--install"), QStringLiteral(TUTOR_BINARY_DIR), QStringLiteral("--prefix"), prefix}, env);
        QVERIFY2(install.exitCode == 0, qPrintable(install.output));

        QProcess process;
        // The launcher works out its data and program from the folder of its own binary, so it
        // must start this copy's program and not the one in the shared install.
        const QString cwd = startProgram(process, freshUser(home.path()), elsewhere.path(), prefix);
        stop(process);
        const QString folder = home.path() + QStringLiteral("/.local/share/logic-tutor");
        QCOMPARE(cwd, QFileInfo(folder).canonicalFilePath());
        // The data must have been found under the new prefix for the folder to be filled.
        QCOMPARE(layout::filesUnder(folder), layout::filesUnder(data_));
    }

    void unusableLabFolderIsRefused_data() {
        QTest::addColumn<QString>("folder");     // inside a temporary folder
        QTest::addColumn<QStringList>("files");  // of the shipped ones, put there
        QTest::addColumn<QString>("named");      // what the message must name
        const QStringList all = layout::filesUnder(QStringLiteral(TUTOR_SOURCE_DIR "/data"));
        QStringList noLog = all;
        noLog.removeAll(QStringLiteral("Тесты/Список тестированных.txt"));
        // Only share is made beforehand, so the folder is missing while its parent exists.
        QTest::newRow("missing") << QStringLiteral("share/nowhere") << QStringList{} << QStringLiteral("не найдена");
        QTest::newRow("empty") << QStringLiteral("share") << QStringList{} << QStringLiteral("Тесты/Общий тест.txt");
        QTest::newRow("no log") << QStringLiteral("share") << noLog << QStringLiteral("Тесты/Список тестированных.txt");
        // The stream operator changes noLog itself, so this row has to stay after "no log", which
        // has stored its copy by then.
        QTest::newRow("log is a FIFO") << QStringLiteral("share") << (noLog << QStringLiteral("fifo"))
                                       << QStringLiteral("не обычный файл, а канал");
    }
    void unusableLabFolderIsRefused() {
        QFETCH(QString, folder);
        QFETCH(QStringList, files);
        QFETCH(QString, named);
        QTemporaryDir home, base;
        QVERIFY(QDir(base.path()).mkpath(QStringLiteral("share")));
        const QString lab = base.filePath(folder);
        for (const QString& file : files) {
            // A marker, not a shipped file: a FIFO is made where the log belongs. It must come
            // last in the list, as the copies before it create the folder it goes into.
            if (file == QStringLiteral("fifo")) {
                const QByteArray log = QFile::encodeName(lab + QStringLiteral("/Тесты/Список тестированных.txt"));
                QCOMPARE(::mkfifo(log.constData(), 0666), 0);
                continue;
            }
            QDir().mkpath(QFileInfo(lab + QLatin1Char('/') + file).path());
            QVERIFY(QFile::copy(data_ + QLatin1Char('/') + file, lab + QLatin1Char('/') + file));
        }
        // Taken after the folder is prepared and before the launcher runs, so any difference later
        // is the launcher's doing.
        const QStringList before = layout::filesUnder(base.path());
        const bool existed = QFileInfo::exists(lab);
        QProcessEnvironment env = freshUser(home.path());
        env.insert(QStringLiteral("LOGIC_TUTOR_DIR"), lab);
        const layout::Run start = layout::run(installed(QStringLiteral("bin/logic-tutor")), {}, env, 30000);
        // Above zero, not just different from it: -1 would be a crash or a launcher still running
        // after 30 seconds.
        QVERIFY2(start.exitCode > 0, qPrintable(start.output));
        // The user must learn which variable to look at, which folder it names and what is wrong
        // there.
        QVERIFY2(start.output.contains(QStringLiteral("LOGIC_TUTOR_DIR")) && start.output.contains(lab) &&
                     start.output.contains(named),
                 qPrintable(start.output));
        QCOMPARE(layout::filesUnder(base.path()), before);
        // The file list does not show empty folders, so a missing folder that got created has to
        // be looked for separately.
        QCOMPARE(QFileInfo::exists(lab), existed);
        QVERIFY2(QDir(home.path()).isEmpty(), "the user's own folder was seeded instead");
    }
};

// Needs no display: the tests only handle image data, and the program runs as a process of its
// own.
QTEST_GUILESS_MAIN(InstallTest)
#include "test_install.moc"
