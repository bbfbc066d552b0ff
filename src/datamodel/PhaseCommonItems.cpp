#include "datamodel/PhaseCommonItems.h"

#include "foundation/TextFormat.h"
#include "foundation/UiServices.h"

namespace {
const QString kHeader = QStringLiteral("[PhaseCommonItems]");
const QString kMinPelITKey = QStringLiteral("MinPelIT:");
const QString kMaxPelITKey = QStringLiteral("MaxPelIT:");
constexpr const char* kClassName = "CDPhaseCom";
// A line may hold up to this many PIT values; the arrays grow to take them.
constexpr std::uint8_t kPitValuesPerLine = 32;

std::uint8_t PitEntry(const ByteArray& array, std::uint8_t index, const char* message) {
  if (index < array.size()) return array[index];
  ShowDeveloperText(FormatText(QLatin1String(message), {int(index), int(array.size()) - 1}));
  return 0;
}

int SetPitEntry(ByteArray& array, std::uint8_t value, std::uint8_t index) {
  if (index >= array.size()) return 1;
  array[index] = value;
  return 0;
}
}  // namespace

struct CDPhaseCom::Field {
  const char* key;
  std::uint8_t CDPhaseCom::*member;
};

const CDPhaseCom::Field CDPhaseCom::kFields[] = {
#define JV_FIELD(name, initial) {#name ":", &CDPhaseCom::m_##name},
    JV_PHASE_COMMON_BYTES(JV_FIELD)
#undef JV_FIELD
};

CDPhaseCom::CDPhaseCom() : m_minPelIT(kPitEntries, 0), m_maxPelIT(kPitEntries, 0) {
  for (const Field& field : kFields) m_byteFields.insert(QLatin1String(field.key), &(this->*field.member));
  m_arrayFields.insert(kMinPelITKey, &m_minPelIT);
  m_arrayFields.insert(kMaxPelITKey, &m_maxPelIT);
}

QString CDPhaseCom::GetSectionHeader() { return kHeader; }

std::uint8_t CDPhaseCom::GetPitRangeMin(std::uint8_t index) const {
  return PitEntry(
      m_minPelIT, index,
      "Index for Get Ped IT min times in CDPhasecom::GetPitRangeMin \n is outside of current array "
      "bounds \n, Index %d  Upper Bound %d");
}

std::uint8_t CDPhaseCom::GetPitRangeMax(std::uint8_t index) const {
  return PitEntry(
      m_maxPelIT, index,
      "Index for Get Ped IT range max times in CDPahasecom::GetPitRangeMax \n is outside of current "
      "array bounds \n, Index %d  Upper Bound %d");
}

int CDPhaseCom::SetPitRangeMin(std::uint8_t value, std::uint8_t index) {
  return SetPitEntry(m_minPelIT, value, index);
}

int CDPhaseCom::SetPitRangeMax(std::uint8_t value, std::uint8_t index) {
  return SetPitEntry(m_maxPelIT, value, index);
}

void CDPhaseCom::CalculateCrc(std::uint8_t* crc) {
  // The first format: the starting intergreen and the phase ranges, always counted.
  for (const Field& field : kFields) {
    if (field.member == &CDPhaseCom::m_MinPelAR) break;
    AddByteToCrc(crc, &(this->*field.member));
  }
  // The pedestrian ranges came later and count only when set. The PDX minimum
  // has always been counted twice and its maximum never; stored files rely on it.
  const std::uint8_t CDPhaseCom::*const kLaterItems[] = {
      &CDPhaseCom::m_MinPelAR,  &CDPhaseCom::m_MaxPelAR,  &CDPhaseCom::m_MinPDD,    &CDPhaseCom::m_MaxPDD,
      &CDPhaseCom::m_MinPDXInt, &CDPhaseCom::m_MinPDXDec, &CDPhaseCom::m_MinPDXInt, &CDPhaseCom::m_MinPDXDec,
      &CDPhaseCom::m_MinCMX,    &CDPhaseCom::m_MaxCMX,    &CDPhaseCom::m_MinCDY0,   &CDPhaseCom::m_MaxCDY0,
      &CDPhaseCom::m_MinCRD,    &CDPhaseCom::m_MaxCRD};
  for (const auto member : kLaterItems) {
    const std::uint16_t value = this->*member;
    if (value != 0) AddWordToCrc(crc, &value);
  }
  for (const ByteArray* array : {&m_minPelIT, &m_maxPelIT})
    for (const std::uint8_t& entry : *array)
      if (entry != 0) AddByteToCrc(crc, &entry);
}

int CDPhaseCom::Load(TextLineFile& file) {
  return LoadSection(file, kClassName, [this](const QString& line) {
    return LoadByteField(line, m_byteFields) ||
           LoadByteArrayField(line, m_arrayFields, kPitValuesPerLine, true, false);
  });
}

int CDPhaseCom::Save(TextLineFile& file) {
  return SaveSection(file, kClassName, kHeader, [this](TextLineFile& out) {
    for (const Field& field : kFields) WriteNumberField(out, QLatin1String(field.key), this->*field.member);
    WriteByteArrayField(out, kMinPelITKey, m_minPelIT, ElementStyle::BlankBefore);
    WriteByteArrayField(out, kMaxPelITKey, m_maxPelIT, ElementStyle::BlankBefore);
  });
}
