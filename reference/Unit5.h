// The theory window: the fixed table of contents beside the theory text,
// reloaded from its file each time the window is shown.
#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QPlainTextEdit;

class TForm5 : public QWidget {
    Q_OBJECT
public:
    explicit TForm5(QWidget* parent = nullptr);

    // Runs on every change from hidden to shown, before the window is visible.
    void setVisible(bool visible) override;

    QLabel* Label11;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label7;
    QLabel* Label8;
    QLabel* Label9;
    QLabel* Label6;
    QLabel* Label10;
    QLabel* Label5;
    QLabel* Label12;
    QLabel* Label13;
    QLabel* Label14;
    QLabel* Image1;
    QPlainTextEdit* Memo1;

    void FormShow();

protected:
    void changeEvent(QEvent* event) override;

private:
    // Memo1's text with line breaks as in the loaded text.
    QString boxText() const;

    // What was last put into Memo1; with the document's modified flag it
    // tells whether the box still holds it, without reading the box back.
    QString shownText_;
};

extern TForm5* Form5;
