#pragma once

#include <QString>
#include <functional>

// Every test program runs in a world of its own: a temporary HOME with its own
// configuration, data and documents folders, TZ=UTC and the C.UTF-8 locale.
// Every test starts in the state the program started in, whatever the tests
// before it did.
namespace TestEnvironment {
// Sets the environment up; called by the test mains before anything else.
void Prepare();
// The temporary home folder of this test program.
QString HomeFolder();
// Installs the listener that runs around each test. Before it: a fresh
// scripted UI, no debug flags, an empty profile (ours and the Qt dialogs'),
// the built-in texts, no tool options object, then the steps the main added.
// After it: the test fails if it left the current folder, the default locale
// or an environment variable changed (each is put back), then the main's
// checks run.
void InstallPerTestListener();
// A step run before each test, after the common ones: it puts back state of
// the layers the main links that an earlier test may have left.
void AddResetBeforeEachTest(std::function<void()> reset);
// A check run after each test: it reports a leak with ADD_FAILURE, then puts
// the state right so that the next test does not fail for it.
void AddCheckAfterEachTest(std::function<void()> check);
}  // namespace TestEnvironment
