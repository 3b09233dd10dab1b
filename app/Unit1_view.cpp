// The main window as the test runs see it: the question labels, the option
// buttons made fresh for each question, the timers, the boxes, the student.
#include "app/Unit1.h"

#include <QDate>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>
#include <QScrollArea>

#include <stdexcept>

#include "app/Unit3.h"
#include "app/progress.h"
#include "app/review.h"
#include "app/system.h"
#include "layout/geometry.h"

namespace {

constexpr int kOptionButtonHeight = layout::kOptionButtonHeight;
constexpr QColor kOptionFace(255, 255, 0);

// A caption as a screen reader should speak it: "&" marks the underlined
// letter and is not said, "&&" stands for one "&".
QString spoken(const QString& caption) {
    QString out;
    out.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&' && ++i >= caption.size()) break;
        out += caption[i];
    }
    return out;
}

}  // namespace

void TForm1::setOptionStyle(QWidget* widget) {
    widget->setFont(screenfit::optionButtonFont());
    QPalette pal = widget->palette();
    pal.setColor(QPalette::Button, kOptionFace);  // the radio's background role
    pal.setColor(QPalette::WindowText, Qt::black);
    pal.setColor(QPalette::ButtonText, Qt::black);
    widget->setPalette(pal);
}

QRadioButton* TForm1::NewOptionButton(QWidget* parent, int left, int top, int width, const QString& caption) {
    auto* button = new appkit::OptionButton(caption, parent);
    // On the client area a button inherits the style, which costs less than
    // resolving a font and a palette of its own for every button.
    const QPalette& inherited = parent->palette();
    if (parent->font() != screenfit::optionButtonFont() || inherited.color(QPalette::Button) != kOptionFace ||
        inherited.color(QPalette::WindowText) != Qt::black || inherited.color(QPalette::ButtonText) != Qt::black)
        setOptionStyle(button);
    button->setAutoFillBackground(true);
    button->setChecked(false);
    button->setGeometry(left, top, width, kOptionButtonHeight);
    button->show();
    return button;
}

void TForm1::createOptionButton(int slot, int left, int top, int width, const std::string& caption,
                                tutor::ClickHandler handler) {
    if (slot < 1 || slot > tutor::kMaxOptionButtons) throw std::out_of_range("option button slot out of range");
    if (OptionButtons[slot]) retire(OptionButtons[slot]);
    QRadioButton* button = NewOptionButton(client_, left, top, width, appkit::fromCp1251(caption));
    button->setObjectName(QStringLiteral("OptionButton%1").arg(slot));
    // Said after the option's caption, so the question is heard with the
    // option that takes the focus.
    QString about = Label1->accessibleName();
    if (Label2->isVisibleTo(client_)) about += QLatin1Char('\n') + Label2->accessibleName();
    button->setAccessibleDescription(about);
    OptionButtons[slot] = button;
    // The keyboard starts on the first option: arrows move, Space checks.
    if (slot == 1) button->setFocus(Qt::OtherFocusReason);

    // Whatever checks the button answers: a click, a key, an arrow, or a
    // screen reader's toggle, which emits no click. Checking the button
    // already checked emits nothing, so it does nothing.
    connect(button, &QAbstractButton::toggled, this, [this, button, slot, handler](bool checked) {
        if (!checked || OptionButtons[slot] != button) return;
        appkit::guarded([this, slot, handler] {
            if (handler == tutor::ClickHandler::RadClick) runs_.RadClick(slot);
            else runs_.RadClick2(slot);
        });
    });
}

void TForm1::hideOptionButton(int slot) {
    if (slot >= 1 && slot <= tutor::kMaxOptionButtons && OptionButtons[slot]) retire(OptionButtons[slot]);
}

void TForm1::retire(QRadioButton* button) {
    // A hidden button stays hidden and lives to the end; off the client area
    // it is no longer walked by every click (the radio group) and every
    // layout of the client area, which would grow with each question taken.
    // A focused button lets the focus go rather than pass it on to the next
    // old option, which a screen reader would announce on its way out; the
    // next question's first option takes it.
    if (button->hasFocus()) button->clearFocus();
    button->hide();
    if (button->parentWidget() != retired_) button->setParent(retired_);
}

bool TForm1::optionButtonChecked(int slot) const {
    if (slot < 1 || slot > tutor::kMaxOptionButtons || !OptionButtons[slot]) return false;
    return OptionButtons[slot]->isChecked();
}

appkit::AutoLabel* TForm1::label(tutor::LabelId id) const {
    return id == tutor::LabelId::Label1 ? Label1 : Label2;
}

appkit::TickTimer* TForm1::timer(tutor::TimerId id) const {
    return id == tutor::TimerId::Timer1 ? Timer1 : Timer2;
}

void TForm1::setLabelCaption(tutor::LabelId id, const std::string& caption) {
    appkit::AutoLabel* l = label(id);
    l->setCaption(appkit::fromCp1251(caption));
    l->setAccessibleName(spoken(l->caption()));
}

void TForm1::setLabelWidth(tutor::LabelId id, int width) {
    appkit::AutoLabel* l = label(id);
    l->resize(width, l->height());
}

int TForm1::labelWidth(tutor::LabelId id) const {
    return label(id)->width();
}

void TForm1::setLabelLeft(tutor::LabelId id, int left) {
    appkit::AutoLabel* l = label(id);
    l->move(left, l->y());
}

void TForm1::setLabelVisible(tutor::LabelId id, bool visible) {
    label(id)->setVisible(visible);
}

void TForm1::setDiagramVisible(bool visible) {
    Image2->setVisible(visible);
}

int TForm1::clientWidth() const {
    return scroll_->viewport()->width();
}

void TForm1::setTimerEnabled(tutor::TimerId id, bool enabled) {
    timer(id)->setEnabled(enabled);
}

int TForm1::timerTag(tutor::TimerId id) const {
    return timer(id)->tag();
}

void TForm1::setTimerTag(tutor::TimerId id, int tag) {
    timer(id)->setTag(tag);
}

void TForm1::showResultBox(tutor::BoxKind kind, const std::string& text) {
    appkit::showMessageDialog(
        kind == tutor::BoxKind::Warning ? appkit::DialogKind::Warning : appkit::DialogKind::Information,
        appkit::fromCp1251(text));
}

void TForm1::showSaveFailure(const std::string& message) {
    // The box the program shows for any error, and then the test goes on to its grade.
    appkit::showErrorBox(QString::fromUtf8(message));
}

std::string TForm1::studentSurname() const {
    return Form3 ? appkit::toCp1251(Form3->Edit1->text()) : std::string();
}

std::string TForm1::studentFirstName() const {
    return Form3 ? appkit::toCp1251(Form3->Edit2->text()) : std::string();
}

std::string TForm1::currentDate() const {
    return appkit::toCp1251(appkit::logDate(LogDateLocale(), QDate::currentDate()));
}

void TForm1::showProgress(const tutor::RunProgress& progress) {
    const bool appears = progress_->isHidden();
    progress_->showProgress(progress);
    if (appears) fitClientArea();
}

void TForm1::hideProgress() {
    if (progress_->isHidden()) return;
    progress_->hide();
    fitClientArea();
}

void TForm1::showReview(const tutor::TestAnswers& answers) {
    if (!review_) review_ = new ReviewWindow(this);
    N8->setEnabled(true);
    review_->showAnswers(answers);
}
