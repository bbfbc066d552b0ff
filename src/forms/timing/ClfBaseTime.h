#pragma once

#include <QString>
#include <array>

#include "forms/framework/BaseFrm.h"

class CDClfPlans;

// "CLF - Base Time": the controller base date and base time of base-time
// cableless linking, the offset of each of the 16 plans and the handset
// range of those offsets. The plans themselves are edited on "CLF - Plan(s)".
class CVClfBaseTime : public CVBaseFrm {
 public:
  static constexpr int kFormType = 8;
  static constexpr int kTemplateId = 153;
  static constexpr int kPlans = 16;
  // Plans from here on need firmware KX512 issue 12.
  static constexpr int kFirstLaterPlan = 8;
  enum ControlIds {
    kBaseTimeId = 1252,
    kBaseDateId = 1273,
    kMinMinutesId = 1269,
    kMinSecondsId = 1270,
    kMaxMinutesId = 1271,
    kMaxSecondsId = 1272,
  };
  static int MinutesId(int plan) { return plan < kFirstLaterPlan ? 1253 + 2 * plan : 1274 + 2 * (plan - 8); }
  static int SecondsId(int plan) { return MinutesId(plan) + 1; }

  CVClfBaseTime();

  // The screen keeps what was typed until it is left or saved.
  void Undo() override;
  bool SaveFrmData() override;
  void LoadFrmData() override;

  QString m_strBaseTime;
  QString m_strBaseDate;
  std::array<int, kPlans> m_nMinutes{};
  std::array<int, kPlans> m_nSeconds{};
  int m_nMinMinutes = 0;
  int m_nMinSeconds = 0;
  int m_nMaxMinutes = 0;
  int m_nMaxSeconds = 0;
  CDClfPlans* m_pPlans = nullptr;

  // The base date after upper-casing and trimming, when it is one the
  // controller takes: "XX/XX/XX", "01/01/XX" or "01/01/" and a two-digit year.
  static bool IsValidBaseDate(const QString& date);

 private:
  void CheckBaseTime();
  void CheckBaseDate();
  void CheckPlanOffsets();
  void CheckHandsetRange();
  void StoreChanges();
};
