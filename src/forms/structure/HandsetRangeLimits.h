#pragma once

#include "datamodel/InterGreenRanges.h"
#include "forms/controls/GridContainer.h"
#include "forms/structure/GridForm.h"

// The screen "Intergreen Handset Limits" (form type 30): the HIGH limit of
// handset changes of intergreens and a limit for each pair of phases (from
// phase = row, to phase = column; blank = 0). "Copy Intergreen Values" fills
// the grid from the intergreen times.
class CVHandsetRangeLimits : public CVGridForm {
 public:
  static constexpr int kFormType = 30;
  static constexpr int kTemplateId = 168;
  static constexpr int kHighLimitId = 2286;
  static constexpr int kCopyIntergreensId = 2045;
  static constexpr int kGridTopInset = 100;
  static constexpr unsigned kMaxHighLimit = static_cast<unsigned>(CDInterGreenRanges::kHighLimitRange.high);

  CVHandsetRangeLimits();

  bool SaveFrmData() override;
  void LoadFrmData() override;

  // "Copy Intergreen Values": after the engineer agrees, the grid shows the intergreen times.
  void OnCopyIntergreens();

  unsigned m_nHighLimit = 0;  // the HIGH box
  int m_nPhases = 0;          // phases (real and dummy) when the form was built
  bool m_bDiagonalBlocked = false;

 private:
  static void BuildTemplate(CVBaseFrm& form);
  void BlockDiagonal();
};
