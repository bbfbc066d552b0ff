/*
 * Maintains the junction's list of phases, with the real phases ahead of the dummy ones and a
 * static count of each kind. The insertion points and the choice of phase to delete are worked out
 * from those counts, so list and counts must change together. New and NewAt add an entry and then
 * have every phase adjust its per-phase arrays, leaving the counts to the callers that know the
 * kind. Deleting runs the same way: the entry goes first, then the matching array element in the
 * remaining phases.
 */
#include "datamodel/Phases.h"

#include <new>

#include "datamodel/OrderByNumber.h"

#include "foundation/TextFormat.h"
#include "foundation/UiServices.h"

namespace {

// Positions 26 to 31 are named by a letter followed by "2".
constexpr int kSingleLetterNames = 26;

void ShowPhaseMessage(const QString& text, DebugFlags::Gate gate = DebugFlags::Gate::PhaseStructure) {
  ShowDeveloperText(text, gate);
}

const char kAllInUse[] = "ALL Phases In Use Unable to create a new one in CDPhases::New";

// Stops at 0, where a plain decrement of the byte would wrap to 255.
std::uint8_t Decremented(std::uint8_t count) { return count > 0 ? count - 1 : 0; }

}  // namespace

// Creates the list on demand, unlike the methods that use GetPointer and do nothing without one.
// The flag changes only which debug gate the failure message needs.
CDPhases::Array* CDPhases::List(bool developerAlways) {
  Array* list = CreateArray();
  if (!list) {
    ShowPhaseMessage(QStringLiteral("Unable to create Pointer array in CDPhases::New"),
                     developerAlways ? DebugFlags::Gate::AnyNonZero : DebugFlags::Gate::PhaseStructure);
    return nullptr;
  }
  if (list->capacity() < MaxPhases + 1u) list->reserve(MaxPhases + 1u);
  return list;
}

std::uint8_t CDPhases::NumPhases() {
  const Array* list = GetPointer();
  return list ? static_cast<std::uint8_t>(list->size()) : 0;
}

// Covers positions below the real phase count only, so it depends on real phases standing first;
// dummy phases add nothing.
long long CDPhases::FailFlashOutputs() {
  long long sum = 0;
  for (int p = 0; p < NumRealPhases(); ++p)
    if (const CDPhase* phase = GetPhase(p))
      sum += CDPhase::FailFlashOutputs(phase->GetFailFlash(),
                                       CDPhase::DriveCountAsShown(phase->GetRedDriveLines()),
                                       CDPhase::DriveCountAsShown(phase->GetAmberDriveLines()));
  return sum;
}

// Position 0 gives A, 25 gives Z, 26 gives A2 and 31 gives F2; a position out of range gives an
// empty string.
QString CDPhases::PhaseName(int position) {
  if (position < 0 || position >= MaxPhases) return {};
  if (position < kSingleLetterNames) return QString(QChar('A' + position));
  return QString(QChar('A' + position - kSingleLetterNames)) + QLatin1Char('2');
}

// Compares with the generated names, so both directions follow one rule: "a2" gives 26, while "A1"
// or an empty name gives -1.
int CDPhases::PhaseFromName(const QString& name) {
  const QString upper = name.toUpper();
  for (int position = 0; position < MaxPhases; ++position)
    if (PhaseName(position) == upper) return position;
  return -1;
}

// ---- adding

CDPhase* CDPhases::New() {
  Array* list = List(true);
  if (!list) return nullptr;
  if (list->size() >= MaxPhases) {
    ShowPhaseMessage(QLatin1String(kAllInUse));
    return nullptr;
  }
  CDPhase* phase = nullptr;
  try {
    list->push_back(std::make_unique<CDPhase>());
    phase = list->back().get();
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  // Runs after the append, so the new phase's own arrays are adjusted too. The list owns the
  // phase; the caller gets a plain pointer.
  Add_PhaseRef();
  return phase;
}

CDPhase* CDPhases::NewAt(std::uint8_t position) {
  Array* list = List(false);
  if (!list) return nullptr;
  if (list->size() >= MaxPhases) {
    ShowPhaseMessage(QLatin1String(kAllInUse));
    return nullptr;
  }
  // A position equal to the size is allowed and means append: with 5 phases, 5 goes to New and 6
  // is refused.
  if (position > list->size()) {
    ShowPhaseMessage(
        FormatText(QStringLiteral("Index for Phase to be Added in CDPhases::New \n is TOO FAR "
                                  "outside of current array bounds \n, Index %d  Upper Bound %d"),
                   {int(position), int(list->size()) - 1}));
    return nullptr;
  }
  if (position == list->size()) return New();
  CDPhase* phase = nullptr;
  try {
    phase = list->insert(list->begin() + position, std::make_unique<CDPhase>())->get();
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  Add_PhaseRefAt(position);
  return phase;
}

CDPhase* CDPhases::AppendRealPhase() {
  // The place just before the first dummy phase: 6 phases of which 2 are dummies give position 4,
  // and the dummies move up by one.
  CDPhase* phase = NewAt(static_cast<std::uint8_t>(NumPhases() - s_numDummyPhases));
  if (!phase) return nullptr;
  phase->SetRealPhase(1);
  ++s_numRealPhases;
  return phase;
}

CDPhase* CDPhases::NewRealPhase(std::uint8_t position) {
  // The position right after the last real phase is still accepted, as it keeps the real group
  // unbroken.
  if (position > NumPhases() - s_numDummyPhases) {
    ShowPhaseMessage(
        QStringLiteral("Position is not with the Group of current Real Phases CDPhases::NewRealPhase"));
    return nullptr;
  }
  CDPhase* phase = NewAt(position);
  if (!phase) return nullptr;
  phase->SetRealPhase(1);
  ++s_numRealPhases;
  return phase;
}

CDPhase* CDPhases::AppendDummyPhase() {
  CDPhase* phase = New();
  if (!phase) return nullptr;
  ++s_numDummyPhases;
  phase->SetDemandedLeavingFTMAN(0);
  return phase;
}

CDPhase* CDPhases::NewDummyPhase(std::uint8_t position) {
  // Checks the lower end only; NewAt refuses a position beyond the end of the list.
  if (position < NumPhases() - s_numDummyPhases) {
    ShowPhaseMessage(
        QStringLiteral("Position is not with the Group of current Dummy Phases CDPhases::NewDummyPhase"));
    return nullptr;
  }
  CDPhase* phase = NewAt(position);
  if (!phase) return nullptr;
  ++s_numDummyPhases;
  return phase;
}

// ---- deleting

bool CDPhases::RemoveAt(std::uint8_t position) {
  Array* list = GetPointer();
  if (!list || position >= list->size() || !(*list)[position]) return false;
  list->erase(list->begin() + position);
  return true;
}

int CDPhases::DelLastRealPhase() {
  const Array* list = GetPointer();
  if (!list || list->empty() || s_numRealPhases == 0) return 0;
  if (!RemoveAt(static_cast<std::uint8_t>(s_numRealPhases - 1))) return 1;
  // Once lowered, the count equals the position just removed: with 4 real phases, position 3 goes
  // and Del_PhaseRef gets 3. Swapping these two steps would drop the wrong element.
  --s_numRealPhases;
  Del_PhaseRef(s_numRealPhases);
  return 0;
}

int CDPhases::DelLastDummyPhase() {
  const Array* list = GetPointer();
  if (!list || list->empty() || s_numDummyPhases == 0) return 0;
  if (!RemoveAt(static_cast<std::uint8_t>(list->size() - 1))) return 1;
  --s_numDummyPhases;
  // The list is already shorter here, so its size is the position the deleted phase had.
  Del_PhaseRef(NumPhases());
  return 0;
}

int CDPhases::Del_Phases(std::uint8_t position) {
  Array* list = GetPointer();
  if (!list) return 0;
  if (position >= list->size()) {
    ShowPhaseMessage(
        FormatText(QStringLiteral("Index for Phase to be Deleted in CDPhases::Del_Phases \n is "
                                  "outside of current array bounds \n, Index %d  Upper Bound %d"),
                   {int(position), int(list->size()) - 1}));
    return 1;
  }
  const CDPhase* phase = (*list)[position].get();
  if (!phase) return 1;
  // The kind must be read before RemoveAt, which destroys the phase.
  if (phase->IsRealPhase())
    s_numRealPhases = Decremented(s_numRealPhases);
  else
    s_numDummyPhases = Decremented(s_numDummyPhases);
  RemoveAt(position);
  Del_PhaseRef(position);
  return 0;
}

// The counts are static and outlive the phases; left unreset, they would misplace the next real
// phase added.
void CDPhases::DeleteAll() {
  ConfigCollection<CDPhase>::DeleteAll();
  s_numRealPhases = 0;
  s_numDummyPhases = 0;
}

// ---- access and order

CDPhase* CDPhases::GetPhase(int index) {
  const Array* list = GetPointer();
  if (!list || index < 0 || index >= int(list->size())) return nullptr;
  return (*list)[index].get();
}

// Changes only the counts. It must run once per phase, since New does not count and a wrong dummy
// count shifts where real phases are inserted.
void CDPhases::CountLoadedPhase(bool real) {
  if (real)
    ++s_numRealPhases;
  else
    ++s_numDummyPhases;
}

// Other methods expect real phases first, so the phase numbers must keep them below the dummies.
void CDPhases::OrderByPhaseNo() {
  if (Array* list = GetPointer())
    OrderByNumber(*list, [](const CDPhase& phase) { return phase.GetPhaseNo(); });
}

// ---- per-phase arrays of every phase

void CDPhases::Add_PhaseRef() {
  if (Array* list = GetPointer())
    for (auto& phase : *list)
      if (phase) phase->Add_PhaseRef();
}

void CDPhases::Add_PhaseRefAt(std::uint8_t position) {
  if (Array* list = GetPointer())
    for (auto& phase : *list)
      if (phase) phase->Add_PhaseRefAt(position);
}

// Expects the position the phase had before removal; the deleted phase has left the list by then
// and is not visited.
void CDPhases::Del_PhaseRef(std::uint8_t position) {
  if (Array* list = GetPointer())
    for (auto& phase : *list)
      if (phase) phase->Del_PhaseRef(position);
}

void CDPhases::Del_LastPhaseRef() {
  if (Array* list = GetPointer())
    for (auto& phase : *list)
      if (phase) phase->Del_LastPhaseRef();
}
