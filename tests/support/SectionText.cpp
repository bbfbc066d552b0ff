/*
 * Carries section texts through CUnicodeFile over a QBuffer, so that tests work on the
 * configuration file's encoded bytes without touching the disk. Loading goes from text to bytes to
 * the object's Load; saving goes from the object's Save to bytes, then back to text with plain
 * line feeds.
 */
#include "support/SectionText.h"

#include <QBuffer>

#include "foundation/UnicodeFile.h"

QByteArray WriteSectionBytes(const std::function<void(TextLineFile&)>& write) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  CUnicodeFile file;
  file.OpenDevice(&buffer, CUnicodeFile::modeCreate | CUnicodeFile::modeWrite);
  write(file);
  file.Commit();
  return buffer.data();
}

QString SectionText(const QByteArray& bytes) {
  // Drops the three-byte mark only when present, so "\xEF\xBB\xBFa\r\nb" and "a\r\nb" both give
  // "a\nb".
  QByteArray body = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
  return QString::fromUtf8(body.replace("\r\n", "\n"));
}

std::vector<int> ReadSections(const QByteArray& bytes, const QHash<QString, SectionCreator>& creators) {
  QByteArray data = bytes;
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  CUnicodeFile file;
  file.OpenDevice(&buffer, CUnicodeFile::modeRead);
  std::vector<int> results;
  QString line;
  while (file.ReadString(line)) {
    const auto creator = creators.find(line);
    // A line that is no known header is passed over, which also skips the body of a section
    // without a creator.
    if (creator == creators.end()) continue;
    CDConfigItem* item = (*creator)();
    // Load reads on from the same file, so the loop resumes wherever it stopped. A creator that
    // returns null leaves -1 in the results, and its section's lines are then searched for
    // headers.
    results.push_back(item ? item->Load(file) : -1);
  }
  return results;
}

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
  // Kept in a local because the buffer reads from this array until Load returns.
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
  std::uint8_t crc = 0;
  item.CalculateCrc(&crc);
  return crc;
}

}  // namespace SectionRoundTrip
