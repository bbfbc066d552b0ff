/*
 * Edits sets of restrictions on stage moves: a move can be prohibited, ignored or given an
 * alternative stage, and each set says in which modes it applies. Every set has its own grid, but
 * all share one block of mode buttons, so ShowSet swaps the grid and lays the buttons out again
 * from m_modeFlags. Clicks change only the flags of the set in m_nShownSet; the stored sets stay
 * as they are until SaveFrmData has checked all grids and WriteSet runs. BuildModesAndGrids must
 * come before LoadFrmData, which expects empty grids and cleared flags.
 */
#include "forms/structure/ProAltIgnore.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

#include "datamodel/SiteData.h"
#include "datamodel/Stages.h"
#include "forms/controls/TemplateControls.h"
#include "forms/framework/ControlId.h"
#include "forms/framework/GridFormTemplate.h"
#include "forms/structure/GridPages.h"
#include "forms/structure/StageGridLayout.h"
#include "foundation/StringTable.h"
#include "foundation/TextFormat.h"
#include "foundation/UiServices.h"

namespace {

constexpr int kToStageTitle = 42221;     // "To Stage", above the grid
constexpr int kFromStageTitle = 42222;   // "From Stage", left of the grid
constexpr int kSameAsFromStage = 40212;  // "Stage move from %d to %d invalid, ... same as "From stage""
constexpr int kSameAsToStage = 40213;    // "Stage move from %d to %d invalid, ... same as "To Stage""
constexpr int kSetName = 42233;          // "Set %d"
constexpr int kMovaQuestion = 42310;  // "Alternative stages should not be used ... Do you wish to continue?"
// The letters a cell takes besides the stage numbers.
const QString kMoveLetters = QStringLiteral("PX");
constexpr int kAlternativeLimit = 32;  // stored alternative stages are 0 to 31

// The template's fixed places, in pixels.
constexpr int kModesPerColumn = 6;
constexpr int kModeColumnX[] = {16, 316};
constexpr int kLabelWidth = 140;
constexpr int kRestrictionOffset = 150;
constexpr int kNoRestrictionOffset = 236;
constexpr int kHeadingY = 30;
constexpr int kHeadingWidth = 86;
constexpr int kFirstModeY = 70;
constexpr int kModeStep = 23;
constexpr int kSetsX = 640;
constexpr int kTemplateWidth = 760;
// The grid keeps room for a few rows however small the view.
constexpr int kMinGridHeight = 160;
constexpr int kTemplateHeight = 560;

// The case numbers are row indices of CVProAltIgnore::kModeRows, so a row moved or added there
// needs the same change here. A number without a case counts as not available.
bool ModeAvailable(int mode, const CDSiteData& site) {
  switch (mode) {
    case 0: return site.GetUTCReqd() != 0;
    // Either of the two linking settings is enough to make this mode available.
    case 1: return site.GetCLFReqd() != 0 || site.GetNBTCLFReqd() != 0;
    case 2: return site.GetVAReqd() != 0;
    case 3: return site.GetHCReqd() != 0;
    case 4: return true;  // fixed time is always there
    case 5: return site.GetMCReqd() != 0;
    case 6: return site.GetBPReqd() != 0;
    case 7: return site.GetEVReqd() != 0;
    case 8: return site.GetPTReqd() != 0;
    case 9: return site.GetMOVAMode() != 0;
    case 10: return site.GetLRTModeRequired() != 0;
    default: return false;
  }
}

void BuildTemplate(CVBaseFrm& form) {
  const auto tr = [](const char* text) { return QCoreApplication::translate("CVProAltIgnore", text); };
  AddGroup(form, CVBaseFrm::kFrameGroupBoxId, tr("Prohibited, Alternative, Ignored Moves"),
           QRect(StageGridLayout::kFrameInset, StageGridLayout::kFrameInset,
                 kTemplateWidth - 2 * StageGridLayout::kFrameInset,
                 kTemplateHeight - 2 * StageGridLayout::kFrameInset));
  for (int column = 0; column < 2; ++column) {
    const int x = kModeColumnX[column];
    AddLabel(form, 0, tr("Modes"), QRect(x, kHeadingY + 16, kLabelWidth, 18),
             Qt::AlignLeft | Qt::AlignVCenter);
    // Centred over the buttons, which are 20 wide.
    AddLabel(form, 0, tr("Restrictions\nApply"),
             QRect(x + kRestrictionOffset + 10 - kHeadingWidth / 2, kHeadingY, kHeadingWidth, 34),
             Qt::AlignCenter);
    // In the left column this heading spans 219 to 305 and the one before it 133 to 219, so the
    // two touch without overlapping.
    AddLabel(form, 0, tr("No\nRestriction"),
             QRect(x + kNoRestrictionOffset + 10 - kHeadingWidth / 2, kHeadingY, kHeadingWidth, 34),
             Qt::AlignCenter);
  }
  for (int m = 0; m < CVProAltIgnore::kModes; ++m) {
    const CVProAltIgnore::ModeRow& row = CVProAltIgnore::kModeRows[m];
    // Columns fill from the top, six modes each: mode 7 gets column 1 and row 1, so x is 316 and y
    // is 70 + 23 = 93.
    const int x = kModeColumnX[m / kModesPerColumn];
    const int y = kFirstModeY + (m % kModesPerColumn) * kModeStep;
    AddLabel(form, 0, tr(row.label), QRect(x, y, kLabelWidth, 20), Qt::AlignLeft | Qt::AlignVCenter);
    auto* restriction = AddRadio(form, row.restrictionId, {}, QRect(x + kRestrictionOffset, y, 20, 20));
    auto* none = AddRadio(form, row.noRestrictionId, {}, QRect(x + kNoRestrictionOffset, y, 20, 20));
    // Radio buttons under one parent exclude each other, so without a group for each pair,
    // choosing a button for one mode would clear the choice of another. The form owns the group
    // and deletes it.
    auto* pair = new QButtonGroup(&form);
    pair->addButton(restriction);
    pair->addButton(none);
  }
  // No id: quiet initialisation leaves it and its buttons.
  AddGroup(form, 0, tr("Sets"), QRect(kSetsX, kHeadingY, 96, 150));
  for (int s = 0; s < CVProAltIgnore::kSets; ++s)
    AddRadio(form, CVProAltIgnore::kFirstSetButtonId + s, QString::number(s + 1),
             QRect(kSetsX + 20, kHeadingY + 26 + s * 28, 50, 22));
  form.resize(kTemplateWidth, kTemplateHeight);
}

}  // namespace

// The row index is the mode number used by m_available, m_modeFlags, ModeAvailable and kMovaMode,
// while the last field picks the stored flag. Control ids do not follow the row order (Fixed Time
// has 2265, Manual after it 2261), so they have to be looked up here and not computed.
const CVProAltIgnore::ModeRow CVProAltIgnore::kModeRows[kModes] = {
    {QT_TRANSLATE_NOOP("CVProAltIgnore", "Urban Traffic Control"), 2253, 2254, CDProAltIgnore::kUTC},
    {QT_TRANSLATE_NOOP("CVProAltIgnore", "Cableless Linking"), 2255, 2256, CDProAltIgnore::kCLF},
    {QT_TRANSLATE_NOOP("CVProAltIgnore", "Vehicle Actuated"), 2257, 2258, CDProAltIgnore::kVA},
    {QT_TRANSLATE_NOOP("CVProAltIgnore", "Hurry Call"), 2259, 2260, CDProAltIgnore::kHC},
    {QT_TRANSLATE_NOOP("CVProAltIgnore", "Fixed Time"), 2265, 2266, CDProAltIgnore::kFT},
    {QT_TRANSLATE_NOOP("CVProAltIgnore", "Manual"), 2261, 2262, CDProAltIgnore::kMan},
    {QT_TRANSLATE_NOOP("CVProAltIgnore", "Priority"), 2263, 2264, CDProAltIgnore::kBP},
    {QT_TRANSLATE_NOOP("CVProAltIgnore", "Emergency"), 2267, 2268, CDProAltIgnore::kEV},
    {QT_TRANSLATE_NOOP("CVProAltIgnore", "Part Time"), 2269, 2270, CDProAltIgnore::kPT},
    {QT_TRANSLATE_NOOP("CVProAltIgnore", "MOVA"), 2271, 2272, CDProAltIgnore::kMOVA},
    {QT_TRANSLATE_NOOP("CVProAltIgnore", "LRT"), 2273, 2274, CDProAltIgnore::kLRT},
};

CVProAltIgnore::CVProAltIgnore() : CVBaseFrm(kTemplateId, BuildTemplate) {
  m_setGroup = new QButtonGroup(this);
  for (int s = 0; s < kSets; ++s) {
    auto* button = qobject_cast<QAbstractButton*>(Control(kFirstSetButtonId + s));
    // The id in the group is the set index, which is how ShowSet finds the button to check.
    m_setGroup->addButton(button, s);
    // The clicked signal comes from the user and not from setChecked, so ShowSet can check a
    // button without being called again.
    ConnectSlot(button, &QAbstractButton::clicked, "CVProAltIgnore::OnSet", [this, s] { ShowSet(s); });
  }
  for (int m = 0; m < kModes; ++m) {
    const ModeRow& row = kModeRows[m];
    ConnectSlot(qobject_cast<QAbstractButton*>(Control(row.restrictionId)), &QAbstractButton::clicked,
                "CVProAltIgnore::OnRestriction", [this, m] { OnRestrictionClicked(m); });
    ConnectSlot(qobject_cast<QAbstractButton*>(Control(row.noRestrictionId)), &QAbstractButton::clicked,
                "CVProAltIgnore::OnNoRestriction", [this, m] { SetMode(m, 0); });
  }
  BuildModesAndGrids();
  GridFormTemplate::FitToView(*this);
}

CVProAltIgnore::~CVProAltIgnore() { DeleteGrids(); }

void CVProAltIgnore::DeleteGrids() { GridPages::DeleteAll(m_grids); }

void CVProAltIgnore::ReadAvailability() {
  const CDSiteData* site = CDSiteData::GetPointer();
  if (!site) ShowDeveloperText(QStringLiteral("no Site data"));
  // Without site data each mode counts as unavailable: its buttons are disabled and its flags are
  // neither loaded nor written.
  for (int m = 0; m < kModes; ++m) m_available[static_cast<std::size_t>(m)] = site && ModeAvailable(m, *site);
}

void CVProAltIgnore::SetModeButtonsEnabled(int mode, bool enabled) {
  const ModeRow& row = kModeRows[mode];
  for (int id : {row.restrictionId, row.noRestrictionId}) {
    if (QWidget* button = Control(id)) button->setEnabled(enabled);
    // The list follows the enabled state, so a disabled button is not in it. Removing before
    // appending keeps an id from being listed twice when a mode is enabled again.
    m_quietInitIds.removeAll(id);
    if (enabled) m_quietInitIds.append(id);
  }
}

// Runs at construction and again on Undo, reading the site's modes and the stage count afresh, so
// the new grids match the present number of stages.
void CVProAltIgnore::BuildModesAndGrids() {
  ReadAvailability();
  m_nStages = CDStages::NumStages();
  // LoadFrmData skips unavailable modes and missing sets, so their flags have to be 0 before it
  // runs.
  for (auto& flags : m_modeFlags) flags.fill(0);
  for (int m = 0; m < kModes; ++m) {
    const bool available = m_available[static_cast<std::size_t>(m)];
    SetModeButtonsEnabled(m, available);
    if (available) ShowModeFlag(m, 0);
  }
  DeleteGrids();
  const GRID_INIT init =
      GridPages::Init(*this, kGridTop, m_nStages, m_nStages, CVGridContainer::kNumbersFromZero,
                      CVGridContainer::kNumbersFromZero);
  for (int s = 0; s < kSets; ++s) {
    CVGridContainer* grid = GridPages::Make(init, s, kFirstExtraGridId, kToStageTitle, kFromStageTitle);
    grid->SetValueLimits(0, m_nStages, kMoveLetters);
    // A stage has no move to itself.
    grid->SetDiagonalBlocked(true);
    m_grids[static_cast<std::size_t>(s)] = grid;
  }
  GridPages::Show(m_grids[static_cast<std::size_t>(m_nShownSet)]);
}

void CVProAltIgnore::EnableAvailableModes() {
  for (int m = 0; m < kModes; ++m) SetModeButtonsEnabled(m, m_available[static_cast<std::size_t>(m)]);
}

void CVProAltIgnore::LoadFrmData() {
  m_quietInitIds.clear();
  for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    const int id = ControlId::Of(child);
    const bool setButton = id >= kFirstSetButtonId && id < kFirstSetButtonId + kSets;
    if (id != 0 && !setButton && !qobject_cast<QLabel*>(child)) m_quietInitIds.append(id);
  }
  for (int s = 0; s < kSets; ++s) {
    CDProAltIgnore* set = CDProAltIgnore::GetSet(s);
    if (!set) continue;
    auto& flags = m_modeFlags[static_cast<std::size_t>(s)];
    // Any stored value but 0 becomes 1, because LayoutModeButtons looks for exactly 1.
    for (int m = 0; m < kModes; ++m)
      if (m_available[static_cast<std::size_t>(m)])
        flags[static_cast<std::size_t>(m)] = set->GetAppliesTo(kModeRows[m].key) != 0 ? 1 : 0;
    CVGridContainer* grid = m_grids[static_cast<std::size_t>(s)];
    for (int r = 0; r < m_nStages; ++r) {
      const ByteArray& row = set->GetRow(r);
      // A stored row may be shorter than the stage count; the cells past its end stay empty, which
      // means no restriction.
      for (int c = 0; c < m_nStages && c < static_cast<int>(row.size()); ++c) {
        const std::uint8_t value = row[static_cast<std::size_t>(c)];
        QString text;
        // Rows are the stage left and columns the stage entered, both one higher in the grid.
        // Value 2 at r = 1, c = 3 puts "2" in row 2, column 4: the move from stage 1 to 3 has
        // stage 2 as its alternative.
        if (value < kAlternativeLimit)
          text = QString::number(value);
        else if (value == CDProAltIgnore::kProhibited)
          text = QStringLiteral("P");
        else if (value == CDProAltIgnore::kIgnored)
          text = QStringLiteral("X");
        // Any other value is no restriction and is stored back as such.
        if (text.isEmpty()) continue;
        if (CVCell* cell = grid->FindOrAddCell(c + 1, r + 1, false, CVGridContainer::kNumeric))
          cell->m_strText = text;
      }
    }
  }
  // The list collected above also holds the buttons of unavailable modes; this takes them out. It
  // must come before ShowSet, whose layout step touches only modes flagged in some set and relies
  // on the others being enabled already.
  EnableAvailableModes();
  ShowSet(0);
  ApplyQuietInitialisation();
}

void CVProAltIgnore::ShowModeFlag(int mode, std::uint8_t value) {
  const ModeRow& row = kModeRows[mode];
  // The button group clears the other button of the pair, so checking one is enough. No clicked
  // signal follows, so SetMode can call this without a loop.
  if (auto* button = qobject_cast<QAbstractButton*>(Control(value ? row.restrictionId : row.noRestrictionId)))
    button->setChecked(true);
}

void CVProAltIgnore::LayoutModeButtons() {
  for (int t = 0; t < kSets; ++t)
    for (int m = 0; m < kModes; ++m) {
      // A mode flagged in one set can be changed only while that set is shown: with Vehicle
      // Actuated flagged in set index 1, its buttons are enabled there and disabled when set index
      // 0 is shown. A mode flagged nowhere is passed over and keeps its state.
      if (ModeFlag(t, m) != 1) continue;
      SetModeButtonsEnabled(m, t == m_nShownSet);
      if (t == m_nShownSet) ShowModeFlag(m, 1);
    }
  ApplyQuietInitialisation();
}

bool CVProAltIgnore::ShowSet(int n) {
  if (n < 0 || n >= kSets) return false;
  CVGridContainer* current = m_grids[static_cast<std::size_t>(m_nShownSet)];
  // An open edit is committed before its grid is hidden. If the entry is refused the old set
  // stays; the click has already checked the new set's button, so the mark is moved back.
  if (current && current->m_pCurrentCell && !current->m_pCurrentCell->CommitEdit()) {
    if (QAbstractButton* button = m_setGroup->button(m_nShownSet)) button->setChecked(true);
    return false;
  }
  if (current) current->hide();
  // Must be set before LayoutModeButtons, which compares each set with it to decide what is
  // enabled.
  m_nShownSet = n;
  if (QAbstractButton* button = m_setGroup->button(n)) button->setChecked(true);
  LayoutModeButtons();
  GridPages::Show(m_grids[static_cast<std::size_t>(n)]);
  update();
  return true;
}

void CVProAltIgnore::SetMode(int mode, std::uint8_t value) {
  if (mode < 0 || mode >= kModes) return;
  // Only the flag in memory changes, and only for the set on show; WriteSet carries it to the
  // stored set.
  m_modeFlags[static_cast<std::size_t>(m_nShownSet)][static_cast<std::size_t>(mode)] = value;
  ShowModeFlag(mode, value);
}

void CVProAltIgnore::OnRestrictionClicked(int mode) {
  if (mode != kMovaMode) {
    SetMode(mode, 1);
    return;
  }
  const int answer = ShowUserMessage(kMovaQuestion, {}, MessageButtons::YesNo, MessageIcon::Warning);
  // The click has already checked the restriction button, so any answer but yes has to go through
  // SetMode with 0 to check the other one again.
  SetMode(mode, answer == kAnswerYes ? 1 : 0);
}

void CVProAltIgnore::CheckAlternatives(const CVGridContainer& grid) {
  for (const auto& row : grid.m_pRowLists)
    for (const auto& cell : row) {
      if (cell->m_strText.isEmpty()) continue;
      const int stage = cell->GetIntValue();  // "P" and "X" are no number
      // For a cell in row 2, column 4 the move is from 1 to 3: an alternative of "1" is refused as
      // the stage left, "3" as the stage entered, while "2" passes.
      const int from = cell->m_nRow - 1;
      const int to = cell->m_nCol - 1;
      if (stage == from) AddErrorLine(FormatText(LoadText(kSameAsFromStage), {from, to, stage}));
      if (stage == to) AddErrorLine(FormatText(LoadText(kSameAsToStage), {from, to, stage}));
    }
}

bool CVProAltIgnore::SaveFrmData() {
  StartValidation();
  // All grids are checked, hidden ones too, before the first set is written, so an error in one
  // set keeps every set from being stored.
  for (CVGridContainer* grid : m_grids) {
    // The commit comes first so that CheckAlternatives reads the text just typed and not the one
    // before it.
    if (grid->m_pCurrentCell && !grid->m_pCurrentCell->CommitEdit()) m_bValid = false;
    CheckAlternatives(*grid);
  }
  if (!FinishValidation()) return false;
  for (int s = 0; s < kSets; ++s)
    if (CDProAltIgnore* set = CDProAltIgnore::GetSet(s)) WriteSet(s, *set);
  return true;
}

void CVProAltIgnore::WriteSet(int s, CDProAltIgnore& set) {
  for (int m = 0; m < kModes; ++m) {
    // The flags of a mode the site does not run are kept as they were.
    if (!m_available[static_cast<std::size_t>(m)]) continue;
    const std::uint8_t flag = ModeFlag(s, m);
    // Comparing first means m_bDataChanged is raised only when a stored flag really differs.
    if (flag != set.GetAppliesTo(kModeRows[m].key)) {
      set.SetAppliesTo(kModeRows[m].key, flag);
      m_bDataChanged = true;
    }
  }
  const CVGridContainer& grid = *m_grids[static_cast<std::size_t>(s)];
  for (int r = 0; r < m_nStages; ++r) {
    // The row starts with no restriction everywhere, so a cell that was emptied, or never existed,
    // clears whatever was stored for that move.
    ByteArray row(static_cast<std::size_t>(m_nStages), CDProAltIgnore::kNoRestriction);
    for (const auto& cell : grid.m_pRowLists[static_cast<std::size_t>(r)]) {
      if (cell->m_nCol < 1 || cell->m_nCol > m_nStages || cell->m_strText.isEmpty()) continue;
      // Stays in force when the text is neither a letter nor a number from 0 to 31, so a number
      // such as 32 is never narrowed into the stored byte.
      std::uint8_t value = CDProAltIgnore::kNoRestriction;
      if (cell->m_strText.startsWith(QLatin1Char('P')))
        value = CDProAltIgnore::kProhibited;
      else if (cell->m_strText.startsWith(QLatin1Char('X')))
        value = CDProAltIgnore::kIgnored;
      else if (const int stage = cell->GetIntValue(); stage >= 0 && stage < kAlternativeLimit)
        value = static_cast<std::uint8_t>(stage);
      row[static_cast<std::size_t>(cell->m_nCol - 1)] = value;
    }
    if (ByteArraysDiffer(row, set.GetRow(r))) {
      set.SetRow(r, row);
      m_bDataChanged = true;
    }
  }
}

void CVProAltIgnore::Undo() {
  // The grids are replaced, not cleared, so nothing typed remains. The buttons are not rebuilt, so
  // the connections made in the constructor still hold.
  BuildModesAndGrids();
  LoadFrmData();
  GridFormTemplate::FitToView(*this);
  show();
  setFocus();
}

void CVProAltIgnore::Resize(unsigned, int cx, int cy) {
  // All grids are laid out, not just the one on show, so that switching sets needs no layout of
  // its own.
  StageGridLayout::Layout(*this, {m_grids[0], m_grids[1], m_grids[2], m_grids[3]}, cx, cy, kGridTop,
                          QSize(kTemplateWidth, kGridTop + kMinGridHeight));
}

// Gives 0 for a page that is no set, 1 for a set to leave out and 2 for one to print, and
// remembers the page for PrintForm, which is not told which set to print.
int CVProAltIgnore::PreparePrintPage(int page, bool requiredDataOnly) {
  if (page < 0 || page >= kSets) return 0;
  m_nPrintPage = page;
  if (!requiredDataOnly) return 2;
  CDProAltIgnore* set = CDProAltIgnore::GetSet(page);
  if (!set) return 2;
  // The stored flags are asked, not m_modeFlags, so a change not yet saved has no say in whether
  // the set is printed.
  for (int m = 0; m < kModes; ++m)
    if (set->GetAppliesTo(static_cast<CDProAltIgnore::Mode>(m)) != 0) return 2;
  return 1;  // a set that applies in no mode is left out
}

int CVProAltIgnore::PrintForm(QPainter* painter, const QRect& area, bool withValues, bool) {
  // Printing switches the screen to that set and leaves it there. ShowSet may refuse because of an
  // open edit, which is why the grid printed below is that of m_nShownSet.
  ShowSet(m_nPrintPage);
  // The form is scaled into the area, so that a form as wide as a large view still fits the sheet.
  CVBaseFrm::PrintForm(painter, area, withValues, false);
  GridFormTemplate::PrintGrid(painter, *m_grids[static_cast<std::size_t>(m_nShownSet)], area, withValues);
  // Gives 1 while another set follows and 0 after the last.
  return m_nPrintPage < kSets - 1 ? 1 : 0;
}

// Pages count from 0 and the button texts from 1: page 2 reads "3" from its button and gives "Set
// 3".
QString CVProAltIgnore::FormPageName(int page) {
  // The set as its button numbers it.
  return FormatText(LoadText(kSetName), {ControlText(Control(kFirstSetButtonId + page)).toInt()});
}
