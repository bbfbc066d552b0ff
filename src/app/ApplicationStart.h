#pragma once

// Starts the program: the application object, the user-interface services and
// the main window. Returns the exit code of the event loop.
int RunApplication(int argc, char** argv);
