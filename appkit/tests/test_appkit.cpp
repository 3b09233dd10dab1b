// The component layer: encodings, fonts, boxes, labels, timers, accelerators.
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QtMath>

#include <optional>
#include <stdexcept>

#include "appkit/appkit.h"
#include "testsupport/boxes.h"
#include "testsupport/captions.h"

Q_DECLARE_METATYPE(appkit::DialogKind)

namespace {

// QImage counts images of different formats as unequal, so the grab is brought to the format that
// the expected images are painted in.
QImage render(QWidget& w) {
    return w.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

}  // namespace

// Qt runs a slot with a matching _data slot once for each row. Tests that open a box create a
// BoxCloser first, because the call under test returns only when the box has been closed.
class AppkitTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the tests. The expected families and the measured widths below rely on
    // these substitutes being in place.
    void initTestCase() { screenfit::installFontSubstitutes(); }

    void cp1251_data();
    void cp1251();
    void fullStop_data();
    void fullStop();
    void fonts_data();
    void fonts();
    void boxes_data();
    void boxes();
    void guardedShowsTheErrorBox_data();
    void guardedShowsTheErrorBox();
    void notifyIsTheLastSafetyNet();
    void labelWrapsAtItsWidth_data();
    void labelWrapsAtItsWidth();
    void labelKeepsWhatItHasUntilTheCaptionChanges();
    void labelAmpersands_data();
    void labelAmpersands();
    void labelSizeIsTheMeasuredOne_data();
    void labelSizeIsTheMeasuredOne();
    void labelRepaintsAfterEachChange_data();
    void labelRepaintsAfterEachChange();
    void labelAtDesignBounds();
    void fixedLabelFitsItsCaptionWhenShown_data();
    void fixedLabelFitsItsCaptionWhenShown();
    void timerKeepsItsPhase();
    void timerTickThatThrowsIsReported();
    void accelerators_data();
    void accelerators();
    void acceleratorsReachSubmenus();
};

// roundTrip is false where the text holds characters the encoding lacks: they become '?', and
// decoding cannot bring them back.
void AppkitTest::cp1251_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("roundTrip");
    QTest::newRow("ascii") << QStringLiteral("Score 25.") << QByteArray("Score 25.") << true;
    // Covers both cases of yo, which stand apart from the other letters: A8 for the capital and B8
    // for the small one.
    QTest::newRow("cyrillic with yo") << QStringLiteral("Ёжик ёж") << QByteArray("\xA8\xE6\xE8\xEA \xB8\xE6") << true;
    // The literal is split because a hex escape takes every hex digit after it: "\xB91" would be
    // read as one number too large for a char.
    QTest::newRow("guillemets and numero") << QStringLiteral("«№1»")
                                           << QByteArray(
                                                  "\xAB\xB9"
                                                  "1\xBB")
                                           << true;
    QTest::newRow("euro sign") << QStringLiteral("€") << QByteArray("\x88") << true;
    QTest::newRow("chinese") << QStringLiteral("a中b") << QByteArray("a?b") << false;
    // The emoji takes two UTF-16 units in a QString, yet must give one '?', so the encoder has to
    // treat a surrogate pair as a whole.
    QTest::newRow("emoji is one character") << QStringLiteral("a😀b") << QByteArray("a?b") << false;
    // Three of the four letters are missing from the encoding; 'd' between them must come through
    // unchanged.
    QTest::newRow("latin beyond 1251") << QStringLiteral("Łódź") << QByteArray("??d?") << false;
}

void AppkitTest::cp1251() {
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, roundTrip);
    const std::string encoded = appkit::toCp1251(text);
    QCOMPARE(QByteArray(encoded.data(), qsizetype(encoded.size())), bytes);
    if (roundTrip) QCOMPARE(appkit::fromCp1251(std::string(bytes.constData(), std::size_t(bytes.size()))), text);
}

// The rows fix the rule by character code: a stop is added when the last character sorts after '.'
// (0x2E). So '!' (0x21), '-' (0x2D) and a blank (0x20) get none, while '/' (0x2F), digits and
// Cyrillic letters do.
void AppkitTest::fullStop_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("plain") << "File not found"
                           << "File not found.";
    QTest::newRow("ends in digit") << "I/O error 32"
                                   << "I/O error 32.";
    QTest::newRow("ends in full stop") << "Done."
                                       << "Done.";
    QTest::newRow("ends in '!' (below '.')") << "Stop!"
                                             << "Stop!";
    QTest::newRow("ends in '-' (below '.')") << "a -"
                                             << "a -";
    QTest::newRow("ends in blank") << "a "
                                   << "a ";
    QTest::newRow("ends in '/' (above '.')") << "a/"
                                             << "a/.";
    QTest::newRow("cyrillic") << QStringLiteral("Нет файла") << QStringLiteral("Нет файла.");
    // With no last character to compare, the result is the stop alone.
    QTest::newRow("empty") << ""
                           << ".";
}

void AppkitTest::fullStop() {
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(appkit::withFullStop(message), shown);
}

// The families are those expected after substitution, not the ones asked for: "MS Sans Serif" must
// resolve to Liberation Sans.
void AppkitTest::fonts_data() {
    QTest::addColumn<QFont>("font");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<bool>("italic");
    QTest::newRow("question") << screenfit::questionFont() << "Liberation Serif" << 27 << false;
    QTest::newRow("statement") << screenfit::statementFont() << "Liberation Serif" << 27 << true;
    QTest::newRow("option button") << screenfit::optionButtonFont() << "Liberation Serif" << 21 << true;
    QTest::newRow("ms sans serif") << screenfit::pixelFont(QStringLiteral("MS Sans Serif"), 11, true)
                                   << "Liberation Sans" << 11 << false;
}

void AppkitTest::fonts() {
    QFETCH(QFont, font);
    QFETCH(QString, family);
    QFETCH(int, pixelSize);
    QFETCH(bool, italic);
    // QFontInfo describes the font that was really matched, whereas QFont would just repeat the
    // request, so a missing font shows up here.
    const QFontInfo info(font);
    QCOMPARE(info.family(), family);
    QCOMPARE(info.pixelSize(), pixelSize);
    QVERIFY(info.bold());
    QCOMPARE(info.italic(), italic);
    // Family and size could match in a font without Cyrillic, which the captions need.
    QVERIFY(QFontMetrics(font).inFont(QChar(u'Ж')));
}

// Return and Enter are separate keys in Qt, the second being the one on the keypad; the rows use
// both besides Esc.
void AppkitTest::boxes_data() {
    QTest::addColumn<int>("which");  // 0 plain, 1 warning, 2 information
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("icon");
    QTest::newRow("plain, Enter") << 0 << int(Qt::Key_Return) << QStringLiteral("Тестовая программа")
                                  << int(QMessageBox::NoIcon);
    QTest::newRow("plain, Esc") << 0 << int(Qt::Key_Escape) << QStringLiteral("Тестовая программа")
                                << int(QMessageBox::NoIcon);
    QTest::newRow("warning, Enter") << 1 << int(Qt::Key_Enter) << "Warning" << int(QMessageBox::Warning);
    QTest::newRow("warning, Esc") << 1 << int(Qt::Key_Escape) << "Warning" << int(QMessageBox::Warning);
    QTest::newRow("information, Enter") << 2 << int(Qt::Key_Return) << "Information" << int(QMessageBox::Information);
    QTest::newRow("information, Esc") << 2 << int(Qt::Key_Escape) << "Information" << int(QMessageBox::Information);
}

void AppkitTest::boxes() {
    QFETCH(int, which);
    QFETCH(int, key);
    QFETCH(QString, title);
    QFETCH(int, icon);
    const QString text = QStringLiteral("Ваша оценка: «хорошо»");
    // Must exist before the box opens: the calls below do not return while the box is up, and the
    // checks read what the closer noted.
    BoxCloser closer{Qt::Key(key)};
    if (which == 0) appkit::showPlainMessage(text);
    else appkit::showMessageDialog(which == 1 ? appkit::DialogKind::Warning : appkit::DialogKind::Information, text);
    QCOMPARE(closer.seen.size(), 1);
    const SeenBox& box = closer.seen.first();
    QCOMPARE(box.title, title);
    QCOMPARE(box.text, text);
    QCOMPARE(int(box.icon), icon);
    QCOMPARE(box.buttons, QStringList{"OK"});
    QVERIFY(box.closedByKey);
    QCOMPARE(box.modality, Qt::ApplicationModal);
    // The available area leaves out panels and taskbars, so the centre may differ from that of the
    // whole screen. Two pixels either way allow for rounding and the frame.
    const QPoint centre = QGuiApplication::primaryScreen()->availableGeometry().center();
    const QPoint off = box.frame.center() - centre;
    QVERIFY2(qAbs(off.x()) <= 2 && qAbs(off.y()) <= 2, qPrintable(QStringLiteral("box at %1,%2 %3x%4")
                                                                      .arg(box.frame.x())
                                                                      .arg(box.frame.y())
                                                                      .arg(box.frame.width())
                                                                      .arg(box.frame.height())));
}

// The message column is not used for kind 1, since the int thrown there carries no text and the
// box has to supply its own.
void AppkitTest::guardedShowsTheErrorBox_data() {
    QTest::addColumn<int>("kind");  // 0 std::exception, 1 anything else
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("I/O error") << 0 << "Invalid numeric input"
                               << "Invalid numeric input.";
    // The Cyrillic path travels through what() as UTF-8 bytes, so this row fails if they are
    // decoded in another encoding.
    QTest::newRow("UTF-8 message") << 0 << QStringLiteral("Cannot open file \"/д/ЛОГИКА.txt\". Permission denied")
                                   << QStringLiteral("Cannot open file \"/д/ЛОГИКА.txt\". Permission denied.");
    QTest::newRow("not a std::exception") << 1 << ""
                                          << "Unknown exception.";
}

void AppkitTest::guardedShowsTheErrorBox() {
    QFETCH(int, kind);
    QFETCH(QString, message);
    QFETCH(QString, shown);
    BoxCloser closer;
    // guarded() must swallow the exception: if it let it out, the checks after this call would not
    // be reached.
    appkit::guarded([&] {
        if (kind == 0) throw std::runtime_error(message.toStdString());
        throw 42;
    });
    QCOMPARE(closer.seen.size(), 1);
    QCOMPARE(closer.seen[0].title, QStringLiteral("Тестовая программа"));
    QCOMPARE(closer.seen[0].text, shown);
    QCOMPARE(closer.seen[0].icon, QMessageBox::Critical);
    QCOMPARE(closer.seen[0].buttons, QStringList{"OK"});
}

namespace {
// Throws from inside event(), where no guarded() stands between the handler and the event loop's
// dispatch.
class Throwing : public QObject {
public:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::User) throw std::runtime_error("File access denied");
        // Other event types keep their normal handling, so the object misbehaves just when the
        // test asks it to.
        return QObject::event(e);
    }
};
}  // namespace

// sendEvent() passes through the application's virtual notify(), which is the last place to catch
// before the exception would reach the caller. That needs the Application built in main(), hence
// the cast checked first.
void AppkitTest::notifyIsTheLastSafetyNet() {
    QVERIFY(dynamic_cast<appkit::Application*>(QCoreApplication::instance()));
    BoxCloser closer;
    Throwing target;
    QEvent event(QEvent::User);
    QCoreApplication::sendEvent(&target, &event);
    QCOMPARE(closer.seen.size(), 1);
    QCOMPARE(closer.seen[0].text, QStringLiteral("File access denied."));
}

// Each row gives how many words fit a line and how many there are; the expected line count and
// width are worked out from these two.
void AppkitTest::labelWrapsAtItsWidth_data() {
    QTest::addColumn<int>("perLine");  // words that fit the width
    QTest::addColumn<int>("words");
    QTest::newRow("fits one line") << 5 << 3;
    QTest::newRow("exactly one line") << 3 << 3;
    QTest::newRow("two lines") << 3 << 4;
    QTest::newRow("three lines, last one short") << 2 << 5;
    QTest::newRow("a word a line") << 1 << 4;
}

void AppkitTest::labelWrapsAtItsWidth() {
    QFETCH(int, perLine);
    QFETCH(int, words);
    const QFont font = screenfit::questionFont();
    const QFontMetrics fm(font);
    const QString word = QStringLiteral("Мышление");
    auto line = [&](int n) {
        QStringList w;
        for (int i = 0; i < n; ++i) w << word;
        return w.join(QLatin1Char(' '));
    };
    // Fractional metrics, because whole-pixel advances summed over several words could drift from
    // the width the layout uses.
    auto lineWidth = [&](int n) { return QFontMetricsF(font).horizontalAdvance(line(n)); };
    const int blank = fm.horizontalAdvance(QLatin1Char(' '));

    appkit::AutoLabel label(QStringLiteral("Label1"));
    label.setFont(font);
    // Half a blank of slack lets perLine words fit despite rounding but leaves no room for one
    // more, so the break falls where the row says.
    label.resize(qCeil(lineWidth(perLine)) + blank / 2, 31);
    label.setCaption(line(words));

    // Division rounded up: 5 words at 2 a line give (5 + 1) / 2 = 3 lines, and 4 words at 3 a line
    // give (4 + 2) / 3 = 2.
    const int lines = (words + perLine - 1) / perLine;
    // When the words do not fill one line, that short line is the widest: 3 words where 5 would
    // fit are measured as 3.
    const double widest = lineWidth(qMin(words, perLine));
    // The label shrinks to its widest line instead of keeping the width it was given; a pixel is
    // allowed for rounding up.
    QVERIFY2(qAbs(label.width() - widest) <= 1,
             qPrintable(QStringLiteral("width %1, widest line %2").arg(label.width()).arg(widest)));
    // A range, not an exact height: room for the expected lines but not for another one.
    QVERIFY2(label.height() >= lines * fm.height() && label.height() < (lines + 1) * fm.height(),
             qPrintable(QStringLiteral("height %1 for %2 lines").arg(label.height()).arg(lines)));
}

void AppkitTest::labelKeepsWhatItHasUntilTheCaptionChanges() {
    appkit::AutoLabel label(QStringLiteral("Label2"));
    label.setFont(screenfit::statementFont());
    label.resize(900, 31);
    const QString statement = QStringLiteral("Всякий металл электропроводен");
    label.setCaption(statement);
    // The caption has shrunk the label by now, so this is the measured size, and a later return to
    // 900 is a real change.
    const QSize measured = label.size();
    QVERIFY(measured.width() < 900);

    // A width set afterwards changes nothing else.
    label.resize(900, label.height());
    QCOMPARE(label.height(), measured.height());
    QCOMPARE(label.caption(), statement);

    // The same caption again changes nothing, not even the width.
    label.setCaption(statement);
    QCOMPARE(label.size(), QSize(900, measured.height()));

    // A single word wider than the label widens it.
    label.resize(40, label.height());
    label.setCaption(QStringLiteral("Электропроводность"));
    QVERIFY(label.width() > 40);
    // The long word stays on one line, so the height equals that of the one-line statement
    // measured above.
    QCOMPARE(label.height(), measured.height());
}

// A single '&' marks the next letter and is not drawn; '&&' draws one ampersand and marks nothing.
void AppkitTest::labelAmpersands_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("plain");  // the text drawn, without any underline
    QTest::addColumn<bool>("underlined");
    QTest::newRow("accelerator") << "&File"
                                 << "File" << true;
    QTest::newRow("doubled") << "A&&B"
                             << "A&B" << false;
    QTest::newRow("none") << "AB"
                          << "AB" << false;
}

void AppkitTest::labelAmpersands() {
    QFETCH(QString, caption);
    QFETCH(QString, plain);
    QFETCH(bool, underlined);
    const QFont font = screenfit::questionFont();
    appkit::AutoLabel label(QString(), nullptr);
    label.setFont(font);
    QPalette pal = label.palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, Qt::black);
    label.setPalette(pal);
    label.setAutoFillBackground(true);
    label.resize(900, 31);
    label.setCaption(caption);
    // The width is that of the text as drawn: counting the markers would make "&File" wider than
    // "File".
    QCOMPARE(label.width(), qCeil(QFontMetricsF(font).horizontalAdvance(plain)));

    QImage expected(label.size(), QImage::Format_RGB32);
    expected.fill(Qt::white);
    {
        // The inner block ends the painter before the image is read below.
        QPainter p(&expected);
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(QRect(QPoint(0, 0), label.size()), Qt::AlignLeft | Qt::AlignTop, plain);
    }
    // Glyphs as in the plain text; an underline may only add below the baseline.
    const QImage drawn = render(label);
    // With the text aligned to the top, the ascent is the number of pixel rows above the baseline.
    // Comparing those rows alone leaves the underline out.
    const int baseline = QFontMetrics(font).ascent();
    QCOMPARE(drawn.copy(0, 0, drawn.width(), baseline), expected.copy(0, 0, expected.width(), baseline));
    // The whole images must differ exactly when an underline is expected, so a missing underline
    // fails as surely as a stray one.
    QCOMPARE(drawn != expected, underlined);
}

namespace {

const QString kWrapped = QStringLiteral(
    "В рассуждении одно и то же слово незаметно употреблено в двух разных значениях "
    "(подмена понятия). Какой закон логики нарушен?");

// The label on white in black, as QPainter::drawText draws its caption.
QImage drawnByPainter(const appkit::AutoLabel& label) {
    // Takes the label's present size, font and caption, so it has to be called after the change
    // whose effect is being checked.
    QImage expected(label.size(), QImage::Format_RGB32);
    expected.fill(Qt::white);
    QPainter p(&expected);
    p.setFont(label.font());
    p.setPen(Qt::black);
    // Word wrap and mnemonic flags match how the label treats its caption; without the second, '&'
    // would be drawn as a character.
    p.drawText(QRect(QPoint(0, 0), label.size()),
               Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextShowMnemonic, label.caption());
    return expected;
}

// Black on opaque white gives the same pixels as the painted image; without the filled background
// the grab would show whatever the style puts there.
void blackOnWhite(QWidget& w) {
    QPalette pal = w.palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, Qt::black);
    w.setPalette(pal);
    w.setAutoFillBackground(true);
}

}  // namespace

// Besides ordinary captions, the rows hold those where a kept layout and a fresh measurement could
// disagree: a forced line break, trailing blanks, an empty text and an ampersand with no letter
// after it.
void AppkitTest::labelSizeIsTheMeasuredOne_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("width");
    QTest::newRow("one line") << "Что изучает логика как наука?" << 900;
    QTest::newRow("wrapped") << kWrapped << 900;
    QTest::newRow("narrow") << kWrapped << 300;
    QTest::newRow("word wider than label") << "Электропроводность" << 40;
    QTest::newRow("accelerator") << "&Понятие и &&суждение" << 900;
    QTest::newRow("line feed") << "Первая строка\nвторая" << 900;
    QTest::newRow("trailing blanks") << "Закон тождества   " << 150;
    QTest::newRow("empty") << "" << 900;
    QTest::newRow("lone ampersand") << "&" << 900;
}

void AppkitTest::labelSizeIsTheMeasuredOne() {
    // The label keeps its layout for painting; its size must still be what
    // measure() predicts for the bank checks.
    QFETCH(QString, caption);
    QFETCH(int, width);
    for (const QFont& font : {screenfit::questionFont(), screenfit::statementFont()}) {
        appkit::AutoLabel label(QStringLiteral("Label1"));
        label.setFont(font);
        // Font and width come before the caption, because setting the caption is what measures,
        // using the values in force at that moment.
        label.resize(width, 31);
        label.setCaption(caption);
        QCOMPARE(label.size(), appkit::AutoLabel::measure(caption, font, width));
    }
}

// The row's text selects the branch in the test; "same" falls to the last one.
void AppkitTest::labelRepaintsAfterEachChange_data() {
    QTest::addColumn<QString>("change");
    QTest::newRow("caption") << "caption";
    QTest::newRow("caption, then the usual width") << "caption+width";
    QTest::newRow("narrower") << "narrower";
    QTest::newRow("wider") << "wider";
    QTest::newRow("lower than the text") << "lower";
    QTest::newRow("font") << "font";
    QTest::newRow("same caption") << "same";
}

void AppkitTest::labelRepaintsAfterEachChange() {
    // Painted once, changed, painted again: what shows is always what
    // drawText would draw now, never the layout of before.
    QFETCH(QString, change);
    appkit::AutoLabel label(QStringLiteral("Label1"));
    label.setFont(screenfit::questionFont());
    blackOnWhite(label);
    label.resize(900, 31);
    label.setCaption(kWrapped);
    // Setting the caption shrank the label to its widest line; this restores the usual width and
    // keeps the measured height.
    label.resize(900, label.height());
    // This first painting matters beyond its own check: it gives the label a layout that could
    // wrongly be reused after the change.
    QCOMPARE(render(label), drawnByPainter(label));

    if (change == QLatin1String("caption")) {
        label.setCaption(QStringLiteral("Что изучает логика как наука? Формы и законы правильного мышления"));
    } else if (change == QLatin1String("caption+width")) {
        label.setCaption(QStringLiteral("Какая форма мышления отражает предметы в их существенных признаках?"));
        label.resize(900, label.height());
    } else if (change == QLatin1String("narrower")) {
        // Narrower means more lines, so the height is raised too, and a layout kept from 900 would
        // show other line breaks.
        label.resize(420, 200);
    } else if (change == QLatin1String("wider")) {
        label.resize(1400, label.height());
    } else if (change == QLatin1String("lower")) {
        // The width, and so the line breaks, stay the same; the lower lines are cut off as
        // drawText cuts them at its rectangle.
        label.resize(900, label.height() / 2);
    } else if (change == QLatin1String("font")) {
        // The size stays as it was, so only the font can tell the label that its layout is out of
        // date.
        label.setFont(screenfit::statementFont());
    } else {
        label.setCaption(kWrapped);
    }
    QCOMPARE(render(label), drawnByPainter(label));
}

void AppkitTest::labelAtDesignBounds() {
    // Not measured until a caption is set; painted right either way.
    appkit::AutoLabel label(QStringLiteral("Label1"), QRect(88, 24, 81, 31), nullptr);
    // The bounds passed to the constructor must survive unchanged, although the caption given with
    // them may need another size.
    QCOMPARE(label.geometry(), QRect(88, 24, 81, 31));
    QCOMPARE(label.caption(), QStringLiteral("Label1"));
    label.setFont(screenfit::questionFont());
    blackOnWhite(label);
    QCOMPARE(render(label), drawnByPainter(label));

    label.resize(900, 31);
    // From here the label behaves like one built without bounds: the caption is measured against
    // the width of 900 just set.
    label.setCaption(kWrapped);
    QCOMPARE(label.size(), appkit::AutoLabel::measure(kWrapped, screenfit::questionFont(), 900));
    QCOMPARE(render(label), drawnByPainter(label));
}

namespace {

// The label's place when it is first painted.
class FirstPaintPlace : public QObject {
public:
    // Filters on the widget must be in place before it is shown, or the first painting would be
    // missed.
    explicit FirstPaintPlace(QWidget* w) { w->installEventFilter(this); }
    std::optional<QRect> place;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A filter sees the event before the widget does, so this is the geometry the painting
        // starts with. Later paintings do not overwrite it. The cast holds because the filter is
        // installed on a widget.
        if (event->type() == QEvent::Paint && !place) place = static_cast<QWidget*>(watched)->geometry();
        // Letting the event through keeps the label painting as usual.
        return false;
    }
};

}  // namespace

// The design width is chosen to hold the caption in the first row and to be too small for it in
// the others. The last row also lets the label take the focus.
void AppkitTest::fixedLabelFitsItsCaptionWhenShown_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("width");  // of the design bounds
    QTest::addColumn<bool>("focus");
    QTest::newRow("fits") << "версия 0.1" << 150 << false;
    QTest::newRow("wider than its bounds") << "Учебное пособие по логике" << 120 << false;
    QTest::newRow("takes the focus") << "6. Виды дедуктивных умозаключений" << 120 << true;
}

void AppkitTest::fixedLabelFitsItsCaptionWhenShown() {
    QFETCH(QString, caption);
    QFETCH(int, width);
    QFETCH(bool, focus);
    QWidget window;
    window.resize(400, 100);
    const QRect bounds(10, 10, width, 30);
    QLabel* label = appkit::fixedLabel(&window, "Label1", caption, bounds,
                                       screenfit::pixelFont(QStringLiteral("Times New Roman"), 19, true), Qt::red);
    if (focus) label->setFocusPolicy(Qt::TabFocus);
    // Declared after the window, so it is destroyed first and leaves no filter behind on the
    // label.
    FirstPaintPlace first(label);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Exposure does not promise that the label has been painted, so the test keeps processing
    // events until it has.
    QTRY_VERIFY(first.place.has_value());
    const int needed = QFontMetrics(label->font()).horizontalAdvance(caption);
    QCOMPARE(first.place->topLeft(), bounds.topLeft());
    QCOMPARE(first.place->height(), bounds.height());
    // A caption that fits leaves the design width alone, even if it needs less; a longer one must
    // have widened the label already at the first painting.
    if (needed <= width) QCOMPARE(first.place->width(), width);
    else QVERIFY2(first.place->width() >= needed, "caption clipped");
    // The place has not moved since the first painting, so the user sees no jump.
    QCOMPARE(label->geometry(), *first.place);
}

// Enabling is tested in two states: on a running timer it must leave the countdown alone, on a
// stopped one it must begin a full interval.
void AppkitTest::timerKeepsItsPhase() {
    appkit::TickTimer timer(300, [] {});
    QVERIFY(!timer.enabled());
    QCOMPARE(timer.interval(), 300);
    timer.setEnabled(true);
    QTest::qWait(120);
    const int before = timer.remainingTime();
    // At least 120 of the 300 ms have gone, so at most 180 can remain. A restart would push the
    // value back towards 300.
    QVERIFY(before >= 0 && before <= 180);
    timer.setEnabled(true);
    QVERIFY2(timer.remainingTime() <= before, "enabling a running timer restarted it");

    timer.setEnabled(false);
    QVERIFY(!timer.enabled());
    timer.setEnabled(true);
    // A fresh start has about 300 ms left, well above the 180 at most seen before; a timer that
    // resumed its old countdown would fail here.
    QVERIFY2(timer.remainingTime() > before, "a disabled timer must start afresh");
}

void AppkitTest::timerTickThatThrowsIsReported() {
    BoxCloser closer;
    int ticks = 0;
    // Throws on the first tick and counts on after it, so reaching three ticks shows that the
    // exception did not stop the timer.
    appkit::TickTimer timer(20, [&] {
        if (++ticks == 1) throw std::runtime_error("Disk full");
    });
    timer.setEnabled(true);
    // Waiting processes events, which the ticks and the box need. The five seconds are a limit,
    // not a delay.
    QVERIFY(QTest::qWaitFor([&] { return ticks >= 3; }, 5000));
    timer.setEnabled(false);
    // One box for three or more ticks: the later ones, which do not throw, must report nothing.
    QCOMPARE(closer.seen.size(), 1);
    QCOMPARE(closer.seen[0].text, QStringLiteral("Disk full."));
    QCOMPARE(timer.tag(), 0);  // counting ticks is the handler's business
}

// The second column is the number of captions that can get a letter of their own, which may be
// less than the number of captions.
void AppkitTest::accelerators_data() {
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<int>("accelerated");  // how many can get a letter
    QTest::newRow("menu bar") << QStringList{"Теория", "Тестирование", "Справка"} << 3;
    QTest::newRow("same first letters") << QStringList{"Общий тест", "Задачи по теме \"Понятие\"",
                                                       "Задачи по теме \"Суждение\""}
                                        << 3;
    QTest::newRow("variants") << QStringList{"Вариант №1", "Вариант №2"} << 2;
    // The second caption already claims its first letter, so the first one has to settle for
    // another, though it comes earlier in the bar.
    QTest::newRow("a marked letter is kept") << QStringList{"Фото", "&Факт"} << 2;
    QTest::newRow("literal ampersand") << QStringList{"A&&B", "AB"} << 2;
    // Four captions share the letters a and b, so two of them must go without.
    QTest::newRow("letters run out") << QStringList{"ab", "ba", "a", "b"} << 2;
}

void AppkitTest::accelerators() {
    QFETCH(QStringList, captions);
    QFETCH(int, accelerated);
    QMenuBar bar;
    for (const QString& c : captions) bar.addAction(c);
    appkit::assignAccelerators(&bar);

    QSet<QChar> letters;
    int given = 0;
    for (int i = 0; i < captions.size(); ++i) {
        const QString caption = bar.actions()[i]->text();
        // Adding a mark may change the raw text but not what the user reads, so both sides are
        // compared as shown.
        QCOMPARE(shownCaption(caption), shownCaption(captions[i]));
        const QChar letter = acceleratorOf(caption);
        // Going without a letter is allowed here; the count after the loop catches too many or too
        // few.
        if (letter.isNull()) continue;
        ++given;
        // Compared in upper case because accelerators ignore case: 'a' and 'A' would answer to the
        // same key.
        QVERIFY2(!letters.contains(letter.toUpper()), qPrintable(caption));
        letters.insert(letter.toUpper());
    }
    QCOMPARE(given, accelerated);
    // A caption that came with its own mark must keep its text exactly. The second condition
    // leaves out those that start with a literal "&&".
    for (int i = 0; i < captions.size(); ++i)
        if (captions[i].startsWith(u'&') && captions[i][1] != u'&') QCOMPARE(bar.actions()[i]->text(), captions[i]);
}

// The variants sit two levels below the bar, so the assignment has to descend through nested
// menus. Their captions differ just in the digit, which makes a clash likely if letters are not
// shared out within the menu.
void AppkitTest::acceleratorsReachSubmenus() {
    QMenuBar bar;
    QMenu* top = bar.addMenu(QStringLiteral("Тестирование"));
    QMenu* sub = top->addMenu(QStringLiteral("Задачи"));
    sub->addAction(QStringLiteral("Вариант №1"));
    sub->addAction(QStringLiteral("Вариант №2"));
    appkit::assignAccelerators(&bar);
    const QChar a = acceleratorOf(sub->actions()[0]->text());
    const QChar b = acceleratorOf(sub->actions()[1]->text());
    QVERIFY(!a.isNull() && !b.isNull());
    QVERIFY(a.toUpper() != b.toUpper());
    // A menu's caption belongs to its menuAction(), the entry shown in the bar, so that is where
    // its mark must appear.
    QVERIFY(top->menuAction()->text().contains(u'&'));
}

int main(int argc, char** argv) {
    // Built before the tests run, since widgets need an application object, and of this type
    // because notifyIsTheLastSafetyNet() relies on its notify().
    appkit::Application app(argc, argv);
    AppkitTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_appkit.moc"
