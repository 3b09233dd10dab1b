// What the whole-test window tests share: a working directory with the
// folder of banks and an empty log, banks written as Windows-1251, the
// expected log record, the menu and the option buttons as a student sees them.
#pragma once

#include <QDate>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <algorithm>

#include "app/Unit1.h"
#include "app/Unit3.h"
#include "appkit/appkit.h"
#include "testsupport/captions.h"
#include "testsupport/current_folder.h"

namespace runs {

inline const QString kBanks = QStringLiteral("Тесты");
inline const QString kLog = QStringLiteral("Тесты/Список тестированных.txt");

// A working directory of its own with the folder of banks and an empty log.
class WorkDir : public CurrentFolder {
public:
    explicit WorkDir(bool withFolder = true) {
        if (withFolder) {
            QDir().mkdir(kBanks);
            QFile(kLog).open(QIODevice::WriteOnly);
        }
    }
};

inline void writeBank(const QString& name, const QStringList& lines) {
    QFile f(kBanks + QLatin1Char('/') + name);
    QVERIFY(f.open(QIODevice::WriteOnly));
    const std::string bytes = appkit::toCp1251(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    f.write(bytes.data(), qint64(bytes.size()));
}

inline QByteArray readLog() {
    QFile f(kLog);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no log>");
}

inline QByteArray record(const QString& test, const QString& grade) {
    const QString date = appkit::logDate(QLocale::system(), QDate::currentDate());
    const QString text = QStringLiteral("Протеститрованный: Иванов     Иван\r\n") + QStringLiteral("Название теста: ") +
                         test + QStringLiteral("\r\nОценка за тест: ") + grade + QStringLiteral("\r\nДата сдачи: ") +
                         date + QStringLiteral("\r\n\r\n");
    const std::string bytes = appkit::toCp1251(text);
    return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

// The menu item at a path of captions, as the student sees them.
inline QAction* menuItem(const QStringList& path) {
    QList<QAction*> level = Form1->MainMenu1->actions();
    QAction* found = nullptr;
    for (const QString& caption : path) {
        found = nullptr;
        for (QAction* a : level)
            if (shownCaption(a->text()) == caption) found = a;
        if (!found) return nullptr;
        level = found->menu() ? found->menu()->actions() : QList<QAction*>{};
    }
    return found;
}

inline QList<QRadioButton*> visibleOptions() {
    QList<QRadioButton*> shown;
    for (QRadioButton* b : Form1->client()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
        if (!b->isHidden()) shown << b;
    std::sort(shown.begin(), shown.end(), [](QRadioButton* a, QRadioButton* b) { return a->y() < b->y(); });
    return shown;
}

inline QRadioButton* option(const QString& caption) {
    for (QRadioButton* b : visibleOptions())
        if (b->text() == caption) return b;
    return nullptr;
}

// Rounded to the nearest integer, an exact half to the even neighbour.
inline int halfEven(int twice) {
    const int half = twice / 2;
    return (twice % 2 != 0 && half % 2 != 0) ? half + 1 : half;
}

inline void signIn() {
    Form3->show();
    Form3->Edit1->setText(QStringLiteral("Иванов"));
    Form3->Edit2->setText(QStringLiteral("Иван"));
    QTest::mouseClick(Form3->Button1, Qt::LeftButton);
    QVERIFY(Form1->isVisible());
    QVERIFY(QTest::qWaitFor([] { return Form1->isMaximized() && Form1->clientWidth() > 1024; }, 2000));
}

// General bank: question q has its right answer at option ((q - 1) % 3) + 1.
inline QString generalQuestion(int q) {
    return q == 1 ? QStringLiteral(
                        "Логика — это наука о формах и законах правильного мышления, "
                        "которая изучает понятия, суждения и умозаключения: верно ли это?")
                  : QStringLiteral("Вопрос %1").arg(q);
}
inline QString generalOption(int q, int j) {
    return QStringLiteral("Ответ %1.%2").arg(q).arg(j);
}
inline int generalRight(int q) {
    return (q - 1) % 3 + 1;
}

// How the student answers question q in the whole-test runs: within the
// delay the last choice counts, so wrong-right scores and right-wrong does
// not; then right up to question 13 and wrong after, 12 of 25 in all.
inline QList<int> generalChoices(int q) {
    const int right = generalRight(q);
    const int wrong = right % 3 + 1;
    if (q == 1) return {wrong, right};
    if (q == 2) return {right, wrong};
    return {q <= 13 ? right : wrong};
}

inline void writeGeneralBank() {
    QStringList lines;
    for (int q = 1; q <= 25; ++q)
        lines << generalQuestion(q) << generalOption(q, generalRight(q)) << generalOption(q, 1) << generalOption(q, 2)
              << generalOption(q, 3) << QString();
    writeBank(QStringLiteral("Общий тест.txt"), lines);
}

inline const QStringList& judgmentKinds() {
    static const QStringList kinds = {QStringLiteral("Общеутвердительное"), QStringLiteral("Частноутвердительное"),
                                      QStringLiteral("Общеотрицательное"), QStringLiteral("Частноотрицательное")};
    return kinds;
}

// Statement texts and answers per question; question 2 has two statements.
using Statements = QList<QList<QPair<QString, QString>>>;
inline Statements writeJudgmentBank() {
    const QStringList& kinds = judgmentKinds();
    const Statements statements = {
        {{QStringLiteral("Все металлы электропроводны"), kinds[0]}},
        {{QStringLiteral("Некоторые птицы не летают"), kinds[3]}, {QStringLiteral("Ни один кит не рыба"), kinds[2]}},
        {{QStringLiteral("Некоторые студенты отличники"), kinds[1]}},
        {{QStringLiteral("Ни одна планета не звезда"), kinds[2]}},
        {{QStringLiteral("Всякий квадрат есть ромб"), kinds[0]}},
        {{QStringLiteral("Некоторые книги не интересны"), kinds[3]}},
    };
    QStringList lines{QStringLiteral("6")};
    for (int q = 1; q <= 6; ++q) {
        lines << QStringLiteral("Определите вид") << QStringLiteral(" суждения %1:").arg(q) << QStringLiteral("-");
        lines << QString::number(statements[q - 1].size());
        for (const auto& s : statements[q - 1]) lines << s.first + QLatin1Char('.') + s.second;
        lines << QStringLiteral("4") << kinds << QString();
    }
    writeBank(QStringLiteral("Суждение_Вариант№1.txt"), lines);
    return statements;
}

// The option the student picks in the judgment runs: every statement right
// except the one of question 5, which gives «отлично».
inline QString judgmentPick(int q, const QString& answer) {
    return q == 5 ? judgmentKinds()[1] : answer;
}

}  // namespace runs
