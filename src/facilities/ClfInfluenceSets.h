#pragma once

#include <QString>
#include <cstdint>

#include "datamodel/ConfigInstances.h"
#include "datamodel/ConfigItem.h"
#include "datamodel/StructureChange.h"
#include "datamodel/ValueRange.h"

// The cableless linking influence sets, section "[ClfInfluenceSets]": for
// each of 16 sets and each of the 32 groups of a plan, the influence and the
// stage related to the group, at set x 32 + group.
class CDClfInfluenceSets : public CDConfigItem, public ConfigSingleton<CDClfInfluenceSets> {
 public:
  static constexpr int kSets = 16;
  static constexpr int kGroups = 32;
  static constexpr int kFirstLaterSet = 8;  // counted in the checksum only where set
  static constexpr std::uint8_t kNone = 255;
  // The stage related to a group: a stage of the junction, or none.
  static constexpr ValueRange RelatedStageRange(int stages) {
    return ValueRange{0, stages - 1}.OrNone(kNone);
  }

  static QString GetSectionHeader();

  void CalculateCrc(std::uint8_t* crc) override;
  int Load(TextLineFile& file) override;
  // A line keyed by its place (its first number) stands for that place.
  QString LineIdentity(const QString& line) const override;
  int Save(TextLineFile& file) override;

  // The stage events: the stages keep naming the same stages (255 when theirs goes).
  static StructureChange& StageRenumbering();

  ByteArray m_influence;  // the screen accepts 0-9; 255 none
  ByteArray m_stages;     // 255 none

 private:
  friend class ConfigSingleton<CDClfInfluenceSets>;
  CDClfInfluenceSets();
};
