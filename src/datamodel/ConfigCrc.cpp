#include "datamodel/ConfigCrc.h"

#include "datamodel/ConfigDocText.h"

namespace {
const QString kHeader = QStringLiteral("[ConfigCrc]");
const QString kCrcKey = QStringLiteral("Crc:");
constexpr const char* kClassName = "CDConfigCrc";
}  // namespace

QString CDConfigCrc::GetSectionHeader() { return kHeader; }

void CDConfigCrc::CalculateCrc(std::uint8_t*) {}

bool CDConfigCrc::GetCrc(std::uint8_t* crc) const {
  if (crc != nullptr) *crc = crc_;
  return (crc_ ^ complement_) == 0xFF;
}

void CDConfigCrc::SetCrc(const std::uint8_t* crc) {
  crc_ = *crc;
  complement_ = static_cast<std::uint8_t>(~*crc);
}

int CDConfigCrc::Load(TextLineFile& file) {
  return LoadSection(
      file, kClassName,
      [this](const QString& line) {
        if (line.contains(kCrcKey)) TakeCrcLine(line);
        return true;
      },
      UnmatchedLine::Ignore);
}

void CDConfigCrc::TakeCrcLine(const QString& line) {
  // The line is read as "Crc:%d,%d" from its first character. A line that
  // does not give both numbers leaves an invalid pair behind, so that it can
  // never let the checksum test pass with the values of an earlier line.
  crc_ = 0;
  complement_ = 0;
  if (!line.startsWith(kCrcKey)) return;
  qsizetype pos = kCrcKey.size();
  long long checksum = 0;
  long long complement = 0;
  if (!ScanDecimalInteger(line, pos, checksum)) return;
  if (pos >= line.size() || line[pos] != u',') return;
  ++pos;
  if (!ScanDecimalInteger(line, pos, complement)) return;
  crc_ = static_cast<std::uint8_t>(checksum & 0xFF);
  complement_ = static_cast<std::uint8_t>(complement & 0xFF);
}

int CDConfigCrc::Save(TextLineFile& file) {
  return SaveSection(file, kClassName, kHeader, [this](TextLineFile& out) {
    out.WriteString(kCrcKey + QString::number(crc_) + u',' + QString::number(complement_) + u'\n');
  });
}
