// The progress line at the bottom of the main window while a test runs:
// where the student is and which keys answer.
#pragma once

#include <QLabel>
#include <QString>

#include "core/view.h"

// «Вопрос 3 из 25 · ответ: клавиши 1–3», «Задача 2 из 6 · утверждение 4 из 5 · ответ: клавиши 1–5».
QString ProgressText(const tutor::RunProgress& progress);

// Lies over the bottom of the client area's view rather than beside it, so
// the view keeps its size: the background, the scroll bars and every text
// and button stay where they are.
class ProgressLine : public QLabel {
    Q_OBJECT
public:
    explicit ProgressLine(QWidget* viewport);
    void showProgress(const tutor::RunProgress& progress);
    // Along the bottom edge of the view.
    void place();
    static int lineHeight();
};
