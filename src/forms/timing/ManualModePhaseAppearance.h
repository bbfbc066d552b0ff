#pragma once

#include <array>

#include "facilities/ManualMode.h"
#include "forms/framework/BaseFrm.h"

// The screen "Manual Mode - Optional Phases Appearance" (form type 53): for
// every phase whether it never appears, appears on demand or always appears
// in manual mode.
class CVManualModePhaseAppearance : public CVBaseFrm {
 public:
  static constexpr int kFormType = 53;
  static constexpr int kTemplateId = 195;
  static constexpr int kPhases = 32;
  // never, on demand, always: the stored value
  static constexpr int kChoices = static_cast<int>(CDManualMode::kAppearanceRange.high) + 1;

  // Control ids of template 195: the radio of a phase and choice.
  static int RadioId(int phase, int choice) { return 1345 + 3 * phase + choice; }

  CVManualModePhaseAppearance();

  // The screen is left out of a "Required Data Only" print when no stage has an optional phase.
  int PreparePrintPage(int page, bool requiredDataOnly) override;
  void Undo() override;
  bool SaveFrmData() override;
  void LoadFrmData() override;

  // The choice of each phase, -1 while none is selected.
  std::array<int, kPhases> m_appearance{};
  std::array<std::array<int, kPhases>, kChoices> m_radioIds{};
  std::array<int*, kPhases> m_appearancePtrs{};

 private:
  void SetRadioIdList();
  void SetAppearancePtrArray();
  void ShowValues();
  void ReadValues();

  std::array<std::array<bool, kChoices>, kPhases> m_checks{};
};
