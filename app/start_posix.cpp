#include "app/start.h"

// The installed launcher (or ./run) has already started the program in its
// folder.
bool EnterWorkingFolder() { return true; }
