/*
 * Builds a picker with one button per stage, captioned 0 to 31. The choosable range is kept and
 * handed to DisableOutside when the dialog shows, so it has to be set before that.
 */
#include "forms/dialogs/SelectStages.h"

#include "foundation/StringTable.h"

namespace {

PickerDialog::Layout StageLayout() {
  PickerDialog::Layout layout{
      CVSelectStages::kTemplateId, QObject::tr("Select Stage"), {}, CVSelectStages::kFrameId, 8, false, {}};
  for (int stage = 0; stage < CVSelectStages::kStageCount; ++stage) {
    layout.controlIds.push_back(CVSelectStages::ButtonId(stage));
    layout.captions.append(QString::number(stage));
  }
  return layout;
}

}  // namespace

// The ids lie in two blocks: stage 6 gives 1045, but stage 7 gives 1054 + 7 - 7 = 1054.
int CVSelectStages::ButtonId(int stage) { return stage < 7 ? 1039 + stage : 1054 + stage - 7; }

CVSelectStages::CVSelectStages(QWidget* parent) : PickerDialog(parent, StageLayout()) {}

void CVSelectStages::SetPrompt(int stringId) { m_strPrompt = LoadText(stringId); }

void CVSelectStages::SetVisibleRange(int first, int last) {
  m_nFirstVisible = first;
  m_nLastVisible = last;
}

void CVSelectStages::OnShow() { DisableOutside(m_nFirstVisible, m_nLastVisible); }

void CVSelectStages::OnOK() {
  TakeSelectionFromButtons();
  accept();
}
