#pragma once

#include <array>
#include <cstdint>

#include "datamodel/ProAltIgnore.h"
#include "forms/controls/GridContainer.h"
#include "forms/framework/BaseFrm.h"

class QButtonGroup;

// The screen "Stages - Prohibited, Alternative, Ignored Moves" (form type
// 34): the four sets of restricted stage moves, one shown at a time as a
// from-stage by to-stage grid (a stage number is the alternative stage the
// move passes through, "P" a prohibited move, "X" an ignored one), with a
// pair of buttons per control mode saying whether the shown set applies in
// that mode. A mode belongs to at most one set: while another set claims it,
// its buttons are disabled.
class CVProAltIgnore : public CVBaseFrm {
 public:
  static constexpr int kFormType = 34;
  static constexpr int kTemplateId = 184;
  static constexpr int kSets = 4;
  static constexpr int kModes = CDProAltIgnore::kModes;
  static constexpr int kFirstSetButtonId = 1345;  // "1" to "4": 1345 to 1348
  // The mode index of MOVA, whose restriction button asks first.
  static constexpr int kMovaMode = 9;
  // The grids keep this far below the top of the form's frame.
  static constexpr int kGridTop = 230;
  // Our own ids of the grids of sets 1 to 3 (set 0's grid has the grid's own id),
  // so that quiet initialisation reaches every grid.
  static constexpr int kFirstExtraGridId = 2451;

  // One control mode: its label, its two buttons and the key of the set it maps to.
  struct ModeRow {
    const char* label;
    int restrictionId;
    int noRestrictionId;
    CDProAltIgnore::Mode key;
  };
  static const ModeRow kModeRows[kModes];

  CVProAltIgnore();
  ~CVProAltIgnore() override;

  int PreparePrintPage(int page, bool requiredDataOnly) override;
  int PrintForm(QPainter* painter, const QRect& area, bool withValues, bool saveState) override;
  // A part a set: its grid is shown, and so judged, only while the set is.
  int FormPageCount() override { return kSets; }
  void ShowFormPage(int page) override { ShowSet(page); }
  QString FormPageName(int page) override;
  void Resize(unsigned type, int cx, int cy) override;
  void Undo() override;
  bool SaveFrmData() override;
  void LoadFrmData() override;

  // Shows set n (0 to 3) after ending an edit in the shown grid; false, with
  // the shown set kept, when the entry is refused.
  bool ShowSet(int n);
  // Mode m of the shown set: 1 the set's restrictions apply in it, 0 not.
  void SetMode(int mode, std::uint8_t value);
  int ShownSet() const { return m_nShownSet; }
  CVGridContainer* Grid(int set) const { return m_grids[static_cast<std::size_t>(set)]; }
  std::uint8_t ModeFlag(int set, int mode) const {
    return m_modeFlags[static_cast<std::size_t>(set)][static_cast<std::size_t>(mode)];
  }
  bool IsModeAvailable(int mode) const { return m_available[static_cast<std::size_t>(mode)]; }

 private:
  // What construction and Undo share: the availability of the modes, the
  // working flags cleared, the mode buttons and four new grids.
  void BuildModesAndGrids();
  void ReadAvailability();
  void EnableAvailableModes();
  void SetModeButtonsEnabled(int mode, bool enabled);
  // Algorithm of the claims: a mode claimed by a set other than the shown one is locked.
  void LayoutModeButtons();
  void ShowModeFlag(int mode, std::uint8_t value);
  void OnRestrictionClicked(int mode);
  void CheckAlternatives(const CVGridContainer& grid);
  void WriteSet(int s, CDProAltIgnore& set);
  void DeleteGrids();

  int m_nShownSet = 0;
  int m_nStages = 0;
  int m_nPrintPage = 0;
  std::array<std::array<std::uint8_t, kModes>, kSets> m_modeFlags{};
  std::array<bool, kModes> m_available{};
  std::array<CVGridContainer*, kSets> m_grids{};
  QButtonGroup* m_setGroup = nullptr;
};
