// Menu accelerators by the physical key: the table of the Russian layout's
// letter keys, and a menu opened and an item chosen under the US layout.
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>

#include "appkit/menukeys.h"

class MenuKeysTest : public QObject {
    Q_OBJECT
private slots:
    void letterOnKey_data();
    void letterOnKey();
    void usLayoutOpensAndChooses();
};

void MenuKeysTest::letterOnKey_data() {
    QTest::addColumn<uint>("scanCode");
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("letter");
    QTest::newRow("Q row start") << 24u << "xcb" << QStringLiteral("Й");
    QTest::newRow("C key") << 54u << "xcb" << QStringLiteral("С");
    QTest::newRow("A row end") << 48u << "wayland" << QStringLiteral("Э");
    QTest::newRow("grave") << 49u << "xcb" << QStringLiteral("Ё");
    QTest::newRow("period key") << 60u << "xcb" << QStringLiteral("Ю");
    QTest::newRow("slash key types no letter") << 61u << "xcb" << QString();
    QTest::newRow("digit 1") << 10u << "xcb" << QString();
    QTest::newRow("windows C scan code") << 0x2Eu << "windows" << QStringLiteral("С");
    QTest::newRow("windows Q scan code") << 0x10u << "windows" << QStringLiteral("Й");
    QTest::newRow("offscreen has no native codes") << 54u << "offscreen" << QString();
}

void MenuKeysTest::letterOnKey() {
    QFETCH(uint, scanCode);
    QFETCH(QString, platform);
    QFETCH(QString, letter);
    const QChar got = appkit::russianLetterOnKey(scanCode, platform);
    QCOMPARE(got.isNull() ? QString() : QString(got), letter);
}

void MenuKeysTest::usLayoutOpensAndChooses() {
    QMainWindow window;
    QMenu* file = window.menuBar()->addMenu(QStringLiteral("&Файл"));
    file->addAction(QStringLiteral("&Выход"));
    QMenu* help = window.menuBar()->addMenu(QStringLiteral("&Справка"));
    QAction* about = help->addAction(QStringLiteral("&О программе"));
    auto* edit = new QLineEdit(&window);
    window.setCentralWidget(edit);
    appkit::matchAcceleratorsByPhysicalKey(window.menuBar(), QStringLiteral("xcb"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    edit->setFocus();

    // Alt and the key of «Ж» (US «;»): no menu has it, so the key goes on.
    QKeyEvent none(QEvent::KeyPress, Qt::Key_Semicolon, Qt::AltModifier, 47, 0x3b, 0, QStringLiteral(";"));
    QApplication::sendEvent(edit, &none);
    QVERIFY(!help->isVisible());
    QCOMPARE(window.menuBar()->activeAction(), nullptr);

    // Alt+C under the US layout is Alt+С: «Справка» opens.
    QKeyEvent altC(QEvent::KeyPress, Qt::Key_C, Qt::AltModifier, 54, 0x63, 0, QStringLiteral("c"));
    QApplication::sendEvent(edit, &altC);
    QVERIFY(altC.isAccepted());
    QTRY_VERIFY(help->isVisible());
    QCOMPARE(window.menuBar()->activeAction(), help->menuAction());

    // In the menu the key of «О» (US J) chooses «О программе».
    QSignalSpy triggered(about, &QAction::triggered);
    QKeyEvent j(QEvent::KeyPress, Qt::Key_J, Qt::NoModifier, 44, 0x6a, 0, QStringLiteral("j"));
    QApplication::sendEvent(help, &j);
    QCOMPARE(triggered.count(), 1);
}

QTEST_MAIN(MenuKeysTest)
#include "test_menukeys.moc"
