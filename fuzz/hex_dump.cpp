// Feeds lines of a retrieval's Intel-hex dump to the decoder, then parses
// what they wrote as the retrieved item stream.
#include <cstddef>
#include <cstdint>

#include "link/CPProgController.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  CPProgController link;
  link.ResetHexDecoder();
  for (const QByteArray& line : input.split('\n')) {
    if (link.DecodeHexRecord(QString::fromLatin1(line)) != 0) break;
    // Addresses are 16-bit: the data never grow past 64 KB and one record.
    if (link.RetrievedData().size() > 0x10000 + 255) __builtin_trap();
  }
  link.ParseRetrievedStream(QStringLiteral("CIC:1 1"), false);
  return 0;
}
