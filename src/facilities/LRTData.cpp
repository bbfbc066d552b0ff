/*
 * Holds the settings of the 16 LRT units and keeps them in step with the junction's phase list.
 * One table, kFields, ties the text key of a line to a member. The constructor walks it to size
 * the arrays and to fill the three key maps that Load searches, and Save and CalculateCrc walk it
 * again, so a new setting needs one more row there. The phase hooks work on the single object
 * behind GetPointer; they shift the phase indexes in m_lrtPhases and, for a real phase, the matrix
 * column too. They expect the phase count to be updated before they run.
 */
#include "facilities/LRTData.h"

#include "datamodel/ElementAccess.h"
#include "datamodel/Phases.h"
#include "datamodel/StorableText.h"
#include "facilities/SectionLineReport.h"
#include "foundation/FileError.h"
#include "foundation/StringTable.h"
#include "foundation/UiServices.h"

namespace {

const QString kHeader = QStringLiteral("[LRTData]");
constexpr int kNotConfiguredText = 42420;  // "Not Configured"

// One field of the table: exactly one of the three members is set.
struct Field {
  // The text a line starts with in the section. The constructor uses it as map key and Save writes
  // it, so both sides change together.
  const char* key;
  // These are pointers to members, not addresses, so one constant table serves whichever object is
  // applied with this->*.
  ByteArray CDLRTData::*bytes;
  UIntArray CDLRTData::*masks;
  QStringList CDLRTData::*texts;
};

// The three helpers fill one slot and leave the others null. The loops test bytes, then masks, and
// take texts as the remaining case, so a row with all three null would be dereferenced as texts.
constexpr Field Bytes(const char* key, ByteArray CDLRTData::*member) {
  return {key, member, nullptr, nullptr};
}
constexpr Field Masks(const char* key, UIntArray CDLRTData::*member) {
  return {key, nullptr, member, nullptr};
}
constexpr Field Texts(const char* key, QStringList CDLRTData::*member) {
  return {key, nullptr, nullptr, member};
}

// In file order, which is also each unit's checksum order.
const Field kFields[] = {
    Bytes("LRT Phases:", &CDLRTData::m_lrtPhases),
    Bytes("Revertive Cont Exts:", &CDLRTData::m_revertiveContExts),
    Bytes("Revertive Phase Dems:", &CDLRTData::m_revertivePhaseDems),
    Bytes("Revertive LRT Requests:", &CDLRTData::m_revertiveLRTRequests),
    Masks("LRT Unit Inhibits:", &CDLRTData::m_lrtUnitInhibits),
    Bytes("EMD Count Up:", &CDLRTData::m_emdCountUp),
    Bytes("EMD Count Down:", &CDLRTData::m_emdCountDown),
    Bytes("EMD Count Threshold:", &CDLRTData::m_emdCountThreshold),
    Bytes("EMD Auto Reset:", &CDLRTData::m_emdAutoReset),
    Texts("Prepare Inputs:", &CDLRTData::m_prepareInputs),
    Bytes("Prepare Inverts:", &CDLRTData::m_prepareInverts),
    Bytes("Prepare Debounces:", &CDLRTData::m_prepareDebounces),
    Texts("Advance Inputs:", &CDLRTData::m_advanceInputs),
    Bytes("Advance Inverts:", &CDLRTData::m_advanceInverts),
    Bytes("Advance Debounces:", &CDLRTData::m_advanceDebounces),
    Texts("Stopline Presence Inputs:", &CDLRTData::m_stoplinePresenceInputs),
    Bytes("Stopline Presence Inverts:", &CDLRTData::m_stoplinePresenceInverts),
    Bytes("Stopline Presence Debounces:", &CDLRTData::m_stoplinePresenceDebounces),
    Texts("Stopline Cleared Inputs:", &CDLRTData::m_stoplineClearedInputs),
    Bytes("Stopline Cleared Inverts:", &CDLRTData::m_stoplineClearedInverts),
    Bytes("Stopline Cleared Debounces:", &CDLRTData::m_stoplineClearedDebounces),
    Texts("Cancel Inputs:", &CDLRTData::m_cancelInputs),
    Bytes("Cancel Inverts:", &CDLRTData::m_cancelInverts),
    Bytes("Cancel Debounces:", &CDLRTData::m_cancelDebounces),
};

// Asked anew on each call, because the hooks below derive positions from the count as it stands
// after the phase list has changed.
int RealPhases() { return CDPhases::NumRealPhases(); }

void ShowHookMessage(const char* text) {
  ShowDeveloperText(QLatin1String(text), DebugFlags::Gate::PhaseStructure);
}

class LRTDataHooks final : public StructureChange {
 public:
  // The static functions of the same names do the work. Where they return a result it is dropped
  // here, since these overrides return nothing.
  void AppendRealPhase() override { CDLRTData::AppendRealPhase(); }
  void AddRealPhase(std::uint8_t position) override { CDLRTData::AddRealPhase(position); }
  void AddDummyPhaseAt(std::uint8_t position) override { CDLRTData::AddDummyPhaseAt(position); }
  void DelPhaseAt(std::uint8_t position) override { CDLRTData::DelPhaseAt(position); }
  void DelLastRealPhase() override { CDLRTData::DelLastRealPhase(); }
  void DelLastDummyPhase() override { CDLRTData::DelLastDummyPhase(); }
  // An appended dummy phase changes no index.
};

}  // namespace

// The maps filled here hold the addresses of this object's own members, so the object has to stay
// where it was built: the maps of a copy would still point into the first object.
CDLRTData::CDLRTData() {
  // Every array gets its 16 entries before a file is read. A key that is absent from the file
  // therefore keeps these values: 255 for the phase, 0 for the other numbers and a null text for
  // the inputs.
  for (const Field& field : kFields) {
    const QString key = QLatin1String(field.key);
    if (field.bytes) {
      (this->*field.bytes).assign(kUnits, field.bytes == &CDLRTData::m_lrtPhases ? kNotConfigured : 0);
      m_byteArrayFields.insert(key, &(this->*field.bytes));
    } else if (field.masks) {
      (this->*field.masks).assign(kUnits, 0);
      m_uintArrayFields.insert(key, &(this->*field.masks));
    } else {
      for (int unit = 0; unit < kUnits; ++unit) (this->*field.texts).append(QString());
      m_textArrayFields.insert(key, &(this->*field.texts));
    }
  }
  // One row for each of the 16 groups and one column for each real phase known now. Later changes
  // of the phase count reach the matrix through the hooks.
  SetSize(kUnits, RealPhases(), 0);
}

QString CDLRTData::GetSectionHeader() { return kHeader; }

// ---- units

std::uint8_t CDLRTData::GetLRTPhase(std::uint8_t unit) const { return GetElement(m_lrtPhases, unit); }
std::uint8_t CDLRTData::GetRevertiveContExt(std::uint8_t unit) const {
  return GetElement(m_revertiveContExts, unit);
}
std::uint8_t CDLRTData::GetRevertivePhaseDem(std::uint8_t unit) const {
  return GetElement(m_revertivePhaseDems, unit);
}
std::uint8_t CDLRTData::GetRevertiveLRTRequest(std::uint8_t unit) const {
  return GetElement(m_revertiveLRTRequests, unit);
}
std::uint8_t CDLRTData::GetEMDCountUp(std::uint8_t unit) const { return GetElement(m_emdCountUp, unit); }
std::uint8_t CDLRTData::GetEMDCountDown(std::uint8_t unit) const { return GetElement(m_emdCountDown, unit); }
std::uint8_t CDLRTData::GetEMDCountThreshold(std::uint8_t unit) const {
  return GetElement(m_emdCountThreshold, unit);
}
std::uint8_t CDLRTData::GetEMDAutoReset(std::uint8_t unit) const { return GetElement(m_emdAutoReset, unit); }
std::uint8_t CDLRTData::GetPrepareInvert(std::uint8_t unit) const {
  return GetElement(m_prepareInverts, unit);
}
std::uint8_t CDLRTData::GetPrepareDebounce(std::uint8_t unit) const {
  return GetElement(m_prepareDebounces, unit);
}
std::uint8_t CDLRTData::GetAdvanceInvert(std::uint8_t unit) const {
  return GetElement(m_advanceInverts, unit);
}
std::uint8_t CDLRTData::GetAdvanceDebounce(std::uint8_t unit) const {
  return GetElement(m_advanceDebounces, unit);
}
std::uint8_t CDLRTData::GetStoplinePresenceInvert(std::uint8_t unit) const {
  return GetElement(m_stoplinePresenceInverts, unit);
}
std::uint8_t CDLRTData::GetStoplinePresenceDebounce(std::uint8_t unit) const {
  return GetElement(m_stoplinePresenceDebounces, unit);
}
std::uint8_t CDLRTData::GetStoplineClearedInvert(std::uint8_t unit) const {
  return GetElement(m_stoplineClearedInverts, unit);
}
std::uint8_t CDLRTData::GetStoplineClearedDebounce(std::uint8_t unit) const {
  return GetElement(m_stoplineClearedDebounces, unit);
}
std::uint8_t CDLRTData::GetCancelInvert(std::uint8_t unit) const { return GetElement(m_cancelInverts, unit); }
std::uint8_t CDLRTData::GetCancelDebounce(std::uint8_t unit) const {
  return GetElement(m_cancelDebounces, unit);
}

QString CDLRTData::GetPrepareInput(std::uint8_t unit) const { return GetInput(Event::Prepare, unit); }
QString CDLRTData::GetAdvanceInput(std::uint8_t unit) const { return GetInput(Event::Advance, unit); }
QString CDLRTData::GetStoplinePresenceInput(std::uint8_t unit) const {
  return GetInput(Event::StoplinePresence, unit);
}
QString CDLRTData::GetStoplineClearedInput(std::uint8_t unit) const {
  return GetInput(Event::StoplineCleared, unit);
}
QString CDLRTData::GetCancelInput(std::uint8_t unit) const { return GetInput(Event::Cancel, unit); }

// The five named input getters all come here, so the choice of list lies in InputsOf and the range
// check in GetElement.
QString CDLRTData::GetInput(Event event, std::uint8_t unit) const {
  return GetElement(InputsOf(event), unit);
}

QStringList& CDLRTData::InputsOf(Event event) {
  // Reuses the const version so that the switch exists once. The cast only removes the const added
  // for this call; the object itself is not const here, so the list may be written.
  return const_cast<QStringList&>(static_cast<const CDLRTData*>(this)->InputsOf(event));
}

const QStringList& CDLRTData::InputsOf(Event event) const {
  switch (event) {
    case Event::Prepare: return m_prepareInputs;
    case Event::Advance: return m_advanceInputs;
    case Event::StoplinePresence: return m_stoplinePresenceInputs;
    case Event::StoplineCleared: return m_stoplineClearedInputs;
    // Cancel leaves the switch for the return below, which gives the function a value on every
    // path.
    case Event::Cancel: break;
  }
  return m_cancelInputs;
}

void CDLRTData::SetLRTPhase(int unit, std::uint8_t phase) {
  // Called for its range check alone, the result is dropped. It has to stand before the write,
  // because [] does not report a bad index.
  GetElementAt(m_lrtPhases, unit);
  m_lrtPhases[unit] = phase;
}

bool CDLRTData::SetInput(Event event, std::uint8_t unit, const QString& name) {
  QStringList& inputs = InputsOf(event);
  // The unit is checked before the name, so a unit out of range raises the error even when the
  // name would have been refused.
  GetElement(inputs, unit);
  if (!IsStorableListItem(name)) return false;
  inputs[unit] = name;
  return true;
}

bool CDLRTData::IsUnitConfigured(std::uint8_t unit) const { return GetLRTPhase(unit) != kNotConfigured; }

void CDLRTData::GetUnitNameList(QStringList& names) const {
  names.clear();
  // Units count from 0. If only units 0 and 2 serve a phase, the list starts "0", "Not
  // Configured", "2". A title is added for each unit, so the row number in the list stays the unit
  // number.
  for (int unit = 0; unit < kUnits; ++unit)
    names.append(m_lrtPhases[unit] == kNotConfigured ? LoadText(kNotConfiguredText) : QString::number(unit));
}

// ---- phase hooks

int CDLRTData::AddPhase(std::uint8_t position, bool newColumn) {
  CDLRTData* data = GetPointer();
  if (!data) return 1;
  int result = 0;
  // A failed insertion does not stop the renumbering below; its result is only handed back at the
  // end.
  if (newColumn) result = data->InsertColAt(position, 0);
  // With position 3, the entries 2, 3, 5 and 255 become 2, 4, 6 and 255. The value 255 has to be
  // skipped: adding one would wrap it to 0, and an unconfigured unit would suddenly serve phase 0.
  for (std::uint8_t& phase : data->m_lrtPhases)
    if (phase != kNotConfigured && phase >= position) ++phase;
  return result;
}

void CDLRTData::AppendRealPhase() {
  // The count already includes the new phase, so its index is the count less one. With 8 real
  // phases after the change the position is 7, and the dummy phases that began at 7 move to 8.
  if (GetPointer()) AddPhase(static_cast<std::uint8_t>(RealPhases() - 1), true);
}

int CDLRTData::AddRealPhase(std::uint8_t position) {
  if (!GetPointer()) return 1;
  // The count includes the inserted phase here as well. With 9 real phases after the change,
  // positions 0 to 7 are accepted; 8 would be an append, which AppendRealPhase handles.
  if (position >= RealPhases() - 1) {
    ShowHookMessage("Position is not within the Group of current Real Phases CDLRTData::AddPhase");
    return 1;
  }
  return AddPhase(position, true);
}

int CDLRTData::AddDummyPhaseAt(std::uint8_t position) {
  if (!GetPointer()) return 1;
  // Dummy phases follow the real ones in the list. With 8 real phases the first accepted position
  // is 8. No column is asked for, as the matrix has columns for real phases only.
  if (position < RealPhases()) {
    ShowHookMessage("Position is not within the Group of current Dummy Phases CDLRTData::AddPhase");
    return 1;
  }
  return AddPhase(position, false);
}

int CDLRTData::DelPhaseAt(std::uint8_t position) {
  CDLRTData* data = GetPointer();
  if (!data) return 1;
  int result = 0;
  // The matrix's own column count still includes the phase being removed, while the phase count
  // has already dropped. After 8 real phases became 7, position 7 is below the 8 columns and
  // column 7 goes. A dummy phase lies past the columns and removes none.
  if (position < data->GetColCount()) result = data->DeleteCol(position);
  for (std::uint8_t& phase : data->m_lrtPhases) {
    // Without this test 255 would count as a higher phase and drop to 254, which no longer reads
    // as not configured. For position 3, the entries 2, 3 and 5 become 2, 255 and 4.
    if (phase == kNotConfigured) continue;
    if (phase == position) {
      phase = kNotConfigured;
      structure_renumbering::NoteClearedValue();
    } else if (phase > position) {
      --phase;
    }
  }
  return result;
}

// The count has already been lowered, so it equals the index the removed phase had. The dummy
// phases behind it move down through DelPhaseAt.
void CDLRTData::DelLastRealPhase() { DelPhaseAt(static_cast<std::uint8_t>(RealPhases())); }

void CDLRTData::DelLastDummyPhase() {
  CDLRTData* data = GetPointer();
  if (!data) return;
  // The total after the removal is the index of the phase that went. It was the last in the list,
  // so no higher entry needs moving and no column is touched.
  const std::uint8_t deleted = CDPhases::NumPhases();
  for (std::uint8_t& phase : data->m_lrtPhases) {
    if (phase != deleted) continue;
    phase = kNotConfigured;
    structure_renumbering::NoteClearedValue();
  }
}

StructureChange& CDLRTData::StructureHooks() {
  // Built on the first call and shared by all callers; it has no data of its own.
  static LRTDataHooks hooks;
  return hooks;
}

// ---- section

int CDLRTData::Load(TextLineFile& file) {
  try {
    QString line;
    bool unknownLine = false;
    // Nothing is reset first, so a setting without a line in the section keeps its present value.
    while (file.ReadString(line)) {
      if (IsEndOfObject(line)) return unknownLine ? 1 : 0;
      // The loaders are tried in turn and the first to return true ends the search. Each one looks
      // only in the map it is given.
      if (LoadByteArrayField(line, m_byteArrayFields, kUnits, true, false) ||
          LoadUIntArrayField(line, m_uintArrayFields, kUnits, true, false) ||
          LoadStringArrayField(line, m_textArrayFields))
        continue;
      if (line.contains(kStartOfArray)) {
        // The matrix block is read from the file by LoadArray itself; the loop then goes on with
        // the line after it.
        LoadArray(file, kHeader);
        continue;
      }
      // An unknown line costs that line alone: the lines after it are read
      // (the result tells the line was there).
      ReportUnknownSectionLine(kClassName, line);
      unknownLine = true;
    }
    // The file ended before the end mark. The result is 1, but the fields read so far stay stored.
    ReportEndOfFile(kClassName);
    return 1;
  } catch (const FileError& error) {
    ReportFileException(kClassName, "Load");
    // The cause becomes the result, so a file error reaches the caller as a number. Other
    // exceptions pass through.
    return error.Cause();
  }
}

int CDLRTData::Save(TextLineFile& file) {
  return SaveSection(file, kClassName, kHeader, [this](TextLineFile& out) {
    for (const Field& field : kFields) {
      const QString key = QLatin1String(field.key);
      if (field.bytes) {
        WriteByteArrayField(out, key, this->*field.bytes);
      } else if (field.masks) {
        // The masks as signed 32-bit numbers.
        QString line = key;
        // Every number is followed by a comma, the last one too. A mask with bits 0 and 2 is
        // written as "5,", and one with all 32 bits set as "-1,".
        for (std::uint32_t mask : this->*field.masks)
          line += QString::number(static_cast<std::int32_t>(mask)) + QLatin1Char(',');
        out.WriteString(line + QLatin1Char('\n'));
      } else {
        WriteStringArrayField(out, key, this->*field.texts);
      }
    }
    // The matrix follows the fields, as it also does in the checksum.
    SaveArray(out);
  });
}

void CDLRTData::CalculateCrc(std::uint8_t* crc) {
  // The units form the outer loop: all fields of unit 0, then all of unit 1. Save goes field by
  // field instead. Swapping the loops or moving a table row changes the checksum of unchanged
  // data.
  for (int unit = 0; unit < kUnits; ++unit) {
    for (const Field& field : kFields) {
      if (field.bytes) {
        const ByteArray& entries = this->*field.bytes;
        // An entry missing from a short array adds nothing to the checksum, not even a zero.
        if (std::size_t(unit) < entries.size()) AddByteToCrc(crc, &entries[unit]);
      } else if (field.masks) {
        const UIntArray& masks = this->*field.masks;
        if (std::size_t(unit) < masks.size()) AddDWordToCrc(crc, &masks[unit]);
      } else {
        const QStringList& texts = this->*field.texts;
        if (unit < texts.size()) AddStringToCrc(crc, texts[unit]);
      }
    }
  }
  AddArrayToCrc(crc);
}
