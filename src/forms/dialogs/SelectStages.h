#pragma once

#include "forms/dialogs/PickerDialog.h"

// "Select Stage": one stage of 32, within a choosable range.
class CVSelectStages : public PickerDialog {
  Q_OBJECT
 public:
  static constexpr int kTemplateId = 148;
  static constexpr int kFrameId = 1088;
  static constexpr int kStageCount = 32;
  // The button of each stage: 1039 to 1045 for stages 0 to 6, 1054 to 1078 for 7 to 31.
  static int ButtonId(int stage);

  explicit CVSelectStages(QWidget* parent = nullptr);
  void SetPrompt(int stringId);
  void SetVisibleRange(int first, int last);
  // Takes the chosen button and closes with OK.
  void OnOK() override;

  bool m_bSingleChoice = true;

 protected:
  void OnShow() override;

 private:
  int m_nLastVisible = kStageCount - 1;
  int m_nFirstVisible = 0;
};
