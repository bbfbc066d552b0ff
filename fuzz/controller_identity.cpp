// Plays bytes as a controller's "PIC" and "CIC" replies and as the PROM image
// they are checked against: the first byte chooses the checks' flags, a zero
// byte ends the "PIC" reply, the next the "CIC" reply, the next the image's
// EM number text; the rest is the image file.
#include <QBuffer>
#include <cstddef>
#include <cstdint>

#include "link/CPProgController.h"
#include "link/CPPromBlow.h"

namespace {
QByteArray TakeField(QByteArray& rest) {
  const qsizetype end = rest.indexOf('\0');
  const QByteArray field = end < 0 ? rest : rest.left(end);
  rest = end < 0 ? QByteArray() : rest.mid(end + 1);
  return field;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const int flags = data[0];
  QByteArray rest(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
  const QString pic = QString::fromLatin1(TakeField(rest));
  const QString cic = QString::fromLatin1(TakeField(rest));
  const QString em = QString::fromLatin1(TakeField(rest));
  CPProgController link;
  QBuffer image(&rest);
  image.open(QIODevice::ReadOnly);
  link.Reader().LoadFromDevice(image);
  const int firmware =
      link.CheckControllerFirmware(pic, flags & 0x1F, 41856, (flags & 0x20) != 0, (flags & 0x40) != 0);
  if (firmware != 0 && firmware != 1) __builtin_trap();
  const int identity = link.CheckConfigurationIdentity(em, cic, (flags & 0x80) != 0);
  if (identity != 0 && identity != 1) __builtin_trap();
  (void)link.ShowLoadResult(cic);
  return 0;
}
