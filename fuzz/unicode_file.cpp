// Feeds bytes to the configuration file's line reader and every line read to
// the value parsers of the data objects (all fields have the key "K:").
#include <QBuffer>
#include <cstddef>
#include <cstdint>

#include "datamodel/ConfigItem.h"
#include "foundation/UnicodeFile.h"

namespace {

// The fields the parsers write into. The texts, bytes and uints start with 4, 8 and 3 elements,
// while words starts empty. Nothing resets them between lines, so a line meets the values left by
// earlier ones.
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

// One map for each field type, all with the same key. The maps hold addresses of the fields in
// Members, so that object must outlive this one and stay where it is.
struct Maps {
  explicit Maps(Members& m) {
    const QString key = QStringLiteral("K:");
    text.insert(key, &m.text);
    texts.insert(key, &m.texts);
    byte.insert(key, &m.byte);
    word.insert(key, &m.word);
    character.insert(key, &m.character);
    bytes.insert(key, &m.bytes);
    uints.insert(key, &m.uints);
    words.insert(key, &m.words);
  }
  StringFieldMap text;
  StringArrayFieldMap texts;
  ByteFieldMap byte;
  ShortFieldMap word;
  CharFieldMap character;
  ByteArrayFieldMap bytes;
  UIntArrayFieldMap uints;
  WordArrayFieldMap words;
};

// Offers the line to every loader in turn, whichever type its value was meant for.
void Parse(const QString& line, const Maps& maps, std::uint8_t count, bool fewer, bool more) {
  CDConfigItem::LoadStringField(line, maps.text);
  CDConfigItem::LoadStringArrayField(line, maps.texts);
  CDConfigItem::LoadByteField(line, maps.byte);
  CDConfigItem::LoadShortField(line, maps.word);
  CDConfigItem::LoadCharField(line, maps.character);
  CDConfigItem::LoadByteArrayField(line, maps.bytes, count, fewer, more);
  CDConfigItem::LoadUIntArrayField(line, maps.uints, 0, fewer, more);
  CDConfigItem::LoadWordArrayField(line, maps.words, count, fewer, more);
  (void)CDConfigItem::UnescapeNewlines(line);
  (void)CDConfigItem::BlankTrailingDots(line);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  // The first byte chooses the array count and rules.
  const std::uint8_t count = data[0] >> 2;
  // The two low bits are the rules and the other six the count, 0 to 63. For 0x16 the count is 5,
  // fewer is false and more is true.
  const bool fewer = data[0] & 1;
  const bool more = data[0] & 2;
  QByteArray bytes(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  Members members;
  const Maps maps(members);
  {
    // Lives in its own block so that this reader is gone before the buffer is rewound for the
    // second one.
    CUnicodeFile file;
    if (!file.OpenDevice(&buffer, CUnicodeFile::modeRead)) return 0;
    QString line;
    for (std::size_t reads = 0; !file.AtEndOfFile(); ++reads) {
      // The payload is size - 1 bytes, so the limit leaves a little slack: with 3 payload bytes
      // the trap needs five finished passes and input still left.
      if (reads > size) __builtin_trap();  // every read must consume input
      if (file.ReadString(line)) Parse(line, maps, count, fewer, more);
    }
  }
  // The buffer form on the same bytes.
  buffer.seek(0);
  CUnicodeFile chunks;
  chunks.OpenDevice(&buffer, CUnicodeFile::modeRead);
  // One unit longer than the 128 passed to ReadString.
  char16_t chunk[129];
  for (std::size_t reads = 0; !chunks.AtEndOfFile(); ++reads) {
    if (reads > size) __builtin_trap();
    chunks.ReadString(chunk, 128);
  }
  return 0;
}
