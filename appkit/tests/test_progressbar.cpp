// The component layer's progress bar against Qt's own, pixel by pixel, as
// the screen shows it after each new value and as a fresh picture.
#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QPaintEvent>
#include <QProgressBar>
#include <QScreen>
#include <QStyleFactory>
#include <QTest>

#include <memory>

#include "appkit/appkit.h"

namespace {

using Steps = QList<QList<int>>;  // values set before each paint

// Keeps both bounds in one column of the table. The maximum must differ from the minimum in
// matchesStock(), which divides by their distance.
struct Range {
    int minimum;
    int maximum;
};

// Paint events of one widget: the rectangles asked for.
class PaintLog : public QObject {
public:
    QList<QRect> rects;
    // Returning false lets the event go on to the widget, so logging does not change what is
    // painted.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) rects += static_cast<QPaintEvent*>(event)->rect();
        return false;
    }
};

// What the screen shows of a widget now.
QImage onScreen(QWidget* w) {
    // The picture is cut out of the top-level window, since a child need not have a native window
    // of its own. It holds what earlier paints left there, so a strip that a partial repaint
    // missed shows up.
    const QPoint at = w->mapTo(w->window(), QPoint(0, 0));
    return w->screen()
        ->grabWindow(w->window()->winId(), at.x(), at.y(), w->width(), w->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// Makes the widget paint itself anew and in full, whatever is on the screen. The format is the
// same as in onScreen(), so the two can be compared.
QImage picture(QWidget* w) {
    return w->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Repaints come as posted events, and handling one may post another, so a single pass could stop
// too early.
void settle() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

}  // namespace

// Both types go through QVariant as columns of the tables.
Q_DECLARE_METATYPE(Steps)
Q_DECLARE_METATYPE(Range)

class ProgressBarTest : public QObject {
    Q_OBJECT

private slots:
    void matchesStock_data();
    void matchesStock();
    void followsLook_data();
    void followsLook();
    void range_data();
    void range();
    void accessible();
};

void ProgressBarTest::matchesStock_data() {
    QTest::addColumn<QString>("style");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<Range>("range");
    QTest::addColumn<Steps>("steps");

    // The splash: three steps of ten a tick, painted once a tick, then full.
    const Steps splash{{10, 20, 30}, {40, 50, 60}, {70, 80, 90}, {100}};
    // One value to a paint: a hundred small steps in a row, where an error of a pixel left by any
    // of them would stay visible.
    Steps ones;
    for (int v = 1; v <= 100; ++v) ones += QList<int>{v};
    // Falls as well as rises, by large steps and by one (60 to 59), down to the empty bar and
    // back.
    const Steps back{{100}, {60}, {59}, {1}, {0}, {100}, {0}};
    // With the range 0 to 7 on a width of 101 a step is about 14.4 pixels, so the chunk's end has
    // to be rounded.
    const Steps uneven{{1}, {2}, {3}, {4}, {5}, {6}, {7}, {3}, {0}};
    const QColor black(Qt::black), grey(0xef, 0xef, 0xef), teal(0, 0x80, 0x80);

    QTest::newRow("splash") << "Fusion" << black << QSize(417, 41) << Range{0, 100} << splash;
    QTest::newRow("by-one") << "Fusion" << black << QSize(417, 41) << Range{0, 100} << ones;
    QTest::newRow("backwards") << "Fusion" << black << QSize(417, 41) << Range{0, 100} << back;
    QTest::newRow("grey") << "Fusion" << grey << QSize(417, 41) << Range{0, 100} << splash;
    QTest::newRow("uneven") << "Fusion" << teal << QSize(101, 23) << Range{0, 7} << uneven;
    QTest::newRow("offset") << "Fusion" << black << QSize(250, 30) << Range{-40, 60}
                            << Steps{{-40}, {-39}, {0}, {59}, {60}};
    QTest::newRow("windows") << "Windows" << black << QSize(417, 41) << Range{0, 100} << splash;
}

// The two bars side by side on one window, each value set on both.
void ProgressBarTest::matchesStock() {
    QFETCH(QString, style);
    QFETCH(QColor, background);
    QFETCH(QSize, size);
    QFETCH(Range, range);
    QFETCH(Steps, steps);

    // Widgets do not own the style set on them. It is declared before the window so that it is
    // destroyed after the window and both bars.
    std::unique_ptr<QStyle> look(QStyleFactory::create(style));
    QVERIFY2(look, qPrintable(style));
    QWidget window;
    window.setStyle(look.get());
    QPalette pal = window.palette();
    pal.setColor(QPalette::Window, background);
    window.setPalette(pal);
    window.setAutoFillBackground(true);
    // For a height of 41 this gives 130: two bars and three gaps of 16, above, between and below
    // them.
    window.resize(size.width() + 32, 2 * size.height() + 48);

    auto* stock = new QProgressBar(&window);
    // A style set on a window does not pass to its children, so each bar gets it separately.
    stock->setStyle(look.get());
    stock->setRange(range.minimum, range.maximum);
    // A new QProgressBar stands below its minimum, in the reset state, until it is given a value.
    stock->setValue(range.minimum);
    stock->setTextVisible(false);
    stock->setGeometry(QRect(QPoint(16, 16), size));
    auto* bar = new appkit::ProgressBar(&window);
    bar->setStyle(look.get());
    bar->setRange(range.minimum, range.maximum);
    bar->setValue(range.minimum);
    bar->setGeometry(QRect(QPoint(16, 32 + size.height()), size));

    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    settle();
    QCOMPARE(onScreen(bar), onScreen(stock));

    PaintLog log;
    bar->installEventFilter(&log);
    // The value last painted, not the last one set: the values within one step are painted
    // together.
    int before = range.minimum;
    for (const QList<int>& values : steps) {
        for (int v : values) {
            stock->setValue(v);
            bar->setValue(v);
        }
        QCOMPARE(bar->value(), values.last());
        // The log is emptied at each step because picture(bar) below also sends the bar a paint
        // event.
        log.rects.clear();
        settle();
        const QString at = QStringLiteral("at %1").arg(values.last());
        // Fusion: a small step paints only the strip around the chunk's end.
        const int moved = qAbs(values.last() - before) * size.width() / (range.maximum - range.minimum);
        // A step counts as small below a quarter of the width. From 0 to 1 of 100 on 417 pixels it
        // moves 4, under 104, and is checked; from 100 to 60 it moves 166 and is not.
        if (style == QLatin1String("Fusion") && values.size() == 1 && moved < size.width() / 4) {
            // Paints if and only if the value changed: the "offset" row starts by setting -40
            // again, and that must paint nothing.
            QCOMPARE(log.rects.isEmpty(), values.last() == before);
            for (const QRect& r : std::as_const(log.rects)) QVERIFY2(r.width() < size.width() / 2, qPrintable(at));
        }
        before = values.last();
        // Qt's bar skips repainting for a step narrower than its chunk, so
        // it is compared as it paints itself for the value.
        const QImage expected = picture(stock);
        // The first check finds leftovers of partial repaints, the second an error in painting the
        // whole bar.
        QVERIFY2(onScreen(bar) == expected, qPrintable(at));
        QVERIFY2(picture(bar) == expected, qPrintable(at));
    }
}

// Each name is matched by a branch of followsLook(). A name without a branch of its own is taken
// there as the resize.
void ProgressBarTest::followsLook_data() {
    QTest::addColumn<QString>("change");
    QTest::newRow("background") << "background";
    QTest::newRow("highlight") << "highlight";
    QTest::newRow("disabled") << "disabled";
    QTest::newRow("style") << "style";
    QTest::newRow("resized") << "resized";
}

// A bar painted once, then its window's look changes under it.
void ProgressBarTest::followsLook() {
    QFETCH(QString, change);

    // Both styles are declared before the window, so they outlive the bars, which may hold either
    // one.
    std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    std::unique_ptr<QStyle> windows(QStyleFactory::create(QStringLiteral("Windows")));
    QWidget window;
    QPalette pal = window.palette();
    pal.setColor(QPalette::Window, Qt::black);
    window.setPalette(pal);
    window.setAutoFillBackground(true);
    window.resize(450, 130);
    auto* stock = new QProgressBar(&window);
    auto* bar = new appkit::ProgressBar(&window);
    stock->setTextVisible(false);
    stock->setGeometry(16, 16, 417, 41);
    bar->setGeometry(16, 73, 417, 41);
    for (QWidget* w : {static_cast<QWidget*>(stock), static_cast<QWidget*>(bar)}) w->setStyle(fusion.get());
    stock->setValue(40);
    bar->setValue(40);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    settle();
    QCOMPARE(onScreen(bar), onScreen(stock));

    if (change == QLatin1String("background")) {
        // The bars have no palette of their own here and inherit this change from the window.
        pal.setColor(QPalette::Window, QColor(0, 0, 0x80));
        window.setPalette(pal);
    } else if (change == QLatin1String("highlight")) {
        pal.setColor(QPalette::Highlight, QColor(0xc0, 0x20, 0x20));
        window.setPalette(pal);
    } else if (change == QLatin1String("disabled")) {
        // Disabling the window disables its children too, which moves them to the palette's
        // disabled colours.
        window.setEnabled(false);
    } else if (change == QLatin1String("style")) {
        stock->setStyle(windows.get());
        bar->setStyle(windows.get());
    } else {
        stock->resize(300, 30);
        bar->resize(300, 30);
    }
    settle();
    QCOMPARE(onScreen(bar), onScreen(stock));
    QCOMPARE(picture(bar), picture(stock));
}

void ProgressBarTest::range_data() {
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<QList<int>>("set");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("percent");

    QTest::newRow("in range") << 0 << 100 << QList<int>{30} << 30 << 30;
    // A value outside the range is refused, not clamped: 101 leaves 30 rather than giving 100.
    QTest::newRow("above") << 0 << 100 << QList<int>{30, 101} << 30 << 30;
    QTest::newRow("below") << 0 << 100 << QList<int>{30, -1} << 30 << 30;
    QTest::newRow("full") << 0 << 100 << QList<int>{100} << 100 << 100;
    // Percent is counted from the minimum: 0 is 50 steps above -50 in a range of 100, so 50.
    QTest::newRow("offset") << -50 << 50 << QList<int>{0} << 0 << 50;
    // With no distance between the bounds there is nothing to divide by, and the bar counts as
    // full.
    QTest::newRow("empty range") << 5 << 5 << QList<int>{5} << 5 << 100;
    // With the maximum below the minimum the value stays at the minimum: 3 is refused, 10 remains,
    // and the bar counts as full.
    QTest::newRow("upside down") << 10 << 0 << QList<int>{3} << 10 << 100;
}

void ProgressBarTest::range() {
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(QList<int>, set);
    QFETCH(int, value);
    QFETCH(int, percent);

    appkit::ProgressBar bar;
    bar.setRange(minimum, maximum);
    // Checked before any value is set: the range alone must already bring the value inside it.
    QVERIFY(bar.value() >= bar.minimum() && bar.value() <= bar.maximum());
    for (int v : set) bar.setValue(v);
    QCOMPARE(bar.value(), value);
    QCOMPARE(bar.percent(), percent);
}

void ProgressBarTest::accessible() {
    QWidget window;
    auto* bar = new appkit::ProgressBar(&window);
    bar->setRange(0, 100);
    bar->setValue(60);
    window.show();
    // The interface belongs to Qt's accessibility cache and must not be deleted here.
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(bar);
    QVERIFY(iface);
    QCOMPARE(iface->role(), QAccessible::ProgressBar);
    QAccessibleValueInterface* value = iface->valueInterface();
    QVERIFY(value);
    QCOMPARE(value->currentValue().toInt(), 60);
    QCOMPARE(value->maximumValue().toInt(), 100);
    QCOMPARE(iface->text(QAccessible::Value), QStringLiteral("60%"));
    // Assistive tools may read the value but not change it, so the bar stays at 60.
    value->setCurrentValue(10);
    QCOMPARE(bar->value(), 60);
}

QTEST_MAIN(ProgressBarTest)
#include "test_progressbar.moc"
