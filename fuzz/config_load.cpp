// Feeds bytes to the document's load as a configuration source file, then
// runs the checksum pass and the issue-record loader over the same file.
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QString>
#include <cstddef>
#include <cstdint>

#include "datamodel/JyxDoc.h"
#include "facilities/FacilityRegistration.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  RegisterFacilities();
  static const QString path =
      QDir::temp().filePath(QStringLiteral("fuzz_config_load_%1.QSD").arg(static_cast<qint64>(getpid())));
  {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
    file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
  }
  CJyxDoc doc;
  (void)doc.Load(path);
  std::uint8_t crc = 0;
  doc.CalculateCrc(&crc);
  doc.CloseSource();
  (void)doc.LoadConfigIssue(path);
  doc.CloseSource();
  return 0;
}
