// Feeds bytes to the string-table reader and uses every text read as a format.
#include <cstddef>
#include <cstdint>

#include "foundation/StringTable.h"
#include "foundation/TextFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  StringTable& table = StringTable::Instance();
  table.LoadFromText(text);
  (void)FormatText(text, {1, QStringLiteral("x"), 2.5});
  (void)FormatText(StringTable::Unescape(text), {});
  table.ResetToBuiltIn();
  return 0;
}
