#pragma once

#include <QString>
#include <cstdint>

#include "datamodel/ConfigInstances.h"
#include "datamodel/ConfigItem.h"
#include "datamodel/StructureChange.h"
#include "datamodel/ValueRange.h"

// The red lamp monitoring settings common to all phases, section "[Rlm]":
// how the first and second red lamp failures clear, the handset range of the
// additional intergreens, the failure times, the threshold, the first red
// lamp fault speed and, per stream, whether its phases black out on the
// second failure. The lamp monitoring screen and the build use the members
// directly.
class CDRlm : public CDConfigItem, public ConfigSingleton<CDRlm> {
 public:
  static constexpr std::size_t kBlackoutEntries = 32;

  static QString GetSectionHeader();

  void CalculateCrc(std::uint8_t* crc) override;
  int Load(TextLineFile& file) override;
  int Save(TextLineFile& file) override;

  std::uint8_t GetRedLampFaultSpeed() const { return m_redLampFaultSpeed; }
  void SetRedLampFaultSpeed(std::uint8_t value) { m_redLampFaultSpeed = value; }

  // The blackout entries belong to streams by position, so they follow the
  // stream events: an inserted stream gets 0, a deleted one takes its entry along.
  static StructureChange& StructureHooks();

  // "RLF1 Clear:", "RLF2 Clear:" and "RLF2 Cancel:" are flags: 1 means
  // cleared only by manual intervention / cancels the additional
  // intergreens, 0 not; the controller takes no other value.
  static constexpr ValueRange kFlagRange{0, 1};

  std::uint8_t m_rlf1Clear = 0;
  std::uint8_t m_rlf2Clear = 0;
  std::uint8_t m_rlf2Cancel = 0;
  std::uint8_t m_phaseDelayHsMin = 2;
  std::uint8_t m_phaseDelayHsMax = 10;
  std::uint8_t m_2ndFailTime = 4;
  std::uint8_t m_1stFailTime = 12;
  // A percentage; its default depends on the hardware when the object is made.
  std::uint8_t m_threshold = 50;
  std::uint8_t m_redLampFaultSpeed = 0;
  // Entry s non-zero: the phases of stream s go off on the second failure.
  ByteArray m_rlf2Blackout;

 private:
  friend class ConfigSingleton<CDRlm>;
  CDRlm();

  ByteFieldMap m_byteFields;
  ByteFieldMap m_flagFields;
  ByteArrayFieldMap m_arrayFields;
};
