// The program's start in its working folder, where it finds everything by
// fixed relative paths. On Linux the launcher has chosen the folder and
// started the program in it; on Windows the program is its own launcher.
#pragma once

// False once the reason has been told (an error box on screen): the program
// then ends.
bool EnterWorkingFolder();
