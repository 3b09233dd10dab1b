#include "Unit5.h"

#include "appkit.h"
#include "theorytext.h"

#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>

TForm5* Form5 = nullptr;

namespace {

const char kTheoryFile[] = "ЛОГИКА_общая теория.txt";
constexpr QPoint kRestoredPos(345, 164);
constexpr QSize kRestoredSize(827, 642);

}  // namespace

TForm5::TForm5(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("Form5"));
    setWindowTitle(QStringLiteral("Теория"));
    setWindowIcon(QIcon(QStringLiteral(":/icon.png")));
    setFont(appkit::pixelFont(QStringLiteral("MS Sans Serif"), 11, false));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);
    // The frame is unknown before the window manager maps the window, so
    // the restored size is given to the client area.
    move(kRestoredPos);
    resize(kRestoredSize);

    const QFont heading = appkit::pixelFont(QStringLiteral("Times New Roman"), 19, true);
    const QFont entry = appkit::pixelFont(QStringLiteral("Times New Roman"), 16, true);
    const QFont mark = appkit::pixelFont(QStringLiteral("MS Sans Serif"), 32, true);

    Label11 = appkit::fixedLabel(this, "Label11", QStringLiteral("Содержание :"), {16, 24, 117, 22}, heading, Qt::red);
    Label1 = appkit::fixedLabel(this, "Label1", QStringLiteral("1. Логика как наука"), {40, 64, 145, 19}, entry, Qt::red);
    Label2 = appkit::fixedLabel(this, "Label2", QStringLiteral("2. Основные законы логики"), {40, 104, 203, 19}, entry, Qt::red);
    Label3 = appkit::fixedLabel(this, "Label3", QStringLiteral("3. Понятие"), {40, 144, 79, 19}, entry, Qt::red);
    Label4 = appkit::fixedLabel(this, "Label4", QStringLiteral("4. Суждение"), {40, 184, 89, 19}, entry, Qt::red);
    Label7 = appkit::fixedLabel(this, "Label7", QStringLiteral("5. Дедуктивное умозаключение"), {40, 224, 229, 19}, entry, Qt::red);
    Label8 = appkit::fixedLabel(this, "Label8", QStringLiteral("6. Виды дедуктивных умозаключений"), {40, 264, 277, 19}, entry, Qt::red);
    Label9 = appkit::fixedLabel(this, "Label9", QStringLiteral("7. Индуктивные умозаключения"), {40, 304, 237, 19}, entry, Qt::red);
    Label6 = appkit::fixedLabel(this, "Label6", QStringLiteral("8. Доказательство"), {40, 344, 131, 19}, entry, Qt::red);
    Label10 = appkit::fixedLabel(this, "Label10", QStringLiteral("9. Общие требования к спору"), {40, 384, 210, 19}, entry, Qt::red);
    Label5 = appkit::fixedLabel(this, "Label5", QStringLiteral("10. Аналогия"), {40, 424, 94, 19}, entry, Qt::red);
    Label12 = appkit::fixedLabel(this, "Label12", QStringLiteral("?"), {152, 472, 19, 37}, mark, Qt::red);
    Label13 = appkit::fixedLabel(this, "Label13", QStringLiteral("?"), {216, 536, 19, 37}, mark, Qt::red);
    Label14 = appkit::fixedLabel(this, "Label14", QStringLiteral("?"), {88, 536, 19, 37}, mark, Qt::red);

    Image1 = appkit::fixedPicture(this, "Image1", QStringLiteral(":/icon.png"), {136, 552, 49, 57});
    Image1->setAccessibleName(QStringLiteral("Значок программы"));

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(336, 16, 673, 657);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    QPalette box = Memo1->palette();
    box.setColor(QPalette::Base, Qt::white);
    box.setColor(QPalette::Text, Qt::black);
    Memo1->setPalette(box);
    shownText_ = QStringLiteral("Memo1");
    Memo1->setPlainText(shownText_);
    setFocusProxy(Memo1);

    setWindowState(Qt::WindowMaximized);
}

void TForm5::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    appkit::placeWhenRestored(this, event, kRestoredPos, kRestoredSize);
}

void TForm5::setVisible(bool visible)
{
    if (visible && !isVisible()) {
        appkit::guarded([this] { FormShow(); });
        Memo1->setFocus();
    }
    QWidget::setVisible(visible);
}

QString TForm5::boxText() const
{
    // The raw text, as toPlainText() would turn a no-break space into a space.
    QString raw = Memo1->document()->toRawText();
    raw.replace(QChar::ParagraphSeparator, u'\n');
    return raw;
}

void TForm5::FormShow()
{
    if (!tutor::theoryFileExists(kTheoryFile))
        return;
    const std::vector<std::string> lines = tutor::loadTheoryLines(kTheoryFile);
    std::string joined;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i)
            joined += '\n';
        joined += lines[i];
    }
    const QString text = appkit::fromCp1251(joined);
    // An edited box may have been edited back to the same text.
    if (Memo1->document()->isModified() ? text == boxText() : text == shownText_)
        return;
    shownText_ = text;
    // setPlainText also clears the modified flag, puts the caret at the
    // start and scrolls to the top.
    Memo1->setPlainText(text);
}
