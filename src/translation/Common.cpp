#include "translation/Common.h"

#include "datamodel/ConfigGeneral.h"
#include "datamodel/SiteData.h"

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
