#include "datamodel/Phase.h"

#include <algorithm>
#include <stdexcept>

#include "datamodel/Phases.h"
#include "datamodel/StorableText.h"
#include "datamodel/StructureEntries.h"
#include "foundation/TextFormat.h"
#include "foundation/UiServices.h"

namespace {

enum class Kind {
  Byte,
  Flag,
  Text,
  Char,
  PerPhase,  // byte array of one entry per phase, starting with N zeros
  TimeSet,   // byte array of 8 entries
  TextList,  // 4 texts
};

constexpr std::uint8_t kNotSet = 255;
// The per-phase arrays never hold more entries than there can be phases.
constexpr std::size_t kMaxPerPhaseEntries = CDPhases::MaxPhases;

QString Key(const char* key) { return QLatin1String(key); }

void ShowPhaseMessage(const QString& text) { ShowDeveloperText(text, DebugFlags::Gate::PhaseStructure); }

}  // namespace

struct CDPhase::Field {
  const char* key;
  Kind kind;
  int index;    // into the member array of the kind
  int initial;  // default of a byte, flag or character; fill value of a time set
};

// The section in file order.
const CDPhase::Field CDPhase::kFields[] = {
    {"PhaseNo:", Kind::Byte, kPhaseNo, 0},
    {"RealPhase:", Kind::Flag, kRealPhase, 0},
    {"PhaseRef:", Kind::Text, kPhaseRef, 0},
    {"Approach:", Kind::Text, kApproach, 0},
    {"MinGreen:", Kind::Byte, kMinGreen, 7},
    {"BlackoutTime:", Kind::Byte, kBlackoutTime, 0},
    {"R/ATime:", Kind::Byte, kRATime, 2},
    {"ExtTimeInt:", Kind::Byte, kExtTimeInt, 0},
    {"ExtTimeDec:", Kind::Byte, kExtTimeDec, 0},
    {"TypeDesc:", Kind::Text, kTypeDesc, 0},
    {"TypeNo:", Kind::Byte, kTypeNo, 0},
    {"Direction:", Kind::Char, 0, 'M'},
    {"Appearance:", Kind::Byte, kAppearance, 0},
    {"Termination:", Kind::Byte, kTermination, 0},
    {"UnlDemStartMaxs:", Kind::Flag, kUnlDemStartMaxs, 1},
    {"DemandedOnStrtUp:", Kind::Flag, kDemandedOnStrtUp, 1},
    {"DemandedLeavingFT/MAN:", Kind::Flag, kDemandedLeavingFTMAN, 1},
    {"MinLimitMinGrn:", Kind::Byte, kMinLimitMinGrn, 3},
    {"MaxLimitMinGrn:", Kind::Byte, kMaxLimitMinGrn, 255},
    {"RDL:", Kind::Byte, kRedDriveLines, kNotSet},
    {"ADL:", Kind::Byte, kAmberDriveLines, kNotSet},
    {"GDL:", Kind::Byte, kGreenDriveLines, kNotSet},
    {"Fail Flash:", Kind::Byte, kFailFlash, kNotSet},
    {"AssociatedPhase:", Kind::PerPhase, kAssociatedPhase, 0},
    {"RevertiveDemand:", Kind::PerPhase, kRevertiveDemand, 0},
    {"MaxGreens:", Kind::TimeSet, kMaxGreens, 0},
    {"LeavingTimes:", Kind::TimeSet, kLeavingTimes, 3},
    {"LeavingTimesFractions:", Kind::TimeSet, kLeavingTimesFractions, 0},
    {"Demand By VA:", Kind::TextList, kDemandByVA, 0},
    {"Extended By VA:", Kind::TextList, kExtendedByVA, 0},
    {"Demand By UTC:", Kind::TextList, kDemandByUTC, 0},
    {"Extended By UTC:", Kind::TextList, kExtendedByUTC, 0},
    {"PushbuttonKerbside Associations:", Kind::TextList, kPushbuttonKerbside, 0},
    {"Phase Associations Defaulted:", Kind::Flag, kPhaseAssocDefaulted, 0},
    {"Old Demands:", Kind::TextList, kOldDemands, 0},
    {"PDD Time:", Kind::Byte, kPDDTime, 0},
    {"PDX Time Int:", Kind::Byte, kPDXTimeInt, 0},
    {"PDX Time Dec:", Kind::Byte, kPDXTimeDec, 0},
    {"CMX Time:", Kind::Byte, kCMXTime, 0},
    {"CDY0 Time:", Kind::Byte, kCDY0Time, 0},
    {"CDY1 Time:", Kind::Byte, kCDY1Time, 0},
    {"CRD Time:", Kind::Byte, kCRDTime, 0},
    {"Pre-timed Max:", Kind::Flag, kPreTimedMax, 0},
    {"On Crossing Detection:", Kind::TextList, kOnCrossing, 0},
    {"Kerbside Detection:", Kind::TextList, kKerbside, 0},
};

const QString CDPhase::kNoKerbside = QStringLiteral("<blank>");

QString CDPhase::GetSectionHeader() { return QStringLiteral("[Phase]"); }

CDPhase::CDPhase() {
  const std::size_t phaseCount = CDPhases::NumPhases();
  for (const Field& field : kFields) {
    const QString key = Key(field.key);
    switch (field.kind) {
      case Kind::Byte:
        m_bytes[field.index] = static_cast<std::uint8_t>(field.initial);
        m_byteMap.insert(key, &m_bytes[field.index]);
        break;
      case Kind::Flag:
        m_bytes[field.index] = static_cast<std::uint8_t>(field.initial);
        m_flagMap.insert(key, &m_bytes[field.index]);
        break;
      case Kind::Text: m_textMap.insert(key, &m_texts[field.index]); break;
      case Kind::Char:
        m_direction = static_cast<char>(field.initial);
        m_charMap.insert(key, &m_direction);
        // A value that begins with a number is stored as that number.
        m_byteMap.insert(key, reinterpret_cast<std::uint8_t*>(&m_direction));
        break;
      case Kind::PerPhase:
        m_arrays[field.index].reserve(kMaxPerPhaseEntries + 1);
        m_arrays[field.index].assign(phaseCount, 0);
        m_arrayMap.insert(key, &m_arrays[field.index]);
        break;
      case Kind::TimeSet:
        m_arrays[field.index].assign(kTimeSets, static_cast<std::uint8_t>(field.initial));
        m_arrayMap.insert(key, &m_arrays[field.index]);
        break;
      case Kind::TextList:
        m_lists[field.index] = QStringList(kInputNames, QString());
        m_listMap.insert(key, &m_lists[field.index]);
        break;
    }
  }
}

CDPhase::~CDPhase() = default;

// ---- section

int CDPhase::Save(TextLineFile& file) {
  const int position = [this] {
    const auto* phases = CDPhases::GetPointer();
    if (phases)
      for (std::size_t i = 0; i < phases->size(); ++i)
        if ((*phases)[i].get() == this) return int(i);
    return -1;
  }();
  if (position >= 0) {
    m_bytes[kPhaseNo] = static_cast<std::uint8_t>(position);
    m_texts[kPhaseRef] = CDPhases::PhaseName(position);
  }
  return SaveSection(file, "CDPhase", GetSectionHeader(), [this](TextLineFile& out) {
    for (const Field& field : kFields) {
      const QString key = Key(field.key);
      switch (field.kind) {
        case Kind::Byte:
        case Kind::Flag: WriteNumberField(out, key, m_bytes[field.index]); break;
        case Kind::Text: WriteStringField(out, key, m_texts[field.index]); break;
        case Kind::Char: WriteCharField(out, key, m_direction); break;
        case Kind::PerPhase:
        case Kind::TimeSet:
          WriteByteArrayField(out, key, m_arrays[field.index], ElementStyle::BlankBefore);
          break;
        case Kind::TextList: WriteStringArrayField(out, key, m_lists[field.index]); break;
      }
    }
  });
}

int CDPhase::Load(TextLineFile& file) {
  bool unmatched = false;
  const int result = LoadSection(file, "CDPhase", [this, &unmatched](const QString& line) {
    if (LoadByteField(line, m_byteMap) || LoadFlagField(line, m_flagMap) ||
        LoadByteArrayField(line, m_arrayMap, CDPhases::MaxPhases, true, false) ||
        LoadStringField(line, m_textMap) || LoadCharField(line, m_charMap) ||
        LoadStringArrayField(line, m_listMap, kInputNames, true, false))
      return true;
    ReportUnmatchedLine("CDPhase", line);
    unmatched = true;
    return true;
  });
  // Only a section read up to its "**EOO" line is counted and put in order.
  if (result != 0) return result;
  CDPhases::CountLoadedPhase(m_bytes[kRealPhase] != 0);
  CDPhases::OrderByPhaseNo();
  return unmatched ? 1 : 0;
}

bool CDPhase::LoadStringArrayField(const QString& line, const StringArrayFieldMap& map, int count,
                                   bool allowFewer, bool allowMore) {
  const QString key = KeyOf(line);
  QStringList* list = map.value(key, nullptr);
  if (!list) return false;
  QString rest = line.mid(key.size()) + QLatin1Char('\n');
  int stored = 0;
  while (stored < count || allowMore) {
    qsizetype end = 0;
    while (end < rest.size() && rest[end] != QLatin1Char(',') && rest[end] != QLatin1Char('\r') &&
           rest[end] != QLatin1Char('\n'))
      ++end;
    if (stored >= list->size()) throw std::invalid_argument("CDPhase: list item past the end of the list");
    (*list)[stored++] = rest.left(end);
    rest = rest.mid(end + 1);
    if (rest.isEmpty()) break;
  }
  if (stored == count || (stored < count && allowFewer) || (stored > count && allowMore)) return true;
  ShowPhaseMessage(FormatText(QStringLiteral("Incorrect number of source file array elements\n"
                                             "(%d required, %d found), for field\n%s"),
                              {count, stored, key}));
  return false;
}

void CDPhase::CalculateCrc(std::uint8_t* crc) {
  const auto addByte = [&](ByteField field) { AddByteToCrc(crc, &m_bytes[field]); };
  const auto addText = [&](TextField field) { AddStringToCrc(crc, m_texts[field]); };
  addByte(kPhaseNo);
  addByte(kRealPhase);
  addText(kPhaseRef);
  addText(kApproach);
  for (ByteField field : {kMinGreen, kBlackoutTime, kRATime, kExtTimeInt, kExtTimeDec}) addByte(field);
  addText(kTypeDesc);
  addByte(kTypeNo);
  AddCharToCrc(crc, &m_direction);
  for (ByteField field : {kAppearance, kTermination, kUnlDemStartMaxs, kDemandedOnStrtUp,
                          kDemandedLeavingFTMAN, kMinLimitMinGrn, kMaxLimitMinGrn})
    addByte(field);
  // Drive line counts and the fail flash setting count only once set.
  for (ByteField field : {kRedDriveLines, kAmberDriveLines, kGreenDriveLines, kFailFlash})
    if (m_bytes[field] != kNotSet) addByte(field);
  for (const ByteArray& array : m_arrays)
    for (const std::uint8_t& entry : array) AddByteToCrc(crc, &entry);
  const auto addItems = [&](TextListField list, bool onlyNonEmpty) {
    for (const QString& item : m_lists[list])
      if (!onlyNonEmpty || !item.isEmpty()) AddStringToCrc(crc, item);
  };
  addItems(kDemandByVA, false);
  addItems(kExtendedByVA, false);
  addItems(kOnCrossing, true);
  addItems(kKerbside, true);
  addItems(kDemandByUTC, false);
  addItems(kExtendedByUTC, false);
  addItems(kPushbuttonKerbside, true);
  // Fields added to the section later count only when they differ from their start value.
  for (ByteField field : {kPhaseAssocDefaulted, kPDDTime, kPDXTimeInt, kPDXTimeDec, kCMXTime, kCDY0Time,
                          kCDY1Time, kCRDTime, kPreTimedMax})
    if (m_bytes[field] != 0) addByte(field);
}

// ---- per-phase arrays

void CDPhase::Add_PhaseRef() {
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
  if (array.size() >= CDPhases::NumPhases()) return 0;
  if (array.size() >= kMaxPerPhaseEntries) {
    ShowPhaseMessage(
        QStringLiteral("%1 in CDPhases::Add_PhaseRef already at its maximum").arg(QLatin1String(name)));
    return 1;
  }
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

void CDPhase::Del_LastPhaseRef() {
  for (ByteArrayField field : {kAssociatedPhase, kRevertiveDemand})
    if (!m_arrays[field].empty()) m_arrays[field].pop_back();
}

// ---- scalar fields

bool CDPhase::SetApproach(const QString& text) {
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

std::uint8_t FirstSetEntry(const ByteArray& array) {
  for (std::size_t i = 0; i < array.size(); ++i)
    if (array[i] != 0) return static_cast<std::uint8_t>(i);
  return 255;
}

}  // namespace

std::uint8_t CDPhase::GetAssociatedPhase() const { return FirstSetEntry(m_arrays[kAssociatedPhase]); }

void CDPhase::SetAssociatedPhase(std::uint8_t index, std::uint8_t value) {
  ByteArray& array = m_arrays[kAssociatedPhase];
  std::fill(array.begin(), array.end(), 0);
  if (index < array.size()) array[index] = value;
}

std::uint8_t CDPhase::GetRevDem() const { return FirstSetEntry(m_arrays[kRevertiveDemand]); }

void CDPhase::SetRevDem(std::uint8_t index) {
  ByteArray& array = m_arrays[kRevertiveDemand];
  std::fill(array.begin(), array.end(), 0);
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
  return index < m_arrays[array].size() ? m_arrays[array][index] : 0;
}

QString CDPhase::ListItem(TextListField list, std::uint8_t index) const {
  return index < m_lists[list].size() ? m_lists[list][index] : QString();
}

int CDPhase::CopyArray(ByteArrayField array, const ByteArray& source) {
  ByteArray& target = m_arrays[array];
  std::copy_n(source.begin(), std::min(source.size(), target.size()), target.begin());
  return 0;
}

int CDPhase::CopyList(TextListField list, const QStringList& source) {
  QStringList& target = m_lists[list];
  const qsizetype count = std::min(source.size(), target.size());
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
  if (!IsStorableListItem(name)) return 1;
  target[index] = name;
  return 0;
}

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
  QStringList& pairs = m_lists[kPushbuttonKerbside];
  if (index < 0 || index >= pairs.size())
    throw std::invalid_argument("CDPhase::SetPushbuttonKerbsideAssoc: index outside the associations");
  if (!IsStorableListItem(name)) return false;
  pairs[index] = name;
  return true;
}

void CDPhase::UpdatePushbuttonKerbsideAssocs() {
  const QStringList& demands = m_lists[kDemandByVA];
  const QStringList& kerbside = m_lists[kKerbside];
  QStringList& pairs = m_lists[kPushbuttonKerbside];
  QStringList& old = m_lists[kOldDemands];
  std::uint8_t& defaulted = m_bytes[kPhaseAssocDefaulted];
  const auto allEmpty = [](const QStringList& list) {
    return std::all_of(list.begin(), list.end(), [](const QString& s) { return s.isEmpty(); });
  };

  for (int k = 0; k < kInputNames; ++k)
    if (demands.value(k) != old.value(k)) pairs[k].clear();
  if (allEmpty(kerbside))
    for (QString& pair : pairs) pair.clear();
  if (allEmpty(pairs)) defaulted = 0;
  for (int k = 0; k < kInputNames; ++k) {
    if (pairs[k].isEmpty() && defaulted == 0) pairs[k] = kerbside.value(k);
    if (old.value(k).isEmpty() && !demands.value(k).isEmpty() &&
        (pairs[k].isEmpty() || pairs[k] == kNoKerbside) && !kerbside.value(k).isEmpty())
      pairs[k] = kerbside.value(k);
    if (demands.value(k).isEmpty()) pairs[k].clear();
    if (!pairs[k].isEmpty() && pairs[k] != kNoKerbside && !kerbside.contains(pairs[k])) pairs[k].clear();
  }
  old = demands;
}
