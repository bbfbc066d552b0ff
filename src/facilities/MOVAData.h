#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <optional>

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
  // The deactivate timer as the controller holds it (item 242): whole seconds
  // x 8 + tenths, the tenths in the low three bits. In those units the timer
  // is 0.2 s to 31.6 s in steps of 0.2 s; a time of x.8 s cannot be held. The
  // MOVA Stages screen, the merge of item 242 and the translation read this
  // range through the functions below.
  static constexpr ValueRange kDeactTimerRange{2, 254, kNoNone, 2};
  // The byte a timer of these seconds and tenths is sent as; none when the
  // range does not hold it.
  static std::optional<std::uint8_t> DeactTimerByte(long long seconds, long long tenths);
  // The text of a timer the controller holds as this byte: 26 is "3.2".
  static QString DeactTimerText(long long byte);
  // The tenths a timer may have, as a message names them: "0, 2, 4 or 6".
  static QString DeactTimerTenthsText();
  // Checks a timer as typed or as a controller gives it, normalising the text
  // as it goes (".4" becomes "0.4", "3" becomes "3.0"): true when the range holds it.
  static bool CheckDeactTimer(QString& text);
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
