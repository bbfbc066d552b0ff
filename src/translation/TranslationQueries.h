#pragma once

#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>

#include "datamodel/ConfigGeneral.h"
#include "datamodel/ConfigItem.h"
#include "datamodel/SiteData.h"

// The questions every translator asks of the configuration: is the firmware
// at least a given issue, is a site flag set, and what is an entry of an
// array that a hand-edited file may have left short. Each has a safe answer
// when the object it asks about is missing.

// True when the general configuration exists and its firmware is at least
// this part number and issue.
inline bool FirmwareAtLeast(unsigned part, unsigned issue) {
  const CDConfigGeneral* general = CDConfigGeneral::GetPointer();
  return general && general->IsFirmwareAtLeast(part, issue);
}

// The firmware of 47514 issue 1 on, whose items differ from the older ones.
inline bool NewFirmware() { return FirmwareAtLeast(CDConfigGeneral::kPart47514, 1); }

// A flag of the site data; false without it.
inline bool SiteFlag(std::uint8_t (CDSiteData::*flag)() const) {
  const CDSiteData* site = CDSiteData::GetPointer();
  return site && (site->*flag)() != 0;
}

// Entry n of an array; `missing` (0, an empty text) outside it.
inline std::uint8_t EntryOf(const ByteArray& array, int n, std::uint8_t missing = 0) {
  return n >= 0 && std::size_t(n) < array.size() ? array[std::size_t(n)] : missing;
}
inline std::uint32_t EntryOf(const UIntArray& array, int n, std::uint32_t missing = 0) {
  return n >= 0 && std::size_t(n) < array.size() ? array[std::size_t(n)] : missing;
}
inline QString EntryOf(const QStringList& texts, int n) {
  return n >= 0 && n < texts.size() ? texts[n] : QString();
}
