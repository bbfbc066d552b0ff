/*
 * Derives phase names, stage masks and groups of phases from the stage and stream records, and
 * copies edited grid rows back into a matrix. The stream buttons have consecutive control ids, so
 * building, disabling, connecting and reading them all count from kAllStreamsId. ShowStreamGroup
 * joins the steps of a click: it reads the checked button, rebuilds the grid's group mask and
 * repaints. No state is kept here; what changes lives in the form, grid or matrix passed in.
 */
#include "forms/structure/PhaseMatrixForms.h"

#include <QGroupBox>
#include <QRadioButton>
#include <algorithm>
#include <bit>

#include "datamodel/32X32Array.h"
#include "datamodel/Stages.h"
#include "datamodel/Streams.h"
#include "forms/controls/GridContainer.h"
#include "forms/controls/TemplateControls.h"
#include "forms/framework/BaseFrm.h"
#include "forms/framework/ControlId.h"
#include "foundation/StringTable.h"

namespace {

constexpr int kFirstPhaseName = 40321;  // "A"; the names run to "F2" at 40352
constexpr int kPhaseNames = 32;
constexpr int kStreamButtonWidth = 34;
constexpr int kStreamButtonHeight = 22;

// An index outside the flags counts as not set, so a caller may ask for more stages or phases than
// the array holds.
bool Holds(const ByteArray& flags, int index) {
  return index >= 0 && static_cast<std::size_t>(index) < flags.size() &&
         flags[static_cast<std::size_t>(index)] != 0;
}

// Only adds marks and never clears any, so calls for several streams build up their union. The
// mask must already have `phases` entries. A stream whose stages run phases A, B and B, C marks A,
// B and C.
void MarkStreamPhases(std::vector<std::uint8_t>& mask, int stream, int stages, int phases) {
  const CDStream* entry = CDStreams::GetStream(stream);
  if (!entry) return;
  for (int s = 0; s < stages; ++s) {
    if (!Holds(entry->GetStages(), s)) continue;
    const CDStage* stage = CDStages::GetStage(s);
    if (!stage) continue;
    for (int p = 0; p < phases; ++p)
      if (Holds(stage->GetPhases(), p)) mask[static_cast<std::size_t>(p)] = 1;
  }
}

}  // namespace

QString PhaseMatrixForms::PhaseName(int phase) {
  if (phase < 0 || phase >= kPhaseNames) return {};
  // The string ids follow the phase indexes: phase 2 is 40323, "C".
  return LoadText(kFirstPhaseName + phase);
}

std::uint32_t PhaseMatrixForms::StageMask(int phase, int stages) {
  std::uint32_t mask = 0;
  // The mask has 32 bits, and shifting by 32 or more would be undefined.
  for (int s = 0; s < std::min(stages, 32); ++s) {
    const CDStage* stage = CDStages::GetStage(s);
    // A phase that runs in stages 1 and 3 gives binary 1010, which is 10.
    if (stage && Holds(stage->GetPhases(), phase)) mask |= std::uint32_t{1} << s;
  }
  return mask;
}

// The count of trailing zero bits is the index of the lowest set bit: binary 1010 gives 1. An
// empty mask would give 32, which is no stage.
int PhaseMatrixForms::LowestStage(std::uint32_t mask) { return std::countr_zero(mask); }

void PhaseMatrixForms::BuildStreamButtons(CVBaseFrm& form, const QPoint& at) {
  AddGroup(form, 0, QStringLiteral("Select Stream(s) To Configure"),
           QRect(at.x(), at.y(), 10 + kStreamButtonWidth * (kMaxStreams + 1) + 14, 50));
  for (int i = 0; i <= kMaxStreams; ++i) {
    const QString caption = i == 0 ? QStringLiteral("All") : QString::number(i - 1);
    const int width = i == 0 ? kStreamButtonWidth + 12 : kStreamButtonWidth;
    // "All" is 12 wider than the rest, so the others are shifted by 12: "All" covers 10 to 56, "0"
    // starts at 56, and "7" ends at 328, inside the group's width of 330.
    const int x = at.x() + 10 + (i == 0 ? 0 : 12 + i * kStreamButtonWidth);
    AddRadio(form, kAllStreamsId + i, caption, QRect(x, at.y() + 20, width, kStreamButtonHeight));
  }
}

void PhaseMatrixForms::DisableMissingStreams(CVBaseFrm& form, int streams) {
  // With 3 streams this disables ids 1349 to 1353, the buttons "3" to "7".
  for (int stream = std::max(streams, 0); stream < kMaxStreams; ++stream)
    form.DisableItem(kAllStreamsId + 1 + stream);
}

int PhaseMatrixForms::CheckedStreamChoice(const CVBaseFrm& form) {
  for (int i = 0; i <= kMaxStreams; ++i) {
    const auto* button = qobject_cast<const QRadioButton*>(form.Control(kAllStreamsId + i));
    if (button && button->isChecked()) return i;
  }
  return kNoStreamChoice;
}

void PhaseMatrixForms::SetStreamGroup(CVGridContainer& grid, int choice, int streams, int stages,
                                      int phases) {
  // Sizes the mask and clears the earlier group, so a choice beyond the existing streams leaves no
  // phase marked.
  grid.m_groupMask.assign(static_cast<std::size_t>(std::max(phases, 0)), 0);
  if (choice == 0) {
    for (int stream = 0; stream < streams; ++stream)
      MarkStreamPhases(grid.m_groupMask, stream, stages, phases);
  } else if (choice > 0 && choice - 1 < streams) {
    // Choices count from 1 because 0 means all: choice 3 is stream 2.
    MarkStreamPhases(grid.m_groupMask, choice - 1, stages, phases);
  }
}

void PhaseMatrixForms::ConnectStreamButtons(CVBaseFrm& form, const char* slotName,
                                            const std::function<void()>& slot) {
  for (int i = 0; i <= kMaxStreams; ++i)
    if (auto* button = qobject_cast<QRadioButton*>(form.Control(kAllStreamsId + i)))
      form.ConnectSlot(button, &QRadioButton::clicked, slotName, slot);
}

int PhaseMatrixForms::ShowStreamGroup(const CVBaseFrm& form, CVGridContainer& grid, int streams, int stages,
                                      int phases) {
  const int choice = CheckedStreamChoice(form);
  if (choice == kNoStreamChoice) return choice;
  SetStreamGroup(grid, choice, streams, stages, phases);
  grid.MarkGroupPairs(0);
  grid.repaint();
  return choice;
}

bool PhaseMatrixForms::EndEdit(CVGridContainer& grid) { return grid.CommitCells(); }

bool PhaseMatrixForms::StoreRow(CD32X32Array& matrix, int row, const ByteArray& cells) {
  // Works on a copy of the stored row, so cells beyond the built row survive: 3 built cells
  // replace cells 0 to 2 and leave the rest.
  ByteArray stored = matrix.GetRow(row);
  if (stored.empty() || !CVBaseFrm::ByteArraysDiffer(cells, stored)) return false;
  std::copy_n(cells.begin(), std::min(cells.size(), stored.size()), stored.begin());
  matrix.SetRow(row, stored);
  return true;
}
