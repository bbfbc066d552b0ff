// Feeds text lines to the I/O line and aspect drive readers, then saves and
// checksums what they read. The first byte picks the hardware and firmware:
// bit 0 the 248-line flag, bit 1 firmware 47514 issue 1 (else KX513).
#include <QString>
#include <cstddef>
#include <cstdint>

#include "datamodel/ConfigGeneral.h"
#include "facilities/AspectDrive.h"
#include "facilities/InOut.h"
#include "foundation/DebugFlags.h"
#include "foundation/TextLineFile.h"

namespace {

class DiscardFile : public TextLineFile {
 public:
  bool ReadString(QString&) override { return false; }
  void WriteString(const QString& text) override { written_ += text.size(); }
  bool AtEndOfFile() const override { return true; }

 private:
  qsizetype written_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  DebugFlags::Set(1);  // the developer messages are formatted too
  const std::uint8_t choice = data[0];
  CDConfigGeneral* general = CDConfigGeneral::GetInstance();
  general->SetConType(QString::fromLatin1((choice & 2) ? "47514 ISS 1" : "KX513 ISS 9"));
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
  DiscardFile out;
  std::uint8_t crc = 0;
  for (const QString& line : text.split(u'\n')) {
    CDInOut ioLine;
    ioLine.LoadLine(line, (choice & 1) != 0);
    ioLine.Save(out);
    ioLine.CalculateCrc(&crc);
    CDAspectDrive drive;
    drive.LoadLine(line);
    drive.Save(out);
    drive.CalculateCrc(&crc);
  }
  return 0;
}
