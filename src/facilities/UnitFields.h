#pragma once

#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdint>

#include "datamodel/ConfigItem.h"
#include "datamodel/ElementAccess.h"
#include "datamodel/StorableText.h"

// Helpers of the objects that keep one entry per unit (hurry call, call/cancel).

// The first count entries of an array (a line may have made it longer).
inline ByteArray FirstEntries(const ByteArray& array, std::size_t count) {
  return ByteArray(array.begin(), array.begin() + std::min(count, array.size()));
}

// Stores a unit's name when it is a storable list item; a unit outside the
// array raises the invalid-argument error.
inline bool StoreUnitName(QStringList& names, std::uint8_t unit, const QString& name) {
  GetElement(names, unit);
  if (!IsStorableListItem(name)) return false;
  names[unit] = name;
  return true;
}

// Load of a section made of unit arrays only: a byte-array line stores at most
// 32 entries and may hold fewer (the others keep their values), a text-list
// line its entries; any other line is reported ("<class>::" first) and skipped.
inline int LoadUnitSection(TextLineFile& file, const char* className, const ByteArrayFieldMap& byteArrays,
                           const StringArrayFieldMap& textArrays) {
  constexpr std::uint8_t kMaxArrayEntries = 32;
  return CDConfigItem::LoadSection(
      file, className,
      [&](const QString& line) {
        return CDConfigItem::LoadByteArrayField(line, byteArrays, kMaxArrayEntries, true, false) ||
               CDConfigItem::LoadStringArrayField(line, textArrays);
      },
      CDConfigItem::UnmatchedLine::UserMessage, CDConfigItem::UnmatchedWording::ClassFirst);
}
