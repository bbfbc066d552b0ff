#pragma once

#include <cstdint>
#include <vector>

#include "forms/framework/BaseFrm.h"

class QCheckBox;

// The screen "Stage Internal Demands/Pedestrian Window Times" (form type 27):
// for every stage whether it is demanded at start-up, whether it is demanded
// when the controller leaves manual or fixed time mode, whether its
// unlatched demands start the maximum timers, whether it is an exceptional
// stage (firmware 47514 onwards) and its pedestrian window time. The
// controls are the only copy of the flags.
class CVInternalStageDemands : public CVBaseFrm {
 public:
  static constexpr int kFormType = 27;
  static constexpr int kTemplateId = 174;
  static constexpr int kStageSlots = 32;

  // The controls of stage n.
  static int StartUpId(int stage) { return 1913 + stage; }
  static int LeavingManualId(int stage) { return 1945 + stage; }
  static int UnlatchedMaxId(int stage) { return 1977 + stage; }
  static int WindowTimeId(int stage) { return 2009 + stage; }
  static int ExceptionalId(int stage) { return 2041 + stage; }

  CVInternalStageDemands();

  int PreparePrintPage(int page, bool requiredDataOnly) override;
  void Undo() override;
  bool SaveFrmData() override;
  void LoadFrmData() override;

 private:
  static void BuildTemplate(CVBaseFrm& form);
  void SetControls();
  QCheckBox* Box(int id) const;

  // The window times read from the boxes by the last check.
  std::vector<std::uint8_t> m_windowTimes;
};
