#include "app/Unit3.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>

#include "app/Unit1.h"
#include "appkit/appkit.h"

TForm3* Form3 = nullptr;

TForm3::TForm3(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setWindowTitle(QStringLiteral("Регистрация"));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    setAutoFillBackground(true);
    setFont(screenfit::pixelFont(QStringLiteral("MS Sans Serif"), 11, false));
    setFixedSize(347, 216);
    move(344, 153);

    const QFont labelFont = screenfit::pixelFont(QStringLiteral("Times New Roman"), 21, true);
    Label1 = appkit::fixedLabel(this, "Label1", QStringLiteral("Фамилия"), {16, 16, 91, 24}, labelFont, Qt::red);
    Label2 = appkit::fixedLabel(this, "Label2", QStringLiteral("Имя"), {16, 80, 41, 24}, labelFont, Qt::red);
    Image1 = appkit::fixedPicture(this, "Image1", QStringLiteral(":/icon.png"), {224, 56, 49, 57});
    Image1->setAccessibleName(QStringLiteral("Значок программы"));

    QPalette field = palette();
    field.setColor(QPalette::Base, Qt::white);
    field.setColor(QPalette::Text, Qt::black);

    // Empty at start, so nobody logs a test under a sample name by clicking through.
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setPalette(field);
    Edit1->setGeometry(40, 48, 121, 21);

    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setPalette(field);
    Edit2->setGeometry(40, 112, 121, 21);
    // Screen readers name each field by the label above it.
    Edit1->setAccessibleName(Label1->text());
    Edit2->setAccessibleName(Label2->text());

    Button1 = new QPushButton(QStringLiteral("Зарегестрироваться"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setFont(screenfit::pixelFont(QStringLiteral("Times New Roman"), 19, true));
    Button1->setGeometry(16, 160, 313, 33);
    // Not a default button: Enter in a field does nothing, while Enter on
    // the focused button presses it (this is no QDialog, so auto-default
    // only affects the focused button itself).
    Button1->setAutoDefault(true);
    Button1->setDefault(false);
    connect(Button1, &QPushButton::clicked, this, [this] { appkit::guarded([this] { Button1Click(); }); });

    setTabOrder(Edit1, Edit2);
    setTabOrder(Edit2, Button1);
}

void TForm3::Button1Click() {
    if (Edit1->text().isEmpty() || Edit2->text().isEmpty()) {
        appkit::showPlainMessage(QStringLiteral("Регистрируйся!"));
        return;
    }
    hide();
    Form1->showMaximized();
}

void TForm3::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    Edit1->setFocus(Qt::OtherFocusReason);
    Edit1->selectAll();
}

void TForm3::closeEvent(QCloseEvent* event) {
    // Only the close box gets here (the button hides the window): with no
    // other window on screen the program ends instead of lingering unseen.
    QCoreApplication::exit(0);
    event->accept();
}
