/*
 * Runs data objects against a file held in memory, so that text takes the same path through
 * CUnicodeFile as a configuration on disk. Load turns its text into file bytes first, and Save is
 * SaveBytes decoded with plain line breaks.
 */
#include "datamodel/SectionRoundTrip.h"

#include <QBuffer>

#include "datamodel/ConfigItem.h"
#include "foundation/UnicodeFile.h"

namespace SectionRoundTrip {

namespace {
const QByteArray kByteOrderMark("\xEF\xBB\xBF", 3);
}

QByteArray FileBytes(const QString& text) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  CUnicodeFile file;
  file.OpenDevice(&buffer, CUnicodeFile::modeWrite | CUnicodeFile::modeCreate);
  file.WriteString(text);
  file.Close();
  return bytes;
}

int Load(CDConfigItem& item, const QString& body) {
  // The buffer works on this array without copying it, so the array must outlive the reading.
  QByteArray bytes = FileBytes(body);
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  CUnicodeFile file;
  file.OpenDevice(&buffer, CUnicodeFile::modeRead);
  return item.Load(file);
}

QByteArray SaveBytes(CDConfigItem& item) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  CUnicodeFile file;
  file.OpenDevice(&buffer, CUnicodeFile::modeWrite | CUnicodeFile::modeCreate);
  item.Save(file);
  file.Close();
  return bytes.startsWith(kByteOrderMark) ? bytes.mid(3) : bytes;
}

QString Save(CDConfigItem& item) {
  return QString::fromUtf8(SaveBytes(item)).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

std::uint8_t Crc(CDConfigItem& item) {
  // Starting from 0 makes the result the object's own share, kept to eight bits.
  std::uint8_t crc = 0;
  item.CalculateCrc(&crc);
  return crc;
}

}  // namespace SectionRoundTrip
