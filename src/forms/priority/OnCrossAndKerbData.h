#pragma once

#include <QString>
#include <array>

#include "forms/framework/BaseFrm.h"
#include "forms/structure/PhasePages.h"

class CDInputsOutputs;

// "Phase - On Crossing and Kerbside Detector Definitions" (form type 60):
// for every phase up to four on-crossing and four kerbside detector input
// names, shown and stored in capitals. Storing carries each change to the
// I/O lines: a new name takes a free input line, a changed name renames its
// line and a cleared one frees it; a name that finds no line is not stored.
// Sixteen phases a page; the names of the page being left are checked first.
class CVOnCrossAndKerbData : public CVBaseFrm {
 public:
  static constexpr int kFormType = 60;
  static constexpr int kTemplateId = 222;
  static constexpr int kRows = PhasePages::kRows;
  static constexpr int kPhaseSlots = PhasePages::kPhaseSlots;
  static constexpr int kPositions = 4;
  static constexpr int kFirstPageId = 2690;   // "Phases A to P"
  static constexpr int kSecondPageId = 2691;  // "Phases Q to F2"
  // Usages of the names on the I/O lines.
  static constexpr int kKerbsideUsage = 11;
  static constexpr int kOnCrossingUsage = 12;

  static int RowLabelId(int row) { return 2546 + row; }
  static int OnCrossId(int row, int position) { return 2562 + 16 * position + row; }
  static int KerbsideId(int row, int position) { return 2626 + 16 * position + row; }
  // The I/O line name of an on-crossing name (see CrossingLineName).
  static QString StripDetectorName(const QString& name);

  CVOnCrossAndKerbData();

  int PreparePrintPage(int page, bool requiredDataOnly) override;
  int PrintForm(QPainter* painter, const QRect& area, bool withValues, bool saveState) override;
  int FormPageCount() override { return m_pages.PageCount(); }
  void ShowFormPage(int page) override;
  QString FormPageName(int page) override { return m_pages.PageName(page); }
  void Undo() override { LoadFrmData(); }
  bool SaveFrmData() override;
  void LoadFrmData() override;
  // A click on either page button.
  void OnPageButton();
  const PhasePages& Pages() const { return m_pages; }

  // The working names, entry 4n + p for position p of phase index n.
  std::array<QString, kPhaseSlots * kPositions> m_pOnCross;
  std::array<QString, kPhaseSlots * kPositions> m_pKerbside;

 private:
  static void BuildTemplate(CVBaseFrm& form);
  void ShowPage();
  // The controls of the page shown into the working names, in capitals.
  void GetPageData();
  // The working names of the page shown in capitals.
  void CapitalisePage();
  bool ValidateDetectorNames(int phase);
  // Carries the names to the I/O lines and the phases; false, with the error
  // text naming the names that got no line, when any found none.
  bool WriteData();

  PhasePages m_pages;
  std::array<QString, kRows * kPositions> m_onCross;
  std::array<QString, kRows * kPositions> m_kerbside;
  CDInputsOutputs* m_pIO = nullptr;
};
