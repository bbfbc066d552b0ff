#include "facilities/ConditioningErrors.h"

#include "foundation/StringTable.h"

namespace {
const QString kSectionHeader = QStringLiteral("[DConditioningErrors]");
// "Special Conditioning not yet Compiled."
constexpr int kNotYetCompiled = 40405;
}  // namespace

CDConditioningErrors::CDConditioningErrors()
    : StoredReport(kSectionHeader, "CDConditioningErrors", LoadText(kNotYetCompiled)) {}

QString CDConditioningErrors::GetSectionHeader() { return kSectionHeader; }

bool CDConditioningErrors::SetText(const QString& text) {
  if (IsEndOfObject(text)) return false;
  return StoredReport::SetText(text);
}
