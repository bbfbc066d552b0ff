// Feeds bytes as a configuration file to the phase and stage matrix, priority
// time set and move sections, then runs structure events over whatever the
// file held and saves and checksums the result. The first byte picks the events.
#include <QBuffer>
#include <QHash>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "datamodel/InterGreenRanges.h"
#include "datamodel/InterGreens.h"
#include "datamodel/JyxDoc.h"
#include "datamodel/OppConPhases.h"
#include "datamodel/Phases.h"
#include "datamodel/PriorityTimeSets.h"
#include "datamodel/ProAltIgnore.h"
#include "datamodel/RLF1PhaseDelays.h"
#include "datamodel/RLF2PhaseInhibits.h"
#include "datamodel/SdeSaAffectedPhaseDelays.h"
#include "datamodel/Stages.h"
#include "datamodel/StgToStgMoves.h"
#include "datamodel/StructureChanger.h"
#include "facilities/FacilityRegistration.h"
#include "foundation/UnicodeFile.h"

namespace {

// Converts the typed pointer from GetInstance to the common base pointer, so that one table of
// creators can hold the different section classes.
template <class T>
CDConfigItem* Instance() {
  return T::GetInstance();
}

void ReadFile(const QByteArray& bytes) {
  QByteArray data = bytes;
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  CUnicodeFile file;
  if (!file.OpenDevice(&buffer, CUnicodeFile::modeRead)) return;
  // Maps a section's header line to the call that supplies its object. Most entries go through
  // GetInstance; the priority time sets and the ProAltIgnore sets call New each time their header
  // is met, so a repeated header asks for another set.
  const QHash<QString, std::function<CDConfigItem*()>> creators = {
      {CDInterGreens::GetSectionHeader(), &Instance<CDInterGreens>},
      {CDInterGreenRanges::GetSectionHeader(), &Instance<CDInterGreenRanges>},
      {CDOppConPhases::GetSectionHeader(), &Instance<CDOppConPhases>},
      {CDRLF1PhaseDelays::GetSectionHeader(), &Instance<CDRLF1PhaseDelays>},
      {CDRLF2PhaseInhibits::GetSectionHeader(), &Instance<CDRLF2PhaseInhibits>},
      {CDSdeSaAffectedPhaseDelays::GetSectionHeader(), &Instance<CDSdeSaAffectedPhaseDelays>},
      {CDStgToStgMoves::GetSectionHeader(), &Instance<CDStgToStgMoves>},
      {CDPriorityTimeSets::GetSectionHeader(), [] { return CDPriorityTimeSets::New(); }},
      {CDProAltIgnore::GetSectionHeader(), [] { return CDProAltIgnore::New(); }},
  };
  QString line;
  // The count rises on every turn, including those that end in continue, so a failed read or an
  // unknown line counts towards the limit too. Only the end of the file ends the loop normally.
  for (int reads = 0; !file.AtEndOfFile(); ++reads) {
    if (reads > 1000000) __builtin_trap();  // every read must consume input
    if (!file.ReadString(line)) continue;
    // The whole line must equal a header; any other line is passed over.
    const auto creator = creators.find(line);
    if (creator == creators.end()) continue;
    // Load goes on from the line after the header in the same file, and the loop resumes wherever
    // it stopped. Without an object, the body's lines come back here as ordinary lines.
    if (CDConfigItem* item = (*creator)()) item->Load(file);
  }
}

void Exercise(std::uint8_t choice) {
  const std::uint8_t position = choice & 0x1F;
  // Unlike the position, the number of rounds may be 0: 0x05 appends nothing, so the events below
  // meet only what the file made. 0x63 appends three of each, inserts at 3 and deletes at 2.
  for (int i = 0; i < (choice >> 5); ++i) {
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
  if (CDOppConPhases* opp = CDOppConPhases::GetPointer()) {
    opp->IsAmberConflictMonitored(position);
    // Asked only where the matrix cell is not negative.
    if (opp->GetAt(0, position) >= 0) opp->IsConflicting(0, position);
  }
  // Tries the first four set numbers and skips those without a set. The position may be as high as
  // 31, whatever the number of phases.
  for (int n = 0; n < 4; ++n)
    if (CDPriorityTimeSets* set = CDPriorityTimeSets::GetSet(n)) set->SetMaxGrn(position, choice);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  RegisterFacilities();
  if (size < 1) return 0;
  ReadFile(QByteArray(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1)));
  Exercise(data[0]);
  QBuffer sink;
  sink.open(QIODevice::WriteOnly);
  CUnicodeFile out;
  out.OpenDevice(&sink, CUnicodeFile::modeWrite | CUnicodeFile::modeCreate);
  CJyxDoc doc;
  std::uint8_t crc = 0;
  doc.CalculateCrc(&crc);
  // Looks up objects without asking for new ones, so a section with no object is left out of the
  // save.
  for (CDConfigItem* item : std::initializer_list<CDConfigItem*>{
           CDInterGreens::GetPointer(), CDInterGreenRanges::GetPointer(), CDOppConPhases::GetPointer(),
           CDSdeSaAffectedPhaseDelays::GetPointer(), CDStgToStgMoves::GetPointer()})
    if (item) item->Save(out);
  // These sections can have several sets, so each is visited and written to the same output.
  CDPriorityTimeSets::ForEachSet([&out](CDPriorityTimeSets& set) { set.Save(out); });
  CDProAltIgnore::ForEachSet([&out](CDProAltIgnore& set) { set.Save(out); });
  doc.CloseSource();
  return 0;
}
