#pragma once

#include <QString>
#include <algorithm>
#include <cstdint>

#include "datamodel/ConfigItem.h"

// A line holding a set number first and then up to 32 values, separated by
// ",": the values of set n are entries n x 32 to n x 32 + 31 of the array.
// True when the line has the key. A set number that is a whole number past
// the last set places the line nowhere, and it is passed over as the file
// format has it; a set number that is no whole number is a line the load
// cannot place, and names. Entries without a value on the line keep their
// value (a short line never takes the tail of another line), and the load
// names such a line as read in part.
inline bool LoadIndexedLine(const QString& line, const QString& key, ByteArray& entries, int sets) {
  constexpr int kValues = 32;
  if (CDConfigItem::KeyOf(line) != key) return false;
  const qsizetype comma = line.indexOf(u',', key.size());
  std::int64_t number = 0;
  if (!CDConfigItem::ReadWholeEntry(QStringView(line).mid(key.size(), comma < 0 ? -1 : comma - key.size()),
                                    32, number)) {
    CDConfigItem::NoteUnreadValue(line);
    return true;
  }
  if (number < 0 || number >= sets || entries.size() < std::size_t(sets) * kValues) {
    CDConfigItem::PassOver();
    return true;
  }
  const int set = int(number);
  ByteArray buffer(kValues + 1);
  buffer[0] = std::uint8_t(set);
  std::copy_n(entries.begin() + set * kValues, kValues, buffer.begin() + 1);
  const ByteArrayFieldMap map = {{key, &buffer}};
  CDConfigItem::LoadByteArrayField(line, map, kValues + 1, true, false, CDConfigItem::ShortLines::NamedNow);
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
