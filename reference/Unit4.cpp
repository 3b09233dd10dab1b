/*
 * Builds a small black window of fixed size with red text lines and the program icon, all in one
 * constructor. The labels sit at fixed pixel positions, with no layout to move them, and an action
 * on the window closes it by key.
 */
#include "reference/Unit4.h"

#include "appkit/appkit.h"

#include <QAction>
#include <QLabel>

// Stays null until other code assigns it; the constructor does not.
TForm4* Form4 = nullptr;

// CustomizeWindowHint drops the default title bar buttons, so only the title and the close button
// remain.
TForm4::TForm4(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(QStringLiteral("О программе"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    move(326, 143);
    // The size must hold the rectangles below: the lowest label ends at 200 + 22 = 222 of 235
    // pixels.
    setFixedSize(263, 235);

    const QFont font = screenfit::pixelFont(QStringLiteral("Times New Roman"), 19, true);
    Label1 =
        appkit::fixedLabel(this, "Label1", QStringLiteral("Учебное пособие по логике"), {8, 8, 241, 22}, font, Qt::red);
    Image1 = appkit::fixedPicture(this, "Image1", QStringLiteral(":/icon.png"), {96, 40, 57, 57});
    Image1->setAccessibleName(QStringLiteral("Значок программы"));
    Label2 = appkit::fixedLabel(this, "Label2", QStringLiteral("версия 0.1"), {80, 104, 89, 22}, font, Qt::red);
    Label4 = appkit::fixedLabel(this, "Label4", QStringLiteral("2026, мастерская"), {48, 136, 149, 22}, font, Qt::red);
    Label3 = appkit::fixedLabel(this, "Label3", QStringLiteral("кафедра логики"), {32, 168, 189, 22}, font, Qt::red);
    Label5 = appkit::fixedLabel(this, "Label5", QStringLiteral("logic-tutor@example.org"), {24, 200, 217, 22}, font,
                                Qt::red);

    // Esc closes it, as it closes a dialog box.
    auto* close = new QAction(this);
    close->setShortcut(Qt::Key_Escape);
    close->setShortcutContext(Qt::WindowShortcut);
    connect(close, &QAction::triggered, this, &QWidget::close);
    // The shortcut works only once the action belongs to a widget.
    addAction(close);
}
