// The steps of a translation run that work on the finished items: the
// defaults file's fixed data written over its items, then the checksum of
// the safety items.
#include "datamodel/ConfigGeneral.h"
#include "foundation/StringTable.h"
#include "foundation/UiServices.h"
#include "prom/PromImage.h"
#include "translation/Defaults.h"
#include "translation/Translate.h"

namespace {

constexpr int kDefaultsReadError = 41543;  // "Error reading information from default PROM data file"

// A fixed-data record: type, item id, offset, count, then the count values.
constexpr std::size_t kRecordHeader = 4;

template <class Element>
std::vector<Element> RecordValues(const UIntArray& record) {
  std::vector<Element> values;
  values.reserve(record.size() - kRecordHeader);
  for (std::size_t i = kRecordHeader; i < record.size(); ++i)
    values.push_back(static_cast<Element>(record[i]));
  return values;
}

// Replaces the item with the record's values; false when the item cannot hold them.
bool WriteRecord(CIPromImage& item, const UIntArray& record) {
  const unsigned id = static_cast<std::uint16_t>(record[1]);
  const unsigned offset = record[2];
  switch (record[0]) {
    case CTDefaults::kFixedBytes: {
      const auto values = RecordValues<std::uint8_t>(record);
      return item.WriteBytes(
          id, offset, QByteArray(reinterpret_cast<const char*>(values.data()), qsizetype(values.size())));
    }
    case CTDefaults::kFixedWords: return item.WriteWords(id, offset, RecordValues<std::uint16_t>(record));
    case CTDefaults::kFixedLongs: return item.WriteDwords(id, offset, RecordValues<std::uint32_t>(record));
  }
  return true;
}

}  // namespace

void CTTranslate::OverwriteDefaults() {
  CTDefaults* defaults = CTDefaults::GetInstance();
  if (!defaults) return;
  UIntArray record;
  // The reader reports a record cut short itself and hands over an empty one.
  while (!defaults->GetNextFixedRecord(record) && !record.empty()) {
    if (record.size() < kRecordHeader) break;
    const std::uint32_t type = record[0];
    if (type != CTDefaults::kFixedBytes && type != CTDefaults::kFixedWords &&
        type != CTDefaults::kFixedLongs) {
      ShowDeveloperText(QStringLiteral("CTTranslate::OverwriteDefaults - Error Default switch case"));
      continue;
    }
    // The id is taken as 16 bits; an id past the image grows it.
    CIPromImage* item = CIPromImage::GetOrCreateItem(static_cast<std::uint16_t>(record[1]));
    if (!item) continue;
    // A record longer than an item record can say is not written: the
    // defaults file did not take effect, which fails the run.
    if (!WriteRecord(*item, record)) AddErrorText(LoadText(kDefaultsReadError));
  }
}

void CTTranslate::CalculateSafetyChecksum() {
  const CDConfigGeneral* general = CDConfigGeneral::GetPointer();
  if (!general || !general->IsFirmwareAtLeast(CDConfigGeneral::kPart47514, 1)) {
    CIPromImage::DeleteItem(kSafetyChecksumItem);
    return;
  }
  std::uint32_t running = kSafetyChecksumSeed;
  QByteArray data;
  for (std::size_t i = 0; i < kSafetyItemIds.size(); ++i) {
    data.clear();
    if (const CIPromImage* item = CIPromImage::GetItem(kSafetyItemIds[i])) item->GetPayload(data);
    running = CIPromImage::Checksum(&data, running, i + 1 == kSafetyItemIds.size());
  }
  if (CIPromImage* item = CIPromImage::GetOrCreateItem(kSafetyChecksumItem))
    item->WriteDword(kSafetyChecksumItem, 0, running);
}
