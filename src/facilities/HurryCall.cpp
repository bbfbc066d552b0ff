/*
 * Holds the hurry call data of eight units in parallel arrays indexed by unit, and moves it
 * between memory, the section text and the configuration checksum. The constructor fills the
 * arrays and ties each key to its array; Load hands those two maps to the shared section reader,
 * while Save writes the same keys one by one. Stage edits reach the single shared object through
 * the static RenumberStages. A new field therefore needs a key, a map entry, a line in Save and a
 * place in CalculateCrc.
 */
#include "facilities/HurryCall.h"

#include "datamodel/ElementAccess.h"
#include "datamodel/PhaseDelays.h"
#include "datamodel/Stages.h"
#include "datamodel/StorableText.h"
#include "facilities/UnitFields.h"

namespace {

const QString kHeader = QStringLiteral("[HurryCall]");
const QString kStageKey = QStringLiteral("Stage:");
const QString kHoldKey = QStringLiteral("Hold:");
const QString kDelayKey = QStringLiteral("Delay:");
const QString kPreventKey = QStringLiteral("Prevent:");
const QString kHoldLimitsKey = QStringLiteral("Hold Limits:");
const QString kDelayLimitsKey = QStringLiteral("Delay Limits:");
const QString kPreventLimitsKey = QStringLiteral("Prevent Limits:");
const QString kCallKey = QStringLiteral("Call:");
const QString kCancelKey = QStringLiteral("Cancel:");
const QString kConfirmKey = QStringLiteral("Confirm:");

}  // namespace

// A fresh object has no stage for any unit, zero times, and limits of 255 down to 0, which leave
// the whole byte range open.
CDHurryCall::CDHurryCall()
    : m_stage(kUnits, kNoStage),
      m_hold(kUnits, 0),
      m_delay(kUnits, 0),
      m_prevent(kUnits, 0),
      m_holdLimits{255, 0},
      m_delayLimits{255, 0},
      m_preventLimits{255, 0} {
  // The eight empty names give units 0 to 7 an element each, so the getters and setters find them
  // in range before anything is loaded.
  for (QStringList* names : {&m_call, &m_cancel, &m_confirm})
    for (int unit = 0; unit < kUnits; ++unit) names->append(QString());
  // The maps hold the addresses of this object's own arrays: a memberwise copy would still load
  // into the original.
  m_byteArrays = {{kStageKey, &m_stage},
                  {kHoldKey, &m_hold},
                  {kDelayKey, &m_delay},
                  {kPreventKey, &m_prevent},
                  {kHoldLimitsKey, &m_holdLimits},
                  {kDelayLimitsKey, &m_delayLimits},
                  {kPreventLimitsKey, &m_preventLimits}};
  m_textArrays = {{kCallKey, &m_call}, {kCancelKey, &m_cancel}, {kConfirmKey, &m_confirm}};
}

QString CDHurryCall::GetSectionHeader() { return kHeader; }

QString CDHurryCall::GetCallInput(std::uint8_t unit) const { return GetElement(m_call, unit); }
QString CDHurryCall::GetCancelInput(std::uint8_t unit) const { return GetElement(m_cancel, unit); }
QString CDHurryCall::GetConfirmInput(std::uint8_t unit) const { return GetElement(m_confirm, unit); }

bool CDHurryCall::SetCallInput(std::uint8_t unit, const QString& name) {
  return StoreUnitName(m_call, unit, name);
}
bool CDHurryCall::SetCancelInput(std::uint8_t unit, const QString& name) {
  return StoreUnitName(m_cancel, unit, name);
}
bool CDHurryCall::SetConfirmInput(std::uint8_t unit, const QString& name) {
  return StoreUnitName(m_confirm, unit, name);
}

// Static, so that a stage edit needs no object at hand; without a hurry call object there is
// nothing to renumber.
void CDHurryCall::RenumberStages(std::uint8_t position, bool inserted) {
  CDHurryCall* hurry = GetPointer();
  if (!hurry) return;
  // Every entry a line left in memory follows, not only the saved eight.
  for (std::uint8_t& stage : hurry->m_stage) stage = RenumberedItem(stage, position, inserted);
}

// ---- section

int CDHurryCall::Load(TextLineFile& file) {
  return LoadUnitSection(file, kClassName, m_byteArrays, m_textArrays);
}

int CDHurryCall::Save(TextLineFile& file) {
  return SaveSection(file, kClassName, kHeader, [this](TextLineFile& out) {
    // Entries beyond the eighth may stay in memory after a load, but are cut off here.
    WriteByteArrayField(out, kStageKey, FirstEntries(m_stage, kUnits));
    WriteByteArrayField(out, kHoldKey, FirstEntries(m_hold, kUnits));
    WriteByteArrayField(out, kDelayKey, FirstEntries(m_delay, kUnits));
    WriteByteArrayField(out, kPreventKey, FirstEntries(m_prevent, kUnits));
    WriteByteArrayField(out, kHoldLimitsKey, FirstEntries(m_holdLimits, kLimitEntries));
    WriteByteArrayField(out, kDelayLimitsKey, FirstEntries(m_delayLimits, kLimitEntries));
    WriteByteArrayField(out, kPreventLimitsKey, FirstEntries(m_preventLimits, kLimitEntries));
    WriteStringArrayField(out, kCallKey, m_call.mid(0, kUnits));
    WriteStringArrayField(out, kCancelKey, m_cancel.mid(0, kUnits));
    WriteStringArrayField(out, kConfirmKey, m_confirm.mid(0, kUnits));
  });
}

// The order is by unit, not by field as in Save: unit 0's three names, then its four bytes, then
// unit 1. Changing it would change the checksum of unchanged data. An entry missing from a short
// array adds nothing.
void CDHurryCall::CalculateCrc(std::uint8_t* crc) {
  for (int unit = 0; unit < kUnits; ++unit) {
    for (const QStringList* names : {&m_call, &m_cancel, &m_confirm})
      if (unit < names->size()) AddStringToCrc(crc, (*names)[unit]);
    for (const ByteArray* bytes : {&m_stage, &m_hold, &m_delay, &m_prevent})
      if (std::size_t(unit) < bytes->size()) AddByteToCrc(crc, &(*bytes)[unit]);
  }
  // The limits belong to no unit and so follow once, maximum before minimum.
  for (const ByteArray* limits : {&m_holdLimits, &m_delayLimits, &m_preventLimits})
    for (std::size_t entry = 0; entry < std::size_t(kLimitEntries) && entry < limits->size(); ++entry)
      AddByteToCrc(crc, &(*limits)[entry]);
}
