/*
 * Runs the form that edits the lamp type, appearance, termination, associated phase, drive counts
 * and fail flash aspect of the phases, sixteen rows to a page. LoadFrmData copies the data model
 * into the working arrays (the m_p members, indexed by phase), adjusts them to the controller
 * model and shows a page. ShowPage moves one page of entries through the row holders into the
 * controls, and saving takes the reverse way. SaveFrmData stores the shown page first, checks the
 * working arrays and calls WriteData when no error was found. The stand-alone stream check comes
 * after the writing, because it reads the streams' phases from the data model.
 */
#include "forms/structure/PhaseTypeandCondition.h"

#include <QCheckBox>
#include <QComboBox>

#include "datamodel/ConfigGeneral.h"
#include "datamodel/LampSequence.h"
#include "datamodel/Phase.h"
#include "datamodel/Phases.h"
#include "datamodel/ScreenNav.h"
#include "datamodel/SiteData.h"
#include "datamodel/StorableText.h"
#include "datamodel/Stream.h"
#include "datamodel/Streams.h"
#include "facilities/LslsConfig.h"
#include "forms/controls/TemplateControls.h"
#include "forms/structure/PhaseFormTemplate.h"
#include "foundation/StringTable.h"
#include "foundation/TextFormat.h"
#include "foundation/UiServices.h"

namespace {

using Form = CVPhaseTypeandCondition;
using PhaseFormTemplate::Kind;

// Phase n's name is this id plus n: 0 gives "A" at 40321 and 31 gives "F2" at 40352, so the
// strings must stay consecutive.
constexpr int kFirstPhaseName = 40321;                    // "A"; the names run to "F2"
constexpr int kBlankEntry = 40067;                        // " ": no associated phase
constexpr int kFirstTermination = 40546;                  // "0     -  End of stage", then 1 and 2
// The order matters: the list index selected here is what the form keeps and stores as the phase's
// fail flash value.
constexpr int kFailFlashNames[] = {42267, 40355, 40356};  // "None", "Red", "Amber"
constexpr int kAppearanceOutOfRange = 40083;              // "Appearance Type out of range for Phase %s."
constexpr int kTerminationOutOfRange = 40084;             // "Termination Type out of range for Phase %s."
// "Associated Phase required for Termination type %d for Phase %s."
constexpr int kAssociatedPhaseRequired = 40085;
// "Too many drive lines configured, %d for phases plus %d for switched signs configured. Limit is %d drives."
constexpr int kTooManyDriveLines = 40236;
// "There appears to be too many Hardware Fail Flash outputs configured (%d), ..."
constexpr int kTooManyFailFlashOutputs = 41964;
// "Fail to Hardware Flashing has been selected ... but currently no H/W Fail Flash drive outputs have been
// set up. ..."
constexpr int kNoFailFlashOutputs = 42030;
// "The specified phase types are not compatible with the selected hardware (KelmoELV) and stand alone
// crossing ..."
constexpr int kCrossingTypesMismatch = 40673;
// "The %sPedestrian and Vehicle Phases on 'Stand Alone' Stream %d are not correctly matched."
constexpr int kStandAloneUnmatched = 40607;
constexpr int kNotStandAloneWithPelican =
    40609;  // "This is NOT a Stand Alone Stream %d, but there is a Pelican Phase on it."
constexpr int kCheckPhases = 40611;  // "There must be ... Check Phase(s) "
// "You are switching from manual output allocation back to automatic output allocation. ..."
constexpr int kBackToAutomaticQuestion = 41953;
// Ours: "The title of Phase %s cannot be stored: it holds a line break, a control character or "**EOO"."
constexpr int kTitleNotStorable = 92390;
// Ours: "A No. of Drive Outputs box of Phase %s is blank."
constexpr int kDriveCountBlank = 92391;

// The range's highest type plus one, so a highest type of 2 gives the three list entries 0, 1 and
// 2.
constexpr int kTerminationTypes = static_cast<int>(CDPhase::kTerminationRange.high) + 1;
constexpr int kOutputsPerCard = 32;
// The byte that stands for "no phase" in associated phases and stream look-ups, and for no fail
// flash aspect on a phase without lamps.
constexpr int kNone = 255;
// The drive counts of phases A to D on a stand-alone crossing: red, amber, green.
constexpr int kCrossingVehicleCounts[3] = {5, 1, 1};
// With the vehicle counts above, one crossing takes 5 + 1 + 1 and 2 + 2 + 5, which is 16 outputs.
// Two crossings take 32, exactly what one output card has.
constexpr int kCrossingPedestrianCounts[3] = {2, 2, 5};

// These ids follow no formula (2432 is followed by 2448, and 2451 by 2466), hence a table. Entry r
// must stay the control of page row r.
const int kTerminationIds[Form::kRows] = {2432, 2448, 2449, 2450, 2451, 2466, 2467, 2468,
                                          2477, 2478, 2479, 2480, 2481, 2482, 2483, 2484};

QString PhaseName(int phase) { return LoadText(kFirstPhaseName + phase); }

// May be null when there is no configuration, so callers test the result before using it.
const CDConfigGeneral* General() { return CDConfigGeneral::GetPointer(); }

// Both the model and its option must match. Without a configuration the answer is false, and the
// drive counts are then treated as editable.
bool IsStandaloneCrossing() {
  const CDConfigGeneral* general = General();
  return general && general->IsKelmoElv() && general->HasOptionP();
}

// A blank number box is exchanged as the largest int, so a blank can be told apart from a typed 0.
bool IsBlank(int count) { return count == INT_MAX; }

// ---- the template, in dialog units
// The page radios and check boxes sit below the frame's title line; a title
// as long as "Puffin crossing, north arm", the lamp sequences' names and the
// termination entries show whole.
constexpr int kTopLine = 16;
// The first row's top. The rows end at 66 + 15 * 13 + 12 = 273, just above the legend at 278, so a
// larger pitch moves the legend and the form height with it.
constexpr int kRowTop = 66;
constexpr int kRowPitch = 13;
constexpr int kTitleLeft = 30;
constexpr int kTitleWidth = 104;
constexpr int kTypeLeft = kTitleLeft + kTitleWidth + 2;
// The type list shows the longest built-in lamp sequence whole ("3 - UK Near Side Pedestrian").
constexpr int kTypeWidth = 122;
// Each column's left edge is built from the column before it: 136 + 122 + 2 = 260 here. Widening
// one column therefore shifts those to its right and the form width, with no other number to
// change.
constexpr int kAppearanceLeft = kTypeLeft + kTypeWidth + 2;
constexpr int kTerminationLeft = kAppearanceLeft + 20;
constexpr int kTerminationWidth = 116;
constexpr int kAssociatedLeft = kTerminationLeft + kTerminationWidth + 2;
constexpr int kCountsLeft = kAssociatedLeft + 34;
constexpr int kCountPitch = 18;
constexpr int kFailFlashLeft = kCountsLeft + 3 * kCountPitch + 4;
constexpr int kFormWidth = kFailFlashLeft + 62;
constexpr int kLegendTop = kRowTop + 16 * kRowPitch + 4;
constexpr int kFormHeight = kLegendTop + 78;

// The controls that exist once; BuildTemplate adds the sixteen rows. An id of 0 marks a control
// that the form code does not look up later, while the headings with an id can be hidden by
// ApplyModel.
const PhaseFormTemplate::Control kFixedControls[] = {
    {Kind::Radio, Form::kFirstPageId, "Phases A to P", 10, kTopLine, 78, 10},
    {Kind::Radio, Form::kSecondPageId, "Phases Q to F2", 92, kTopLine, 78, 10},
    {Kind::LeftCheck, Form::kManualAllocationId, "Manual Output Allocation", 180, kTopLine, 120, 10},
    {Kind::Check, Form::kImprovedGAId, "Improved GA Appearance", 310, kTopLine, 120, 10},
    {Kind::Group, 0, "", 6, kTopLine + 12, kFormWidth - 12, kLegendTop - kTopLine - 10},
    {Kind::Label, 0, "Phase", 8, kRowTop - 20, 25, 10},
    {Kind::Label, 0, "Title", kTitleLeft + 4, kRowTop - 20, 40, 10},
    {Kind::Label, 0, "Type", kTypeLeft, kRowTop - 20, 40, 10},
    {Kind::Label, 0, "App.\nType", kAppearanceLeft, kRowTop - 22, 20, 20},
    {Kind::Label, 0, "Term.\nType", kTerminationLeft, kRowTop - 22, 30, 20},
    {Kind::Label, 0, "Assoc.\nPhase", kAssociatedLeft, kRowTop - 22, 30, 20},
    {Kind::Label, Form::kDriveOutputsHeadingId, "No. of Drive Outputs", kCountsLeft - 12, kRowTop - 32, 84,
     10},
    {Kind::Label, Form::kRedHeadingId, "\"R\"", kCountsLeft + 2, kRowTop - 20, 14, 10},
    {Kind::Label, Form::kAmberHeadingId, "\"A\"", kCountsLeft + 2 + kCountPitch, kRowTop - 20, 14, 10},
    {Kind::Label, Form::kGreenHeadingId, "\"G\"", kCountsLeft + 2 + 2 * kCountPitch, kRowTop - 20, 14, 10},
    {Kind::Label, Form::kFailFlashHeadingId, "H/W\nFail Flash", kFailFlashLeft, kRowTop - 22, 46, 20},
    {Kind::Label, 0,
     "1) App Types: 0 = Always Appears, 1 = Appears if dem'd prior to interstage, 2 = If dem'd, 3 = If dem'd "
     "before end of window time\n2) Term Types: 0 = Term's at end of stage, 1 = Term's when Assoc phase "
     "gains "
     "R.O.W, 2 = Term's when Assoc phase loses R.O.W.",
     8, kLegendTop + 2, kFormWidth - 16, 40},
    {Kind::Label, 0,
     "3) The H/W Fail Flash fields are for information only on all but VimboELV Controllers.  For other "
     "controllers, physical switches or links (etc.) select which aspects flash and these need to be set up "
     "manually. ",
     8, kLegendTop + 44, kFormWidth - 16, 28},
};

}  // namespace

// A row outside 0 to 15 gives id 0 instead of reading beyond the table.
int CVPhaseTypeandCondition::TerminationId(int row) {
  return row >= 0 && row < kRows ? kTerminationIds[row] : 0;
}

void CVPhaseTypeandCondition::BuildTemplate(CVBaseFrm& form) {
  for (const PhaseFormTemplate::Control& control : kFixedControls) {
    QWidget* widget = PhaseFormTemplate::Place(form, control);
    // The box starts disabled. ApplyModel later either enables it, when the firmware is recent
    // enough, or hides it.
    if (control.id == kImprovedGAId) widget->setEnabled(false);
  }
  for (int row = 0; row < kRows; ++row) {
    const int y = kRowTop + row * kRowPitch;
    PhaseFormTemplate::Place(form, Kind::RowLabel, RowLabelId(row), QString(), QRect(8, y, 20, 12));
    PhaseFormTemplate::Place(form, Kind::Edit, TitleId(row), QString(),
                             QRect(kTitleLeft, y, kTitleWidth, 12));
    PhaseFormTemplate::Place(form, Kind::List, TypeId(row), QString(), QRect(kTypeLeft, y, kTypeWidth, 12));
    PhaseFormTemplate::Place(form, Kind::Digits, AppearanceId(row), QString(),
                             QRect(kAppearanceLeft, y, 18, 12));
    PhaseFormTemplate::Place(form, Kind::List, TerminationId(row), QString(),
                             QRect(kTerminationLeft, y, kTerminationWidth, 12));
    PhaseFormTemplate::Place(form, Kind::List, AssociatedPhaseId(row), QString(),
                             QRect(kAssociatedLeft, y, 30, 12));
    PhaseFormTemplate::Place(form, Kind::Digits, RedId(row), QString(), QRect(kCountsLeft, y, 16, 12));
    PhaseFormTemplate::Place(form, Kind::Digits, AmberId(row), QString(),
                             QRect(kCountsLeft + kCountPitch, y, 16, 12));
    PhaseFormTemplate::Place(form, Kind::Digits, GreenId(row), QString(),
                             QRect(kCountsLeft + 2 * kCountPitch, y, 16, 12));
    PhaseFormTemplate::Place(form, Kind::List, FailFlashId(row), QString(), QRect(kFailFlashLeft, y, 46, 12));
  }
  PhaseFormTemplate::Frame(form, kFormWidth, kFormHeight);
}

// Ties the controls to the row holders and the row holders to the working arrays. Text and number
// boxes and the two check boxes go through m_exchange; the four lists of a row are left out here
// because UpdateData handles them itself.
CVPhaseTypeandCondition::CVPhaseTypeandCondition()
    : CVBaseFrm(kTemplateId, &BuildTemplate),
      m_pages(*this, kFirstPageId, kSecondPageId, PhasePages::LabelIds(&RowLabelId)) {
  for (int row = 0; row < kRows; ++row) {
    const auto r = static_cast<std::size_t>(row);
    m_exchange.Add(TitleId(row), ExchangeKind::Text, &m_titles[r]);
    m_exchange.Add(AppearanceId(row), ExchangeKind::IntOrBlank, &m_appearances[r]);
    m_exchange.Add(RedId(row), ExchangeKind::IntOrBlank, &m_redDriveLines[r]);
    m_exchange.Add(AmberId(row), ExchangeKind::IntOrBlank, &m_amberDriveLines[r]);
    m_exchange.Add(GreenId(row), ExchangeKind::IntOrBlank, &m_greenDriveLines[r]);
  }
  m_exchange.Add(kManualAllocationId, ExchangeKind::Check, &m_bManualAllocation);
  m_exchange.Add(kImprovedGAId, ExchangeKind::Check, &m_bImprovedGAAppearance);
  // -1 means no selection, so a list shows nothing until a page has been loaded into the holders.
  m_types.fill(-1);
  m_appearances.fill(-1);
  m_terminations.fill(-1);
  m_associatedPhases.fill(-1);
  m_failFlash.fill(-1);
  // Each column pairs a working array of one entry per phase with a holder of one entry per row. A
  // new field needs its own pair here, or its values would not follow the page changes.
  m_pages.AddColumn(m_pTitles.data(), m_titles.data());
  m_pages.AddColumn(m_pTypes.data(), m_types.data());
  m_pages.AddColumn(m_pAppearances.data(), m_appearances.data());
  m_pages.AddColumn(m_pTerminations.data(), m_terminations.data());
  m_pages.AddColumn(m_pAssociatedPhases.data(), m_associatedPhases.data());
  m_pages.AddColumn(m_pRedDriveLines.data(), m_redDriveLines.data());
  m_pages.AddColumn(m_pAmberDriveLines.data(), m_amberDriveLines.data());
  m_pages.AddColumn(m_pGreenDriveLines.data(), m_greenDriveLines.data());
  m_pages.AddColumn(m_pFailFlash.data(), m_failFlash.data());
  m_pages.ConnectPageButtons("CVPhaseTypeandCondition::OnPageButton", [this] { OnPageButton(); });
  // The clicked signal comes from the user and not from setChecked, so the handler can put the
  // tick back without being called again.
  if (auto* box = qobject_cast<QCheckBox*>(Control(kManualAllocationId)))
    ConnectSlot(box, &QCheckBox::clicked, "CVPhaseTypeandCondition::OnManualOutputAllocation",
                [this] { OnManualOutputAllocation(); });
}

// The lists exchange their selections; a list that shows none keeps the value
// it could not show, so nothing it did not show is stored in its place.
void CVPhaseTypeandCondition::UpdateData(bool saving) {
  // The base class moves the values registered with m_exchange; the loop below then does the same
  // for the lists.
  CVBaseFrm::UpdateData(saving);
  for (int row = 0; row < kRows; ++row) {
    const auto r = static_cast<std::size_t>(row);
    const std::pair<int, int*> lists[] = {{TypeId(row), &m_types[r]},
                                          {TerminationId(row), &m_terminations[r]},
                                          {AssociatedPhaseId(row), &m_associatedPhases[r]},
                                          {FailFlashId(row), &m_failFlash[r]}};
    for (const auto& [id, value] : lists) {
      auto* combo = qobject_cast<QComboBox*>(Control(id));
      if (!combo) continue;
      // A value with no matching entry selects nothing. For example, a fail flash of 255 against
      // three entries shows as index -1, and on saving that index leaves the 255 as it was.
      if (!saving)
        combo->setCurrentIndex(*value >= 0 && *value < combo->count() ? *value : -1);
      else if (combo->currentIndex() >= 0)
        *value = combo->currentIndex();
    }
  }
}

// ---------------------------------------------------------------- loading

void CVPhaseTypeandCondition::LoadPhase(int phase) {
  const auto n = static_cast<std::size_t>(phase);
  const CDPhase* data = CDPhases::GetPhase(phase);
  // A slot without a phase object gets neutral values. The zero counts matter, because the drive
  // line total adds up every slot whether or not it has a phase.
  if (!data) {
    m_pTitles[n].clear();
    m_pTypes[n] = kNoType;
    m_pAppearances[n] = m_pTerminations[n] = m_pAssociatedPhases[n] = 0;
    m_pRedDriveLines[n] = m_pAmberDriveLines[n] = m_pGreenDriveLines[n] = 0;
    m_pFailFlash[n] = kNone;
    return;
  }
  m_pTitles[n] = data->GetTypeDesc();
  m_pTypes[n] = data->GetTypeNo();
  m_pAppearances[n] = data->GetAppearance();
  m_pTerminations[n] = data->GetTermination();
  // The list has a blank first entry, so the stored index moves up by one: 3 (phase D) becomes
  // entry 4, and 255 (none) becomes entry 0. WriteData takes the one off again.
  const std::uint8_t associated = data->GetAssociatedPhase();
  m_pAssociatedPhases[n] = associated == kNone ? 0 : associated + 1;
  // A count stored as 255 (not set) shows as 1.
  const auto count = [](std::uint8_t stored) { return static_cast<int>(CDPhase::DriveCountAsShown(stored)); };
  m_pRedDriveLines[n] = count(data->GetRedDriveLines());
  m_pAmberDriveLines[n] = count(data->GetAmberDriveLines());
  m_pGreenDriveLines[n] = count(data->GetGreenDriveLines());
  m_pFailFlash[n] = data->GetFailFlash();
  // This must come after the counts are read, since a count that is not set would otherwise stay
  // at the 1 it is shown as and add to the drive line total.
  if (phase >= CDPhases::NumRealPhases()) {  // a dummy phase drives no lamps
    m_pRedDriveLines[n] = m_pAmberDriveLines[n] = m_pGreenDriveLines[n] = 0;
    m_pFailFlash[n] = kNone;
  }
}

void CVPhaseTypeandCondition::LoadFrmData() {
  if (!CDPhases::GetPointer())
    ShowDeveloperText(
        QStringLiteral("Unable to get pointer to CDPhase object(s) in CVPhaseTypeandCondition::LoadFrmData"));
  // Every slot is loaded, not just the shown page, because the checks on saving run over both
  // pages.
  for (int phase = 0; phase < kPhaseSlots; ++phase) LoadPhase(phase);
  // The lists need their entries before ShowPage selects in them: an index beyond the last entry
  // would show as no selection.
  for (int row = 0; row < kRows; ++row) {
    FillAssociatedPhaseCombo(AssociatedPhaseId(row));
    FillTerminationCombo(TerminationId(row));
  }
  m_pages.DisableSecondPageWhenUnused();
  InitTypeCombos();
  // This has to run between loading and showing. It may replace drive counts in the working
  // arrays, and ShowPage copies those arrays to the controls.
  ApplyModel();
  ShowPage();
  m_pages.SetPageRadios();
}

// What the controller model, its firmware and the site data decide on the form.
void CVPhaseTypeandCondition::ApplyModel() {
  const CDConfigGeneral* general = General();
  const CDSiteData* site = CDSiteData::GetPointer();
  // The count columns are hidden only when a configuration exists and is not an extra-low-voltage
  // model. With no configuration they stay visible, and WriteData makes the same choice.
  if (general && !general->IsAnyElv()) {
    for (int id :
         {kManualAllocationId, kDriveOutputsHeadingId, kRedHeadingId, kAmberHeadingId, kGreenHeadingId})
      ShowItem(id, false);
    for (int row = 0; row < kRows; ++row)
      for (int id : {RedId(row), AmberId(row), GreenId(row)}) ShowItem(id, false);
  } else {
    ShowItem(kManualAllocationId, true);
    if (site) {
      // The box is the inverse of the stored flag: the site holds "automatic", the form shows
      // "manual".
      m_bManualAllocation = site->GetAutomaticAllocation() == 0;
      Register(kManualAllocationId);
    }
    // On such a crossing the drive counts are fixed, so the boxes are locked and the working
    // values replaced. Saving stores the fixed counts over whatever the phases held before.
    if (IsStandaloneCrossing()) {
      DisableItem(kManualAllocationId);
      Unregister(kManualAllocationId);
      for (int row = 0; row < kRows; ++row)
        for (int id : {RedId(row), AmberId(row), GreenId(row)}) DisableItem(id);
      m_bManualAllocation = false;
      // One or two real phases make one vehicle and pedestrian pair; three or more make two.
      const int pairs = CDPhases::NumRealPhases() > 2 ? 2 : 1;
      for (int pair = 0; pair < pairs; ++pair)
        for (int colour = 0; colour < 3; ++colour) {
          // Pair p fills phases 2p (vehicle) and 2p + 1 (pedestrian). Pair 1 therefore sets C to
          // 5, 1, 1 and D to 2, 2, 5 for red, amber and green.
          std::array<int, kPhaseSlots>* counts[3] = {&m_pRedDriveLines, &m_pAmberDriveLines,
                                                     &m_pGreenDriveLines};
          (*counts[colour])[static_cast<std::size_t>(2 * pair)] = kCrossingVehicleCounts[colour];
          (*counts[colour])[static_cast<std::size_t>(2 * pair + 1)] = kCrossingPedestrianCounts[colour];
        }
    }
  }
  // Hides the column but keeps the loaded values, which are stored again unchanged. The matching
  // output check is skipped on saving as well.
  if (site && !site->GetFailToFlashReqd()) {
    ShowItem(kFailFlashHeadingId, false);
    for (int row = 0; row < kRows; ++row) ShowItem(FailFlashId(row), false);
  }
  if (general && general->IsFirmwareAtLeast(CDConfigGeneral::kPart47514, 1)) {
    EnableItem(kImprovedGAId);
    m_bImprovedGAAppearance = site && site->GetAutoGAAppearance() != 0;
  } else {
    // On other firmware the hidden box is held at false, so saving clears an appearance flag the
    // site may still carry.
    ShowItem(kImprovedGAId, false);
    m_bImprovedGAAppearance = false;
  }
}

void CVPhaseTypeandCondition::InitTypeCombos() {
  QStringList entries;
  if (const CDLampSequence::Array* sequences = CDLampSequence::GetPointer()) {
    // An empty slot still gets an entry, its number without a title. Leaving it out would shift
    // the later entries, and the list index is used as the lamp sequence number.
    for (std::size_t i = 0; i < sequences->size(); ++i) {
      const CDLampSequence* sequence = (*sequences)[i].get();
      entries.append(QStringLiteral("%1 - ").arg(i) + (sequence ? sequence->GetSequenceTitle() : QString()));
    }
  } else {
    ShowDeveloperText(QStringLiteral(
        "Unable to get pointer to CDLampSequence object(s) in CVPhaseTypeandCondition::InitTypeCombos"));
  }
  QStringList failFlashes;
  for (int id : kFailFlashNames) failFlashes.append(LoadText(id));
  for (int row = 0; row < kRows; ++row) {
    if (auto* combo = qobject_cast<QComboBox*>(Control(TypeId(row)))) SetListEntries(combo, entries);
    if (auto* combo = qobject_cast<QComboBox*>(Control(FailFlashId(row)))) {
      combo->clear();
      combo->addItems(failFlashes);
    }
  }
}

void CVPhaseTypeandCondition::FillAssociatedPhaseCombo(int id) {
  auto* combo = qobject_cast<QComboBox*>(Control(id));
  if (!combo) return;
  combo->clear();
  // The blank must be entry 0: loading, checking and storing all take entry n + 1 as phase n.
  combo->addItem(LoadText(kBlankEntry));
  for (int phase = 0; phase < m_pages.Phases(); ++phase) combo->addItem(PhaseName(phase));
}

void CVPhaseTypeandCondition::FillTerminationCombo(int id) {
  auto* combo = qobject_cast<QComboBox*>(Control(id));
  if (!combo) return;
  combo->clear();
  for (int type = 0; type < kTerminationTypes; ++type) combo->addItem(LoadText(kFirstTermination + type));
}

void CVPhaseTypeandCondition::Register(int id) {
  // ShowPage registers the same ids again on each page shown, so an id already in the list is not
  // added twice.
  if (!m_quietInitIds.contains(id)) m_quietInitIds.append(id);
}

void CVPhaseTypeandCondition::Unregister(int id) { m_quietInitIds.removeAll(id); }

void CVPhaseTypeandCondition::ShowPage() {
  // The holders must have the new page's values before UpdateData(false) at the end puts them into
  // the controls.
  m_pages.LoadHolders();
  const bool crossing = IsStandaloneCrossing();
  for (int row = 0; row < kRows; ++row) {
    const int phase = m_pages.PhaseAt(row);
    const int counts[] = {RedId(row), AmberId(row), GreenId(row)};
    // Rows past the last phase of the page are locked and taken off the quiet initialisation list.
    // With four phases on the page, that is rows 4 to 15.
    if (row >= m_pages.RowsInUse()) {
      for (int id : {RowLabelId(row), TitleId(row), TypeId(row), AppearanceId(row), TerminationId(row),
                     AssociatedPhaseId(row), counts[0], counts[1], counts[2], FailFlashId(row)}) {
        DisableItem(id);
        Unregister(id);
      }
      continue;
    }
    EnableItem(RowLabelId(row));
    EnableItem(TitleId(row));
    for (int id : {TypeId(row), AppearanceId(row), TerminationId(row), AssociatedPhaseId(row)}) {
      EnableItem(id);
      Register(id);
    }
    // On a stand-alone crossing the count boxes stay as ApplyModel left them, disabled and
    // unregistered.
    if (!crossing)
      for (int id : counts) {
        EnableItem(id);
        Register(id);
      }
    EnableItem(FailFlashId(row));
    Register(FailFlashId(row));
    // This comes after the general enabling so that it wins: a dummy phase keeps its title, type
    // and termination open to editing, but not its lamp outputs.
    if (phase >= CDPhases::NumRealPhases()) {  // a dummy phase
      for (int id : {counts[0], counts[1], counts[2], FailFlashId(row)}) {
        DisableItem(id);
        Unregister(id);
      }
    }
  }
  UpdateData(false);
  // A quiet initialisation holds on the other page too.
  ApplyQuietInitialisation();
}

void CVPhaseTypeandCondition::OnPageButton() {
  // The redraw is passed in, so a page change shows its rows through the same ShowPage as loading
  // does.
  m_pages.ChangePage([this] { ShowPage(); });
}

void CVPhaseTypeandCondition::OnManualOutputAllocation() {
  auto* box = qobject_cast<QCheckBox*>(Control(kManualAllocationId));
  // Only clearing the tick asks the question; ticking the box needs no answer. A "No" restores the
  // tick.
  if (!box || box->isChecked()) return;
  if (ShowUserMessage(kBackToAutomaticQuestion, {}, MessageButtons::YesNo, MessageIcon::Question) ==
      kAnswerNo)
    box->setChecked(true);
}

int CVPhaseTypeandCondition::PrintForm(QPainter* painter, const QRect& area, bool withValues,
                                       bool saveState) {
  return m_pages.PrintPage([this] { ShowPage(); }, painter, area, withValues, saveState);
}

void CVPhaseTypeandCondition::ShowFormPage(int page) {
  m_pages.ShowPageUnchecked(page, [this] { ShowPage(); });
}

// ---------------------------------------------------------------- checks

bool CVPhaseTypeandCondition::IsLampSequence(int type) const {
  const CDLampSequence::Array* sequences = CDLampSequence::GetPointer();
  // The tests run in this order so that the index is known to be in range before the slot is read.
  // Callers rely on this check before they use the sequence, as the look-ups elsewhere do not test
  // for null.
  return sequences && type >= 0 && type < static_cast<int>(sequences->size()) &&
         (*sequences)[static_cast<std::size_t>(type)];
}

bool CVPhaseTypeandCondition::ValidateTitle(int phase) {
  // The phase refuses such a title: it is reported here rather than lost on storing.
  if (phase >= m_pages.Phases() || IsStorableLineText(m_pTitles[static_cast<std::size_t>(phase)]))
    return true;
  AddErrorLine(FormatText(LoadText(kTitleNotStorable), {PhaseName(phase)}));
  return false;
}

bool CVPhaseTypeandCondition::ValidateAppearance(int phase) {
  const int value = m_pAppearances[static_cast<std::size_t>(phase)];  // a blank box holds the largest int
  if (CDPhase::kAppearanceRange.Contains(value)) return true;
  AddErrorLine(FormatText(LoadText(kAppearanceOutOfRange), {PhaseName(phase)}));
  return false;
}

bool CVPhaseTypeandCondition::ValidateTermination(int phase) {
  const int value = m_pTerminations[static_cast<std::size_t>(phase)];
  if (CDPhase::kTerminationRange.Contains(value)) return true;
  AddErrorLine(FormatText(LoadText(kTerminationOutOfRange), {PhaseName(phase)}));
  return false;
}

bool CVPhaseTypeandCondition::ValidateAssociatedPhase(int phase) {
  const auto n = static_cast<std::size_t>(phase);
  // The list's entry 0 is the blank "none"; entry n + 1 is phase n.
  const auto associated = static_cast<unsigned>(m_pAssociatedPhases[n]);
  // Entry 4 becomes index 3, phase D. The unsigned conversion above turns an entry of -1 into
  // index 4294967294, far beyond the phases, instead of a small negative number.
  const long long index = associated == 0 ? kNoReference : static_cast<long long>(associated) - 1;
  const int termination = m_pTerminations[n];
  // What is allowed depends on the termination type as well as on the number of phases, so the
  // pair is judged together.
  if (CDPhase::AssociatedPhaseRange(m_pages.Phases(), termination).Allows(index)) return true;
  AddErrorLine(FormatText(LoadText(kAssociatedPhaseRequired), {termination, PhaseName(phase)}));
  return false;
}

bool CVPhaseTypeandCondition::ValidateDriveCounts(int phase) {
  const auto n = static_cast<std::size_t>(phase);
  // A blank box would count as the largest int and be stored as 255, not set.
  if (!IsBlank(m_pRedDriveLines[n]) && !IsBlank(m_pAmberDriveLines[n]) && !IsBlank(m_pGreenDriveLines[n]))
    return true;
  AddErrorLine(FormatText(LoadText(kDriveCountBlank), {PhaseName(phase)}));
  return false;
}

bool CVPhaseTypeandCondition::ValidateDriveLineTotal() {
  const CDSiteData* site = CDSiteData::GetPointer();
  const CDConfigGeneral* general = General();
  // Without site data or a configuration there is no limit to compare with, so the check passes.
  if (!site || !general) return true;
  const bool failToFlash = site->GetFailToFlashReqd() != 0;
  // Summed in 64 bits: no count, however large, can wrap the total below the limit.
  long long sum = 0;
  const auto add = [&sum](int count) {
    // Blanks are left out here, since ValidateDriveCounts already reports them for their phase.
    if (!IsBlank(count)) sum += count;
  };
  for (std::size_t n = 0; n < kPhaseSlots; ++n) {
    // With fail to flash in use, the flashing aspect does not count towards this total. A phase
    // with red 2, amber 1, green 2 that flashes red adds 3 instead of 5.
    if (!(failToFlash && m_pFailFlash[n] == kFailFlashRed)) add(m_pRedDriveLines[n]);
    if (!(failToFlash && m_pFailFlash[n] == kFailFlashAmber)) add(m_pAmberDriveLines[n]);
    add(m_pGreenDriveLines[n]);
  }
  const int signs = site->GetNoSwitchedSigns();
  // Six cards give a limit of 192 outputs, five give 160 and one gives 32. The fail to flash case
  // is tested first and so takes precedence. Switched signs use the same outputs, and a total
  // equal to the limit is accepted.
  int cards = 6;
  if (failToFlash && (general->IsVimboElv() || general->IsPelkoElv()))
    cards = 5;
  else if (general->IsKelmoElv())
    cards = 1;
  const int limit = kOutputsPerCard * cards;
  if (sum + signs <= limit) return true;
  // The message's "%d" shows a total too large for it as the largest int.
  const int shownSum = static_cast<int>(std::min<long long>(sum, INT_MAX));
  AddErrorLine(FormatText(LoadText(kTooManyDriveLines), {shownSum, signs, limit}));
  return false;
}

bool CVPhaseTypeandCondition::ValidateFailFlashOutputs() {
  long long sum = 0;
  // Dummy phases are left out because they drive no lamps.
  for (int phase = 0; phase < CDPhases::NumRealPhases() && phase < kPhaseSlots; ++phase) {
    const auto n = static_cast<std::size_t>(phase);
    const long long count =
        CDPhase::FailFlashOutputs(m_pFailFlash[n], m_pRedDriveLines[n], m_pAmberDriveLines[n]);
    // A blank count on the flashing aspect would come through as the largest int; it is skipped,
    // as its phase has its own error.
    if (!IsBlank(static_cast<int>(count))) sum += count;
  }
  const CDConfigGeneral* general = General();
  const ValueRange range = CDPhase::FailFlashOutputsRange(general && general->IsAnyElv());
  if (range.Contains(sum)) return true;
  // A sum outside the range is either above it, too many outputs, or below it, which is reported
  // as none set up.
  if (sum > range.high) {
    AddErrorLine(FormatText(LoadText(kTooManyFailFlashOutputs),
                            {static_cast<int>(std::min<long long>(sum, INT_MAX))}));
    return false;
  }
  AddErrorLine(LoadText(kNoFailFlashOutputs));
  return false;
}

// Phases A to D must pair a vehicle with a pedestrian phase. The working
// entries are checked, whichever page is shown.
bool CVPhaseTypeandCondition::ValidateStandaloneCrossingPhaseTypes() {
  const CDLampSequence::Array* sequences = CDLampSequence::GetPointer();
  // Without the lamp sequences this starts false, so the loop does not run and the two look-ups
  // below do not touch the null pointer.
  bool valid = sequences != nullptr;
  if (!sequences)
    ShowDeveloperText(
        QStringLiteral("Unable to get pointer to CDLampSequence object(s) in "
                       "CVPhaseTypeandCondition::ValidateStandaloneCrossingPhaseTypes"));
  const auto vehicle = [sequences](int type) {
    const CDLampSequence* s = (*sequences)[static_cast<std::size_t>(type)].get();
    return s->IsTraffic() || s->IsPelVehicle();
  };
  const auto pedestrian = [sequences](int type) {
    const CDLampSequence* s = (*sequences)[static_cast<std::size_t>(type)].get();
    return s->IsPedestrian() || s->IsPelPedestrian();
  };
  for (int phase = 0; valid && phase < 4; ++phase) {
    const int type = m_pTypes[static_cast<std::size_t>(phase)];
    // Phases A and B must have a lamp sequence: for them this sets valid to false, which ends the
    // loop. It also keeps the look-ups from reading an unused slot.
    if (!IsLampSequence(type)) {
      valid = phase >= 2;  // phases C and D may have none
      continue;
    }
    // Even indexes (A and C) must be vehicle phases, odd ones (B and D) pedestrian phases.
    valid = phase % 2 == 0 ? vehicle(type) : pedestrian(type);
  }
  if (!valid) AddErrorLine(LoadText(kCrossingTypesMismatch));
  return valid;
}

bool CVPhaseTypeandCondition::ValidateStandAloneStreams() {
  if (!CDStreams::GetPointer() || !General()) return true;
  bool valid = true;
  // The streams are read from the data model and not from the working arrays, so this gives the
  // right answer only after WriteData has run.
  for (int s = 0; s < CDStreams::NumStreams(); ++s) {
    const CDStream* stream = CDStreams::GetStream(s);
    if (!stream) continue;
    const std::uint8_t pelicanPedestrian = stream->GetFirstPhaseType(CDStream::kPelicanPedestrian);
    const std::uint8_t pelicanVehicle = stream->GetFirstPhaseType(CDStream::kPelicanVehicle);
    const std::uint8_t pedestrian = stream->GetFirstPhaseType(CDStream::kPedestrian);
    const std::uint8_t traffic = stream->GetFirstPhaseType(CDStream::kTraffic);
    // Joins the names of the phases found without a separator, in the order given: a pelican
    // pedestrian phase B and vehicle phase A give "BA".
    const auto letters = [](std::initializer_list<std::uint8_t> phases) {
      QString text;
      for (std::uint8_t phase : phases)
        if (phase != kNone) text += PhaseName(phase);
      return text;
    };
    const QString found = letters({pelicanPedestrian, pelicanVehicle, pedestrian, traffic});
    const auto report = [&](const QString& first, const QString& phases) {
      AddErrorLine(first);
      AddErrorLine(LoadText(kCheckPhases) + phases);
      valid = false;
    };
    if (stream->GetStandalonePedestrian()) {
      // True when exactly one of the two kinds is present. Both or neither is accepted, and the
      // pelican pair is tested separately, so one stream can be reported twice.
      if ((traffic != kNone) != (pedestrian != kNone))
        report(FormatText(LoadText(kStandAloneUnmatched), {QString(), s}), found);
      if ((pelicanVehicle != kNone) != (pelicanPedestrian != kNone))
        report(FormatText(LoadText(kStandAloneUnmatched), {QStringLiteral("PELICAN "), s}), found);
    } else if (pelicanVehicle != kNone || pelicanPedestrian != kNone) {
      report(FormatText(LoadText(kNotStandAloneWithPelican), {s}),
             letters({pelicanPedestrian, pelicanVehicle}));
    }
  }
  return valid;
}

// ---------------------------------------------------------------- storing

bool CVPhaseTypeandCondition::SaveFrmData() {
  StartValidation();
  // The edits on the shown page are still in its controls. Without this step the checks and
  // WriteData would work on the old values.
  m_pages.StorePage();
  for (int phase = 0; phase < kPhaseSlots; ++phase) {
    // The results are ignored on purpose: each check adds its own error line, so the user sees the
    // problems together, and FinishValidation decides the outcome.
    ValidateTitle(phase);
    ValidateAppearance(phase);
    ValidateTermination(phase);
    ValidateAssociatedPhase(phase);
    ValidateDriveCounts(phase);
  }
  ValidateDriveLineTotal();
  if (IsStandaloneCrossing()) ValidateStandaloneCrossingPhaseTypes();
  if (const CDSiteData* site = CDSiteData::GetPointer(); site && site->GetFailToFlashReqd())
    ValidateFailFlashOutputs();
  // Nothing has been written to the data model up to here, so a failed check leaves it untouched.
  if (!FinishValidation()) return false;
  WriteData();
  // The stream check reads the phase types just stored; when it fails they stay stored.
  ValidateStandAloneStreams();
  return FinishValidation();
}

void CVPhaseTypeandCondition::WriteData() {
  CDLslsConfig::GetInstance();
  const bool lastRed = CDSiteData::IsLastRedReqdMurv() != 0;
  const CDLampSequence::Array* sequences = CDLampSequence::GetPointer();
  // The type must have passed IsLampSequence, since neither the list nor the slot is tested here.
  const auto isPedestrian = [sequences](int type) {
    const CDLampSequence* s = (*sequences)[static_cast<std::size_t>(type)].get();
    return s->IsPedestrian() || s->IsPelPedestrian();
  };
  // Writes only a changed byte, so saving an unedited form does not mark the data as changed. The
  // value is narrowed before it is compared, which is how -1 matches a stored 255.
  const auto store = [this](std::uint8_t stored, int value, auto set) {
    const auto byte = static_cast<std::uint8_t>(value);
    if (byte == stored) return;
    set(byte);
    m_bDataChanged = true;
  };
  const CDConfigGeneral* model = General();
  // Mirrors ApplyModel: counts are stored where they were shown, including when there is no
  // configuration.
  const bool showsDriveCounts = !model || model->IsAnyElv();
  for (int phase = 0; phase < m_pages.Phases(); ++phase) {
    CDPhase* data = CDPhases::GetPhase(phase);
    if (!data) continue;
    const auto n = static_cast<std::size_t>(phase);
    // The data counts as changed only if the title differs and the phase accepts it.
    if (m_pTitles[n] != data->GetTypeDesc() && data->SetTypeDesc(m_pTitles[n])) m_bDataChanged = true;
    // A phase that turns from pedestrian to vehicle, or back, makes the last red screen count as
    // not visited. This must stand before the type is stored, because it compares with the old
    // type.
    if (lastRed && IsLampSequence(m_pTypes[n]) && IsLampSequence(data->GetTypeNo()) &&
        isPedestrian(m_pTypes[n]) != isPedestrian(data->GetTypeNo()))
      if (CDScreenNav* nav = CDScreenNav::GetPointer()) nav->SetScreenNotVisited(Form::kLastRedScreen);
    store(data->GetTypeNo(), m_pTypes[n], [data](std::uint8_t v) { data->SetTypeNo(v); });
    store(data->GetAppearance(), m_pAppearances[n], [data](std::uint8_t v) { data->SetAppearance(v); });
    store(data->GetTermination(), m_pTerminations[n], [data](std::uint8_t v) { data->SetTermination(v); });
    // 0 (none) gives 255.
    store(data->GetAssociatedPhase(), m_pAssociatedPhases[n] - 1,
          [data](std::uint8_t v) { data->SetAssociatedPhase(v, 1); });
    // Only an extra-low-voltage model shows and drives the counts: on any
    // other the hidden boxes leave what the phase holds (a new phase's "not
    // set" included), which the build does not read.
    if (showsDriveCounts) {
      store(data->GetRedDriveLines(), m_pRedDriveLines[n],
            [data](std::uint8_t v) { data->SetRedDriveLines(v); });
      store(data->GetAmberDriveLines(), m_pAmberDriveLines[n],
            [data](std::uint8_t v) { data->SetAmberDriveLines(v); });
      store(data->GetGreenDriveLines(), m_pGreenDriveLines[n],
            [data](std::uint8_t v) { data->SetGreenDriveLines(v); });
    }
    // A dummy phase was given 255 on loading for display, so its stored value is left alone.
    if (phase < CDPhases::NumRealPhases())
      store(data->GetFailFlash(), m_pFailFlash[n], [data](std::uint8_t v) { data->SetFailFlash(v); });
  }
  CDSiteData* site = CDSiteData::GetPointer();
  if (!site) return;
  const CDConfigGeneral* general = General();
  if (general && general->IsAnyElv()) {
    const std::uint8_t automatic = m_bManualAllocation ? 0 : 1;
    // Compared as yes or no, so any stored value other than 0 equals 1 and is not rewritten. The
    // allocator is selected after the new flag is in the site data.
    if ((site->GetAutomaticAllocation() != 0) != (automatic != 0)) {
      site->SetAutomaticAllocation(automatic);
      m_bDataChanged = true;
      if (CDLslsConfig::GetPointer()) CDLslsConfig::SelectAllocator();
    }
  }
  const std::uint8_t improved = m_bImprovedGAAppearance ? 1 : 0;
  if ((site->GetAutoGAAppearance() != 0) != (improved != 0)) {
    site->SetAutoGAAppearance(improved);
    m_bDataChanged = true;
  }
}
