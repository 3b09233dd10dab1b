// Opens the program's windows as a student would and saves pictures of the
// main window (on a judgment question with its diagram), the theory window and
// the registration window with an edit field's context menu open (Qt's own
// texts, in Russian).
#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QRadioButton>
#include <QThread>

#include <cstdio>
#include <memory>

#include "app/Unit1.h"
#include "app/Unit3.h"
#include "reference/Unit5.h"
#include "appkit/appkit.h"
#include "app/forms.h"

namespace {

void settle()
{
    for (int i = 0; i < 20; ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(25);
    }
}

// Xvfb runs no window manager, so a maximised window keeps its restored
// size; give it the whole screen as a desktop would.
void maximise(QWidget* w)
{
    w->setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
}

bool save(QWidget* w, const QString& path)
{
    maximise(w);
    settle();
    if (!w->grab().save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

// The menu is a window of its own: the screen is grabbed where both are.
bool saveContextMenu(QLineEdit* edit, const QString& path)
{
    QWidget* window = edit->window();
    settle();
    edit->setFocus();
    edit->selectAll();
    std::unique_ptr<QMenu> menu(edit->createStandardContextMenu());
    menu->popup(edit->mapToGlobal(QPoint(edit->width() / 3, edit->height() / 2)));
    settle();
    const QRect area = window->frameGeometry().united(menu->geometry()).adjusted(-8, -8, 8, 8);
    const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    menu->close();
    if (!shot.save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: shoot OUTPUT_DIR (run in data/)\n");
        return 2;
    }
    const QString out = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    appkit::Application app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("logic-tutor"));
    screenfit::installFontSubstitutes();
    appkit::installQtRussian();
    CreateForms();

    Form3->show();
    Form3->Edit1->setText(QStringLiteral("Иванова"));
    Form3->Edit2->setText(QStringLiteral("Анна"));
    bool ok = saveContextMenu(Form3->Edit1, out + QStringLiteral("/context-menu-ru.png"));
    Form3->Button1Click();

    // Walk a judgment variant to its fourth question, where the diagram shows.
    Form1->N12Click();
    for (int guard = 0; guard < 200 && Form1->runs().state().QuestionNo < 4; ++guard) {
        if (QRadioButton* b = Form1->optionButton(1); b && b->isVisible())
            b->click();
        for (int t = 0; t < 2; ++t)
            Form1->Timer1Timer();
    }
    ok = save(Form1, out + QStringLiteral("/main-window.png")) && ok;

    Form1->N1Click();
    ok = save(Form5, out + QStringLiteral("/theory-window.png")) && ok;
    FreeForms();
    return ok ? 0 : 1;
}
