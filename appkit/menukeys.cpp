#include "appkit/menukeys.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

namespace appkit {

namespace {

// XKB key codes of the letter rows (evdev codes plus 8), under ЙЦУКЕН.
struct Row {
    quint32 first;
    const char16_t* letters;
};
constexpr Row kRows[] = {
    {24, u"ЙЦУКЕНГШЩЗХЪ"},
    {38, u"ФЫВАПРОЛДЖЭ"},
    {49, u"Ё"},
    {52, u"ЯЧСМИТЬБЮ"},
};

// The action whose caption marks this letter, among the visible and enabled.
QAction* markedBy(const QList<QAction*>& actions, QChar letter) {
    for (QAction* a : actions) {
        if (a->isSeparator() || !a->isVisible() || !a->isEnabled()) continue;
        const QKeySequence mnemonic = QKeySequence::mnemonic(a->text());
        if (!mnemonic.isEmpty() && (mnemonic[0].key() & ~Qt::KeyboardModifierMask) == letter.unicode()) return a;
    }
    return nullptr;
}

class PhysicalMnemonics : public QObject {
public:
    PhysicalMnemonics(QMenuBar* bar, const QString& platform) : QObject(bar), bar_(bar), platform_(platform) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || !bar_ || !watched->isWidgetType()) return false;
        const auto* key = static_cast<const QKeyEvent*>(event);
        const Qt::KeyboardModifiers mods = key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
        if (mods != Qt::NoModifier && mods != Qt::AltModifier) return false;
        const QChar letter = russianLetterOnKey(key->nativeScanCode(), platform_);
        // The Russian layout types the letter itself, and Qt matches it.
        if (letter.isNull() || key->text().toUpper() == QString(letter)) return false;
        auto* widget = static_cast<QWidget*>(watched);
        // An open menu, or the bar in keyboard mode: the key as if it typed the letter.
        if (qobject_cast<QMenu*>(widget) || widget == bar_) {
            const QList<QAction*> actions = widget->actions();
            if (!markedBy(actions, letter)) return false;
            QKeyEvent typed(QEvent::KeyPress, letter.unicode(), key->modifiers(), QString(letter.toLower()));
            QCoreApplication::sendEvent(widget, &typed);
            return true;
        }
        // Alt and the key anywhere in the bar's window: open that menu.
        if (mods != Qt::AltModifier || widget->window() != bar_->window() || !bar_->isVisible()) return false;
        QAction* menu = markedBy(bar_->actions(), letter);
        if (!menu) return false;
        bar_->setActiveAction(menu);
        return true;
    }

private:
    QPointer<QMenuBar> bar_;
    QString platform_;
};

}  // namespace

QChar russianLetterOnKey(quint32 nativeScanCode, const QString& platform) {
    quint32 code = 0;
    if (platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland"))) code = nativeScanCode;
    else if (platform == QLatin1String("windows"))
        code = nativeScanCode + 8;  // set 1 scan codes are the evdev codes of these keys
    for (const Row& row : kRows) {
        const QString letters = QString::fromUtf16(row.letters);
        if (code >= row.first && code < row.first + quint32(letters.size()))
            return letters[qsizetype(code - row.first)];
    }
    return {};
}

void matchAcceleratorsByPhysicalKey(QMenuBar* bar, const QString& platform) {
    qApp->installEventFilter(new PhysicalMnemonics(bar, platform));
}

}  // namespace appkit
