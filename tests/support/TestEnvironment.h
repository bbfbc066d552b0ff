#pragma once

#include <QString>

// Every test program runs in a world of its own: a temporary HOME with its own
// configuration, data and documents folders, TZ=UTC and the C.UTF-8 locale.
namespace TestEnvironment {
// Sets the environment up; called by the test mains before anything else.
void Prepare();
// The temporary home folder of this test program.
QString HomeFolder();
// Installs a fresh scripted UI and clears the debug-flags word around each test.
void InstallPerTestListener();
}  // namespace TestEnvironment
