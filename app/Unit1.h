// The main window: the menu, and the controls the test runs are shown on.
#pragma once

#include <QMainWindow>

#include <string>

#include "appkit/appkit.h"
#include "core/runs.h"
#include "core/view.h"

class ProgressLine;
class ReviewWindow;
class QAction;
class QLabel;
class QMenu;
class QRadioButton;
class QScrollArea;

class TForm1 : public QMainWindow, public tutor::RunView {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);

    // Controls, named as laid out.
    appkit::StretchedPicture* Image1 = nullptr;
    appkit::AutoLabel* Label1 = nullptr;
    appkit::AutoLabel* Label2 = nullptr;
    appkit::LazyPicture* Image2 = nullptr;
    appkit::TickTimer* Timer1 = nullptr;
    appkit::TickTimer* Timer2 = nullptr;
    QMenuBar* MainMenu1 = nullptr;
    QAction* N1 = nullptr;  // "Теория", a command on the bar
    QMenu* N2 = nullptr;
    QAction* N3 = nullptr;
    QMenu* N4 = nullptr;
    QAction* N11 = nullptr;
    QAction* N21 = nullptr;
    QMenu* N5 = nullptr;
    QAction* N12 = nullptr;
    QAction* N22 = nullptr;
    QAction* N8 = nullptr;  // "Разбор последнего теста", once a test has reached its grade
    QMenu* N6 = nullptr;
    QAction* N7 = nullptr;

    // The widget the controls stand on (inside the scrolling client area).
    QWidget* client() const { return client_; }
    QScrollArea* scrollArea() const { return scroll_; }
    QRadioButton* optionButton(int slot) const { return OptionButtons[slot]; }
    tutor::TestRuns& runs() { return runs_; }
    ProgressLine* progressLine() const { return progress_; }
    // Made when first needed; null before.
    ReviewWindow* reviewWindow() const { return review_; }

    void N1Click();
    void N3Click();
    void N7Click();
    void N8Click();
    void N11Click();
    void N21Click();
    void N12Click();
    void N22Click();
    void Timer1Timer();
    void Timer2Timer();
    void FormClose();
    // With a test under way, asks whether to abandon it; true when there is
    // none or the student says «Да».
    bool MayLeaveTest();

    // Every option button is made here, with the one fixed style.
    static QRadioButton* NewOptionButton(QWidget* parent, int left, int top, int width, const QString& caption);
    // The option buttons' font and colours, given to a widget that holds them.
    static void setOptionStyle(QWidget* widget);

    // tutor::RunView
    void setLabelCaption(tutor::LabelId label, const std::string& caption) override;
    void setLabelWidth(tutor::LabelId label, int width) override;
    int labelWidth(tutor::LabelId label) const override;
    void setLabelLeft(tutor::LabelId label, int left) override;
    void setLabelVisible(tutor::LabelId label, bool visible) override;
    void setDiagramVisible(bool visible) override;
    int clientWidth() const override;
    void createOptionButton(int slot, int left, int top, int width, const std::string& caption,
                            tutor::ClickHandler handler) override;
    void hideOptionButton(int slot) override;
    bool optionButtonChecked(int slot) const override;
    void setTimerEnabled(tutor::TimerId timer, bool enabled) override;
    int timerTag(tutor::TimerId timer) const override;
    void setTimerTag(tutor::TimerId timer, int tag) override;
    void showResultBox(tutor::BoxKind kind, const std::string& text) override;
    void showSaveFailure(const std::string& message) override;
    std::string studentSurname() const override;
    std::string studentFirstName() const override;
    std::string currentDate() const override;
    void showProgress(const tutor::RunProgress& progress) override;
    void hideProgress() override;
    void showReview(const tutor::TestAnswers& answers) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void StartTopic(const tutor::TopicVariant& variant);
    appkit::AutoLabel* label(tutor::LabelId id) const;
    appkit::TickTimer* timer(tutor::TimerId id) const;
    void fitClientArea();
    void retire(QRadioButton* button);

    QScrollArea* scroll_ = nullptr;
    ProgressLine* progress_ = nullptr;
    ReviewWindow* review_ = nullptr;
    QWidget* client_ = nullptr;
    QWidget* retired_ = nullptr;  // hidden; holds the option buttons of earlier questions
    bool fitting_ = false;
    bool refit_ = false;
    QSize restoredSize_;
    QRadioButton* OptionButtons[tutor::kMaxOptionButtons + 1] = {};  // 1-based
    tutor::TestRuns runs_;
};

extern TForm1* Form1;
