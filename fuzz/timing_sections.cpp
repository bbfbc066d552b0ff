// Feeds bytes as a configuration file to the demand, fixed time, cableless
// linking and clock sections, then runs structure events over whatever the
// file held and saves and checksums the result. The first byte picks the events.
#include <QBuffer>
#include <QHash>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "datamodel/JyxDoc.h"
#include "datamodel/StructureChanger.h"
#include "facilities/AllowedEnforcedDemands.h"
#include "facilities/ClfInfluenceSets.h"
#include "facilities/ClfPlans.h"
#include "facilities/DemToCon.h"
#include "facilities/FacilityRegistration.h"
#include "facilities/FixedTime.h"
#include "facilities/FixedTimeSteps.h"
#include "facilities/Mtc.h"
#include "facilities/SpecialDays.h"
#include "facilities/SpecialWeeks.h"
#include "facilities/TimeSwitchParams.h"
#include "foundation/UnicodeFile.h"

namespace {

// Gives the GetInstance of each class one common signature. Pointers to functions with different
// return types could not share a table, so the conversion to the base pointer happens in here.
template <class T>
CDConfigItem* Instance() {
  return T::GetInstance();
}

// The same wrapping for GetPointer, whose result may be null; such a section is left out when
// saving.
template <class T>
CDConfigItem* Pointer() {
  return T::GetPointer();
}

// The header and the object of each section.
struct Section {
  QString header;
  CDConfigItem* (*instance)();
  CDConfigItem* (*pointer)();
};

template <class T>
Section SectionOf() {
  return {T::GetSectionHeader(), &Instance<T>, &Pointer<T>};
}

// The table is built on the first call, which comes after RegisterFacilities has run, and then
// kept. Its order is also the order in which the sections are saved.
const std::vector<Section>& Sections() {
  static const std::vector<Section> sections = {
      SectionOf<CDAllowedEnforcedDemands>(),
      SectionOf<CDDemToCon>(),
      SectionOf<CDFixedTime>(),
      SectionOf<CDFixedTimeSteps>(),
      SectionOf<CDClfPlans>(),
      SectionOf<CDClfInfluenceSets>(),
      SectionOf<CDMtc>(),
      SectionOf<CDSpecialDays>(),
      SectionOf<CDSpecialWeeks>(),
      SectionOf<CDTimeSwitchParams>(),
  };
  return sections;
}

void ReadFile(const QByteArray& bytes) {
  QByteArray data = bytes;
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  CUnicodeFile file;
  if (!file.OpenDevice(&buffer, CUnicodeFile::modeRead)) return;
  QString line;
  for (int reads = 0; !file.AtEndOfFile(); ++reads) {
    if (reads > 1000000) __builtin_trap();  // every read must consume input
    if (!file.ReadString(line)) continue;
    for (const Section& section : Sections())
      if (line == section.header) {
        if (CDConfigItem* item = section.instance()) item->Load(file);
        // A header line starts at most one Load. The file has moved on by now, and line still
        // holds the old header.
        break;
      }
  }
}

// Grows the structure, inserts into it, deletes from it and then uses the indexed accessors of
// whichever objects exist. One byte steers it all: 0x65 gives three rounds of appending and
// position 5.
void Exercise(std::uint8_t choice) {
  const std::uint8_t position = choice & 0x1F;
  for (int i = 0; i < (choice >> 5); ++i) {
    StructureChanger::AppendRealPhase();
    StructureChanger::AppendDummyPhase();
    StructureChanger::AppendStage();
    StructureChanger::AppendStream();
  }
  StructureChanger::InsertRealPhase(position);
  StructureChanger::InsertDummyPhase(position);
  StructureChanger::InsertStage(position);
  StructureChanger::InsertStream(position & 7);
  StructureChanger::DeletePhase(position ^ 1);
  StructureChanger::DeleteStage(position ^ 1);
  // The neighbour is taken before the mask, which keeps streams within 0 to 7. With position 13
  // the stream goes in at 5 and the one at 4 is deleted.
  StructureChanger::DeleteStream((position ^ 1) & 7);
  StructureChanger::DeleteLastDummyPhase();
  StructureChanger::DeleteLastRealPhase();
  StructureChanger::DeleteLastStage();
  StructureChanger::DeleteLastStream();
  if (CDFixedTime* fixedTime = CDFixedTime::GetPointer()) fixedTime->SetTime(position, choice);
  if (CDMtc* mtc = CDMtc::GetPointer()) {
    mtc->GetControllerDayTypes();
    mtc->IsDayTypeUsed(position);
  }
  // Spreads the 32 positions over the days 0 to 93 in steps of three.
  if (CDSpecialDays* days = CDSpecialDays::GetPointer()) days->GetDayType(position * 3);
  if (CDTimeSwitchParams* switches = CDTimeSwitchParams::GetPointer()) switches->GetEvent(position);
  if (CDFixedTimeSteps* steps = CDFixedTimeSteps::GetPointer()) steps->SetStepTime(position, choice);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Comes before anything touches a section object, and runs even for empty input.
  RegisterFacilities();
  if (size < 1) return 0;
  ReadFile(QByteArray(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1)));
  // Runs before the saving below, so what gets written and checksummed is the changed structure.
  Exercise(data[0]);
  QBuffer sink;
  sink.open(QIODevice::WriteOnly);
  CUnicodeFile out;
  out.OpenDevice(&sink, CUnicodeFile::modeWrite | CUnicodeFile::modeCreate);
  for (const Section& section : Sections())
    if (CDConfigItem* item = section.pointer()) {
      item->Save(out);
      // Starts again at 0 for each section, so no checksum depends on the sections before it.
      std::uint8_t crc = 0;
      item->CalculateCrc(&crc);
    }
  CJyxDoc doc;
  // Comes last because the loop above still uses the section objects.
  doc.CloseSource();
  return 0;
}
