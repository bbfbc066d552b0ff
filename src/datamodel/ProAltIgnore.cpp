/*
 * Keeps several stage-by-stage move matrices in step with the stage list, and loads, saves and
 * checksums them. A stage event reaches the static hooks, which make the same row and column
 * change in every set. The cells can also hold stage numbers, and those are put right by a second
 * set of hooks, StageRenumbering, which has to run after the rows and columns have changed.
 * Loading goes through maps from key text to field address, while saving and the checksum walk the
 * modes in key order.
 */
#include "datamodel/ProAltIgnore.h"

#include "datamodel/Stages.h"
#include "foundation/TextFormat.h"
#include "foundation/UiServices.h"

namespace {

// The mode keys in the order of CDProAltIgnore::Mode.
const char* const kModeKeys[CDProAltIgnore::kModes] = {
    "AppliesToVA:", "AppliesToCLF:", "AppliesToMan:", "AppliesToHC:",   "AppliesToUTC:", "AppliesToEV:",
    "AppliesToBP:", "AppliesToPT:",  "AppliesToFT:",  "AppliesToMOVA:", "AppliesToLRT:"};
// Modes added after the first format: counted in the checksum only when set,
// so older files keep their checksum.
constexpr int kFirstLaterMode = CDProAltIgnore::kFT;
// The highest stage number a cell can name.
constexpr std::uint8_t kLastStageNumber = 31;

void ShowStageIndexMessage(const char* text, std::uint8_t position) {
  ShowDeveloperText(FormatText(QLatin1String(text), {int(position), int(CDStages::NumStages()) - 1}));
}

class ProAltIgnoreHooks final : public StructureChange {
 public:
  void AppendStage() override { CDProAltIgnore::AppendStage(); }
  void AddStageAt(std::uint8_t position) override { CDProAltIgnore::Add_Stage(position); }
  void DelStageAt(std::uint8_t position) override { CDProAltIgnore::Del_Stage(position); }
  void DelLastStage() override { CDProAltIgnore::DelLastStage(); }
};

}  // namespace

CDProAltIgnore::CDProAltIgnore() {
  // The maps hold addresses of this object's own fields, so the section loader can store a value
  // by key alone.
  for (int mode = 0; mode < kModes; ++mode)
    m_modeMap.insert(QLatin1String(kModeKeys[mode]), &m_appliesTo[mode]);
  m_setNumberMap.insert(QStringLiteral("SetNumber:"), &m_setNumber);
  SetSize(CDStages::NumStages(), kNoRestriction);
}

// ---- stage hooks

void CDProAltIgnore::AppendStage() {
  ForEachSet([](CDProAltIgnore& set) { set.Add(kNoRestriction); });
}

void CDProAltIgnore::Add_Stage(std::uint8_t position) {
  if (!GetPointer()) return;
  // Checked once before the loop, so a bad position changes no set and gives one message. With 5
  // stages, positions 0 to 4 pass and 5 is refused.
  if (position >= CDStages::NumStages()) {
    ShowStageIndexMessage(
        "Index for Stage to be Added in CDProAltIgnore::Add_Stage \n is outside of current array "
        "bounds \n, Index %d  Upper Bound %d",
        position);
    return;
  }
  ForEachSet([position](CDProAltIgnore& set) { set.InsertAt(position, kNoRestriction); });
}

void CDProAltIgnore::Del_Stage(std::uint8_t position) {
  ForEachSet([position](CDProAltIgnore& set) {
    // Here the matrix itself judges the position, so the message can appear once for each set that
    // refuses it.
    if (set.DeleteAt(position) != 0)
      ShowStageIndexMessage(
          "Index for Stage to be Deleted in CDProAltIgnore::Del_Stage \n is outside of current "
          "array bounds \n, Index %d  Upper Bound %d",
          position);
  });
}

void CDProAltIgnore::DelLastStage() {
  ForEachSet([](CDProAltIgnore& set) { set.DelLastStageRowCol(); });
}

void CDProAltIgnore::DelLastStageRowCol() {
  if (GetRowCount() > 0 && HasLastCol()) DeleteLast();
}

StructureChange& CDProAltIgnore::StructureHooks() {
  static ProAltIgnoreHooks hooks;
  return hooks;
}

// Runs after every participant of the same event, once the stage list holds its new count.
StructureChange& CDProAltIgnore::StageRenumbering() {
  // A stage appended at the end shifts no existing number, so that event is ignored; only
  // insertions and deletions at a position renumber.
  static StageRenumberingHooks<&CDProAltIgnore::RenumberStages, OnAppendedStage::Ignore> hooks;
  return hooks;
}

void CDProAltIgnore::RenumberStages(std::uint8_t position, bool inserted) {
  ForEachSet([position, inserted](CDProAltIgnore& set) { set.RenumberCells(position, inserted); });
}

// Changes the stage numbers inside the cells, not the shape of the matrix. Insertion at 3 leaves 2
// alone, turns 3 into 4, and clears 31 because 32 cannot be named. Deletion at 3 turns 4 into 3
// and clears 3 itself.
void CDProAltIgnore::RenumberCells(std::uint8_t position, bool inserted) {
  for (auto& row : m_rows) {
    if (!row) continue;
    for (std::uint8_t& cell : *row) {
      // Values above 31 are markers such as 200, 201 and 255, which must never be shifted; stages
      // before the position keep their numbers.
      if (cell > kLastStageNumber || cell < position) continue;
      if (inserted ? cell < kLastStageNumber : cell != position) {
        cell = inserted ? cell + 1 : cell - 1;
      } else {
        cell = kNoRestriction;
        // Noted only when a cell loses its alternative stage, not when a number merely shifts.
        structure_renumbering::NoteClearedValue();
      }
    }
  }
}

bool CDProAltIgnore::IsAlternativeStage(std::uint8_t stage) {
  bool used = false;
  // Once one set has matched, the short circuit spares the remaining sets their scan.
  ForEachSet([stage, &used](const CDProAltIgnore& set) { used = used || set.PassesThrough(stage); });
  return used;
}

bool CDProAltIgnore::PassesThrough(std::uint8_t stage) const {
  for (std::size_t from = 0; from < m_rows.size(); ++from) {
    // The stage's own row and column do not count, since they go when the stage is deleted. For
    // stage 4, a 4 in cell (1, 2) counts, but a 4 in cell (4, 2) does not.
    if (!m_rows[from] || from == stage) continue;
    const ByteArray& row = *m_rows[from];
    for (std::size_t to = 0; to < row.size(); ++to)
      if (to != stage && row[to] == stage) return true;
  }
  return false;
}

// ---- section

int CDProAltIgnore::Load(TextLineFile& file) {
  const int result = LoadSection(file, kClassName, [this, &file](const QString& line) {
    if (LoadFlagField(line, m_modeMap) || LoadByteField(line, m_setNumberMap)) return true;
    if (!line.contains(kStartOfArray)) return false;
    // The array spans several lines, so its loader takes the following lines from the same file.
    LoadArray(file, GetSectionHeader());
    return true;
  });
  // The set is marked as loaded and the sets are reordered only after a clean read; a failed one
  // leaves the order alone.
  if (result == 0) {
    m_loaded = 1;
    SortBySetNumber();
  }
  return result;
}

int CDProAltIgnore::Save(TextLineFile& file) {
  // The number written comes from the set's present place in the list and replaces whatever was
  // loaded or set before.
  m_setNumber = PositionOf(this);
  return SaveSection(file, kClassName, GetSectionHeader(), [this](TextLineFile& f) {
    WriteNumberField(f, QStringLiteral("SetNumber:"), m_setNumber);
    for (int mode = 0; mode < kModes; ++mode)
      WriteNumberField(f, QLatin1String(kModeKeys[mode]), m_appliesTo[mode]);
    SaveArray(f);
  });
}

void CDProAltIgnore::CalculateCrc(std::uint8_t* crc) {
  AddByteToCrc(crc, &m_setNumber);
  // The first eight modes always count, zero or not; FT, MOVA and LRT count only when non-zero.
  for (int mode = 0; mode < kModes; ++mode)
    if (mode < kFirstLaterMode || m_appliesTo[mode] != 0) AddByteToCrc(crc, &m_appliesTo[mode]);
  AddArrayToCrc(crc);
}
