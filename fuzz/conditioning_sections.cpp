// Feeds bytes as the body of each conditioning, fault flag and detector
// fault monitoring section to its object's Load, then checks that what the
// object saves reads back with the same checksum and saves again to the same
// bytes.
#include <QBuffer>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "facilities/Conditioning.h"
#include "facilities/ConditioningErrors.h"
#include "facilities/ConditioningTimers.h"
#include "facilities/DFMGroup.h"
#include "facilities/FaultFlags.h"
#include "facilities/GroupDFM.h"
#include "foundation/PlainTextFile.h"
#include "foundation/UnicodeFile.h"

namespace {

struct Section {
  QString header;
  std::function<CDConfigItem*()> create;
  std::function<void()> release;
  // The section's objects in save order.
  std::function<std::vector<CDConfigItem*>()> objects;
};

template <class T>
Section SingletonSection() {
  return {T::GetSectionHeader(), [] { return T::GetInstance(); }, [] { T::DeleteInstance(); },
          [] {
            std::vector<CDConfigItem*> list;
            if (T* object = T::GetPointer()) list.push_back(object);
            return list;
          }};
}

Section GroupSection() {
  return {CDDFMGroup::GetSectionHeader(), [] { return CDDFMGroup::New(); }, [] { CDDFMGroup::DeleteAll(); },
          [] {
            std::vector<CDConfigItem*> list;
            if (const auto* groups = CDDFMGroup::GetPointer())
              for (const auto& group : *groups) list.push_back(group.get());
            return list;
          }};
}

const std::vector<Section>& Sections() {
  static const std::vector<Section> sections = {
      SingletonSection<CDConditioning>(),
      SingletonSection<CDConditioningErrors>(),
      SingletonSection<CDConditioningTimers>(),
      SingletonSection<CDFaultFlags>(),
      GroupSection(),
      SingletonSection<CDGroupDFM>(),
  };
  return sections;
}

void ReleaseAll() {
  for (const Section& section : Sections()) section.release();
}

void Exercise() {
  if (CDConditioning* pages = CDConditioning::GetPointer()) {
    (void)pages->HasText();
    const QString first = pages->GetPage(1);
    pages->SetPage(1, first + QStringLiteral("\n\n"));
  }
  if (CDConditioningTimers* timers = CDConditioningTimers::GetPointer()) {
    timers->SetCndtimersValues(timers->GetCndtimersMinValues());
    timers->SetCndtimersDescriptions(timers->GetCndtimersDescriptions().mid(3));
    (void)timers->GetCndtimersValue(479);
  }
  if (CDFaultFlags* flags = CDFaultFlags::GetPointer()) {
    flags->SetFlagToSet(flags->IsFlagToActivate(3), 1);
    flags->CopyFlagsToActivate(flags->GetFlagsToSet());
  }
  if (CDDFMGroup* group = CDDFMGroup::GetAt(7)) {
    group->SetActiveTime(group->GetInactiveTime(0) % 40, group->GetActiveTime(0));
    CDDFMGroup::SortByGroupNo();
  }
}

// The body alone, as the lines after a header the document has read.
void LoadBody(const Section& section, QByteArray bytes) {
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  CUnicodeFile file;
  if (!file.OpenDevice(&buffer, CUnicodeFile::modeRead)) return;
  if (CDConfigItem* item = section.create()) item->Load(file);
}

// Reads a saved file as the document does: a header line hands the reading to its object.
void LoadAll(QByteArray bytes) {
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  CUnicodeFile file;
  if (!file.OpenDevice(&buffer, CUnicodeFile::modeRead)) return;
  QString line;
  for (int reads = 0; !file.AtEndOfFile(); ++reads) {
    if (reads > 1000000) __builtin_trap();
    if (!file.ReadString(line)) continue;
    for (const Section& section : Sections())
      if (line == section.header)
        if (CDConfigItem* item = section.create()) item->Load(file);
  }
}

QByteArray SaveAll(std::uint8_t& crc) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  CUnicodeFile file;
  file.OpenDevice(&buffer, CUnicodeFile::modeWrite | CUnicodeFile::modeCreate);
  std::vector<CDConfigItem*> items;
  for (const Section& section : Sections())
    for (CDConfigItem* item : section.objects()) items.push_back(item);
  for (CDConfigItem* item : items) item->Save(file);
  file.Close();
  crc = 0;
  for (CDConfigItem* item : items) item->CalculateCrc(&crc);
  return bytes;
}

// A line longer than the reader delivers comes back as two lines: a limit of
// the file, not of the objects.
bool FitsTheReader(const QByteArray& saved) {
  qsizetype start = 0;
  while (start < saved.size()) {
    qsizetype end = saved.indexOf('\n', start);
    if (end < 0) end = saved.size();
    if (end - start >= PlainTextFile::kMaxLineLength) return false;
    start = end + 1;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray body(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  for (const Section& section : Sections()) {
    ReleaseAll();
    LoadBody(section, body);
    Exercise();
    std::uint8_t savedCrc = 0;
    const QByteArray saved = SaveAll(savedCrc);
    ReleaseAll();
    LoadAll(saved);
    std::uint8_t reloadedCrc = 0;
    const QByteArray again = SaveAll(reloadedCrc);
    if (FitsTheReader(saved) && (again != saved || reloadedCrc != savedCrc)) __builtin_trap();
  }
  ReleaseAll();
  return 0;
}
