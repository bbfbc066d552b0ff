/*
 * Writes section lines to a memory file, turns the bytes into plain text and reads sections back
 * by their header lines.
 */
#include "SectionText.h"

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
  // Load reads on from the line after the header in the same file, and the search resumes where it
  // stopped. Lines that match no header are passed over; a creator that returns null gives -1.
  while (file.ReadString(line)) {
    const auto creator = creators.find(line);
    if (creator == creators.end()) continue;
    CDConfigItem* item = (*creator)();
    results.push_back(item ? item->Load(file) : -1);
  }
  return results;
}
