// Feeds bytes to the items-list template reading and placeholder filling of
// the I/O allocation as a template file. Every line keeps its length and no
// placeholder is left, whatever the quantity texts' lengths.
#include <QBuffer>
#include <array>
#include <cstddef>
#include <cstdint>

#include "allocation/ItemPlaceholders.h"
#include "foundation/PlainTextFile.h"

namespace {

// Texts as the allocators give them: four characters mostly, the
// identification and note texts longer.
const std::array<QString, 8> kTexts{
    QStringLiteral("    "),        QStringLiteral("   1"),
    QStringLiteral(" See Note 3"), QStringLiteral("Manual Qty Required"),
    QStringLiteral("   42"),       QStringLiteral("/007"),
    QStringLiteral("  3. 12"),     QStringLiteral("Unknown"),
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  PlainTextFile input;
  if (!input.OpenDevice(&buffer, PlainTextFile::modeRead)) return 0;
  const auto quantity = [](std::uint16_t item) {
    if (item > 999) __builtin_trap();
    return kTexts[item % kTexts.size()];
  };
  QString line;
  std::size_t lines = 0;
  while (input.ReadString(line)) {
    const qsizetype length = line.size();
    FillItemPlaceholders(line, quantity);
    if (line.size() != length || line.contains(u'@')) __builtin_trap();
    if (++lines > size + 1) __builtin_trap();
  }
  return 0;
}
