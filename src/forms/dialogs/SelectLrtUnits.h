#pragma once

#include "forms/dialogs/TickPickerDialog.h"

// "Select LRT Unit(s)": one or several of 16 light-rail units; only the units
// of the choosable mask can be ticked. Its selection is taken from the boxes
// when it is shown and at every OK, so after Cancel it holds the units that
// were pre-ticked.
class CVSelectLrtUnits : public TickPickerDialog {
  Q_OBJECT
 public:
  static constexpr int kTemplateId = 272;
  static constexpr int kFrameId = 3273;
  static constexpr int kFirstBoxId = 3257;
  static constexpr int kUnitCount = 16;

  explicit CVSelectLrtUnits(QWidget* parent = nullptr);
  // The prompt is the string-table format filled with the number.
  void SetPrompt(int formatId, int number);
  void SetEnabledMask(int mask);

 protected:
  void OnShow() override;

 private:
  int m_nEnabledMask = 0;  // no unit choosable
};
