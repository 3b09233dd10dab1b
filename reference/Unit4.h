// The about window: program name, icon, version, credit and contact lines.
#pragma once

#include <QWidget>

class QLabel;

class TForm4 : public QWidget {
    Q_OBJECT
public:
    explicit TForm4(QWidget* parent = nullptr);

    QLabel* Label1;
    QLabel* Image1;
    QLabel* Label2;
    QLabel* Label4;
    QLabel* Label3;
    QLabel* Label5;
};

extern TForm4* Form4;
