// Feeds bytes as a retrieved item stream (or a .QUL file): records read,
// checked and the compressed source expanded; the save dialog is never
// answered, so nothing is written.
#include <cstddef>
#include <cstdint>

#include "link/CPProgController.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  CPProgController link;
  link.RetrievedData() =
      QByteArray(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
  link.ParseRetrievedStream(QStringLiteral("CIC:../x 1"), (data[0] & 1) != 0);
  (void)CPProgController::ProposedSourceName(
      QString::fromLatin1(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1)),
      (data[0] & 2) != 0);
  return 0;
}
