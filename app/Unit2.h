// The loading screen shown at start, before the registration window.
#pragma once

#include <QWidget>

#include "appkit.h"

class QLabel;
class QProgressBar;

class TAboutBox : public QWidget {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);

    QLabel* Label1;
    QLabel* Image1;
    QProgressBar* ProgressBar1;
    appkit::TickTimer* Timer1;

    void FormCreate();
    void Timer1Timer();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void StepIt();
};

extern TAboutBox* AboutBox;
