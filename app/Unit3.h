// The registration window: the student's surname and first name.
#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

class TForm3 : public QWidget {
    Q_OBJECT
public:
    explicit TForm3(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Image1 = nullptr;
    QLineEdit* Edit1 = nullptr;  // surname: the student identity is read from here at each write
    QLineEdit* Edit2 = nullptr;  // first name
    QPushButton* Button1 = nullptr;

    void Button1Click();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
};

extern TForm3* Form3;
