#include "datamodel/TranslateErrors.h"

#include "foundation/StringTable.h"

namespace {
const QString kSectionHeader = QStringLiteral("[DTranslateErrors]");
// "Configuration not yet Translated."
constexpr int kNotYetTranslated = 40431;
}  // namespace

CDTranslateErrors::CDTranslateErrors()
    : StoredReport(kSectionHeader, "CDTranslateErrors", LoadText(kNotYetTranslated)) {}

QString CDTranslateErrors::GetSectionHeader() { return kSectionHeader; }
