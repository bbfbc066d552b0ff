// Feeds bytes as a configuration file to the phase, stage, stream and lamp
// sequence sections, then saves them, checksums them and runs structure
// events and queries over whatever the file held.
#include <QBuffer>
#include <QHash>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "datamodel/LampSequence.h"
#include "datamodel/Phases.h"
#include "datamodel/Stages.h"
#include "datamodel/Streams.h"
#include "foundation/UnicodeFile.h"

namespace {

// Reads line by line until a line equals one of the four section headers exactly. The object made
// for that header then gets the same open file, so its Load carries on at the line after the
// header. Lines that match no header are skipped.
void ReadFile(const QByteArray& bytes) {
  // QBuffer wants a pointer to an array it may change, hence the copy. It is declared before the
  // buffer because it has to outlive it.
  QByteArray data = bytes;
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  CUnicodeFile file;
  if (!file.OpenDevice(&buffer, CUnicodeFile::modeRead)) return;
  const QHash<QString, std::function<CDConfigItem*()>> creators = {
      {CDPhase::GetSectionHeader(), [] { return CDPhases::New(); }},
      {CDStage::GetSectionHeader(), [] { return CDStages::New(); }},
      {CDStream::GetSectionHeader(), [] { return CDStreams::New(); }},
      {CDLampSequence::GetSectionHeader(), [] { return CDLampSequence::New(); }},
  };
  QString line;
  for (int reads = 0; !file.AtEndOfFile(); ++reads) {
    // Counts passes of this loop only, not the lines a Load takes for itself.
    if (reads > 1000000) __builtin_trap();  // every read must consume input
    if (!file.ReadString(line)) continue;
    const auto creator = creators.find(line);
    if (creator == creators.end()) continue;
    if (CDConfigItem* item = (*creator)()) item->Load(file);
  }
}

// Works for a list whose elements act as pointers; a null list and empty slots are passed over.
// The crc byte is handed on from item to item, so the order of the calls affects its final value.
template <class List>
void SaveAndChecksum(List* list, TextLineFile& out, std::uint8_t& crc) {
  if (!list) return;
  for (auto& item : *list)
    if (item) {
      item->Save(out);
      item->CalculateCrc(&crc);
    }
}

// Makes each change in the phase or stage list first and tells the hooks only if it took place.
// The Del functions signal that with 0, the adding ones with a true value.
void Exercise(std::uint8_t choice) {
  const std::uint8_t position = choice & 0x1F;
  StructureChange& stages = CDStages::PhaseHooks();
  StructureChange& streams = CDStreams::StructureHooks();
  const auto both = [&](auto hook) {
    hook(stages);
    hook(streams);
  };
  if (CDPhases::AppendRealPhase()) both([](StructureChange& h) { h.AppendRealPhase(); });
  if (CDPhases::NewDummyPhase(position)) both([&](StructureChange& h) { h.AddDummyPhaseAt(position); });
  if (CDPhases::Del_Phases(position) == 0) both([&](StructureChange& h) { h.DelPhaseAt(position); });
  if (CDStages::NewAt(position)) streams.AddStageAt(position);
  // Flipping the lowest bit picks the neighbour of the position just used: 5 gives 4, and 4 gives
  // 5.
  if (CDStages::Del_Stages(position ^ 1) == 0) streams.DelStageAt(position ^ 1);
  for (int j = 0; j < CDStreams::NumStreams(); ++j) {
    CDStream* stream = CDStreams::GetStream(j);
    stream->GetFirstPhaseType(choice % 7);
    stream->SetArtRevFromText(stream->GetArtRevText());
    CDStreams::GetStageStream(position, j == 0);
  }
  CDStreams::GetPhaseStream(position);
  QString messages;
  // A grid of 17 rows with 33 cells each, every cell marked.
  const CDStreams::GridCells grid(17, QStringList(33, QStringLiteral("X")));
  for (int mode = 0; mode < 3; ++mode) CDStreams::CheckGridStreams(grid, messages, 40092, mode);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  ReadFile(QByteArray(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1)));
  QBuffer sink;
  sink.open(QIODevice::WriteOnly);
  CUnicodeFile out;
  out.OpenDevice(&sink, CUnicodeFile::modeCreate | CUnicodeFile::modeWrite);
  std::uint8_t crc = 0;
  SaveAndChecksum(CDPhases::GetPointer(), out, crc);
  SaveAndChecksum(CDStages::GetPointer(), out, crc);
  SaveAndChecksum(CDStreams::GetPointer(), out, crc);
  SaveAndChecksum(CDLampSequence::GetPointer(), out, crc);
  Exercise(data[0]);
  // The lists are reached through static functions and so outlive this call. Emptying them lets
  // the next input in the same process start without leftovers.
  CDPhases::DeleteAll();
  CDStages::DeleteAll();
  CDStreams::DeleteAll();
  CDLampSequence::DeleteAll();
  return 0;
}
