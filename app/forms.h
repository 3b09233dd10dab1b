// Creation and lifetime of the program's five windows.
#pragma once

#include <functional>

class QWidget;

// Creates the windows once, in the order splash, registration, main, about,
// theory, into AboutBox, Form3, Form1, Form4 and Form5; created (if given) is
// told of each one as it is made.
void CreateForms(const std::function<void(QWidget*)>& created = {});
// Shows the splash, the principal window, and runs the event loop.
int RunForms();
// Frees the windows at the end, the option buttons with the main window.
void FreeForms();
