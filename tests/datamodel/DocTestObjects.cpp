/*
 * Gives two small section objects their checksum, load and save code, and enters them in the
 * document's tables. Load maps the keys to the addresses of members and offers the lines of a
 * section to the field loaders. Save writes with the same key constants, so a saved section can be
 * read back. The document's constructor fills the tables inherited from the base class.
 */
#include "datamodel/DocTestObjects.h"

#include "datamodel/ConfigCrc.h"

namespace {
const QString kName = QStringLiteral("Name:");
const QString kCount = QStringLiteral("Count:");
const QString kValue = QStringLiteral("Value:");
}  // namespace

void DocTestGeneral::CalculateCrc(std::uint8_t* crc) {
  AddStringToCrc(crc, name);
  AddByteToCrc(crc, &count);
}

int DocTestGeneral::Load(TextLineFile& file) {
  const StringFieldMap texts = {{kName, &name}};
  const ByteFieldMap bytes = {{kCount, &count}};
  // A line is offered to the byte fields only if no string field took it.
  return LoadSection(file, "DocTestGeneral", [&](const QString& line) {
    return LoadStringField(line, texts) || LoadByteField(line, bytes);
  });
}

int DocTestGeneral::Save(TextLineFile& file) {
  // Returns before SaveSection runs, so a forced failure writes nothing of this section.
  if (failSave) return 5;
  return SaveSection(file, "DocTestGeneral", QStringLiteral("[TestGeneral]"), [this](TextLineFile& out) {
    WriteStringField(out, kName, name);
    WriteNumberField(out, kCount, count);
  });
}

void DocTestItem::CalculateCrc(std::uint8_t* crc) { AddByteToCrc(crc, &value); }

int DocTestItem::Load(TextLineFile& file) {
  const ByteFieldMap bytes = {{kValue, &value}};
  return LoadSection(file, "DocTestItem", [&](const QString& line) { return LoadByteField(line, bytes); });
}

int DocTestItem::Save(TextLineFile& file) {
  return SaveSection(file, "DocTestItem", QStringLiteral("[TestItem]"),
                     [this](TextLineFile& out) { WriteNumberField(out, kValue, value); });
}

DocTestDocument::DocTestDocument() {
  unicode_ = 1;
  const SectionBinding items = Collection<DocTestItems>();
  const SectionBinding general = Singleton<DocTestGeneral>();
  const SectionBinding checksum = ChecksumSection<CDConfigCrc>();
  headerMap_ = {{QStringLiteral("[TestItem]"), items.create},
                {QStringLiteral("[TestGeneral]"), general.create},
                {QStringLiteral("[ConfigCrc]"), checksum.create}};
  deleteList_ = {items.release, general.release, checksum.release};
  // items.create is left out, so a document may have no [TestItem] section.
  mandatoryList_ = {general.create, checksum.create};
  collectionList_ = {items.visit};
  singletonList_ = {general.visit};
}
