// Feeds bytes to the PROM image loader as an image file and checks that what it
// kept is well formed: whole records of the item's own id, no more bytes than the file.
#include <QBuffer>
#include <cstddef>
#include <cstdint>

#include "prom/PromDoc.h"
#include "prom/PromImage.h"

namespace {
bool IsWellFormed(const CIPromImage& item, std::uint16_t id) {
  const QByteArray& bytes = item.Bytes();
  qsizetype at = 0;
  while (at < bytes.size()) {
    if (bytes.size() - at < CIPromImage::kHeaderSize) return false;
    const auto byte = [&](qsizetype i) { return static_cast<std::uint8_t>(bytes[at + i]); };
    if ((byte(0) | (byte(1) << 8)) != id) return false;
    at += CIPromImage::kHeaderSize + (byte(4) | (byte(5) << 8));
  }
  return at == bytes.size();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  QByteArray file(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  QBuffer buffer(&file);
  buffer.open(QIODevice::ReadOnly);
  CIPromDoc doc;
  const int result = doc.LoadFromDevice(buffer);
  if (result != 0 && result != CIPromDoc::kLoadSuspect) __builtin_trap();

  qsizetype kept = 0;
  if (const PromItemTable* table = CIPromImage::GetImage()) {
    for (std::size_t id = 0; id < table->size(); ++id) {
      if (!(*table)[id]) continue;
      if (!IsWellFormed(*(*table)[id], static_cast<std::uint16_t>(id))) __builtin_trap();
      kept += (*table)[id]->Size();
    }
  }
  if (kept > static_cast<qsizetype>(size)) __builtin_trap();
  (void)CIPromDoc::ComputeChecksum();
  QString em;
  CIPromDoc::GetEMNumber(em);
  CIPromImage::DeleteAll();
  return 0;
}
