// The windows of the shell: start-up, splash, registration, main window.
#include <QAccessible>
#include <QDate>
#include <QFontInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "app/Unit1.h"
#include "app/Unit2.h"
#include "app/Unit3.h"
#include "app/forms.h"
#include "appkit/appkit.h"
#include "reference/Unit4.h"
#include "reference/Unit5.h"
#include "testsupport/boxes.h"
#include "testsupport/captions.h"
#include "testsupport/window_manager.h"

namespace {

// The windows of one test, freed at its end.
struct Forms {
    // The windows are reached through globals such as Form1, so a test keeps its Forms alive for
    // as long as it touches them. The optional callback goes to CreateForms, which hands it the
    // windows as they are made.
    explicit Forms(const std::function<void(QWidget*)>& created = {}) { CreateForms(created); }
    // Runs on a failed check too, because a failing QCOMPARE or QVERIFY returns from the test
    // function and unwinds its locals.
    ~Forms() { FreeForms(); }
};

// One menu level as "caption" or "caption[child, child]".
QString describe(const QList<QAction*>& actions) {
    QStringList items;
    // One set per call, so letters have to differ only among siblings: the recursive call for a
    // submenu starts with an empty set and may reuse a letter of its parent level.
    QSet<QChar> letters;
    for (QAction* a : actions) {
        if (a->isSeparator()) {
            items << QStringLiteral("—");
            continue;
        }
        const QChar letter = acceleratorOf(a->text());
        QString item = shownCaption(a->text());
        // A missing or repeated letter leaves a marker in the text, so the string comparison in
        // menu() fails and names the item. Upper-casing makes two letters that differ only in case
        // count as the same key.
        if (letter.isNull() || letters.contains(letter.toUpper())) item += QStringLiteral(" <no unique accelerator>");
        letters.insert(letter.toUpper());
        // A submenu is appended in brackets after its own caption, as in "Справка[О программе]".
        if (QMenu* m = a->menu()) item += QLatin1Char('[') + describe(m->actions()) + QLatin1Char(']');
        items << item;
    }
    return items.join(QStringLiteral(", "));
}

// Passes the size explicitly, so the copy does not stop at a zero byte, and gives QCOMPARE a type
// it can print on a mismatch.
QByteArray bytes(const std::string& s) {
    return QByteArray(s.data(), qsizetype(s.size()));
}

int visibleControls(QWidget* client) {
    int n = 0;
    // isHidden() looks at the widget's own state, whereas isVisible() would also be false for a
    // control whose window is not shown. Adding the negated bool counts 1 for a control that is
    // not hidden and 0 otherwise.
    for (QWidget* w : client->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) n += !w->isHidden();
    return n;
}

}  // namespace

// Qt Test runs the private slots in the order declared here. Each test builds its own Forms, so no
// window state passes from one test to the next and a test can be run alone.
class WindowsTest : public QObject {
    Q_OBJECT

private slots:
    // Called once before the first test, so the substitutes are installed before any window is
    // built. The checks on font family and pixel size further down rely on this.
    void initTestCase() { screenfit::installFontSubstitutes(); }

    void startUpOrderAndTheSplashFirst();
    void splashTicks();
    void splashHandsOverAfterFourSeconds();
    // A slot named like a test with "_data" added fills that test's table first; the test then
    // runs once per row and reads the columns with QFETCH, by the same names and types.
    void registration_data();
    void registration();
    void registrationKeys_data();
    void registrationKeys();
    void registrationFocus();
    void dialogWindows();
    void closing_data();
    void closing();
    void menu();
    void menuShowsTheReferenceWindows();
    void mainWindowLayout();
    void mainWindowRestoredAndMaximised();
    void optionButtonStyle();
    void scrollBars_data();
    void scrollBars();
    void studentIdentity_data();
    void studentIdentity();
    void currentDate();
    void resultBoxes_data();
    void resultBoxes();
};

void WindowsTest::startUpOrderAndTheSplashFirst() {
    QStringList order;
    QList<QWidget*> made;
    // The callback notes both the class name and the pointer: the names prove the creation order,
    // the pointers prove that the globals refer to these same objects.
    Forms forms([&](QWidget* w) {
        order << QString::fromLatin1(w->metaObject()->className());
        made << w;
    });
    QCOMPARE(order, (QStringList{"TAboutBox", "TForm3", "TForm1", "TForm4", "TForm5"}));
    QCOMPARE(made, (QList<QWidget*>{AboutBox, Form3, Form1, Form4, Form5}));

    QList<QWidget*> shownFirst;
    // Queued before RunForms, so it fires only once the event loop is running. It records which
    // top-level windows are visible at that moment and then ends the loop with code 0, which
    // RunForms must pass on.
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) shownFirst << w;
        QCoreApplication::exit(0);
    });
    QCOMPARE(RunForms(), 0);
    // Comparing the whole list also rules out a second window being visible beside the splash.
    QCOMPARE(shownFirst, QList<QWidget*>{AboutBox});
}

void WindowsTest::splashTicks() {
    Forms forms;
    QVERIFY(AboutBox->windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(AboutBox->size(), QSize(450, 203));
    const QPoint off = AboutBox->geometry().center() - QGuiApplication::primaryScreen()->geometry().center();
    // QRect::center() rounds to whole pixels, so a difference of one pixel in either direction
    // still counts as centred.
    QVERIFY2(qAbs(off.x()) <= 1 && qAbs(off.y()) <= 1, "the splash is centred on the screen");
    QCOMPARE(AboutBox->palette().color(QPalette::Window), QColor(Qt::black));
    QCOMPARE(AboutBox->Label1->text(), QStringLiteral("Загрузка ... "));
    QCOMPARE(QFontInfo(AboutBox->Label1->font()).pixelSize(), 35);
    QCOMPARE(AboutBox->Label1->palette().color(QPalette::WindowText), QColor(Qt::red));
    QCOMPARE(AboutBox->ProgressBar1->geometry(), QRect(16, 144, 417, 41));
    QCOMPARE(AboutBox->ProgressBar1->value(), 0);
    QVERIFY2(AboutBox->Timer1->enabled(), "creating the splash starts its timer");
    QCOMPARE(AboutBox->Timer1->interval(), 1000);

    AboutBox->show();
    // The bar gains 30 on each of the first three ticks and only the last 10 on the fourth, ending
    // at 100.
    const int progress[] = {30, 60, 90, 100};
    for (int tick = 1; tick <= 4; ++tick) {
        // The handler is called directly, without returning to the event loop, so the real timer
        // adds no ticks of its own and the tag equals the loop counter. On tick 4 the splash
        // hides, registration appears and the timer stops.
        AboutBox->Timer1Timer();
        QCOMPARE(AboutBox->ProgressBar1->value(), progress[tick - 1]);
        QCOMPARE(AboutBox->Timer1->tag(), tick);
        QCOMPARE(AboutBox->isVisible(), tick < 4);
        QCOMPARE(Form3->isVisible(), tick == 4);
        QCOMPARE(AboutBox->Timer1->enabled(), tick < 4);
    }
    // The end of the splash leads to registration only; the main window waits until the names are
    // accepted.
    QVERIFY(!Form1->isVisible());
}

void WindowsTest::splashHandsOverAfterFourSeconds() {
    Forms forms;
    AboutBox->show();
    // Here the real timer runs. The first tick is due after about 1000 ms and the value 30 then
    // stands for about a second, long enough for the polling to see it.
    QVERIFY(QTest::qWaitFor([] { return AboutBox->ProgressBar1->value() == 30; }, 3000));
    QVERIFY(!Form3->isVisible());
    // Three more ticks, about three seconds, remain; the limit of 6000 ms leaves room for a slow
    // machine.
    QVERIFY(QTest::qWaitFor([] { return Form3->isVisible(); }, 6000));
    QVERIFY(!AboutBox->isVisible());
    QCOMPARE(AboutBox->Timer1->tag(), 4);
}

void WindowsTest::registration_data() {
    QTest::addColumn<QString>("surname");
    QTest::addColumn<QString>("firstName");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("both empty") << ""
                                << "" << false;
    QTest::newRow("empty surname") << "" << QStringLiteral("Иван") << false;
    QTest::newRow("empty first name") << QStringLiteral("Иванов") << "" << false;
    // The fields are not trimmed before the check for emptiness, so a single space in both passes.
    QTest::newRow("single blanks count as filled") << " "
                                                   << " " << true;
    QTest::newRow("names") << QStringLiteral("Иванов") << QStringLiteral("Иван") << true;
}

void WindowsTest::registration() {
    QFETCH(QString, surname);
    QFETCH(QString, firstName);
    QFETCH(bool, accepted);
    Forms forms;
    QCOMPARE(Form3->Edit1->text(), QString());
    QCOMPARE(Form3->Edit2->text(), QString());
    Form3->show();
    Form3->Edit1->setText(surname);
    Form3->Edit2->setText(firstName);
    // Has to exist before the click: a refusal opens a message box from inside the click handler,
    // and the closer records it in closer.seen and keeps it from holding the test up.
    BoxCloser closer;
    QTest::mouseClick(Form3->Button1, Qt::LeftButton);

    if (accepted) {
        QCOMPARE(closer.seen.size(), 0);
        QVERIFY(!Form3->isVisible());
        QVERIFY(Form1->isVisible());
        QVERIFY(Form1->isMaximized());
    } else {
        // A refusal must show exactly one box and leave the registration window open, so the user
        // can fill in the fields and try again.
        QCOMPARE(closer.seen.size(), 1);
        QCOMPARE(closer.seen[0].text, QStringLiteral("Регистрируйся!"));
        QCOMPARE(closer.seen[0].title, QStringLiteral("Тестовая программа"));
        QCOMPARE(closer.seen[0].icon, QMessageBox::NoIcon);
        QCOMPARE(closer.seen[0].buttons, QStringList{"OK"});
        QVERIFY(Form3->isVisible());
        QVERIFY(!Form1->isVisible());
    }
}

void WindowsTest::registrationKeys_data() {
    QTest::addColumn<int>("focus");  // 1 Edit1, 2 Edit2, 3 Button1
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("pressed");
    // Enter typed in a field must not register; only a key pressed while the button itself has the
    // focus does.
    QTest::newRow("Enter in the surname") << 1 << int(Qt::Key_Return) << false;
    QTest::newRow("keypad Enter in the first name") << 2 << int(Qt::Key_Enter) << false;
    QTest::newRow("Enter on the button") << 3 << int(Qt::Key_Return) << true;
    QTest::newRow("Space on the button") << 3 << int(Qt::Key_Space) << true;
}

void WindowsTest::registrationKeys() {
    QFETCH(int, focus);
    QFETCH(int, key);
    QFETCH(bool, pressed);
    Forms forms;
    Form3->show();
    QApplication::setActiveWindow(Form3);
    // focusWidget() reports a widget of the active window only, so the focus checks below have to
    // wait for the activation.
    QVERIFY(QTest::qWaitForWindowActive(Form3));
    // Both fields are filled, so a press of the button would be accepted. Whether Form1 becomes
    // visible then tells directly if the key pressed the button.
    Form3->Edit1->setText(QStringLiteral("Петров"));
    QTest::keyClick(Form3->Edit1, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), Form3->Edit2);
    Form3->Edit2->setText(QStringLiteral("Пётр"));
    if (focus >= 3) QTest::keyClick(Form3->Edit2, Qt::Key_Tab);
    // The casts give the branches of the conditional a common pointer type; the last branch
    // converts to it by itself.
    QWidget* target = focus == 1   ? static_cast<QWidget*>(Form3->Edit1)
                      : focus == 2 ? static_cast<QWidget*>(Form3->Edit2)
                                   : Form3->Button1;
    target->setFocus();
    QCOMPARE(QApplication::focusWidget(), target);
    QTest::keyClick(target, Qt::Key(key));
    QCOMPARE(Form1->isVisible(), pressed);
    QCOMPARE(Form3->isVisible(), !pressed);
}

void WindowsTest::registrationFocus() {
    Forms forms;
    // The text is set before the window is shown, so the check of selectedText() below covers a
    // field that already has content when it first receives the focus.
    Form3->Edit1->setText(QStringLiteral("Сидоров"));
    Form3->show();
    QApplication::setActiveWindow(Form3);
    QVERIFY(QTest::qWaitForWindowActive(Form3));
    QCOMPARE(QApplication::focusWidget(), Form3->Edit1);
    QCOMPARE(Form3->Edit1->selectedText(), QStringLiteral("Сидоров"));
    // A default button would answer Enter from the edit fields as well, which registrationKeys()
    // forbids.
    QVERIFY2(!Form3->Button1->isDefault(), "the button is not the window's default");
    QTest::keyClick(Form3->Edit1, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), Form3->Edit2);
    QTest::keyClick(Form3->Edit2, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), Form3->Button1);
    QCOMPARE(Form3->windowTitle(), QStringLiteral("Регистрация"));
    QCOMPARE(Form3->size(), QSize(347, 216));
    // Equal minimum and maximum sizes are what makes the window impossible to resize.
    QCOMPARE(Form3->minimumSize(), Form3->maximumSize());
    QCOMPARE(Form3->Button1->text(), QStringLiteral("Зарегестрироваться"));
    // Each field is spoken with its label's name.
    QCOMPARE(QAccessible::queryAccessibleInterface(Form3->Edit1)->text(QAccessible::Name), QStringLiteral("Фамилия"));
    QCOMPARE(QAccessible::queryAccessibleInterface(Form3->Edit2)->text(QAccessible::Name), QStringLiteral("Имя"));
}

void WindowsTest::dialogWindows() {
    // Window managers give a dialog a close button alone; a fixed size keeps
    // maximising out of those that offer it by size.
    Forms forms;
    // The casts give the braced list a single element type, without which the loop could not
    // deduce it.
    for (QWidget* w : {static_cast<QWidget*>(Form3), static_cast<QWidget*>(Form4)}) {
        // windowType() returns only the type part of the flags; the button hints are separate bits
        // and are checked from windowFlags() below.
        QCOMPARE(w->windowType(), Qt::Dialog);
        const Qt::WindowFlags flags = w->windowFlags();
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QCOMPARE(w->minimumSize(), w->maximumSize());
    }
    QCOMPARE(Form1->windowType(), Qt::Window);
    QCOMPARE(Form5->windowType(), Qt::Window);
}

void WindowsTest::closing_data() {
    QTest::addColumn<int>("window");  // 0 splash, 1 registration, 2 main, 3 about, 4 theory
    QTest::addColumn<bool>("ends");
    QTest::newRow("splash") << 0 << true;
    QTest::newRow("registration") << 1 << true;
    QTest::newRow("main window") << 2 << true;
    QTest::newRow("about window only hides") << 3 << false;
    QTest::newRow("theory window only hides") << 4 << false;
}

void WindowsTest::closing() {
    QFETCH(int, window);
    QFETCH(bool, ends);
    Forms forms;
    // The order must match the numbers used in the "window" column of closing_data().
    QWidget* windows[] = {AboutBox, Form3, Form1, Form4, Form5};
    QWidget* w = windows[window];
    BoxCloser closer;  // a theory text that cannot be read must not hold the test up
    // The about and theory windows are opened with the main window behind them, so closing them
    // does not close the last visible window, which would make Qt end the event loop.
    if (window >= 3) Form1->show();
    w->show();
    // Closing from a timer makes it happen inside exec(), as when a user does it. With w as the
    // context object, the call is dropped if the window is gone.
    QTimer::singleShot(50, w, [w] { w->close(); });
    QTimer::singleShot(ends ? 5000 : 600, [] { QCoreApplication::exit(99); });
    // The code tells who ended the loop: 0 means that closing the window did, 99 that the loop was
    // still running when the time limit came. For the two windows that only hide, 99 is therefore
    // the expected result.
    QCOMPARE(QApplication::exec(), ends ? 0 : 99);
    QVERIFY(!w->isVisible());
}

void WindowsTest::menu() {
    Forms forms;
    // One string covers captions, nesting, order, the separator and, through the marker added by
    // describe(), the uniqueness of the accelerators.
    const QString expected = QStringLiteral(
        "Теория, Тестирование[Общий тест, Задачи по теме \"Понятие\"[Вариант №1, Вариант №2], "
        "Задачи по теме \"Суждение\"[Вариант №1, Вариант №2], —, Разбор последнего теста], Справка[О программе]");
    QCOMPARE(describe(Form1->MainMenu1->actions()), expected);
    QCOMPARE(Form1->MainMenu1->actions().first(), Form1->N1);
    QVERIFY2(!Form1->N1->menu(), "\"Теория\" is a command on the bar");
    QCOMPARE(Form1->N2->menuAction()->menu(), Form1->N2);
    QCOMPARE(Form1->N4->actions(), (QList<QAction*>{Form1->N11, Form1->N21}));
    QCOMPARE(Form1->N5->actions(), (QList<QAction*>{Form1->N12, Form1->N22}));
    QCOMPARE(Form1->N6->actions(), QList<QAction*>{Form1->N7});
    for (QAction* a : {Form1->N1, Form1->N3, Form1->N7, Form1->N11, Form1->N21, Form1->N12, Form1->N22})
        QVERIFY(a->isEnabled());
    // Nothing to review before a test has reached its grade.
    emit Form1->N2->aboutToShow();
    QVERIFY(!Form1->N8->isEnabled());
}

void WindowsTest::menuShowsTheReferenceWindows() {
    Forms forms;
    // Opening the theory window may bring up an error box if its text cannot be read; the closer
    // keeps that from blocking trigger().
    BoxCloser closer;
    Form1->show();
    Form1->N1->trigger();
    QVERIFY(Form5->isVisible());
    Form1->N7->trigger();
    QVERIFY(Form4->isVisible());
    QVERIFY(Form1->isVisible());
    // Closing only hides the window. The same object must be shown again by the next trigger, so
    // it has to survive until FreeForms.
    Form5->close();
    QVERIFY(!Form5->isVisible());
    Form1->N1->trigger();
    QVERIFY2(Form5->isVisible(), "the theory window comes back after being closed");
}

void WindowsTest::mainWindowLayout() {
    Forms forms;
    QCOMPARE(Form1->windowTitle(), QStringLiteral("Учебное пособие по Логике"));
    QVERIFY(!Form1->windowIcon().isNull());
    // The design-time bounds must still hold here: an AutoLabel built with bounds does not measure
    // its design caption, only the first caption set later.
    QCOMPARE(Form1->Label1->geometry(), QRect(88, 24, 81, 31));
    QCOMPARE(Form1->Label1->caption(), QStringLiteral("Label1"));
    QCOMPARE(Form1->Label2->geometry(), QRect(360, 144, 79, 31));
    QCOMPARE(Form1->Label2->caption(), QStringLiteral("Label2"));
    QCOMPARE(Form1->Image2->geometry(), QRect(16, 320, 257, 329));
    // LazyPicture loads its picture in setVisible(), so the pixmap stays null until
    // setDiagramVisible(true) near the end of this test.
    QVERIFY2(Form1->Image2->pixmap().isNull(), "the diagram is decoded only when first shown");
    for (QLabel* l : {static_cast<QLabel*>(Form1->Label1), static_cast<QLabel*>(Form1->Label2)}) {
        QCOMPARE(l->palette().color(QPalette::WindowText), QColor(Qt::white));
        QVERIFY2(!l->autoFillBackground(), "labels are transparent");
        QCOMPARE(QFontInfo(l->font()).family(), QStringLiteral("Liberation Serif"));
        QCOMPARE(QFontInfo(l->font()).pixelSize(), 27);
        QVERIFY(QFontInfo(l->font()).bold());
    }
    QVERIFY(!QFontInfo(Form1->Label1->font()).italic());
    QVERIFY(QFontInfo(Form1->Label2->font()).italic());
    for (appkit::TickTimer* t : {Form1->Timer1, Form1->Timer2}) {
        QCOMPARE(t->interval(), 200);
        QVERIFY(!t->enabled());
        QCOMPARE(t->tag(), 0);
    }

    Form1->show();
    // At start no direct child of the client area may be showing, so the labels and the diagram
    // must not appear over the background before they are needed.
    QCOMPARE(visibleControls(Form1->client()), 0);
    const QWidget* viewport = Form1->scrollArea()->viewport();
    QCOMPARE(viewport->palette().color(QPalette::Window), Form1->palette().color(QPalette::Button));
    QVERIFY(!Form1->Image1->pixmap().isNull());
    QCOMPARE(Form1->Image1->geometry(), viewport->rect());
    QCOMPARE(Form1->clientWidth(), viewport->width());
    // The background is the picture stretched smoothly over the client area.
    const QImage shown = const_cast<QWidget*>(viewport)->grab().toImage();
    const QImage stretched =
        Form1->Image1->pixmap().toImage().scaled(viewport->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Samples two opposite corners, the centre and one point off the middle. The widget scales
    // while painting and the test scales a copy, so rounding may differ: each channel may be off
    // by 2, so 120 matches 122 but not 123.
    for (const QPoint p : {QPoint(0, 0), QPoint(viewport->width() - 1, viewport->height() - 1),
                           viewport->rect().center(), QPoint(viewport->width() / 3, viewport->height() / 4)}) {
        const QColor a = shown.pixelColor(p), b = stretched.pixelColor(p);
        QVERIFY2(qAbs(a.red() - b.red()) <= 2 && qAbs(a.green() - b.green()) <= 2 && qAbs(a.blue() - b.blue()) <= 2,
                 qPrintable(QStringLiteral("background at %1,%2").arg(p.x()).arg(p.y())));
    }

    Form1->setDiagramVisible(true);
    // The picture is 255 by 308 and is not scaled, so it fits inside the label's 257 by 329
    // bounds.
    QCOMPARE(Form1->Image2->pixmap().size(), QSize(255, 308));
    QVERIFY(Form1->Image2->isVisible());
    Form1->setDiagramVisible(false);
}

void WindowsTest::mainWindowRestoredAndMaximised() {
    Forms forms;
    Form1->show();
    QVERIFY(Form1->isMaximized());
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Maximising is carried out by the window manager some time after show() returns, hence the
    // wait instead of an immediate comparison.
    QVERIFY(QTest::qWaitFor([&] { return Form1->frameGeometry().size() == screen.size(); }, 2000));
    QCOMPARE(Form1->Image1->geometry(), Form1->scrollArea()->viewport()->rect());

    ForgetfulWindowManager wm(Form1);
    // Two rounds, because placeWhenRestored() has to act on each restore and not only on the first
    // one.
    for (int restore = 1; restore <= 2; ++restore) {
        Form1->showNormal();
        // The expected size is that of the scroll area, not of the frame: 1024 by 692 is the
        // client size, with the menu bar and borders coming on top.
        QVERIFY(QTest::qWaitFor(
            [] { return Form1->pos() == QPoint(316, 182) && Form1->scrollArea()->size() == QSize(1024, 692); }, 2000));
        QCOMPARE(wm.restores, restore);
        QCOMPARE(Form1->Image1->geometry(), QRect(0, 0, 1024, 692));

        // Resizable and movable by dragging, and left there: a pinned size
        // would keep X11 window managers from maximising it again.
        Form1->move(40, 30);
        Form1->resize(1100, 760);
        // Delivers the pending events before the checks, so a late attempt to put the window back
        // at its restored place would show up in the next comparisons.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QCOMPARE(Form1->pos(), QPoint(40, 30));
        QCOMPARE(Form1->size(), QSize(1100, 760));
        QCOMPARE(Form1->Image1->geometry(), Form1->scrollArea()->viewport()->rect());

        Form1->showMaximized();
        QVERIFY(QTest::qWaitFor([&] { return Form1->frameGeometry().size() == screen.size(); }, 2000));
        QCOMPARE(Form1->Image1->geometry(), Form1->scrollArea()->viewport()->rect());
    }
}

void WindowsTest::optionButtonStyle() {
    Forms forms;
    Form1->show();
    // The arguments are parent, left, top, width and caption; the height of 35 is not passed but
    // set by NewOptionButton, as the geometry check shows.
    QRadioButton* b = TForm1::NewOptionButton(Form1->client(), 250, 300, 500, QStringLiteral("Индукция"));
    QCOMPARE(b->parentWidget(), Form1->client());
    QCOMPARE(b->geometry(), QRect(250, 300, 500, 35));
    QVERIFY(!b->isChecked());
    QVERIFY(b->isVisible());
    QVERIFY(b->autoExclusive());
    const QFontInfo font(b->font());
    QCOMPARE(font.family(), QStringLiteral("Liberation Serif"));
    QCOMPARE(font.pixelSize(), 21);
    QVERIFY(font.bold() && font.italic());

    const QImage shot = b->grab().toImage();
    // Three pixels from the right edge lies beyond the short caption, so only the button's yellow
    // background can be there: for a 500 by 35 image this is the point 497, 17.
    QCOMPARE(QColor(shot.pixel(shot.width() - 3, shot.height() / 2)), QColor(255, 255, 0));
    bool blackText = false;
    // Starts at x = 20 to pass over the radio mark, whose dark outline could be mistaken for text.
    // The yellow background has a qGray value of 215, far above the limit of 40, so only dark
    // strokes of the caption match.
    for (int x = 20; x < shot.width() / 2 && !blackText; ++x)
        for (int y = 0; y < shot.height() && !blackText; ++y) blackText = qGray(shot.pixel(x, y)) < 40;
    QVERIFY2(blackText, "the caption is drawn in black");

    // One group on the main window: checking one unchecks the other.
    QRadioButton* other = TForm1::NewOptionButton(Form1->client(), 250, 350, 500, QStringLiteral("Дедукция"));
    // Both buttons have the same parent and are auto-exclusive, which is what makes them one
    // group; a different parent would let both stay checked.
    QTest::mouseClick(b, Qt::LeftButton);
    QTest::mouseClick(other, Qt::LeftButton);
    QVERIFY(other->isChecked());
    QVERIFY(!b->isChecked());
}

void WindowsTest::scrollBars_data() {
    QTest::addColumn<bool>("maximised");
    QTest::addColumn<QRect>("button");
    QTest::addColumn<bool>("horizontal");
    QTest::addColumn<bool>("vertical");
    // The right edge is 300 + 1000 = 1300, beyond the 1024 of the restored client area and also
    // beyond the 1280 of the next row.
    QTest::newRow("topic option, restored") << false << QRect(300, 320, 1000, 35) << true << false;
    QTest::newRow("topic option, 1280 wide") << true << QRect(300, 320, 1000, 35) << true << false;
    // 50 + 1000 = 1050 fits into 1280, so starting further left is enough to avoid the scroll bar
    // at the same width.
    QTest::newRow("question 6 option, 1280 wide") << true << QRect(50, 320, 1000, 35) << false << false;
    QTest::newRow("general option") << false << QRect(250, 400, 500, 35) << false << false;
    // The bottom edge is 700 + 35 = 735, below the client height of 692, while 250 + 500 = 750
    // fits the width, so only the vertical bar appears.
    QTest::newRow("below the client area") << false << QRect(250, 700, 500, 35) << false << true;
}

void WindowsTest::scrollBars() {
    QFETCH(bool, maximised);
    QFETCH(QRect, button);
    QFETCH(bool, horizontal);
    QFETCH(bool, vertical);
    Forms forms;
    QScrollArea* area = Form1->scrollArea();
    // The rows that say "1280 wide" hold only on a screen of that width, because the maximised
    // size is taken from the real screen.
    const QSize client = maximised ? QGuiApplication::primaryScreen()->availableGeometry().size() : QSize(1024, 692);
    if (maximised) Form1->showMaximized();
    else Form1->showNormal();
    QVERIFY(
        QTest::qWaitFor([&] { return (maximised ? Form1->frameGeometry().size() : area->size()) == client; }, 2000));
    QVERIFY(!area->horizontalScrollBar()->isVisible());
    // The bars are checked right after this call with no events processed in between, so adding
    // the button has to update the scroll range at once; the same goes for hiding it below.
    QRadioButton* b =
        TForm1::NewOptionButton(Form1->client(), button.x(), button.y(), button.width(), QStringLiteral("Вариант"));
    QCOMPARE(area->horizontalScrollBar()->isVisible(), horizontal);
    QCOMPARE(area->verticalScrollBar()->isVisible(), vertical);
    b->hide();
    QVERIFY2(!area->horizontalScrollBar()->isVisible() && !area->verticalScrollBar()->isVisible(),
             "a hidden control brings no scroll bar");
}

void WindowsTest::studentIdentity_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("stored");
    // Each letter becomes one byte. Ё is 0xA8, outside the run from 0xC0 to 0xFF that holds the
    // other Russian letters apart from ё, so it is the one worth testing.
    QTest::newRow("cyrillic") << QStringLiteral("Ёлкин") << QByteArray("\xA8\xEB\xEA\xE8\xED");
    QTest::newRow("blank") << " " << QByteArray(" ");
    // The Chinese character has no place in Windows-1251 and turns into a single "?", while the
    // Latin letters and the space stay as they are.
    QTest::newRow("not in Windows-1251") << QStringLiteral("Li 李") << QByteArray("Li ?");
}

void WindowsTest::studentIdentity() {
    QFETCH(QString, typed);
    QFETCH(QByteArray, stored);
    Forms forms;
    Form3->Edit1->setText(typed);
    Form3->Edit2->setText(QStringLiteral("Ян"));
    // The main window keeps no copy of the names: it takes them from the fields of Form3, even
    // though no registration took place in this test.
    QCOMPARE(bytes(Form1->studentSurname()), stored);
    QCOMPARE(bytes(Form1->studentFirstName()), QByteArray("\xDF\xED"));
    // Read afresh at each call.
    Form3->Edit2->setText(QStringLiteral("Яна"));
    QCOMPARE(bytes(Form1->studentFirstName()), QByteArray("\xDF\xED\xE0"));
}

void WindowsTest::currentDate() {
    Forms forms;
    const QString date = appkit::fromCp1251(Form1->currentDate());
    QVERIFY2(!date.contains(u':'), "no time of day");
    // A Russian system's short format, else the form a Russian system writes.
    const QLocale system = QLocale::system();
    // The parsing mirrors the two cases of appkit::logDate(): the system's short format under a
    // Russian locale, dd.MM.yyyy under any other.
    const QDate read = system.language() == QLocale::Russian ? system.toDate(date, QLocale::ShortFormat)
                                                             : QDate::fromString(date, QStringLiteral("dd.MM.yyyy"));
    const QDate today = QDate::currentDate();
    QVERIFY2(read.isValid(), qPrintable(date));
    QCOMPARE(read.day(), today.day());
    QCOMPARE(read.month(), today.month());
    // A short format may write the year with two digits, which Qt can read as 19xx. Comparing the
    // remainder accepts this: 1924 and 2024 both give 24.
    QCOMPARE(read.year() % 100, today.year() % 100);
}

void WindowsTest::resultBoxes_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("icon");
    // The enumerators travel through the table as int, since QFETCH needs types known to Qt's
    // meta-type system, and are cast back where they are used.
    QTest::newRow("general test") << int(tutor::BoxKind::Warning) << "Warning" << int(QMessageBox::Warning);
    QTest::newRow("topic test") << int(tutor::BoxKind::Information) << "Information" << int(QMessageBox::Information);
}

void WindowsTest::resultBoxes() {
    QFETCH(int, kind);
    QFETCH(QString, title);
    QFETCH(int, icon);
    Forms forms;
    BoxCloser closer;
    // "Ваша оценка: «хорошо»" in Windows-1251
    Form1->showResultBox(tutor::BoxKind(kind),
                         "\xC2\xE0\xF8\xE0 \xEE\xF6\xE5\xED\xEA\xE0: \xAB\xF5\xEE\xF0\xEE\xF8\xEE\xBB");
    QCOMPARE(closer.seen.size(), 1);
    QCOMPARE(closer.seen[0].title, title);
    QCOMPARE(int(closer.seen[0].icon), icon);
    QCOMPARE(closer.seen[0].text, QStringLiteral("Ваша оценка: «хорошо»"));
    // Read out as an alert: its caption, then the grade.
    QCOMPARE(closer.seen[0].windowType, Qt::Dialog);
    QCOMPARE(closer.seen[0].role, QAccessible::AlertMessage);
    // The spoken text is the title, a line break and the message, so a screen reader user hears
    // which kind of box it is before the grade.
    QCOMPARE(closer.seen[0].spoken, title + QStringLiteral("\nВаша оценка: «хорошо»"));
}

int main(int argc, char** argv) {
    // Has to be constructed before any widget or pixmap. Using appkit::Application instead of
    // QApplication puts its notify() override in force for the tests too.
    appkit::Application app(argc, argv);
    WindowsTest test;
    // qExec returns 0 only when no test failed, so the exit code tells a test runner the outcome.
    return QTest::qExec(&test, argc, argv);
}

#include "test_windows.moc"
