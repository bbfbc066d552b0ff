/*
 * Holds, for each numbered step, how the 16 LRT units influence the phases at their prepare and
 * advance events: an influence code, a phase and one period per time set. The constructor fills
 * the key maps that Load searches, while Save and CalculateCrc name the members themselves, each
 * in its own order. A new array therefore has to be added in all three places. New numbers the
 * steps when the sets are first made, and RenumberPhases corrects the stored phases in all sets
 * when the phase list changes. The static functions at the end judge one influence entry without
 * needing a step.
 */
#include "facilities/LRTStep.h"

#include <stdexcept>
#include <string>

#include "datamodel/ElementAccess.h"
#include "datamodel/PhaseDelays.h"
#include "datamodel/Phases.h"
#include "facilities/SectionLineReport.h"

namespace {

const QString kHeader = QStringLiteral("[LRTStepData]");
const QString kStepKey = QStringLiteral("LRT Step:");
const QString kPrepareInfluencesKey = QStringLiteral("Prepare Influences:");
const QString kPrepareInfluencePhasesKey = QStringLiteral("Prepare Influence Phases:");
const QString kAdvanceInfluencesKey = QStringLiteral("Advance Influences:");
const QString kAdvanceInfluencePhasesKey = QStringLiteral("Advance Influence Phases:");
// A line of an array field stores at most this many entries.
constexpr std::uint8_t kMaxArrayEntries = 32;

// Time set 3 gives "Prepare Influence Periods[3]:". The constructor and Save both build the key
// here, so what is saved is found again on loading.
QString PreparePeriodKey(int timeSet) {
  return QStringLiteral("Prepare Influence Periods[%1]:").arg(timeSet);
}
QString AdvancePeriodKey(int timeSet) {
  return QStringLiteral("Advance Influence Periods[%1]:").arg(timeSet);
}

const ByteArray& PeriodsOf(const std::array<ByteArray, CDLRTStep::kTimeSets>& periods, std::uint8_t timeSet) {
  // The [] of std::array makes no range check, so the time set is tested first. The unit is
  // checked afterwards by GetElement in the callers.
  if (timeSet >= periods.size())
    throw std::invalid_argument("LRT time set " + std::to_string(timeSet) + " outside the time sets 0 to 7");
  return periods[timeSet];
}

}  // namespace

// The phases start as kNoPhase rather than 0, because 0 is a valid phase index.
CDLRTStep::CDLRTStep()
    : m_prepareInfluences(kUnits, 0),
      m_prepareInfluencePhases(kUnits, kNoPhase),
      m_advanceInfluences(kUnits, 0),
      m_advanceInfluencePhases(kUnits, kNoPhase) {
  // The maps keep addresses of this object's members, so a step must not be copied or moved to
  // another place.
  m_numberField.insert(kStepKey, &m_stepNumber);
  m_arrayFields.insert(kPrepareInfluencesKey, &m_prepareInfluences);
  m_arrayFields.insert(kPrepareInfluencePhasesKey, &m_prepareInfluencePhases);
  m_arrayFields.insert(kAdvanceInfluencesKey, &m_advanceInfluences);
  m_arrayFields.insert(kAdvanceInfluencePhasesKey, &m_advanceInfluencePhases);
  for (int timeSet = 0; timeSet < kTimeSets; ++timeSet) {
    m_prepareInfluencePeriods[timeSet].assign(kUnits, 255);
    m_advanceInfluencePeriods[timeSet].assign(kUnits, 255);
    m_arrayFields.insert(PreparePeriodKey(timeSet), &m_prepareInfluencePeriods[timeSet]);
    m_arrayFields.insert(AdvancePeriodKey(timeSet), &m_advanceInfluencePeriods[timeSet]);
  }
}

QString CDLRTStep::GetSectionHeader() { return kHeader; }

CDLRTStep* CDLRTStep::New() {
  // Has to be read before NumberedSets::New, which may create the sets and so hide whether there
  // were any.
  const bool made = GetPointer() && !GetPointer()->empty();
  CDLRTStep* step = NumberedSets::New();
  // Only when the sets have just come into being does each get its index as step number: 0, 1, 2
  // and so on. Later calls leave the numbers alone, as Load may have set them from the file.
  if (step && !made)
    for (std::size_t i = 0; i < GetPointer()->size(); ++i)
      (*GetPointer())[i]->m_stepNumber = static_cast<std::uint8_t>(i);
  return step;
}

// ---- units

std::uint8_t CDLRTStep::GetPrepareInfluence(std::uint8_t unit) const {
  return GetElement(m_prepareInfluences, unit);
}
std::uint8_t CDLRTStep::GetPrepareInfluencePhase(std::uint8_t unit) const {
  return GetElement(m_prepareInfluencePhases, unit);
}
std::uint8_t CDLRTStep::GetAdvanceInfluence(std::uint8_t unit) const {
  return GetElement(m_advanceInfluences, unit);
}
std::uint8_t CDLRTStep::GetAdvanceInfluencePhase(std::uint8_t unit) const {
  return GetElement(m_advanceInfluencePhases, unit);
}
std::uint8_t CDLRTStep::GetPrepareInfluencePeriod(std::uint8_t timeSet, std::uint8_t unit) const {
  return GetElement(PeriodsOf(m_prepareInfluencePeriods, timeSet), unit);
}
std::uint8_t CDLRTStep::GetAdvanceInfluencePeriod(std::uint8_t timeSet, std::uint8_t unit) const {
  return GetElement(PeriodsOf(m_advanceInfluencePeriods, timeSet), unit);
}

// ---- phase numbers

void CDLRTStep::RenumberPhases(std::uint8_t position, bool inserted) {
  ForEachSet([position, inserted](CDLRTStep& step) {
    // Both phase arrays are renumbered together; influence codes and periods stay as they are.
    for (ByteArray* phases : {&step.m_prepareInfluencePhases, &step.m_advanceInfluencePhases})
      for (std::uint8_t& phase : *phases) phase = RenumberedItem(phase, position, inserted);
  });
}

// ---- section

int CDLRTStep::Load(TextLineFile& file) {
  bool unknownLine = false;
  const int result = LoadSection(file, kClassName, [this, &unknownLine](const QString& line) {
    if (LoadByteField(line, m_numberField) ||
        LoadByteArrayField(line, m_arrayFields, kMaxArrayEntries, true, false))
      return true;
    // An unknown line is reported and remembered, but true is still returned, so it counts as
    // dealt with and reading goes on.
    ReportUnknownSectionLine(kClassName, line);
    unknownLine = true;
    return true;
  });
  // 0: the section was read to its "**EOO".
  if (result != 0) return result;
  // Set only once the end mark was reached. A section with an unknown line still counts as loaded,
  // although the result is then 1.
  m_loaded = true;
  return unknownLine ? 1 : 0;
}

int CDLRTStep::Save(TextLineFile& file) {
  return SaveSection(file, kClassName, kHeader, [this](TextLineFile& out) {
    WriteNumberField(out, kStepKey, m_stepNumber);
    WriteByteArrayField(out, kPrepareInfluencesKey, m_prepareInfluences);
    WriteByteArrayField(out, kPrepareInfluencePhasesKey, m_prepareInfluencePhases);
    WriteByteArrayField(out, kAdvanceInfluencesKey, m_advanceInfluences);
    WriteByteArrayField(out, kAdvanceInfluencePhasesKey, m_advanceInfluencePhases);
    // All prepare periods come first, then all advance periods. Load goes by key, so this order
    // matters only to the file's layout.
    for (int timeSet = 0; timeSet < kTimeSets; ++timeSet)
      WriteByteArrayField(out, PreparePeriodKey(timeSet), m_prepareInfluencePeriods[timeSet]);
    for (int timeSet = 0; timeSet < kTimeSets; ++timeSet)
      WriteByteArrayField(out, AdvancePeriodKey(timeSet), m_advanceInfluencePeriods[timeSet]);
  });
}

void CDLRTStep::CalculateCrc(std::uint8_t* crc) {
  // The step number goes in once, ahead of the units, so two steps with equal entries still feed
  // different data.
  AddByteToCrc(crc, &m_stepNumber);
  // Only the first 16 entries of each array count.
  for (int unit = 0; unit < kUnits; ++unit) {
    // Indexed without a size test, so each array has to hold at least 16 entries.
    for (const ByteArray* entries :
         {&m_prepareInfluences, &m_prepareInfluencePhases, &m_advanceInfluences, &m_advanceInfluencePhases})
      AddByteToCrc(crc, &(*entries)[unit]);
    // Here prepare and advance alternate within each time set, unlike in Save. The order is part
    // of the checksum.
    for (int timeSet = 0; timeSet < kTimeSets; ++timeSet) {
      AddByteToCrc(crc, &m_prepareInfluencePeriods[timeSet][unit]);
      AddByteToCrc(crc, &m_advanceInfluencePeriods[timeSet][unit]);
    }
  }
}

bool CDLRTStep::IsInfluence(int influence) {
  // The valid codes form two separate runs, and a value between them is refused. A new code has to
  // fall inside one of the runs to be accepted.
  return (influence >= kRevokeLRTRequest && influence <= kAddDemandDependentMove) ||
         (influence >= kAddLatchedDemand && influence <= kAddAllowMove);
}

bool CDLRTStep::NeedsPhase(int influence) {
  // Three influences work without a phase. An invalid code also gives false, which keeps
  // InfluenceFaults from asking for a phase as well.
  return IsInfluence(influence) && influence != kRevokeLRTRequest && influence != kHold &&
         influence != kInsertLRTRequest;
}

// With 10 phases, 9 is given and 10 is not. kNoPhase has its own test, so the answer for it does
// not depend on the phase count.
bool CDLRTStep::IsPhaseGiven(std::uint8_t phase, int phases) { return phase != kNoPhase && phase < phases; }

std::vector<int> CDLRTStep::InfluenceFaults(int influence, bool phaseGiven) {
  constexpr int kNoInfluence = 42413;  // "Unit %d, Step %d: A valid influence has not been entered."
  // "Unit %d, Step %d: The influence entered requires that an associated phase is provided."
  constexpr int kPhaseMissing = 42415;
  // Holds one text number at most, since an invalid influence never needs a phase. It stays empty
  // for a valid entry, such as kHold without a phase.
  std::vector<int> faults;
  if (!IsInfluence(influence)) faults.push_back(kNoInfluence);
  if (NeedsPhase(influence) && !phaseGiven) faults.push_back(kPhaseMissing);
  return faults;
}
