#pragma once

#include "forms/dialogs/TickPickerDialog.h"

// "Select Phase": one or several of 32 phases, within a choosable range.
class CVSelectPhases : public TickPickerDialog {
  Q_OBJECT
 public:
  static constexpr int kTemplateId = 147;
  static constexpr int kFrameId = 1038;
  static constexpr int kPhaseCount = 32;
  // The box of each phase: 1014 to 1037 for phases 0 to 23, 1046 to 1053 for 24 to 31.
  static int BoxId(int phase);

  explicit CVSelectPhases(QWidget* parent = nullptr);
  void SetPrompt(int stringId);
  // Phases first to last can be ticked; the other boxes are greyed.
  void SetVisibleRange(int first, int last);

 protected:
  void OnShow() override;

 private:
  int m_nLastVisible = kPhaseCount - 1;
  int m_nFirstVisible = 0;
};
