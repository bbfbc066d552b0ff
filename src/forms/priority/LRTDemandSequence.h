#pragma once

#include <QString>
#include <array>
#include <functional>

#include "forms/priority/LRTPagedForm.h"

class CVCopyFrom;

// What the two LRT influence action screens share: per step of the demand
// sequence (0 to 5) and LRT unit the influence an event exerts, the phase
// it works on and, per time set A to H, its period. Three steps and one
// time set are shown at a time. Rows of units without an LRT phase are
// disabled, unchecked and stored back as they were. The prepare and the
// advance screens differ only in the arrays of the steps they edit.
class CVLRTDemandSequence : public CVLRTPagedForm {
  Q_OBJECT
 public:
  static constexpr int kTemplateId = 271;
  static constexpr int kSteps = 6;
  static constexpr int kColumns = 3;  // steps a page
  static constexpr int kPages = 2;
  static constexpr int kTimeSets = 8;
  static constexpr int kFirstPageId = 3388;     // "0 - 2", then "3 - 5"
  static constexpr int kFirstTimeSetId = 2323;  // "A" to "H"
  static constexpr int kCopySetId = 2045;
  static constexpr int kFirstRowLabelId = 3061;
  static constexpr int kLegendId = 2446;
  static constexpr std::array<int, kColumns> kStepGroupIds = {3327, 3328, 3329};

  static int InfluenceId(int column, int row);
  static int PhaseListId(int column, int row);
  static int PeriodId(int column, int row);
  // The influences that work on a phase.
  static bool NeedsPhase(int influence);
  static bool IsInfluence(int influence);

  // Runs the Copy From dialog; tests answer it. The default runs it modally.
  using CopyFromRunner = std::function<int(CVCopyFrom& dialog)>;
  static void SetCopyFromRunner(CopyFromRunner runner);

  ~CVLRTDemandSequence() override;

  int PreparePrintPage(int page, bool requiredDataOnly) override;
  int PrintForm(QPainter* painter, const QRect& area, bool withValues, bool saveState) override;
  // A part each page of steps in each time set, in the order they print:
  // leaving the screen checks only the part shown.
  int FormPageCount() override { return kPages * kTimeSets; }
  void ShowFormPage(int page) override;
  QString FormPageName(int page) override;
  void LoadFrmData() override;

  // ---- the slots, public for the tests
  void OnTimeSetRadio() { ChangePage(kKeepSelection, kKeepSelection); }
  void OnStepPageRadio() { ChangePage(kKeepSelection, kKeepSelection); }
  void OnCopySet();

  int ShownPage() const { return m_nPage; }
  int ShownTimeSet() const { return m_nTimeSet; }
  // The working values of a step and unit (the period of a time set).
  std::uint8_t WorkingInfluence(int step, int unit) const;
  std::uint8_t WorkingPhase(int step, int unit) const;
  std::uint8_t WorkingPeriod(int step, int timeSet, int unit) const;

  // ---- the values the controls exchange with, per column of the page shown
  std::array<std::array<int, kUnits>, kColumns> m_influences{};
  std::array<std::array<int, kUnits>, kColumns> m_phaseIndexes{};  // 0 blank, k phase k - 1
  std::array<std::array<int, kUnits>, kColumns> m_periods{};
  int m_nPageRadio = 0;
  int m_nTimeSetRadio = 0;

 protected:
  // advance: the form edits the advance arrays of the steps, else the prepare arrays.
  CVLRTDemandSequence(bool advance, const char* className);

  bool IsLoaded() const override { return m_bLoaded && m_pLRTData; }
  void ReadControls() override;
  void CheckPage() override;
  void StorePage() override;
  void TakePage(int page, int timeSet) override;
  void ShowPage() override;
  void KeepPage() override;
  void WriteData() override;

 private:
  void SetSelections();

  const bool m_bAdvance;
  const char* const m_className;
  std::array<ByteArray, kSteps> m_workInfluences;
  std::array<ByteArray, kSteps> m_workPhases;
  std::array<std::array<ByteArray, kTimeSets>, kSteps> m_workPeriods;
  int m_nPage = 0;
  int m_nTimeSet = 0;
  int m_nPhases = 0;
  int m_nPrintPage = 0;
  bool m_bLoaded = false;
};

// "LRT Prepare Influence Actions" (form type 79).
class CVLRTDemandSequencePrepare : public CVLRTDemandSequence {
  Q_OBJECT
 public:
  static constexpr int kFormType = 79;
  CVLRTDemandSequencePrepare() : CVLRTDemandSequence(false, "CVLRTDemandSequencePrepare") {}
};

// "LRT Advance Influence Actions" (form type 80).
class CVLRTDemandSequenceAdvance : public CVLRTDemandSequence {
  Q_OBJECT
 public:
  static constexpr int kFormType = 80;
  CVLRTDemandSequenceAdvance() : CVLRTDemandSequence(true, "CVLRTDemandSequenceAdvance") {}
};
