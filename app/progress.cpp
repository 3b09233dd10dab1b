#include "app/progress.h"

#include "layout/screenfit.h"

namespace {

constexpr int kPadding = 2;

QFont lineFont()
{
    return screenfit::pixelFont(QStringLiteral("Times New Roman"), 16, true);
}

QString keys(int options)
{
    if (options <= 1)
        return QStringLiteral("клавиша 1");
    if (options >= 10)
        return QStringLiteral("клавиши 1–9, 0");
    return QStringLiteral("клавиши 1–%1").arg(options);
}

}  // namespace

QString ProgressText(const tutor::RunProgress& p)
{
    const QString where = p.topic ? QStringLiteral("Задача %1 из %2 · утверждение %3 из %4")
                                        .arg(p.question)
                                        .arg(p.questions)
                                        .arg(p.statement)
                                        .arg(p.statements)
                                  : QStringLiteral("Вопрос %1 из %2").arg(p.question).arg(p.questions);
    return where + QStringLiteral(" · ответ: ") + keys(p.options);
}

ProgressLine::ProgressLine(QWidget* viewport)
    : QLabel(viewport)
{
    setObjectName(QStringLiteral("ProgressLine"));
    setFont(lineFont());
    setContentsMargins(8, kPadding, 8, kPadding);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setTextFormat(Qt::PlainText);
    // Opaque, in the window's own face: nothing beneath needs repainting.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Button));
    pal.setColor(QPalette::WindowText, pal.color(QPalette::ButtonText));
    setPalette(pal);
    setAccessibleDescription(QStringLiteral("Ход теста"));
    hide();
}

int ProgressLine::lineHeight()
{
    return QFontMetrics(lineFont()).height() + 2 * kPadding;
}

void ProgressLine::place()
{
    const QWidget* view = parentWidget();
    const int h = lineHeight();
    setGeometry(0, view->height() - h, view->width(), h);
}

void ProgressLine::showProgress(const tutor::RunProgress& progress)
{
    // setText tells a screen reader of the new name.
    setText(ProgressText(progress));
    if (isHidden()) {
        place();
        raise();
        show();
    }
}
