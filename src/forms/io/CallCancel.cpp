/*
 * Edits the call/cancel units, one row each: input name, two delays and the phase demanded.
 * LoadFrmData copies the stored units into the form's arrays, and the exchange table moves these
 * to and from the controls. SaveFrmData checks all rows, then has the input names changed in the
 * I/O data, and only when both succeed does WriteBack store the units. m_names holds what the
 * boxes show, while m_ioNames holds the signal name last accepted for each unit, which a change of
 * name starts from.
 */
#include "forms/io/CallCancel.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

#include "datamodel/Phases.h"
#include "datamodel/StorableText.h"
#include "facilities/CallCancel.h"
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
constexpr int kInvalidName = 40136;         // "Invalid Signal Name defined for Call/Cancel unit %d."
constexpr int kInvalidPhase = 40137;        // "Invalid Phase defined for Call/Cancel unit %d."
constexpr int kInvalidTimes = 40138;        // "Invalid Time(s) defined for Call/Cancel unit %d."
constexpr int kNoName = 40139;              // "No signal name defined for Call/Cancel unit %d."
constexpr int kFirstPhaseName = 40321;      // "A"; the names run to "F2" at 40352

// ---------------------------------------------------------------- template 196, in dialog units

constexpr int kLeft = 16;
constexpr int kHeadingTop = 18;
constexpr int kFirstRowTop = 42;
constexpr int kRowHeight = 15;

// A column of the table: x counts from kLeft, and both numbers are dialog units.
struct Column {
  const char* heading;
  int x, width;
};
// QT_TRANSLATE_NOOP only marks the headings for translation; BuildTemplate looks them up when it
// makes the labels.
const Column kColumns[] = {
    {QT_TRANSLATE_NOOP("CVCallCancel", "Unit\nNo."), 0, 24},
    {QT_TRANSLATE_NOOP("CVCallCancel", "Input\nName"), 30, 70},
    {QT_TRANSLATE_NOOP("CVCallCancel", "Call\nDelay"), 110, 30},
    {QT_TRANSLATE_NOOP("CVCallCancel", "Cancel\nDelay"), 150, 30},
    {QT_TRANSLATE_NOOP("CVCallCancel", "Phase Demanded\n(Unlatched Demand)"), 186, 90},
};

QString Translated(const char* text) { return QCoreApplication::translate("CVCallCancel", text); }

QLineEdit* UpperBox(CVBaseFrm& form, int id, const QRect& place) {
  QLineEdit* edit = AddEdit(form, id, place);
  SetUpperCaseStyle(edit);
  return edit;
}

void BuildTemplate(CVBaseFrm& form) {
  using T = CVCallCancel;
  AddGroup(form, CVBaseFrm::kFrameGroupBoxId, Translated(QT_TRANSLATE_NOOP("CVCallCancel", "Call/Cancel")),
           FromDialogUnits(7, 4, 290, kFirstRowTop + T::kUnits * kRowHeight + 4));
  for (const Column& column : kColumns) {
    auto* heading = AddLabel(form, 0, Translated(column.heading),
                             FromDialogUnits(kLeft + column.x, kHeadingTop, column.width, 20));
    heading->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
  }
  for (int i = 0; i < T::kUnits; ++i) {
    const int top = kFirstRowTop + i * kRowHeight;
    // Units are numbered from 0, as they are in the error messages.
    auto* number = AddLabel(form, 0, QString::number(i),
                            FromDialogUnits(kLeft + kColumns[0].x, top + 1, kColumns[0].width, 9));
    number->setAlignment(Qt::AlignCenter);
    UpperBox(form, T::kNameIds[i], FromDialogUnits(kLeft + kColumns[1].x, top, kColumns[1].width, 12));
    AddDigitsEdit(form, T::kCallDelayIds[i],
                  FromDialogUnits(kLeft + kColumns[2].x, top, kColumns[2].width, 12));
    AddDigitsEdit(form, T::kCancelDelayIds[i],
                  FromDialogUnits(kLeft + kColumns[3].x, top, kColumns[3].width, 12));
    // The heading is 90 wide and the box 30, so an offset of 30 centres the box below it.
    UpperBox(form, T::kPhaseIds[i], FromDialogUnits(kLeft + kColumns[4].x + 30, top, 30, 12));
  }
  form.resize(FromDialogUnits(0, 0, 310, kFirstRowTop + T::kUnits * kRowHeight + 16).size());
}

// Puts the unit number in place of the %d of the message.
QString UnitMessage(int id, int unit) { return StringTable::Instance().Format(id, {unit}); }

// A name that begins with '*' refers to a value; it is no I/O signal.
QString IOSignalOf(const QString& name) { return name.startsWith(QLatin1Char('*')) ? QString() : name; }

}  // namespace

CVCallCancel::CVCallCancel() : CVBaseFrm(kTemplateId, BuildTemplate) {
  SetPhaseIdStringArray();
  // The delays start out blank, not 0, until LoadFrmData fills them.
  m_callDelays.fill(kBlank);
  m_cancelDelays.fill(kBlank);
  for (int i = 0; i < kUnits; ++i)
    m_exchange.Add(kNameIds[i], ExchangeKind::Text, &m_names[i])
        .Add(kCallDelayIds[i], ExchangeKind::IntOrBlank, &m_callDelays[i])
        .Add(kCancelDelayIds[i], ExchangeKind::IntOrBlank, &m_cancelDelays[i])
        .Add(kPhaseIds[i], ExchangeKind::Text, &m_phases[i]);
}

CVCallCancel::~CVCallCancel() = default;

void CVCallCancel::SetPhaseIdStringArray() {
  // The names have consecutive text ids, so entry 0 is "A" at 40321 and entry 31 is "F2" at 40352.
  for (int n = 0; n < kPhaseNames; ++n) m_phaseIds[n] = kFirstPhaseName + n;
}

void CVCallCancel::LoadFrmData() {
  m_pData = CDCallCancel::GetInstance();
  m_pIO = CDInputsOutputs::GetInstance();
  // Either object missing ends the load before the form's arrays are touched. SaveFrmData tests
  // m_pData again and then has nothing to store.
  if (!m_pData) {
    ShowDeveloperText(
        QStringLiteral("Unable to get pointer to CDCallCancel object in CVCallCancel::LoadFrmData"));
    return;
  }
  if (!m_pIO) {
    ShowDeveloperText(
        QStringLiteral("Unable to get pointer to CDInputsOutputs object in CVCallCancel::LoadFrmData"));
    return;
  }
  for (int i = 0; i < kUnits; ++i) {
    m_names[i] = m_pData->GetSignalName(i);
    // The starting point for ApplyInputNames. A name beginning with '*' leaves it empty, as there
    // is no signal to rename.
    m_ioNames[i] = IOSignalOf(m_names[i]);
    // A unit beyond the end of the stored list shows a delay of 0.
    m_callDelays[i] = i < int(m_pData->m_callDelay.size()) ? m_pData->m_callDelay[i] : 0;
    m_cancelDelays[i] = i < int(m_pData->m_cancelDelay.size()) ? m_pData->m_cancelDelay[i] : 0;
    m_phases[i] = m_pData->GetDemandedPhase(i);
  }
  UpdateData(false);
}

void CVCallCancel::ValidateUnit(int i) {
  const QString& phase = m_phases[i];
  // An empty phase is allowed and skips both phase rules; the name is still checked below.
  if (!phase.isEmpty()) {
    // Each rule of the range has its line: a phase of the junction, and a
    // signal name to demand it with.
    const int number = CDCallCancel::DemandedPhaseNumber(phase);
    if (!CDCallCancel::DemandedPhaseRange(CDPhases::NumPhases(), true).Allows(number))
      AddErrorLine(UnitMessage(kInvalidPhase, i));
    // A unit without a name is tested a second time, against the range for unnamed units, so one
    // row can give both a phase line and a name line.
    if (m_names[i].isEmpty() &&
        !CDCallCancel::DemandedPhaseRange(CDPhases::NumPhases(), false).Allows(number))
      AddErrorLine(UnitMessage(kNoName, i));
  }
  // A comma or "**EOO" would break the stored list of names.
  if (!ValidateFieldReference(m_names[i], true, true, true, true) || !IsStorableListItem(m_names[i]))
    AddErrorLine(UnitMessage(kInvalidName, i));
}

void CVCallCancel::ValidateTimes(int i) {
  // Each delay is tested by itself, but the message names only the unit and not which of the two
  // is wrong.
  for (const int delay : {m_callDelays[i], m_cancelDelays[i]})
    if (!CDCallCancel::kDelayRange.Contains(delay)) AddErrorLine(UnitMessage(kInvalidTimes, i));
}

bool CVCallCancel::ApplyInputNames() {
  RefusedSignalNames refused;
  for (int i = 0; i < kUnits; ++i) {
    const QString newName = IOSignalOf(m_names[i]);
    // A result other than 0 is a refusal. The loop carries on, so that the error text can cover
    // all refused names at once.
    if (ChangeSignalName(m_pIO, m_ioNames[i], newName, kCallCancelUsage, i, 'I', false, false) != 0) {
      refused.Add(newName);
      continue;
    }
    // Only accepted names are recorded. If another unit is refused, these changes stand, and the
    // next save starts from the names the I/O data now has.
    m_ioNames[i] = newName;
  }
  if (!refused.AnyRefused()) return true;
  // The rows had already passed validation, so the form is marked invalid here and given the text
  // of the refusals.
  m_bValid = false;
  m_strErrorText = refused.ErrorText();
  return false;
}

bool CVCallCancel::SaveFrmData() {
  if (!m_pData) return true;
  StartValidation();
  UpdateData(true);
  // Two passes put the phase and name errors of all units ahead of the time errors.
  for (int i = 0; i < kUnits; ++i) ValidateUnit(i);
  for (int i = 0; i < kUnits; ++i) ValidateTimes(i);
  if (!FinishValidation()) return false;
  // Comes before WriteBack, so a refused name leaves the stored units as they were.
  if (!ApplyInputNames()) return false;
  m_strErrorText = LoadText(kNoValidationErrors);
  WriteBack();
  return true;
}

void CVCallCancel::WriteBack() {
  for (int i = 0; i < kUnits; ++i) {
    // A name is set only if it differs, and the form counts as changed only if the setter accepts
    // it. The phase below is handled the same way.
    if (m_pData->GetSignalName(i) != m_names[i] && m_pData->SetSignalName(i, m_names[i]))
      m_bDataChanged = true;
    // The mask keeps the low eight bits: 300 would be stored as 44. ValidateTimes must therefore
    // have passed before this runs. A unit beyond the end of the list is skipped.
    if (i < int(m_pData->m_callDelay.size()))
      StoreIfChanged(m_pData->m_callDelay[i], std::uint8_t(m_callDelays[i] & 0xFF));
    if (i < int(m_pData->m_cancelDelay.size()))
      StoreIfChanged(m_pData->m_cancelDelay[i], std::uint8_t(m_cancelDelays[i] & 0xFF));
    if (m_pData->GetDemandedPhase(i) != m_phases[i] && m_pData->SetDemandedPhase(i, m_phases[i]))
      m_bDataChanged = true;
  }
}

int CVCallCancel::PreparePrintPage(int page, bool requiredDataOnly) {
  // One named unit is enough, whatever the page. Delays and phases do not count as data here.
  for (const QString& name : m_names)
    if (!name.isEmpty()) return 2;
  if (!requiredDataOnly) return 2;
  // With required data only and no names, the first page gives 1 and later ones 0.
  return page <= 0 ? 1 : 0;
}
