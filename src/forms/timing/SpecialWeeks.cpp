/*
 * Edits the 32 start and end dates of the holiday clock's periods, held as text from the data
 * object to the screen and back. StartId and EndId link each edit to its array element, for the
 * template as well as for the exchange table. A save reads the controls, checks the periods as
 * pairs and writes only when they all pass. It depends on an earlier LoadFrmData for the data
 * object; without one, the write step does nothing.
 */
#include "forms/timing/SpecialWeeks.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include "datamodel/ConfigGeneral.h"
#include "facilities/SpecialWeeks.h"
#include "forms/controls/TemplateControls.h"
#include "forms/framework/ControlId.h"
#include "foundation/StringTable.h"
#include "foundation/TextFormat.h"
#include "foundation/UiServices.h"

namespace {

constexpr int kValidationHeading = 40310;  // "The following data entry errors exist on this form:\r\n\r\n"
constexpr unsigned kHolidayClockFacility = 15;
// The firmware from which the holiday clock's periods are edited.
constexpr unsigned kHolidayClockIssue = 9;

const QString kLineEnd = QStringLiteral("\r\n");

// ---- template 230, in pixels at the forms' font
constexpr int kColumns = 2;
constexpr int kRowsPerColumn = 16;
constexpr int kColumnWidth = 290;
constexpr int kLineHeight = 22;
constexpr int kRowPitch = 26;
constexpr int kGroupTop = 30;
constexpr int kGroupHeight = 50 + kRowsPerColumn * kRowPitch;
constexpr int kNoteTop = kGroupTop + kGroupHeight + 10;
// Each column takes its 290 and a gap of 15, so the form is 20 + 2 * 305 + 5 = 635 wide;
// BuildTemplate must step by the same 305.
constexpr int kFormWidth = 20 + kColumns * (kColumnWidth + 15) + 5;
constexpr int kFormHeight = kNoteTop + kLineHeight + 20;

void BuildTemplate(CVBaseFrm& form) {
  AddGroup(form, CVBaseFrm::kFrameGroupBoxId, QStringLiteral("Holiday Clock - Special Holiday Periods"),
           QRect(5, 5, kFormWidth - 10, kFormHeight - 10));
  for (int column = 0; column < kColumns; ++column) {
    const int first = column * kRowsPerColumn;
    const int left = 20 + column * (kColumnWidth + 15);
    AddGroup(form, 0, QStringLiteral("%1 - %2").arg(first).arg(first + kRowsPerColumn - 1),
             QRect(left, kGroupTop, kColumnWidth, kGroupHeight));
    AddLabel(form, 0, QStringLiteral("Start Date"), QRect(left + 50, kGroupTop + 20, 110, kLineHeight));
    AddLabel(form, 0, QStringLiteral("End Date"), QRect(left + 170, kGroupTop + 20, 110, kLineHeight));
    for (int row = 0; row < kRowsPerColumn; ++row) {
      const int period = first + row;
      const int top = kGroupTop + 44 + row * kRowPitch;
      AddLabel(form, 0, QString::number(period), QRect(left + 12, top, 30, kLineHeight));
      AddEdit(form, CVSpecialWeeks::StartId(period), QRect(left + 50, top, 105, kLineHeight));
      AddEdit(form, CVSpecialWeeks::EndId(period), QRect(left + 170, top, 105, kLineHeight));
    }
  }
  AddLabel(form, 0, QStringLiteral("Note - Date format = dd/mm/yyyy       "),
           QRect(20, kNoteTop, kFormWidth - 40, kLineHeight));
  form.resize(kFormWidth, kFormHeight);
}

// A missing configuration object counts as firmware that allows editing.
bool IsEditingFirmware() {
  const CDConfigGeneral* general = CDConfigGeneral::GetPointer();
  return !general || general->IsFirmwareAtLeast(CDConfigGeneral::kPartKX512, kHolidayClockIssue);
}

}  // namespace

// The ids come in runs: period 4 gives 1285 + 2 * 2 = 1289, period 18 takes the third listed id,
// 1310, and period 30 gives 1347 + 2 * 11 = 1369. Period 31 breaks the step of two with 1370, and
// so needs its own return. The end dates need no such table, as their ids run on from 2523.
int CVSpecialWeeks::StartId(int period) {
  if (period < 2) return period == 0 ? 1277 : 1281;
  if (period < 16) return 1285 + 2 * (period - 2);
  if (period < 19) {
    constexpr int ids[] = {1279, 1283, 1310};
    return ids[period - 16];
  }
  if (period < 31) return 1347 + 2 * (period - 19);
  return 1370;
}

// Both dates are exchanged as plain text, so a malformed date reaches PeriodFault as typed.
CVSpecialWeeks::CVSpecialWeeks() : CVBaseFrm(kTemplateId, BuildTemplate) {
  for (int period = 0; period < kPeriods; ++period) {
    m_exchange.Add(StartId(period), ExchangeKind::Text, &m_starts[period]);
    m_exchange.Add(EndId(period), ExchangeKind::Text, &m_ends[period]);
  }
}

// If the data object is missing, the dates already in the arrays are shown again after the
// message.
void CVSpecialWeeks::LoadFrmData() {
  m_pSpecialWeeks = CDSpecialWeeks::GetInstance();
  if (!m_pSpecialWeeks) {
    ShowDeveloperText(
        QStringLiteral("Unable to get pointer to CDSpecialWeeks object(s) in CVSpecialWeeks::LoadFrmData"));
  } else {
    for (int period = 0; period < kPeriods; ++period) {
      m_starts[period] = m_pSpecialWeeks->GetDate(period);
      m_ends[period] = m_pSpecialWeeks->GetDate2(period);
    }
  }
  // Older firmware still shows the stored periods; only the edits are disabled.
  if (!IsEditingFirmware()) {
    for (int period = 0; period < kPeriods; ++period) {
      DisableItem(StartId(period));
      DisableItem(EndId(period));
    }
  }
  UpdateData(false);
}

// Discards typed dates by loading the stored ones again, and runs the firmware test again with
// them.
void CVSpecialWeeks::Undo() {
  LoadFrmData();
  show();
  setFocus();
  repaint();
}

// When the facility is off, the typed dates stay in the arrays but are neither checked nor stored,
// and the result is m_bValid.
bool CVSpecialWeeks::SaveFrmData() {
  StartValidation();
  m_strErrorText = LoadText(kValidationHeading);
  UpdateData(true);
  if (!CheckFacilityEnabled(kHolidayClockFacility)) return m_bValid;
  const bool periodsValid = ValidateSpecialWeeks();
  // The order matters: with periodsValid tested first, a bad period would skip FinishValidation.
  if (!FinishValidation() || !periodsValid) return false;
  WriteSpecialWeeks();
  return true;
}

// The start and end go to PeriodFault together, since a period is judged as a pair. A result of 0
// means it passed; any other value is the id of the message text, filled in with the period's
// number from 0.
bool CVSpecialWeeks::ValidateSpecialWeeks() {
  bool valid = true;
  for (int period = 0; period < kPeriods; ++period) {
    const int message = CDSpecialWeeks::PeriodFault(m_starts[period], m_ends[period]);
    if (message == 0) continue;
    AddErrorLine(FormatText(LoadText(message), {period}) + kLineEnd);
    valid = false;
  }
  return valid;
}

// Each date is compared and stored on its own, the start before the end, so changing only an end
// date leaves the stored start untouched. A setter result other than 0 does not mark the data as
// changed.
void CVSpecialWeeks::WriteSpecialWeeks() {
  if (!m_pSpecialWeeks) return;
  for (int period = 0; period < kPeriods; ++period) {
    if (m_pSpecialWeeks->GetDate(period) != m_starts[period] &&
        m_pSpecialWeeks->SetDate(period, m_starts[period]) == 0)
      m_bDataChanged = true;
    if (m_pSpecialWeeks->GetDate2(period) != m_ends[period] &&
        m_pSpecialWeeks->SetDate2(period, m_ends[period]) == 0)
      m_bDataChanged = true;
  }
}
