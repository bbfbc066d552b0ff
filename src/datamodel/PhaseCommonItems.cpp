#include "datamodel/PhaseCommonItems.h"

#include <iterator>

#include "foundation/TextFormat.h"
#include "foundation/UiServices.h"

namespace {
const QString kHeader = QStringLiteral("[PhaseCommonItems]");
constexpr const char* kClassName = "CDPhaseCom";

using Kind = FieldKind;
using Crc = FieldCrc;

// The section in file order: the single bytes, then the PIT range arrays. A
// line may hold up to 32 PIT values; the arrays grow to take them.
// clang-format off
const FieldDef kFields[] = {
#define JV_ROW(name, initial, crc) {u"" #name ":", Kind::Byte, initial, Crc::crc},
    JV_PHASE_COMMON_BYTES(JV_ROW)
#undef JV_ROW
    {u"MinPelIT:", Kind::ByteArray, 0, Crc::IfChanged},
    {u"MaxPelIT:", Kind::ByteArray, 0, Crc::IfChanged},
};
// clang-format on

// The order in which CalculateCrc adds the rows: the file order, but the PDX
// minimum (rows 23 and 24) has always been counted twice, the second time in
// the place of the PDX maximum (rows 25 and 26, never counted). Stored files
// rely on it.
constexpr int kCrcOrder[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17,
                             18, 19, 20, 21, 22, 23, 24, 23, 24, 27, 28, 29, 30, 31, 32, 33, 34};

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

CDPhaseCom::CDPhaseCom() : m_minPelIT(kPitEntries, 0), m_maxPelIT(kPitEntries, 0) {
  // clang-format off
  const FieldValue values[] = {
#define JV_VALUE(name, initial, crc) &m_##name,
      JV_PHASE_COMMON_BYTES(JV_VALUE)
#undef JV_VALUE
      &m_minPelIT, &m_maxPelIT};
  // clang-format on
  static_assert(std::size(values) == std::size(kFields));
  for (std::size_t row = 0; row < std::size(kFields); ++row) m_fields.Bind(kFields[row], values[row]);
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

void CDPhaseCom::CalculateCrc(std::uint8_t* crc) { m_fields.AddToCrc(crc, kCrcOrder); }

int CDPhaseCom::Load(TextLineFile& file) {
  return LoadSection(
      file, kClassName, [this](const QString& line) { return m_fields.LoadLine(line); },
      UnmatchedLine::UserMessage, UnmatchedWording::ClassFirst);
}

int CDPhaseCom::Save(TextLineFile& file) {
  return SaveSection(file, kClassName, kHeader, [this](TextLineFile& out) { m_fields.WriteAll(out); });
}
