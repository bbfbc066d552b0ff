/*
 * Keeps four one-byte limits and ties each to its key in one table, which the constructor turns
 * into a lookup for Load and which Save and CalculateCrc walk in order.
 */
#include "facilities/GroupDFM.h"

namespace {
const QString kSectionHeader = QStringLiteral("[GroupDFM]");
constexpr const char* kClassName = "CDGroupDFM";

struct Limit {
  const char* key;
  std::uint8_t CDGroupDFM::*member;
};
// In file and checksum order.
const Limit kLimits[] = {
    {"HSetMinAct:", &CDGroupDFM::m_hSetMinAct},
    {"HSetMinInact:", &CDGroupDFM::m_hSetMinInact},
    {"HSetMaxAct:", &CDGroupDFM::m_hSetMaxAct},
    {"HSetMaxInact:", &CDGroupDFM::m_hSetMaxInact},
};
}  // namespace

CDGroupDFM::CDGroupDFM() {
  for (const Limit& limit : kLimits) m_byteFields.insert(QLatin1String(limit.key), &(this->*limit.member));
}

QString CDGroupDFM::GetSectionHeader() { return kSectionHeader; }

int CDGroupDFM::Load(TextLineFile& file) {
  return LoadSection(
      file, kClassName, [this](const QString& line) { return LoadByteField(line, m_byteFields); },
      UnmatchedLine::UserMessage, UnmatchedWording::ClassFirst);
}

int CDGroupDFM::Save(TextLineFile& file) {
  return SaveSection(file, kClassName, kSectionHeader, [this](TextLineFile& out) {
    for (const Limit& limit : kLimits) WriteNumberField(out, QLatin1String(limit.key), this->*limit.member);
  });
}

void CDGroupDFM::CalculateCrc(std::uint8_t* crc) {
  // With the default limits the bytes go in as 0, 0, 254, 254, both minimums before both maximums,
  // so reordering the table changes the checksum as well as the file.
  for (const Limit& limit : kLimits) AddByteToCrc(crc, &(this->*limit.member));
}
