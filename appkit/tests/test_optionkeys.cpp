// Which option a key press chooses, by key code and by the native codes of
// the platforms, under layouts whose digit row types other characters.
#include <QTest>

#include "appkit/optionkeys.h"

class OptionKeysTest : public QObject {
    Q_OBJECT
private slots:
    void optionNumber_data();
    void optionNumber();
};

void OptionKeysTest::optionNumber_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<uint>("scanCode");
    QTest::addColumn<uint>("virtualKey");
    QTest::addColumn<QString>("platform");
    QTest::addColumn<int>("number");
    const int none = Qt::NoModifier;
    const int pad = Qt::KeypadModifier;
    // X11 and Wayland: XKB key codes 10..19 are the digit row, keypad 1 is 87.
    QTest::newRow("1, Russian layout") << int(Qt::Key_1) << none << 10u << uint('1') << "xcb" << 1;
    QTest::newRow("0 is the tenth") << int(Qt::Key_0) << none << 19u << uint('0') << "xcb" << 10;
    QTest::newRow("Shift+3 types №") << 0x2116 << int(Qt::ShiftModifier) << 12u << 0x6b0u << "xcb" << 3;
    QTest::newRow("AZERTY & key") << int(Qt::Key_Ampersand) << none << 10u << 0x26u << "xcb" << 1;
    QTest::newRow("AZERTY é key") << int(Qt::Key_Eacute) << none << 11u << 0xe9u << "wayland" << 2;
    QTest::newRow("keypad 1, Num Lock") << int(Qt::Key_1) << pad << 87u << 0xffb1u << "xcb" << 1;
    QTest::newRow("keypad End, no Num Lock") << int(Qt::Key_End) << pad << 87u << 0xff9cu << "xcb" << 0;
    QTest::newRow("Russian letter й") << 0x0419 << none << 24u << 0x6cau << "xcb" << 0;
    QTest::newRow("Ctrl+1") << int(Qt::Key_1) << int(Qt::ControlModifier) << 10u << uint('1') << "xcb" << 0;
    QTest::newRow("Alt+digit row") << int(Qt::Key_Ampersand) << int(Qt::AltModifier) << 10u << 0x26u << "xcb" << 0;
    QTest::newRow("Meta+5") << int(Qt::Key_5) << int(Qt::MetaModifier) << 14u << uint('5') << "xcb" << 0;
    // Windows: virtual keys of the digit row and the keypad; scan codes differ.
    QTest::newRow("windows AZERTY 2") << int(Qt::Key_Eacute) << none << 3u << 0x32u << "windows" << 2;
    QTest::newRow("windows keypad 9") << int(Qt::Key_9) << pad << 73u << 0x69u << "windows" << 9;
    QTest::newRow("windows X11 code is no digit") << int(Qt::Key_Q) << none << 10u << 0x51u << "windows" << 0;
    // Tests and unknown platforms: the key code alone.
    QTest::newRow("offscreen 7") << int(Qt::Key_7) << none << 0u << 0u << "offscreen" << 7;
    QTest::newRow("offscreen keeps native codes out")
        << int(Qt::Key_Ampersand) << none << 10u << 0x31u << "offscreen" << 0;
}

void OptionKeysTest::optionNumber() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(uint, scanCode);
    QFETCH(uint, virtualKey);
    QFETCH(QString, platform);
    QFETCH(int, number);
    QCOMPARE(appkit::optionNumber(key, Qt::KeyboardModifiers(modifiers), scanCode, virtualKey, platform), number);
}

QTEST_APPLESS_MAIN(OptionKeysTest)
#include "test_optionkeys.moc"
