/*
 * Sets up a picker of 32 lettered check boxes in four rows of eight. Prompt and range are stored
 * by their setters and applied at the showing, so both must be set before it.
 */
#include "forms/dialogs/SelectPhases.h"

#include "forms/framework/BaseFrm.h"
#include "foundation/StringTable.h"

namespace {

PickerDialog::Layout PhaseLayout() {
  PickerDialog::Layout layout{
      CVSelectPhases::kTemplateId, QObject::tr("Select Phase"), {}, CVSelectPhases::kFrameId, 8, true, {}};
  for (int phase = 0; phase < CVSelectPhases::kPhaseCount; ++phase) {
    layout.controlIds.push_back(CVSelectPhases::BoxId(phase));
    layout.captions.append(CVBaseFrm::GetPhaseLetter(phase));
  }
  return layout;
}

}  // namespace

// The ids jump after phase 23 (1037), since 1038 belongs to the frame; phase 24 resumes at 1046.
int CVSelectPhases::BoxId(int phase) { return phase < 24 ? 1014 + phase : 1046 + phase - 24; }

CVSelectPhases::CVSelectPhases(QWidget* parent) : TickPickerDialog(parent, PhaseLayout()) {}

void CVSelectPhases::SetPrompt(int stringId) { m_strPrompt = LoadText(stringId); }

void CVSelectPhases::SetVisibleRange(int first, int last) {
  m_nFirstVisible = first;
  m_nLastVisible = last;
}

void CVSelectPhases::OnShow() {
  TickPickerDialog::OnShow();
  DisableOutside(m_nFirstVisible, m_nLastVisible);
}
