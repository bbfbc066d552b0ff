// Feeds bytes as the body of the LSLS configuration section "[LslsConfig]"
// to its Load, after an allocator line of either kind or none, then lets the
// allocator work over whatever the body held: cards, queries, phase events,
// a change of allocator kind, the checksum and a save. The first byte picks
// the controller model, the allocator line, hardware fail flash, the
// switched signs and the phases' drive lines. Nothing here may raise an error.
#include <QBuffer>
#include <cstddef>
#include <cstdint>

#include "datamodel/ConfigGeneral.h"
#include "datamodel/JyxDoc.h"
#include "datamodel/Phase.h"
#include "datamodel/Phases.h"
#include "datamodel/SiteData.h"
#include "datamodel/StructureChanger.h"
#include "facilities/FacilityRegistration.h"
#include "facilities/InputsOutputs.h"
#include "facilities/Lmu.h"
#include "facilities/LslsConfig.h"
#include "foundation/UnicodeFile.h"

namespace {

void LoadBody(CDConfigItem& item, const QByteArray& body) {
  QByteArray data = body;
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  CUnicodeFile file;
  if (!file.OpenDevice(&buffer, CUnicodeFile::modeRead)) return;
  (void)item.Load(file);
}

void MakeJunction(std::uint8_t choice) {
  const char* models[] = {"Vimbo ELV", "Pelko ELV", "Kelmo ELV", "Vimbo ELV"};
  CDConfigGeneral::GetInstance()->SetConHardware(QString::fromLatin1(models[choice & 3]));
  CDSiteData* site = CDSiteData::GetInstance();
  site->SetFailToFlashReqd((choice >> 4) & 1);
  site->SetNoSwitchedSigns((choice >> 5) & 3);
  CDLmu::GetInstance();
  CDInputsOutputs::GetInstance();
  for (int p = 0; p < 3; ++p) {
    StructureChanger::AppendRealPhase();
    CDPhase* phase = CDPhases::GetPhase(p);
    if (phase == nullptr) continue;
    phase->SetRedDriveLines(std::uint8_t((choice + p) % 3));
    phase->SetAmberDriveLines(p == 2 ? 255 : 1);
    phase->SetGreenDriveLines(1);
    phase->SetFailFlash(std::uint8_t(p));
  }
}

void Exercise(CDLslsConfig& lsls, std::uint8_t choice) {
  std::uint8_t crc = 0;
  lsls.CalculateCrc(&crc);
  for (int n = 0; n <= CDLslsConfig::kCards; ++n) lsls.GetCard(n);
  CDLslsAllocator::OutputList watched;
  for (int sensor = 0; sensor <= 97; sensor += 7) lsls.GetSensorOutputs(sensor, watched, sensor & 1);
  lsls.CountPhaseColourSensors(1, CDLslsOutput::kRed);
  CDLslsOutput probe;
  probe.SetPhase(1);
  lsls.CountMatchingOutputs(probe, CDLslsConfig::kCardsInUse);
  lsls.IsSensorAboveCardRange(45, CDLslsConfig::kCardsInUse);
  StructureChanger::AppendRealPhase();
  StructureChanger::InsertRealPhase(choice % 3);
  StructureChanger::DeletePhase((choice >> 2) % 4);
  StructureChanger::DeleteLastRealPhase();
  lsls.GetNumCardsUsed();
  CDSiteData::GetInstance()->SetAutomaticAllocation(
      lsls.GetAllocator() != nullptr && lsls.GetAllocator()->IsManual() ? 1 : 0);
  lsls.GetCard(0);
  lsls.ResetAllocation();
  lsls.GetNumCardsUsed();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  RegisterFacilities();
  if (size < 1) return 0;
  const std::uint8_t choice = data[0];
  MakeJunction(choice);
  CDLslsConfig* lsls = CDLslsConfig::GetInstance();
  if (!lsls) return 0;
  const char* prefixes[] = {"", "LslsAllocator:AUTO\r\n", "LslsAllocator:MANUAL\r\n", "Reversed:1\r\n"};
  const QByteArray body =
      QByteArray(prefixes[(choice >> 2) & 3]) +
      QByteArray(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
  LoadBody(*lsls, body);
  Exercise(*lsls, choice);
  QBuffer sink;
  sink.open(QIODevice::WriteOnly);
  CUnicodeFile out;
  out.OpenDevice(&sink, CUnicodeFile::modeWrite | CUnicodeFile::modeCreate);
  std::uint8_t crc = 0;
  lsls->CalculateCrc(&crc);
  lsls->Save(out);
  CJyxDoc doc;
  doc.CloseSource();
  return 0;
}
