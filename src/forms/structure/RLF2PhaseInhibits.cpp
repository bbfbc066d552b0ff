/*
 * A red lamp grid of marked or blank cells: the base class builds, loads and saves it, while this
 * class supplies the description, the matrix and, with software fail flashing, a note and a button
 * that blanks the grid.
 */
#include "forms/structure/RLF2PhaseInhibits.h"

#include <QPushButton>

#include "datamodel/RLF2PhaseInhibits.h"
#include "datamodel/SiteData.h"
#include "forms/framework/GridFormTemplate.h"
#include "foundation/StringTable.h"

namespace {

// "Leave blank for default fail to part time operation."
constexpr int kLeaveBlankNote = 42042;

const CVRLFPhaseGrid::Description kInhibits = {
    CVGridContainer::kFilledSquare,
    42227,  // "Phases Inhibited/Blacked-Out"
    42228,  // "Phases with RLF2"
    false,
    8,  // red lamp monitoring or last red monitoring
};

}  // namespace

CVRLF2PhaseInhibits::CVRLF2PhaseInhibits() : CVRLFPhaseGrid(kInhibits) {
  if (auto* button = qobject_cast<QPushButton*>(Control(GridFormTemplate::kClearGridButtonId)))
    ConnectSlot(button, &QPushButton::clicked, "CVRLF2PhaseInhibits::OnClearGrid", [this] { OnClearGrid(); });
}

CD32X32Array* CVRLF2PhaseInhibits::Matrix() const { return CDRLF2PhaseInhibits::GetInstance(); }

void CVRLF2PhaseInhibits::LoadFrmData() {
  CVRLFPhaseGrid::LoadFrmData();
  // A null site counts as one without software fail flashing: the note and the button are left as
  // the template made them.
  const CDSiteData* site = CDSiteData::GetPointer();
  if (site && site->GetSWFailFlashingReqd()) {
    SetControlText(Control(GridFormTemplate::kStaticTextId), LoadText(kLeaveBlankNote));
    ShowItem(GridFormTemplate::kStaticTextId, true);
    EnableItem(GridFormTemplate::kClearGridButtonId);
    ShowItem(GridFormTemplate::kClearGridButtonId, true);
  }
  GridFormTemplate::RegisterQuietInitControls(*this);
}

void CVRLF2PhaseInhibits::OnClearGrid() {
  // Only the cells on screen change here; the matrix keeps its values until SaveFrmData stores the
  // grid.
  m_pGrid->ClearCells();
  m_pGrid->repaint();
}
