#pragma once

#include "datamodel/MatrixSection.h"
#include "datamodel/ValueRange.h"

// The intergreen handset limit of each pair of phases, and the high limit of
// intergreen handset changes.
class CDInterGreenRanges : public CDMatrixSection, public MatrixSectionOf<CDInterGreenRanges> {
 public:
  // The handset limit of a pair of phases, and the high limit of every pair.
  static constexpr ValueRange kPairLimitRange = kByteRange;
  static constexpr ValueRange kHighLimitRange{0, 199};
  static const MatrixSectionDescription kDescription;
  using MatrixSectionOf<CDInterGreenRanges>::GetSectionHeader;
  CDInterGreenRanges();

  std::uint8_t GetMaxLimit() const { return m_maxLimit; }
  void SetMaxLimit(std::uint8_t limit) { m_maxLimit = limit; }

  void CalculateCrc(std::uint8_t* crc) override;

 protected:
  bool LoadExtraField(const QString& line) override { return LoadByteField(line, m_fields); }
  void SaveBeforeBlock(TextLineFile& file) override;

 private:
  ByteFieldMap m_fields;
  std::uint8_t m_maxLimit = 199;
};
