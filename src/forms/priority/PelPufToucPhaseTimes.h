#pragma once

#include <QString>
#include <array>

#include "forms/framework/BaseFrm.h"
#include "forms/structure/PhasePages.h"

class CDPhaseCom;
class CDSiteData;

// "Phase - Pelican, Puffin and Toucan Times" (form type 62): for every phase
// the crossing times PDD, PDX (seconds and tenths), CMX, CDY 0, CDY 1 and
// CRD, checked against the pedestrian handset range limits common to all
// phases; those limits; and the site's two audible/tactile drive channels.
// A time of 0 is always accepted. Sixteen phases a page; the page being
// left is checked first. Before KX512 issue 6 the times and limits are
// shown but cannot be changed.
class CVPelPufToucPhaseTimes : public CVBaseFrm {
 public:
  static constexpr int kFormType = 62;
  static constexpr int kTemplateId = 226;
  static constexpr int kRows = PhasePages::kRows;
  static constexpr int kPhaseSlots = PhasePages::kPhaseSlots;
  static constexpr int kFirstPageId = 1601;   // "Phases A to P"
  static constexpr int kSecondPageId = 1602;  // "Phases Q to F2"
  static constexpr int kChannel1Id = 1350;
  static constexpr int kChannel2Id = 1351;
  // The time columns, in the order of their control ids.
  enum Time { kPDD, kPDX, kCMX, kCDY0, kCDY1, kCRD, kTimes };
  // The handset range limits (CDY 0 and CDY 1 share one pair).
  enum Range { kRangePDD, kRangePDX, kRangeCMX, kRangeCDY, kRangeCRD, kRanges };

  static int RowLabelId(int row) { return row == 0 ? 1603 : 1763 + row; }
  static int TimeId(Time time, int row) { return 2509 + 16 * time + row; }
  static int MinId(Range range) { return range == kRangeCRD ? 2615 : 2605 + 2 * range; }
  static int MaxId(Range range) { return MinId(range) + 1; }

  CVPelPufToucPhaseTimes();

  int PrintForm(QPainter* painter, const QRect& area, bool withValues, bool saveState) override;
  int FormPageCount() override { return m_pages.PageCount(); }
  void ShowFormPage(int page) override;
  QString FormPageName(int page) override { return m_pages.PageName(page); }
  bool SaveFrmData() override;
  void LoadFrmData() override;
  // A click on either page button.
  void OnPageButton();
  const PhasePages& Pages() const { return m_pages; }

  // The working values, entry n for phase index n; m_pTimes[kPDX] is unused,
  // the PDX times are texts "seconds.tenths".
  std::array<std::array<int, kPhaseSlots>, kTimes> m_pTimes{};
  std::array<QString, kPhaseSlots> m_pPDX;
  // The limits; the PDX entries of the integer pairs are unused.
  std::array<int, kRanges> m_minimums{};
  std::array<int, kRanges> m_maximums{};
  QString m_minPDX;
  QString m_maxPDX;
  bool m_channel1 = false;
  bool m_channel2 = false;

 private:
  static void BuildTemplate(CVBaseFrm& form);
  void ShowPage();
  void EnableChannels();
  bool ValidateHandsetRanges();
  // One time of one phase index against its limits; false, with the
  // message added, when outside.
  bool ValidateTime(Time time, int phase);
  bool ValidatePDXTime(int phase);
  bool ValidatePhase(int phase);
  // The PDX texts as the checks tidied them, into the boxes that show them.
  void ShowTidiedPDX();
  void WriteData();
  void WriteLimits();

  PhasePages m_pages;
  // The page holders of rows 0 to 15.
  std::array<std::array<int, kRows>, kTimes> m_times{};
  std::array<QString, kRows> m_pdx;
  CDPhaseCom* m_pPhaseCom = nullptr;
  CDSiteData* m_pSite = nullptr;
};
