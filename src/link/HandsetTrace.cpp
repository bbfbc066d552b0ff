/*
 * Writes handset exchanges to the diagnostic log with the data of the command masked. The command,
 * echo and reply lines all find that data through DataStart, so they hide the same text.
 */
#include "link/HandsetTrace.h"

#include "foundation/DiagnosticLog.h"

namespace {

const QString kMask = QStringLiteral("***");
constexpr int kMnemonicLength = 3;

// Where the data of a command begins, or -1 when it has none.
qsizetype DataStart(const QString& command, bool typed) {
  qsizetype start = command.indexOf(QLatin1Char('='));
  if (start >= 0) {
    ++start;
  } else if (typed) {
    // Without "=" a typed "ABC12" has its data at index 3; an untyped one keeps -1 and is logged
    // whole.
    start = kMnemonicLength;
  }
  // "ABC=" gives start 4, equal to its size, and so counts as having no data.
  return start >= 0 && start < command.size() ? start : -1;
}

}  // namespace

QString HandsetTrace::MaskCommand(const QString& command, bool typed) {
  const qsizetype start = DataStart(command, typed);
  return start < 0 ? command : command.left(start) + kMask;
}

QString HandsetTrace::MaskReply(const QString& reply, const QString& command, bool typed) {
  const qsizetype start = DataStart(command, typed);
  if (start < 0) return reply;
  const QString data = command.mid(start).trimmed();
  QString masked = reply;
  // Replacing an empty text would insert the mask between the characters.
  return data.isEmpty() ? masked : masked.replace(data, kMask);
}

void HandsetTrace::Command(const QString& command, bool typed) {
  Debug_Output(QStringLiteral("Handset command sent: ") + MaskCommand(command, typed));
}

void HandsetTrace::Echo(const QString& echo, const QString& command, bool typed) {
  Debug_Output(QStringLiteral("Handset echo: ") + MaskReply(echo, command, typed));
}

void HandsetTrace::Reply(const QString& reply, const QString& command, bool typed) {
  Debug_Output(QStringLiteral("Handset reply: ") + MaskReply(reply, command, typed));
}

void HandsetTrace::Step(const QString& text) { Debug_Output(text); }
