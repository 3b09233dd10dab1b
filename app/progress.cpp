/*
 * Formats the state of a running test as one sentence and paints it in a strip along the bottom
 * edge of the parent widget. showProgress hands the sentence to setText, which cuts it into runs,
 * matches them by index against the runs already held and marks only the changed rectangles for
 * repainting. paintEvent then draws just the runs that touch the exposed area. The first call that
 * finds the strip hidden also places, raises and shows it.
 */
#include "app/progress.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>

#include <cmath>

#include "layout/screenfit.h"

namespace {

constexpr int kPadding = 2;
constexpr int kIndent = 8;

QFont lineFont() {
    return screenfit::pixelFont(QStringLiteral("Times New Roman"), 16, true);
}

// Ten options are answered with 1 to 9 and then 0, so 3 gives "1–3" while 10 or more gives "1–9,
// 0".
QString keys(int options) {
    if (options <= 1) return QStringLiteral("клавиша 1");
    if (options >= 10) return QStringLiteral("клавиши 1–9, 0");
    return QStringLiteral("клавиши 1–%1").arg(options);
}

// Null leaves objects of other classes to whatever interface Qt would otherwise give them.
QAccessibleInterface* statusBar(const QString& className, QObject* object) {
    if (className == QLatin1String("ProgressLine") && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::StatusBar);
    return nullptr;
}

}  // namespace

QString ProgressText(const tutor::RunProgress& p) {
    const QString where = p.topic ? QStringLiteral("Задача %1 из %2 · утверждение %3 из %4")
                                        .arg(p.question)
                                        .arg(p.questions)
                                        .arg(p.statement)
                                        .arg(p.statements)
                                  : QStringLiteral("Вопрос %1 из %2").arg(p.question).arg(p.questions);
    return where + QStringLiteral(" · ответ: ") + keys(p.options);
}

ProgressLine::ProgressLine(QWidget* viewport) : QWidget(viewport) {
    // A static local registers the factory once, however many lines are built.
    static const bool installed = (QAccessible::installFactory(statusBar), true);
    (void)installed;
    setObjectName(QStringLiteral("ProgressLine"));
    setFont(lineFont());
    // Opaque, in the window's own face: nothing beneath needs repainting.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Button));
    pal.setColor(QPalette::WindowText, pal.color(QPalette::ButtonText));
    setPalette(pal);
    setAccessibleDescription(QStringLiteral("Ход теста"));
    // An explicit hide keeps the strip from appearing together with its parent; it waits for
    // showProgress.
    hide();
}

int ProgressLine::lineHeight() {
    return QFontMetrics(lineFont()).height() + 2 * kPadding;
}

void ProgressLine::place() {
    const QWidget* view = parentWidget();
    const int h = lineHeight();
    setGeometry(0, view->height() - h, view->width(), h);
}

void ProgressLine::showProgress(const tutor::RunProgress& progress) {
    setText(ProgressText(progress));
    // Position is set only when going from hidden to shown; if the view is resized later, place()
    // has to be called again.
    if (isHidden()) {
        place();
        raise();
        show();
    }
}

void ProgressLine::setText(const QString& text) {
    if (text == text_) return;
    text_ = text;
    // Tells a screen reader of the new text.
    setAccessibleName(text);

    std::vector<Run> runs;
    for (qsizetype i = 0; i < text.size();) {
        // "Вопрос 9 из 25" becomes "Вопрос ", "9", " из ", "25".
        qsizetype j = i + 1;
        while (j < text.size() && text[j].isDigit() == text[i].isDigit()) ++j;
        runs.push_back({text.mid(i, j - i), {}, 0, 0});
        i = j;
    }
    QRegion dirty;
    int x = kIndent;
    for (std::size_t k = 0; k < runs.size(); ++k) {
        Run& r = runs[k];
        r.x = x;
        const Run* old = k < runs_.size() ? &runs_[k] : nullptr;
        // The x must match too: going from 9 to 10 usually widens that run and shifts those after
        // it, which then have to be redrawn.
        if (old && old->text == r.text && old->x == x) {
            r.laidOut = old->laidOut;
            r.width = old->width;
        } else {
            r.laidOut.setText(r.text);
            r.laidOut.setTextFormat(Qt::PlainText);
            r.laidOut.setPerformanceHint(QStaticText::AggressiveCaching);
            r.laidOut.prepare(QTransform(), font());
            r.width = int(std::ceil(r.laidOut.size().width()));
            dirty += QRect(x, 0, r.width, height());
            // The old rectangle is cleared as well, since the new run may be narrower or start
            // elsewhere.
            if (old) dirty += QRect(old->x, 0, old->width, height());
        }
        x += r.width;
    }
    // Runs left over from a longer previous text have no successor, so their area is erased here.
    for (std::size_t k = runs.size(); k < runs_.size(); ++k) dirty += QRect(runs_[k].x, 0, runs_[k].width, height());
    runs_ = std::move(runs);
    update(dirty);
}

void ProgressLine::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    const int y = (height() - QFontMetrics(font()).height()) / 2;
    for (const Run& r : runs_)
        if (event->rect().intersects(QRect(r.x, 0, r.width, height()))) painter.drawStaticText(r.x, y, r.laidOut);
}
