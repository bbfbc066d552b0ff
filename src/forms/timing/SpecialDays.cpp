/*
 * Moves the 64 dated day types of the holiday clock between CDSpecialDays and a screen of four
 * columns of sixteen rows. The template and the exchange table both take their control ids from
 * DateId and DayTypeId, so those two functions alone tie an edit to its array element. Loading
 * goes from the data object through the arrays to the controls. Saving goes the other way and
 * checks the whole list before the first write. LoadFrmData must have run before a save can store
 * anything, because it sets the pointer that WriteSpecialDays needs.
 */
#include "forms/timing/SpecialDays.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <climits>

#include "datamodel/ConfigGeneral.h"
#include "facilities/SpecialDays.h"
#include "forms/controls/TemplateControls.h"
#include "forms/framework/ControlId.h"
#include "foundation/StringTable.h"
#include "foundation/TextFormat.h"
#include "foundation/UiServices.h"

namespace {

constexpr int kValidationHeading = 40310;  // "The following data entry errors exist on this form:\r\n\r\n"
constexpr unsigned kHolidayClockFacility = 15;
// The firmware from which the holiday clock's entries are edited.
constexpr unsigned kHolidayClockIssue = 9;

const QString kLineEnd = QStringLiteral("\r\n");

// ---- template 229, in pixels at the forms' font
constexpr int kColumns = 4;
constexpr int kRowsPerColumn = 16;
constexpr int kColumnWidth = 215;
constexpr int kLineHeight = 22;
constexpr int kRowPitch = 26;
constexpr int kGroupTop = 30;
// The rows start 44 below the group's top, so the last one ends at 44 + 15 * 26 + 22 = 456, inside
// the height of 50 + 16 * 26 = 466.
constexpr int kGroupHeight = 50 + kRowsPerColumn * kRowPitch;
constexpr int kNoteTop = kGroupTop + kGroupHeight + 10;
constexpr int kFormWidth = 20 + kColumns * (kColumnWidth + 10) + 10;
constexpr int kFormHeight = kNoteTop + 2 * kLineHeight + 20;

const char kNote[] =
    "Note 1 - Date format = dd/mm/yyyy            Note 2 -  As 0 is a valid day type, 255 has been used as "
    "the "
    "day type default.";

void BuildTemplate(CVBaseFrm& form) {
  AddGroup(form, CVBaseFrm::kFrameGroupBoxId, QStringLiteral("Holiday Clock - Special Days"),
           QRect(5, 5, kFormWidth - 10, kFormHeight - 10));
  for (int column = 0; column < kColumns; ++column) {
    const int first = column * kRowsPerColumn;
    const int left = 20 + column * (kColumnWidth + 10);
    AddGroup(form, 0, QStringLiteral("%1 - %2").arg(first).arg(first + kRowsPerColumn - 1),
             QRect(left, kGroupTop, kColumnWidth, kGroupHeight));
    AddLabel(form, 0, QStringLiteral("Date"), QRect(left + 45, kGroupTop + 20, 90, kLineHeight));
    AddLabel(form, 0, QStringLiteral("Day Type"), QRect(left + 145, kGroupTop + 20, 65, kLineHeight));
    for (int row = 0; row < kRowsPerColumn; ++row) {
      const int entry = first + row;
      const int top = kGroupTop + 44 + row * kRowPitch;
      AddLabel(form, 0, QString::number(entry), QRect(left + 10, top, 30, kLineHeight));
      AddEdit(form, CVSpecialDays::DateId(entry), QRect(left + 45, top, 90, kLineHeight));
      AddEdit(form, CVSpecialDays::DayTypeId(entry), QRect(left + 145, top, 55, kLineHeight));
    }
  }
  QLabel* note =
      AddLabel(form, 0, QString::fromLatin1(kNote), QRect(20, kNoteTop, kFormWidth - 40, 2 * kLineHeight));
  note->setWordWrap(true);
  form.resize(kFormWidth, kFormHeight);
}

// With no configuration object to ask, the edits stay open.
bool IsEditingFirmware() {
  const CDConfigGeneral* general = CDConfigGeneral::GetPointer();
  return !general || general->IsFirmwareAtLeast(CDConfigGeneral::kPartKX512, kHolidayClockIssue);
}

}  // namespace

// The ids follow no single formula, so each run of entries has its own rule: entry 5 gives 1285 +
// 2 * 3 = 1291, entry 17 takes the second listed id, 1283, and entry 40 gives 1373 + 2 * 5 = 1383.
// The range is not checked: 64 would get the id of entry 63.
int CVSpecialDays::DateId(int entry) {
  if (entry < 2) return entry == 0 ? 1277 : 1281;
  if (entry < 14) return 1285 + 2 * (entry - 2);
  if (entry < 16) return entry == 14 ? 1309 : 1311;
  if (entry < 19) {
    constexpr int ids[] = {1279, 1283, 1310};
    return ids[entry - 16];
  }
  if (entry < 30) return 1347 + 2 * (entry - 19);
  if (entry < 32) return entry == 30 ? 1369 : 1370;
  if (entry < 35) return 1315 + 2 * (entry - 32);
  if (entry < 46) return 1373 + 2 * (entry - 35);
  if (entry < 48) return entry == 46 ? 1395 : 1396;
  if (entry < 51) return 1321 + 2 * (entry - 48);
  if (entry < 62) return 1399 + 2 * (entry - 51);
  return entry == 62 ? 1421 : 1422;
}

// Do not derive this from DateId: the day type is often one above the date, but entry 14 has 1309
// and 1312, and entry 30 has 1369 and 1371.
int CVSpecialDays::DayTypeId(int entry) {
  if (entry < 2) return entry == 0 ? 1278 : 1282;
  if (entry < 14) return 1286 + 2 * (entry - 2);
  if (entry < 16) return entry == 14 ? 1312 : 1314;
  if (entry < 19) {
    constexpr int ids[] = {1280, 1284, 1313};
    return ids[entry - 16];
  }
  if (entry < 30) return 1348 + 2 * (entry - 19);
  if (entry < 32) return entry == 30 ? 1371 : 1372;
  if (entry < 35) return 1316 + 2 * (entry - 32);
  if (entry < 46) return 1374 + 2 * (entry - 35);
  if (entry < 48) return entry == 46 ? 1397 : 1398;
  if (entry < 51) return 1322 + 2 * (entry - 48);
  if (entry < 62) return 1400 + 2 * (entry - 51);
  return entry == 62 ? 1423 : 1424;
}

CVSpecialDays::CVSpecialDays() : CVBaseFrm(kTemplateId, BuildTemplate) {
  for (int entry = 0; entry < kEntries; ++entry) {
    m_exchange.Add(DateId(entry), ExchangeKind::Text, &m_dates[entry]);
    m_exchange.Add(DayTypeId(entry), ExchangeKind::IntOrBlank, &m_dayTypes[entry]);
  }
}

// Without the data object the arrays keep what they held, and the steps below still run, so the
// controls show those values.
void CVSpecialDays::LoadFrmData() {
  m_pSpecialDays = CDSpecialDays::GetInstance();
  if (!m_pSpecialDays) {
    ShowDeveloperText(
        QStringLiteral("Unable to get pointer to CDSpecialDays object(s) in CVSpecialDays::LoadFrmData"));
  } else {
    for (int entry = 0; entry < kEntries; ++entry) {
      m_dates[entry] = m_pSpecialDays->GetDate(entry);
      m_dayTypes[entry] = m_pSpecialDays->GetDayType(entry);
    }
  }
  if (!IsEditingFirmware()) {
    for (int entry = 0; entry < kEntries; ++entry) {
      DisableItem(DateId(entry));
      DisableItem(DayTypeId(entry));
    }
  }
  UpdateData(false);
}

void CVSpecialDays::Undo() {
  LoadFrmData();
  show();
  setFocus();
  repaint();
}

// With the facility off, nothing is checked or written and m_bValid is returned as it stands.
bool CVSpecialDays::SaveFrmData() {
  StartValidation();
  m_strErrorText = LoadText(kValidationHeading);
  UpdateData(true);
  if (!CheckFacilityEnabled(kHolidayClockFacility)) return m_bValid;
  const bool entriesValid = ValidateSpecialDays();
  // The number error is set aside so that FinishValidation runs without it; a failed save then
  // puts it after the entry messages and restores the member.
  const QString integerError = m_strIntegerError;
  m_strIntegerError.clear();
  // FinishValidation stands first so that it also runs when an entry has failed.
  if (!FinishValidation() || !entriesValid) {
    m_bValid = false;
    if (!integerError.isEmpty()) m_strErrorText += integerError + kLineEnd;
    m_strIntegerError = integerError;
    return false;
  }
  WriteSpecialDays();
  return true;
}

// Goes on after a failure so that one save reports each bad entry, numbered from 0 like the row
// labels.
bool CVSpecialDays::ValidateSpecialDays() {
  bool valid = true;
  for (int entry = 0; entry < kEntries; ++entry) {
    const int message = CDSpecialDays::EntryFault(m_dates[entry], m_dayTypes[entry]);
    if (message == 0) continue;
    AddErrorLine(FormatText(LoadText(message), {entry}) + kLineEnd);
    valid = false;
  }
  return valid;
}

// Only differing values are set, and only a setter that returns 0 marks the data as changed.
void CVSpecialDays::WriteSpecialDays() {
  if (!m_pSpecialDays) return;
  for (int entry = 0; entry < kEntries; ++entry) {
    if (m_pSpecialDays->GetDate(entry) != m_dates[entry] &&
        m_pSpecialDays->SetDate(entry, m_dates[entry]) == 0)
      m_bDataChanged = true;
    // The cast keeps the low byte: 7 stays 7, while INT_MAX becomes 255, the day type of an entry
    // without a date. The comparison uses the narrowed value, so such an entry does not count as a
    // change on each save.
    const auto dayType = static_cast<std::uint8_t>(m_dayTypes[entry]);
    if (m_pSpecialDays->GetDayType(entry) != dayType && m_pSpecialDays->SetDayType(entry, dayType) == 0)
      m_bDataChanged = true;
  }
}
