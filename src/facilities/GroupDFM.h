#pragma once

#include <cstdint>

#include "datamodel/ConfigInstances.h"
#include "datamodel/ConfigItem.h"
#include "datamodel/LimitPair.h"
#include "datamodel/ValueRange.h"

// The limits within which the controller's handset may change the detector
// fault monitoring times, section "[GroupDFM]": the lowest and highest
// active time (minutes) and inactive time (hours).
class CDGroupDFM : public CDConfigItem, public ConfigSingleton<CDGroupDFM> {
 public:
  // The handset limits of the active and inactive monitoring times.
  static constexpr ValueRange kLimitRange = kByteRange;
  // Each pair keeps its minimum at or below its maximum (LimitPair); 255,
  // which the screen stores for a blank box, is the largest. The ranges give
  // the values each end may take while the other holds its value.
  static constexpr bool LimitsInOrder(long long min, long long max) { return LimitPair::InOrder(min, max); }
  static constexpr ValueRange MinLimitRange(long long max) {
    return LimitPair::LowEndRange(kLimitRange, max);
  }
  static constexpr ValueRange MaxLimitRange(long long min) {
    return LimitPair::HighEndRange(kLimitRange, min);
  }
  static QString GetSectionHeader();

  void CalculateCrc(std::uint8_t* crc) override;
  int Load(TextLineFile& file) override;
  int Save(TextLineFile& file) override;

  std::uint8_t GetHSetMinAct() const { return m_hSetMinAct; }
  std::uint8_t GetHSetMinInact() const { return m_hSetMinInact; }
  std::uint8_t GetHSetMaxAct() const { return m_hSetMaxAct; }
  std::uint8_t GetHSetMaxInact() const { return m_hSetMaxInact; }
  void SetHSetMinAct(std::uint8_t value) { m_hSetMinAct = value; }
  void SetHSetMinInact(std::uint8_t value) { m_hSetMinInact = value; }
  void SetHSetMaxAct(std::uint8_t value) { m_hSetMaxAct = value; }
  void SetHSetMaxInact(std::uint8_t value) { m_hSetMaxInact = value; }

  std::uint8_t m_hSetMinAct = 0;
  std::uint8_t m_hSetMinInact = 0;
  std::uint8_t m_hSetMaxAct = 254;
  std::uint8_t m_hSetMaxInact = 254;

 private:
  friend class ConfigSingleton<CDGroupDFM>;
  CDGroupDFM();

  ByteFieldMap m_byteFields;
};
