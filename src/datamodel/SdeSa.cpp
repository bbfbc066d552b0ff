/*
 * Holds the settings of the vehicle speed assessors and of the phases they affect, and keeps them
 * aligned with the phase list. Phase data has two forms, byte arrays indexed by phase and one mask
 * of phase bits per assessor, and each phase change must reach both. The static phase events
 * therefore all end in InsertPhase, RemovePhase or ClearPhase. Loading finds fields through maps
 * from key to address, while saving writes the lines in a fixed order.
 */
#include "datamodel/SdeSa.h"

#include <algorithm>

#include "datamodel/ConfigGeneral.h"
#include "datamodel/ElementAccess.h"
#include "datamodel/Phases.h"
#include "datamodel/SectionRegistry.h"
#include "foundation/FileError.h"

namespace {

const QString kHeader = QStringLiteral("[SdeSa]");
const QString kIsTypeSaKey = QStringLiteral("Is Type SA:");
const QString kLoopSpacingKey = QStringLiteral("Is Loop Spacing 3.66m:");
const QString kNumberOfAssessorsKey = QStringLiteral("Number of Assessors:");
const QString kMasksKey = QStringLiteral("Associated Phases Masks:");
const QString kTypesKey = QStringLiteral("Assessor Types:");
const QString kInputNamesKey = QStringLiteral("Asessor Input Names:");  // spelt so in every file
const QString kExtraIntergreenKey = QStringLiteral("Extra Intergreen Times:");
const QString kUseExtKey = QStringLiteral("Should Non SDE use ext:");
const QString kInternalSdeKey = QStringLiteral("Internal SDE:");
constexpr const char* kClassName = "CDSdeSa";

// A per-phase line may hold up to this many values; the arrays grow to take them.
constexpr std::uint8_t kPerPhaseValuesPerLine = 32;
// The section joined the checksum with this format number.
constexpr std::uint16_t kFirstCountedFormat = 2;

QString NumberLine(const QString& key, int value) { return key + u' ' + QString::number(value) + u'\n'; }

// " %d," per element; a mask with bit 31 set is written negative, as before.
template <typename T>
QString SignedArrayLine(const QString& key, const std::vector<T>& values) {
  // The values 1 and 0x80000000 give " 1, -2147483648," after the key. Byte values are never
  // negative, and each element, the last included, is followed by a comma.
  QString line = key;
  for (const T& value : values) line += u' ' + QString::number(static_cast<std::int32_t>(value)) + u',';
  return line + u'\n';
}

// A line of the byte arrays may lengthen them up to 32 entries, but only the
// 16 assessors and phases 0 to 15 have a meaning: the section writes and
// counts those 16.
ByteArray FirstSixteen(const ByteArray& array) {
  // The minimum keeps the end inside an array shorter than 16. An array grown to 32 entries keeps
  // them all in memory, as only the copy is cut.
  return ByteArray(array.begin(), array.begin() + std::min(array.size(), std::size_t{16}));
}

}  // namespace

CDSdeSa::CDSdeSa()
    : m_associatedPhasesMasks(kAssessors, 0),
      m_assessorTypes(kAssessors, kDoubleSde),
      m_assessorInputNames(kAssessors),
      m_extraIntergreenTimes(kPhaseEntries, 0),
      m_shouldNonSdeUseExt(kPhaseEntries, 0) {
  // These maps point at this object's own fields, and each loader gets the map for its value type.
  m_byteFields = {{kIsTypeSaKey, &m_isTypeSA},
                  {kLoopSpacingKey, &m_isLoopSpacing366},
                  {kNumberOfAssessorsKey, &m_numberOfAssessors},
                  {kInternalSdeKey, &m_internalSDE}};
  m_byteArrayFields = {{kTypesKey, &m_assessorTypes},
                       {kExtraIntergreenKey, &m_extraIntergreenTimes},
                       {kUseExtKey, &m_shouldNonSdeUseExt}};
  m_uintArrayFields = {{kMasksKey, &m_associatedPhasesMasks}};
  m_stringArrayFields = {{kInputNamesKey, &m_assessorInputNames}};
}

QString CDSdeSa::GetSectionHeader() { return kHeader; }

void CDSdeSa::SetInternalSDE(std::uint8_t value) {
  // The inputs and outputs, which carry the SDE inputs, exist before the
  // arrangement changes.
  if (const SectionRow* io = SectionRegistry::Find(QStringLiteral("[I/O]")); io && io->binding.IsBuilt())
    io->binding.create();
  if (m_internalSDE != value) m_internalSDE = value;
}

QString CDSdeSa::GetAssessorInputName(int index) const {
  // An index at or past the end gives an empty name and never reaches the element access.
  if (index >= m_assessorInputNames.size()) return {};
  return GetElementAt(m_assessorInputNames, index);
}

// ---------------------------------------------------------------- phases

void CDSdeSa::InsertPhase(std::uint8_t phase) {
  // Phases beyond the table have no settings here, so the whole change is ignored, masks included.
  if (phase >= kPhaseEntries) return;
  for (ByteArray* array : {&m_extraIntergreenTimes, &m_shouldNonSdeUseExt}) {
    if (phase >= array->size()) continue;
    // Dropping the last entry before the insertion keeps the length fixed: a, b, c with an
    // insertion at 1 becomes a, 0, b. A phase at the last index still works, since it then inserts
    // at the end.
    array->pop_back();
    array->insert(array->begin() + phase, 0);
  }
  // The masks name phases by bit position, so they must follow the same change as the arrays or an
  // assessor would point at the wrong phase.
  for (std::uint32_t& mask : m_associatedPhasesMasks) InsertMaskBit(&mask, phase);
}

void CDSdeSa::RemovePhase(std::uint8_t phase) {
  if (phase >= kPhaseEntries) return;
  for (ByteArray* array : {&m_extraIntergreenTimes, &m_shouldNonSdeUseExt}) {
    if (phase >= array->size()) continue;
    // The reverse of an insertion: a, b, c with a removal at 1 becomes a, c, 0, again with the
    // length unchanged.
    array->erase(array->begin() + phase);
    array->push_back(0);
  }
  for (std::uint32_t& mask : m_associatedPhasesMasks) RemoveMaskBit(&mask, phase);
}

// Suits the removal of the final phase: its array entries become 0 in place, because no later
// phase has to move down.
void CDSdeSa::ClearPhase(std::uint8_t phase) {
  if (phase >= kPhaseEntries) return;
  for (ByteArray* array : {&m_extraIntergreenTimes, &m_shouldNonSdeUseExt})
    if (phase < array->size()) (*array)[phase] = 0;
  for (std::uint32_t& mask : m_associatedPhasesMasks) RemoveMaskBit(&mask, phase);
}

void CDSdeSa::AppendDummyPhase() {
  // The phase count already includes the new phase, so its index is one less than the count.
  if (CDSdeSa* sdeSa = GetPointer()) sdeSa->InsertPhase(CDPhases::NumPhases() - 1);
}

void CDSdeSa::AppendRealPhase() {
  // The new real phase goes in at the end of the real ones, and entries from that index on move
  // up. When the real count has become 7, the insertion is at index 6.
  if (CDSdeSa* sdeSa = GetPointer()) sdeSa->InsertPhase(CDPhases::NumRealPhases() - 1);
}

int CDSdeSa::AddDummyPhaseAt(std::uint8_t position) {
  CDSdeSa* sdeSa = GetPointer();
  // The result is 1 only when there is no object; a position outside the table is ignored and
  // still gives 0.
  if (!sdeSa) return 1;
  sdeSa->InsertPhase(position);
  return 0;
}

int CDSdeSa::AddRealPhase(std::uint8_t position) { return AddDummyPhaseAt(position); }

void CDSdeSa::DelLastDummyPhase() {
  // The count has already dropped, so it equals the index of the phase that went.
  if (CDSdeSa* sdeSa = GetPointer()) sdeSa->ClearPhase(CDPhases::NumPhases());
}

void CDSdeSa::DelLastRealPhase() {
  // Entries after the last real phase have to move down, so this removes the entry where the dummy
  // case only clears it.
  if (CDSdeSa* sdeSa = GetPointer()) sdeSa->RemovePhase(CDPhases::NumRealPhases());
}

int CDSdeSa::DelPhaseAt(std::uint8_t position) {
  CDSdeSa* sdeSa = GetPointer();
  if (!sdeSa) return 1;
  sdeSa->RemovePhase(position);
  return 0;
}

StructureChange& CDSdeSa::StructureHooks() {
  static PhaseEventHooks<CDSdeSa> hooks;
  return hooks;
}

// ---------------------------------------------------------------- section

void CDSdeSa::CalculateCrc(std::uint8_t* crc) {
  const CDConfigGeneral* general = CDConfigGeneral::GetPointer();
  // Below format 2, or without general settings, nothing is added, so the checksum of an older
  // configuration stays as it was.
  if (general == nullptr || general->GetCompatibilityNo() < kFirstCountedFormat) return;
  AddByteToCrc(crc, &m_isTypeSA);
  AddByteToCrc(crc, &m_isLoopSpacing366);
  // The count is a byte in memory but enters the checksum as a 16-bit word; adding it as a byte
  // would change the result.
  const std::uint16_t assessors = m_numberOfAssessors;
  AddWordToCrc(crc, &assessors);
  AddByteToCrc(crc, &m_internalSDE);
  for (const std::uint32_t& mask : m_associatedPhasesMasks) AddDWordToCrc(crc, &mask);
  // The arrays are counted one after another, not interleaved by index. The loop keeps the
  // temporary copy alive until it ends, so the address of each value is valid.
  for (const ByteArray* array : {&m_assessorTypes, &m_extraIntergreenTimes, &m_shouldNonSdeUseExt})
    for (const std::uint8_t& value : FirstSixteen(*array)) AddByteToCrc(crc, &value);
  for (const QString& name : m_assessorInputNames) AddStringToCrc(crc, name);
}

int CDSdeSa::Load(TextLineFile& file) {
  return LoadSection(
      file, kClassName,
      [this](const QString& line) {
        // The loaders are tried in turn and the first to accept the line ends the search. A line
        // that none of them takes is reported to the user.
        return LoadByteArrayField(line, m_byteArrayFields, kPerPhaseValuesPerLine, true, false) ||
               LoadUIntArrayField(line, m_uintArrayFields, 0, true, false) ||
               LoadStringArrayField(line, m_stringArrayFields) || LoadByteField(line, m_byteFields);
      },
      UnmatchedLine::UserMessage, UnmatchedWording::ClassFirst);
}

// Writes the header and the fields but not the end line, which Save adds. A write failure leaves
// as a FileError for Save to catch, and the remaining fields are then skipped.
void CDSdeSa::WriteFields(TextLineFile& out) const {
  out.WriteString(kHeader + u'\n');
  out.WriteString(NumberLine(kIsTypeSaKey, m_isTypeSA));
  out.WriteString(NumberLine(kLoopSpacingKey, m_isLoopSpacing366));
  out.WriteString(NumberLine(kNumberOfAssessorsKey, m_numberOfAssessors));
  out.WriteString(SignedArrayLine(kMasksKey, m_associatedPhasesMasks));
  out.WriteString(SignedArrayLine(kTypesKey, FirstSixteen(m_assessorTypes)));
  WriteStringArrayField(out, kInputNamesKey, m_assessorInputNames);
  out.WriteString(SignedArrayLine(kExtraIntergreenKey, FirstSixteen(m_extraIntergreenTimes)));
  out.WriteString(SignedArrayLine(kUseExtKey, FirstSixteen(m_shouldNonSdeUseExt)));
  out.WriteString(NumberLine(kInternalSdeKey, m_internalSDE));
}

int CDSdeSa::Save(TextLineFile& file) {
  // A failure among the fields still lets the end line be tried, so that the
  // next section is not read as part of this one.
  int result = 0;
  try {
    WriteFields(file);
  } catch (const FileError& error) {
    ReportFileException(kClassName, "Save");
    // The cause is kept as the result, but control goes on to the end line.
    result = error.Cause();
  }
  try {
    file.WriteString(kEndOfObject + u'\n');
  } catch (const FileError& error) {
    // Only the first failure is reported and returned; if the fields have already failed, a second
    // failure here adds no message.
    if (result == 0) {
      ReportFileException(kClassName, "Save");
      result = error.Cause();
    }
  }
  return result;
}
