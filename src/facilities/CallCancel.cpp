/*
 * Keeps eight call/cancel units as four parallel arrays, where one index is one unit, and loads,
 * saves and checksums them. The constructor ties each array to its key, and loading fills the
 * arrays through those two maps, while saving writes them under the same keys. A demanded phase is
 * held as a name and not as a number, so inserting or deleting a phase has to rewrite the names
 * through RenumberPhases.
 */
#include "facilities/CallCancel.h"

#include "datamodel/ElementAccess.h"
#include "datamodel/PhaseDelays.h"
#include "datamodel/Phases.h"
#include "datamodel/StorableText.h"
#include "facilities/UnitFields.h"

namespace {

const QString kHeader = QStringLiteral("[CallCancel]");
const QString kCallDelayKey = QStringLiteral("Call Delay:");
const QString kCancelDelayKey = QStringLiteral("Cancel Delay:");
const QString kDemandedPhaseKey = QStringLiteral("Demanded Phase:");
const QString kSignalNameKey = QStringLiteral("Signal Name:");

}  // namespace

CDCallCancel::CDCallCancel() : m_callDelay(kUnits, 0), m_cancelDelay(kUnits, 0) {
  for (QStringList* texts : {&m_demandedPhase, &m_signalName})
    for (int unit = 0; unit < kUnits; ++unit) texts->append(QString());
  // The maps hold the addresses of this object's own arrays, so the arrays must live as long as
  // the maps do.
  m_byteArrays = {{kCallDelayKey, &m_callDelay}, {kCancelDelayKey, &m_cancelDelay}};
  m_textArrays = {{kDemandedPhaseKey, &m_demandedPhase}, {kSignalNameKey, &m_signalName}};
}

QString CDCallCancel::GetSectionHeader() { return kHeader; }

QString CDCallCancel::GetDemandedPhase(std::uint8_t unit) const { return GetElement(m_demandedPhase, unit); }
QString CDCallCancel::GetSignalName(std::uint8_t unit) const { return GetElement(m_signalName, unit); }

bool CDCallCancel::SetDemandedPhase(std::uint8_t unit, const QString& phase) {
  return StoreUnitName(m_demandedPhase, unit, phase);
}
bool CDCallCancel::SetSignalName(std::uint8_t unit, const QString& name) {
  return StoreUnitName(m_signalName, unit, name);
}

int CDCallCancel::DemandedPhaseNumber(const QString& phase) {
  if (phase.isEmpty()) return kNoReference;
  // The comparison is exact: "B" gives 1, but "b" gives -1 like any other unknown text, which
  // keeps a bad name apart from an empty one (255).
  for (int position = 0; position < CDPhases::MaxPhases; ++position)
    if (phase == CDPhases::PhaseName(position)) return position;
  return -1;
}

ValueRange CDCallCancel::DemandedPhaseRange(int phases, bool signalNamed) {
  // A span that holds nothing, when the unit has no input to demand with.
  const ValueRange demanded = signalNamed ? ValueRange{0, phases - 1} : ValueRange{1, 0};
  // For 8 phases and a named signal this allows 0 to 7 and 255. Without a name the low limit 1
  // lies above the high limit 0, so no phase fits and 255 alone is allowed.
  return demanded.OrNone(kNoReference);
}

void CDCallCancel::RenumberPhases(std::uint8_t position, bool inserted) {
  CDCallCancel* callCancel = GetPointer();
  if (!callCancel) return;
  for (QString& name : callCancel->m_demandedPhase) {
    const int phase = CDPhases::PhaseFromName(name);
    if (phase < 0) continue;  // names no phase: stays as written
    const std::uint8_t moved = RenumberedItem(static_cast<std::uint8_t>(phase), position, inserted);
    if (moved == phase) continue;  // keeps the text as written
    // A deleted phase leaves the unit with an empty name, which means no phase; a moved one takes
    // the name of its new position, as "C" becomes "D" when a phase is inserted at position 1.
    name = moved == CDPhaseDelays::kNone ? QString() : CDPhases::PhaseName(moved);
  }
}

// ---- section

int CDCallCancel::Load(TextLineFile& file) {
  return LoadUnitSection(file, kClassName, m_byteArrays, m_textArrays);
}

int CDCallCancel::Save(TextLineFile& file) {
  return SaveSection(file, kClassName, kHeader, [this](TextLineFile& out) {
    // The arrays are public and may have grown, so the lists are cut to the eight units before
    // they are written.
    WriteByteArrayField(out, kCallDelayKey, FirstEntries(m_callDelay, kUnits));
    WriteByteArrayField(out, kCancelDelayKey, FirstEntries(m_cancelDelay, kUnits));
    WriteStringArrayField(out, kDemandedPhaseKey, m_demandedPhase.mid(0, kUnits));
    WriteStringArrayField(out, kSignalNameKey, m_signalName.mid(0, kUnits));
  });
}

void CDCallCancel::CalculateCrc(std::uint8_t* crc) {
  // The checksum goes unit by unit, names before delays, unlike the saved section, which goes
  // array by array. Changing this order would change the result. The size checks skip entries of
  // an array that is too short.
  for (int unit = 0; unit < kUnits; ++unit) {
    if (unit < m_demandedPhase.size()) AddStringToCrc(crc, m_demandedPhase[unit]);
    if (unit < m_signalName.size()) AddStringToCrc(crc, m_signalName[unit]);
    if (std::size_t(unit) < m_callDelay.size()) AddByteToCrc(crc, &m_callDelay[unit]);
    if (std::size_t(unit) < m_cancelDelay.size()) AddByteToCrc(crc, &m_cancelDelay[unit]);
  }
}
