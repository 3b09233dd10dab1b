/*
 * Shows an editable theory text beside a clickable list of its sections, with search, zoom and
 * jumps to a passage. Each change from hidden to shown goes through setVisible, which has FormShow
 * read the file before the window appears. Jumps end in goTo, searches in find and zooming in
 * setZoom, so each kind of change to the text box has one place. Input reaches them by two routes:
 * window-wide shortcuts made in the constructor, and eventFilter, which sees the events of the
 * child widgets first.
 */
#include "reference/Unit5.h"

#include "appkit/appkit.h"
#include "reference/theorymatch.h"
#include "reference/theorynav.h"
#include "reference/theorytext.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>
#include <QWheelEvent>

#include <algorithm>
#include <functional>

// Null until other code assigns it; the constructor does not.
TForm5* Form5 = nullptr;

namespace {

const char kTheoryFile[] = "ЛОГИКА_общая теория.txt";
// Position and size are used twice: in the constructor and again in changeEvent when the window
// leaves the maximized state.
constexpr QPoint kRestoredPos(345, 164);
constexpr QSize kRestoredSize(827, 642);
// The text box's place while the find field is closed. OpenFind shrinks the box from it and
// CloseFind returns to it.
constexpr QRect kMemoBounds(336, 16, 673, 657);
// The find field takes the top of the text box's place while it is open.
constexpr int kFindHeight = 21;
constexpr int kFindGap = 4;
constexpr int kFontPixels = 11;
constexpr int kZoomPixels = 2;
constexpr int kZoomMin = -2;  // 7 pixels
constexpr int kZoomMax = 18;  // 47 pixels

// Makes a window-wide shortcut that runs the handler through appkit::guarded. The window owns the
// action, and the lambda keeps its own copy of the handler, so both outlive the call. The action
// is returned for callers that need to switch it off.
QAction* shortcut(QWidget* window, const QList<QKeySequence>& keys, std::function<void()> handler) {
    auto* action = new QAction(window);
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(action, &QAction::triggered, window, [handler] { appkit::guarded(handler); });
    window->addAction(action);
    return action;
}

}  // namespace

TForm5::TForm5(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("Form5"));
    setWindowTitle(QStringLiteral("Теория"));
    setWindowIcon(appkit::programIcon());
    setFont(screenfit::pixelFont(QStringLiteral("MS Sans Serif"), 11, false));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);
    // The frame is unknown before the window manager maps the window; the
    // restored size is made the outer size when the window is restored.
    move(kRestoredPos);
    resize(kRestoredSize);

    const QFont heading = screenfit::pixelFont(QStringLiteral("Times New Roman"), 19, true);
    const QFont entry = screenfit::pixelFont(QStringLiteral("Times New Roman"), 16, true);
    const QFont mark = screenfit::pixelFont(QStringLiteral("MS Sans Serif"), 32, true);

    Label11 = appkit::fixedLabel(this, "Label11", QStringLiteral("Содержание :"), {16, 24, 117, 22}, heading, Qt::red);
    Label1 =
        appkit::fixedLabel(this, "Label1", QStringLiteral("1. Логика как наука"), {40, 64, 145, 19}, entry, Qt::red);
    Label2 = appkit::fixedLabel(this, "Label2", QStringLiteral("2. Основные законы логики"), {40, 104, 203, 19}, entry,
                                Qt::red);
    Label3 = appkit::fixedLabel(this, "Label3", QStringLiteral("3. Понятие"), {40, 144, 79, 19}, entry, Qt::red);
    Label4 = appkit::fixedLabel(this, "Label4", QStringLiteral("4. Суждение"), {40, 184, 89, 19}, entry, Qt::red);
    Label7 = appkit::fixedLabel(this, "Label7", QStringLiteral("5. Дедуктивное умозаключение"), {40, 224, 229, 19},
                                entry, Qt::red);
    Label8 = appkit::fixedLabel(this, "Label8", QStringLiteral("6. Виды дедуктивных умозаключений"), {40, 264, 277, 19},
                                entry, Qt::red);
    Label9 = appkit::fixedLabel(this, "Label9", QStringLiteral("7. Индуктивные умозаключения"), {40, 304, 237, 19},
                                entry, Qt::red);
    Label6 =
        appkit::fixedLabel(this, "Label6", QStringLiteral("8. Доказательство"), {40, 344, 131, 19}, entry, Qt::red);
    Label10 = appkit::fixedLabel(this, "Label10", QStringLiteral("9. Общие требования к спору"), {40, 384, 210, 19},
                                 entry, Qt::red);
    Label5 = appkit::fixedLabel(this, "Label5", QStringLiteral("10. Аналогия"), {40, 424, 94, 19}, entry, Qt::red);
    // The three question marks are decoration: they are not in contents_ and get no event filter,
    // so they do not react to clicks.
    Label12 = appkit::fixedLabel(this, "Label12", QStringLiteral("?"), {152, 472, 19, 37}, mark, Qt::red);
    Label13 = appkit::fixedLabel(this, "Label13", QStringLiteral("?"), {216, 536, 19, 37}, mark, Qt::red);
    Label14 = appkit::fixedLabel(this, "Label14", QStringLiteral("?"), {88, 536, 19, 37}, mark, Qt::red);

    Image1 = appkit::fixedPicture(this, "Image1", QStringLiteral(":/icon.png"), {136, 552, 49, 57});
    Image1->setAccessibleName(QStringLiteral("Значок программы"));

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(kMemoBounds);
    // A scroll bar that is always there keeps the wrap width constant, so the lines do not break
    // anew when the text grows past one page.
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // The window's own palette is black, so the box sets its colours itself. The find field takes
    // the same palette below.
    QPalette box = Memo1->palette();
    box.setColor(QPalette::Base, Qt::white);
    box.setColor(QPalette::Text, Qt::black);
    Memo1->setPalette(box);
    // Laid out when the window is first shown, not at start-up.
    shownText_ = QStringLiteral("Memo1");
    // Focus given to the window as a whole goes to the text box.
    setFocusProxy(Memo1);
    // Two filters are needed: key presses arrive at the box itself, wheel turns at its viewport.
    Memo1->installEventFilter(this);
    Memo1->viewport()->installEventFilter(this);

    // The label numbers do not follow the sections: Label7 holds section 5 and Label5 section 10.
    // This array sets the Tab order and decides which labels eventFilter treats as entries, so a
    // new entry must be added here.
    contents_ = {Label1, Label2, Label3, Label4, Label7, Label8, Label9, Label6, Label10, Label5};
    // Each entry is chained to the one before it, so Tab runs from the text box through the
    // sections in order.
    QWidget* previous = Memo1;
    for (QLabel* entry : contents_) {
        // Reached by Tab (Ctrl+Tab from the text box), opened by Enter or a click.
        entry->setFocusPolicy(Qt::TabFocus);
        entry->setCursor(Qt::PointingHandCursor);
        entry->setAccessibleDescription(QStringLiteral("Переход к разделу"));
        entry->installEventFilter(this);
        setTabOrder(previous, entry);
        previous = entry;
    }

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(kMemoBounds.x(), kMemoBounds.y(), kMemoBounds.width(), kFindHeight);
    Edit1->setPalette(box);
    Edit1->setPlaceholderText(QStringLiteral("Найти в тексте"));
    Edit1->setAccessibleName(QStringLiteral("Найти в тексте"));
    // Hidden explicitly, or it would appear together with the window. OpenFind and CloseFind read
    // this state with isHidden().
    Edit1->hide();
    Edit1->installEventFilter(this);
    setTabOrder(Edit1, Memo1);
    connect(Edit1, &QLineEdit::textEdited, this, [this] {
        // Typing looks from the current match on, so the match grows in place.
        QTextCursor at = Memo1->textCursor();
        at.setPosition(at.selectionStart());
        Memo1->setTextCursor(at);
        appkit::guarded([this] { find(false); });
    });
    // Only Enter without Shift gets here, as eventFilter takes Shift+Enter for the backward
    // search.
    connect(Edit1, &QLineEdit::returnPressed, this, [this] { appkit::guarded([this] { FindNext(); }); });

    shortcut(this, {QKeySequence::Find}, [this] { OpenFind(); });
    shortcut(this, {QKeySequence::FindNext}, [this] { FindNext(); });
    shortcut(this, {QKeySequence::FindPrevious}, [this] { FindPrevious(); });
    closeFind_ = shortcut(this, {QKeySequence(Qt::Key_Escape)}, [this] { CloseFind(); });
    // Esc is bound only while the find field is open: OpenFind enables the action and CloseFind
    // disables it.
    closeFind_->setEnabled(false);
    // Ctrl+= is added because on many keyboards the plus sign needs Shift.
    shortcut(this, {QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Equal)}, [this] { Zoom(1); });
    shortcut(this, {QKeySequence::ZoomOut}, [this] { Zoom(-1); });
    shortcut(this, {QKeySequence(Qt::CTRL | Qt::Key_0)}, [this] { ZoomReset(); });

    // The window opens maximized; the position and size set above are for its restored state.
    setWindowState(Qt::WindowMaximized);
}

// Returning true ends the event here, false lets the watched widget handle it. The find field, the
// text box and its viewport are dealt with first; what remains is for the contents entries.
bool TForm5::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Edit1 && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape) {
            CloseFind();
            return true;
        }
        // The field's returnPressed signal does not tell whether Shift is down, so Shift+Enter
        // must be caught before it would search forward.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers() & Qt::ShiftModifier) {
            FindPrevious();
            return true;
        }
    }
    if (watched == Memo1 && event->type() == QEvent::KeyPress) {
        // Tab types a tab in the text box; Ctrl+Tab leaves it, as in other editors.
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() & Qt::ControlModifier && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)) {
            // Shift+Tab usually arrives as Key_Backtab, but Key_Tab with Shift is handled too:
            // both move the focus back, and plain Ctrl+Tab moves it on.
            focusNextPrevChild(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
            return true;
        }
    }
    if (watched == Memo1->viewport() && event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        // A turn without Ctrl is left to the box, which scrolls.
        if (!(wheel->modifiers() & Qt::ControlModifier)) return false;
        // Fine-grained wheels send parts of a notch: a step per whole notch.
        wheelDelta_ += wheel->angleDelta().y();
        // With 120 units to a notch, three turns of 50 add up to 150: one step, and 30 stay for
        // the next turn. Division rounds toward zero, so -150 likewise gives -1 and leaves -30.
        const int steps = wheelDelta_ / QWheelEvent::DefaultDeltasPerStep;
        wheelDelta_ -= steps * QWheelEvent::DefaultDeltasPerStep;
        if (steps) Zoom(steps);
        return true;
    }
    // The cast gives null for anything but a label, and the search keeps out labels that are not
    // contents entries.
    auto* entry = qobject_cast<QLabel*>(watched);
    if (!entry || std::find(contents_.begin(), contents_.end(), entry) == contents_.end())
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::MouseButtonRelease: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            // The label that was pressed also gets the release, wherever the pointer is by then,
            // so moving off the entry before letting go cancels the click.
            if (mouse->button() == Qt::LeftButton && entry->rect().contains(mouse->position().toPoint())) {
                GoToSection(entry);
                return true;
            }
            break;
        }
        case QEvent::KeyPress:
            switch (static_cast<QKeyEvent*>(event)->key()) {
                case Qt::Key_Return:
                case Qt::Key_Enter:
                case Qt::Key_Space:
                    GoToSection(entry);
                    return true;
                default:
                    break;
            }
            break;
        case QEvent::FocusIn:
        case QEvent::FocusOut: {
            // Labels draw no focus frame: the entry with the focus is underlined.
            QFont font = entry->font();
            // Only the underline changes, in a copy of the entry's font. The event then goes on to
            // the label as usual.
            font.setUnderline(event->type() == QEvent::FocusIn);
            entry->setFont(font);
            break;
        }
        default:
            break;
    }
    return QWidget::eventFilter(watched, event);
}

// The section is looked up by the entry's caption in the text as it stands now, so the captions
// are search keys as well as labels: rewording one changes what is looked for.
void TForm5::GoToSection(QLabel* entry) {
    goTo(theory::headingBlock(Memo1->document(), entry->text()));
}

void TForm5::ShowPassage(const QString& question, const QString& answer) {
    // This must come before the search: showing a hidden window loads the text that passageBlock
    // looks through. A window already on screen is not reloaded, only brought to the front.
    show();
    raise();
    activateWindow();
    goTo(theory::passageBlock(Memo1->document(), question, answer));
}

void TForm5::goTo(const QTextBlock& heading) {
    // With no such block the caret, the scroll position and the focus stay as they were.
    if (!heading.isValid()) return;
    // From the end, bringing the caret into view scrolls up just far enough
    // to put its line at the top of the box.
    QScrollBar* bar = Memo1->verticalScrollBar();
    // A heading on the last page is already in view from here, so it stays where it is instead of
    // moving to the top.
    bar->setValue(bar->maximum());
    QTextCursor at(heading);
    Memo1->setTextCursor(at);
    Memo1->ensureCursorVisible();
    Memo1->setFocus(Qt::OtherFocusReason);
}

void TForm5::OpenFind() {
    if (Edit1->isHidden()) {
        // Its clear button is made when the field is first opened, not at start-up.
        Edit1->setClearButtonEnabled(true);
        // The box gives up 21 + 4 = 25 pixels at the top: y goes from 16 to 41 and the height from
        // 657 to 632, so its lower edge does not move.
        Memo1->setGeometry(kMemoBounds.adjusted(0, kFindHeight + kFindGap, 0, 0));
        Edit1->show();
        closeFind_->setEnabled(true);
    }
    // Runs for a field that is already open too. Selecting the old term lets the next key typed
    // replace it.
    Edit1->setFocus(Qt::ShortcutFocusReason);
    Edit1->selectAll();
}

// The search term stays in the hidden field, so FindNext and FindPrevious can go on with it.
// Returning early when the field is closed keeps the focus where it is.
void TForm5::CloseFind() {
    if (Edit1->isHidden()) return;
    Edit1->hide();
    closeFind_->setEnabled(false);
    Memo1->setGeometry(kMemoBounds);
    Memo1->setFocus(Qt::OtherFocusReason);
    // The box has just changed its height, so the caret, and with it the last match, is brought
    // back into view.
    Memo1->ensureCursorVisible();
}

void TForm5::FindNext() {
    // The field opens only when it is closed and holds no term. A term left from an earlier search
    // is used again without opening it.
    if (Edit1->isHidden() && Edit1->text().isEmpty()) {
        OpenFind();
        return;
    }
    find(false);
}

void TForm5::FindPrevious() {
    // Same rule as in FindNext: without a term there is nothing to look for, so the field is
    // opened instead.
    if (Edit1->isHidden() && Edit1->text().isEmpty()) {
        OpenFind();
        return;
    }
    find(true);
}

// Searches from the text box's current cursor and selects the match there, so repeated calls move
// from match to match. A null cursor from findMatch means there is none.
void TForm5::find(bool backward) {
    const QTextCursor found = theory::findMatch(Memo1->document(), Edit1->text(), Memo1->textCursor(),
                                                backward ? theory::Direction::Backward : theory::Direction::Forward);
    // An empty field is not a failed search, so it stays white and carries no "not found"
    // description.
    const bool missing = found.isNull() && !Edit1->text().isEmpty();
    QPalette pal = Edit1->palette();
    pal.setColor(QPalette::Base, missing ? QColor(255, 200, 200) : QColor(Qt::white));
    Edit1->setPalette(pal);
    Edit1->setAccessibleDescription(missing ? QStringLiteral("Не найдено") : QString());
    if (found.isNull()) {
        QTextCursor at = Memo1->textCursor();
        // Drops the old match's highlight but leaves the caret in place, so the next search starts
        // from the same spot.
        at.clearSelection();
        Memo1->setTextCursor(at);
        return;
    }
    Memo1->setTextCursor(found);
    Memo1->ensureCursorVisible();
}

void TForm5::Zoom(int steps) {
    // Steps beyond the range stop at its end: from step 17, three more give 18, not 20.
    setZoom(std::clamp(zoomStep_ + steps, kZoomMin, kZoomMax));
}

void TForm5::ZoomReset() {
    setZoom(0);
}

void TForm5::setZoom(int step) {
    // Setting the font lays out the whole text again, so an unchanged step is skipped.
    if (step == zoomStep_) return;
    zoomStep_ = step;
    QFont font = this->font();
    // Step 3 gives 11 + 2 * 3 = 17 pixels. Only the text box changes; the contents labels keep
    // their size.
    font.setPixelSize(kFontPixels + kZoomPixels * step);
    Memo1->setFont(step == 0 ? this->font() : font);
}

void TForm5::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Uses the same position and size as the constructor, here with the size measured as the outer
    // frame.
    appkit::placeWhenRestored(this, event, kRestoredPos, kRestoredSize, appkit::SizeOf::Frame);
}

void TForm5::setVisible(bool visible) {
    // Only a real change from hidden to shown reloads the text; calling show() on a visible window
    // does not.
    if (visible && !isVisible()) {
        appkit::guarded([this] { FormShow(); });
        // Still set when FormShow put nothing in, for example because the file is missing. The box
        // then gets the initial shownText_, "Memo1".
        if (memoPending_) {
            memoPending_ = false;
            Memo1->setPlainText(shownText_);
        }
        Memo1->setFocus();
    }
    QWidget::setVisible(visible);
}

// Gives the text in the form FormShow builds it, so the two can be compared: paragraphs "a" and
// "b" come back as "a\nb".
QString TForm5::boxText() const {
    // The raw text, as toPlainText() would turn a no-break space into a space.
    QString raw = Memo1->document()->toRawText();
    raw.replace(QChar::ParagraphSeparator, u'\n');
    return raw;
}

// Reads the file and refills the box only if the text differs. A missing file leaves the box
// alone, and an equal text keeps the caret and scroll position. Where they differ the file wins,
// so edits made in the box are lost at the next showing.
void TForm5::FormShow() {
    if (!tutor::theoryFileExists(kTheoryFile)) return;
    const std::vector<std::string> lines = tutor::loadTheoryLines(kTheoryFile);
    std::string joined;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The break goes before every line but the first, so the text has no extra one at its end.
        if (i) joined += '\n';
        joined += lines[i];
    }
    const QString text = appkit::fromCp1251(joined);
    // An edited box may have been edited back to the same text.
    if (Memo1->document()->isModified() ? text == boxText() : text == shownText_) return;
    // Later calls compare against this copy as long as the box is not edited, so it must change
    // together with the box.
    shownText_ = text;
    // Tells setVisible that the box is filled, so it does not put the same text in a second time.
    memoPending_ = false;
    // setPlainText also clears the modified flag, puts the caret at the
    // start and scrolls to the top.
    Memo1->setPlainText(text);
}
