#pragma once

#include <QString>
#include <array>
#include <functional>

#include "forms/priority/LRTPagedForm.h"

class CVCopyFrom;

// "LRT Timing Data" (form type 77): per LRT time set A to H and unit the
// delays of the unit's five events and five periods, one time set shown at
// a time. Rows of units without an LRT phase are disabled and not checked.
class CVLRTTimingData : public CVLRTPagedForm {
  Q_OBJECT
 public:
  static constexpr int kFormType = 77;
  static constexpr int kTemplateId = 268;
  static constexpr int kTimeSets = 8;
  static constexpr int kColumns = 10;
  static constexpr int kFirstTimeSetId = 2323;  // the radio buttons A to H
  static constexpr int kCopySetId = 2045;

  static int BoxId(int column, int row);

  // Runs the Copy From dialog; tests answer it. The default runs it modally.
  using CopyFromRunner = std::function<int(CVCopyFrom& dialog)>;
  static void SetCopyFromRunner(CopyFromRunner runner);

  CVLRTTimingData();
  ~CVLRTTimingData() override;

  int PreparePrintPage(int page, bool requiredDataOnly) override;
  int PrintForm(QPainter* painter, const QRect& area, bool withValues, bool saveState) override;
  // A part a time set: leaving the screen checks only the time set shown.
  int FormPageCount() override { return kTimeSets; }
  void ShowFormPage(int page) override;
  QString FormPageName(int page) override;
  void LoadFrmData() override;

  // ---- the slots, public for the tests
  void OnTimeSetRadio();
  void OnCopySet();

  int ShownTimeSet() const { return m_nTimeSet; }
  // The working value of a column, time set and unit.
  std::uint8_t Working(int column, int timeSet, int unit) const;

  // ---- the values the controls exchange with
  std::array<std::array<int, kUnits>, kColumns> m_values{};
  int m_nTimeSetRadio = 0;

 protected:
  bool IsLoaded() const override;
  void ReadControls() override;
  void CheckPage() override;
  void StorePage() override;
  void TakePage(int page, int timeSet) override;
  void ShowPage() override;
  void KeepPage() override;
  void WriteData() override;

 private:
  void TickTimeSet(int timeSet);
  // The data object's array of a column.
  static ByteArray& StoredArray(class CDLRTTimeSet& set, int column);

  // [time set][column]: 16 entries each
  std::array<std::array<ByteArray, kColumns>, kTimeSets> m_work;
  int m_nTimeSet = 0;
  int m_nPrintPage = 0;
  bool m_bLoaded = false;
};
