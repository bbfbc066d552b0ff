// Feeds bytes as the body of the hurry call, call/cancel, MOVA, serial MOVA,
// extended all-red and independent intergreen sections to each object's
// Load, runs structure events over whatever the body held, then saves and
// checksums the objects. The first byte picks the events.
#include <QBuffer>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "datamodel/JyxDoc.h"
#include "datamodel/StructureChanger.h"
#include "facilities/CallCancel.h"
#include "facilities/ExtendAllRed.h"
#include "facilities/FacilityRegistration.h"
#include "facilities/HurryCall.h"
#include "facilities/IndependIntrgrns.h"
#include "facilities/MOVAData.h"
#include "facilities/UtcMovaDetectors.h"
#include "foundation/UnicodeFile.h"

namespace {

// Lists the objects to load or save as plain pointers, which the caller does not own. Entries can
// be null, so callers test them. If there is no list of detector sets yet, a set is made so that
// this section is covered too.
std::vector<CDConfigItem*> Objects() {
  std::vector<CDConfigItem*> objects = {CDHurryCall::GetInstance(), CDCallCancel::GetInstance(),
                                        CDMOVAData::GetInstance(), CDExtendAllRed::GetInstance(),
                                        CDIndependIntrgrns::GetInstance()};
  if (CDUtcMovaDetectors::GetPointer())
    for (const auto& set : *CDUtcMovaDetectors::GetPointer()) objects.push_back(set.get());
  else
    objects.push_back(CDUtcMovaDetectors::New());
  return objects;
}

// Each object gets a buffer and a reader of its own and so starts at the first byte of the body,
// however far the object before it read. If the device cannot be opened, the object stays as it
// was.
void LoadBody(CDConfigItem& item, const QByteArray& body) {
  QByteArray data = body;
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  CUnicodeFile file;
  if (!file.OpenDevice(&buffer, CUnicodeFile::modeRead)) return;
  (void)item.Load(file);
}

void Exercise(std::uint8_t choice) {
  const std::uint8_t position = choice & 0x1F;
  // Runs one to eight rounds, so the insertions and deletions below always follow at least one
  // append of each kind. For 0x65 there are four rounds and position 5.
  for (int i = 0; i < (choice >> 5) + 1; ++i) {
    StructureChanger::AppendRealPhase();
    StructureChanger::AppendDummyPhase();
    StructureChanger::AppendStage();
  }
  StructureChanger::InsertRealPhase(position);
  StructureChanger::InsertDummyPhase(position);
  StructureChanger::InsertStage(position);
  StructureChanger::DeletePhase(position ^ 1);
  StructureChanger::DeleteStage(position ^ 1);
  StructureChanger::DeleteLastDummyPhase();
  StructureChanger::DeleteLastRealPhase();
  StructureChanger::DeleteLastStage();
  const std::uint8_t unit = position & 15;  // past the units half the time
  // The first index that is refused skips the rest of this block, but the detector names after it
  // are still handled.
  try {
    if (CDHurryCall* hurry = CDHurryCall::GetPointer())
      hurry->SetCallInput(unit, hurry->GetConfirmInput(unit ^ 1));
    if (CDCallCancel* callCancel = CDCallCancel::GetPointer())
      callCancel->SetSignalName(unit, callCancel->GetDemandedPhase(unit ^ 1));
    if (CDMOVAData* mova = CDMOVAData::GetPointer()) mova->SetGBit(choice & 0x3F, mova->GetFBit(position));
    if (CDExtendAllRed* allRed = CDExtendAllRed::GetPointer()) {
      allRed->SetExtInt(unit, allRed->GetExtDec(unit ^ 1));
      // The setting is a byte, so only the low eight bits of the row count are passed on.
      allRed->SetModeAutoMax(unit, std::uint8_t(allRed->GetNumIGRows()));
      allRed->SetAssociatedDetector(unit & 7, position & 7, allRed->GetIGInputName(choice & 0x7F));
    }
  } catch (const std::invalid_argument&) {
    // a stage or unit outside the arrays: the command boundary reports it
  }
  CDUtcMovaDetectors::SetShared(choice & 1);
  if (CDUtcMovaDetectors* set = CDUtcMovaDetectors::GetSet(0)) {
    // Rotates the names: one is added at the end and the first is dropped, so A, B with C added
    // becomes B, C. The length stays the same, for an empty list as well.
    QStringList names = set->GetDetectorNames();
    names.append(set->GetDetectorName(choice));
    set->SetDetectorNames(names.mid(1));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  RegisterFacilities();
  if (size < 1) return 0;
  const QByteArray body(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
  for (CDConfigItem* item : Objects())
    if (item) LoadBody(*item, body);
  Exercise(data[0]);
  QBuffer sink;
  sink.open(QIODevice::WriteOnly);
  CUnicodeFile out;
  out.OpenDevice(&sink, CUnicodeFile::modeWrite | CUnicodeFile::modeCreate);
  // One checksum runs through all the objects, so it depends on their order.
  std::uint8_t crc = 0;
  // The list is fetched afresh because the events in between worked on the detector sets, and
  // pointers kept from the loading might no longer fit.
  for (CDConfigItem* item : Objects()) {
    if (!item) continue;
    item->CalculateCrc(&crc);
    item->Save(out);
  }
  CJyxDoc doc;
  doc.CloseSource();
  return 0;
}
