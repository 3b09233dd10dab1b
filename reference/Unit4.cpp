#include "Unit4.h"

#include "appkit.h"

#include <QLabel>
#include <QPixmap>

TForm4* Form4 = nullptr;

namespace {

QLabel* makeLabel(QWidget* form, const char* name, const QString& caption, QRect bounds)
{
    auto* label = new QLabel(caption, form);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(appkit::pixelFont(QStringLiteral("Times New Roman"), 19, true));
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, Qt::red);
    label->setPalette(pal);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The bounds were laid out for the original face; never clip a wider substitute.
    label->setGeometry(bounds.united(QRect(bounds.topLeft(), label->sizeHint())));
    return label;
}

}  // namespace

TForm4::TForm4(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(QStringLiteral("О программе"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    move(326, 143);
    setFixedSize(263, 235);

    Label1 = makeLabel(this, "Label1", QStringLiteral("Учебное пособие по логике"), {8, 8, 241, 22});
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(96, 40, 57, 57);
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image1->setPixmap(QPixmap(QStringLiteral(":/icon.png")));
    Label2 = makeLabel(this, "Label2", QStringLiteral("версия 0.1"), {80, 104, 89, 22});
    Label4 = makeLabel(this, "Label4", QStringLiteral("2026, мастерская"), {48, 136, 149, 22});
    Label3 = makeLabel(this, "Label3", QStringLiteral("кафедра логики"), {32, 168, 189, 22});
    Label5 = makeLabel(this, "Label5", QStringLiteral("logic-tutor@example.org"), {24, 200, 217, 22});
}
