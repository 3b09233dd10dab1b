// Checks that a deployed folder holds what a Widgets program needs on Windows:
// the platform, style and JPEG plugins, and reading and writing under paths with
// Cyrillic letters. Findings go to a report file: under Wine a failing
// program's standard output is lost.
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QStyleFactory>
#include <QTextStream>
#include <QVBoxLayout>

// Findings all pass through check, which records a line and carries on after a failure, so one run
// lists every problem. The exit code is 0 only when no check failed, matching the verdict on the
// report's last line.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOption({"report", "Where to write the findings.", "file"});
    parser.addOption({"shot", "Where to save a picture of the window.", "file"});
    parser.addOption({"platform-expected", "The platform plugin that must be in use.", "name"});
    parser.process(app);

    QStringList lines;
    bool ok = true;
    // Once ok turns false it stays false, whatever later checks find.
    auto check = [&](const char *what, bool good, const QString &detail) {
        lines << QStringLiteral("%1 %2: %3").arg(good ? "ok  " : "FAIL", what, detail);
        ok = ok && good;
    };

    const QString platform = QGuiApplication::platformName();
    const QString expected = parser.value("platform-expected");
    // Without an expected name, any non-empty platform passes. With "windows" expected and
    // "offscreen" in use, the line reads FAIL and shows "offscreen".
    check("platform", expected.isEmpty() ? !platform.isEmpty() : platform == expected, platform);
    check("style", QStyleFactory::create("windowsvista") != nullptr, QStyleFactory::keys().join(' '));

    // Read from the program's built-in resources, not from the folder. A null image has no size,
    // so a failure shows as 0x0.
    const QImage picture(":/background.jpg");
    check("jpeg", !picture.isNull(), QStringLiteral("%1x%2").arg(picture.width()).arg(picture.height()));

    const QDir here(QCoreApplication::applicationDirPath());
    check("folder", here.exists(), here.absolutePath());
    lines << QStringLiteral("info working folder: %1").arg(QDir::currentPath());
    // Resolved against the program's own folder, because the working folder can be elsewhere.
    QFile theory(here.filePath("data/ЛОГИКА_общая теория.txt"));
    check("read", theory.open(QIODevice::ReadOnly) && theory.size() > 0,
          QStringLiteral("%1, %2 bytes").arg(theory.fileName()).arg(theory.size()));

    const QString written = QDir::temp().filePath("проверка-записи.txt");
    QFile out(written);
    const QByteArray text = "Общий тест\n";
    const bool wrote = out.open(QIODevice::WriteOnly) && out.write(text) == text.size();
    // Closing flushes buffered bytes to disk before the second QFile reads them back. Neither side
    // uses Text mode, so the newline stays one byte and the 20 bytes compare equal.
    out.close();
    QFile back(written);
    check("write", wrote && back.open(QIODevice::ReadOnly) && back.readAll() == text, written);
    back.close();
    // Removed only after back is closed, since Windows normally refuses to delete an open file.
    QFile::remove(written);

    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *label = new QLabel(QStringLiteral("Проверка сборки для Windows"));
    auto *image = new QLabel;
    image->setPixmap(QPixmap::fromImage(picture.scaledToWidth(320)));
    // Adding the widgets to the layout makes window their parent, so they are destroyed with it.
    layout->addWidget(label);
    layout->addWidget(image);
    window.show();
    // Renders the widget directly, so no event loop has to run.
    const QPixmap shot = window.grab();
    if (parser.isSet("shot"))
        check("shot", shot.save(parser.value("shot")), parser.value("shot"));

    // Started from a shortcut it has no arguments: the report goes to the temp folder.
    QFile report(parser.isSet("report") ? parser.value("report")
                                        : QDir::temp().filePath("qt-smoke-report.txt"));
    if (report.open(QIODevice::WriteOnly | QIODevice::Text)) {
        QTextStream stream(&report);
        stream << lines.join('\n') << '\n' << (ok ? "smoke: ok" : "smoke: FAIL") << '\n';
    }
    return ok ? 0 : 1;
}
