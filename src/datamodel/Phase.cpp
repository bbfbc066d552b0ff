/*
 * Holds the settings of one phase in arrays grouped by kind of value, and loads, saves and
 * checksums them through one table of rows. The constructor binds each row to the member that
 * stores it, and Load, Save and CalculateCrc work through that binding. The phase also depends on
 * the shared list in CDPhases: Save takes its number and name from its position there, and Load
 * ends by having the list counted and put in order. Two of the arrays hold one entry per phase of
 * the junction, so they have to grow and shrink along with that list. The push button pairs are
 * brought up to date by comparing the VA demands with those seen at the previous update.
 */
#include "datamodel/Phase.h"

#include <algorithm>
#include <stdexcept>

#include "datamodel/Phases.h"
#include "datamodel/StorableText.h"
#include "datamodel/StructureEntries.h"
#include "foundation/TextFormat.h"
#include "foundation/UiServices.h"

namespace {

using Kind = FieldKind;
using Crc = FieldCrc;

// GetFailFlash turns this value into 0, but the drive line getters return it as it is, so their
// callers have to expect 255.
constexpr std::uint8_t kNotSet = 255;
// The per-phase arrays never hold more entries than there can be phases.
constexpr std::size_t kMaxPerPhaseEntries = CDPhases::MaxPhases;

void ShowPhaseMessage(const QString& text) { ShowDeveloperText(text, DebugFlags::Gate::PhaseStructure); }

// The section in file order; the slot is the index into the member array of
// the row's kind. The drive line counts and the fail flash setting count in
// the checksum only once set; the rows from "PushbuttonKerbside
// Associations:" on joined the section later. "Old Demands:" (the VA demands
// the associations were last matched with) is never counted.
const FieldDef kFields[] = {
    {u"PhaseNo:", Kind::Byte, 0, Crc::Always, CDPhase::kPhaseNo},
    {u"RealPhase:", Kind::Flag, 0, Crc::Always, CDPhase::kRealPhase},
    {u"PhaseRef:", Kind::Text, 0, Crc::Always, CDPhase::kPhaseRef},
    {u"Approach:", Kind::Text, 0, Crc::Always, CDPhase::kApproach},
    {u"MinGreen:", Kind::Byte, 7, Crc::Always, CDPhase::kMinGreen},
    {u"BlackoutTime:", Kind::Byte, 0, Crc::Always, CDPhase::kBlackoutTime},
    {u"R/ATime:", Kind::Byte, 2, Crc::Always, CDPhase::kRATime},
    {u"ExtTimeInt:", Kind::Byte, 0, Crc::Always, CDPhase::kExtTimeInt},
    {u"ExtTimeDec:", Kind::Byte, 0, Crc::Always, CDPhase::kExtTimeDec},
    {u"TypeDesc:", Kind::Text, 0, Crc::Always, CDPhase::kTypeDesc},
    {u"TypeNo:", Kind::Byte, 0, Crc::Always, CDPhase::kTypeNo},
    {u"Direction:", Kind::Char, 'M', Crc::Always},
    {u"Appearance:", Kind::Byte, 0, Crc::Always, CDPhase::kAppearance},
    {u"Termination:", Kind::Byte, 0, Crc::Always, CDPhase::kTermination},
    {u"UnlDemStartMaxs:", Kind::Flag, 1, Crc::Always, CDPhase::kUnlDemStartMaxs},
    {u"DemandedOnStrtUp:", Kind::Flag, 1, Crc::Always, CDPhase::kDemandedOnStrtUp},
    {u"DemandedLeavingFT/MAN:", Kind::Flag, 1, Crc::Always, CDPhase::kDemandedLeavingFTMAN},
    {u"MinLimitMinGrn:", Kind::Byte, 3, Crc::Always, CDPhase::kMinLimitMinGrn},
    {u"MaxLimitMinGrn:", Kind::Byte, 255, Crc::Always, CDPhase::kMaxLimitMinGrn},
    {u"RDL:", Kind::Byte, kNotSet, Crc::IfChanged, CDPhase::kRedDriveLines},
    {u"ADL:", Kind::Byte, kNotSet, Crc::IfChanged, CDPhase::kAmberDriveLines},
    {u"GDL:", Kind::Byte, kNotSet, Crc::IfChanged, CDPhase::kGreenDriveLines},
    {u"Fail Flash:", Kind::Byte, kNotSet, Crc::IfChanged, CDPhase::kFailFlash},
    {u"AssociatedPhase:", Kind::ByteArray, 0, Crc::Always, CDPhase::kAssociatedPhase},
    {u"RevertiveDemand:", Kind::ByteArray, 0, Crc::Always, CDPhase::kRevertiveDemand},
    {u"MaxGreens:", Kind::ByteArray, 0, Crc::Always, CDPhase::kMaxGreens},
    {u"LeavingTimes:", Kind::ByteArray, 3, Crc::Always, CDPhase::kLeavingTimes},
    {u"LeavingTimesFractions:", Kind::ByteArray, 0, Crc::Always, CDPhase::kLeavingTimesFractions},
    {u"Demand By VA:", Kind::TextList, 0, Crc::Always, CDPhase::kDemandByVA},
    {u"Extended By VA:", Kind::TextList, 0, Crc::Always, CDPhase::kExtendedByVA},
    {u"Demand By UTC:", Kind::TextList, 0, Crc::Always, CDPhase::kDemandByUTC},
    {u"Extended By UTC:", Kind::TextList, 0, Crc::Always, CDPhase::kExtendedByUTC},
    {u"PushbuttonKerbside Associations:", Kind::TextList, 0, Crc::IfChanged, CDPhase::kPushbuttonKerbside},
    {u"Phase Associations Defaulted:", Kind::Flag, 0, Crc::IfChanged, CDPhase::kPhaseAssocDefaulted},
    {u"Old Demands:", Kind::TextList, 0, Crc::Never, CDPhase::kOldDemands},
    {u"PDD Time:", Kind::Byte, 0, Crc::IfChanged, CDPhase::kPDDTime},
    {u"PDX Time Int:", Kind::Byte, 0, Crc::IfChanged, CDPhase::kPDXTimeInt},
    {u"PDX Time Dec:", Kind::Byte, 0, Crc::IfChanged, CDPhase::kPDXTimeDec},
    {u"CMX Time:", Kind::Byte, 0, Crc::IfChanged, CDPhase::kCMXTime},
    {u"CDY0 Time:", Kind::Byte, 0, Crc::IfChanged, CDPhase::kCDY0Time},
    {u"CDY1 Time:", Kind::Byte, 0, Crc::IfChanged, CDPhase::kCDY1Time},
    {u"CRD Time:", Kind::Byte, 0, Crc::IfChanged, CDPhase::kCRDTime},
    {u"Pre-timed Max:", Kind::Flag, 0, Crc::IfChanged, CDPhase::kPreTimedMax},
    {u"On Crossing Detection:", Kind::TextList, 0, Crc::IfChanged, CDPhase::kOnCrossing},
    {u"Kerbside Detection:", Kind::TextList, 0, Crc::IfChanged, CDPhase::kKerbside},
};

// The order in which CalculateCrc adds the rows: the two detection lists come
// after the VA inputs, not where the file has them.
constexpr int kCrcOrder[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
                             15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29,
                             43, 44, 30, 31, 32, 33, 35, 36, 37, 38, 39, 40, 41, 42};
// Only the number of entries is checked here. A row put into the middle of kFields shifts the
// index of every later row, and kCrcOrder then has to be renumbered by hand. The index left out is
// 34, and 43 and 44 stand directly after 29.
static_assert(std::size(kCrcOrder) == std::size(kFields) - 1, "every row but \"Old Demands:\"");

}  // namespace

// Differs from an empty pair: an empty pair may be filled with a default by
// UpdatePushbuttonKerbsideAssocs, while this text records that the button has no detector and is
// exempt from the check against the detector list.
const QString CDPhase::kNoKerbside = QStringLiteral("<blank>");

QString CDPhase::GetSectionHeader() { return QStringLiteral("[Phase]"); }

CDPhase::CDPhase() {
  for (ByteArrayField perPhase : {kAssociatedPhase, kRevertiveDemand}) {
    // Room for the largest number of phases is reserved at once, so entries added later need no
    // reallocation.
    m_arrays[perPhase].reserve(kMaxPerPhaseEntries + 1);
    m_arrays[perPhase].assign(CDPhases::NumPhases(), 0);
  }
  for (ByteArrayField timeSet : {kMaxGreens, kLeavingTimes, kLeavingTimesFractions})
    m_arrays[timeSet].assign(kTimeSets, 0);
  // The lists get their four empty items here because CopyList and SetListItem write only to items
  // that exist and do not lengthen a list.
  for (QStringList& list : m_lists) list = QStringList(kInputNames, QString());
  // The binding keeps pointers into this object's own members. A copied phase would carry pointers
  // to the original's values, which is why the class cannot be copied.
  for (const FieldDef& field : kFields) m_fields.Bind(field, ValueOf(field));
}

// A slot has a meaning only together with its kind: "MinGreen:" and "TypeDesc:" both have slot 2,
// the first in m_bytes and the second in m_texts.
FieldValue CDPhase::ValueOf(const FieldDef& field) {
  switch (field.kind) {
    case Kind::Text: return &m_texts[field.slot];
    // There is a single character row, so its slot is not used.
    case Kind::Char: return &m_direction;
    case Kind::ByteArray: return &m_arrays[field.slot];
    case Kind::TextList: return &m_lists[field.slot];
    default: return &m_bytes[field.slot];  // bytes and flags
  }
}

CDPhase::~CDPhase() = default;

// ---- section

int CDPhase::Save(TextLineFile& file) {
  // Finds the phase by comparing addresses, not by its stored number, which may be out of date
  // after phases were inserted or deleted. The result is -1 for a phase that is not in the list.
  const int position = [this] {
    const auto* phases = CDPhases::GetPointer();
    if (phases)
      for (std::size_t i = 0; i < phases->size(); ++i)
        if ((*phases)[i].get() == this) return int(i);
    return -1;
  }();
  // A phase outside the list keeps the number and name it already has.
  if (position >= 0) {
    m_bytes[kPhaseNo] = static_cast<std::uint8_t>(position);
    m_texts[kPhaseRef] = CDPhases::PhaseName(position);
  }
  return SaveSection(file, "CDPhase", GetSectionHeader(),
                     [this](TextLineFile& out) { m_fields.WriteAll(out); });
}

int CDPhase::Load(TextLineFile& file) {
  bool unmatched = false;
  const int result = LoadSection(file, "CDPhase", [this, &unmatched](const QString& line) {
    // Text list lines are read with four items wanted, fewer accepted and more not asked for: the
    // parser stops after the fourth item and ignores the rest of the line.
    if (m_fields.LoadLine(line) || LoadStringArrayField(line, m_fields.TextLists(), kInputNames, true, false))
      return true;
    ReportUnmatchedLine("CDPhase", line);
    unmatched = true;
    // The unknown line is reported and then claimed as handled; Load remembers it and gives 1 at
    // the end, although the phase itself is counted and ordered like any other.
    return true;
  });
  // Only a section read up to its "**EOO" line is counted and put in order.
  if (result != 0) return result;
  // The real or dummy flag is known only after the section has been read, so the count cannot be
  // taken when the phase is created.
  CDPhases::CountLoadedPhase(m_bytes[kRealPhase] != 0);
  CDPhases::OrderByPhaseNo();
  return unmatched ? 1 : 0;
}

bool CDPhase::LoadStringArrayField(const QString& line, const StringArrayFieldMap& map, int count,
                                   bool allowFewer, bool allowMore) {
  const QString key = KeyOf(line);
  QStringList* list = map.value(key, nullptr);
  if (!list) return false;
  // The added line feed ends the last item when it has no comma. It also means that a line with
  // nothing after its key still stores one empty item.
  QString rest = line.mid(key.size()) + QLatin1Char('\n');
  int stored = 0;
  // Without allowMore the loop ends at count items; with it, only the end of the text stops the
  // loop.
  while (stored < count || allowMore) {
    qsizetype end = 0;
    while (end < rest.size() && rest[end] != QLatin1Char(',') && rest[end] != QLatin1Char('\r') &&
           rest[end] != QLatin1Char('\n'))
      ++end;
    // Reached when count is larger than the list or allowMore lets the line run on. Items stored
    // before the error stay in the list.
    if (stored >= list->size()) throw std::invalid_argument("CDPhase: list item past the end of the list");
    (*list)[stored++] = rest.left(end);
    rest = rest.mid(end + 1);
    // For the value "A,B" the items A and B are stored and nothing is left, so stored is 2. For
    // "A,B," the added line feed remains after B and is stored as an empty third item, so stored
    // is 3.
    if (rest.isEmpty()) break;
  }
  // The program writes every item with its comma: a line of fewer items
  // ends early (what follows its last comma, when not blank, is an item).
  const QString value = line.mid(key.size());
  // Items are counted a second time because stored includes the empty item after a closing comma.
  // "A,B," has two commas and a blank rest, giving 2; "A,B" has one comma and a rest that counts,
  // also giving 2.
  const qsizetype lastComma = value.lastIndexOf(QLatin1Char(','));
  const qsizetype items =
      value.count(QLatin1Char(',')) + (value.mid(lastComma + 1).trimmed().isEmpty() ? 0 : 1);
  if (items < count && items < list->size()) NoteShortLine(line, key);
  // With allowMore off, stored cannot exceed count, so the message below is for lines that are too
  // short while allowFewer is off. The items read so far remain in the list even then.
  if (stored == count || (stored < count && allowFewer) || (stored > count && allowMore)) return true;
  ShowPhaseMessage(FormatText(QStringLiteral("Incorrect number of source file array elements\n"
                                             "(%d required, %d found), for field\n%s"),
                              {count, stored, key}));
  return false;
}

void CDPhase::CalculateCrc(std::uint8_t* crc) { m_fields.AddToCrc(crc, kCrcOrder); }

// ---- per-phase arrays

void CDPhase::Add_PhaseRef() {
  // The new phase has to be in the list already when this is called, since an array grows only
  // while it is shorter than the phase count. With 4 phases, an array of 3 entries gets a fourth,
  // and a repeated call changes nothing. Each call adds at most one entry per array.
  const std::size_t phaseCount = CDPhases::NumPhases();
  const struct {
    ByteArrayField array;
    const char* full;
  } arrays[] = {
      {kAssociatedPhase, "Associated Phase Array in CDPhases::Add_PhaseRef already at its maximum"},
      {kRevertiveDemand, "Revertive Demanded Phase Array in CDPhases::Add_PhaseRef already at its maximum"},
  };
  for (const auto& entry : arrays) {
    ByteArray& array = m_arrays[entry.array];
    if (array.size() >= phaseCount) continue;
    if (array.size() >= kMaxPerPhaseEntries) {
      ShowPhaseMessage(QLatin1String(entry.full));
      continue;
    }
    array.push_back(0);
  }
}

int CDPhase::AddPerPhaseEntryAt(ByteArray& array, std::uint8_t position, const char* name) {
  // An array that is already long enough counts as success, so a phase created with the full
  // number of entries is not given an extra one.
  if (array.size() >= CDPhases::NumPhases()) return 0;
  if (array.size() >= kMaxPerPhaseEntries) {
    ShowPhaseMessage(
        QStringLiteral("%1 in CDPhases::Add_PhaseRef already at its maximum").arg(QLatin1String(name)));
    return 1;
  }
  // A position equal to the size is allowed and appends. With 3 entries, position 3 adds at the
  // end, while 4 is refused and reported with upper bound 2.
  if (position > array.size()) {
    ReportIndexOutside(
        "Index for Phase to be Added in CDPhases::Add_PhaseRef \n is TOO FAR outside of current "
        "array bounds \n, Index %d  Upper Bound %d",
        position, int(array.size()) - 1);
    return 1;
  }
  array.insert(array.begin() + position, 0);
  return 0;
}

// Both arrays are handled before the results are combined, so a refusal in the first does not keep
// the second from growing.
int CDPhase::Add_PhaseRefAt(std::uint8_t position) {
  const int associated = AddPerPhaseEntryAt(m_arrays[kAssociatedPhase], position, "Associated Phase Array");
  const int revertive =
      AddPerPhaseEntryAt(m_arrays[kRevertiveDemand], position, "Revertive Demanded Phase Array");
  return associated | revertive;
}

int CDPhase::Del_PhaseRef(std::uint8_t position) {
  int result = 0;
  for (ByteArrayField field : {kAssociatedPhase, kRevertiveDemand}) {
    ByteArray& array = m_arrays[field];
    // Unlike the adding methods, this does not compare with the phase count, so it must be called
    // exactly once for each deleted phase. Each array is checked on its own: one that is too short
    // is reported while the other still loses its entry.
    if (position >= array.size()) {
      ReportIndexOutside(
          "Index for Phase to be Deleted in CDPhases::Del_PhaseRef \n is TOO FAR outside of "
          "current array bounds \n, Index %d  Upper Bound %d",
          position, int(array.size()) - 1);
      result = 1;
      continue;
    }
    array.erase(array.begin() + position);
  }
  return result;
}

// Empty arrays are passed over because removing the last entry of an empty vector is undefined.
void CDPhase::Del_LastPhaseRef() {
  for (ByteArrayField field : {kAssociatedPhase, kRevertiveDemand})
    if (!m_arrays[field].empty()) m_arrays[field].pop_back();
}

// ---- scalar fields

bool CDPhase::SetApproach(const QString& text) {
  // The text is checked before it is stored, so a refused one leaves the previous approach in
  // place.
  if (!IsStorableLineText(text)) return false;
  m_texts[kApproach] = text;
  return true;
}

bool CDPhase::SetTypeDesc(const QString& text) {
  if (!IsStorableLineText(text)) return false;
  m_texts[kTypeDesc] = text;
  return true;
}

std::uint8_t CDPhase::GetFailFlash() const {
  return m_bytes[kFailFlash] == kNotSet ? 0 : m_bytes[kFailFlash];
}

// ---- relations

namespace {

// Any value other than 0 marks an entry as set, and the lowest such position wins: {0, 0, 1, 0}
// gives 2.
std::uint8_t FirstSetEntry(const ByteArray& array) {
  for (std::size_t i = 0; i < array.size(); ++i)
    if (array[i] != 0) return static_cast<std::uint8_t>(i);
  return 255;
}

}  // namespace

std::uint8_t CDPhase::GetAssociatedPhase() const { return FirstSetEntry(m_arrays[kAssociatedPhase]); }

void CDPhase::SetAssociatedPhase(std::uint8_t index, std::uint8_t value) {
  ByteArray& array = m_arrays[kAssociatedPhase];
  // Clearing first keeps at most one entry set, which FirstSetEntry relies on to find the right
  // one. A value of 0 therefore leaves the phase without an associated phase.
  std::fill(array.begin(), array.end(), 0);
  if (index < array.size()) array[index] = value;
}

std::uint8_t CDPhase::GetRevDem() const { return FirstSetEntry(m_arrays[kRevertiveDemand]); }

void CDPhase::SetRevDem(std::uint8_t index) {
  ByteArray& array = m_arrays[kRevertiveDemand];
  std::fill(array.begin(), array.end(), 0);
  // The two directions use different numbers for "none": GetRevDem gives 255, while this setter
  // expects 254. Handing 255 back clears the entries too, but also shows the developer message.
  if (index < array.size()) {
    array[index] = 1;
  } else if (index != 254) {
    ReportIndexOutside(
        "Index for Phase to be Set in CDPhases::SetRevDem \n is outside of current array bounds "
        "\n, Index %d  Upper Bound %d",
        index, int(array.size()) - 1);
  }
}

// ---- time sets and input names

std::uint8_t CDPhase::ArrayElement(ByteArrayField array, std::uint8_t index) const {
  // A 0 may be a stored value as well as an index past the end; callers that need to tell them
  // apart have to check the size of the array.
  return index < m_arrays[array].size() ? m_arrays[array][index] : 0;
}

QString CDPhase::ListItem(TextListField list, std::uint8_t index) const {
  return index < m_lists[list].size() ? m_lists[list][index] : QString();
}

int CDPhase::CopyArray(ByteArrayField array, const ByteArray& source) {
  ByteArray& target = m_arrays[array];
  // The target keeps its size: a longer source is cut off, and a shorter one leaves the remaining
  // entries unchanged. Three values copied into eight time sets replace only sets 0 to 2.
  std::copy_n(source.begin(), std::min(source.size(), target.size()), target.begin());
  return 0;
}

int CDPhase::CopyList(TextListField list, const QStringList& source) {
  QStringList& target = m_lists[list];
  const qsizetype count = std::min(source.size(), target.size());
  // All names are checked before the first is written, so a refused list changes nothing. Names
  // beyond the end of the target are neither checked nor copied.
  for (qsizetype i = 0; i < count; ++i)
    if (!IsStorableListItem(source[i])) return 1;
  for (qsizetype i = 0; i < count; ++i) target[i] = source[i];
  return 0;
}

int CDPhase::SetArrayElement(ByteArrayField array, std::uint8_t index, std::uint8_t value,
                             const char* message) {
  return WriteEntry(m_arrays[array], index, value, message);
}

int CDPhase::SetMaxGrn(std::uint8_t index, std::uint8_t value) {
  return SetArrayElement(
      kMaxGreens, index, value,
      "Index for Max Green to be Set in CDPhases::SetMaxGrns \n is outside of current array "
      "bounds \n, Index %d  Upper Bound %d");
}

int CDPhase::SetLatTim(std::uint8_t index, std::uint8_t value) {
  return SetArrayElement(
      kLeavingTimes, index, value,
      "Index for LAT to be Set in CDPhases::SetLatTim \n is outside of current array bounds "
      "\n, Index %d  Upper Bound %d");
}

int CDPhase::SetLatTimDec(std::uint8_t index, std::uint8_t value) {
  return SetArrayElement(kLeavingTimesFractions, index, value,
                         "Index for LAT to be Set in CDPhases::SetLatTimDec \n is outside of current array "
                         "bounds \n, Index %d  Upper Bound %d");
}

int CDPhase::SetListItem(TextListField list, std::uint8_t index, const QString& name, const char* setter) {
  QStringList& target = m_lists[list];
  if (index >= target.size()) {
    ShowPhaseMessage(
        FormatText(QStringLiteral("Index for Input name Array Element to be Set in CDPhase::%s \n "
                                  "is outside of current array bounds \n, Index %d  Upper Bound %d"),
                   {setter, int(index), int(target.size()) - 1}));
    return 1;
  }
  // A name that cannot be stored gives the same 1 as a bad index but shows no message here.
  if (!IsStorableListItem(name)) return 1;
  target[index] = name;
  return 0;
}

// Changing a demand does not touch the push button pairs. UpdatePushbuttonKerbsideAssocs has to
// run afterwards; it notices the change because the old demands still hold the previous name.
int CDPhase::SetVADemInput(std::uint8_t index, const QString& name) {
  return SetListItem(kDemandByVA, index, name, "SetVADemInput");
}
int CDPhase::SetVAExtInput(std::uint8_t index, const QString& name) {
  return SetListItem(kExtendedByVA, index, name, "SetVAExtInput");
}
int CDPhase::SetUTCDemInput(std::uint8_t index, const QString& name) {
  return SetListItem(kDemandByUTC, index, name, "SetUTCDemInput");
}
int CDPhase::SetUTCExtInput(std::uint8_t index, const QString& name) {
  return SetListItem(kExtendedByUTC, index, name, "SetUTCExtInput");
}
int CDPhase::SetOnCrossInput(std::uint8_t index, const QString& name) {
  return SetListItem(kOnCrossing, index, name, "SetOnCrossInput");
}
int CDPhase::SetKerbsideInput(std::uint8_t index, const QString& name) {
  return SetListItem(kKerbside, index, name, "SetKerbsideInput");
}

// ---- push button / kerbside pairs

bool CDPhase::SetPushbuttonKerbsideAssoc(int index, const QString& name) {
  // Item k belongs to VA demand input k. The detector name is not compared with the kerbside list
  // here, so the next update clears it when no such detector exists or the demand is empty.
  QStringList& pairs = m_lists[kPushbuttonKerbside];
  if (index < 0 || index >= pairs.size())
    throw std::invalid_argument("CDPhase::SetPushbuttonKerbsideAssoc: index outside the associations");
  if (!IsStorableListItem(name)) return false;
  pairs[index] = name;
  return true;
}

void CDPhase::UpdatePushbuttonKerbsideAssocs() {
  // The flag is stored as a byte, so a bool copy is passed. The update can only clear the flag,
  // hence only that case is written back; the pairs and old demands are changed in place.
  bool defaulted = m_bytes[kPhaseAssocDefaulted] != 0;
  UpdatePushbuttonKerbsideAssocs(m_lists[kDemandByVA], m_lists[kKerbside], m_lists[kPushbuttonKerbside],
                                 m_lists[kOldDemands], defaulted);
  if (!defaulted) m_bytes[kPhaseAssocDefaulted] = 0;
}

void CDPhase::UpdatePushbuttonKerbsideAssocs(const QStringList& demands, const QStringList& kerbside,
                                             QStringList& pairs, QStringList& old, bool& defaulted) {
  const auto allEmpty = [](const QStringList& list) {
    return std::all_of(list.begin(), list.end(), [](const QString& s) { return s.isEmpty(); });
  };
  while (pairs.size() < kInputNames) pairs.append(QString());

  // A pair was chosen for the demand then at its position, so it is dropped once that demand
  // differs from the one last seen. Reading with value() treats missing items as empty.
  for (int k = 0; k < kInputNames; ++k)
    if (demands.value(k) != old.value(k)) pairs[k].clear();
  // Without any kerbside detector no pair can hold, and "<blank>" entries go too.
  if (allEmpty(kerbside))
    for (QString& pair : pairs) pair.clear();
  // When no pair is left, the defaults may be given again, so the loop below fills by position.
  if (allEmpty(pairs)) defaulted = false;
  for (int k = 0; k < kInputNames; ++k) {
    // The default pairs demand k with detector k. It is given only while the flag is off; once it
    // is on, an empty pair is not filled by this line.
    if (pairs[k].isEmpty() && !defaulted) pairs[k] = kerbside.value(k);
    // A demand at a position that was empty before gets its default even with the flag on. If
    // demand 1 changes from "" to C, it takes detector 1; if it changes from B to C while another
    // pair remains, its pair stays empty.
    if (old.value(k).isEmpty() && !demands.value(k).isEmpty() &&
        (pairs[k].isEmpty() || pairs[k] == kNoKerbside) && !kerbside.value(k).isEmpty())
      pairs[k] = kerbside.value(k);
    // These checks come after the filling because the defaults above may also land on positions
    // without a demand.
    if (demands.value(k).isEmpty()) pairs[k].clear();
    if (!pairs[k].isEmpty() && pairs[k] != kNoKerbside && !kerbside.contains(pairs[k])) pairs[k].clear();
  }
  // Has to come last, as the steps above still compare with the previous demands. From here on the
  // next update sees only changes made after this one.
  old = demands;
}
