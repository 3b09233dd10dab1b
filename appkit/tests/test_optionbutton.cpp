// An option button paints exactly as the stock radio button does in every
// state a question shows, though it keeps its mark and skips the focus frame
// until the keyboard moves the focus.
#include <QRadioButton>
#include <QTest>

#include "appkit/appkit.h"

namespace {

enum class Focus { None, Mouse, Keys };

// One row of the table. The defaults are an enabled, unchecked button with a yellow face, so a row
// states only how it differs. An invalid window colour leaves the palette's own in place.
struct Look {
    QString caption;
    bool checked = false;
    bool enabled = true;
    bool down = false;
    bool hover = false;
    Focus focus = Focus::None;
    QColor face = QColor(255, 255, 0);
    QColor window;  // the mark's outline comes from it
    Qt::LayoutDirection direction = Qt::LeftToRight;
};

}  // namespace

// Lets a Look travel in a QVariant, which is how addColumn and QFETCH carry a row's values.
Q_DECLARE_METATYPE(Look)

class OptionButtonTest : public QObject {
    Q_OBJECT
private slots:
    void paintsAsStock_data();
    void paintsAsStock();
};

void OptionButtonTest::paintsAsStock_data() {
    QTest::addColumn<Look>("look");
    QTest::addColumn<qreal>("dpr");
    const QString text = QStringLiteral("Умозаключение по аналогии");
    // The caption is set before the edit runs, so a row can clear it, repeat it or replace it.
    auto look = [&](auto&& edit) {
        Look l;
        l.caption = text;
        edit(l);
        return l;
    };
    // Rows run in order in one process, so a mark kept for one row is what
    // the next row of the same state reuses: a key missing a colour or a
    // scale shows as a wrong mark there.
    QTest::newRow("plain") << look([](Look&) {}) << 1.0;
    QTest::newRow("checked") << look([](Look& l) { l.checked = true; }) << 1.0;
    QTest::newRow("dark window") << look([](Look& l) { l.window = QColor(40, 40, 90); }) << 1.0;
    QTest::newRow("grey face") << look([](Look& l) { l.face = QColor(200, 200, 200); }) << 1.0;
    QTest::newRow("grey checked") << look([](Look& l) {
        l.face = QColor(200, 200, 200);
        l.checked = true;
    }) << 1.0;
    QTest::newRow("disabled") << look([](Look& l) { l.enabled = false; }) << 1.0;
    QTest::newRow("pressed") << look([](Look& l) { l.down = true; }) << 1.0;
    QTest::newRow("hover") << look([](Look& l) { l.hover = true; }) << 1.0;
    QTest::newRow("mouse focus") << look([](Look& l) { l.focus = Focus::Mouse; }) << 1.0;
    QTest::newRow("keyboard focus") << look([](Look& l) { l.focus = Focus::Keys; }) << 1.0;
    QTest::newRow("keyboard focus checked") << look([](Look& l) {
        l.focus = Focus::Keys;
        l.checked = true;
    }) << 1.0;
    // A single & marks the next letter as the mnemonic and && draws one &; both must come out as
    // on the stock button.
    QTest::newRow("ampersands") << look([](Look& l) { l.caption = QStringLiteral("&Да && нет"); }) << 1.0;
    QTest::newRow("empty caption") << look([](Look& l) { l.caption.clear(); }) << 1.0;
    QTest::newRow("too long") << look([](Look& l) { l.caption = l.caption.repeated(4); }) << 1.0;
    QTest::newRow("right to left") << look([](Look& l) { l.direction = Qt::RightToLeft; }) << 1.0;
    QTest::newRow("200 %") << look([](Look&) {}) << 2.0;
    QTest::newRow("200 % checked") << look([](Look& l) { l.checked = true; }) << 2.0;
    QTest::newRow("150 %") << look([](Look&) {}) << 1.5;
    QTest::newRow("150 % checked") << look([](Look& l) { l.checked = true; }) << 1.5;
}

// Puts both buttons in one window with the same settings, renders each into an image and compares
// the images. The children inherit the window's font, palette and layout direction, so these are
// set once, on the window.
void OptionButtonTest::paintsAsStock() {
    QFETCH(Look, look);
    QFETCH(qreal, dpr);
    QWidget window;
    window.setFont(screenfit::optionButtonFont());
    QPalette pal = window.palette();
    pal.setColor(QPalette::Button, look.face);
    pal.setColor(QPalette::WindowText, Qt::black);
    pal.setColor(QPalette::ButtonText, Qt::black);
    if (look.window.isValid()) pal.setColor(QPalette::Window, look.window);
    window.setPalette(pal);
    window.setLayoutDirection(look.direction);
    window.resize(960, 120);
    QRadioButton stock(look.caption, &window);
    appkit::OptionButton ours(look.caption, &window);
    QRadioButton* buttons[] = {&stock, &ours};
    for (int i = 0; i < 2; ++i) {
        QRadioButton* b = buttons[i];
        b->setAutoExclusive(false);  // both checked at once
        b->setAutoFillBackground(true);
        b->setGeometry(20, 10 + 50 * i, 900, 33);
        b->setChecked(look.checked);
        b->setEnabled(look.enabled);
        b->setDown(look.down);
        // The style option takes hover from this attribute, so the pointer need not be moved.
        b->setAttribute(Qt::WA_UnderMouse, look.hover);
    }
    // In both focus rows shot() gives the focus with the mouse reason; this attribute of the
    // window is what tells the style that the keyboard moved it.
    window.setAttribute(Qt::WA_KeyboardFocusChange, look.focus == Focus::Keys);
    window.show();
    window.activateWindow();
    // A widget really has the focus only while its window is active.
    QVERIFY(QTest::qWaitForWindowActive(&window));

    auto shot = [&](QRadioButton* b) {
        // One widget at a time holds the focus, so each button takes it just before its own
        // picture.
        if (look.focus != Focus::None) b->setFocus(Qt::MouseFocusReason);
        // The image is sized in device pixels: 900 by 33 at 1.5 gives 1350 by 50, the 49.5 being
        // rounded up. The ratio set next keeps the painting in logical units.
        QImage image(b->size() * dpr, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(dpr);
        // A new QImage holds undefined bytes, which could differ between the two pictures.
        image.fill(Qt::transparent);
        b->render(&image);
        return image;
    };
    const QImage expected = shot(&stock);
    const QImage got = shot(&ours);
    // Without this a focus row could pass with neither picture showing the focus.
    if (look.focus != Focus::None) QVERIFY(ours.hasFocus());
    QCOMPARE(got.size(), expected.size());
    for (int y = 0; y < got.height(); ++y)
        for (int x = 0; x < got.width(); ++x)
            if (got.pixel(x, y) != expected.pixel(x, y))
                QFAIL(qPrintable(QStringLiteral("pixel %1,%2 is %3, the stock button's %4")
                                     .arg(x)
                                     .arg(y)
                                     .arg(got.pixel(x, y), 8, 16)
                                     .arg(expected.pixel(x, y), 8, 16)));
    // Painted twice, from the kept mark, it is still the same.
    QCOMPARE(shot(&ours), expected);
}

QTEST_MAIN(OptionButtonTest)
#include "test_optionbutton.moc"
