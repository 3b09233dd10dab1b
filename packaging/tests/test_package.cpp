// Builds the Debian package from this build tree and checks it the way an
// archive would: file name, control fields, contents and lintian's verdict.
#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "packaging/tests/layout.h"

// QtTest runs the private slots in the order they are declared, with initTestCase first. Every
// later check reads the package that it built, and if it fails none of them runs.
class PackageTest : public QObject {
    Q_OBJECT

    QTemporaryDir out_;
    // Full path of the package inside out_. It is empty until initTestCase succeeds, and the file
    // goes away with out_ when the test object is destroyed.
    QString deb_;

    // Reads one control field from the package. A failing dpkg-deb gives an empty string, so the
    // caller sees a pattern that does not match rather than a separate error.
    QString field(const QString& name) {
        const layout::Run get = layout::run(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), deb_, name});
        return get.exitCode == 0 ? get.output.trimmed() : QString();
    }

private slots:
    void initTestCase() {
        QVERIFY(out_.isValid());
        // -G picks the Debian generator whatever the config lists, and -B puts the package in the
        // temporary directory, so an older package in the build tree cannot be picked up.
        const layout::Run pack =
            layout::run(QStringLiteral(TUTOR_CPACK_COMMAND),
                        {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("--config"),
                         QStringLiteral(TUTOR_BINARY_DIR "/CPackConfig.cmake"), QStringLiteral("-B"), out_.path()});
        QVERIFY2(pack.exitCode == 0, qPrintable(pack.output));
        // Exactly one package must come out. The comparison leaves the function when it fails, so
        // first() is not reached with an empty list.
        const QStringList debs = QDir(out_.path()).entryList({QStringLiteral("*.deb")}, QDir::Files);
        QCOMPARE(debs.size(), 1);
        deb_ = out_.filePath(debs.first());
    }

    void isNamedForTheArchive() {
        const layout::Run arch = layout::run(QStringLiteral("dpkg"), {QStringLiteral("--print-architecture")});
        QCOMPARE(arch.exitCode, 0);
        // With version 1.2 on an amd64 machine the name must be logic-tutor_1.2_amd64.deb. The
        // trim drops the newline that dpkg prints after the architecture.
        QCOMPARE(QFileInfo(deb_).fileName(),
                 QStringLiteral("logic-tutor_%1_%2.deb").arg(QStringLiteral(TUTOR_VERSION), arch.output.trimmed()));
    }

    void controlFields_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("pattern");
        QTest::newRow("package") << "Package"
                                 << "^logic-tutor$";
        QTest::newRow("version") << "Version"
                                 << "^" TUTOR_VERSION "$";
        QTest::newRow("section") << "Section"
                                 << "^education$";
        QTest::newRow("maintainer") << "Maintainer"
                                    << "^[^<>]+ <[^@<>\\s]+@[^@<>\\s]+>$";
        // A synopsis line, then an extended description.
        QTest::newRow("description") << "Description"
                                     << "^[a-z][^\\n]{5,79}\\n .{20,}";
        // Found by shlibdeps from the binaries, not written by hand.
        QTest::newRow("qt") << "Depends"
                            << "libqt6widgets6 \\(>= [0-9.]+\\)";
        // The pattern has no anchors because Depends is one long list: "libc6 (>= 2.34)" may stand
        // anywhere in it.
        QTest::newRow("libc") << "Depends"
                              << "libc6 \\(>= [0-9.]+\\)";
        // The escaped bar is a literal one, dpkg's sign for alternatives: either font package
        // satisfies the dependency.
        QTest::newRow("fonts") << "Depends"
                               << "fonts-liberation2 \\| fonts-liberation";
        QTest::newRow("qt translations") << "Depends"
                                         << "qt6-translations-l10n";
        QTest::newRow("both tools") << "Description"
                                    << "logic-bank-check.*logic-results";
    }
    void controlFields() {
        QFETCH(QString, name);
        QFETCH(QString, pattern);
        const QString value = field(name);
        // The option lets a dot match line breaks too, which the "both tools" row needs when the
        // two names stand on different lines of the description.
        QVERIFY2(QRegularExpression(pattern, QRegularExpression::DotMatchesEverythingOption).match(value).hasMatch(),
                 qPrintable(name + QStringLiteral(": ") + value));
    }

    void holdsTheInstallLayout() {
        QTemporaryDir tree;
        const layout::Run extract = layout::run(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), deb_, tree.path()});
        QVERIFY2(extract.exitCode == 0, qPrintable(extract.output));
        QCOMPARE(layout::filesUnder(tree.path() + QStringLiteral("/usr")),
                 layout::expectedFiles(QStringLiteral(TUTOR_SOURCE_DIR "/data")));
        // The comparison above looks only below /usr, so this one catches anything packed beside
        // it, such as an /etc directory.
        QCOMPARE(QDir(tree.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("usr")});
    }

    void filesBelongToRoot() {
        const layout::Run list = layout::run(QStringLiteral("dpkg-deb"), {QStringLiteral("-c"), deb_});
        QCOMPARE(list.exitCode, 0);
        const QStringList lines = list.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // An empty listing would let the loop below pass without checking anything.
        QVERIFY(!lines.isEmpty());
        for (const QString& line : lines) {
            QVERIFY2(line.contains(QStringLiteral(" root/root ")), qPrintable(line));
            // Only directories, whose lines start with "d", are held to mode 755. A "drwxrwxr-x"
            // line, as a group-writable umask can leave behind, fails here.
            QVERIFY2(!line.startsWith(QLatin1Char('d')) || line.startsWith(QStringLiteral("drwxr-xr-x")),
                     qPrintable(line));
        }
    }

    void lintianFindsNothingWrong() {
        // -I adds the info-level tags to the output, so the loop can also find hardening notices
        // reported at that level.
        const layout::Run lint = layout::run(QStringLiteral("lintian"), {QStringLiteral("-I"), deb_});
        QVERIFY2(lint.exitCode == 0, qPrintable(lint.output));
        // Warnings alone need not change lintian's exit status, so the output is searched line by
        // line as well.
        for (const QString& line : lint.output.split(QLatin1Char('\n'))) {
            QVERIFY2(!line.startsWith(QStringLiteral("E: ")) && !line.startsWith(QStringLiteral("W: ")),
                     qPrintable(lint.output));
            // Built with dpkg-buildflags: every binary hardened.
            QVERIFY2(!line.contains(QStringLiteral(" hardening-")), qPrintable(lint.output));
        }
    }
};

// This main creates no GUI application, so the test runs without a display.
QTEST_GUILESS_MAIN(PackageTest)
#include "test_package.moc"
