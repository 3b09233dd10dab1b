// The progress line at the bottom of the main window while a test runs:
// where the student is and which keys answer.
#pragma once

#include <QStaticText>
#include <QString>
#include <QWidget>

#include <vector>

#include "core/view.h"

// «Вопрос 3 из 25 · ответ: клавиши 1–3», «Задача 2 из 6 · утверждение 4 из 5 · ответ: клавиши 1–5».
QString ProgressText(const tutor::RunProgress& progress);

// Lies over the bottom of the client area's view rather than beside it, so
// the view keeps its size: the background, the scroll bars and every text
// and button stay where they are. A screen reader finds it as a status bar
// named by its text.
class ProgressLine : public QWidget {
    Q_OBJECT
public:
    explicit ProgressLine(QWidget* viewport);
    void showProgress(const tutor::RunProgress& progress);
    QString text() const { return text_; }
    // Along the bottom edge of the view.
    void place();
    static int lineHeight();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The text in runs of digits and of the rest, each laid out once: from
    // one question to the next only the numbers change, and only they are
    // laid out and drawn again.
    struct Run {
        QString text;
        QStaticText laidOut;
        int x = 0, width = 0;
    };
    void setText(const QString& text);

    QString text_;
    std::vector<Run> runs_;
};
