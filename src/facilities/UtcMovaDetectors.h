#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

#include "datamodel/ConfigInstances.h"
#include "datamodel/ConfigItem.h"

// The detector sets of the serial MOVA facility, one section "[SerialMova]"
// each: up to 64 detector names per set. Either one combined set (number 0)
// serves UTC and MOVA alike, or five separate sets exist: set 0 for UTC and
// sets 1 to 4 for MOVA kernels 0 to 3. The choice, "Shared Selected:", is one
// flag for the whole list, saved with set 0; it returns to 1 (combined)
// whenever a set is deleted. The MOVA detectors screen edits the sets, the
// configuration build reads their names.
class CDUtcMovaDetectors : public CDConfigItem, public ConfigCollection<CDUtcMovaDetectors> {
 public:
  static constexpr const char* kClassName = "CDUtcMovaDetectors";
  static constexpr int kMaxSets = 5;
  static constexpr int kDetectors = 64;

  CDUtcMovaDetectors();
  ~CDUtcMovaDetectors() override;

  static QString GetSectionHeader();
  // The create function of the section: a new set numbered by its position at
  // the end of the list (the list made on first use, the flag then 1); null
  // when five sets exist.
  static CDUtcMovaDetectors* New();
  // Set n of the list; null without a list or for n not below the count. A
  // negative n raises the invalid-argument error.
  static CDUtcMovaDetectors* GetSet(int n);
  // Stores the flag. Non-zero: every set but set 0 is deleted, from the last
  // down. 0: sets are appended, each numbered by its position, up to five.
  // Without a list, set 0 is made first.
  static void SetShared(std::uint8_t flag);
  static std::uint8_t GetShared() { return s_shared; }
  // Deletes every set and the list; the flag returns to 1.
  static void DeleteAll();

  void CalculateCrc(std::uint8_t* crc) override;
  int Load(TextLineFile& file) override;
  int Save(TextLineFile& file) override;

  std::uint8_t GetSetNumber() const { return m_setNumber; }
  // The set's 64 names themselves.
  const QStringList& GetDetectorNames() const { return m_detectorNames; }
  // Copies the first min(64, size) names. False, nothing stored, when one of
  // them could break the list (",", a control character, "**EOO").
  bool SetDetectorNames(const QStringList& names);
  // A copy of name i; empty for an i outside 0 to 63.
  QString GetDetectorName(int i) const;

 private:
  static inline std::uint8_t s_shared = 1;

  std::uint8_t m_setNumber = 0;
  QStringList m_detectorNames;
  StringArrayFieldMap m_textFields;
  ByteFieldMap m_byteFields;
};
