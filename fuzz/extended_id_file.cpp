// Feeds bytes to the extended-identifier reader as the file, looking up the
// first value of its first line, and checks that both byte orders agree on
// everything but the index.
#include <QBuffer>
#include <cstddef>
#include <cstdint>

#include "conditioning/ExtendedIdFile.h"

namespace {
bool Find(const QByteArray& file, QStringView name, bool intelLayout, ExtendedIdentifier* found) {
  QByteArray bytes = file;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  return CCExtendedIdFile::FindIn(buffer, name, intelLayout, found);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray file(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const QByteArray firstLine = file.left(file.indexOf('\n'));
  const QString name = QString::fromLatin1(firstLine.simplified().split(' ').value(0));

  ExtendedIdentifier intel, other;
  const bool foundIntel = Find(file, name, true, &intel);
  const bool foundOther = Find(file, name, false, &other);
  if (foundIntel != foundOther) __builtin_trap();
  if (foundIntel &&
      (intel.mask != other.mask || intel.selector != other.selector || !(intel.firmware == other.firmware)))
    __builtin_trap();

  const QString text = QString::fromLatin1(file);
  (void)CCExtendedIdFile::ReadNumber(text, 16);
  (void)CCExtendedIdFile::ReadNumber(text, 10);
  ExtendedIdentifier line;
  (void)CCExtendedIdFile::ReadLine(text, name, false, &line);
  return 0;
}
