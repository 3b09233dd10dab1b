#include "app/system.h"

// The installed launcher (or ./run) has already started the program in its
// folder.
bool EnterWorkingFolder() {
    return true;
}

QLocale LogDateLocale() {
    return QLocale::system();
}
