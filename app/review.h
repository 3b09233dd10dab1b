// The review of a finished test: every question in order with the student's
// choice and the right answer, the wrong ones marked, a summary line, and
// from each question the section of the theory that explains it.
#pragma once

#include <QWidget>

#include "core/answers.h"

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class ReviewWindow : public QWidget {
    Q_OBJECT
public:
    explicit ReviewWindow(QWidget* parent = nullptr);

    // Fills the window with a test's answers, shows it and gives the list
    // the focus on its first question.
    void showAnswers(const tutor::TestAnswers& answers);
    // The theory window at the section of the question or statement selected.
    void OpenTheory();

    static QString SummaryText(const tutor::TestAnswers& answers);

    QLabel* summary() const { return summary_; }
    QTreeWidget* list() const { return list_; }
    QPushButton* theoryButton() const { return theory_; }
    QPushButton* closeButton() const { return close_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QTreeWidgetItem* addRow(QTreeWidgetItem* parent, const QStringList& cells, const QString& spoken, int mark,
                            const QString& question, const QString& answer);

    QLabel* summary_ = nullptr;
    QTreeWidget* list_ = nullptr;
    QLabel* hint_ = nullptr;
    QPushButton* theory_ = nullptr;
    QPushButton* close_ = nullptr;
};
