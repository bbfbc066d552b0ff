#include "translation/Common.h"

#include "datamodel/ConfigDocText.h"
#include "datamodel/ConfigGeneral.h"
#include "datamodel/SiteData.h"
#include "foundation/StringTable.h"
#include "translation/Translate.h"

namespace {

// "%s - %s cannot be sent to the controller: it must be from %s to %s."
constexpr int kCannotBeSent = 92850;
constexpr int kItemRow = 92851;      // "%s, row %d"
constexpr int kItemProfile = 92852;  // "%s, profile %d"

}  // namespace

std::uint8_t CTCommon::EncodeTime(unsigned seconds, unsigned tenths) {
  if (seconds > 31 || tenths > 8) return 0;
  return static_cast<std::uint8_t>(seconds * 8 + tenths / 2);
}

QString CTCommon::GetPhaseName(std::uint8_t index) {
  if (index < 26) return QString(QChar(u'A' + index));
  return QString(QChar(u'A' + (index - 26))) + QString::number(2);
}

bool CTCommon::HasOptionP() {
  const CDConfigGeneral* general = CDConfigGeneral::GetPointer();
  return general && general->HasOptionP();
}

bool CTCommon::HasOptionSE() {
  const CDConfigGeneral* general = CDConfigGeneral::GetPointer();
  return general && general->HasConOption(QStringLiteral("SE"));
}

bool CTCommon::IsUtcFacilityFitted(int kind) {
  const CDSiteData* site = CDSiteData::GetPointer();
  const CDConfigGeneral* general = CDConfigGeneral::GetPointer();
  if (!site || !general) return false;
  if (site->GetIntegOTUReqd()) return true;
  if (site->GetSerialUTCReqd() && !site->GetFreestandingOTUReqd()) return true;
  return (general->IsFirmwareKX513() || general->IsFirmware47514()) && kind == kDefaultUtcKind;
}

bool CTCommon::Sendable(const QString& what, long long value, long long low, long long high) {
  if (value >= low && value <= high) return true;
  ReportUnsendable(what, QString::number(value), QString::number(low), QString::number(high));
  return false;
}

void CTCommon::ReportUnsendable(const QString& what, const QString& value, const QString& low,
                                const QString& high) {
  CTTranslate::AddErrorText(StringTable::Instance().Format(kCannotBeSent, {what, value, low, high}));
}

QString CTCommon::ItemRow(unsigned itemId, int row) {
  return StringTable::Instance().Format(kItemRow, {GetItemIdDescription(itemId), row});
}

QString CTCommon::ItemProfile(unsigned itemId, int profile) {
  return StringTable::Instance().Format(kItemProfile, {GetItemIdDescription(itemId), profile});
}
