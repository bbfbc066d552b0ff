// Feeds bytes as the body of an "[I/O]" section on a 96- or a 248-line
// controller, runs phase events and card operations over what it held, then
// saves and checksums the object. The first byte picks the controller (bit
// 0), the debug flags (bit 1) and a position for the events (the rest).
#include <QBuffer>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include "datamodel/ConfigGeneral.h"
#include "datamodel/JyxDoc.h"
#include "datamodel/SiteData.h"
#include "datamodel/StructureChanger.h"
#include "facilities/FacilityRegistration.h"
#include "facilities/InputsOutputs.h"
#include "foundation/DebugFlags.h"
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

void Exercise(CDInputsOutputs& io, std::uint8_t position) {
  StructureChanger::AppendRealPhase();
  StructureChanger::AppendDummyPhase();
  StructureChanger::InsertRealPhase(position % 3);
  StructureChanger::DeletePhase(position % 4);
  io.BuildPortTable(0);
  io.m_cards.AllocateUtcCard(1, 1);
  for (int n = 0; n < io.m_cards.GetSize(); ++n) {
    io.m_cards.GetUsedLinesText(n);
    io.m_cards.CanDowngradeTo24_4(n);
  }
  io.m_cards.FindFreeInputLine(CCardInfo::kAnySerialCard);
  io.FindFreeInputPair(position, 247, CCardInfo::kAnyCard);
  io.GetNumPortsInUse();
  io.GetNumIOBoardsRequired();
  io.AssignTerminals({QStringLiteral("TB1"), QStringLiteral("TB2")}, 40, position, 2, 1, 1, 0);
  io.RemoveIOName(QStringLiteral("D"), 3, position & 7, 'I');
  io.RemoveIOName(QStringLiteral("U"), 2, position & 15, 'I');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  RegisterFacilities();
  if (size < 1) return 0;
  const std::uint8_t choice = data[0];
  DebugFlags::Set((choice & 2) ? 1 : 0);
  CDConfigGeneral::GetInstance()->SetConHardware(QString::fromLatin1((choice & 1) ? "Vimbo" : "Rask"));
  CDSiteData::GetInstance();
  CDInputsOutputs* io = CDInputsOutputs::GetInstance();
  if (!io) return 0;
  const QByteArray body(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
  LoadBody(*io, body);
  try {
    Exercise(*io, static_cast<std::uint8_t>(choice >> 2));
  } catch (const std::invalid_argument&) {
    // an index outside an array: the command boundary reports it
  }
  QBuffer sink;
  sink.open(QIODevice::WriteOnly);
  CUnicodeFile out;
  out.OpenDevice(&sink, CUnicodeFile::modeWrite | CUnicodeFile::modeCreate);
  std::uint8_t crc = 0;
  io->CalculateCrc(&crc);
  io->Save(out);
  CJyxDoc doc;
  doc.CloseSource();
  return 0;
}
