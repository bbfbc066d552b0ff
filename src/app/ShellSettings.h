#pragma once

#include <QString>

// The process-wide "Settings" values the main frame reads at creation and
// writes at close (the debug-flags word lives in DebugFlags). Other parts of
// the program read them: the forms the "Stealth" value and the text editor,
// the build the test-time switch, the options sheet all of them.
struct ShellSettings {
  // 1 shows the "On Street Configuration" box of the Modes and Facilities form.
  static int stealth;
  // Non-zero: the complexity block of the special instructions is rewritten at every build.
  static int testTimeEnable;
  // "Jyx Control Mode": restriction bits of the installation (see ControlModeBit).
  static int controlMode;
  // The program that opens a chosen text file; the desktop's opener by default.
  static QString textEditor;
};
