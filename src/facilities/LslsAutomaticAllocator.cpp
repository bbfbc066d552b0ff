/*
 * Keeps the outputs of each phase and colour in m_lists and lays them out on the cards. The lists
 * own the outputs; cards and sequences hold plain pointers into them, so a card has to be filled
 * again once the lists change. Loading, allocation, sign updates and a manual allocator's takeover
 * all put outputs into the lists, and FillCardOutputs flattens these into one sequence and copies
 * out the stretch that belongs to the card asked for. Operations that move outputs between lists
 * also rewrite the phase and colour stored in them, since readers of a card see only the output.
 */
#include "facilities/LslsAutomaticAllocator.h"

#include <algorithm>
#include <stdexcept>

#include "datamodel/Phase.h"
#include "datamodel/Phases.h"
#include "datamodel/SiteData.h"
#include "facilities/Lmu.h"
#include "facilities/LslsCard.h"
#include "facilities/LslsConfig.h"

namespace {

// CDLslsConfig::LineIdentity spells out the same key to tell these lines apart, so the two texts
// must stay equal.
const QString kPhaseColourKey = QStringLiteral("LslsPhaseColour:");

// The outputs of a card taken from a sequence from first on.
void PlaceOnCard(CDLslsCard& card, const std::vector<CDLslsOutput*>& sequence, std::size_t first,
                 bool inOrder) {
  // Stops at the end of the sequence, so the last card may be part filled and a later one gets
  // nothing. With inOrder false the first output goes to position 31 and the next to 30.
  for (int k = 0; k < CDLslsCard::kOutputs && first + k < sequence.size(); ++k)
    card.SetOutput(inOrder ? k : CDLslsCard::kOutputs - 1 - k, sequence[first + k]);
}

}  // namespace

const CDLslsAutomaticAllocator::List& CDLslsAutomaticAllocator::GetList(int p, int c) const {
  if (p < 0 || p >= kPhases || c < 0 || c >= kColours)
    throw std::invalid_argument("CDLslsAutomaticAllocator::GetList: no such list");
  return m_lists[p][c];
}

// Does not check p and c: callers pass only indexes already known to name a list.
void CDLslsAutomaticAllocator::Append(int p, int c, std::unique_ptr<CDLslsOutput> output) {
  m_lists[p][c].push_back(std::move(output));
}

// ---- section

void CDLslsAutomaticAllocator::CalculateCrc(std::uint8_t* crc) {
  // The configured flag goes in first, then the outputs by phase, colour and place in their list;
  // the list indexes themselves are not added.
  const auto configured = static_cast<std::uint8_t>(m_configured);
  AddByteToCrc(crc, &configured);
  for (const auto& phase : m_lists)
    for (const List& list : phase)
      for (const auto& output : list) AddOutputToCrc(crc, *output);
}

int CDLslsAutomaticAllocator::Load(TextLineFile& file) {
  // p, c, the count, then sensor, switched-sign flag and sign number of each
  // output: only the complete groups the line holds, at most the count, and
  // only for a list that exists.
  return LoadLines(file, kClassName, kPhaseColourKey,
                   [this](const std::vector<std::int64_t>& values, const QString& line) {
                     if (values.size() < 3) {
                       NoteShortLine(line, KeyOf(line));
                       return;
                     }
                     // A phase or colour out of range places the list nowhere: passed over,
                     // as the file format has it.
                     const std::int64_t p = values[0], c = values[1];
                     if (p < 0 || p >= kPhases || c < 0 || c >= kColours) {
                       PassOver();
                       return;
                     }
                     std::size_t groups = 0;
                     // Three values precede the groups and each group has three, so group 1 reads
                     // its sensor from values[6], its flag from values[7] and its sign number from
                     // values[8].
                     if (!CheckOutputs(values, line, 3, 3, groups)) return;
                     for (std::size_t g = 0; g < groups; ++g) {
                       auto output = MakeOutput(int(p), int(c), static_cast<std::uint8_t>(values[3 + 3 * g]));
                       output->SetSwitchedSign(values[4 + 3 * g] != 0 ? 1 : 0);
                       output->SetSignNumber(static_cast<std::uint8_t>(values[5 + 3 * g]));
                       Append(int(p), int(c), std::move(output));
                     }
                   });
}

int CDLslsAutomaticAllocator::Save(TextLineFile& file) {
  QStringList lines;
  for (int p = 0; p < kPhases; ++p) {
    for (int c = 0; c < kColours; ++c) {
      const List& list = m_lists[p][c];
      // Empty lists are written too, with count 0. A list (4, 1) holding one output on sensor 7,
      // with flag and sign number 0, gives "4,1,1,7,0,0" after the key.
      QString line = kPhaseColourKey + QStringLiteral("%1,%2,%3").arg(p).arg(c).arg(list.size());
      for (const auto& output : list)
        line += QStringLiteral(",%1,%2,%3")
                    .arg(output->GetSensor())
                    .arg(output->IsSwitchedSign())
                    .arg(output->GetSignNumber());
      lines.append(line);
    }
  }
  return SaveLines(file, kClassName, lines);
}

// ---- outputs

std::uint8_t CDLslsAutomaticAllocator::GetSensorOutputs(int sensor, OutputList& list, bool all) {
  // Sensor 0 marks an output without a sensor, so it is never searched for. The upper bound
  // depends on the hardware.
  if (sensor <= 0 || sensor > CDLslsConfig::GetMaxSensors()) return 0;
  std::uint8_t phase = 0;
  int foundAt = -1;
  for (int p = 0; p < kPhases; ++p) {
    // All of them: the three lists of the phase where the first was found.
    if (foundAt >= 0 && p != foundAt) break;
    for (const List& colourList : m_lists[p]) {
      for (const auto& output : colourList) {
        if (output->GetSensor() != sensor) continue;
        // Matches are added to whatever the caller's list already holds, and the pointers last
        // only as long as the outputs stay in m_lists.
        list.push_back(output.get());
        phase = output->GetPhase();
        if (!all) return phase;
        foundAt = p;
      }
    }
  }
  return phase;
}

std::uint8_t CDLslsAutomaticAllocator::GetPhaseSensor(int p, int c) {
  if (p < 0 || p >= kPhases) return 0;
  // Tries red, amber and green in turn and takes the first colour that has a sensor; 0 means that
  // none has one.
  if (c == kAnyColour) {
    for (int colour = 0; colour < kColours; ++colour)
      if (const std::uint8_t sensor = GetPhaseSensor(p, colour)) return sensor;
    return 0;
  }
  if (c < 0 || c >= kColours) return 0;
  for (const auto& output : m_lists[p][c])
    if (output->GetSensor() != 0) return output->GetSensor();
  return 0;
}

void CDLslsAutomaticAllocator::ClearOutputs() {
  for (auto& phase : m_lists)
    for (List& list : phase) list.clear();
}

CDLslsAllocator::OwnedOutputs CDLslsAutomaticAllocator::TakeOutputs() {
  OwnedOutputs all;
  for (auto& phase : m_lists)
    for (List& list : phase) {
      for (auto& output : list) all.push_back(std::move(output));
      // Moving out leaves null pointers behind. They must go, because the other loops dereference
      // every element of a list.
      list.clear();
    }
  return all;
}

std::uint8_t CDLslsAutomaticAllocator::GetNumSwitchedSignOutputs() const {
  int count = 0;
  for (const auto& phase : m_lists)
    for (const List& list : phase)
      count += int(
          std::count_if(list.begin(), list.end(), [](const auto& o) { return o->IsSwitchedSign() != 0; }));
  return static_cast<std::uint8_t>(count);
}

bool CDLslsAutomaticAllocator::AddSwitchedSignOutput(int n) {
  int p = 0, c = 0;
  // MakeSignOutput also sets p and c to the list the output belongs in; without an output nothing
  // is added.
  auto output = MakeSignOutput(n, p, c);
  if (!output) return false;
  Append(p, c, std::move(output));
  return true;
}

bool CDLslsAutomaticAllocator::RemoveSwitchedSignOutput(int n) {
  bool removed = false;
  for (auto& phase : m_lists)
    for (List& list : phase) {
      const auto found = std::find_if(list.begin(), list.end(), [n](const auto& output) {
        return output->IsSwitchedSign() != 0 && output->GetSignNumber() == n;
      });
      if (found == list.end()) continue;
      // The sensor is read before the erase, which destroys the output. At most one match goes
      // from each list, but the search carries on through all lists.
      FreeSensorLoad((*found)->GetSensor());
      list.erase(found);
      removed = true;
    }
  return removed;
}

void CDLslsAutomaticAllocator::UpdateSwitchedSignOutputs() {
  // All signs are taken out before any is put back, so none is met twice when it moves to a later
  // list, and each lands behind the outputs that remain there.
  OwnedOutputs signs;
  for (auto& phase : m_lists)
    for (List& list : phase) {
      for (auto& output : list)
        if (output->IsSwitchedSign() != 0) signs.push_back(std::move(output));
      // The signs moved out left nulls; removing them closes the gaps and keeps the order of the
      // other outputs.
      list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
    }
  for (auto& sign : signs) {
    int p = 0, c = 0;
    // A sign whose drive went, or names no phase a list holds, goes too.
    if (!FindSignDrive(sign->GetSignNumber(), p, c)) continue;
    sign->SetPhase(static_cast<std::uint8_t>(p + 1));
    sign->SetColour(IndexToColour(c));
    Append(p, c, std::move(sign));
  }
}

// ---- allocation

void CDLslsAutomaticAllocator::AllocateAfresh() {
  ClearOutputs();
  AllocatePhasesAfresh([this](int i, int c, const PhaseDrives&, std::unique_ptr<CDLslsOutput> output) {
    Append(i, c, std::move(output));
  });
}

void CDLslsAutomaticAllocator::AdjustAll() {
  AdjustPhases([this](int i, int c, std::uint8_t wanted, bool waitIndicator) {
    AdjustList(i, c, wanted, waitIndicator);
  });
}

void CDLslsAutomaticAllocator::AdjustList(int i, int c, std::uint8_t wanted, bool waitIndicator) {
  List& list = m_lists[i][c];
  const auto isPhaseOutput = [](const auto& output) { return output->IsSwitchedSign() == 0; };
  // Only the phase's own outputs count towards the wanted number. With A, B, sign, C in the list
  // and 1 wanted, C and then B are erased, leaving A and the sign.
  int current = int(std::count_if(list.begin(), list.end(), isPhaseOutput));
  for (; current < wanted; ++current)
    list.push_back(MakeOutput(i, c, SensorForNewOutput(i, c, waitIndicator)));
  // The last of the phase's own outputs go; a switched sign's output in the
  // same list stays.
  for (auto it = list.end(); current > wanted && it != list.begin();) {
    --it;
    if (!isPhaseOutput(*it)) continue;
    // erase returns the place after the removed output, so the decrement at the top of the next
    // turn reaches the one before it.
    it = list.erase(it);
    --current;
  }
}

void CDLslsAutomaticAllocator::ResetToDefaults() {
  m_configured = 0;
  // Runs before the loop below, so the sensors that lose their load type are those of the newly
  // allocated outputs.
  PerformOutputAllocation();
  for (const auto& phase : m_lists)
    for (const List& list : phase)
      for (const auto& output : list) FreeSensorLoad(output->GetSensor());
}

// ---- cards

std::vector<CDLslsOutput*> CDLslsAutomaticAllocator::PlainSequence() const {
  std::vector<CDLslsOutput*> sequence;
  for (const auto& phase : m_lists)
    for (const List& list : phase)
      for (const auto& output : list) sequence.push_back(output.get());
  return sequence;
}

std::vector<CDLslsOutput*> CDLslsAutomaticAllocator::FailFlashCard() const {
  std::vector<CDLslsOutput*> card;
  for (int i = 0; i < PhasesInList(); ++i) {
    const int flashing = FailFlashIndexOf(i);
    // A negative index means that the phase has no fail-flash colour, so it adds nothing to this
    // card.
    if (flashing < 0) continue;
    for (const auto& output : m_lists[i][flashing]) card.push_back(output.get());
  }
  return card;
}

std::vector<CDLslsOutput*> CDLslsAutomaticAllocator::FailFlashSequence() const {
  std::vector<CDLslsOutput*> sequence;
  for (int p = 0; p < kPhases; ++p) {
    // The counterpart of FailFlashCard: the list placed there is left out here. Index -1 equals no
    // colour, so such a phase keeps all three lists.
    const int flashing = p < PhasesInList() ? FailFlashIndexOf(p) : -1;
    for (int c = 0; c < kColours; ++c) {
      if (c == flashing) continue;
      for (const auto& output : m_lists[p][c]) sequence.push_back(output.get());
    }
  }
  return sequence;
}

void CDLslsAutomaticAllocator::FillCardOutputs(CDLslsCard& card, int n, bool inOrder) {
  // Must come before a sequence is built, as an allocation can replace the outputs the pointers
  // refer to. It runs even when n names no card.
  if (m_allocateOnFill != 0) PerformOutputAllocation();
  if (n < 0 || n >= kCards) return;
  card.ClearOutputs();
  if (!HardwareFailFlash()) {
    // Card n starts after n full cards: n = 2 takes outputs 64 to 95 of the sequence.
    PlaceOnCard(card, PlainSequence(), std::size_t(n) * CDLslsCard::kOutputs, inOrder);
  } else if (n == 0) {
    PlaceOnCard(card, FailFlashCard(), 0, inOrder);
  } else {
    // Card index 0 is kept for the fail-flash outputs, so the rest starts at index 1: n = 2 takes
    // outputs 32 to 63.
    PlaceOnCard(card, FailFlashSequence(), std::size_t(n - 1) * CDLslsCard::kOutputs, inOrder);
  }
}

void CDLslsAutomaticAllocator::CopyFrom(CDLslsAllocator& other) {
  if (!other.IsManual()) return;
  std::vector<CDLslsOutput*> laidOut;
  for (const CDLslsCard& card : CardsOf(other)) {
    for (int slot = 0; slot < CDLslsCard::kOutputs; ++slot) {
      CDLslsOutput* output = card.GetOutput(slot);
      if (output != nullptr && output->GetPhase() != 0 && output->GetPhase() <= kPhases)
        laidOut.push_back(output);
    }
  }
  // Ownership passes here, after the card order has been noted. Outputs on no card, or with a
  // phase outside 1 to 32, are not moved on and are destroyed with this vector on return.
  OwnedOutputs owned = TakeOutputsOf(other);
  for (CDLslsOutput* output : laidOut) {
    const auto found =
        std::find_if(owned.begin(), owned.end(), [output](const auto& o) { return o.get() == output; });
    // An output noted at two positions is found only once: its owner is null after the first move,
    // so the second turn skips it.
    if (found == owned.end()) continue;
    const int p = output->GetPhase() - 1;
    const int c = ColourToIndex(output->GetColour());
    // As the lists save it: the colour of its list.
    output->SetColour(IndexToColour(c));
    Append(p, c, std::move(*found));
    m_configured = 1;
  }
}

// ---- structure

void CDLslsAutomaticAllocator::Renumber(int p) {
  // Needed after every shift of lists: outputs now in m_lists[4] must say phase 5, whatever they
  // said before.
  for (int c = 0; c < kColours; ++c)
    for (auto& output : m_lists[p][c]) {
      output->SetPhase(static_cast<std::uint8_t>(p + 1));
      output->SetColour(IndexToColour(c));
    }
}

void CDLslsAutomaticAllocator::RemovePhase(int a) {
  if (a < 0 || a >= kPhases) return;
  for (List& list : m_lists[a]) {
    // Load types are freed while the outputs still exist to name their sensors.
    for (const auto& output : list) FreeSensorLoad(output->GetSensor());
    list.clear();
  }
  for (int p = a; p < kPhases - 1; ++p) {
    m_lists[p] = std::move(m_lists[p + 1]);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly. This also leaves
    // the last phase empty after the final turn.
    for (List& list : m_lists[p + 1]) list.clear();
    Renumber(p);
  }
}

void CDLslsAutomaticAllocator::InsertPhase(int a) {
  if (a < 0 || a >= kPhases - 1) return;
  // Works from the top down so that each list is emptied before the one below moves into it. With
  // a = 2, phase index 30 goes to 31 first and 2 to 3 last, leaving index 2 empty for the new
  // phase.
  for (int p = kPhases - 2; p >= a; --p) {
    for (int c = 0; c < kColours; ++c) {
      List& from = m_lists[p][c];
      List& to = m_lists[p + 1][c];
      for (auto& output : from) to.push_back(std::move(output));
      from.clear();
    }
    Renumber(p + 1);
  }
}

void CDLslsAutomaticAllocator::DelLastRealPhase() { DelPhaseAt(CDPhases::NumRealPhases()); }
