#pragma once

#include <array>

#include "forms/framework/BaseFrm.h"

class CDSpecialWeeks;

// "Holiday Clock - Special Holiday Periods": up to 32 holiday periods of the
// holiday clock, each from a start date to an end date (both included). A
// period with both dates empty is not in use. The periods are edited only
// with firmware KX512 issue 9 or later.
class CVSpecialWeeks : public CVBaseFrm {
 public:
  static constexpr int kFormType = 65;
  static constexpr int kTemplateId = 230;
  static constexpr int kPeriods = 32;

  // The two edits of a period (0 to 31).
  static int StartId(int period);
  static int EndId(int period) { return 2523 + period; }

  CVSpecialWeeks();

  void Undo() override;
  bool SaveFrmData() override;
  void LoadFrmData() override;

  CDSpecialWeeks* m_pSpecialWeeks = nullptr;
  std::array<QString, kPeriods> m_starts;
  std::array<QString, kPeriods> m_ends;

 private:
  // One message per failing period; true when none failed.
  bool ValidateSpecialWeeks();
  // The message of the first rule the period breaks; 0 when it passes.
  void WriteSpecialWeeks();
};
