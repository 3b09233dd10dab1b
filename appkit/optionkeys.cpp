#include "appkit/optionkeys.h"

#include <QGuiApplication>
#include <QKeyEvent>

namespace appkit {

namespace {

int fromDigit(int digit) {
    return digit == 0 ? 10 : digit;
}

}  // namespace

int optionNumber(int key, Qt::KeyboardModifiers modifiers, quint32 nativeScanCode, quint32 nativeVirtualKey,
                 const QString& platform) {
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return 0;
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return fromDigit(key - Qt::Key_0);
    if (platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland"))) {
        // XKB key codes of the digit row, 1 to 9 then 0, the same under every layout.
        if (nativeScanCode >= 10 && nativeScanCode <= 19) return int(nativeScanCode) - 9;
    } else if (platform == QLatin1String("windows")) {
        // Virtual keys of the digit row and of the keypad with Num Lock on.
        if (nativeVirtualKey >= 0x30 && nativeVirtualKey <= 0x39) return fromDigit(int(nativeVirtualKey) - 0x30);
        if (nativeVirtualKey >= 0x60 && nativeVirtualKey <= 0x69) return fromDigit(int(nativeVirtualKey) - 0x60);
    }
    return 0;
}

int optionNumber(const QKeyEvent& event) {
    return optionNumber(event.key(), event.modifiers(), event.nativeScanCode(), event.nativeVirtualKey(),
                        QGuiApplication::platformName());
}

}  // namespace appkit
