#pragma once

#include <QString>
#include <array>

#include "forms/framework/BaseFrm.h"
#include "forms/structure/PhasePages.h"

// The screen "Phase Starting and Leaving Periods" (form type 16): for each
// phase the starting period (its red/amber time, whole seconds) and the
// leaving periods of leaving sets A to H (seconds and tenths, 0.2 s steps).
// Sixteen phases a page; the page being left is checked first.
class CVPhaseTimesLeaving : public CVBaseFrm {
 public:
  static constexpr int kFormType = 16;
  static constexpr int kTemplateId = 160;
  static constexpr int kRows = PhasePages::kRows;
  static constexpr int kPhaseSlots = PhasePages::kPhaseSlots;
  static constexpr int kSets = 8;
  static constexpr int kFirstPageId = 1345;   // "Phases A to P"
  static constexpr int kSecondPageId = 1346;  // "Phases Q to F2"

  // The controls of page row r (0 to 15) and leaving set s (0 to 7, A to H).
  static int RowLabelId(int row) { return 1779 + row; }
  static int StartingId(int row) { return row == 0 ? 1403 : 1498 + row; }
  static int LeavingId(int row, int set) {
    return row == 0 && set == 0 ? 1606 : (set == 0 ? 1605 : 1606 + set) + 10 * row;
  }

  CVPhaseTimesLeaving();

  int PrintForm(QPainter* painter, const QRect& area, bool withValues, bool saveState) override;
  int FormPageCount() override { return m_pages.PageCount(); }
  void ShowFormPage(int page) override;
  QString FormPageName(int page) override { return m_pages.PageName(page); }
  void Undo() override;
  bool SaveFrmData() override;
  void LoadFrmData() override;
  // A click on either page button.
  void OnPageButton();
  const PhasePages& Pages() const { return m_pages; }

  // The working values, entry n for phase index n (leaving periods 8n + s).
  std::array<int, kPhaseSlots> m_pStartingTimes{};
  std::array<QString, kPhaseSlots * kSets> m_pLeavingTimes;

 private:
  static void BuildTemplate(CVBaseFrm& form);
  void ShowPage();
  bool ValidateStartingTime(int phase);
  bool ValidateLeavingTimes(int phase);
  bool ValidatePhase(int phase);
  void WriteData();

  PhasePages m_pages;
  // The page holders of rows 0 to 15.
  std::array<int, kRows> m_startingTimes{};
  std::array<QString, kRows * kSets> m_leavingTimes;
};
