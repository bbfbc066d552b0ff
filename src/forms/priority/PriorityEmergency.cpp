/*
 * Shows eight unit rows, checks what was entered and stores it in CDPriorityEmergency, with the
 * input names also going to the I/O lines. LoadFrmData copies the stored values into the member
 * arrays and UpdateData moves them between arrays and controls; the type buttons and phase lists
 * are handled there by hand because m_exchange does not carry them. SaveFrmData reads the
 * controls, runs the four checks and calls WriteData only when they pass. It needs the pointers
 * that LoadFrmData fetched and stores nothing without them. m_storedNames keeps the names last
 * loaded or stored, which renaming a line depends on.
 */
#include "forms/priority/PriorityEmergency.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <algorithm>

#include "datamodel/ConfigGeneral.h"
#include "datamodel/Phases.h"
#include "datamodel/PriorityEmergency.h"
#include "datamodel/StorableText.h"
#include "facilities/InputsOutputs.h"
#include "forms/controls/DialogUnits.h"
#include "forms/controls/TemplateControls.h"
#include "forms/controls/UpperCaseEdit.h"
#include "forms/framework/ControlId.h"
#include "forms/io/SignalNames.h"
#include "foundation/StringTable.h"
#include "foundation/UiServices.h"

namespace {

constexpr int kNoValidationErrors = 40404;  // "No Validation Errors currently reported for this form."
constexpr int kGapTimeRange = 40008;        // "Emergency Vehicle Unit %d, Gap Time out of range."
constexpr int kDFMTimeRange = 40009;        // "Priority/Emergency Unit %d, DFM Time out of range."
constexpr int kInvalidName =
    40030;  // "Priority/Emergency Unit %d, input signal name contains invalid characters."
constexpr int kNameWithoutPhase =
    40215;  // "Priority/Emergency Unit %d, no Phase associated with input name."
constexpr int kPhaseWithoutName =
    40216;  // "Priority/Emergency Unit %d, no Input name associated with phase."
constexpr int kSelfResetZeroOrOne = 41966;    // "Priority/Emergency Unit %d, DFM Reset value must be 0 or 1."
constexpr int kSelfResetRange = 41967;        // "... DFM Reset value must be in range 0-255 inclusive."
constexpr int kPriorityGapTimeRange = 92880;  // "Priority Unit %d, Gap Time out of range." (ours)
constexpr int kNoPhaseText = 40067;           // " ", the list entry of no phase
constexpr int kFirstPhaseName = 40321;        // "A"; the names run to "F2" at 40352
constexpr int kMaxPhaseNames = 32;
constexpr unsigned kPriorityFacility = 3;  // bus priority or emergency vehicles
constexpr std::uint8_t kNoPhase = 255;
// These two values serve as button ids in the group, as entries of m_types and as the stored type,
// so they cannot be renumbered for the screen alone.
constexpr int kPriorityType = 0;
constexpr int kEmergencyType = 1;

using Form = CVPriorityEmergency;

// ---------------------------------------------------------------- template 179, in dialog units

constexpr int kLabelX = 8;
// The headings start below the frame's title line.
constexpr int kHeadingTop = 16;
constexpr int kHeadingHeight = 30;
constexpr int kFirstRowTop = 60;
constexpr int kRowHeight = 15;
constexpr int kBoxStep = 11;
constexpr int kNameX = 40;
constexpr int kTypeX = 102;
constexpr int kTypeWidth = 21;
constexpr int kPhaseX = 148;
constexpr int kDFMX = 186;
constexpr int kGapX = 214;
// The groups are 52 units apart and four boxes at 11 units take 44, which leaves a gap of 8
// between groups.
constexpr int kGroupX[] = {246, 298, 350};
constexpr int kSelfResetX = 402;
constexpr int kFormWidth = 440;

// The context must equal the one in the QT_TRANSLATE_NOOP marks; otherwise the lookup finds no
// translation and the source text is shown.
QString Tr(const char* text) { return QCoreApplication::translate("CVPriorityEmergency", text); }

// Text is aligned to the bottom, so that headings of one line and of two end at the same height
// above the rows.
void Heading(CVBaseFrm& form, const char* text, int x, int y, int w, int h = kHeadingHeight) {
  auto* label = AddLabel(form, 0, Tr(text), FromDialogUnits(x, y, w, h));
  label->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
  label->setWordWrap(true);
}

void BuildHeadings(CVBaseFrm& form) {
  Heading(form, QT_TRANSLATE_NOOP("CVPriorityEmergency", "Input Name"), kNameX, kHeadingTop, 58);
  Heading(form, QT_TRANSLATE_NOOP("CVPriorityEmergency", "P / E"), kTypeX, kHeadingTop, 2 * kTypeWidth);
  Heading(form, QT_TRANSLATE_NOOP("CVPriorityEmergency", "Phase"), kPhaseX, kHeadingTop, 34);
  Heading(form, QT_TRANSLATE_NOOP("CVPriorityEmergency", "DFM Time\n(x10)"), kDFMX - 4, kHeadingTop, 32);
  Heading(form, QT_TRANSLATE_NOOP("CVPriorityEmergency", "Gap\nTime"), kGapX, kHeadingTop, 24);
  const char* groups[] = {QT_TRANSLATE_NOOP("CVPriorityEmergency", "Demand\nin Set"),
                          QT_TRANSLATE_NOOP("CVPriorityEmergency", "Revertive\nDemand\nin Set"),
                          QT_TRANSLATE_NOOP("CVPriorityEmergency", "Revertive\nStarts\nInhibit")};
  for (int g = 0; g < 3; ++g) {
    // These headings can run to three lines, so they start 2 units higher. They end at 14 + 28 =
    // 42, clear of the set numbers that begin at 49.
    Heading(form, groups[g], kGroupX[g] - 4, kHeadingTop - 2, 52, kHeadingHeight - 2);
    for (int s = 0; s < Form::kSets; ++s) {
      auto* number = AddLabel(form, 0, QString::number(s),
                              FromDialogUnits(kGroupX[g] + s * kBoxStep, kFirstRowTop - 11, 10, 9));
      number->setAlignment(Qt::AlignCenter);
    }
  }
  Heading(form, QT_TRANSLATE_NOOP("CVPriorityEmergency", "DFM Self\nReset"), kSelfResetX - 4, kHeadingTop,
          32);
}

void BuildUnitRow(CVBaseFrm& form, int unit) {
  const int top = kFirstRowTop + unit * kRowHeight;
  AddLabel(form, 0, Tr(QT_TRANSLATE_NOOP("CVPriorityEmergency", "Unit %1")).arg(unit),
           FromDialogUnits(kLabelX, top + 1, 30, 9));
  auto* name = AddEdit(form, Form::kNameIds[unit], FromDialogUnits(kNameX, top, 58, 12));
  SetUpperCaseStyle(name);
  // One group per row keeps a click in one unit from clearing the type of another. The form is its
  // parent and so deletes it. UpdateData reaches the group through the priority button and needs
  // it to exist.
  auto* types = new QButtonGroup(&form);
  types->addButton(
      AddRadio(form, Form::PriorityTypeId(unit), Tr(QT_TRANSLATE_NOOP("CVPriorityEmergency", "P")),
               FromDialogUnits(kTypeX, top, kTypeWidth, 12)),
      kPriorityType);
  types->addButton(
      AddRadio(form, Form::EmergencyTypeId(unit), Tr(QT_TRANSLATE_NOOP("CVPriorityEmergency", "E")),
               FromDialogUnits(kTypeX + kTypeWidth, top, kTypeWidth, 12)),
      kEmergencyType);
  AddCombo(form, Form::kPhaseIds[unit], FromDialogUnits(kPhaseX, top, 34, 12));
  AddDigitsEdit(form, Form::kDFMTimeIds[unit], FromDialogUnits(kDFMX, top, 24, 12));
  AddDigitsEdit(form, Form::kGapTimeIds[unit], FromDialogUnits(kGapX, top, 24, 12));
  // Group and set fix the column, and the extra unit lines the box up with its number: group 1,
  // set 3 lies at 298 + 3 * 11 + 1 = 332.
  for (int g = 0; g < 3; ++g)
    for (int s = 0; s < Form::kSets; ++s)
      AddCheck(form, Form::SetBoxId(g, unit, s), QString(),
               FromDialogUnits(kGroupX[g] + s * kBoxStep + 1, top, 10, 12));
  AddDigitsEdit(form, Form::kSelfResetIds[unit], FromDialogUnits(kSelfResetX, top, 24, 12));
}

void BuildTemplate(CVBaseFrm& form) {
  // The last row ends at 60 + 8 * 15 = 180. The box, the notes, the frame and the form height are
  // all measured from here, so a change in the number of units moves them along.
  const int rowsBottom = kFirstRowTop + Form::kUnits * kRowHeight;
  AddGroup(form, CVBaseFrm::kFrameGroupBoxId,
           Tr(QT_TRANSLATE_NOOP("CVPriorityEmergency", "Priority and Emergency Vehicle - General")),
           FromDialogUnits(4, 4, kFormWidth - 8, rowsBottom + 96));
  BuildHeadings(form);
  for (int unit = 0; unit < Form::kUnits; ++unit) BuildUnitRow(form, unit);
  AddCheck(form, Form::kConditioningId,
           Tr(QT_TRANSLATE_NOOP("CVPriorityEmergency", "Inputs From Conditioning")),
           FromDialogUnits(kNameX, rowsBottom + 6, 120, 12));
  auto* note1 =
      AddLabel(form, 0,
               Tr(QT_TRANSLATE_NOOP(
                   "CVPriorityEmergency",
                   "Note:\nBus Priority Unit values will not be used unless a valid Input Name is specified\n"
                   "If Bus Unit is to generate a VA demand, then input name must also be specified on VA "
                   "demands screen")),
               FromDialogUnits(kNameX, rowsBottom + 24, kFormWidth - 60, 34));
  note1->setWordWrap(true);
  AddLabel(form, 0,
           Tr(QT_TRANSLATE_NOOP(
               "CVPriorityEmergency",
               "Note:\nValid values for DFM Self Reset: 1 or 0 for KX512, 0-255 for KX513 and later")),
           FromDialogUnits(kNameX, rowsBottom + 62, kFormWidth - 60, 24));
  form.resize(FromDialogUnits(0, 0, kFormWidth, rowsBottom + 104).size());
}

// The unit number goes in unchanged, counted from 0 as in the "Unit %1" row labels, so a message
// names the row the user sees.
QString UnitMessage(int id, int unit) { return StringTable::Instance().Format(id, {unit}); }

// Gives null when the control with this id is not a button.
QAbstractButton* Button(const CVBaseFrm& form, int id) {
  return qobject_cast<QAbstractButton*>(form.Control(id));
}

}  // namespace

// The first ids come from tables because the blocks are not evenly spaced, but the four boxes
// within a block are consecutive: group 1, unit 1, set 2 is 2268 + 2 = 2270. Any group other than
// 0 or 1 is taken as the inhibit timer group, and the unit is not checked.
int CVPriorityEmergency::SetBoxId(int group, int unit, int set) {
  const std::array<int, kUnits>& first = group == 0   ? kDemandIds
                                         : group == 1 ? kRevDemandIds
                                                      : kInhibitTimerIds;
  return first[static_cast<std::size_t>(unit)] + set;
}

CVPriorityEmergency::CVPriorityEmergency() : CVBaseFrm(kTemplateId, BuildTemplate) {
  // Zero would mean priority here and no phase in the next array, so -1 marks that nothing has
  // been loaded yet.
  m_types.fill(-1);
  m_phases.fill(-1);
  for (int u = 0; u < kUnits; ++u) {
    // The exchange holds pointers into this object's arrays, which therefore must stay where they
    // are. A blank number box is carried as kBlank, not as 0.
    m_exchange.Add(kNameIds[u], ExchangeKind::Text, &m_names[u])
        .Add(kDFMTimeIds[u], ExchangeKind::IntOrBlank, &m_dfmTimes[u])
        .Add(kGapTimeIds[u], ExchangeKind::IntOrBlank, &m_gapTimes[u])
        .Add(kSelfResetIds[u], ExchangeKind::IntOrBlank, &m_selfResets[u]);
    // The flags lie in the order group * 4 + set, so group 2, set 1 is flag 9. LoadFrmData and
    // WriteUnitProperties use the same order.
    for (int g = 0; g < 3; ++g)
      for (int s = 0; s < kSets; ++s)
        m_exchange.Add(SetBoxId(g, u, s), ExchangeKind::Check,
                       &m_setFlags[u][static_cast<std::size_t>(g * kSets + s)]);
    // Both buttons of a unit lead to the same handler, which reads the new type from the buttons.
    // The unit is captured by value, since the loop variable is gone by the time of the click.
    for (const int id : {PriorityTypeId(u), EmergencyTypeId(u)})
      ConnectSlot(Button(*this, id), &QAbstractButton::clicked, "CVPriorityEmergency::OnTypeUnit",
                  [this, u] { OnTypeUnit(u); });
  }
  m_exchange.Add(kConditioningId, ExchangeKind::Check, &m_conditioning);
}

CVPriorityEmergency::~CVPriorityEmergency() = default;

void CVPriorityEmergency::UpdateData(bool saving) {
  // The base moves the values registered with m_exchange; the loop adds the types and phases in
  // the same direction.
  CVBaseFrm::UpdateData(saving);
  for (int u = 0; u < kUnits; ++u) {
    const auto at = static_cast<std::size_t>(u);
    QAbstractButton* priority = Button(*this, PriorityTypeId(u));
    QAbstractButton* emergency = Button(*this, EmergencyTypeId(u));
    auto* phase = qobject_cast<QComboBox*>(Control(kPhaseIds[at]));
    if (!priority || !emergency || !phase) continue;
    if (saving) {
      // With neither button ticked the type becomes -1, which WriteUnitProperties takes as a sign
      // to keep the stored one.
      m_types[at] = priority->isChecked() ? kPriorityType : emergency->isChecked() ? kEmergencyType : -1;
      m_phases[at] = phase->currentIndex();
      continue;
    }
    // A stored type that is neither shows no button ticked.
    priority->group()->setExclusive(false);
    priority->setChecked(m_types[at] == kPriorityType);
    emergency->setChecked(m_types[at] == kEmergencyType);
    // Exclusive again only after both buttons are set: an exclusive group refuses to untick its
    // checked button, so a type of neither kind could not be shown.
    priority->group()->setExclusive(true);
    // A stored phase beyond the list selects nothing. With 8 phases the list has 9 entries, so
    // stored phase 9, index 10, gives -1, and saving then leaves the stored phase alone.
    phase->setCurrentIndex(m_phases[at] < phase->count() ? m_phases[at] : -1);
  }
}

void CVPriorityEmergency::FillPhaseCombo(int unit) {
  auto* combo = qobject_cast<QComboBox*>(Control(kPhaseIds[static_cast<std::size_t>(unit)]));
  if (!combo) return;
  // The entry of no phase comes first, which is why a list index is the phase number plus one.
  QStringList entries{LoadText(kNoPhaseText)};
  // The text table has names for 32 phases only, 40321 to 40352; a higher id would fetch some
  // other text.
  const int phases = std::min<int>(CDPhases::NumPhases(), kMaxPhaseNames);
  for (int p = 0; p < phases; ++p) entries.append(LoadText(kFirstPhaseName + p));
  SetListEntries(combo, entries);
}

void CVPriorityEmergency::EnableSelfReset(int unit) {
  const auto at = static_cast<std::size_t>(unit);
  // Only the box is disabled. Its value is still checked and stored for an emergency unit, and a
  // unit of neither type keeps the box enabled.
  if (m_types[at] == kEmergencyType)
    DisableItem(kSelfResetIds[at]);
  else
    EnableItem(kSelfResetIds[at]);
}

void CVPriorityEmergency::LoadFrmData() {
  // Both pointers are kept for saving. If either is null the load ends before the controls are
  // touched, and SaveFrmData later returns without storing.
  m_pData = CDPriorityEmergency::GetInstance();
  if (!m_pData) {
    ShowDeveloperText(QStringLiteral(
        "Unable to get pointer to CDPriorityEmergency object in CVPriorityEmergency::LoadFrmData"));
    return;
  }
  m_pIO = CDInputsOutputs::GetInstance();
  if (!m_pIO) {
    ShowDeveloperText(QStringLiteral(
        "Unable to get pointer to CDInputsOutputs object in CVPriorityEmergency::LoadFrmData"));
    return;
  }
  for (int u = 0; u < kUnits; ++u) {
    const auto at = static_cast<std::size_t>(u);
    m_types[at] = m_pData->GetUnitType(u);
    const std::uint8_t phase = m_pData->GetUnitPhase(u);
    // The stored 255 becomes entry 0 and phase 0 becomes entry 1; WriteUnitProperties reverses
    // this.
    m_phases[at] = phase == kNoPhase ? 0 : phase + 1;
    m_dfmTimes[at] = m_pData->GetUnitDFMTime(u);
    m_gapTimes[at] = m_pData->GetUnitGapTime(u);
    // One index runs through all twelve set flags, so the property values from kDemandSet0 on must
    // be consecutive and in the order of m_setFlags. Index 6 is the revertive demand in set 2.
    for (int k = 0; k < 3 * kSets; ++k)
      m_setFlags[at][static_cast<std::size_t>(k)] =
          m_pData->GetUnitProperty(
              static_cast<CDPriorityEmergency::Property>(CDPriorityEmergency::kDemandSet0 + k), u) != 0;
    m_selfResets[at] = m_pData->GetUnitDFMSelfReset(u);
    // The list needs its entries before the UpdateData call below can select one, and
    // EnableSelfReset needs the type read above.
    FillPhaseCombo(u);
    EnableSelfReset(u);
    // Two copies are kept: m_names follows the edit box, while this one remembers the name to be
    // replaced when saving.
    m_storedNames[at] = m_pData->GetInputName(static_cast<std::uint8_t>(u));
    m_names[at] = m_storedNames[at];
  }
  m_conditioning = m_pData->GetInputFromConditioning() != 0;
  UpdateData(false);
}

// Makes the other units follow the one clicked. Emergency spreads to all higher units and priority
// to all lower ones, so with units 5 to 7 as emergency, clicking E on unit 3 makes 3 to 7
// emergency, and then clicking P on unit 6 makes 0 to 6 priority.
void CVPriorityEmergency::OnTypeUnit(int unit) {
  // Only the type buttons take part: the other boxes keep what is typed in them.
  for (int u = 0; u < kUnits; ++u) {
    const auto at = static_cast<std::size_t>(u);
    // A unit with no button ticked keeps the type it was loaded with.
    if (Button(*this, PriorityTypeId(u))->isChecked())
      m_types[at] = kPriorityType;
    else if (Button(*this, EmergencyTypeId(u))->isChecked())
      m_types[at] = kEmergencyType;
  }
  const int type = m_types[static_cast<std::size_t>(unit)];
  if (type == kEmergencyType)
    for (int u = unit; u < kUnits; ++u) m_types[static_cast<std::size_t>(u)] = kEmergencyType;
  else if (type == kPriorityType)
    for (int u = 0; u <= unit; ++u) m_types[static_cast<std::size_t>(u)] = kPriorityType;
  for (int u = 0; u < kUnits; ++u) {
    const auto at = static_cast<std::size_t>(u);
    // Setting a button from code does not emit clicked, so the rule does not start again for the
    // units changed here.
    if (m_types[at] == kPriorityType) Button(*this, PriorityTypeId(u))->setChecked(true);
    if (m_types[at] == kEmergencyType) Button(*this, EmergencyTypeId(u))->setChecked(true);
    EnableSelfReset(u);
  }
}

// ---------------------------------------------------------------- checks

void CVPriorityEmergency::ValidateDFMTimes() {
  // All units are checked, whether or not they have a name or phase, because all their times are
  // stored.
  for (int u = 0; u < kUnits; ++u)
    if (!CDPriorityEmergency::kDFMTimeRange.Contains(m_dfmTimes[static_cast<std::size_t>(u)]))
      AddErrorLine(UnitMessage(kDFMTimeRange, u));
}

// A priority unit's gap time is not used, but it is stored: outside a byte
// it is refused rather than cut to its low byte.
void CVPriorityEmergency::ValidateGapTimes() {
  for (int u = 0; u < kUnits; ++u) {
    const auto at = static_cast<std::size_t>(u);
    if (CDPriorityEmergency::kGapTimeRange.Contains(m_gapTimes[at])) continue;
    // A unit of neither type gets the priority message too.
    AddErrorLine(UnitMessage(m_types[at] == kEmergencyType ? kGapTimeRange : kPriorityGapTimeRange, u));
  }
}

// A name and a phase must come together: a name with entry 0 is an error, a phase without a name
// is another, and a unit with neither passes. A name with invalid characters is reported once and
// skips the pairing check.
void CVPriorityEmergency::ValidateInputNames() {
  for (int u = 0; u < kUnits; ++u) {
    const auto at = static_cast<std::size_t>(u);
    const QString& name = m_names[at];
    // A comma or "**EOO" would break the stored list of names.
    if (!ValidateFieldReference(name, true, false, false, false) || !IsStorableListItem(name)) {
      AddErrorLine(UnitMessage(kInvalidName, u));
      continue;
    }
    const bool hasPhase = m_phases[at] != 0;  // -1: a stored phase the list cannot show
    if (!name.isEmpty() && !hasPhase) AddErrorLine(UnitMessage(kNameWithoutPhase, u));
    if (name.isEmpty() && hasPhase) AddErrorLine(UnitMessage(kPhaseWithoutName, u));
  }
}

void CVPriorityEmergency::ValidateDFMSelfReset() {
  // The firmware decides both the range and the message, so the two agree. Without general
  // configuration data the narrow range applies.
  const CDConfigGeneral* general = CDConfigGeneral::GetPointer();
  const bool wide = general && general->IsFirmwareAtLeast(CDConfigGeneral::kPartKX513,
                                                          CDPriorityEmergency::kWideSelfResetIssue);
  for (int u = 0; u < kUnits; ++u) {
    const int value = m_selfResets[static_cast<std::size_t>(u)];
    if (!CDPriorityEmergency::SelfResetRange(wide).Contains(value))
      AddErrorLine(UnitMessage(wide ? kSelfResetRange : kSelfResetZeroOrOne, u));
  }
}

bool CVPriorityEmergency::SaveFrmData() {
  m_bValid = true;
  if (!m_pData || !m_pIO) return true;  // nothing was loaded: nothing to check or store
  StartValidation();
  UpdateData(true);
  // With the facility off the save succeeds at once: nothing is checked and what was typed is not
  // stored.
  if (!CheckFacilityEnabled(kPriorityFacility)) {
    m_bValid = true;
    return true;
  }
  ValidateDFMTimes();
  ValidateGapTimes();
  ValidateInputNames();
  ValidateDFMSelfReset();
  // Any error line ends the save here, before a single value has been written.
  if (!FinishValidation()) return false;
  // Can still be false after the checks passed, when an input name is refused a line; the other
  // values have been stored by then.
  m_bValid = WriteData();
  return m_bValid;
}

// ---------------------------------------------------------------- storing

void CVPriorityEmergency::WriteUnitProperties(int unit) {
  const auto at = static_cast<std::size_t>(unit);
  // Writes a property only when it differs, so m_bDataChanged reports real changes. The value is
  // cut to a byte before the comparison, which is why the range checks have to run first.
  const auto store = [this, unit](CDPriorityEmergency::Property property, int value) {
    const auto byte = static_cast<std::uint8_t>(value);
    if (m_pData->GetUnitProperty(property, unit) == byte) return;
    m_bDataChanged = true;
    m_pData->SetUnitProperty(property, unit, byte);
  };
  // A type or phase no control could show is kept as stored.
  if (m_types[at] >= 0) store(CDPriorityEmergency::kType, m_types[at]);
  // Entry 0 is stored as 255 and entry 5 as phase 4.
  if (m_phases[at] >= 0) store(CDPriorityEmergency::kPhase, m_phases[at] == 0 ? kNoPhase : m_phases[at] - 1);
  store(CDPriorityEmergency::kDFMTime, m_dfmTimes[at]);
  store(CDPriorityEmergency::kGapTime, m_gapTimes[at]);
  // A stored flag other than 0 or 1 was loaded as ticked, so it is rewritten here as 1.
  for (int k = 0; k < 3 * kSets; ++k)
    store(static_cast<CDPriorityEmergency::Property>(CDPriorityEmergency::kDemandSet0 + k),
          m_setFlags[at][static_cast<std::size_t>(k)] ? 1 : 0);
  store(CDPriorityEmergency::kDFMSelfReset, m_selfResets[at]);
}

bool CVPriorityEmergency::WriteInputNames() {
  RefusedSignalNames refused;
  bool changed = false;
  for (int u = 0; u < kUnits; ++u) {
    const auto at = static_cast<std::size_t>(u);
    const QString& name = m_names[at];
    // The stored name tells which signal is being replaced. A result other than 0 is a refusal:
    // the unit keeps its old name in m_storedNames, the loop goes on, and the next save tries
    // again.
    if (ChangeSignalName(m_pIO, m_storedNames[at], name, kPriorityUnitUsage, u, 'I', false, false) != 0) {
      refused.Add(name);
      continue;
    }
    // This test follows the call, so ChangeSignalName also runs for names that have not changed.
    if (name == m_storedNames[at]) continue;
    m_storedNames[at] = name;
    changed = true;
  }
  if (changed) {
    m_bDataChanged = true;
    // All eight names are written from m_storedNames, not m_names, so a refused unit keeps the
    // name its line still holds.
    for (int u = 0; u < kUnits; ++u) m_pData->SetInputName(static_cast<std::uint8_t>(u), m_storedNames[u]);
  }
  if (!refused.AnyRefused()) return true;
  m_strErrorText = refused.ErrorText();
  return false;
}

bool CVPriorityEmergency::WriteData() {
  // Set first, because WriteInputNames replaces this text when a name is refused.
  m_strErrorText = LoadText(kNoValidationErrors);
  for (int u = 0; u < kUnits; ++u) WriteUnitProperties(u);
  // The result is held back until the end, so that a refused name does not stop the conditioning
  // flag from being stored.
  const bool named = WriteInputNames();
  const std::uint8_t conditioning = m_conditioning ? 1 : 0;
  if (conditioning != m_pData->GetInputFromConditioning()) {
    m_bDataChanged = true;
    m_pData->SetInputFromConditioning(conditioning);
  }
  return named;
}
