// Feeds bytes, read as a configuration file, to the sections of the issue
// history, the field-change log, the stored reports and the special
// instructions, and checks that what they save reads back with the same
// checksum and saves again to the same bytes.
#include <QBuffer>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "datamodel/FieldModifications.h"
#include "datamodel/ImportErrors.h"
#include "datamodel/NameReason.h"
#include "datamodel/SpecialInstructions.h"
#include "datamodel/TranslateErrors.h"
#include "foundation/UnicodeFile.h"

namespace {

struct Section {
  QString header;
  std::function<CDConfigItem*()> create;
  std::function<void()> release;
};

const std::vector<Section>& Sections() {
  static const std::vector<Section> sections = {
      {CDNameReason::GetSectionHeader(), [] { return CDNameReason::New(); },
       [] { CDNameReason::DeleteAll(); }},
      {CDFieldModifications::GetSectionHeader(), [] { return CDFieldModifications::GetInstance(); },
       [] { CDFieldModifications::DeleteInstance(); }},
      {CDImportErrors::GetSectionHeader(), [] { return CDImportErrors::GetInstance(); },
       [] { CDImportErrors::DeleteInstance(); }},
      {CDTranslateErrors::GetSectionHeader(), [] { return CDTranslateErrors::GetInstance(); },
       [] { CDTranslateErrors::DeleteInstance(); }},
      {CDSpecialInstructions::GetSectionHeader(), [] { return CDSpecialInstructions::GetInstance(); },
       [] { CDSpecialInstructions::DeleteInstance(); }},
  };
  return sections;
}

void ReleaseAll() {
  for (const Section& section : Sections()) section.release();
}

// Reads the file as the document does: a header line hands the reading to its object.
void LoadAll(QByteArray bytes) {
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  CUnicodeFile file;
  if (!file.OpenDevice(&buffer, CUnicodeFile::modeRead)) return;
  QString line;
  for (int reads = 0; !file.AtEndOfFile(); ++reads) {
    if (reads > 1000000) __builtin_trap();
    if (!file.ReadString(line)) continue;
    for (const Section& section : Sections()) {
      if (line != section.header) continue;
      if (CDConfigItem* item = section.create()) item->Load(file);
    }
  }
}

// Saves every object in the document's order and returns the bytes and the checksum.
QByteArray SaveAll(std::uint8_t& crc) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  CUnicodeFile file;
  file.OpenDevice(&buffer, CUnicodeFile::modeWrite | CUnicodeFile::modeCreate);
  std::vector<CDConfigItem*> items;
  if (const auto* records = CDNameReason::GetPointer())
    for (const auto& record : *records) items.push_back(record.get());
  for (CDConfigItem* single : std::initializer_list<CDConfigItem*>{
           CDSpecialInstructions::GetPointer(), CDTranslateErrors::GetPointer(),
           CDFieldModifications::GetPointer(), CDImportErrors::GetPointer()})
    if (single) items.push_back(single);
  for (CDConfigItem* item : items) item->Save(file);
  file.Close();
  crc = 0;
  for (CDConfigItem* item : items) item->CalculateCrc(&crc);
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ReleaseAll();
  LoadAll(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
  (void)CDNameReason::GetNewestFirst();
  (void)CDNameReason::GetCurrentIssue();
  if (CDSpecialInstructions* pages = CDSpecialInstructions::GetPointer())
    pages->InsertAutoComplexity(QStringLiteral("\r\nConfiguration Complexity Number is 7\r\n"));

  std::uint8_t savedCrc = 0;
  const QByteArray saved = SaveAll(savedCrc);
  ReleaseAll();
  LoadAll(saved);
  std::uint8_t reloadedCrc = 0;
  const QByteArray again = SaveAll(reloadedCrc);
  if (again != saved || reloadedCrc != savedCrc) __builtin_trap();
  ReleaseAll();
  return 0;
}
