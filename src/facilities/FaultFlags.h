#pragma once

#include <cstdint>

#include "datamodel/ConfigInstances.h"
#include "datamodel/ConfigItem.h"

// The fault flag combinations, section "[FaultFlagCombinations]": for each of
// the controller's 64 fault log flags, whether a fault that sets it also sets
// a flag that special conditioning can read (Cond Flag), and whether it first
// switches the lamps off and then sets such a flag (Act Flag); and whether
// special conditioning faults may be cleared. The fault log flags form edits
// it, the translation packs it, the import of older site files fills it.
class CDFaultFlags : public CDConfigItem, public ConfigSingleton<CDFaultFlags> {
 public:
  static constexpr int kFlags = 64;

  static QString GetSectionHeader();

  void CalculateCrc(std::uint8_t* crc) override;
  int Load(TextLineFile& file) override;
  int Save(TextLineFile& file) override;

  // Entry k non-zero: fault log flag k sets a conditioning flag / switches
  // the lamps off and sets one.
  const ByteArray& GetFlagsToSet() const { return m_flagsToSet; }
  const ByteArray& GetFlagsToActivate() const { return m_flagsToActivate; }
  // Replace an array by the first 64 values given (missing ones 0): a file
  // keeps no more, and a longer saved line would fail its checksum on reload.
  void CopyFlagsToSet(const ByteArray& values) { CopyFlags(m_flagsToSet, values); }
  void CopyFlagsToActivate(const ByteArray& values) { CopyFlags(m_flagsToActivate, values); }
  // Set entry n; false (nothing stored) for n outside 0 to 63, for the same reason.
  bool SetFlagToSet(int n, std::uint8_t value) { return SetFlag(m_flagsToSet, n, value); }
  bool SetFlagToActivate(int n, std::uint8_t value) { return SetFlag(m_flagsToActivate, n, value); }
  // Entry n, or 0 outside the array.
  std::uint8_t IsFlagToSet(int n) const { return FlagOf(m_flagsToSet, n); }
  std::uint8_t IsFlagToActivate(int n) const { return FlagOf(m_flagsToActivate, n); }

  // Non-zero: special conditioning faults may be cleared.
  std::uint8_t m_autoSCClearance = 0;

 private:
  friend class ConfigSingleton<CDFaultFlags>;
  CDFaultFlags();

  static void CopyFlags(ByteArray& flags, const ByteArray& values);
  static bool SetFlag(ByteArray& flags, int n, std::uint8_t value);
  static std::uint8_t FlagOf(const ByteArray& flags, int n);

  ByteArray m_flagsToSet;
  ByteArray m_flagsToActivate;
  ByteArrayFieldMap m_arrayFields;
  ByteFieldMap m_flagFields;
};
