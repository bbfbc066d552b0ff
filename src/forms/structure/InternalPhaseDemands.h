#pragma once

#include "forms/framework/BaseFrm.h"

class QCheckBox;
class QComboBox;

// The screen "Phase Internal/Revertive Demands" (form type 26): for every
// phase whether it is demanded at start-up, whether it is demanded when the
// controller leaves manual or fixed time mode, whether its unlatched demands
// start its maximum timers, and which phase, if any, it demands revertively.
// The controls are the only copy of the values; nothing is checked.
class CVInternalPhaseDemands : public CVBaseFrm {
 public:
  static constexpr int kFormType = 26;
  static constexpr int kTemplateId = 173;
  static constexpr int kPhaseSlots = 32;
  static constexpr int kNoRevertiveDemand = 255;

  // The controls of phase index n.
  static int StartUpId(int phase) { return phase < 16 ? 1879 + phase : 2007 + phase - 16; }
  static int LeavingManualId(int phase) { return 2023 + phase; }
  static int UnlatchedMaxId(int phase) { return 2055 + phase; }
  static int RevertiveId(int phase) { return phase == 0 ? 1912 : 2086 + phase; }

  CVInternalPhaseDemands();

  void Undo() override;
  bool SaveFrmData() override;
  void LoadFrmData() override;

 private:
  static void BuildTemplate(CVBaseFrm& form);
  void FillRevertiveLists();
  void SetControls();
  QCheckBox* Box(int id) const;
  QComboBox* List(int phase) const;
};
