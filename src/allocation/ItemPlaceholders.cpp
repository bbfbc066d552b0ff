#include "allocation/ItemPlaceholders.h"

#include <algorithm>

namespace {

constexpr int kItemDigits = 3;

std::uint16_t ItemNumberAfter(const QString& line, qsizetype at) {
  std::uint16_t item = 0;
  const qsizetype end = std::min(line.size(), at + 1 + kItemDigits);
  for (qsizetype i = at + 1; i < end; ++i) {
    const char16_t c = line[i].unicode();
    if (c < u'0' || c > u'9') break;
    item = static_cast<std::uint16_t>(item * 10 + (c - u'0'));
  }
  return item;
}

}  // namespace

void FillItemPlaceholders(QString& line, const std::function<QString(std::uint16_t)>& quantityText) {
  // Searching on after the replaced "@" (not from the line's start) ends
  // even for a text that begins with "@" or is empty.
  qsizetype at = line.indexOf(u'@');
  while (at >= 0) {
    const QString text = quantityText(ItemNumberAfter(line, at));
    const qsizetype count = std::min(text.size(), line.size() - at);
    for (qsizetype i = 0; i < count; ++i) line[at + i] = text[i];
    at = line.indexOf(u'@', at + 1);
  }
}
