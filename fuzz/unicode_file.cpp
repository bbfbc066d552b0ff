// Feeds bytes to the configuration file's line reader and every line read to
// the value parsers of the data objects.
#include <QBuffer>
#include <cstddef>
#include <cstdint>

#include "datamodel/ConfigItem.h"
#include "foundation/UnicodeFile.h"

namespace {

struct Members {
  QString text;
  QStringList texts = QStringList(4);
  std::uint8_t byte = 0;
  std::uint16_t word = 0;
  char character = 0;
  ByteArray bytes = ByteArray(8, 0);
  UIntArray uints = UIntArray(3, 0);
  WordArray words;
};

void Parse(const QString& line, Members& m, std::uint8_t count, bool fewer, bool more) {
  const QString key = CDConfigItem::KeyOf(line);
  CDConfigItem::LoadStringField(line, StringFieldMap{{key, &m.text}});
  CDConfigItem::LoadStringArrayField(line, StringArrayFieldMap{{key, &m.texts}});
  CDConfigItem::LoadByteField(line, ByteFieldMap{{key, &m.byte}});
  CDConfigItem::LoadShortField(line, ShortFieldMap{{key, &m.word}});
  CDConfigItem::LoadCharField(line, CharFieldMap{{key, &m.character}});
  CDConfigItem::LoadByteArrayField(line, ByteArrayFieldMap{{key, &m.bytes}}, count, fewer, more);
  CDConfigItem::LoadUIntArrayField(line, UIntArrayFieldMap{{key, &m.uints}}, 0, fewer, more);
  CDConfigItem::LoadWordArrayField(line, WordArrayFieldMap{{key, &m.words}}, count, fewer, more);
  (void)CDConfigItem::UnescapeNewlines(line);
  (void)CDConfigItem::BlankTrailingDots(line);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  // The first byte chooses the array count and rules.
  const std::uint8_t count = data[0] >> 2;
  const bool fewer = data[0] & 1;
  const bool more = data[0] & 2;
  QByteArray bytes(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  CUnicodeFile file;
  if (!file.OpenDevice(&buffer, CUnicodeFile::modeRead)) return 0;
  Members members;
  QString line;
  for (int reads = 0; !file.AtEndOfFile(); ++reads) {
    if (reads > 1000000) __builtin_trap();  // every read must consume input
    if (file.ReadString(line)) Parse(line, members, count, fewer, more);
  }
  // The buffer form on the same bytes.
  buffer.seek(0);
  CUnicodeFile chunks;
  chunks.OpenDevice(&buffer, CUnicodeFile::modeRead);
  char16_t chunk[129];
  while (!chunks.AtEndOfFile()) chunks.ReadString(chunk, 128);
  return 0;
}
