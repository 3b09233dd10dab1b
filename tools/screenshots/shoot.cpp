// Opens the program's windows as a student would and saves pictures of the
// main window (on a judgment question with its diagram, and its progress
// line), the review of a finished test, the theory window and the
// registration window with an edit field's context menu open (Qt's own
// texts, in Russian).
#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPixmap>
#include <QRadioButton>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "app/Unit1.h"
#include "app/Unit3.h"
#include "app/forms.h"
#include "app/progress.h"
#include "app/review.h"
#include "appkit/appkit.h"
#include "reference/Unit5.h"

namespace {

void settle() {
    for (int i = 0; i < 20; ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(25);
    }
}

// Xvfb runs no window manager, so a maximised window keeps its restored
// size; give it the whole screen as a desktop would.
void maximise(QWidget* w) {
    w->setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
}

bool write(const QPixmap& picture, const QString& path) {
    if (!picture.save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

bool save(QWidget* w, const QString& path, bool maximised = true) {
    if (maximised) maximise(w);
    settle();
    if (!w->grab().save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

// The menu is a window of its own: the screen is grabbed where both are.
bool saveContextMenu(QLineEdit* edit, const QString& path) {
    QWidget* window = edit->window();
    settle();
    edit->setFocus();
    edit->selectAll();
    std::unique_ptr<QMenu> menu(edit->createStandardContextMenu());
    menu->popup(edit->mapToGlobal(QPoint(edit->width() / 3, edit->height() / 2)));
    settle();
    const QRect area = window->frameGeometry().united(menu->geometry()).adjusted(-8, -8, 8, 8);
    const QPixmap shot =
        QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    menu->close();
    if (!shot.save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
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
        if (QRadioButton* b = Form1->optionButton(1); b && b->isVisible()) b->click();
        for (int t = 0; t < 2; ++t) Form1->Timer1Timer();
    }
    ok = save(Form1, out + QStringLiteral("/main-window.png")) && ok;
    // The progress line at the bottom, larger than the whole window shows it.
    const ProgressLine* line = Form1->progressLine();
    const QRect strip(line->mapTo(Form1, QPoint(0, 0)), QSize(std::min(line->width(), 720), line->height()));
    ok = write(Form1->grab(strip.adjusted(0, -8, 0, 0)), out + QStringLiteral("/progress-line.png")) && ok;

    // Three students through the general test; the review of the second,
    // and the answers of all three for the questions chart.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->done(0);
    });
    closer.start(50);
    const struct {
        const char* surname;
        const char* firstName;
        bool (*right)(int q);
    } students[] = {
        {"Аксёнова", "Анна", [](int q) { return q != 5 && q != 12 && q != 19; }},
        {"Борисов", "Борис", [](int q) { return q <= 10 || q % 2 == 1; }},
        {"Волкова", "Вера", [](int q) { return q <= 6 || q == 12; }},
    };
    for (const auto& student : students) {
        Form3->Edit1->setText(QString::fromUtf8(student.surname));
        Form3->Edit2->setText(QString::fromUtf8(student.firstName));
        Form1->N3Click();
        for (int q = 1; q <= 25 && Form1->runs().testUnderWay(); ++q) {
            const tutor::ObT& question = Form1->runs().generalTest()[q];
            // The right option, or the first wrong one (the last one for every third question).
            int slot = 0;
            for (int j = 1; j <= 3; ++j) {
                const bool right = question.Options[j] == question.Answer;
                if (right == student.right(q) && (!slot || (!right && q % 3 == 0))) slot = j;
            }
            if (QRadioButton* b = Form1->optionButton(slot ? slot : 1); b && b->isVisible()) b->click();
            for (int t = 0; t < 2; ++t) Form1->Timer2Timer();
        }
        ReviewWindow* review = Form1->reviewWindow();
        if (!review) {
            std::fprintf(stderr, "no review after the general test\n");
            ok = false;
        } else if (&student == &students[1]) {
            review->list()->setCurrentItem(review->list()->topLevelItem(11));
            ok = save(review, out + QStringLiteral("/review-window.png"), false) && ok;
        }
        if (review) review->close();
    }
    closer.stop();

    Form1->N1Click();
    ok = save(Form5, out + QStringLiteral("/theory-window.png")) && ok;
    FreeForms();
    return ok ? 0 : 1;
}
