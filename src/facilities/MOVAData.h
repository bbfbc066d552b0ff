#pragma once

#include <QString>
#include <array>
#include <cstdint>

#include "datamodel/ConfigInstances.h"
#include "datamodel/ConfigItem.h"
#include "datamodel/ValueRange.h"

// The controller's interface to MOVA, section "[MOVAData]": for each of up to
// 32 stages the names of its force bit and green confirm bit, the mode
// conditions reported to MOVA and on which bits ("G1/G2" or "RR/CRB"), and
// the MOVA timers. The bit names are kept per stage and follow stage
// insertions and deletions. The MOVA stage-data screen and the translation
// use the single values directly.
class CDMOVAData : public CDConfigItem, public ConfigSingleton<CDMOVAData> {
 public:
  static constexpr const char* kClassName = "CDMOVAData";
  static constexpr int kStages = 32;

  static QString GetSectionHeader();

  void CalculateCrc(std::uint8_t* crc) override;
  int Load(TextLineFile& file) override;
  int Save(TextLineFile& file) override;

  // Store the force or green confirm bit name of a stage. A stage of 32 or
  // more is ignored, a negative one raises the invalid-argument error; a name
  // that could break the list (",", a control character, "**EOO") is refused.
  // True when stored.
  bool SetFBit(int stage, const QString& name);
  bool SetGBit(int stage, const QString& name);
  // Copies of the names; a stage outside 0 to 31 raises the invalid-argument error.
  QString GetFBit(int stage) const;
  QString GetGBit(int stage) const;
  QString GetMovaDeactTimer() const { return m_movaDeactTimer; }

  // Keeps the bit names with their stages; a new stage has none.
  static void FollowStages(std::uint8_t position, bool inserted);

  // Reporting flags: on the "G1/G2" bits (…G1) and on the "RR/CRB" bits (…RR).
  std::uint8_t m_manOpG1 = 0;
  std::uint8_t m_manOpRR = 0;
  std::uint8_t m_manSelG1 = 0;
  std::uint8_t m_manSelRR = 0;
  std::uint8_t m_noLampG1 = 0;
  std::uint8_t m_noLampRR = 0;
  std::uint8_t m_notNormalG1 = 0;
  std::uint8_t m_notNormalRR = 0;
  std::uint8_t m_remoteReconnectG1 = 0;
  std::uint8_t m_remoteReconnectRR = 0;
  // MOVA control reported as UTC mode.
  std::uint8_t m_movaCompatMode = 0;
  static constexpr ValueRange kCompatModeRange{0, 1};
  // Counted in tens.
  std::uint8_t m_movaCtrlTimer = 24;
  static constexpr ValueRange kCtrlTimerRange{1, 255};
  // A decimal number kept as the text entered.
  QString m_movaDeactTimer = QStringLiteral("2.0");
  std::uint8_t m_movaRelTimer = 1;

 private:
  friend class ConfigSingleton<CDMOVAData>;
  CDMOVAData();

  std::array<QString, kStages> m_fBits;
  std::array<QString, kStages> m_gBits;
  ByteFieldMap m_flagFields;
  ByteFieldMap m_byteFields;
  StringFieldMap m_textFields;
};
