#pragma once

#include <array>
#include <cstdint>

#include "datamodel/ConfigItem.h"
#include "forms/framework/BaseFrm.h"

class CDPhaseDelays;
class QComboBox;

// The screen "Phase Delays" (form type 28): up to 120 delays, each holding
// back the start of a phase by some seconds when the controller changes
// from one given stage to another, shown 30 a page. Before KX512 issue 4
// only the first two pages can be reached. Changing the page checks and
// stores the page shown.
class CVPhaseDelays : public CVBaseFrm {
 public:
  static constexpr int kFormType = 28;
  static constexpr int kTemplateId = 175;
  static constexpr int kDelays = 120;
  static constexpr int kRows = 30;  // a page
  static constexpr int kPages = 4;
  static constexpr int kNone = 255;  // no phase, no stage

  // The controls of page row r (0 to 29) and the page buttons.
  static int NumberId(int row);
  static int PhaseId(int row);
  static int FromStageId(int row);
  static int ToStageId(int row);
  static int SecondsId(int row);
  static int PageButtonId(int page) { return 2010 + page; }

  CVPhaseDelays();

  int FormPageCount() override { return m_nPageCount; }
  void ShowFormPage(int page) override;
  QString FormPageName(int page) override;
  int PreparePrintPage(int page, bool requiredDataOnly) override;
  // Shows the page asked for from the working copy (nothing is checked or
  // stored) and prints it; non-zero while a further page follows.
  int PrintForm(QPainter* painter, const QRect& area, bool withValues, bool saveState) override;
  void Undo() override;
  bool SaveFrmData() override;
  void LoadFrmData() override;

  int Page() const { return m_nPage; }
  int PageCount() const { return m_nPageCount; }

 private:
  static void BuildTemplate(CVBaseFrm& form);
  QComboBox* PhaseList(int row) const;
  void FillPhaseLists();
  // The working copy's entries of the page shown into the row members and the controls.
  void ShowPage();
  // Checks each row of the page shown, taking what passes into the working copy.
  void CheckPage();
  void CheckRow(int row);
  void WriteBack();
  void OnPageButton(int page);
  void CheckPageButton();

  // The working copy of the four stored arrays.
  ByteArray m_phases;
  ByteArray m_fromStages;
  ByteArray m_toStages;
  ByteArray m_seconds;
  // The rows of the page shown; blank number boxes read as INT_MAX.
  std::array<int, kRows> m_rowNumbers{};
  std::array<int, kRows> m_phaseChoices{};
  std::array<int, kRows> m_fromValues{};
  std::array<int, kRows> m_toValues{};
  std::array<int, kRows> m_secondValues{};

  int m_nPage = 0;
  int m_nPageCount = 2;
  int m_nPrintPage = 0;
  int m_nStages = 0;
  CDPhaseDelays* m_pDelays = nullptr;
};
