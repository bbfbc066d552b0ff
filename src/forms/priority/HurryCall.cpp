/*
 * Loads, checks and stores the hurry call units and the limits of their three times, on a form
 * built in code. Loading copies the facility's bytes and names into the members that the
 * constructor ties to the boxes, and UpdateData carries values between members and boxes. Saving
 * keeps a fixed order: read the boxes, validate, move the signal names on the I/O lines, then
 * write the facility. Validation and the I/O step can each stop the save, so the facility is
 * written only after both succeed.
 */
#include "forms/priority/HurryCall.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

#include "datamodel/Stages.h"
#include "datamodel/StorableText.h"
#include "facilities/HurryCall.h"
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
constexpr int kInvalidName =
    40130;  // "Invalid Signal Name (Call, Cancel or Confirm) defined for Hurry Call %d."
constexpr int kInvalidStage = 40134;  // "Invalid Stage defined for Hurry Call %d."
constexpr int kInvalidTimes = 40135;  // "Invalid Time(s) defined for Hurry Call %d."
constexpr int kNoStage = 40140;       // "No Stage defined for Hurry Call %d."
// "Delay Limit values out of range.", "Hold Limit values out of range.", "Prevent Limit values out of range."
constexpr int kLimitMessages[] = {40131, 40132, 40133};
constexpr unsigned kHurryCallFacility = 2;
constexpr int kMaxByte = 255;
// A stored limit pair holds the maximum first. The control ids follow the same order: 2379 is the
// delay maximum and 2380 its minimum.
constexpr int kMaxEntry = 0;  // of a limit pair
constexpr int kMinEntry = 1;
constexpr int kNameKinds = 3;
constexpr char kNameLetters[kNameKinds] = {'I', 'I', 'O'};  // call, cancel: inputs; confirm: an output

using Form = CVHurryCall;

// ---------------------------------------------------------------- template 189, in dialog units

constexpr int kHeadingTop = 18;
constexpr int kFirstRowTop = 46;
constexpr int kRowHeight = 15;
constexpr int kFormWidth = 380;

// The table is indexed by Form::Column, so its entries must keep that enum's order. The stage is
// last for this reason, although at x 44 it is drawn left of the call name at x 80.
struct ColumnPlace {
  const char* heading;
  int x, width;
};
// In the order of the row's ids: call, cancel, confirm, delay, hold, prevent, stage.
const ColumnPlace kColumnPlaces[] = {
    {QT_TRANSLATE_NOOP("CVHurryCall", "Call\nInput\nName"), 80, 56},
    {QT_TRANSLATE_NOOP("CVHurryCall", "Cancel\nInput\nName"), 142, 56},
    {QT_TRANSLATE_NOOP("CVHurryCall", "Confirm\nOutput\nName"), 204, 56},
    {QT_TRANSLATE_NOOP("CVHurryCall", "Delay\nTime"), 268, 28},
    {QT_TRANSLATE_NOOP("CVHurryCall", "Hold\nTime"), 302, 28},
    {QT_TRANSLATE_NOOP("CVHurryCall", "Prevent\nTime"), 336, 28},
    {QT_TRANSLATE_NOOP("CVHurryCall", "Stage\nCalled"), 44, 28},
};

QString Tr(const char* text) { return QCoreApplication::translate("CVHurryCall", text); }

void Label(CVBaseFrm& form, const QString& text, int x, int y, int w, int h) {
  // Bottom alignment lets headings of two and three lines end at the same height, just above the
  // first row.
  auto* label = AddLabel(form, 0, text, FromDialogUnits(x, y, w, h));
  label->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
}

QLineEdit* Box(CVBaseFrm& form, bool digits, int id, const QRect& place) {
  if (digits) return AddDigitsEdit(form, id, place);
  QLineEdit* edit = AddEdit(form, id, place);
  SetUpperCaseStyle(edit);
  return edit;
}

void BuildTemplate(CVBaseFrm& form) {
  // With eight rows this is 46 + 8 * 15 = 166. The limits group then runs from 174 to 244, inside
  // the frame, which ends at 254.
  const int rowsBottom = kFirstRowTop + Form::kUnits * kRowHeight;
  AddGroup(form, CVBaseFrm::kFrameGroupBoxId, Tr(QT_TRANSLATE_NOOP("CVHurryCall", "Hurry Call")),
           FromDialogUnits(4, 4, kFormWidth - 8, rowsBottom + 84));
  Label(form, Tr(QT_TRANSLATE_NOOP("CVHurryCall", "Hurry\nCall")), 12, kHeadingTop, 26, 24);
  for (const ColumnPlace& column : kColumnPlaces)
    Label(form, Tr(column.heading), column.x - 4, kHeadingTop, column.width + 8, 26);
  for (int u = 0; u < Form::kUnits; ++u) {
    const int top = kFirstRowTop + u * kRowHeight;
    Label(form, QString::number(u), 12, top, 26, 10);
    for (int c = 0; c < Form::kColumns; ++c) {
      const auto column = static_cast<Form::Column>(c);
      // Relies on the enum order: the three names come before kDelay, and the columns from there
      // on, the stage included, hold numbers.
      const bool digits = column >= Form::kDelay;
      Box(form, digits, Form::BoxId(u, column),
          FromDialogUnits(kColumnPlaces[c].x, top, kColumnPlaces[c].width, 12));
    }
  }
  const int limitsTop = rowsBottom + 8;
  AddGroup(form, 0, Tr(QT_TRANSLATE_NOOP("CVHurryCall", "Hurry Call Limit Values")),
           FromDialogUnits(12, limitsTop, 180, 70));
  auto* minimum = AddLabel(form, 2226, Tr(QT_TRANSLATE_NOOP("CVHurryCall", "Min.")),
                           FromDialogUnits(90, limitsTop + 14, 28, 9));
  minimum->setAlignment(Qt::AlignCenter);
  auto* maximum = AddLabel(form, 2227, Tr(QT_TRANSLATE_NOOP("CVHurryCall", "Max.")),
                           FromDialogUnits(130, limitsTop + 14, 28, 9));
  maximum->setAlignment(Qt::AlignCenter);
  const char* rows[] = {QT_TRANSLATE_NOOP("CVHurryCall", "Call Delay"),
                        QT_TRANSLATE_NOOP("CVHurryCall", "Call Hold"),
                        QT_TRANSLATE_NOOP("CVHurryCall", "Call Prevent")};
  for (int t = 0; t < Form::kTimes; ++t) {
    const int top = limitsTop + 24 + t * kRowHeight;
    AddLabel(form, 0, Tr(rows[t]), FromDialogUnits(20, top + 1, 64, 9));
    Box(form, true, Form::kMinIds[static_cast<std::size_t>(t)], FromDialogUnits(90, top, 28, 12));
    Box(form, true, Form::kMaxIds[static_cast<std::size_t>(t)], FromDialogUnits(130, top, 28, 12));
  }
  form.resize(FromDialogUnits(0, 0, kFormWidth, rowsBottom + 94).size());
}

QString UnitMessage(int id, int unit) { return StringTable::Instance().Format(id, {unit}); }

// A call or cancel name beginning with "*" refers to a value; it is no I/O signal.
QString IOSignalOf(const QString& name, int kind) {
  // Kind 2, the confirm name, passes through unchanged even with a leading "*". For the other two
  // an empty result makes a change from a signal to a reference look like the removal of the name.
  return kind != 2 && name.startsWith(QLatin1Char('*')) ? QString() : name;
}

// A stored array may be shorter than the form expects. The fallback stands in for a missing
// element: 0 for a time, kNoStage for a stage.
int ByteAt(const ByteArray& array, int index, int otherwise = 0) {
  return index < static_cast<int>(array.size()) ? array[static_cast<std::size_t>(index)] : otherwise;
}

// Stores a value that differs into an element the array has; true when it changed.
bool StoreByte(ByteArray& array, int index, int value) {
  // The array is not grown: a value for a missing element is dropped and does not count as a
  // change.
  if (index >= static_cast<int>(array.size())) return false;
  auto& stored = array[static_cast<std::size_t>(index)];
  if (stored == value) return false;
  stored = static_cast<std::uint8_t>(value);
  return true;
}

}  // namespace

CVHurryCall::CVHurryCall() : CVBaseFrm(kTemplateId, BuildTemplate) {
  for (int u = 0; u < kUnits; ++u) {
    auto& names = m_names[static_cast<std::size_t>(u)];
    auto& times = m_times[static_cast<std::size_t>(u)];
    // Ids run in steps of seven: unit 3 has 2344 (call) to 2350 (stage), and unit 7 ends at 2378,
    // right before the first limit id. The exchange gets addresses of fixed arrays in the form,
    // which stay put as long as the form exists.
    m_exchange.Add(BoxId(u, kStage), ExchangeKind::IntOrBlank, &m_stages[u])
        .Add(BoxId(u, kCall), ExchangeKind::Text, &names[0])
        .Add(BoxId(u, kCancel), ExchangeKind::Text, &names[1])
        .Add(BoxId(u, kConfirm), ExchangeKind::Text, &names[2])
        .Add(BoxId(u, kDelay), ExchangeKind::IntOrBlank, &times[kDelayTime])
        .Add(BoxId(u, kHold), ExchangeKind::IntOrBlank, &times[kHoldTime])
        .Add(BoxId(u, kPrevent), ExchangeKind::IntOrBlank, &times[kPreventTime]);
  }
  for (int t = 0; t < kTimes; ++t)
    m_exchange.Add(kMinIds[static_cast<std::size_t>(t)], ExchangeKind::IntOrBlank, &m_minimums[t])
        .Add(kMaxIds[static_cast<std::size_t>(t)], ExchangeKind::IntOrBlank, &m_maximums[t]);
}

CVHurryCall::~CVHurryCall() = default;

void CVHurryCall::LoadFrmData() {
  m_pData = CDHurryCall::GetInstance();
  if (!m_pData) {
    ShowDeveloperText(
        QStringLiteral("Unable to get pointer to CDHurryCall object in CVHurryCall::LoadFrmData"));
    return;
  }
  // If either pointer stays null the boxes are not filled, and SaveFrmData reads that as nothing
  // loaded.
  m_pIO = CDInputsOutputs::GetInstance();
  if (!m_pIO) {
    ShowDeveloperText(
        QStringLiteral("Unable to get pointer to CDInputsOutputs object in CVHurryCall::LoadFrmData"));
    return;
  }
  for (int u = 0; u < kUnits; ++u) {
    const auto at = static_cast<std::size_t>(u);
    const auto unit = static_cast<std::uint8_t>(u);
    // A missing stage byte counts as no stage, and no stage is shown as a blank box instead of its
    // stored number.
    const int stage = ByteAt(m_pData->m_stage, u, CDHurryCall::kNoStage);
    m_stages[at] = stage == CDHurryCall::kNoStage ? kBlank : stage;
    m_names[at] = {m_pData->GetCallInput(unit), m_pData->GetCancelInput(unit),
                   m_pData->GetConfirmInput(unit)};
    m_times[at] = {ByteAt(m_pData->m_delay, u), ByteAt(m_pData->m_hold, u), ByteAt(m_pData->m_prevent, u)};
    // Taken at the first load only. Suppose the stored call name is A and a refused save has
    // already moved its line to B: Undo shows A again while m_ioNames keeps B, so the next save
    // changes the line from B back to A.
    if (!m_bIONamesTaken)
      for (int k = 0; k < kNameKinds; ++k) m_ioNames[at][k] = IOSignalOf(m_names[at][k], k);
  }
  m_bIONamesTaken = true;
  const ByteArray* limits[kTimes] = {&m_pData->m_delayLimits, &m_pData->m_holdLimits,
                                     &m_pData->m_preventLimits};
  for (int t = 0; t < kTimes; ++t) {
    // A missing pair reads as the widest span a byte allows, 0 to 255.
    m_maximums[t] = ByteAt(*limits[t], kMaxEntry, kMaxByte);
    m_minimums[t] = ByteAt(*limits[t], kMinEntry, 0);
  }
  UpdateData(false);
}

void CVHurryCall::ValidateUnits() {
  const int stages = CDStages::NumStages();
  for (int u = 0; u < kUnits; ++u) {
    const auto at = static_cast<std::size_t>(u);
    const int stage = m_stages[at];
    // The stages allowed depend on how many stages there are and on whether the unit has a call
    // name. The text itself is tested, so a "*" reference counts as a name here.
    const ValueRange range = CDHurryCall::StageRange(stages, !m_names[at][0].isEmpty());
    // A blank box is the unit's "none".
    if (stage == kBlank) {
      // Blank is refused only where the range has no "none" value, with a message of its own,
      // apart from a wrong stage number.
      if (!range.HasNone()) AddErrorLine(UnitMessage(kNoStage, u));
    } else if (!range.Contains(stage)) {
      AddErrorLine(UnitMessage(kInvalidStage, u));
    }
  }
  for (int u = 0; u < kUnits; ++u)
    for (const int time : m_times[static_cast<std::size_t>(u)])
      if (!CDHurryCall::kTimeRange.Contains(time)) {
        // The break limits this to one message per unit, however many of its times are out of
        // range.
        AddErrorLine(UnitMessage(kInvalidTimes, u));
        break;
      }
  // A comma or "**EOO" would break the stored lists of names.
  for (int k = 0; k < 2; ++k)
    for (int u = 0; u < kUnits; ++u) {
      // The message names the unit but not the kind of name, and each kind has its own pass. A
      // unit with a bad call name and a bad cancel name therefore adds the same line twice.
      const QString& name = m_names[static_cast<std::size_t>(u)][k];
      if (!ValidateFieldReference(name, true, true, true, true) || !IsStorableListItem(name))
        AddErrorLine(UnitMessage(kInvalidName, u));
    }
  for (int u = 0; u < kUnits; ++u) {
    // The confirm name is an output and is checked apart, with only the first of the four flags
    // set.
    const QString& name = m_names[static_cast<std::size_t>(u)][2];
    if (!ValidateFieldReference(name, true, false, false, false) || !IsStorableListItem(name))
      AddErrorLine(UnitMessage(kInvalidName, u));
  }
}

void CVHurryCall::ValidateLimits() {
  // Each time has one message for all three tests, found by its index, so kLimitMessages must
  // follow the order of the Time enum.
  for (int t = 0; t < kTimes; ++t)
    if (!CDHurryCall::kTimeRange.Contains(m_maximums[t]) ||
        !CDHurryCall::kTimeRange.Contains(m_minimums[t]) ||
        !CDHurryCall::LimitsInOrder(m_minimums[t], m_maximums[t]))
      AddErrorLine(LoadText(kLimitMessages[t]));
}

bool CVHurryCall::UpdateIONames() {
  RefusedSignalNames refused;
  for (int k = 0; k < kNameKinds; ++k)
    for (int u = 0; u < kUnits; ++u) {
      const auto at = static_cast<std::size_t>(u);
      const QString name = IOSignalOf(m_names[at][k], k);
      QString& onLine = m_ioNames[at][k];
      // Zero means the line took the name. A refusal does not end the loop, so the error text can
      // list each refused name, and changes already made stay in place.
      if (ChangeSignalName(m_pIO, onLine, name, kHurryCallUsage, u, kNameLetters[k], false, false) != 0) {
        refused.Add(name);
        continue;
      }
      // Recorded name by name, only after success, so m_ioNames still matches the lines when a
      // later name is refused.
      onLine = name;
    }
  if (!refused.AnyRefused()) return true;
  m_bValid = false;
  m_strErrorText = refused.ErrorText();
  return false;
}

bool CVHurryCall::SaveFrmData() {
  m_bValid = true;
  if (!m_pData || !m_pIO) return true;  // nothing was loaded: nothing to check or store
  StartValidation();
  UpdateData(true);
  // With the facility disabled, entries are neither checked nor stored, and the save counts as
  // successful.
  if (!CheckFacilityEnabled(kHurryCallFacility)) {
    m_bValid = true;
    return true;
  }
  ValidateUnits();
  ValidateLimits();
  if (!FinishValidation()) return false;
  // Must come before WriteData: a refused name then leaves the facility data as it was, and the
  // user can correct the name and save again.
  if (!UpdateIONames()) return false;
  m_strErrorText = LoadText(kNoValidationErrors);
  WriteData();
  return true;
}

void CVHurryCall::WriteData() {
  using Setter = bool (CDHurryCall::*)(std::uint8_t, const QString&);
  using Getter = QString (CDHurryCall::*)(std::uint8_t) const;
  // Both tables are indexed by name kind, 0 call, 1 cancel, 2 confirm, as m_names is. Their order
  // has to match it, or names would be stored under the wrong kind.
  const Setter setters[kNameKinds] = {&CDHurryCall::SetCallInput, &CDHurryCall::SetCancelInput,
                                      &CDHurryCall::SetConfirmInput};
  const Getter getters[kNameKinds] = {&CDHurryCall::GetCallInput, &CDHurryCall::GetCancelInput,
                                      &CDHurryCall::GetConfirmInput};
  for (int u = 0; u < kUnits; ++u) {
    const auto at = static_cast<std::size_t>(u);
    const auto unit = static_cast<std::uint8_t>(u);
    // Reverses the step made on loading: a blank box goes back to the stored value for no stage.
    const int stage = m_stages[at] == kBlank ? CDHurryCall::kNoStage : m_stages[at];
    if (StoreByte(m_pData->m_stage, u, stage)) m_bDataChanged = true;
    // A setter runs only for a name that differs, and the data counts as changed only if the
    // setter returns true.
    for (int k = 0; k < kNameKinds; ++k)
      if ((m_pData->*getters[k])(unit) != m_names[at][k] && (m_pData->*setters[k])(unit, m_names[at][k]))
        m_bDataChanged = true;
    const auto& times = m_times[at];
    if (StoreByte(m_pData->m_delay, u, times[kDelayTime])) m_bDataChanged = true;
    if (StoreByte(m_pData->m_hold, u, times[kHoldTime])) m_bDataChanged = true;
    if (StoreByte(m_pData->m_prevent, u, times[kPreventTime])) m_bDataChanged = true;
  }
  // The order must match the Time enum, since the same index picks the minimum and maximum
  // members.
  ByteArray* limits[kTimes] = {&m_pData->m_delayLimits, &m_pData->m_holdLimits, &m_pData->m_preventLimits};
  for (int t = 0; t < kTimes; ++t) {
    if (StoreByte(*limits[t], kMaxEntry, m_maximums[t])) m_bDataChanged = true;
    if (StoreByte(*limits[t], kMinEntry, m_minimums[t])) m_bDataChanged = true;
  }
}
