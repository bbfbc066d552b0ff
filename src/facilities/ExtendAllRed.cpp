/*
 * Stores the all-red and intergreen extension settings and keeps them matched to the junction's
 * phases and streams. Load and Save move the arrays to and from the section's keyed lines, and
 * CalculateCrc adds them to the checksum. When phases change, the static hooks find the single
 * object and pass the position to OpenPhase or RemovePhase, which adjust masks and from-phases
 * together. FollowStreams does the same for the per-stream times. The arrays are public and can
 * change size elsewhere, so most accesses test the actual size first.
 */
#include "facilities/ExtendAllRed.h"

#include <algorithm>

#include "datamodel/ElementAccess.h"
#include "datamodel/Phases.h"
#include "datamodel/StorableText.h"
#include "facilities/UnitFields.h"
#include "foundation/TextFormat.h"
#include "foundation/UiServices.h"

namespace {

const QString kHeader = QStringLiteral("[ExtendAllRed]");
// Each key is used both by the constructor's field maps, which Load searches, and by Save, so a
// changed text no longer matches the lines of existing files.
const QString kModeARExtKey = QStringLiteral("Mode AR Ext:");
const QString kModeAutoMaxKey = QStringLiteral("Mode AutoMax:");
const QString kExtIntsKey = QStringLiteral("ARExtIntTimes:");
const QString kExtDecsKey = QStringLiteral("ARExtDecTimes:");
const QString kARMaxTimeKey = QStringLiteral("AR Max Time:");
const QString kIGDescriptionsKey = QStringLiteral("IG Descriptions:");
const QString kIGFromPhasesKey = QStringLiteral("IG From Phases:");
const QString kIGToPhasesKey = QStringLiteral("IG To Phases:");
const QString kIGInputNamesKey = QStringLiteral("IG Inputs Names:");
const QString kIGMaxTimesKey = QStringLiteral("IG Max Times:");
const QString kIGAutoMaxKey = QStringLiteral("IG AutoMax:");

// Units count from 0, so the keys run from "AR Ass Det[0]:" to "AR Ass Det[6]:".
QString AssDetKey(int unit) { return QStringLiteral("AR Ass Det[%1]:").arg(unit); }

// The 32-bit arrays are written as signed decimals: a mask with bit 31 set
// reads as a negative number and loads back to the same bits.
void WriteSignedArrayField(TextLineFile& file, const QString& key, const UIntArray& array) {
  QString line = key;
  // Each value gets a blank before it and a comma after it, the last one included: 255 and
  // 0x80000000 give " 255, -2147483648,".
  for (const std::uint32_t value : array)
    line += QLatin1Char(' ') + QString::number(static_cast<std::int32_t>(value)) + QLatin1Char(',');
  file.WriteString(line + QLatin1Char('\n'));
}

// A copy of at most count leading entries; a shorter array is copied whole and not padded.
template <typename Array>
Array First(const Array& array, int count) {
  return Array(array.begin(), array.begin() + std::min<std::size_t>(std::size_t(count), array.size()));
}

// With onlyWhenSet a zero byte adds nothing to the checksum, which is not the same as adding a 0
// byte. An index past the array adds nothing either way.
void AddByteAt(std::uint8_t* crc, const ByteArray& array, int index, bool onlyWhenSet) {
  if (std::size_t(index) >= array.size()) return;
  if (onlyWhenSet && array[index] == 0) return;
  CDConfigItem::AddByteToCrc(crc, &array[index]);
}

// Holds no state: each event goes to a static hook that looks up the object at that moment. The
// status codes of the hooks that return one are dropped here.
class ExtendAllRedHooks final : public StructureChange {
 public:
  void AppendRealPhase() override { CDExtendAllRed::AppendRealPhase(); }
  void AddRealPhase(std::uint8_t position) override { CDExtendAllRed::AddRealPhase(position); }
  void AddDummyPhaseAt(std::uint8_t position) override { CDExtendAllRed::AddDummyPhaseAt(position); }
  void DelPhaseAt(std::uint8_t position) override { CDExtendAllRed::DelPhaseAt(position); }
  void DelLastRealPhase() override { CDExtendAllRed::DelLastRealPhase(); }
  void DelLastDummyPhase() override { CDExtendAllRed::DelLastDummyPhase(); }
  // An appended dummy phase: its bit is already clear and no from-phase moves.
};

int NoObjectToInsertInto() {
  ShowDeveloperText(QStringLiteral(
      "Position is not with the Group of current Dummy Phases CDExtendAllRed::AddDummyPhaseAt"));
  return 1;
}

}  // namespace

// From-phases start at 255 and not at 0, because 0 is the index of the first phase.
CDExtendAllRed::CDExtendAllRed()
    : m_modeARExt(kModes, 0),
      m_modeAutoMax(kModes, 0),
      m_extInts(kStreams, 0),
      m_extDecs(kStreams, 0),
      m_arMaxTime(kStreams, 0),
      m_igFromPhases(kRows, kRowNotUsed),
      m_igToPhases(kRows, 0),
      m_igMaxTimes(kRows, 0),
      m_igAutoMax(kModes, 0) {
  // The lists are filled with empty names at once, so that every entry already exists when a name
  // is stored by index.
  for (QStringList& names : m_assDet)
    for (int i = 0; i < kDetectorsPerUnit; ++i) names.append(QString());
  for (int row = 0; row < kRows; ++row) {
    m_igDescriptions.append(QString());
    m_igInputNames.append(QString());
  }
  // The maps hold pointers to this object's own members, so a copied object's maps would still
  // point into the original.
  m_byteArrays = {{kModeARExtKey, &m_modeARExt}, {kModeAutoMaxKey, &m_modeAutoMax},
                  {kExtIntsKey, &m_extInts},     {kExtDecsKey, &m_extDecs},
                  {kARMaxTimeKey, &m_arMaxTime}, {kIGAutoMaxKey, &m_igAutoMax}};
  for (int unit = 0; unit < kUnits; ++unit) m_textArrays.insert(AssDetKey(unit), &m_assDet[unit]);
  m_textArrays.insert(kIGDescriptionsKey, &m_igDescriptions);
  m_textArrays.insert(kIGInputNamesKey, &m_igInputNames);
  m_uintArrays = {
      {kIGFromPhasesKey, &m_igFromPhases}, {kIGToPhasesKey, &m_igToPhases}, {kIGMaxTimesKey, &m_igMaxTimes}};
}

QString CDExtendAllRed::GetSectionHeader() { return kHeader; }

// ---- access

std::uint8_t CDExtendAllRed::GetExtInt(std::uint8_t stream) const {
  return stream < m_extInts.size() ? m_extInts[stream] : 0;
}

std::uint8_t CDExtendAllRed::GetExtDec(std::uint8_t stream) const {
  return stream < m_extDecs.size() ? m_extDecs[stream] : 0;
}

int CDExtendAllRed::SetExtInts(const ByteArray& times) {
  // Bounded by both arrays as well as by the stream count: three times given to eight streams
  // replace entries 0 to 2 and leave 3 to 7.
  std::copy_n(times.begin(), std::min({times.size(), m_extInts.size(), std::size_t(kStreams)}),
              m_extInts.begin());
  return 0;
}

int CDExtendAllRed::SetExtDecs(const ByteArray& times) {
  std::copy_n(times.begin(), std::min({times.size(), m_extDecs.size(), std::size_t(kStreams)}),
              m_extDecs.begin());
  return 0;
}

int CDExtendAllRed::SetStreamEntry(ByteArray& array, const char* operation, std::uint8_t stream,
                                   std::uint8_t value) {
  // Tested against the actual size, not kStreams. With eight entries, stream 8 is refused and the
  // message gives 7 as the upper bound.
  if (stream >= array.size()) {
    ShowDeveloperText(
        FormatText(QStringLiteral("Index for All Red to be Set in CDExtendAllRed::%s \n "
                                  "is outside of current array bounds \n, Index %d  Upper Bound %d"),
                   {operation, int(stream), int(array.size()) - 1}));
    return 1;
  }
  array[stream] = value;
  return 0;
}

int CDExtendAllRed::SetExtInt(std::uint8_t stream, std::uint8_t value) {
  return SetStreamEntry(m_extInts, "SetExtInt", stream, value);
}

int CDExtendAllRed::SetExtDec(std::uint8_t stream, std::uint8_t value) {
  return SetStreamEntry(m_extDecs, "SetExtDec", stream, value);
}

int CDExtendAllRed::SetARMaxTime(std::uint8_t stream, std::uint8_t value) {
  return SetStreamEntry(m_arMaxTime, "SetARMaxTime", stream, value);
}

void CDExtendAllRed::SetModeAutoMax(std::uint8_t mode, std::uint8_t value) {
  if (mode < kModes && mode < m_modeAutoMax.size()) m_modeAutoMax[mode] = value;
}

bool CDExtendAllRed::SetAssociatedDetector(std::uint8_t unit, std::uint8_t i, const QString& name) {
  if (unit >= m_assDet.size()) ThrowIndexOutsideArray(unit, static_cast<long long>(m_assDet.size()));
  return StoreUnitName(m_assDet[unit], i, name);
}

int CDExtendAllRed::GetNumIGRows() const {
  // Searched from the end, so the first used row found is the last one: with only rows 0 and 5
  // used the result is 6.
  for (int row = static_cast<int>(m_igFromPhases.size()) - 1; row >= 0; --row)
    if (m_igFromPhases[row] != kRowNotUsed) return row + 1;
  return 0;
}

QString CDExtendAllRed::GetIGInputName(std::uint8_t row) const { return GetElement(m_igInputNames, row); }

bool CDExtendAllRed::IsIGRowStarted(int row) const {
  // Must come before the cast, which would turn a negative row into a huge index.
  if (row < 0) return false;
  const auto at = static_cast<std::size_t>(row);
  // A row past the end of an array reads as that array's unset value, so a short array never makes
  // a row look started.
  const auto number = [at](const UIntArray& array, std::uint32_t none) {
    return at < array.size() ? array[at] : none;
  };
  // Only the description is trimmed; an input name made of blanks still counts as started.
  return !m_igDescriptions.value(row).trimmed().isEmpty() ||
         number(m_igFromPhases, kRowNotUsed) != kRowNotUsed || number(m_igToPhases, 0) != 0 ||
         !m_igInputNames.value(row).isEmpty() || number(m_igMaxTimes, 0) != 0;
}

std::vector<int> CDExtendAllRed::IGRowPhaseFaults(std::uint32_t losing, std::uint32_t gaining, int phases) {
  constexpr int kNoLosingPhase = 42293;       // "Losing Phase not provided."
  constexpr int kNoGainingPhases = 42294;     // "Gaining Phase(s) not provided."
  constexpr int kLosingAmongGaining = 42300;  // "Gaining Phases cannot include the selected Losing Phase."
  constexpr int kLosingNotAPhase = 93303;     // "Losing Phase is not one of this junction's phases."
  constexpr int kGainingNotAPhase = 93304;    // "Gaining Phases include a phase that is not one of ..."
  const int junction = std::clamp(phases, 0, 32);
  // Shifting a 32-bit value by 32 is undefined, hence the separate case for a full junction. Four
  // phases give the mask 0xF.
  const std::uint32_t junctionMask = junction >= 32 ? ~std::uint32_t{0} : (std::uint32_t{1} << junction) - 1;
  std::vector<int> faults;
  // The order of the tests matters. 255 would also fail the range test, so it is taken first, and
  // the range test keeps the later shift below 32. With four phases, losing phase 2 and gaining
  // mask 0b0110, bit 2 is set and the result is kLosingAmongGaining alone.
  if (losing == kRowNotUsed)
    faults.push_back(kNoLosingPhase);
  else if (losing >= static_cast<std::uint32_t>(junction))
    faults.push_back(kLosingNotAPhase);
  else if ((gaining & (std::uint32_t{1} << losing)) != 0)
    faults.push_back(kLosingAmongGaining);
  // Judged independently of the losing phase, so a row can give two faults, the losing one first.
  if (gaining == 0)
    faults.push_back(kNoGainingPhases);
  else if ((gaining & ~junctionMask) != 0)
    faults.push_back(kGainingNotAPhase);
  return faults;
}

// ---- phase hooks

void CDExtendAllRed::OpenPhase(std::uint8_t position) {
  // Opening position 2 turns the mask 0b0110 into 0b1010; a from-phase of 2 becomes 3 and one of 1
  // stays.
  for (std::uint32_t& mask : m_igToPhases) InsertMaskBit(&mask, position);
  for (std::uint32_t& from : m_igFromPhases)
    if (from != kRowNotUsed && from >= position) ++from;
}

void CDExtendAllRed::RemovePhase(std::uint8_t position, bool shiftDown) {
  for (std::uint32_t& mask : m_igToPhases) RemoveMaskBit(&mask, position);
  for (std::uint32_t& from : m_igFromPhases) {
    // Without this skip, an unused row's 255 would count as a phase above the position and be
    // lowered to 254.
    if (from == kRowNotUsed) continue;
    if (from == position) {
      // Only the from-phase is cleared. The row's description, input name, gaining phases and
      // maximum time stay, so IsIGRowStarted can still report it as started.
      from = kRowNotUsed;
      structure_renumbering::NoteClearedValue();
    } else if (shiftDown && from > position) {
      --from;
    }
  }
}

void CDExtendAllRed::AppendRealPhase() {
  // The counter already includes the new phase: with four real phases now, the new one has index
  // 3. Dummy phases come after the real ones, so their bits and from-phases move up. A count of 0
  // gives -1, which must not reach the unsigned cast.
  const int position = CDPhases::NumRealPhases() - 1;
  if (CDExtendAllRed* allRed = GetPointer(); allRed && position >= 0)
    allRed->OpenPhase(static_cast<std::uint8_t>(position));
}

int CDExtendAllRed::AddRealPhase(std::uint8_t position) {
  CDExtendAllRed* allRed = GetPointer();
  if (!allRed) return NoObjectToInsertInto();
  allRed->OpenPhase(position);
  return 0;
}

// Masks and from-phases use one index for real and dummy phases, so both insertions are the same
// operation.
int CDExtendAllRed::AddDummyPhaseAt(std::uint8_t position) { return AddRealPhase(position); }

void CDExtendAllRed::DelLastRealPhase() {
  // The deleted phase had the index that is now the real count; the dummy
  // phases above it moved down, and so do the rows from them.
  if (CDExtendAllRed* allRed = GetPointer())
    allRed->RemovePhase(static_cast<std::uint8_t>(CDPhases::NumRealPhases()), true);
}

// The deleted phase was the highest, so its index equals the new phase count and there is nothing
// above it to move down.
void CDExtendAllRed::DelLastDummyPhase() {
  if (CDExtendAllRed* allRed = GetPointer())
    allRed->RemovePhase(static_cast<std::uint8_t>(CDPhases::NumPhases()), false);
}

int CDExtendAllRed::DelPhaseAt(std::uint8_t position) {
  CDExtendAllRed* allRed = GetPointer();
  // Unlike the insert hooks, this one gives its 1 without showing a message.
  if (!allRed) return 1;
  allRed->RemovePhase(position, true);
  return 0;
}

// The three arrays describe the same streams and have to move together; a further per-stream array
// needs a place in this list too.
void CDExtendAllRed::FollowStreams(std::uint8_t position, bool inserted) {
  if (CDExtendAllRed* allRed = GetPointer())
    for (ByteArray* times : {&allRed->m_extInts, &allRed->m_extDecs, &allRed->m_arMaxTime})
      structure_renumbering::FollowItems(*times, position, inserted, std::uint8_t{0});
}

StructureChange& CDExtendAllRed::StructureHooks() {
  static ExtendAllRedHooks hooks;
  return hooks;
}

// ---- section

int CDExtendAllRed::Load(TextLineFile& file) {
  // The three maps are tried in turn and the first that takes the line ends the search; a line
  // none of them takes is handled as unmatched.
  return LoadSection(
      file, kClassName,
      [this](const QString& line) {
        // Values beyond an array are ignored, missing ones keep what they held.
        return LoadByteArrayField(line, m_byteArrays, 0, true, false) ||
               LoadStringArrayField(line, m_textArrays) ||
               LoadUIntArrayField(line, m_uintArrays, kRows, true, false);
      },
      UnmatchedLine::UserMessage, UnmatchedWording::ClassFirst);
}

int CDExtendAllRed::Save(TextLineFile& file) {
  // The arrays are cut to their nominal lengths on the way out, so entries added beyond them are
  // not saved. From-phases, to-phases and maximum times go through the signed form, the other
  // numbers through the byte form.
  return SaveSection(file, kClassName, kHeader, [this](TextLineFile& out) {
    constexpr ElementStyle blank = ElementStyle::BlankBefore;
    WriteByteArrayField(out, kModeARExtKey, First(m_modeARExt, kModes), blank);
    WriteByteArrayField(out, kModeAutoMaxKey, First(m_modeAutoMax, kModes), blank);
    WriteByteArrayField(out, kExtIntsKey, First(m_extInts, kStreams), blank);
    WriteByteArrayField(out, kExtDecsKey, First(m_extDecs, kStreams), blank);
    WriteByteArrayField(out, kARMaxTimeKey, First(m_arMaxTime, kStreams), blank);
    for (int unit = 0; unit < kUnits; ++unit)
      WriteStringArrayField(out, AssDetKey(unit), m_assDet[unit].mid(0, kDetectorsPerUnit));
    WriteStringArrayField(out, kIGDescriptionsKey, m_igDescriptions.mid(0, kRows));
    WriteSignedArrayField(out, kIGFromPhasesKey, First(m_igFromPhases, kRows));
    WriteSignedArrayField(out, kIGToPhasesKey, First(m_igToPhases, kRows));
    WriteStringArrayField(out, kIGInputNamesKey, m_igInputNames.mid(0, kRows));
    WriteSignedArrayField(out, kIGMaxTimesKey, First(m_igMaxTimes, kRows));
    WriteByteArrayField(out, kIGAutoMaxKey, First(m_igAutoMax, kModes), blank);
  });
}

void CDExtendAllRed::CalculateCrc(std::uint8_t* crc) {
  // The modes the facility first had count always; its later additions, the
  // intergreen choices and the MOVA and LRT modes, only once set.
  for (int mode = 0; mode < kModes; ++mode) {
    // Modes 10 and 11 are the later ones: a 0 for mode 9 still adds a byte, a 0 for mode 10 adds
    // none. Moving or inserting enumerators changes the checksum of existing configurations.
    const bool later = mode >= kMova;
    AddByteAt(crc, m_modeARExt, mode, later);
    AddByteAt(crc, m_modeAutoMax, mode, later);
    AddByteAt(crc, m_igAutoMax, mode, true);
  }
  for (int stream = 0; stream < kStreams; ++stream) {
    AddByteAt(crc, m_extInts, stream, false);
    AddByteAt(crc, m_extDecs, stream, false);
    AddByteAt(crc, m_arMaxTime, stream, false);
  }
  // Values still at their default are skipped, so an untouched table leaves the checksum as it
  // was. For from-phases the default is 255; a 0 there means the first phase and is counted.
  for (int row = 0; row < kRows; ++row) {
    if (row < m_igDescriptions.size() && !m_igDescriptions[row].isEmpty())
      AddStringToCrc(crc, m_igDescriptions[row]);
    if (std::size_t(row) < m_igFromPhases.size() && m_igFromPhases[row] != kRowNotUsed)
      AddDWordToCrc(crc, &m_igFromPhases[row]);
    if (std::size_t(row) < m_igToPhases.size() && m_igToPhases[row] != 0)
      AddDWordToCrc(crc, &m_igToPhases[row]);
    if (row < m_igInputNames.size() && !m_igInputNames[row].isEmpty())
      AddStringToCrc(crc, m_igInputNames[row]);
    if (std::size_t(row) < m_igMaxTimes.size() && m_igMaxTimes[row] != 0)
      AddDWordToCrc(crc, &m_igMaxTimes[row]);
  }
}
