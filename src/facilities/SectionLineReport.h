#pragma once

#include <QString>

#include "datamodel/UnreadLines.h"
#include "foundation/StringTable.h"
#include "foundation/UiServices.h"

// The user message for a line of a facility section that no field of the
// object takes: "<class>::", string 42049 and the line. The line is only
// ever part of the text shown, never a format. While a configuration loads
// the line is noted in the load's record instead, which tells of all such
// lines together when the load ends.
inline void ReportUnknownSectionLine(const char* className, const QString& line) {
  if (UnreadLineLog* log = UnreadLineLog::Active()) {
    log->Note(UnreadCause::UnknownLine, line, QString(), {}, {});
    return;
  }
  constexpr int kUnmatchedLineText =
      42049;  // "Load failed to find match for (or failed to load) the following: "
  MessageRequest request;
  request.stringId = kUnmatchedLineText;
  request.text = QLatin1String(className) + QStringLiteral("::") + LoadText(kUnmatchedLineText) + line;
  UiServices::Get().ShowMessage(request);
}
