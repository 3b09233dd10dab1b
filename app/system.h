// What the program takes from the system it runs on, one file per system.
#pragma once

#include <QLocale>

// The start in the working folder, where the program finds everything by
// fixed relative paths. On Linux the launcher has chosen the folder and
// started the program in it; on Windows the program is its own launcher.
// False once the reason has been told (an error box on screen): the program
// then ends.
bool EnterWorkingFolder();

// Whose short date the results log's records take.
QLocale LogDateLocale();
