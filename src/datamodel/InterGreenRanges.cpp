/*
 * Adds one byte field, the high limit, to the matrix section, written ahead of the matrix block.
 */
#include "datamodel/InterGreenRanges.h"

namespace {
const QString kMaxLimitKey = QStringLiteral("MaxLimit:");
}

const MatrixSectionDescription CDInterGreenRanges::kDescription = {
    "CDInterGreenRanges", "[InterGreenRanges]", "CDInterGreenRanges::", 0, false, false};

CDInterGreenRanges::CDInterGreenRanges() : CDMatrixSection(kDescription) {
  // The map keeps the member's address, so LoadByteField can store into it.
  m_fields.insert(kMaxLimitKey, &m_maxLimit);
}

void CDInterGreenRanges::SaveBeforeBlock(TextLineFile& file) {
  WriteNumberField(file, kMaxLimitKey, m_maxLimit);
}

void CDInterGreenRanges::CalculateCrc(std::uint8_t* crc) {
  AddByteToCrc(crc, &m_maxLimit);
  AddArrayToCrc(crc);
}
