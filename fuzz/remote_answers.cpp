// Plays bytes as the USB programmer application's answers: split into lines
// in chunks of the size the input gives, each line applied to the answer
// flags. No line may pass the reader's limit or hold a line feed, and a
// flag only ever holds -1, 0 or 1.
#include <cstddef>
#include <cstdint>

#include "link/RemoteAnswerReader.h"
#include "link/UsbAnswerFlags.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  // The first byte: the size of each chunk handed to the reader (1 to 256).
  const std::size_t chunk = static_cast<std::size_t>(data[0]) + 1;
  RemoteAnswerReader reader;
  UsbAnswerFlags flags;
  for (std::size_t at = 1; at < size; at += chunk) {
    const std::size_t n = std::min(chunk, size - at);
    for (const QByteArray& line :
         reader.Append(QByteArray(reinterpret_cast<const char*>(data + at), static_cast<qsizetype>(n)))) {
      if (line.size() > RemoteAnswerReader::kMaxLineBytes || line.contains('\n')) __builtin_trap();
      flags.Apply(line);
    }
    if (reader.Pending() > RemoteAnswerReader::kMaxLineBytes) __builtin_trap();
  }
  for (std::int32_t value : {flags.clientReady, flags.deviceSelected, flags.fileLoaded, flags.blankCheck,
                             flags.programming, flags.insertionError}) {
    if (value < -1 || value > 1) __builtin_trap();
  }
  return 0;
}
