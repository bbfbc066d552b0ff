#pragma once

#include <QString>
#include <array>

#include "forms/framework/BaseFrm.h"
#include "forms/structure/PhasePages.h"

// The screen "Phase Type and Conditions" (form type 14): for each phase its
// title, type (the lamp sequence it uses), appearance and termination types,
// associated phase, the numbers of red, amber and green lamp drive outputs
// and the aspect driven on a hardware fail to flashing; and, site-wide,
// "Manual Output Allocation" (extra-low-voltage controllers) and "Improved GA
// Appearance". Sixteen phases a page; a page change checks nothing.
class CVPhaseTypeandCondition : public CVBaseFrm {
 public:
  static constexpr int kFormType = 14;
  static constexpr int kTemplateId = 158;
  static constexpr int kRows = PhasePages::kRows;
  static constexpr int kPhaseSlots = PhasePages::kPhaseSlots;
  static constexpr int kFirstPageId = 1630;   // "Phases A to P"
  static constexpr int kSecondPageId = 1631;  // "Phases Q to F2"
  static constexpr int kManualAllocationId = 1350;
  static constexpr int kImprovedGAId = 1351;
  static constexpr int kDriveOutputsHeadingId = 2707;
  static constexpr int kRedHeadingId = 2704;
  static constexpr int kAmberHeadingId = 2705;
  static constexpr int kGreenHeadingId = 2706;
  static constexpr int kFailFlashHeadingId = 2855;
  static constexpr int kLastRedScreen = 72;
  // A type entry of an index without a phase.
  static constexpr int kNoType = 255;
  // Fail flash choices.
  enum FailFlash { kFailFlashNone = 0, kFailFlashRed = 1, kFailFlashAmber = 2 };

  // The controls of page row r (0 to 15).
  static int RowLabelId(int row) { return row == 0 ? 1632 : 1846 + row; }
  static int TitleId(int row) { return row < 2 ? 1598 + row : 1599 + row; }
  static int TypeId(int row) { return row == 0 ? 1429 : 1431 + row; }
  static int AppearanceId(int row) { return row == 0 ? 1600 : 1614 + row; }
  static int TerminationId(int row);
  static int AssociatedPhaseId(int row) { return row < 12 ? 1487 + row : 1561 + 2 * (row - 12); }
  static int RedId(int row) { return 1633 + 3 * row; }
  static int AmberId(int row) { return 1634 + 3 * row; }
  static int GreenId(int row) { return 1635 + 3 * row; }
  static int FailFlashId(int row) { return 2839 + row; }

  CVPhaseTypeandCondition();

  int PrintForm(QPainter* painter, const QRect& area, bool withValues, bool saveState) override;
  int FormPageCount() override { return m_pages.PageCount(); }
  void ShowFormPage(int page) override;
  QString FormPageName(int page) override { return m_pages.PageName(page); }
  bool SaveFrmData() override;
  void LoadFrmData() override;
  void UpdateData(bool saving) override;
  // A click on either page button: the page chosen is shown, nothing is checked.
  void OnPageButton();
  // A click on "Manual Output Allocation": going back to automatic allocation asks first.
  void OnManualOutputAllocation();
  const PhasePages& Pages() const { return m_pages; }

  // The working values, entry n for phase index n.
  std::array<QString, kPhaseSlots> m_pTitles;
  std::array<int, kPhaseSlots> m_pTypes{};
  std::array<int, kPhaseSlots> m_pAppearances{};
  std::array<int, kPhaseSlots> m_pTerminations{};
  std::array<int, kPhaseSlots> m_pAssociatedPhases{};  // 0 none, n: phase index n - 1
  std::array<int, kPhaseSlots> m_pRedDriveLines{};
  std::array<int, kPhaseSlots> m_pAmberDriveLines{};
  std::array<int, kPhaseSlots> m_pGreenDriveLines{};
  std::array<int, kPhaseSlots> m_pFailFlash{};
  bool m_bManualAllocation = false;
  bool m_bImprovedGAAppearance = false;

 private:
  static void BuildTemplate(CVBaseFrm& form);
  void LoadPhase(int phase);
  void ApplyModel();
  void InitTypeCombos();
  void FillAssociatedPhaseCombo(int id);
  void FillTerminationCombo(int id);
  void ShowPage();
  void Register(int id);
  void Unregister(int id);
  bool IsLampSequence(int type) const;

  bool ValidateTitle(int phase);
  bool ValidateAppearance(int phase);
  bool ValidateTermination(int phase);
  bool ValidateAssociatedPhase(int phase);
  bool ValidateDriveCounts(int phase);
  bool ValidateDriveLineTotal();
  bool ValidateFailFlashOutputs();
  bool ValidateStandaloneCrossingPhaseTypes();
  bool ValidateStandAloneStreams();
  void WriteData();

  PhasePages m_pages;
  // The page holders of rows 0 to 15.
  std::array<QString, kRows> m_titles;
  std::array<int, kRows> m_types{};
  std::array<int, kRows> m_appearances{};
  std::array<int, kRows> m_terminations{};
  std::array<int, kRows> m_associatedPhases{};
  std::array<int, kRows> m_redDriveLines{};
  std::array<int, kRows> m_amberDriveLines{};
  std::array<int, kRows> m_greenDriveLines{};
  std::array<int, kRows> m_failFlash{};
};
