/*
 * Keeps the outputs in one ordered list whose index is the physical position, so most edits clear
 * an entry in place or append, and only trailing gaps are cut off. An allocation either rebuilds
 * the list phase by phase or compares each phase colour's current number of outputs with the
 * wanted number and changes just the difference. Card filling, saving and the checksum all read
 * the same list in order. With hardware fail flash, Trim keeps the first 32 positions present, and
 * the placing steps rely on that.
 */
#include "facilities/LslsManualAllocator.h"

#include <algorithm>
#include <utility>

#include "datamodel/Phase.h"
#include "datamodel/Phases.h"
#include "datamodel/SiteData.h"
#include "facilities/Lmu.h"
#include "facilities/LslsCard.h"
#include "facilities/LslsConfig.h"

namespace {

const QString kManualOutputsKey = QStringLiteral("LslsManualOutputs:");

// Only the phase is tested, so an entry with phase 0 counts as free whatever its other fields
// hold.
bool IsGap(const CDLslsOutput& output) { return output.GetPhase() == 0; }

}  // namespace

// The list keeps ownership. The pointer is good only until that entry is replaced or removed.
CDLslsOutput* CDLslsManualAllocator::GetOutput(int position) const {
  return position >= 0 && position < GetNumManualOutputs() ? m_outputs[position].get() : nullptr;
}

// ---- section

void CDLslsManualAllocator::CalculateCrc(std::uint8_t* crc) {
  // Gaps are summed too and the order counts, so moving an output to another position changes the
  // checksum even when the set of outputs is the same.
  const auto configured = static_cast<std::uint8_t>(m_configured);
  AddByteToCrc(crc, &configured);
  for (const auto& output : m_outputs) AddOutputToCrc(crc, *output);
}

int CDLslsManualAllocator::Load(TextLineFile& file) {
  // The count, then phase, colour, sensor, switched-sign flag and sign
  // number of each output: only the complete groups the line holds, at most
  // the count.
  return LoadLines(file, kClassName, kManualOutputsKey,
                   [this](const std::vector<std::int64_t>& values, const QString& line) {
                     if (values.empty()) return;
                     std::size_t groups = 0;
                     if (!CheckOutputs(values, line, 1, 5, groups)) return;
                     for (std::size_t g = 0; g < groups; ++g) {
                       // The count is value 0, so group g starts at 1 + 5 * g: group 0 at value 1,
                       // group 2 at value 11.
                       const std::int64_t* v = &values[1 + 5 * g];
                       auto output = std::make_unique<CDLslsOutput>();
                       output->SetPhase(static_cast<std::uint8_t>(v[0]));
                       output->SetColour(static_cast<std::uint8_t>(v[1]));
                       output->SetSensor(static_cast<std::uint8_t>(v[2]));
                       output->SetSwitchedSign(v[3] != 0 ? 1 : 0);
                       output->SetSignNumber(static_cast<std::uint8_t>(v[4]));
                       // Gaps are loaded as entries like the others, which keeps later outputs at
                       // their saved positions. Outputs are appended, so a further line continues
                       // the list.
                       m_outputs.push_back(std::move(output));
                     }
                   });
}

int CDLslsManualAllocator::Save(TextLineFile& file) {
  // The count includes the gaps, each cleared one written as five zeros. A list of phase 1 red on
  // sensor 5 and then a gap gives 2,1,3,5,0,0,0,0,0,0,0 after the key.
  QString line = kManualOutputsKey + QString::number(m_outputs.size());
  for (const auto& output : m_outputs)
    line += QStringLiteral(",%1,%2,%3,%4,%5")
                .arg(output->GetPhase())
                .arg(output->GetColour())
                .arg(output->GetSensor())
                .arg(output->IsSwitchedSign())
                .arg(output->GetSignNumber());
  return SaveLines(file, kClassName, {line});
}

// ---- outputs

std::uint8_t CDLslsManualAllocator::GetSensorOutputs(int sensor, OutputList& list, bool all) {
  // Sensor 0 means no sensor, so letting it through would match the gaps and every output without
  // monitoring.
  if (sensor <= 0 || sensor > CDLslsConfig::GetMaxSensors()) return 0;
  std::uint8_t phase = 0;
  for (const auto& output : m_outputs) {
    if (output->GetSensor() != sensor) continue;
    list.push_back(output.get());
    phase = output->GetPhase();
    if (!all) break;
  }
  return phase;
}

// p and c are indexes from 0 while the outputs store phase numbers from 1, so p = 0 looks for
// phase 1. Outputs without a sensor are passed over, and the first match in position order wins.
// Switched signs driven by the phase count as well.
std::uint8_t CDLslsManualAllocator::GetPhaseSensor(int p, int c) {
  for (const auto& output : m_outputs) {
    if (output->GetPhase() != p + 1 || output->GetSensor() == 0) continue;
    if (c == kAnyColour || ColourToIndex(output->GetColour()) == c) return output->GetSensor();
  }
  return 0;
}

void CDLslsManualAllocator::ClearOutputs() {
  m_outputs.clear();
  m_configured = 0;
}

// Ownership passes to the caller and the list is left empty. The configured flag is not touched.
CDLslsAllocator::OwnedOutputs CDLslsManualAllocator::TakeOutputs() { return std::exchange(m_outputs, {}); }

std::uint8_t CDLslsManualAllocator::GetNumSwitchedSignOutputs() const {
  return static_cast<std::uint8_t>(std::count_if(m_outputs.begin(), m_outputs.end(),
                                                 [](const auto& o) { return o->IsSwitchedSign() != 0; }));
}

bool CDLslsManualAllocator::AddSwitchedSignOutput(int n) {
  int p = 0, c = 0;
  // p and c only receive the drive found for the sign; the output made already carries what is
  // needed. It goes to the end of the list even when there are gaps, so no existing position
  // changes.
  auto output = MakeSignOutput(n, p, c);
  if (!output) return false;
  m_outputs.push_back(std::move(output));
  return true;
}

bool CDLslsManualAllocator::RemoveSwitchedSignOutput(int n) {
  bool removed = false;
  for (auto& output : m_outputs) {
    if (output->IsSwitchedSign() == 0 || output->GetSignNumber() != n) continue;
    // The load must be released first, since Clear sets the sensor number to 0. The cleared entry
    // stays in the list as a gap, so the outputs after it keep their positions.
    FreeSensorLoad(output->GetSensor());
    output->Clear();
    removed = true;
  }
  return removed;
}

// Works out phase and colour again from each sign's current drive, leaving sensor and position
// alone. A sign whose drive is no longer found turns into a gap.
void CDLslsManualAllocator::UpdateSwitchedSignOutputs() {
  for (auto& output : m_outputs) {
    if (output->IsSwitchedSign() == 0) continue;
    int p = 0, c = 0;
    if (FindSignDrive(output->GetSignNumber(), p, c)) {
      output->SetPhase(static_cast<std::uint8_t>(p + 1));
      output->SetColour(IndexToColour(c));
    } else {
      output->Clear();
    }
  }
}

void CDLslsManualAllocator::Trim() {
  // Only gaps at the end may go, because removing one in the middle would move each later output
  // to another slot. With fail flash, 40 entries ending in three gaps shrink to 37, and 10 entries
  // grow to 32.
  const std::size_t keep = HardwareFailFlash() ? kFailFlashPositions : 0;
  while (m_outputs.size() > keep && IsGap(*m_outputs.back())) m_outputs.pop_back();
  // A shorter list (read from a file, or arranged before fail flash was
  // switched on) gets card 1's gaps back, so that an output appended later
  // is not on card 1 and moved off it again by every allocation.
  while (m_outputs.size() < keep) m_outputs.push_back(std::make_unique<CDLslsOutput>());
}

bool CDLslsManualAllocator::IsPhaseOutput(const CDLslsOutput& output, int i, int c) const {
  return output.GetPhase() == i + 1 && output.IsSwitchedSign() == 0 && output.GetColour() == IndexToColour(c);
}

// Searches from the end, so that reducing a phase colour gives up its highest position first.
int CDLslsManualAllocator::LastPhaseOutput(int i, int c) const {
  for (int k = GetNumManualOutputs() - 1; k >= 0; --k)
    if (IsPhaseOutput(*m_outputs[k], i, c)) return k;
  return -1;
}

int CDLslsManualAllocator::FirstGap(int from) const {
  for (int k = std::max(from, 0); k < GetNumManualOutputs(); ++k)
    if (IsGap(*m_outputs[k])) return k;
  return -1;
}

// ---- allocation

void CDLslsManualAllocator::AllocateAfresh() {
  ClearOutputs();
  const bool failFlash = HardwareFailFlash();
  int cursor = 0;
  // Card 1 is laid out as 32 gaps before any output is made, so outputs appended afterwards start
  // at position 32, the first slot of card 2.
  if (failFlash)
    for (int k = 0; k < kFailFlashPositions; ++k) m_outputs.push_back(std::make_unique<CDLslsOutput>());
  if (CDSiteData::GetPointer() == nullptr) return;
  // A fail-flash red or amber output takes card 1's next free position;
  // past the 32nd there is none, and the surplus is dropped as the
  // adjusting step does.
  AllocatePhasesAfresh([&](int, int c, const PhaseDrives& drives, std::unique_ptr<CDLslsOutput> output) {
    // Green never counts as flashing here, even if the fail-flash index were to name it.
    const bool flashing = c != kGreenIndex && drives.failFlashIndex == c;
    if (!failFlash || !flashing) {
      m_outputs.push_back(std::move(output));
    } else if (cursor < kFailFlashPositions) {
      m_outputs[cursor++] = std::move(output);
    }
  });
}

void CDLslsManualAllocator::AdjustAll() {
  // The first Trim restores card 1's positions before outputs are compared with them; the last one
  // drops trailing gaps left by reductions.
  Trim();
  AdjustPhases([this](int i, int c, std::uint8_t wanted, bool waitIndicator) {
    AdjustColour(i, c, wanted, waitIndicator);
  });
  Trim();
}

// Brings one phase colour to the wanted number of outputs. Outputs on the wrong side of card 1's
// boundary are placed again as a whole; otherwise only the missing ones are added or the surplus
// cleared.
void CDLslsManualAllocator::AdjustColour(int i, int c, std::uint8_t wanted, bool waitIndicator) {
  const int current = int(std::count_if(m_outputs.begin(), m_outputs.end(),
                                        [&](const auto& output) { return IsPhaseOutput(*output, i, c); }));
  const int flashing = FailFlashIndexOf(i);
  const bool failFlash = HardwareFailFlash();
  bool misplaced = false;
  if (failFlash) {
    // The output with the highest position decides for the whole colour: position 31 is still on
    // card 1, position 32 is on card 2.
    const int last = LastPhaseOutput(i, c);
    if (last >= 0)
      misplaced =
          (last < kFailFlashPositions && c != flashing) || (last >= kFailFlashPositions && c == flashing);
  }
  // Trim adds and removes gaps only, so the number counted above still holds afterwards.
  Trim();
  if (misplaced) {
    PlaceMisplaced(i, c, wanted, waitIndicator, flashing);
    return;
  }
  if (current < wanted) {
    if (failFlash && c == flashing) {
      // Into card 1's gaps; a fail-flash output with no gap left is not added.
      int from = 0;
      for (int k = current; k < wanted; ++k) {
        const int gap = FirstGap(from);
        if (gap < 0) break;
        m_outputs[gap] = MakeOutput(i, c, SensorForNewOutput(i, c, waitIndicator));
        // Positions before this one are known to be taken, so the next search need not start over.
        from = gap;
      }
    } else {
      for (int k = current; k < wanted; ++k)
        m_outputs.push_back(MakeOutput(i, c, SensorForNewOutput(i, c, waitIndicator)));
    }
    return;
  }
  // With 3 outputs present and 1 wanted, this runs twice and clears the last one each time,
  // leaving the first in place.
  for (int k = wanted; k < current; ++k) {
    const int last = LastPhaseOutput(i, c);
    if (last < 0) break;
    m_outputs[last]->Clear();
  }
}

// Outputs on the wrong side of card 1's boundary: all become gaps, then the
// wanted number is placed again, fail-flash ones into card 1's gaps (those
// that stood past card 1 first, keeping their sensors), the others at the end.
void CDLslsManualAllocator::PlaceMisplaced(int i, int c, std::uint8_t wanted, bool waitIndicator,
                                           int flashing) {
  OwnedOutputs setAside;
  std::vector<int> positions;
  for (int k = 0; k < GetNumManualOutputs(); ++k)
    if (IsPhaseOutput(*m_outputs[k], i, c)) positions.push_back(k);
  // Copies are taken before the clearing below, which would wipe the sensor numbers they are meant
  // to keep.
  if (c == flashing)
    for (const int k : positions)
      if (k >= kFailFlashPositions) setAside.push_back(std::make_unique<CDLslsOutput>(*m_outputs[k]));
  // All are cleared before any is placed, so their own old positions on card 1 can be used again.
  for (auto k = positions.rbegin(); k != positions.rend(); ++k) m_outputs[*k]->Clear();
  std::size_t next = 0;
  for (int k = 0; k < wanted; ++k) {
    if (c != flashing) {
      m_outputs.push_back(MakeOutput(i, c, SensorForNewOutput(i, c, waitIndicator)));
      continue;
    }
    const int gap = FirstGap(0);
    if (gap < 0) break;
    // With one output formerly at position 40 and three wanted, the first gap gets the copy with
    // its old sensor and the next two get new outputs.
    m_outputs[gap] = next < setAside.size() ? std::move(setAside[next++])
                                            : MakeOutput(i, c, SensorForNewOutput(i, c, waitIndicator));
  }
}

// ---- cards

void CDLslsManualAllocator::FillCardOutputs(CDLslsCard& card, int n, bool inOrder) {
  // This must come first, as an allocation can replace the outputs the card is about to refer to.
  if (m_allocateOnFill != 0) PerformOutputAllocation();
  if (n < 0 || n >= kCards) return;
  card.ClearOutputs();
  const int first = n * CDLslsCard::kOutputs;
  // For card index 1, list position 32 goes to slot 0 in order, or to slot 31 when reversed. Slots
  // beyond the end of the list stay empty from the clearing above.
  for (int k = 0; k < CDLslsCard::kOutputs && first + k < GetNumManualOutputs(); ++k)
    card.SetOutput(inOrder ? k : CDLslsCard::kOutputs - 1 - k, m_outputs[first + k].get());
}

void CDLslsManualAllocator::CopyFrom(CDLslsAllocator& other) {
  if (other.IsManual()) return;
  const bool failFlash = HardwareFailFlash();
  std::vector<CDLslsOutput*> laidOut;  // null: a gap
  const std::vector<CDLslsCard> cards = CardsOf(other);
  bool ended = false;
  for (int i = 0; i < kCards && !ended; ++i) {
    for (int slot = 0; slot < CDLslsCard::kOutputs; ++slot) {
      CDLslsOutput* output = cards[i].GetOutput(slot);
      // The first empty slot ends the layout, except on card 1 with fail flash, where empty slots
      // are kept as gaps.
      if (output == nullptr && !(failFlash && i == 0)) {
        ended = true;
        break;
      }
      laidOut.push_back(output);
    }
  }
  // The layout has to be read before the other allocator gives up its outputs. Moving the owning
  // pointers leaves the objects at their addresses, so the addresses collected above still
  // identify them.
  OwnedOutputs owned = TakeOutputsOf(other);
  for (CDLslsOutput* output : laidOut) {
    if (output == nullptr) {
      m_outputs.push_back(std::make_unique<CDLslsOutput>());
      continue;
    }
    // A matched entry is moved from and becomes null, so it cannot be matched twice. Outputs that
    // were not laid out are destroyed with the local list.
    const auto found =
        std::find_if(owned.begin(), owned.end(), [output](const auto& o) { return o.get() == output; });
    if (found == owned.end()) continue;
    m_outputs.push_back(std::move(*found));
    m_configured = 1;
  }
  Trim();
}

void CDLslsManualAllocator::SetManualOutputs(const OutputList& list) {
  // The copies are complete before the old list is replaced, because the given pointers may refer
  // to outputs of that very list. Null entries are left out and close up, whereas empty outputs
  // stay as gaps.
  OwnedOutputs arranged;
  for (const CDLslsOutput* output : list)
    if (output != nullptr) arranged.push_back(std::make_unique<CDLslsOutput>(*output));
  m_outputs = std::move(arranged);
  Trim();
  m_configured = 1;
}

// ---- structure

void CDLslsManualAllocator::RemovePhase(int a) {
  for (auto& output : m_outputs) {
    const int phase = output->GetPhase();
    if (phase == a + 1) {
      FreeSensorLoad(output->GetSensor());
      output->Clear();
    } else if (phase > a + 1) {
      output->SetPhase(static_cast<std::uint8_t>(phase - 1));
    }
  }
}

// With a = 2, phase 3 becomes 4 and so on, which leaves number 3 free for the new phase. No output
// changes position.
void CDLslsManualAllocator::InsertPhase(int a) {
  for (auto& output : m_outputs)
    if (output->GetPhase() >= a + 1 && output->GetPhase() <= kPhases)
      output->SetPhase(static_cast<std::uint8_t>(output->GetPhase() + 1));
}

// Runs whatever the configured flag: the last phase's outputs become gaps.
void CDLslsManualAllocator::DelLastRealPhase() {
  // The current phase count serves as the index, so with 7 real phases it is the outputs of phase
  // 8 that are cleared and their sensor load released.
  RemovePhase(CDPhases::NumRealPhases());
  UpdateSwitchedSignOutputs();
}
