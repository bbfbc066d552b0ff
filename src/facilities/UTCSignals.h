#pragma once

#include <QString>
#include <array>
#include <cstdint>

#include "datamodel/ConfigInstances.h"
#include "datamodel/ConfigItem.h"

// The signals exchanged with the urban traffic control centre, section
// "[UTCSignals]": the names of the bits of the control words (centre to
// controller) and of the reply words (controller to centre), the force,
// green confirm and demand confirm bit of each stage, and the flags that
// report mode conditions on reply bits. Bit b of word w is name w x 8 + b.
// The per-stage names stay at their stage index whatever happens to the
// stages: the object follows no structure change.
class CDUTCSignals : public CDConfigItem, public ConfigSingleton<CDUTCSignals> {
 public:
  static constexpr const char* kClassName = "CDUTCSignals";
  static constexpr int kBitsPerWord = 8;
  static constexpr int kControlWords = 4;
  static constexpr int kReplyWords = 14;
  static constexpr int kControlBits = kControlWords * kBitsPerWord;
  static constexpr int kReplyBits = kReplyWords * kBitsPerWord;
  static constexpr int kStages = 32;

  static QString GetSectionHeader();

  void CalculateCrc(std::uint8_t* crc) override;
  int Load(TextLineFile& file) override;
  // A line keyed by its place (its first number) stands for that place.
  QString LineIdentity(const QString& line) const override;
  int Save(TextLineFile& file) override;

  // The setters store the name when the word and bit (or the stage) lie in
  // the table and do nothing otherwise; a name that could break the section
  // (",", a control character, "**EOO") is ignored as well. True when
  // stored. An index that works out below 0 raises the invalid-argument error.
  bool SetControlBitName(int word, int bit, const QString& name);
  bool SetReplyBitName(int word, int bit, const QString& name);
  bool SetFBitName(int stage, const QString& name);
  bool SetGBitName(int stage, const QString& name);
  bool SetSDBitName(int stage, const QString& name);
  // Keeps the force, green confirm and demand confirm bit names with their
  // stages; a new stage has none.
  static void FollowStages(std::uint8_t position, bool inserted);
  // Copies; an index word x 8 + bit (or a stage) outside the table raises
  // the invalid-argument error.
  QString GetControlBitName(int word, int bit) const;
  QString GetReplyBitName(int word, int bit) const;
  QString GetFBitName(int stage) const;
  QString GetGBit(int stage) const;
  QString GetSDBit(int stage) const;
  // True when a bit carries exactly this name; an empty name asks whether
  // any bit is unnamed.
  bool HasControlBitName(const QString& name) const;
  bool HasReplyBitName(const QString& name) const;

  // Reporting flags: on the G1/G2 confirm bits (…G1), on the RR reply (…RR),
  // on the DF reply (Det Flt).
  std::uint8_t m_manOpG1 = 0;
  std::uint8_t m_manOpRR = 0;
  std::uint8_t m_manSelG1 = 0;
  std::uint8_t m_manSelRR = 0;
  std::uint8_t m_noLampG1 = 0;
  std::uint8_t m_detFltDF = 0;
  std::uint8_t m_notNormalG1 = 0;
  std::uint8_t m_notNormalRR = 0;
  std::uint8_t m_remoteReconnectG1 = 0;
  std::uint8_t m_remoteReconnectRR = 0;

 private:
  friend class ConfigSingleton<CDUTCSignals>;
  CDUTCSignals();

  std::array<QString, kControlBits> m_controlBits;
  std::array<QString, kReplyBits> m_replyBits;
  std::array<QString, kStages> m_fBits;
  std::array<QString, kStages> m_gBits;
  std::array<QString, kStages> m_sdBits;
  ByteFieldMap m_flagFields;
};
