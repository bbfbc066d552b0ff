#pragma once

#include <QString>
#include <array>
#include <functional>

#include "forms/controls/GridContainer.h"
#include "forms/framework/BaseFrm.h"

class CDLRTData;
class CVCopyFrom;

// "LRT Compensation Times" (form type 81): per LRT time set A to H a grid of
// compensation times, one row per LRT unit and one column per phase, one
// time set shown at a time. The grids are the working copy: validation
// stores all eight. Rows of units without an LRT phase read "Not
// Configured" but stay editable.
class CVLRTCompensationTimes : public CVBaseFrm {
  Q_OBJECT
 public:
  static constexpr int kFormType = 81;
  static constexpr int kTemplateId = 273;
  static constexpr int kTimeSets = 8;
  static constexpr int kUnits = 16;
  static constexpr unsigned kLRTFacility = 18;
  static constexpr int kFirstTimeSetId = 2323;  // the radio buttons A to H
  static constexpr int kCopySetId = 2045;
  // The grids keep this far below the top of the form.
  static constexpr int kGridTop = 110;
  // Our own ids of the grids of time sets B to H (A's grid has the grid's own id).
  static constexpr int kFirstExtraGridId = 2451;

  // Runs the Copy From dialog; tests answer it. The default runs it modally.
  using CopyFromRunner = std::function<int(CVCopyFrom& dialog)>;
  static void SetCopyFromRunner(CopyFromRunner runner);

  CVLRTCompensationTimes();
  ~CVLRTCompensationTimes() override;

  int PreparePrintPage(int page, bool requiredDataOnly) override;
  // Prints the time set of the page from its grid: the controls, then the grid.
  int PrintForm(QPainter* painter, const QRect& area, bool withValues, bool saveState) override;
  // A part a time set: its grid is shown, and so judged, only while the time set is.
  int FormPageCount() override { return kTimeSets; }
  void ShowFormPage(int page) override;
  QString FormPageName(int page) override;
  void Resize(unsigned type, int cx, int cy) override;
  void Undo() override;
  bool SaveFrmData() override;
  void LoadFrmData() override;

  // Shows time set n once an entry being made in the grid shown is accepted;
  // false, with the time set shown kept and the Errors window shown, when it is not.
  bool ChangePage(int timeSet);
  void OnCopySet();

  int ShownTimeSet() const { return m_nTimeSet; }
  CVGridContainer* Grid(int timeSet) const { return m_grids[static_cast<std::size_t>(timeSet)]; }

 private:
  void BuildGrids();
  void DeleteGrids();
  void TickTimeSet(int timeSet);
  // The time set's grid shown, the one shown before hidden; nothing checked.
  void ShowTimeSet(int timeSet);
  void WriteData();

  CDLRTData* m_pLRTData = nullptr;
  int m_nTimeSet = 0;
  int m_nColumns = 0;  // the phases when the form was built
  int m_nPrintPage = 0;
  bool m_bLoaded = false;
  std::array<CVGridContainer*, kTimeSets> m_grids{};
};
