// Feeds bytes to the PROM image reader as a .QBN file and turns what it kept
// into Intel-hex lines: every line is a well-formed record of at most 16
// bytes, and no more bytes come out than the file held.
#include <QBuffer>
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "link/CPPromBlow.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  QByteArray file(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  QBuffer buffer(&file);
  buffer.open(QIODevice::ReadOnly);
  CPPromBlow reader;
  reader.LoadFromDevice(buffer);
  for (const bool second : {false, true}) {
    if (const QByteArray* store = reader.GetStore(second)) {
      if (store->size() > CPPromBlow::kStoreSize) __builtin_trap();
    }
  }
  qsizetype bytesOut = 0;
  QString line = reader.GetNextHexLine(true);
  if (line.size() != 27) __builtin_trap();
  while (!(line = reader.GetNextHexLine(false)).isEmpty()) {
    if (line.size() > 43 || line.size() < 13 || line.at(0) != QLatin1Char(':')) __builtin_trap();
    const QByteArray record = QByteArray::fromHex(line.mid(1).toLatin1());
    std::uint8_t sum = 0;
    for (const char byte : record) sum = static_cast<std::uint8_t>(sum + static_cast<std::uint8_t>(byte));
    if (sum != 0) __builtin_trap();
    bytesOut += static_cast<std::uint8_t>(record.at(0));
  }
  const qsizetype imageBytes =
      std::max<qsizetype>(0, static_cast<qsizetype>(size) - CPPromBlow::kFileHeaderSize);
  if (bytesOut > imageBytes) __builtin_trap();
  return 0;
}
