// Feeds bytes as the body of the lamp monitoring section "[Lmu]" to its
// Load, runs the checksum pass (with its conversions of older formats) and
// phase events over whatever the body held, reads and writes through the
// indexed accessors, then saves. The first byte picks the format number,
// the controller model and the events.
#include <QBuffer>
#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include "datamodel/ConfigGeneral.h"
#include "datamodel/JyxDoc.h"
#include "datamodel/StructureChanger.h"
#include "facilities/FacilityRegistration.h"
#include "facilities/Lmu.h"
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

void SetFormat(std::uint8_t choice) {
  CDConfigGeneral* general = CDConfigGeneral::GetInstance();
  if (!general) return;
  general->SetConHardware(choice & 0x80 ? QStringLiteral("Pelko ELV") : QStringLiteral("Vimbo ELV"));
  const QByteArray section = "CompatibilityNo:" + QByteArray::number(10 + (choice & 7)) + "\r\n**EOO\r\n";
  LoadBody(*general, section);
}

void Exercise(CDLmu& lmu, std::uint8_t choice) {
  const std::uint8_t position = choice & 0x1F;
  for (int i = 0; i < ((choice >> 3) & 3) + 1; ++i) {
    StructureChanger::AppendRealPhase();
    StructureChanger::AppendDummyPhase();
  }
  StructureChanger::InsertRealPhase(position);
  StructureChanger::DeletePhase(position ^ 1);
  StructureChanger::DeleteLastRealPhase();
  const int index = choice * 3;  // past the smaller arrays at times
  try {
    lmu.SetDrive(index, lmu.GetThreshold(index));
    lmu.SetCLSSignal(index, lmu.GetLLFType(index));
    lmu.SetProfileText(&CDLmu::m_pNames, index, lmu.GetProfileText(&CDLmu::m_pBDVoltGs, choice & 7));
    lmu.SetProfileValue(&CDLmu::m_pDelayRs, index, lmu.GetProfileValue(&CDLmu::m_pConfirmGs, choice));
  } catch (const std::invalid_argument&) {
    // an index outside the arrays: the command boundary reports it
  }
  (void)lmu.CountExternalSensorsInUse();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  RegisterFacilities();
  if (size < 1) return 0;
  const QByteArray body(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
  SetFormat(data[0]);
  CDLmu* lmu = CDLmu::GetInstance();
  if (!lmu) return 0;
  LoadBody(*lmu, body);
  std::uint8_t crc = 0;
  lmu->CalculateCrc(&crc);
  Exercise(*lmu, data[0]);
  QBuffer sink;
  sink.open(QIODevice::WriteOnly);
  CUnicodeFile out;
  out.OpenDevice(&sink, CUnicodeFile::modeWrite | CUnicodeFile::modeCreate);
  lmu->CalculateCrc(&crc);
  lmu->Save(out);
  CJyxDoc doc;
  doc.CloseSource();
  return 0;
}
