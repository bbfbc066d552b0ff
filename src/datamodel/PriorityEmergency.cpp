/*
 * Keeps the settings of eight priority and emergency vehicle units and moves them between memory,
 * the section text and the CRC. Values are stored by property, one byte array per property indexed
 * by unit, while the text holds one line per unit. Loading therefore goes through a one-line
 * buffer that is prepared, parsed and then copied into the property arrays. The constructor ties
 * the text keys to the members they fill, and a structure hook corrects the units' phase positions
 * when the phase list changes.
 */
#include "datamodel/PriorityEmergency.h"

#include "datamodel/ElementAccess.h"
#include "datamodel/PhaseDelays.h"
#include "datamodel/Phases.h"
#include "datamodel/StorableText.h"
#include "foundation/TextFormat.h"
#include "foundation/UiServices.h"

namespace {

const QString kHeader = QStringLiteral("[PriorityEmergency]");
const QString kUnitKey = QStringLiteral("Unit :");
const QString kInputFromConditioningKey = QStringLiteral("Input From Conditioning:");
const QString kInputNamesKey = QStringLiteral("InputNames:");
const QString k1stDelayKey = QStringLiteral("1st Pri Delay Unit:");
const QString k2ndDelayKey = QStringLiteral("2nd Pri Delay Unit:");
const QString k1stMinKey = QStringLiteral("1stPriDelayMin:");
const QString k1stMaxKey = QStringLiteral("1stPriDelayMax:");
const QString k2ndMinKey = QStringLiteral("2ndPriDelayMin:");
const QString k2ndMaxKey = QStringLiteral("2ndPriDelayMax:");
constexpr const char* kInhibitedRow = "Priority Units Inhibited";
constexpr const char* kAssociatedRow = "Associated Priority Unit";
constexpr const char* kClassName = "CDPriorityEmergency";
// The unit number and the properties.
constexpr std::size_t kUnitLineValues = 1 + CDPriorityEmergency::kPropertyCount;

// Expanded from the same list as the Property enum, so the element at a property's number is its
// default: [kPhase] is 255, no phase. A property added to the list also lengthens the unit line,
// the CRC and the saved text.
constexpr std::uint8_t kPropertyDefaults[] = {
#define JV_DEFAULT(name, initial) initial,
    JV_PRIORITY_UNIT_PROPERTIES(JV_DEFAULT)
#undef JV_DEFAULT
};

// Unit 3 gives "Priority Units Inhibited[3]:". The constructor and Save both build their keys
// here, so the two agree.
QString RowKey(const char* row, int n) {
  return FormatText(QStringLiteral("%s[%d]:"), {QString::fromLatin1(row), n});
}

const char* const kBoundsMessage =
    "Index for Input name Array Element to be Set in CDPriorityEmergency::%s \n is outside of current array "
    "bounds \n, Index %d  Upper Bound %d";

void ShowBoundsMessage(const char* setter, int index, int size) {
  ShowDeveloperText(FormatText(QLatin1String(kBoundsMessage), {QString::fromLatin1(setter), index, size - 1}),
                    DebugFlags::Gate::PhaseStructure);
}

}  // namespace

CDPriorityEmergency::CDPriorityEmergency()
    : m_inputNames(kUnits),
      m_1stPriDelay(kUnits, 0),
      m_2ndPriDelay(kUnits, 0),
      m_unitLine(kUnitLineValues, 0) {
  for (int property = 0; property < kPropertyCount; ++property)
    m_units[property].assign(kUnits, kPropertyDefaults[property]);
  for (ByteArray& row : m_inhibited) row.assign(kUnits, 0);
  for (ByteArray& row : m_associated) row.assign(kUnits, 0);
  // The maps hold addresses of this object's own members, so they are valid only while it stays
  // where it was built.
  m_rangeFields = {{k1stMinKey, &m_1stPriDelayMin},
                   {k1stMaxKey, &m_1stPriDelayMax},
                   {k2ndMinKey, &m_2ndPriDelayMin},
                   {k2ndMaxKey, &m_2ndPriDelayMax}};
  m_flagFields = {{kInputFromConditioningKey, &m_inputFromConditioning}};
  m_nameFields = {{kInputNamesKey, &m_inputNames}};
  m_arrayFields = {{k1stDelayKey, &m_1stPriDelay}, {k2ndDelayKey, &m_2ndPriDelay}};
  for (int n = 0; n < int(kUnits); ++n) {
    m_arrayFields.insert(RowKey(kInhibitedRow, n), &m_inhibited[n]);
    m_arrayFields.insert(RowKey(kAssociatedRow, n), &m_associated[n]);
  }
  // Kept out of m_arrayFields so that a unit line cannot be parsed before PrepareUnitLine has set
  // up the buffer.
  m_unitLineFields = {{kUnitKey, &m_unitLine}};
}

QString CDPriorityEmergency::GetSectionHeader() { return kHeader; }

// ---------------------------------------------------------------- units

void CDPriorityEmergency::SetUnitProperty(Property property, int unit, std::uint8_t value) {
  // The sign is tested first: a negative unit would pass the upper test below and then index far
  // outside the array.
  if (unit < 0) ThrowIndexOutsideArray(unit, kUnits);
  if (unit >= int(kUnits)) return;
  m_units[property][unit] = value;
}

std::uint8_t CDPriorityEmergency::GetUnitProperty(Property property, int unit) const {
  return GetElementAt(m_units[property], unit);
}

int CDPriorityEmergency::SetInputName(std::uint8_t unit, const QString& name) {
  if (unit >= m_inputNames.size()) {
    ShowBoundsMessage("SetInputName", unit, int(m_inputNames.size()));
    return 1;
  }
  if (!IsStorableListItem(name)) return 1;
  m_inputNames[unit] = name;
  return 0;
}

QString CDPriorityEmergency::GetInputName(std::uint8_t unit) const { return GetElement(m_inputNames, unit); }

void CDPriorityEmergency::SetDelay(ByteArray& delays, std::uint8_t unit, std::uint8_t value,
                                   const char* setter) {
  if (unit >= delays.size()) {
    ShowBoundsMessage(setter, unit, int(delays.size()));
    return;
  }
  delays[unit] = value;
}

void CDPriorityEmergency::Set1stPriDelay(std::uint8_t unit, std::uint8_t value) {
  SetDelay(m_1stPriDelay, unit, value, "Set1stPriDelay");
}
void CDPriorityEmergency::Set2ndPriDelay(std::uint8_t unit, std::uint8_t value) {
  SetDelay(m_2ndPriDelay, unit, value, "Set2ndPriDelay");
}
std::uint8_t CDPriorityEmergency::Get1stPriDelay(std::uint8_t unit) const {
  return GetElement(m_1stPriDelay, unit);
}
std::uint8_t CDPriorityEmergency::Get2ndPriDelay(std::uint8_t unit) const {
  return GetElement(m_2ndPriDelay, unit);
}

std::uint8_t CDPriorityEmergency::GetUnitInhibited(std::uint8_t row, std::uint8_t unit) const {
  return GetTableElement(m_inhibited, row, unit);
}
// The write itself is unchecked, so the checking read has to come before it; its result is not
// used.
void CDPriorityEmergency::SetUnitInhibited(std::uint8_t row, std::uint8_t unit, std::uint8_t value) {
  GetTableElement(m_inhibited, row, unit);  // the bounds check
  m_inhibited[row][unit] = value;
}
std::uint8_t CDPriorityEmergency::GetUnitAssociated(std::uint8_t row, std::uint8_t unit) const {
  return GetTableElement(m_associated, row, unit);
}
void CDPriorityEmergency::SetUnitAssociated(std::uint8_t row, std::uint8_t unit, std::uint8_t value) {
  GetTableElement(m_associated, row, unit);
  m_associated[row][unit] = value;
}

StructureChange& CDPriorityEmergency::StructureHooks() {
  static PhaseRenumberingHooks<&CDPriorityEmergency::RenumberPhases> hooks;
  return hooks;
}

// Of the properties only the phase is a list position, so only that array is corrected. A unit on
// phase 5 moves to 6 when a phase is inserted at 3, and to 4 when the one at 3 is deleted.
void CDPriorityEmergency::RenumberPhases(std::uint8_t position, bool inserted) {
  if (CDPriorityEmergency* units = GetPointer())
    for (std::uint8_t& phase : units->m_units[kPhase]) phase = RenumberedItem(phase, position, inserted);
}

// ---------------------------------------------------------------- section

void CDPriorityEmergency::CalculateCrc(std::uint8_t* crc) {
  // Unit by unit; the range bytes are thus added once per unit.
  for (std::size_t unit = 0; unit < kUnits; ++unit) {
    // Each unit adds 40 bytes: its number, 17 properties, 2 delays, 16 matrix bytes and 4 limits.
    // Their order is part of the result.
    const std::uint8_t number = static_cast<std::uint8_t>(unit);
    AddByteToCrc(crc, &number);
    for (const ByteArray& property : m_units) AddByteToCrc(crc, &property[unit]);
    AddByteToCrc(crc, &m_1stPriDelay[unit]);
    AddByteToCrc(crc, &m_2ndPriDelay[unit]);
    // Takes the unit's column, not its row: for unit 2 the bytes run m_inhibited[0][2],
    // m_associated[0][2], m_inhibited[1][2] and so on.
    for (std::size_t n = 0; n < kUnits; ++n) {
      AddByteToCrc(crc, &m_inhibited[n][unit]);
      AddByteToCrc(crc, &m_associated[n][unit]);
    }
    for (const std::uint8_t* range :
         {&m_1stPriDelayMin, &m_1stPriDelayMax, &m_2ndPriDelayMin, &m_2ndPriDelayMax})
      AddByteToCrc(crc, range);
  }
}

// The line's unit is read first, and each place the line gives is filled with
// that unit's own value, so that an entry the line holds but cannot give
// keeps the unit's value, never the one the line before left in the buffer.
// Places past the line's last entry keep the line before's, as the buffer
// always has. A line whose unit cannot be read changes no unit.
void CDPriorityEmergency::PrepareUnitLine(const QString& line) {
  const QStringView entries = QStringView(line).mid(kUnitKey.size());
  std::int64_t unit = 0;
  const bool read = ReadWholeEntry(entries.left(entries.indexOf(QLatin1Char(','))), 8, unit);
  if (!read || unit >= std::int64_t(kUnits)) {
    // A unit past the last places the line nowhere: passed over.
    if (read) PassOver();
    // 255 is no unit, so TakeUnitLine stores nothing if parsing leaves this place alone; otherwise
    // the previous line's number would still stand here and that unit would be overwritten.
    m_unitLine[0] = 0xFF;
    return;
  }
  const qsizetype lastComma = entries.lastIndexOf(QLatin1Char(','));
  // Counts the entries, leaving out a blank one after the last comma: "2,1,5" and "2,1,5," both
  // give 3, the unit number and two properties, so places 1 and 2 are filled below.
  const qsizetype given =
      entries.count(QLatin1Char(',')) + (entries.mid(lastComma + 1).trimmed().isEmpty() ? 0 : 1);
  for (int property = 0; property < kPropertyCount && 1 + property < given; ++property)
    m_unitLine[1 + property] = m_units[property][std::size_t(unit)];
}

// Copies the whole buffer, places the line did not give included. After a full line for unit 2,
// "Unit :3,0,4" sets unit 3's type to 0 and its phase to 4, and the other 15 properties repeat
// unit 2's line. Places no earlier line filled hold the constructor's zeros, not the property
// defaults.
void CDPriorityEmergency::TakeUnitLine() {
  const std::uint8_t unit = m_unitLine[0];
  if (unit >= kUnits) return;
  for (int property = 0; property < kPropertyCount; ++property)
    m_units[property][unit] = m_unitLine[1 + property];
}

// The unit lines share one key, so by key alone eight different units would look like one repeated
// line. The matrix rows already carry their number in the key.
QString CDPriorityEmergency::LineIdentity(const QString& line) const {
  const QString key = KeyOf(line);
  return key == kUnitKey ? RepeatedByPlace(line) : key;
}

int CDPriorityEmergency::Load(TextLineFile& file) {
  return LoadSection(file, kClassName, [this](const QString& line) {
    if (LoadByteField(line, m_rangeFields) || LoadFlagField(line, m_flagFields) ||
        LoadStringArrayField(line, m_nameFields) || LoadByteArrayField(line, m_arrayFields, 0, true, false))
      return true;
    if (!line.startsWith(kUnitKey)) return false;
    // Preparing, parsing and taking share m_unitLine and work only in this order; when parsing
    // fails, the unit's stored properties stay as they were.
    PrepareUnitLine(line);
    // A short unit line takes its missing last values from the line before, by design.
    if (!LoadByteArrayField(line, m_unitLineFields, kUnitLineValues, true, false, ShortLines::ByDesign))
      return false;
    TakeUnitLine();
    return true;
  });
}

int CDPriorityEmergency::Save(TextLineFile& file) {
  return SaveSection(file, kClassName, kHeader, [this](TextLineFile& out) {
    // Every property is written, so a saved line needs nothing from the line before when it is
    // read back. Unit 0 with its defaults gives "Unit :0,0,255,30,4", then eight ones and five
    // zeros.
    for (std::size_t unit = 0; unit < kUnits; ++unit) {
      QString line = kUnitKey + QString::number(unit);
      for (const ByteArray& property : m_units) line += u',' + QString::number(property[unit]);
      out.WriteString(line + u'\n');
    }
    out.WriteString(kInputFromConditioningKey + u' ' + QString::number(m_inputFromConditioning) + u'\n');
    WriteStringArrayField(out, kInputNamesKey, m_inputNames);
    WriteByteArrayField(out, k1stDelayKey, m_1stPriDelay, ElementStyle::BlankBefore);
    WriteByteArrayField(out, k2ndDelayKey, m_2ndPriDelay, ElementStyle::BlankBefore);
    for (int n = 0; n < int(kUnits); ++n) {
      WriteByteArrayField(out, RowKey(kInhibitedRow, n), m_inhibited[n], ElementStyle::BlankBefore);
      WriteByteArrayField(out, RowKey(kAssociatedRow, n), m_associated[n], ElementStyle::BlankBefore);
    }
    WriteNumberField(out, k1stMinKey, m_1stPriDelayMin);
    WriteNumberField(out, k1stMaxKey, m_1stPriDelayMax);
    WriteNumberField(out, k2ndMinKey, m_2ndPriDelayMin);
    WriteNumberField(out, k2ndMaxKey, m_2ndPriDelayMax);
  });
}
