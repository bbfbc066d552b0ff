#include "facilities/ConditioningErrors.h"

#include "foundation/StringTable.h"

namespace {
const QString kSectionHeader = QStringLiteral("[DConditioningErrors]");
// "Special Conditioning not yet Compiled."
constexpr int kNotYetCompiled = 40405;
// "No Compile errors detected", the last line of a clean compile's report.
constexpr int kNoErrors = 41666;
}  // namespace

CDConditioningErrors::CDConditioningErrors()
    : StoredReport(kSectionHeader, "CDConditioningErrors", LoadText(kNotYetCompiled)) {}

QString CDConditioningErrors::GetSectionHeader() { return kSectionHeader; }

bool CDConditioningErrors::HoldsErrorLines(const QString& text) {
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty() || trimmed == LoadText(kNotYetCompiled)) return false;
  const qsizetype lastLine = trimmed.lastIndexOf(u'\n') + 1;
  return QStringView(trimmed).mid(lastLine).trimmed() != LoadText(kNoErrors);
}
