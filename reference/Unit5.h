// The theory window: the fixed table of contents beside the theory text,
// reloaded from its file each time the window is shown.
#pragma once

#include <QString>
#include <QWidget>

#include <array>

class QAction;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTextBlock;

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
    QLineEdit* Edit1;  // the find field, above the text while it is open

    void FormShow();

    // The contents entries in the order of their numbers.
    const std::array<QLabel*, 10>& contents() const { return contents_; }
    // Puts the heading of the entry's section at the top of the text box.
    void GoToSection(QLabel* entry);
    // Shows the window (as "Теория" does) at the section that best explains
    // a question with its right answer; where none does, as it was.
    void ShowPassage(const QString& question, const QString& answer);

    void OpenFind();
    void CloseFind();
    void FindNext();
    void FindPrevious();

    // Steps of 2 pixels from the window's 11-pixel font.
    int zoomStep() const { return zoomStep_; }
    void Zoom(int steps);
    void ZoomReset();

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void goTo(const QTextBlock& heading);
    void find(bool backward);
    void setZoom(int step);

    // Memo1's text with line breaks as in the loaded text.
    QString boxText() const;

    // What was last put into Memo1; with the document's modified flag it
    // tells whether the box still holds it, without reading the box back.
    QString shownText_;
    // Memo1 is still empty: shownText_ goes in when the window is first shown.
    bool memoPending_ = true;
    std::array<QLabel*, 10> contents_{};
    QAction* closeFind_ = nullptr;  // Esc, while the find field is open
    int zoomStep_ = 0;
    int wheelDelta_ = 0;  // wheel turn not yet a whole step
};

extern TForm5* Form5;
