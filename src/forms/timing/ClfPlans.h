#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "forms/framework/BaseFrm.h"

class CDClfPlans;
class CDClfInfluenceSets;
class CVCopyFrom;

// "CLF - Plan(s)": the cableless linking plans and the influence sets they
// use. The screen shows one plan and one influence set at a time, moved
// between with the two spin controls; every edit is kept in a working copy
// of all 16 plans and sets, which is checked and stored as a whole when the
// screen is saved. A blank box holds INT_MAX; a blank group is stored as 255.
class CVClfPlans : public CVBaseFrm {
 public:
  static constexpr int kFormType = 9;
  static constexpr int kTemplateId = 152;
  static constexpr int kPlans = 16;
  static constexpr int kSets = 16;
  static constexpr int kGroups = 32;
  // Firmware older than KX512 issue 12 has only the first eight plans and sets.
  static constexpr int kOlderFirmwarePlans = 8;
  enum ControlIds {
    kPlanId = 1272,
    kPlanSpinId = 2287,
    kCopyPlanId = 1868,
    kSetId = 1273,
    kSetSpinId = 2288,
    kCopySetId = 1869,
    kEntryId = 1298,
    kExitId = 1299,
    kCycleId = 1325,
    kMinId = 2395,
    kMaxId = 2396,
    kSmoothGroupId = 3074,
    kSlowLabelId = 3075,
    kSlowId = 3072,
    kFastLabelId = 3076,
    kFastId = 3073,
    kLegendId = 2446,
  };
  // The three boxes of a group's row: offset, influence and related stage.
  static int OffsetId(int group) {
    if (group < 8) return 1274 + 3 * group;
    if (group < 16) return 1301 + 3 * (group - 8);
    return 1326 + 3 * (group - 16);
  }
  static int InfluenceId(int group) { return OffsetId(group) + 1; }
  static int StageId(int group) { return OffsetId(group) + 2; }

  CVClfPlans();

  int PreparePrintPage(int page, bool requiredDataOnly) override;
  int PrintForm(QPainter* painter, const QRect& area, bool withValues, bool saveState) override;
  // A part a plan, shown with its influence set as printing shows it.
  int FormPageCount() override { return PlanCount(); }
  void ShowFormPage(int page) override;
  QString FormPageName(int page) override;
  bool SaveFrmData() override;
  void LoadFrmData() override;

  // The handlers of the two number boxes and the two Copy From buttons.
  void OnPlanChange();
  void OnSetChange();
  void OnCopyFromPlan();
  void OnCopyFromSet();

  // Runs the Copy From dialog; tests answer it. The default runs it modally.
  using CopyFromRunner = std::function<int(CVCopyFrom& dialog)>;
  static void SetCopyFromRunner(CopyFromRunner runner);

  // The plans shown and printed: 8 with firmware older than KX512 issue 12, else 16.
  static int PlanCount();
  // Smoothing factors exist without non-base-time CLF on a Murv from KX512
  // issue 28, or on any controller from firmware 47514 issue 6.
  static bool IsSmoothingAvailable();

  // ---- the working copy
  using Groups = std::array<int, kGroups>;
  std::array<Groups, kPlans> m_offsets{};
  std::array<Groups, kSets> m_influences{};
  std::array<Groups, kSets> m_stages{};
  std::array<int, kPlans> m_set{};
  std::array<int, kPlans> m_entry{};
  std::array<int, kPlans> m_exit{};
  std::array<int, kPlans> m_cycle{};
  std::array<int, kPlans> m_slow{};
  std::array<int, kPlans> m_fast{};
  int m_groupOffsetMin = 0;
  int m_groupOffsetMax = 0;

  std::uint8_t m_nCurrentPlan = 0;
  std::uint8_t m_nCurrentSet = 0;
  bool m_bSmoothing = false;
  int m_nPrintPlan = 0;
  CDClfPlans* m_pPlans = nullptr;
  CDClfInfluenceSets* m_pSets = nullptr;

  // ---- the values the controls exchange with
  int m_nPlanField = 0;
  int m_nSetField = 0;
  int m_nEntryField = 0;
  int m_nExitField = 0;
  int m_nCycleField = 0;
  int m_nSlowField = 0;
  int m_nFastField = 0;
  int m_nMinField = 0;
  int m_nMaxField = 0;
  Groups m_offsetFields{};
  Groups m_influenceFields{};
  Groups m_stageFields{};

 private:
  // The shown plan and set into the working copy of the current plan and set.
  void KeepShownPlanAndSet();
  void ShowPlan(int plan);
  void ShowSet(int set);
  // Puts the members into the controls without running the change handlers.
  void Refresh();
  // Appends the block of a plan's or set's errors; false when there was one.
  bool ValidatePlan(int plan);
  bool ValidateSet(int set);
  bool ValidateHandsetRange();
  void WarnOfSetAboveOlderFirmwareLimit();
  // The end of a plan or set change: the text, then the Errors window.
  void ReportChange(bool valid);
  void StorePlans();
  void StoreSets();
  // A chosen number from the Copy From dialog; -1 when cancelled.
  int AskCopySource(int labelId);

  bool m_bRefreshing = false;
  QStringList m_blocks;
};
