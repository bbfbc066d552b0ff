#pragma once

#include <QString>

// Lines of the diagnostic log for handset exchanges. The data of a command
// (everything after its "=") may be a guard argument or an access code, so
// the log shows it masked, in the command, its echo and wherever it comes
// back in the reply. Of a command the engineer typed, everything after the
// mnemonic is masked.
class HandsetTrace {
 public:
  static QString MaskCommand(const QString& command, bool typed);
  static QString MaskReply(const QString& reply, const QString& command, bool typed);

  static void Command(const QString& command, bool typed);
  static void Echo(const QString& echo, const QString& command, bool typed);
  static void Reply(const QString& reply, const QString& command, bool typed);
  static void Step(const QString& text);
};
