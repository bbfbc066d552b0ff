/*
 * Hands the report base this section's header and class name, with an empty third text.
 */
#include "datamodel/ImportErrors.h"

namespace {
const QString kSectionHeader = QStringLiteral("[DImportErrors]");
}

CDImportErrors::CDImportErrors() : StoredReport(kSectionHeader, "CDImportErrors", QString()) {}

QString CDImportErrors::GetSectionHeader() { return kSectionHeader; }
