// Which answer option a key press chooses: keys 1-9 and 0 (the tenth), on
// the main keyboard and the keypad, whatever the keyboard layout.
#pragma once

#include <QString>
#include <QtGlobal>

class QKeyEvent;

namespace appkit {

// 1..10, or 0 when the key chooses no option. The physical key counts: a
// layout whose digit row types other characters (Shift for digits, or
// letters) still chooses by the native key code; Ctrl, Alt and Meta
// combinations are left to shortcuts.
int optionNumber(int key, Qt::KeyboardModifiers modifiers, quint32 nativeScanCode, quint32 nativeVirtualKey,
                 const QString& platform);
int optionNumber(const QKeyEvent& event);

}  // namespace appkit
