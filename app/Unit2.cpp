/*
 * Shows a frameless black splash centred on the primary screen and fills its bar from a one-second
 * timer. The constructor starts the timer through FormCreate, and on the last tick Timer1Timer
 * hides the splash and shows Form3, so Form3 must have been created by then. Closing the splash
 * before that ends the whole program.
 */
#include "app/Unit2.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QScreen>

#include "app/Unit3.h"

TAboutBox* AboutBox = nullptr;

namespace {

// Three steps of 10 per tick take the bar to 30, 60 and 90; the fourth tick would reach 120 and is
// held at 100.
constexpr int kStep = 10;
constexpr int kStepsPerTick = 3;
constexpr int kLastTick = 4;

}  // namespace

TAboutBox::TAboutBox(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint) {
    setWindowTitle(QStringLiteral("О, разработчике!"));
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);
    resize(450, 203);
    if (QScreen* scr = QGuiApplication::primaryScreen())
        move(scr->geometry().center() - QPoint(width() / 2, height() / 2));

    Label1 = appkit::fixedLabel(this, "Label1", QStringLiteral("Загрузка ... "), {136, 24, 185, 40},
                                screenfit::pixelFont(QStringLiteral("Times New Roman"), 35, true), Qt::red);
    Image1 = appkit::fixedPicture(this, "Image1", QStringLiteral(":/icon.png"), {200, 80, 49, 49});
    Image1->setAccessibleName(QStringLiteral("Значок программы"));

    ProgressBar1 = new appkit::ProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setGeometry(16, 144, 417, 41);

    Timer1 = new appkit::TickTimer(
        1000, [this] { Timer1Timer(); }, this);
    Timer1->setObjectName(QStringLiteral("Timer1"));

    appkit::guarded([this] { FormCreate(); });
}

void TAboutBox::FormCreate() {
    Timer1->setEnabled(true);
}

void TAboutBox::StepIt() {
    // Steps past the maximum leave the bar full.
    ProgressBar1->setValue(qMin(ProgressBar1->value() + kStep, ProgressBar1->maximum()));
}

void TAboutBox::Timer1Timer() {
    // The bar paints its new values when the event loop next runs, so the
    // steps of one tick are shown as one paint.
    for (int i = 0; i < kStepsPerTick; ++i) StepIt();
    Timer1->setTag(Timer1->tag() + 1);
    if (Timer1->tag() >= kLastTick) {
        Timer1->setEnabled(false);
        // Hidden, not closed: closeEvent would end the program just as the registration window is
        // due.
        hide();
        Form3->show();
    }
}

void TAboutBox::closeEvent(QCloseEvent* event) {
    // The principal window: closing it ends the program.
    QCoreApplication::exit(0);
    event->accept();
}
