#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <climits>
#include <functional>

#include "datamodel/ConfigItem.h"
#include "forms/controls/GridContainer.h"
#include "forms/framework/BaseFrm.h"

class CVCopyFrom;

// "Priority Time Sets" (form type 44): the four priority time sets, one
// shown at a time. Per set and priority unit a maximum, an extension and an
// inhibit time, and a grid of compensation times per unit and phase. The
// values of every set are kept in working copies: a set's values are
// accepted into them when another set is chosen (refused while they have
// errors), and validation stores all four sets.
class CVPriorityTimeSets : public CVBaseFrm {
  Q_OBJECT
 public:
  static constexpr int kFormType = 44;
  static constexpr int kTemplateId = 3;
  static constexpr int kSets = 4;
  static constexpr int kUnits = 8;
  static constexpr int kBlank = INT_MAX;    // a blank number box
  static constexpr int kFirstSetId = 2323;  // the radio buttons of sets 0 to 3
  static constexpr int kCopySetId = 2045;
  // The grids keep this far below the top of the form's frame.
  static constexpr int kGridTop = 200;
  // Our own ids of the grids of sets 1 to 3 (set 0's grid has the grid's own id).
  static constexpr int kFirstExtraGridId = 2451;

  static int MaxTimeId(int unit) { return 2330 + 2 * unit; }
  static int ExtensionId(int unit) { return 2331 + 2 * unit; }
  static int InhibitId(int unit) { return 2346 + unit; }

  // The values of one set as last loaded or accepted.
  struct SetTimes {
    ByteArray maxTimes = ByteArray(kUnits, 0);
    ByteArray extInts = ByteArray(kUnits, 0);
    ByteArray extDecs = ByteArray(kUnits, 0);
    ByteArray inhibits = ByteArray(kUnits, 0);
  };

  CVPriorityTimeSets();
  ~CVPriorityTimeSets() override;

  int PreparePrintPage(int page, bool requiredDataOnly) override;
  // Prints the set of the page from its working copy: the controls, then its grid.
  int PrintForm(QPainter* painter, const QRect& area, bool withValues, bool saveState) override;
  // A part a set: leaving the screen checks only the set shown.
  int FormPageCount() override { return kSets; }
  void ShowFormPage(int page) override;
  QString FormPageName(int page) override;
  void Resize(unsigned type, int cx, int cy) override;
  void Undo() override;
  void ShowForm(bool noShow, int withValues) override;
  bool SaveFrmData() override;
  void LoadFrmData() override;

  // Shows set n (0 to 3) once the shown set's values pass their checks;
  // false, with the shown set kept and its errors in the Errors window, when
  // they do not.
  bool OnSetChange(int set);
  void OnCopySet();

  // Runs the Copy From dialog; tests answer it. The default runs it modally.
  using CopyFromRunner = std::function<int(CVCopyFrom& dialog)>;
  static void SetCopyFromRunner(CopyFromRunner runner);

  int ShownSet() const { return m_nShownSet; }
  CVGridContainer* Grid(int set) const { return m_grids[static_cast<std::size_t>(set)]; }
  const SetTimes& Working(int set) const { return m_work[static_cast<std::size_t>(set)]; }

  // ---- the values the boxes of the shown set exchange with
  std::array<int, kUnits> m_maxTimes{};
  std::array<int, kUnits> m_inhibitTimes{};
  std::array<QString, kUnits> m_extensions;

 private:
  void CreateGrids();
  void DeleteGrids();
  // With copy, the set's stored values into its working copy first; then the working copy into the boxes.
  void LoadSet(int set, bool copy);
  // A set's working copy into the boxes.
  void ShowTimes(const SetTimes& work);
  void LoadGrid(int set);
  // The set shown without checking the one shown before (loading, Undo, printing).
  void ShowSetUnchecked(int set);
  void TickSetButton(int set);
  // The checks of the shown set's boxes; each adds its lines and takes
  // what passes into the working copy. False when any failed.
  bool ValidateExtensionTimes(QStringList& lines);
  bool ValidateMaxTimes(QStringList& lines);
  bool ValidateInhibitTimes(QStringList& lines);
  bool ValidateShownSet(QStringList& lines);
  void WriteData();
  void WriteSet(int set);

  int m_nShownSet = 0;
  int m_nPhases = 0;
  int m_nPrintPage = 0;
  std::array<SetTimes, kSets> m_work;
  std::array<CVGridContainer*, kSets> m_grids{};
};
