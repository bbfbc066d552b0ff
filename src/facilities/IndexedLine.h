#pragma once

#include <QString>
#include <algorithm>
#include <cstdint>

#include "datamodel/ConfigItem.h"

// A line holding a set number first and then up to 32 values, separated by
// ",": the values of set n are entries n x 32 to n x 32 + 31 of the array.
// True when the line has the key; a set number above the last set, or none,
// changes nothing. Entries without a value on the line keep their value
// (a short line never takes the tail of another line).
inline bool LoadIndexedLine(const QString& line, const QString& key, ByteArray& entries, int sets) {
  constexpr int kValues = 32;
  if (CDConfigItem::KeyOf(line) != key) return false;
  std::int64_t number = 0;
  if (!CDConfigItem::ScanInteger(line, key.size(), number)) return true;
  // The set number is kept as a byte, as the values are.
  const int set = static_cast<std::uint8_t>(number);
  if (set >= sets || entries.size() < std::size_t(sets) * kValues) return true;
  ByteArray buffer(kValues + 1);
  buffer[0] = std::uint8_t(set);
  std::copy_n(entries.begin() + set * kValues, kValues, buffer.begin() + 1);
  const ByteArrayFieldMap map = {{key, &buffer}};
  CDConfigItem::LoadByteArrayField(line, map, kValues + 1, true, false);
  std::copy_n(buffer.begin() + 1, kValues, entries.begin() + set * kValues);
  return true;
}

// The line of set n: the key, n and ",value" for each of its 32 entries.
inline QString IndexedLine(const QString& key, const ByteArray& entries, int set) {
  constexpr int kValues = 32;
  QString line = key + QString::number(set);
  for (int i = 0; i < kValues; ++i) line += u',' + QString::number(entries[std::size_t(set) * kValues + i]);
  return line + u'\n';
}
