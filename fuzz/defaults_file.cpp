// Feeds bytes to the defaults file reader as the file, then asks for every
// fixed-data record and for the keyed records of the ids the file names.
#include <QBuffer>
#include <cstddef>
#include <cstdint>

#include "translation/Defaults.h"
#include "translation/Translate.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  // The instance reads the working folder's file once; each input then replaces what it read.
  CTDefaults* defaults = CTDefaults::GetInstance();
  if (!defaults) return 0;
  CTDefaults::ReadFrom(buffer);

  const UIntArray keyed = CTDefaults::GetKeyedList();
  ByteArray values;
  WordArray words;
  for (std::size_t i = 0; i + 1 < keyed.size() && i < 64; ++i) {
    if (keyed[i] != CTDefaults::kRecordMarker) continue;
    const bool found = defaults->GetDefaultBytes(keyed[i + 1], values);
    if (found != defaults->GetDefaultWords(keyed[i + 1], words) || values.size() != words.size())
      __builtin_trap();
  }
  UIntArray record;
  std::size_t records = 0;
  while (!defaults->GetNextFixedRecord(record)) {
    if (!record.empty() && (record.size() < 4 || record.size() != 4 + std::size_t{record[3]}))
      __builtin_trap();
    if (++records > static_cast<std::size_t>(bytes.size()) + 1) __builtin_trap();
  }
  CTTranslate::ClearReportTexts();
  return 0;
}
