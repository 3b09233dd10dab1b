// Menu accelerators by the physical key: «Справка» opens on Alt and the key
// that types «С» under the Russian layout, whatever layout is on (under the
// US one the same key types «C»), as the option numbers follow the digit row.
#pragma once

#include <QChar>
#include <QString>
#include <QtGlobal>

class QMenuBar;

namespace appkit {

// The letter the key of that native scan code types under the Russian
// (ЙЦУКЕН) layout, upper case; a null QChar for a key without one.
QChar russianLetterOnKey(quint32 nativeScanCode, const QString& platform);

// From now on, an accelerator of the bar or of any of its menus answers to
// its key under any layout. Called by assignAccelerators.
void matchAcceleratorsByPhysicalKey(QMenuBar* bar, const QString& platform);

}  // namespace appkit
