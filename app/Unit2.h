// The loading screen shown at start, before the registration window.
#pragma once

#include <QWidget>

#include "appkit/appkit.h"

class QLabel;

class TAboutBox : public QWidget {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QLabel* Image1 = nullptr;
    appkit::ProgressBar* ProgressBar1 = nullptr;
    appkit::TickTimer* Timer1 = nullptr;

    // Called at the end of the constructor, so the ticks count from construction, not from the
    // moment the window is first shown.
    void FormCreate();
    void Timer1Timer();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void StepIt();
};

extern TAboutBox* AboutBox;
