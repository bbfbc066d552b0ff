#pragma once

#include <vector>

#include "forms/dialogs/PickerDialog.h"

// A picker of check boxes (phases, LRT units): boxes pre-ticked by the
// caller, a limit on how many may be ticked, and with a limit of one only
// the box clicked last stays ticked.
class TickPickerDialog : public PickerDialog {
  Q_OBJECT
 public:
  static constexpr int kTooManyItems = 40416;
  static constexpr int kWarningCaption = 40292;

  void SetMaxSelection(unsigned count);
  void SetSingleSelection(bool single);
  // Ticks the box of every index whose bit is set; call before the dialog is shown.
  void SetSelectedMask(int mask);
  // The chosen indexes as a mask; 0 when none.
  int GetSelectedMask();
  // Refuses more ticks than the limit ("Too Many Items Selected"), else closes with OK.
  void OnOK() override;
  unsigned MaxSelection() const { return m_nMaxCount; }

 protected:
  explicit TickPickerDialog(QWidget* parent, const Layout& layout);
  // Tick values to boxes (false) or boxes to tick values (true).
  void UpdateData(bool saving);
  void OnShow() override;
  void OnClicked(int index);

  std::vector<bool> m_ticks;
  unsigned m_nMaxCount = 1;
};
