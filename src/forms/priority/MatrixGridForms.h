#pragma once

#include "datamodel/32X32Array.h"
#include "forms/structure/GridForm.h"

class CDLRTData;

// What the four matrix grid screens of the priority, speed and light rail
// facilities share: one byte matrix shown as a grid of clickable cells on the
// grid forms' template, a blank cell for 0 and a set cell for a value; the
// rows differing between the changed ones are stored, and only while the
// screen's facility is enabled.
class CVMatrixGridForm : public CVGridForm {
 public:
  // What tells the screens apart.
  struct Description {
    int defaultType;       // of a new cell
    int rowHeaderStyle;    // the columns are always phases
    int colTitleId;        // above the grid
    int rowTitleId;        // left of the grid
    bool diagonalBlocked;  // a phase's own cell cannot be chosen
    unsigned facility;     // CheckFacilityEnabled's kind that allows storing
    bool quietInit;        // the site's quiet initialisation locks the grid
    bool endEdit;          // a cell being edited is ended before storing
  };

  CVMatrixGridForm(const Description& description, int columns, int rows);

  bool SaveFrmData() override;
  void LoadFrmData() override;

  int m_nColumns = 0;  // taken when the form was built
  int m_nRows = 0;

 protected:
  // The screen's matrix, made with its start values when there is none; null when it cannot be had.
  virtual CD32X32Array* Matrix() const = 0;
  // The cell type a stored value shows as; 0 for none.
  virtual int CellType(int value) const { return value != 0 ? m_description.defaultType : 0; }
  // The value a set cell stores; 0 for none.
  virtual std::uint8_t CellValue(const CVCell&) const { return 1; }
  // Cross checks before storing, adding their lines to the validation text; false when one failed.
  virtual bool CheckCells() { return true; }
  // The grid's cells as texts: rows[r][c] is the cell of matrix row r and column c.
  QList<QStringList> CellTexts() const;

 private:
  const Description& m_description;
};

// "Priority - Allowed and Enforced Demands" (form type 47): per priority unit
// and phase, whether the unit's demand is allowed ("a") or enforced ("E").
class CVAllowedEnforcedDemands : public CVMatrixGridForm {
 public:
  static constexpr int kFormType = 47;
  CVAllowedEnforcedDemands();

 protected:
  CD32X32Array* Matrix() const override;
  int CellType(int value) const override;
  std::uint8_t CellValue(const CVCell& cell) const override;
};

// "Extend All Red - Independent Intergreens" (form type 45): per terminating
// phase, the phases whose intergreens the all-red hold does not affect.
class CVIndependIntrgrns : public CVMatrixGridForm {
 public:
  static constexpr int kFormType = 45;
  CVIndependIntrgrns();
  // The screen can always be left: its checks never refuse.
  bool SaveFrmData() override;

 protected:
  CD32X32Array* Matrix() const override;
};

// "SDE - Gaining Phase Delays Affected" (form type 49): per terminating phase,
// the gaining phases whose delays speed discrimination increases. The card
// serves 16 phases, internal equipment all of them: with the card and more
// than 16 phases the later rows are neither shown nor written.
class CVSdeSaAffectedPhaseDelays : public CVMatrixGridForm {
 public:
  static constexpr int kFormType = 49;
  static constexpr int kCardPhases = 16;
  CVSdeSaAffectedPhaseDelays();
  // The rows shown for the phases and equipment of the configuration.
  static int RowCount(int phases);

 protected:
  CD32X32Array* Matrix() const override;
};

// "LRT Phase Groups" (form type 82): the real phases in each of the 16 light
// rail phase groups. A group's phases run in one stream, and a phase is in
// one group at most.
class CVLRTPhaseGroups : public CVMatrixGridForm {
 public:
  static constexpr int kFormType = 82;
  static constexpr int kGroups = 16;
  CVLRTPhaseGroups();
  // With "Required Data Only" an empty grid is not printed.
  int PreparePrintPage(int page, bool requiredDataOnly) override;
  int PrintForm(QPainter* painter, const QRect& area, bool withValues, bool saveState) override;

 protected:
  CD32X32Array* Matrix() const override;
  bool CheckCells() override;

 private:
  CDLRTData* m_pLRTData = nullptr;
};
