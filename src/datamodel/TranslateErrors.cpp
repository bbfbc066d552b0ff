#include "datamodel/TranslateErrors.h"

#include "foundation/StringTable.h"

namespace {
const QString kSectionHeader = QStringLiteral("[DTranslateErrors]");
// "Configuration not yet Translated."
constexpr int kNotYetTranslated = 40431;
// The lines that tell of errors: the headings "Screen error Messages" and
// "Translation error Messages", "Configuration Data Translation was
// abandoned ..." and "Error Saving PROM data file %s.".
constexpr int kScreenErrorHeading = 93070;
constexpr int kErrorHeading = 41564;
constexpr int kTranslateAbandoned = 41669;
constexpr int kSaveFailed = 40552;
}  // namespace

CDTranslateErrors::CDTranslateErrors()
    : StoredReport(kSectionHeader, "CDTranslateErrors", LoadText(kNotYetTranslated)) {}

QString CDTranslateErrors::GetSectionHeader() { return kSectionHeader; }

bool CDTranslateErrors::HoldsErrorLines(const QString& text) {
  const QString saveFailed = LoadText(kSaveFailed);
  const QString saveFailedStart = saveFailed.left(saveFailed.indexOf(QLatin1String("%s")));
  for (QStringView line : QStringView(text).split(u'\n')) {
    if (line.endsWith(u'\r')) line.chop(1);
    if (line.isEmpty()) continue;
    if (line == LoadText(kScreenErrorHeading) || line == LoadText(kErrorHeading) ||
        line == LoadText(kTranslateAbandoned) ||
        (!saveFailedStart.isEmpty() && line.startsWith(saveFailedStart)))
      return true;
  }
  return false;
}
