/*
 * Edits the cableless linking plans and their influence sets through a working copy held as plain
 * ints. Values travel from the stored objects into that copy in LoadFrmData, from the copy into
 * single field members for the shown plan and set, and from there into the controls by Refresh;
 * edits take the same path back through UpdateData(true) and KeepShownPlanAndSet. Moving to
 * another plan or set first keeps and checks the one being left, and saving checks the whole copy
 * before anything is stored. ShowPlan picks the set that belongs to the plan, so it has to run
 * before ShowSet and Refresh.
 */
#include "forms/timing/ClfPlans.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <climits>

#include "datamodel/ConfigGeneral.h"
#include "datamodel/SiteData.h"
#include "datamodel/Stages.h"
#include "facilities/ClfInfluenceSets.h"
#include "facilities/ClfPlans.h"
#include "forms/controls/TemplateControls.h"
#include "forms/controls/UpDownControl.h"
#include "forms/dialogs/CopyFrom.h"
#include "forms/framework/ControlId.h"
#include "forms/framework/EditMode.h"
#include "foundation/StringTable.h"
#include "foundation/TextFormat.h"
#include "foundation/UiServices.h"

namespace {

constexpr int kValidationHeading = 40310;  // "The following data entry errors exist on this form:\r\n\r\n"
constexpr int kNoValidationErrors = 40404;
constexpr int kPlanBlock = 40312;       // "Plan %d has errors in the following field(s):"
constexpr int kPlanName = 92246;        // "Plan %d": a plan as the plan box numbers it
constexpr int kOffsetRange = 40317;     // "\r\n- Group %d offset out of range. "
constexpr int kEntryRange = 40314;      // "\r\n- Entry Point out of range. "
constexpr int kExitRange = 40315;       // "\r\n- Exit Point out of range. "
constexpr int kCycleRange = 40313;      // "\r\n- Cycle Time out of range."
constexpr int kNoCycleTime = 40575;     // "\r\n - No cycle time specified for plan. "
constexpr int kSlowRange = 42046;       // "\r\n- The Smooth Slow Factor must be in the range 0 - 150."
constexpr int kFastRange = 42047;       // "\r\n- The Smooth Fast Factor must be in the range 0 - 80."
constexpr int kSetBlock = 40318;        // "Influence Set %d has errors in the following field(s):"
constexpr int kInfluenceRange = 40320;  // "\r\n- Group %d Influence out of range. "
constexpr int kStageRange = 40319;      // "\r\n- Group %d Related Stage out of range. "
constexpr int kMinInvalid = 40101;      // "The Min Group Offset value is invalid.\r\n"
constexpr int kMaxInvalid = 40102;      // "The Max Group Offset value is invalid.\r\n"
constexpr int kMinAboveMax = 40103;     // "The Min Group Offset value must NOT be greater then the Max.\r\n"
constexpr int kSetAboveSeven =
    40637;                          // "This plan contains an Influence Set number above the maximum of 7 ..."
constexpr int kSourcePlan = 40387;  // "Source Plan"
constexpr int kSourceSet = 40388;   // "Source Influence Set"
// CLF of either kind.
constexpr unsigned kClfFacility = 1;
constexpr unsigned kLaterPlansIssue = 12;     // of KX512: sixteen plans and sets
constexpr unsigned kMurvSmoothingIssue = 28;  // of KX512
constexpr unsigned kSmoothingIssue = 6;       // of 47514

// Lies above the limits below, so a range check rejects a blank unless the code skips it first, as
// the offset, influence and stage checks do.
constexpr int kBlank = INT_MAX;
// An offset may be at most 254, so a stored 255 cannot be confused with a typed offset. Entry,
// exit and cycle times may really be 255 and therefore do not use this marker.
constexpr std::uint8_t kStoredBlank = 255;
constexpr int kMaxOffset = 254;
constexpr int kMaxByte = 255;
constexpr int kMaxInfluence = 9;
constexpr int kMaxSlow = 150;
constexpr int kMaxFast = 80;
constexpr int kHighestOlderFirmwareSet = 7;

const QString kLineEnd = QStringLiteral("\r\n");

// Shared by all instances of the form and kept until replaced. While it is empty, AskCopySource
// runs the dialog itself.
CVClfPlans::CopyFromRunner g_copyFromRunner;

bool Outside(int value, int low, int high) { return value < low || value > high; }

// ---- template 152, in pixels at the forms' font
constexpr int kLineHeight = 22;
constexpr int kRowPitch = 25;
constexpr int kTableTop = 118;
constexpr int kTableLeft[] = {20, 345};
constexpr int kPanelLeft = 670;
constexpr int kFormWidth = 940;
// 118 + 30 + 16 * 25 + 25 gives 573. The last row starts at 118 + 28 + 15 * 25 = 521 and ends near
// 543, which leaves room for the frame's lower edge.
constexpr int kFormHeight = kTableTop + 30 + 16 * kRowPitch + 25;

const char* const kLegend =
    "Group Influence:\n0 - Go To VA\n1 - Immediate Move\n2 - Demand Dependent Move\n3 - Hold\n"
    "4 - Prevent Except To\n5 - Add Immediate Move\n6 - Add Demand Dependent Move\n7 - Ignore\n"
    "8 - Stand Alone Inhibited\n9 - Stand Alone Ped Allowed";

// A read-only number box stepped by its spin control, and its Copy From button.
void AddChooser(CVBaseFrm& form, const QString& caption, int left, int editId, int spinId, int buttonId) {
  AddLabel(form, 0, caption, QRect(left, 30, 95, kLineHeight));
  QLineEdit* edit = AddDigitsEdit(form, editId, QRect(left + 100, 30, 40, kLineHeight));
  // Typing is blocked, so the user changes the number through the spin control, while setText from
  // the code still emits textChanged.
  edit->setReadOnly(true);
  AddUpDown(form, spinId, QRect(left + 142, 30, 20, kLineHeight))->SetBuddy(edit);
  AddButton(form, buttonId, QStringLiteral("Copy From"), QRect(left + 175, 29, 90, kLineHeight + 2))
      ->setAutoDefault(false);
}

void BuildPlanFields(CVBaseFrm& form) {
  AddChooser(form, QStringLiteral("Plan"), 20, CVClfPlans::kPlanId, CVClfPlans::kPlanSpinId,
             CVClfPlans::kCopyPlanId);
  AddChooser(form, QStringLiteral("Influence Set"), 345, CVClfPlans::kSetId, CVClfPlans::kSetSpinId,
             CVClfPlans::kCopySetId);
  const struct {
    const char* caption;
    int id;
  } fields[] = {{"Entry Point (secs)", CVClfPlans::kEntryId},
                {"Exit Point (secs)", CVClfPlans::kExitId},
                {"Cycle Time (secs)", CVClfPlans::kCycleId}};
  int left = 20;
  for (const auto& field : fields) {
    AddLabel(form, 0, QString::fromLatin1(field.caption), QRect(left, 66, 130, kLineHeight));
    AddDigitsEdit(form, field.id, QRect(left + 135, 66, 50, kLineHeight));
    left += 215;
  }
}

void BuildGroupTable(CVBaseFrm& form) {
  // The left half holds groups 0 to 15 and the right half 16 to 31. Row 3 of the right half is
  // group 1 * 16 + 3 = 19, with its top at 118 + 28 + 3 * 25 = 221.
  for (int half = 0; half < 2; ++half) {
    const int left = kTableLeft[half];
    const char* const captions[] = {"Group", "Group\nOffset", "Group\nInfluence", "Related\nStage"};
    const int columns[] = {left, left + 55, left + 140, left + 225};
    for (int c = 0; c < 4; ++c)
      AddLabel(form, 0, QString::fromLatin1(captions[c]),
               QRect(columns[c], kTableTop - 20, 80, 2 * kLineHeight))
          ->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    for (int row = 0; row < 16; ++row) {
      const int group = half * 16 + row;
      const int top = kTableTop + 28 + row * kRowPitch;
      AddLabel(form, 0, QString::number(group), QRect(left + 10, top, 40, kLineHeight));
      AddDigitsEdit(form, CVClfPlans::OffsetId(group), QRect(columns[1], top, 70, kLineHeight));
      AddDigitsEdit(form, CVClfPlans::InfluenceId(group), QRect(columns[2], top, 70, kLineHeight));
      AddDigitsEdit(form, CVClfPlans::StageId(group), QRect(columns[3], top, 70, kLineHeight));
    }
  }
}

void BuildPanel(CVBaseFrm& form) {
  const int left = kPanelLeft;
  AddGroup(form, 0, QStringLiteral("Group Offset Handset Range"), QRect(left, 105, 250, 62));
  AddLabel(form, 0, QStringLiteral("Min."), QRect(left + 12, 133, 35, kLineHeight));
  AddDigitsEdit(form, CVClfPlans::kMinId, QRect(left + 50, 133, 60, kLineHeight));
  AddLabel(form, 0, QStringLiteral("Max."), QRect(left + 130, 133, 35, kLineHeight));
  AddDigitsEdit(form, CVClfPlans::kMaxId, QRect(left + 168, 133, 60, kLineHeight));

  // The Smooth CLF box, its labels and its edits start disabled; LoadFrmData enables them by id
  // when smoothing is available.
  AddGroup(form, CVClfPlans::kSmoothGroupId, QStringLiteral("Smooth CLF"), QRect(left, 180, 250, 62))
      ->setEnabled(false);
  AddLabel(form, CVClfPlans::kSlowLabelId, QStringLiteral("Slow"), QRect(left + 12, 208, 35, kLineHeight))
      ->setEnabled(false);
  AddDigitsEdit(form, CVClfPlans::kSlowId, QRect(left + 50, 208, 60, kLineHeight))->setEnabled(false);
  AddLabel(form, CVClfPlans::kFastLabelId, QStringLiteral("Fast"), QRect(left + 130, 208, 35, kLineHeight))
      ->setEnabled(false);
  AddDigitsEdit(form, CVClfPlans::kFastId, QRect(left + 168, 208, 60, kLineHeight))->setEnabled(false);

  QLabel* legend =
      AddLabel(form, CVClfPlans::kLegendId, QString::fromLatin1(kLegend), QRect(left, 260, 250, 230));
  legend->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void BuildTemplate(CVBaseFrm& form) {
  AddGroup(form, CVBaseFrm::kFrameGroupBoxId, QStringLiteral("Cableless Linking - Plan"),
           QRect(5, 5, kFormWidth - 10, kFormHeight - 10));
  BuildPlanFields(form);
  BuildGroupTable(form);
  BuildPanel(form);
  form.resize(kFormWidth, kFormHeight);
}

// Loaded and ToStored are inverses for the values that pass the checks: a stored 255 becomes
// INT_MAX and goes back to 255, while 40 stays 40 both ways. ToStored would cut a larger number to
// its low byte, so it must run only after validation.
int Loaded(std::uint8_t stored) { return stored == kStoredBlank ? kBlank : stored; }
std::uint8_t ToStored(int value) { return value == kBlank ? kStoredBlank : static_cast<std::uint8_t>(value); }
// The low byte, as the controller keeps the value (the checks have bounded it).
std::uint8_t LowByte(int value) { return static_cast<std::uint8_t>(value); }

// Without a general configuration the firmware counts as not older, so PlanCount then gives 16 and
// no warning about the set number appears.
bool IsOlderFirmware() {
  const CDConfigGeneral* general = CDConfigGeneral::GetPointer();
  return general && !general->IsFirmwareAtLeast(CDConfigGeneral::kPartKX512, kLaterPlansIssue);
}

}  // namespace

CVClfPlans::CVClfPlans() : CVBaseFrm(kTemplateId, BuildTemplate) {
  m_exchange.Add(kPlanId, ExchangeKind::IntOrBlank, &m_nPlanField);
  m_exchange.Add(kSetId, ExchangeKind::IntOrBlank, &m_nSetField);
  m_exchange.Add(kEntryId, ExchangeKind::IntOrBlank, &m_nEntryField);
  m_exchange.Add(kExitId, ExchangeKind::IntOrBlank, &m_nExitField);
  m_exchange.Add(kCycleId, ExchangeKind::IntOrBlank, &m_nCycleField);
  // The ids run in threes but jump twice: group 7 uses 1295 to 1297 and group 8 starts at 1301,
  // because 1298 and 1299 are the entry and exit boxes; group 15 ends at 1324 and group 16 starts
  // at 1326, because 1325 is the cycle box. The addresses registered here stay good when ShowPlan
  // or ShowSet assigns a whole array, since std::array copies its elements in place.
  for (int group = 0; group < kGroups; ++group) {
    m_exchange.Add(OffsetId(group), ExchangeKind::IntOrBlank, &m_offsetFields[group]);
    m_exchange.Add(InfluenceId(group), ExchangeKind::IntOrBlank, &m_influenceFields[group]);
    m_exchange.Add(StageId(group), ExchangeKind::IntOrBlank, &m_stageFields[group]);
  }
  m_exchange.Add(kMinId, ExchangeKind::IntOrBlank, &m_nMinField);
  m_exchange.Add(kMaxId, ExchangeKind::IntOrBlank, &m_nMaxField);
  m_exchange.Add(kSlowId, ExchangeKind::IntOrBlank, &m_nSlowField);
  m_exchange.Add(kFastId, ExchangeKind::IntOrBlank, &m_nFastField);

  auto* plan = qobject_cast<QLineEdit*>(Control(kPlanId));
  // textChanged also fires when Refresh writes the box, so the handler runs only while
  // m_bRefreshing is false.
  ConnectSlot(plan, &QLineEdit::textChanged, "CVClfPlans::OnPlanChange", [this] {
    if (!m_bRefreshing) OnPlanChange();
  });
  auto* set = qobject_cast<QLineEdit*>(Control(kSetId));
  ConnectSlot(set, &QLineEdit::textChanged, "CVClfPlans::OnSetChange", [this] {
    if (!m_bRefreshing) OnSetChange();
  });
  ConnectSlot(qobject_cast<QPushButton*>(Control(kCopyPlanId)), &QPushButton::clicked,
              "CVClfPlans::OnCopyFromPlan", [this] { OnCopyFromPlan(); });
  ConnectSlot(qobject_cast<QPushButton*>(Control(kCopySetId)), &QPushButton::clicked,
              "CVClfPlans::OnCopyFromSet", [this] { OnCopyFromSet(); });
}

void CVClfPlans::SetCopyFromRunner(CopyFromRunner runner) { g_copyFromRunner = std::move(runner); }

// Worked out anew on each call, so it follows the configured firmware. It limits which plans and
// sets can be chosen and how many pages are shown; the working copy has 16 of each regardless.
int CVClfPlans::PlanCount() { return IsOlderFirmware() ? kOlderFirmwarePlans : kPlans; }

bool CVClfPlans::IsSmoothingAvailable() {
  const CDConfigGeneral* general = CDConfigGeneral::GetPointer();
  const CDSiteData* site = CDSiteData::GetPointer();
  // The non-base-time CLF setting rules smoothing out for both controller cases below, and so does
  // a missing configuration or site object.
  if (!general || !site || site->GetNBTCLFReqd()) return false;
  return (general->IsMurv() &&
          general->IsFirmwareAtLeast(CDConfigGeneral::kPartKX512, kMurvSmoothingIssue)) ||
         general->IsFirmwareAtLeast(CDConfigGeneral::kPart47514, kSmoothingIssue);
}

// ---------------------------------------------------------------- loading and showing

void CVClfPlans::LoadFrmData() {
  // The spin controls cover 0 to 15 whatever the firmware. With older firmware the step from 7 to
  // 8 is turned back by the PlanCount test in the change handlers.
  if (auto* spin = ControlId::Find<UpDownControl>(this, kPlanSpinId)) spin->SetRange(0, kPlans - 1);
  if (auto* spin = ControlId::Find<UpDownControl>(this, kSetSpinId)) spin->SetRange(0, kSets - 1);
  m_pPlans = CDClfPlans::GetInstance();
  if (!m_pPlans) {
    ShowDeveloperText(
        QStringLiteral("Unable to get pointer to CDClfPlans object in CVClfPlans::LoadFrmData"));
    return;
  }
  m_pSets = CDClfInfluenceSets::GetInstance();
  if (!m_pSets) {
    ShowDeveloperText(
        QStringLiteral("Unable to get pointer to CDClfInfluenceSets object in CVClfPlans::LoadFrmData"));
    return;
  }
  m_groupOffsetMin = m_pPlans->m_groupOffsetMin;
  m_groupOffsetMax = m_pPlans->m_groupOffsetMax;
  // Asked once per load and remembered, so that showing, checking and storing agree on whether the
  // factors count, even if the configuration changes while the form is open.
  m_bSmoothing = IsSmoothingAvailable();
  if (m_bSmoothing)
    for (int id : {kSmoothGroupId, kSlowLabelId, kSlowId, kFastLabelId, kFastId}) EnableItem(id);

  for (int plan = 0; plan < kPlans; ++plan) {
    m_set[plan] = m_pPlans->m_set[plan];
    m_entry[plan] = m_pPlans->m_entryPoint[plan];
    m_exit[plan] = m_pPlans->m_exitPoint[plan];
    m_cycle[plan] = m_pPlans->m_cycleTime[plan];
    // Without smoothing the factors are not read here and StorePlans does not write them, so the
    // stored ones stay as they are.
    if (m_bSmoothing) {
      m_slow[plan] = m_pPlans->m_smoothSlow[plan];
      m_fast[plan] = m_pPlans->m_smoothFast[plan];
    }
    // The stored offsets are one flat array, plan after plan: group 5 of plan 2 is at 2 * 32 + 5 =
    // 69. The influences and stages below are laid out the same way by set.
    for (int group = 0; group < kGroups; ++group)
      m_offsets[plan][group] = Loaded(m_pPlans->m_groupOffsets[plan * kGroups + group]);
  }
  for (int set = 0; set < kSets; ++set) {
    for (int group = 0; group < kGroups; ++group) {
      m_influences[set][group] = Loaded(m_pSets->m_influence[set * kGroups + group]);
      m_stages[set][group] = Loaded(m_pSets->m_stages[set * kGroups + group]);
    }
  }
  // The handset range belongs to no single plan, so ShowPlan leaves these two fields alone. Edits
  // to them survive plan changes in the fields and reach m_groupOffsetMin and m_groupOffsetMax in
  // SaveFrmData.
  m_nMinField = m_groupOffsetMin;
  m_nMaxField = m_groupOffsetMax;
  ShowPlan(m_nCurrentPlan);
  ShowSet(m_nCurrentSet);
  Refresh();
  if (m_nSetField > kHighestOlderFirmwareSet) WarnOfSetAboveOlderFirmwareLimit();
}

// Fills the plan's fields and sets m_nCurrentSet, but neither loads that set's rows nor touches
// the controls. A caller goes on with ShowSet(m_nCurrentSet) and then Refresh, in that order;
// otherwise the rows of the previous set would stand beside the new plan.
void CVClfPlans::ShowPlan(int plan) {
  m_nEntryField = m_entry[plan];
  m_nExitField = m_exit[plan];
  m_nCycleField = m_cycle[plan];
  m_nSlowField = m_bSmoothing ? m_slow[plan] : 0;
  m_nFastField = m_bSmoothing ? m_fast[plan] : 0;
  m_offsetFields = m_offsets[plan];
  m_nPlanField = plan;
  // A stored set number outside the sets names none the screen can show: the first is shown.
  const int set = m_set[plan];
  m_nCurrentSet = static_cast<std::uint8_t>(set >= 0 && set < kSets ? set : 0);
}

void CVClfPlans::ShowSet(int set) {
  m_influenceFields = m_influences[set];
  m_stageFields = m_stages[set];
  m_nSetField = set;
}

void CVClfPlans::Refresh() {
  // Writing the plan or set box would otherwise start its change handler, which calls
  // UpdateData(true) and could read controls that are only partly rewritten.
  m_bRefreshing = true;
  UpdateData(false);
  m_bRefreshing = false;
}

// Needs UpdateData(true) first, and must run before m_nCurrentPlan or m_nCurrentSet changes. It
// indexes by those members and not by m_nPlanField or m_nSetField, because in a change handler the
// boxes already hold the new number while the other controls still show the old plan and set.
void CVClfPlans::KeepShownPlanAndSet() {
  const int plan = m_nCurrentPlan;
  m_entry[plan] = m_nEntryField;
  m_exit[plan] = m_nExitField;
  m_cycle[plan] = m_nCycleField;
  if (m_bSmoothing) {
    m_slow[plan] = m_nSlowField;
    m_fast[plan] = m_nFastField;
  }
  m_offsets[plan] = m_offsetFields;
  // This is where a set picked in the set box becomes the plan's set: OnSetChange moves only
  // m_nCurrentSet, and the next call here records it.
  m_set[plan] = m_nCurrentSet;
  m_influences[m_nCurrentSet] = m_influenceFields;
  m_stages[m_nCurrentSet] = m_stageFields;
}

void CVClfPlans::WarnOfSetAboveOlderFirmwareLimit() {
  if (IsOlderFirmware()) ShowUserMessage(kSetAboveSeven, {}, MessageButtons::Ok, MessageIcon::Warning);
}

// ---------------------------------------------------------------- moving between plans and sets

void CVClfPlans::OnPlanChange() {
  StartValidation();
  UpdateData(true);
  KeepShownPlanAndSet();
  m_blocks.clear();
  // A blank is INT_MAX and would pass the first comparison, so it is excluded by name.
  if (m_nSetField > kHighestOlderFirmwareSet && m_nSetField != kBlank) WarnOfSetAboveOlderFirmwareLimit();
  // Going from plan 3 to 4, the boxes are first kept as plan 3, then plan 3 and its set are
  // checked. If both pass, plan 4 is shown; if not, the box returns to 3 and the faulty values
  // stay on screen to be corrected. A number outside PlanCount, or the current one, changes no
  // plan and counts as valid.
  const int wanted = m_nPlanField;
  bool valid = true;
  if (wanted >= 0 && wanted < PlanCount() && wanted != m_nCurrentPlan) {
    // Both checks run, so that the Errors window lists the plan's and the set's errors together.
    const bool planValid = ValidatePlan(m_nCurrentPlan);
    const bool setValid = ValidateSet(m_nCurrentSet);
    // A box that does not hold a number keeps the plan too, so that what was typed is not lost.
    valid = planValid && setValid && m_strIntegerError.isEmpty();
    if (valid) m_nCurrentPlan = static_cast<std::uint8_t>(wanted);
  }
  ShowPlan(m_nCurrentPlan);
  ShowSet(m_nCurrentSet);
  Refresh();
  ReportChange(valid);
}

void CVClfPlans::OnSetChange() {
  StartValidation();
  UpdateData(true);
  KeepShownPlanAndSet();
  m_blocks.clear();
  const int wanted = m_nSetField;
  bool valid = true;
  // Sets share the plans' limit, 8 or 16. The plan is checked here as well, so errors in its boxes
  // also hold back a change of set.
  if (wanted >= 0 && wanted < PlanCount() && wanted != m_nCurrentSet) {
    const bool planValid = ValidatePlan(m_nCurrentPlan);
    const bool setValid = ValidateSet(m_nCurrentSet);
    valid = planValid && setValid && m_strIntegerError.isEmpty();
    if (valid) m_nCurrentSet = static_cast<std::uint8_t>(wanted);
  }
  // Only the set's rows need replacing: the plan's fields were just read from the controls, so
  // Refresh writes them back unchanged.
  ShowSet(m_nCurrentSet);
  Refresh();
  ReportChange(valid);
}

void CVClfPlans::ReportChange(bool valid) {
  if (valid) {
    m_strErrorText = LoadText(kNoValidationErrors);
  } else {
    m_strErrorText = LoadText(kValidationHeading) + m_blocks.join(QString()) + m_strIntegerError;
  }
  m_bValid = valid;
  // The Errors window is updated only if this form is the one in edit mode; the text and m_bValid
  // are set either way.
  if (g_pEditMode && g_pEditMode->GetForm() == this) g_pEditMode->UpdateErrorsWindow(valid);
}

// ---------------------------------------------------------------- checks

bool CVClfPlans::ValidatePlan(int plan) {
  QString offsetLines;
  QString otherLines;
  bool usedGroup = false;
  for (int group = 0; group < kGroups; ++group) {
    const int offset = m_offsets[plan][group];
    // A blank offset is allowed and does not count as a used group.
    if (offset == kBlank) continue;
    if (Outside(offset, 0, kMaxOffset)) offsetLines += FormatText(LoadText(kOffsetRange), {group});
    // A single used group is enough to select the other cycle time range below, so the cycle check
    // has to wait until the loop has seen all the groups.
    if (CDClfPlans::UsesGroup(offset)) usedGroup = true;
  }
  // A blank box holds INT_MAX, so a blank entry, exit, cycle or factor is out of range.
  if (Outside(m_entry[plan], 0, kMaxByte)) otherLines += LoadText(kEntryRange);
  if (Outside(m_exit[plan], 0, kMaxByte)) otherLines += LoadText(kExitRange);
  // At most one cycle message is added: the second test is reached only by a value from 0 to 255,
  // so a blank cycle gives the range message alone.
  if (Outside(m_cycle[plan], 0, kMaxByte))
    otherLines += LoadText(kCycleRange);
  else if (!CDClfPlans::CycleTimeRange(usedGroup).Contains(m_cycle[plan]))
    otherLines += LoadText(kNoCycleTime);
  if (m_bSmoothing) {
    if (Outside(m_slow[plan], 0, kMaxSlow)) otherLines += LoadText(kSlowRange);
    if (Outside(m_fast[plan], 0, kMaxFast)) otherLines += LoadText(kFastRange);
  }
  if (offsetLines.isEmpty() && otherLines.isEmpty()) return true;
  // One block per plan, with the offset lines ahead of the others. Blocks gather in m_blocks, so a
  // caller clears it before a new round of checks.
  m_blocks.append(FormatText(LoadText(kPlanBlock), {plan}) + offsetLines + otherLines + kLineEnd);
  return false;
}

bool CVClfPlans::ValidateSet(int set) {
  // Read on each check, so a related stage is judged against the present number of stages. Blank
  // influences and stages pass.
  const int stageCount = CDStages::NumStages();
  QString influenceLines;
  QString stageLines;
  for (int group = 0; group < kGroups; ++group) {
    const int influence = m_influences[set][group];
    if (influence != kBlank && Outside(influence, 0, kMaxInfluence))
      influenceLines += FormatText(LoadText(kInfluenceRange), {group});
    const int stage = m_stages[set][group];
    if (stage != kBlank && !CDClfInfluenceSets::RelatedStageRange(stageCount).Contains(stage))
      stageLines += FormatText(LoadText(kStageRange), {group});
  }
  if (influenceLines.isEmpty() && stageLines.isEmpty()) return true;
  m_blocks.append(FormatText(LoadText(kSetBlock), {set}) + influenceLines + stageLines + kLineEnd);
  return false;
}

bool CVClfPlans::ValidateHandsetRange() {
  bool valid = true;
  if (!CDClfPlans::kGroupOffsetLimitRange.Contains(m_groupOffsetMin)) {
    m_blocks.append(LoadText(kMinInvalid));
    valid = false;
  }
  if (!CDClfPlans::kGroupOffsetLimitRange.Contains(m_groupOffsetMax)) {
    m_blocks.append(LoadText(kMaxInvalid));
    valid = false;
  }
  // Tested even when a limit has already failed, so one save can report more than one of the three
  // messages.
  if (!CDClfPlans::LimitsInOrder(m_groupOffsetMin, m_groupOffsetMax)) {
    m_blocks.append(LoadText(kMinAboveMax));
    valid = false;
  }
  return valid;
}

// ---------------------------------------------------------------- saving

bool CVClfPlans::SaveFrmData() {
  StartValidation();
  UpdateData(true);
  if (!m_pPlans || !m_pSets) return m_bValid;
  // The shown plan and set may hold edits that no plan or set change has kept yet; without this
  // step they would be missing from both the checks and the store.
  KeepShownPlanAndSet();
  m_groupOffsetMin = m_nMinField;
  m_groupOffsetMax = m_nMaxField;
  // With the facility check failed, the edits remain in the working copy and nothing is stored.
  if (!CheckFacilityEnabled(kClfFacility)) return m_bValid;

  m_blocks.clear();
  bool valid = m_bValid;
  // The call stands left of && so that it runs even after an earlier failure; the other way round,
  // the first bad plan would hide the errors of the later ones.
  for (int plan = 0; plan < kPlans; ++plan) valid = ValidatePlan(plan) && valid;
  for (int set = 0; set < kSets; ++set) valid = ValidateSet(set) && valid;
  valid = ValidateHandsetRange() && valid;
  m_bValid = valid;
  if (!valid) {
    m_strErrorText = LoadText(kValidationHeading) + m_blocks.join(QString()) + m_strIntegerError;
    return false;
  }
  m_strErrorText = LoadText(kNoValidationErrors);
  // Reached only after the whole copy has passed, so the casts to a byte in both store methods do
  // not cut off a checked value.
  StorePlans();
  StoreSets();
  return true;
}

void CVClfPlans::StorePlans() {
  for (int plan = 0; plan < kPlans; ++plan) {
    StoreIfChanged(m_pPlans->m_set[plan], LowByte(m_set[plan]));
    StoreIfChanged(m_pPlans->m_entryPoint[plan], LowByte(m_entry[plan]));
    StoreIfChanged(m_pPlans->m_exitPoint[plan], LowByte(m_exit[plan]));
    StoreIfChanged(m_pPlans->m_cycleTime[plan], LowByte(m_cycle[plan]));
    if (m_bSmoothing) {
      StoreIfChanged(m_pPlans->m_smoothSlow[plan], LowByte(m_slow[plan]));
      StoreIfChanged(m_pPlans->m_smoothFast[plan], LowByte(m_fast[plan]));
    }
    for (int group = 0; group < kGroups; ++group)
      StoreIfChanged(m_pPlans->m_groupOffsets[plan * kGroups + group], ToStored(m_offsets[plan][group]));
  }
  // A change of the handset range alone marks the configuration changed too.
  StoreIfChanged(m_pPlans->m_groupOffsetMin, LowByte(m_groupOffsetMin));
  StoreIfChanged(m_pPlans->m_groupOffsetMax, LowByte(m_groupOffsetMax));
}

void CVClfPlans::StoreSets() {
  for (int set = 0; set < kSets; ++set) {
    for (int group = 0; group < kGroups; ++group) {
      StoreIfChanged(m_pSets->m_influence[set * kGroups + group], ToStored(m_influences[set][group]));
      StoreIfChanged(m_pSets->m_stages[set * kGroups + group], ToStored(m_stages[set][group]));
    }
  }
}

// ---------------------------------------------------------------- Copy From

int CVClfPlans::AskCopySource(int labelId) {
  CVCopyFrom dialog(this);
  dialog.SetSourceLabel(labelId);
  // One range serves both uses, since there are as many sets as plans.
  dialog.SetNumberRange(0, kPlans - 1);
  const int result = g_copyFromRunner ? g_copyFromRunner(dialog) : dialog.exec();
  // The dialog refuses a number outside its limits; the check keeps the working copy's index safe all the
  // same.
  if (result != QDialog::Accepted || dialog.m_nSource < 0 || dialog.m_nSource >= kPlans) return -1;
  return dialog.m_nSource;
}

// Copies into the fields only, so the working copy takes the values at the next plan change, set
// change or save. Copying plan 5, which uses set 2, while plan 3 is shown leaves 3 in the plan
// box, puts in plan 5's times and offsets, and shows set 2. The set is shared by its number, not
// duplicated.
void CVClfPlans::OnCopyFromPlan() {
  const int source = AskCopySource(kSourcePlan);
  if (source < 0) return;
  // What is typed in the set's boxes is kept before another set may be shown.
  UpdateData(true);
  m_influences[m_nCurrentSet] = m_influenceFields;
  m_stages[m_nCurrentSet] = m_stageFields;
  const std::uint8_t plan = m_nCurrentPlan;
  m_nEntryField = m_entry[source];
  m_nExitField = m_exit[source];
  m_nCycleField = m_cycle[source];
  if (m_bSmoothing) {
    m_nSlowField = m_slow[source];
    m_nFastField = m_fast[source];
  }
  m_offsetFields = m_offsets[source];
  // The same fallback as in ShowPlan: a set number outside 0 to 15 shows set 0, which keeps the
  // index into m_influences within bounds.
  const int set = m_set[source];
  m_nCurrentSet = static_cast<std::uint8_t>(set >= 0 && set < kSets ? set : 0);
  m_nPlanField = plan;
  ShowSet(m_nCurrentSet);
  Refresh();
}

void CVClfPlans::OnCopyFromSet() {
  const int source = AskCopySource(kSourceSet);
  if (source < 0) return;
  // Brings the plan's typed values into the fields first; without it Refresh would overwrite them
  // with older ones. The copied rows go under the current set's number, so once kept they apply to
  // each plan that uses that set.
  UpdateData(true);
  m_influenceFields = m_influences[source];
  m_stageFields = m_stages[source];
  m_nSetField = m_nCurrentSet;
  Refresh();
}

// ---------------------------------------------------------------- printing

int CVClfPlans::PreparePrintPage(int page, bool requiredDataOnly) {
  // Remembered for PrintForm, which gets no page number of its own, so this has to be called
  // before each page is printed.
  m_nPrintPlan = page;
  if (page >= 0 && page < PlanCount()) {
    // A plan counts as having data when at least one group offset is filled in. Its times and its
    // influence set do not matter here, so a plan with only a cycle time gives 1 when only
    // required data is wanted.
    for (int offset : m_offsets[page])
      if (offset != kBlank) return 2;
  }
  if (!requiredDataOnly) return 2;
  return page < kPlans ? 1 : 0;
}

// Printing shows the plan of the page and its set from the working copy; it
// never checks, stores or reports, so every page shows its own plan.
int CVClfPlans::PrintForm(QPainter* painter, const QRect& area, bool withValues, bool saveState) {
  if (m_nPrintPlan >= 0 && m_nPrintPlan < kPlans) {
    m_nCurrentPlan = static_cast<std::uint8_t>(m_nPrintPlan);
    ShowPlan(m_nCurrentPlan);
    ShowSet(m_nCurrentSet);
    Refresh();
  }
  CVBaseFrm::PrintForm(painter, area, withValues, saveState);
  // Tells whether another plan follows: with eight plans, page 6 gives 1 and page 7 gives 0.
  return m_nPrintPlan + 1 < PlanCount() ? 1 : 0;
}

void CVClfPlans::ShowFormPage(int page) {
  // Without the loaded objects there is no working copy to show, and a page past PlanCount is
  // ignored, so the current plan stays.
  if (!m_pPlans || !m_pSets || page < 0 || page >= PlanCount()) return;
  // As the plan box shows a plan, but checking and keeping nothing of the plan shown before.
  m_nCurrentPlan = static_cast<std::uint8_t>(page);
  ShowPlan(m_nCurrentPlan);
  ShowSet(m_nCurrentSet);
  Refresh();
}

// Pages and plans both count from 0, so the first page is named for plan 0.
QString CVClfPlans::FormPageName(int page) { return FormatText(LoadText(kPlanName), {page}); }
