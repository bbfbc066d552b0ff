// Feeds bytes as the body of each manual control and light rail section to
// its object's Load, runs structure events over whatever the body held, then
// saves and checksums the objects. The first byte picks the events.
#include <QBuffer>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "datamodel/JyxDoc.h"
#include "datamodel/StructureChanger.h"
#include "facilities/FacilityRegistration.h"
#include "facilities/LRTData.h"
#include "facilities/LRTStep.h"
#include "facilities/LRTTimeSet.h"
#include "facilities/ManStepOn.h"
#include "facilities/ManualMode.h"
#include "foundation/UnicodeFile.h"

namespace {

// The objects of the sections fed, made afresh for each input.
std::vector<CDConfigItem*> Objects() {
  return {CDManStepOn::GetInstance(), CDManualMode::GetInstance(), CDLRTData::GetInstance(), CDLRTStep::New(),
          CDLRTTimeSet::New()};
}

void LoadBody(CDConfigItem& item, const QByteArray& body) {
  // QBuffer takes a pointer to a non-const array, so the const body is copied first. The copy is
  // declared before the buffer and therefore outlives it.
  QByteArray data = body;
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  CUnicodeFile file;
  if (!file.OpenDevice(&buffer, CUnicodeFile::modeRead)) return;
  (void)item.Load(file);
}

void Exercise(std::uint8_t choice) {
  // The low five bits give a position from 0 to 31, and the top three the number of rounds below,
  // 1 to 8. For 0xA5 the position is 5 and the loop runs six times.
  const std::uint8_t position = choice & 0x1F;
  for (int i = 0; i < (choice >> 5) + 1; ++i) {
    StructureChanger::AppendRealPhase();
    StructureChanger::AppendDummyPhase();
    StructureChanger::AppendStage();
    StructureChanger::AppendStream();
  }
  // The position is not checked against the number of phases or stages present, so it may fall
  // past the end. Flipping its lowest bit picks the neighbour: 5 inserts at 5 and deletes at 4.
  StructureChanger::InsertRealPhase(position);
  StructureChanger::InsertDummyPhase(position);
  StructureChanger::InsertStage(position);
  StructureChanger::InsertStream(position & 7);
  StructureChanger::DeletePhase(position ^ 1);
  StructureChanger::DeleteStage(position ^ 1);
  StructureChanger::DeleteStream(position & 7);
  StructureChanger::DeleteLastDummyPhase();
  StructureChanger::DeleteLastRealPhase();
  StructureChanger::DeleteLastStage();
  StructureChanger::DeleteLastStream();
  // Pointers are fetched only after the structure events, and an absent object just skips its
  // block.
  if (CDLRTData* lrt = CDLRTData::GetPointer()) {
    lrt->SetLRTPhase(position & 15, position);
    QStringList names;
    lrt->GetUnitNameList(names);
    // QStringList::value gives an empty string for an index past the end, so the name list may be
    // shorter than the index.
    lrt->SetInput(CDLRTData::Event::Cancel, position & 15, names.value(position & 15));
  }
  if (CDLRTStep* step = CDLRTStep::GetAt(position & 7)) {
    step->m_prepareInfluencePhases.at(position & 15) = choice;
    (void)step->GetAdvanceInfluencePeriod(position & 7, position & 15);
  }
  if (CDManStepOn* stepOn = CDManStepOn::GetPointer()) stepOn->SetStepTime(position, choice);
  if (CDManualMode* manual = CDManualMode::GetPointer()) {
    manual->SetButtonTitle(position, manual->GetButtonTitle(position ^ 1));
    if (ByteArray* calls = manual->GetButtonCalls(position)) calls->at(0) = choice;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  RegisterFacilities();
  if (size < 1) return 0;
  const QByteArray body(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
  // Each object reads the same body from its first byte, because LoadBody opens a new buffer on
  // every call.
  for (CDConfigItem* item : Objects())
    if (item) LoadBody(*item, body);
  Exercise(data[0]);
  QBuffer sink;
  sink.open(QIODevice::WriteOnly);
  CUnicodeFile out;
  out.OpenDevice(&sink, CUnicodeFile::modeWrite | CUnicodeFile::modeCreate);
  // One running value is handed to the objects in turn and is not reset between them.
  std::uint8_t crc = 0;
  for (CDConfigItem* item : Objects()) {
    if (!item) continue;
    item->CalculateCrc(&crc);
    item->Save(out);
  }
  CJyxDoc doc;
  doc.CloseSource();
  return 0;
}
