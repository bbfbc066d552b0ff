// Feeds bytes as the body of the UTC sections "[UTCGeneral]" and
// "[UTCSignals]" to each object's Load, reads and writes the names through
// the indexed accessors, lets a free-standing OTU put the loaded bit names
// on the I/O lines of a 248- or 96-line controller, then saves and
// checksums. The first byte picks the indexes, the model and the OTU steps.
#include <QBuffer>
#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include "datamodel/ConfigGeneral.h"
#include "datamodel/JyxDoc.h"
#include "datamodel/SiteData.h"
#include "facilities/FacilityRegistration.h"
#include "facilities/InputsOutputs.h"
#include "facilities/UTCGeneral.h"
#include "facilities/UTCSignals.h"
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

void Exercise(CDUTCSignals& utcSignals, std::uint8_t choice) {
  const int word = choice & 0x0F;  // past the control words at times
  const int bit = (choice >> 4) & 0x0F;
  try {
    utcSignals.SetControlBitName(word, bit, utcSignals.GetReplyBitName(word, bit & 7));
    utcSignals.SetReplyBitName(word, bit, utcSignals.GetControlBitName(word & 3, bit));
    utcSignals.SetFBitName(choice & 0x3F, utcSignals.GetGBit(choice & 0x1F));
    utcSignals.SetSDBitName(choice & 0x1F, utcSignals.GetFBitName(choice & 0x3F));
  } catch (const std::invalid_argument&) {
    // an index outside the tables: the command boundary reports it
  }
  (void)utcSignals.HasControlBitName(QString());
  (void)utcSignals.HasReplyBitName(utcSignals.GetReplyBitName(0, 0));
}

void PlaceOnLines(std::uint8_t choice) {
  CDConfigGeneral::GetInstance()->SetConHardware(choice & 0x40 ? QStringLiteral("Vimbo")
                                                               : QStringLiteral("Rask"));
  CDSiteData* site = CDSiteData::GetInstance();
  site->SetUTCReqd(1);
  site->SetFreestandingOTUReqd(1);
  CDInputsOutputs* io = CDInputsOutputs::GetInstance();
  if (!io) return;
  io->SetFreestandingOtu(true);
  io->UpdateUtcSignals();
  if (choice & 0x20) io->SetFreestandingOtu(false);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  RegisterFacilities();
  if (size < 1) return 0;
  const QByteArray body(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
  CDUTCGeneral* general = CDUTCGeneral::GetInstance();
  CDUTCSignals* utcSignals = CDUTCSignals::GetInstance();
  if (!general || !utcSignals) return 0;
  LoadBody(*general, body);
  LoadBody(*utcSignals, body);
  Exercise(*utcSignals, data[0]);
  if (data[0] & 0x80) PlaceOnLines(data[0]);
  QBuffer sink;
  sink.open(QIODevice::WriteOnly);
  CUnicodeFile out;
  out.OpenDevice(&sink, CUnicodeFile::modeWrite | CUnicodeFile::modeCreate);
  std::uint8_t crc = 0;
  for (CDConfigItem* item : {static_cast<CDConfigItem*>(general), static_cast<CDConfigItem*>(utcSignals)}) {
    item->CalculateCrc(&crc);
    item->Save(out);
  }
  if (CDInputsOutputs* io = CDInputsOutputs::GetPointer()) io->CalculateCrc(&crc);
  CJyxDoc doc;
  doc.CloseSource();
  return 0;
}
