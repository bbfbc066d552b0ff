#pragma once

#include <QString>
#include <array>
#include <functional>

#include "forms/priority/LRTPagedForm.h"

class CVSelectLrtUnits;

// "LRT General" (form type 76): the 16 light rail units, each with the
// phase it serves (a unit without one is not configured, and the other LRT
// screens leave its rows alone), its revertive flags, the units it inhibits
// and its event monitoring counters. A row of a unit without a phase is
// disabled but keeps its values, which are stored with it.
class CVLRTGeneral : public CVLRTPagedForm {
  Q_OBJECT
 public:
  static constexpr int kFormType = 76;
  static constexpr int kTemplateId = 267;
  // The screens whose rows follow the units' phases; a changed phase asks for their revisit.
  static constexpr std::array<std::uint16_t, 4> kFollowingScreens = {77, 78, 79, 80};

  static int PhaseListId(int row) { return 2962 + row; }
  static int ContExtId(int row) { return row == 0 ? 2960 : 2977 + 3 * row; }
  static int PhaseDemId(int row) { return 2978 + 3 * row; }
  static int LRTRequestId(int row) { return 2979 + 3 * row; }
  static int InhibitId(int row) { return 2251 + row; }
  static int CountUpId(int row) { return 3286 + row; }
  static int CountDownId(int row) { return 3318 + row; }
  static int ThresholdId(int row) { return 3334 + row; }
  static int AutoResetId(int row) { return 3025 + row; }

  // Opens the unit picker and answers its result (tests answer in its place); an empty function restores
  // exec().
  using PickerRunner = std::function<int(CVSelectLrtUnits& picker)>;
  static void SetPickerRunner(PickerRunner runner);

  CVLRTGeneral();
  ~CVLRTGeneral() override;

  int PreparePrintPage(int page, bool requiredDataOnly) override;
  int PrintForm(QPainter* painter, const QRect& area, bool withValues, bool saveState) override;
  void LoadFrmData() override;

  // ---- the slots, public for the tests
  void OnLrtPhaseChange(int row);
  void OnInhibitUnitsFocus(int unit);

  // The working copy, 16 entries each.
  struct Units {
    ByteArray phases, contExts, phaseDems, lrtRequests;
    UIntArray inhibits;
    ByteArray countUp, countDown, threshold, autoReset;
  };
  const Units& Working() const { return m_work; }

  // ---- the values the controls exchange with
  std::array<int, kUnits> m_phaseIndexes{};  // 0 blank, k phase k - 1
  std::array<bool, kUnits> m_contExts{};
  std::array<bool, kUnits> m_phaseDems{};
  std::array<bool, kUnits> m_lrtRequests{};
  std::array<QString, kUnits> m_inhibits;
  std::array<int, kUnits> m_countUp{};
  std::array<int, kUnits> m_countDown{};
  std::array<int, kUnits> m_threshold{};
  std::array<bool, kUnits> m_autoReset{};

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void ReadControls() override;
  void CheckPage() override;
  void StorePage() override;
  void TakePage(int, int) override {}  // one page holds every unit
  void ShowPage() override;
  void KeepPage() override;
  void WriteData() override;

 private:
  void EnableUnitRow(int row, bool enable);

  Units m_work;
  int m_nPhases = 0;
};
