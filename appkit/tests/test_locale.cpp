// Russian whatever the system's locale: Qt's own texts and the log's date.
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include "appkit/appkit.h"

class LocaleTest : public QObject {
    Q_OBJECT
private slots:
    void logDate_data();
    void logDate();
    void editMenuIsRussian();
};

void LocaleTest::logDate_data() {
    QTest::addColumn<QLocale>("system");
    QTest::addColumn<QString>("date");
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    // C.UTF-8 and English systems would write «30 Dec 2026» and «12/30/26».
    QTest::newRow("C") << QLocale::c() << QStringLiteral("30.12.2026");
    QTest::newRow("en_US") << QLocale(QLocale::English, QLocale::UnitedStates) << QStringLiteral("30.12.2026");
    QTest::newRow("de_DE") << QLocale(QLocale::German, QLocale::Germany) << QStringLiteral("30.12.2026");
    // A Russian system's own short date, whatever form it has.
    QTest::newRow("ru_RU") << russian << russian.toString(QDate(2026, 12, 30), QLocale::ShortFormat);
    QTest::newRow("ru_UA")
        << QLocale(QLocale::Russian, QLocale::Ukraine)
        << QLocale(QLocale::Russian, QLocale::Ukraine).toString(QDate(2026, 12, 30), QLocale::ShortFormat);
}

void LocaleTest::logDate() {
    QFETCH(QLocale, system);
    QFETCH(QString, date);
    QCOMPARE(appkit::logDate(system, QDate(2026, 12, 30)), date);
}

void LocaleTest::editMenuIsRussian() {
    QLocale::setDefault(QLocale::c());  // not by the locale: by the translation
    QVERIFY2(appkit::installQtRussian(), "qtbase_ru.qm not found (package qt6-translations-l10n)");
    QVERIFY(appkit::installQtRussian());  // a second call adds nothing
    QLineEdit edit(QStringLiteral("текст"));
    edit.selectAll();
    std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList captions;
    for (QAction* a : menu->actions())
        if (!a->isSeparator()) captions << a->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&'));
    QVERIFY2(captions.contains(QStringLiteral("Копировать")), qPrintable(captions.join(QStringLiteral(", "))));
    QVERIFY2(!captions.contains(QStringLiteral("Copy")), qPrintable(captions.join(QStringLiteral(", "))));
}

QTEST_MAIN(LocaleTest)
#include "test_locale.moc"
