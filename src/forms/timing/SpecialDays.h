#pragma once

#include <array>

#include "forms/framework/BaseFrm.h"

class CDSpecialDays;

// "Holiday Clock - Special Days": up to 64 dates of the holiday clock, each
// with the day type code that applies on it. A date may leave its year open
// ("25/12/xxxx") to recur every year; an entry without a date has day type
// 255. The entries are edited only with firmware KX512 issue 9 or later.
class CVSpecialDays : public CVBaseFrm {
 public:
  static constexpr int kFormType = 64;
  static constexpr int kTemplateId = 229;
  static constexpr int kEntries = 64;

  // The two edits of an entry (0 to 63).
  static int DateId(int entry);
  static int DayTypeId(int entry);

  CVSpecialDays();

  void Undo() override;
  bool SaveFrmData() override;
  void LoadFrmData() override;

  CDSpecialDays* m_pSpecialDays = nullptr;
  std::array<QString, kEntries> m_dates;
  std::array<int, kEntries> m_dayTypes{};

 private:
  // One message per failing entry; true when none failed.
  bool ValidateSpecialDays();
  void WriteSpecialDays();
};
