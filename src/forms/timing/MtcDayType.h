#pragma once

#include <array>

#include "forms/framework/BaseFrm.h"

class CDMtc;

// "MTC - Day Type": the 16 day types of the master time clock, each the
// days of the week on which it applies. A day type that a timed timetable
// entry names cannot be left without a day.
class CVMtcDayType : public CVBaseFrm {
 public:
  static constexpr int kFormType = 7;
  static constexpr int kTemplateId = 151;
  static constexpr int kDayTypes = 16;
  static constexpr int kWeekdays = 7;  // Monday to Sunday

  static int BoxId(int dayType, int weekday) { return 1190 + dayType * kWeekdays + weekday; }

  CVMtcDayType();

  void Undo() override;
  bool SaveFrmData() override;
  void LoadFrmData() override;

  CDMtc* m_pMtc = nullptr;
  // Box of day type d and weekday w at d * 7 + w.
  std::array<bool, kDayTypes * kWeekdays> m_days{};

 private:
  void ReadDayTypes();
  bool ValidateDayTypes();
  void WriteDayTypes();
};
