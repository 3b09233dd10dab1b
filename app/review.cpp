/*
 * Shows a finished test as a tree of questions with the chosen and the right answers, and leads
 * from a row to the matching passage of theory. showAnswers empties the tree and refills it
 * through addRow: one flat row per question, or, for a topic test, a task row with its statements
 * beneath. Each row carries its own search texts, which OpenTheory reads from the current row, so
 * nothing of the answers passed in has to outlive the call. Column widths follow the viewport
 * through eventFilter, and row heights follow the column widths through the delegate.
 */
#include "app/review.h"

#include <QBoxLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QTreeWidget>

#include <algorithm>

#include "appkit/appkit.h"
#include "reference/Unit5.h"

namespace {

// The order is relied on: header labels and the cell lists given to addRow follow it, and the
// delegate treats Text to Right as one unbroken range. Columns is the count and must stay last.
enum Column { Number, Text, Chosen, Right, Verdict, Columns };
enum Mark { Unmarked, Correct, Wrong };
// Both roles are stored on the Number cell of a row, whichever column the user activates.
constexpr int kQuestionRole = Qt::UserRole;
constexpr int kAnswerRole = Qt::UserRole + 1;
constexpr QSize kSize(1000, 640);

// A caption as the student read it: "&" underlined the next letter and is
// not part of the text, "&&" showed one "&".
QString shown(const std::string& caption) {
    const QString text = appkit::fromCp1251(caption);
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // The index steps over the "&" and the character after it is copied as it is, so "A&B"
        // gives "AB" and "A&&B" gives "A&B". A lone "&" at the end is dropped.
        if (text[i] == u'&' && ++i >= text.size()) break;
        out += text[i];
    }
    return out;
}

// Options are numbered from 1, so j = 1 reads options[0]; a number outside the list gives an empty
// string.
QString option(const tutor::QuestionAnswers& q, int j) {
    return j >= 1 && j <= static_cast<int>(q.options.size()) ? shown(q.options[j - 1]) : QString();
}

// Zero in chosen means that nothing was picked, and is told apart here from a number that has no
// option.
QString choice(const tutor::QuestionAnswers& q, const tutor::StatementAnswer& s) {
    return s.chosen ? option(q, s.chosen) : QStringLiteral("нет ответа");
}

QString verdict(bool right) {
    return right ? QStringLiteral("✓ верно") : QStringLiteral("✗ неверно");
}

// "Ваш ответ: …. Верный ответ: …."
QString answers(const QString& chosen, const QString& right) {
    // Both texts go into a single arg call, which fills the markers in one pass. With two chained
    // calls, a "%2" inside the first answer would be taken for a marker.
    return QStringLiteral("Ваш ответ: %1. Верный ответ: %2.").arg(chosen, right);
}

// Rows as tall as their texts wrapped at their columns' widths: a tree
// view asks its delegate for sizes without the column's width.
class WrappingDelegate : public QStyledItemDelegate {
public:
    explicit WrappingDelegate(QTreeView* view) : QStyledItemDelegate(view), view_(view) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // The number and verdict columns are sized to their contents, so they keep the ordinary
        // unwrapped hint.
        if (index.column() < Text || index.column() > Right) return QStyledItemDelegate::sizeHint(option, index);
        QStyleOptionViewItem o(option);
        initStyleOption(&o, index);
        o.features |= QStyleOptionViewItem::WrapText;
        // The style wraps the text at the width of this rectangle, so it is given the current
        // section width. The minimum of 1 keeps the width positive when the section has none.
        o.rect = QRect(0, 0, std::max(1, view_->header()->sectionSize(index.column())), 1);
        const QWidget* widget = o.widget ? o.widget : view_;
        return widget->style()->sizeFromContents(QStyle::CT_ItemViewItem, &o, QSize(), widget);
    }

private:
    // Not owned: the view is also the parent of this delegate and so outlives it.
    QTreeView* view_;
};

}  // namespace

ReviewWindow::ReviewWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("ReviewWindow"));
    setWindowIcon(appkit::programIcon());
    setWindowTitle(QStringLiteral("Разбор теста"));
    resize(kSize);

    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("ReviewSummary"));
    summary_->setFont(screenfit::pixelFont(QStringLiteral("Times New Roman"), 19, true));
    summary_->setWordWrap(true);
    summary_->setTextFormat(Qt::PlainText);

    list_ = new QTreeWidget(this);
    list_->setObjectName(QStringLiteral("ReviewList"));
    list_->setAccessibleName(QStringLiteral("Вопросы и ответы"));
    list_->setFont(screenfit::pixelFont(QStringLiteral("Times New Roman"), 16, false));
    list_->setColumnCount(Columns);
    list_->setHeaderLabels({QStringLiteral("№"), QStringLiteral("Вопрос, утверждение"), QStringLiteral("Ваш ответ"),
                            QStringLiteral("Верный ответ"), QStringLiteral("Итог")});
    list_->setWordWrap(true);
    // Wrapped texts make rows differ in height; with uniform heights the view would measure one
    // row and use that for the rest.
    list_->setUniformRowHeights(false);
    list_->setAlternatingRowColors(false);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setTextElideMode(Qt::ElideNone);
    QHeaderView* header = list_->header();
    // Otherwise the last section would be stretched, and the verdict column would not keep to its
    // contents.
    header->setStretchLastSection(false);
    header->setSectionResizeMode(Number, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(Text, QHeaderView::Stretch);
    // Fixed keeps the user from dragging these two columns; their widths are set from code in
    // eventFilter, and the stretched text column absorbs the remainder.
    header->setSectionResizeMode(Chosen, QHeaderView::Fixed);
    header->setSectionResizeMode(Right, QHeaderView::Fixed);
    header->setSectionResizeMode(Verdict, QHeaderView::ResizeToContents);
    // setItemDelegate does not take ownership; the delegate is freed with the list because its
    // constructor makes the view its parent.
    list_->setItemDelegate(new WrappingDelegate(list_));
    // The filter sits on the viewport because its width, unlike that of the list, leaves out the
    // frame and the vertical scroll bar.
    list_->viewport()->installEventFilter(this);
    // New widths, new heights.
    connect(
        header, &QHeaderView::sectionResized, list_, [this] { list_->doItemsLayout(); }, Qt::QueuedConnection);
    // Enter (or a double click) on a row opens its section of the theory.
    connect(list_, &QTreeWidget::itemActivated, this, [this] { appkit::guarded([this] { OpenTheory(); }); });

    hint_ = new QLabel(QStringLiteral("Enter или «Открыть в теории» — раздел теории к выбранному вопросу; "
                                      "Esc — закрыть разбор."),
                       this);
    hint_->setObjectName(QStringLiteral("ReviewHint"));
    hint_->setWordWrap(true);

    const QFont buttonFont = screenfit::pixelFont(QStringLiteral("Times New Roman"), 16, true);
    theory_ = new QPushButton(QStringLiteral("&Открыть в теории"), this);
    theory_->setObjectName(QStringLiteral("ReviewTheory"));
    theory_->setFont(buttonFont);
    theory_->setAccessibleDescription(QStringLiteral("Раздел теории, объясняющий выбранный вопрос"));
    connect(theory_, &QPushButton::clicked, this, [this] { appkit::guarded([this] { OpenTheory(); }); });
    close_ = new QPushButton(QStringLiteral("&Закрыть"), this);
    close_->setObjectName(QStringLiteral("ReviewClose"));
    close_->setFont(buttonFont);
    connect(close_, &QPushButton::clicked, this, &QWidget::close);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(hint_, 1);
    buttons->addWidget(theory_);
    buttons->addWidget(close_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(summary_);
    layout->addWidget(list_, 1);
    layout->addLayout(buttons);
    setTabOrder(list_, theory_);
    setTabOrder(theory_, close_);
}

bool ReviewWindow::eventFilter(QObject* watched, QEvent* event) {
    // The answers take a quarter of the width each, the question what is left.
    if (watched == list_->viewport() && event->type() == QEvent::Resize) {
        QHeaderView* header = list_->header();
        // With a viewport of 1000, a number column of 40 and a verdict column of 110, 850 is free:
        // each answer column gets 212 and the text 426. Below 320 free, the answer columns stay at
        // 80.
        const int free = list_->viewport()->width() - header->sectionSize(Number) - header->sectionSize(Verdict);
        header->resizeSection(Chosen, std::max(80, free / 4));
        header->resizeSection(Right, std::max(80, free / 4));
    }
    // The event is only observed, so the viewport still handles its own resize.
    return QWidget::eventFilter(watched, event);
}

void ReviewWindow::keyPressEvent(QKeyEvent* event) {
    // Esc closes, as it closes a dialog; the list passes it on.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

QString ReviewWindow::SummaryText(const tutor::TestAnswers& a) {
    const QString head =
        QStringLiteral("%1. Оценка: %2. ").arg(appkit::fromCp1251(a.testName), appkit::fromCp1251(a.grade));
    // A plain test has one statement per question, so one pair of numbers is enough; a topic test
    // counts whole tasks and single statements separately.
    if (!a.topic)
        return head + QStringLiteral("Верных ответов: %1 из %2.").arg(a.statementsRight()).arg(a.statementCount());
    return head + QStringLiteral("Засчитано задач: %1 из %2; верных утверждений: %3 из %4.")
                      .arg(a.questionsEarned())
                      .arg(a.questions.size())
                      .arg(a.statementsRight())
                      .arg(a.statementCount());
}

// Without a parent the row goes to the top level of the list, otherwise under the given task.
// Either way the tree owns it, and the returned pointer holds only until the list is next cleared.
QTreeWidgetItem* ReviewWindow::addRow(QTreeWidgetItem* parent, const QStringList& cells, const QString& spoken,
                                      int mark, const QString& question, const QString& answer) {
    auto* item = parent ? new QTreeWidgetItem(parent, cells) : new QTreeWidgetItem(list_, cells);
    // The row's whole sentence, for a screen reader on its first cell.
    item->setData(Number, Qt::AccessibleTextRole, spoken);
    // These are the texts OpenTheory passes on for this row; they may differ from the visible
    // cells, as they do for tasks and statements.
    item->setData(Number, kQuestionRole, question);
    item->setData(Number, kAnswerRole, answer);
    for (int c = 0; c < Columns; ++c)
        item->setTextAlignment(c, (c == Number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop);
    if (mark != Unmarked) {
        // Taken from the list because the new item has no font of its own yet, and bolding a
        // default font would change the typeface and size.
        QFont bold = list_->font();
        bold.setBold(true);
        item->setFont(Verdict, bold);
        item->setForeground(Verdict, mark == Wrong ? QColor(0xb0, 0x00, 0x20) : QColor(0x1b, 0x6e, 0x20));
        if (mark == Wrong)
            for (int c = 0; c < Columns; ++c) item->setBackground(c, QColor(0xff, 0xe4, 0xe4));
    }
    return item;
}

void ReviewWindow::showAnswers(const tutor::TestAnswers& a) {
    setWindowTitle(QStringLiteral("Разбор теста: ") + appkit::fromCp1251(a.testName));
    summary_->setText(SummaryText(a));
    // Deletes the rows of the previous test, so the window can be filled again while it is open.
    list_->clear();
    const int count = static_cast<int>(a.questions.size());
    for (const tutor::QuestionAnswers& q : a.questions) {
        const QString question = shown(q.question);
        if (!a.topic) {
            // A question outside a topic test must hold at least one statement, since front() on
            // an empty list is undefined.
            const tutor::StatementAnswer& s = q.statements.front();
            const QString chosen = choice(q, s), right = shown(s.rightAnswer);
            // The numbers are filled in first and the free texts last, in one call, so a "%"
            // sequence inside a question is not replaced.
            const QString spoken = QStringLiteral("Вопрос %1 из %2, %3. %4 %5")
                                       .arg(q.number)
                                       .arg(count)
                                       .arg(s.right ? QStringLiteral("верно") : QStringLiteral("неверно"), question,
                                            answers(chosen, right));
            addRow(nullptr, {QString::number(q.number), question, chosen, right, verdict(s.right)}, spoken,
                   s.right ? Correct : Wrong, question, right);
            continue;
        }
        const int statements = static_cast<int>(q.statements.size());
        const QString earned =
            q.earned ? QStringLiteral("засчитана")
                     : QStringLiteral("не засчитана: верно %1 из %2").arg(q.statementsRight()).arg(statements);
        QStringList options;
        for (const std::string& o : q.options) options << shown(o);
        // A task has no single right answer, so its answer columns stay empty and all its options,
        // joined by spaces, serve as the answer text for the theory.
        QTreeWidgetItem* task =
            addRow(nullptr, {QString::number(q.number), question, QString(), QString(), earned},
                   QStringLiteral("Задача %1 из %2, %3. %4").arg(q.number).arg(count).arg(earned, question),
                   q.earned ? Correct : Wrong, question, options.join(QLatin1Char(' ')));
        for (int k = 0; k < statements; ++k) {
            const tutor::StatementAnswer& s = q.statements[k];
            const QString text = shown(s.text), chosen = choice(q, s), right = shown(s.rightAnswer);
            // k counts from 0, so the third statement of task 2 is numbered "2.3".
            const QString number = QStringLiteral("%1.%2").arg(q.number).arg(k + 1);
            const QString spoken = QStringLiteral("Утверждение %1, %2. %3. %4")
                                       .arg(number, s.right ? QStringLiteral("верно") : QStringLiteral("неверно"), text,
                                            answers(chosen, right));
            // A statement is looked up by the task's question followed by its own text, together
            // with its right answer.
            addRow(task, {number, text, chosen, right, verdict(s.right)}, spoken, s.right ? Correct : Wrong,
                   question + QLatin1Char(' ') + text, right);
        }
    }
    // Items start collapsed and can be expanded only once they are in the tree, so this comes
    // after the loop.
    list_->expandAll();
    // A current row lets Enter and the theory button work at once. With no questions there is
    // none, and OpenTheory does nothing.
    if (list_->topLevelItemCount() > 0) list_->setCurrentItem(list_->topLevelItem(0));

    // A window that is already open stays where the user put it. For an available area of 1920 by
    // 1040 and a window of 1000 by 640, the centres (959, 519) and (499, 319) put the corner at
    // (460, 200).
    if (isHidden()) {
        // Over the middle of the screen the main window fills.
        if (const QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
    }
    show();
    raise();
    activateWindow();
    // Focus goes to the list so that the arrow keys and Enter act on the rows straight away.
    list_->setFocus(Qt::OtherFocusReason);
}

void ReviewWindow::OpenTheory() {
    const QTreeWidgetItem* item = list_->currentItem();
    // Form5 is null once FreeForms has destroyed it, and an empty list has no current row.
    if (!item || !Form5) return;
    Form5->ShowPassage(item->data(Number, kQuestionRole).toString(), item->data(Number, kAnswerRole).toString());
}
