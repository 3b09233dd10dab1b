// Saves every screen of the program as a student meets it, one picture each,
// so two builds can be compared picture by picture (imgdiff). Run in a copy
// of data/ under an X server with a window manager, which maximises the
// main and theory windows as a desktop does.
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPixmap>
#include <QRadioButton>
#include <QScreen>
#include <QThread>

#include <cstdio>

#include "app/Unit1.h"
#include "app/Unit2.h"
#include "app/Unit3.h"
#include "app/forms.h"
#include "appkit/appkit.h"
#include "reference/Unit4.h"
#include "reference/Unit5.h"

namespace {

QString out;
bool ok = true;

void settle() {
    for (int i = 0; i < 20; ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(25);
    }
}

void write(const QPixmap& picture, const char* name) {
    const QString path = out + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png");
    if (!picture.save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        ok = false;
    }
}

void save(QWidget* w, const char* name) {
    settle();
    write(w->grab(), name);
}

// What the X server shows of the window: after a partial repaint, a fresh
// picture of the widgets (grab) could differ from it.
void saveShown(QWidget* w, const char* name) {
    settle();
    write(w->screen()->grabWindow(w->winId()), name);
}

// Answers with the first option and lets the delay pass at once.
void answer(void (TForm1::*tick)()) {
    if (QRadioButton* b = Form1->optionButton(1); b && b->isVisible()) b->click();
    (Form1->*tick)();
    (Form1->*tick)();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: screens OUTPUT_DIR (run in a copy of data/)\n");
        return 2;
    }
    out = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    appkit::Application app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("logic-tutor"));
    QApplication::setCursorFlashTime(0);  // a caret that does not blink
    screenfit::installFontSubstitutes();
    CreateForms();

    // The ticks are called here; the splash's own timer would add ticks
    // while the pictures are taken.
    AboutBox->Timer1->setEnabled(false);
    AboutBox->show();
    save(AboutBox, "splash");
    saveShown(AboutBox, "splash-shown");
    AboutBox->Timer1Timer();
    save(AboutBox, "splash-tick");
    saveShown(AboutBox, "splash-tick-shown");
    AboutBox->Timer1Timer();
    saveShown(AboutBox, "splash-tick-2-shown");
    AboutBox->Timer1Timer();
    save(AboutBox, "splash-tick-3");
    saveShown(AboutBox, "splash-tick-3-shown");
    while (AboutBox->isVisible()) AboutBox->Timer1Timer();

    save(Form3, "registration");
    Form3->Edit1->setText(QStringLiteral("Иванова"));
    Form3->Edit2->setText(QStringLiteral("Анна"));
    Form3->Button1Click();
    save(Form1, "main");

    Form1->N3Click();
    save(Form1, "general-1");
    if (QRadioButton* b = Form1->optionButton(2)) b->click();
    save(Form1, "general-1-checked");
    for (int q = 1; q < 13; ++q) answer(&TForm1::Timer2Timer);
    save(Form1, "general-13");

    // A judgment variant to its fourth question, where the diagram shows.
    Form1->N12Click();
    save(Form1, "judgment-1");
    for (int guard = 0; guard < 200 && Form1->runs().state().QuestionNo < 4; ++guard) answer(&TForm1::Timer1Timer);
    save(Form1, "judgment-4");
    // A concept variant to its sixth question, whose options stand further left.
    Form1->N11Click();
    for (int guard = 0; guard < 400 && Form1->runs().state().QuestionNo < 6; ++guard) answer(&TForm1::Timer1Timer);
    save(Form1, "concept-6");

    Form1->N7Click();
    save(Form4, "about");
    Form1->N1Click();
    save(Form5, "theory");
    FreeForms();
    return ok ? 0 : 1;
}
