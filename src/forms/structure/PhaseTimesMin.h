#pragma once

#include <QString>
#include <array>

#include "forms/framework/BaseFrm.h"
#include "forms/structure/PhasePages.h"

// The screen "Phase Minimums, Maximums, Extensions, Ped Leaving Periods"
// (form type 15): for each phase the minimum green (checked against the
// phase's handset range limits), the minimum pedestrian clearance, the
// vehicle extension in seconds and tenths (0.2 s steps), the maximum greens
// of sets A to H and the "Pre-timed" maximum flag (firmware KX512 issue 6
// on). Sixteen phases a page; the page being left is checked first.
class CVPhaseTimesMin : public CVBaseFrm {
 public:
  static constexpr int kFormType = 15;
  static constexpr int kTemplateId = 159;
  static constexpr int kRows = PhasePages::kRows;
  static constexpr int kPhaseSlots = PhasePages::kPhaseSlots;
  static constexpr int kSets = 8;
  static constexpr int kFirstPageId = 1601;   // "Phases A to P"
  static constexpr int kSecondPageId = 1602;  // "Phases Q to F2"

  // The controls of page row r (0 to 15) and maximum set s (0 to 7, A to H).
  static int RowLabelId(int row) { return row == 0 ? 1603 : 1763 + row; }
  static int MinGreenId(int row) { return 1604 + 10 * row; }
  static int PedClearanceId(int row) { return row == 0 ? 1605 : 1606 + 10 * row; }
  static int ExtensionId(int row) { return 1795 + row; }
  static int MaxGreenId(int row, int set);
  static int PreTimedId(int row) { return row < 6 ? 1350 + row : 1351 + row; }

  CVPhaseTimesMin();

  int PrintForm(QPainter* painter, const QRect& area, bool withValues, bool saveState) override;
  int FormPageCount() override { return m_pages.PageCount(); }
  void ShowFormPage(int page) override;
  QString FormPageName(int page) override { return m_pages.PageName(page); }
  bool SaveFrmData() override;
  void LoadFrmData() override;
  // A click on either page button.
  void OnPageButton();
  const PhasePages& Pages() const { return m_pages; }

  // The working values, entry n for phase index n (maximums 8n + s).
  std::array<int, kPhaseSlots> m_pMinGreens{};
  std::array<int, kPhaseSlots> m_pPedClearances{};
  std::array<QString, kPhaseSlots> m_pExtensions;
  std::array<int, kPhaseSlots * kSets> m_pMaxGreens{};
  std::array<bool, kPhaseSlots> m_pPreTimedMax{};

 private:
  static void BuildTemplate(CVBaseFrm& form);
  void ShowPage();
  bool ValidateMinGreen(int phase);
  bool ValidatePedClearance(int phase);
  bool ValidateExtension(int phase);
  bool ValidateMaxGreens(int phase);
  bool ValidatePhase(int phase);
  void WriteData();

  PhasePages m_pages;
  // The page holders of rows 0 to 15.
  std::array<int, kRows> m_minGreens{};
  std::array<int, kRows> m_pedClearances{};
  std::array<QString, kRows> m_extensions;
  std::array<int, kRows * kSets> m_maxGreens{};
  std::array<bool, kRows> m_preTimed{};
};
