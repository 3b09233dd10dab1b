// The least Qt itself costs for a question's buttons: three yellow radio
// buttons (yellow by palette) replace the three before them on a window like
// the main one, and are painted. Usage: question_floor [buttons|label]
// [TESTS]. With "label", a plain word-wrapped QLabel
// shows the question above them, as on the program's screen. Captions come
// from the general bank in the working folder when it is there, read here
// with plain Qt. Measured like question_cost.
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QRadioButton>
#include <QStringDecoder>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "tools/perf/backdrop.h"
#include "tools/perf/probe.h"

namespace {

QWidget* window = nullptr;
QWidget* client = nullptr;
QLabel* question = nullptr;
std::array<QRadioButton*, 3> buttons{};
int shown = 0;
QStringList bank;

// Question q's text and its options: six lines a question.
QString line(int q, int offset) {
    const int at = 6 * (q % 25) + offset;
    if (at < bank.size()) return bank[at];
    static const char16_t* const fixed[] = {
        u"Что изучает логика как наука?", u"", u"Индукция", u"Дедукция", u"Аналогия", u""};
    return QString::fromUtf16(fixed[offset]);
}

void replaceButtons() {
    if (question) question->setText(line(shown, 0));
    QPalette yellow = client->palette();
    yellow.setColor(QPalette::Button, QColor(255, 255, 0));
    for (int j = 0; j < 3; ++j) {
        delete buttons[j];
        buttons[j] = new QRadioButton(line(shown, 2 + j), client);
        buttons[j]->setPalette(yellow);
        buttons[j]->setAutoFillBackground(true);
        buttons[j]->setGeometry(250, 300 + 50 * j, 500, 35);
        buttons[j]->show();
    }
    ++shown;
    if (!perf::settle(window)) {
        std::fprintf(stderr, "the buttons were not painted\n");
        std::exit(1);
    }
}

}  // namespace

extern "C" __attribute__((noinline, noclone)) void measured_question() {
    replaceButtons();
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QFile file(QString::fromUtf8("Тесты/Общий тест.txt"));
    if (file.open(QIODevice::ReadOnly)) {
        QStringDecoder cp1251("windows-1251");
        const QString text = cp1251.decode(file.readAll());
        bank = text.split(QStringLiteral("\r\n"));
    }
    QMainWindow main;
    window = &main;
    client = new Backdrop(&main);
    QFont font(QStringLiteral("Liberation Serif"));
    font.setPixelSize(21);
    font.setBold(true);
    font.setItalic(true);
    client->setFont(font);
    main.setCentralWidget(client);
    if (argc > 1 && QByteArray(argv[1]) == "label") {
        question = new QLabel(client);
        QFont bold(font);
        bold.setPixelSize(27);
        bold.setItalic(false);
        question->setFont(bold);
        QPalette white = question->palette();
        white.setColor(QPalette::WindowText, Qt::white);
        question->setPalette(white);
        question->setWordWrap(true);
        question->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        question->setGeometry(88, 24, 900, 200);
    }
    main.menuBar()->addAction(QStringLiteral("Теория"));
    main.showMaximized();
    perf::settle(&main);
    // Whole tests of 25 questions, measured at the same points as the program.
    const int tests = argc > 2 ? std::atoi(argv[2]) : 10;
    const std::set<int> measuredTests = {1, tests / 2, tests};
    for (int t = 1; t <= tests; ++t) {
        shown = 0;
        replaceButtons();
        for (int q = 2; q <= 25; ++q) {
            if (measuredTests.count(t) && (q == 2 || q == 13 || q == 25)) {
                std::fprintf(stderr, "measured: test %d question %d\n", t, q);
                perf::drain();
                measured_question();
            } else {
                replaceButtons();
            }
        }
    }
    perf::finish("floor questions");
}
