#pragma once

#include <functional>

// Runs the body of one command or slot. An invalid-argument error, a file
// error or any other exception that escapes it is shown to the user and the
// command ends there; the program goes on. Returns true when the body ran
// to its end.
bool RunCommand(const char* commandName, const std::function<void()>& body);
