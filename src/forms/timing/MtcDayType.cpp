/*
 * Shows a grid of check boxes, one row a day type and one column a weekday, and carries the ticks
 * between the boxes, m_days and CDMtc. Loading reads the stored days into m_days and then fills
 * the boxes; saving goes the other way, with a check in between that refuses to empty a day type
 * still in use. LoadFrmData sets m_pMtc, so until it has succeeded a save returns true and writes
 * nothing.
 */
#include "forms/timing/MtcDayType.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>

#include "facilities/Mtc.h"
#include "forms/controls/TemplateControls.h"
#include "forms/framework/ControlId.h"
#include "foundation/StringTable.h"
#include "foundation/TextFormat.h"
#include "foundation/UiServices.h"

namespace {

constexpr int kValidationHeading = 40310;  // "The following data entry errors exist on this form:\r\n\r\n"
constexpr int kDayTypeInUse = 40442;       // "Day Type %d currently in use and cannot be removed."
constexpr unsigned kMtcFacility = 6;

const QString kLineEnd = QStringLiteral("\r\n");

// ---- template 151, in pixels at the forms' font
constexpr int kLineHeight = 22;
constexpr int kRowPitch = 26;
constexpr int kColumnPitch = 55;
constexpr int kTableLeft = 40;
constexpr int kBoxesLeft = kTableLeft + 60;
constexpr int kTableTop = 40;
// 100 + 7 * 55 + 30 = 515 pixels; the height below is 70 + 16 * 26 + 25 = 511.
constexpr int kFormWidth = kBoxesLeft + CVMtcDayType::kWeekdays * kColumnPitch + 30;
constexpr int kFormHeight = kTableTop + 30 + CVMtcDayType::kDayTypes * kRowPitch + 25;

const char* const kWeekdayNames[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};

void BuildTemplate(CVBaseFrm& form) {
  AddGroup(form, CVBaseFrm::kFrameGroupBoxId, QStringLiteral("MTC - Day Type"),
           QRect(5, 5, kFormWidth - 10, kFormHeight - 10));
  AddLabel(form, 0, QStringLiteral("No."), QRect(kTableLeft, kTableTop, 40, kLineHeight));
  for (int weekday = 0; weekday < CVMtcDayType::kWeekdays; ++weekday)
    AddLabel(form, 0, QString::fromLatin1(kWeekdayNames[weekday]),
             QRect(kBoxesLeft + weekday * kColumnPitch, kTableTop, 45, kLineHeight));
  for (int dayType = 0; dayType < CVMtcDayType::kDayTypes; ++dayType) {
    const int top = kTableTop + 30 + dayType * kRowPitch;
    AddLabel(form, 0, QString::number(dayType), QRect(kTableLeft + 5, top, 40, kLineHeight));
    for (int weekday = 0; weekday < CVMtcDayType::kWeekdays; ++weekday) {
      AddCheck(form, CVMtcDayType::BoxId(dayType, weekday), QString(),
               QRect(kBoxesLeft + weekday * kColumnPitch + 5, top, 24, kLineHeight));
    }
  }
  form.resize(kFormWidth, kFormHeight);
}

}  // namespace

CVMtcDayType::CVMtcDayType() : CVBaseFrm(kTemplateId, BuildTemplate) {
  // Each box is bound to its place in m_days, so UpdateData moves the whole grid at once. Day type
  // 2 on Thursday (weekday 3) is element 2 * 7 + 3 = 17, box 1207.
  for (int dayType = 0; dayType < kDayTypes; ++dayType)
    for (int weekday = 0; weekday < kWeekdays; ++weekday)
      m_exchange.Add(BoxId(dayType, weekday), ExchangeKind::Check, &m_days[dayType * kWeekdays + weekday]);
}

void CVMtcDayType::ReadDayTypes() {
  for (int dayType = 0; dayType < kDayTypes; ++dayType) {
    int days[kWeekdays] = {};
    m_pMtc->GetDayTypeDays(static_cast<std::uint8_t>(dayType), &days[0], &days[1], &days[2], &days[3],
                           &days[4], &days[5], &days[6]);
    for (int weekday = 0; weekday < kWeekdays; ++weekday)
      m_days[dayType * kWeekdays + weekday] = days[weekday] != 0;
  }
}

void CVMtcDayType::LoadFrmData() {
  m_pMtc = CDMtc::GetInstance();
  // Without the clock's data m_days and the boxes stay as they were.
  if (!m_pMtc) {
    ShowDeveloperText(QStringLiteral("Unable to get pointer to CDMtc object in CVMtcDayType::LoadFrmData"));
    return;
  }
  ReadDayTypes();
  UpdateData(false);
}

// Reads the stored days again, which drops ticks not yet saved.
void CVMtcDayType::Undo() { LoadFrmData(); }

bool CVMtcDayType::SaveFrmData() {
  StartValidation();
  m_strErrorText = LoadText(kValidationHeading);
  // Before the early returns, so m_days follows the boxes even when nothing is written.
  UpdateData(true);
  if (!CheckFacilityEnabled(kMtcFacility)) return true;
  if (!m_pMtc) return true;
  const bool dayTypesValid = ValidateDayTypes();
  // A failure of either check returns before WriteDayTypes, so a refused save leaves the stored
  // days unchanged.
  if (!FinishValidation() || !dayTypesValid) return false;
  WriteDayTypes();
  return true;
}

// Goes through all 16 day types instead of stopping at the first fault, so one save attempt lists
// each day type that is in use but has no day ticked.
bool CVMtcDayType::ValidateDayTypes() {
  bool valid = true;
  for (int dayType = 0; dayType < kDayTypes; ++dayType) {
    bool anyDay = false;
    for (int weekday = 0; weekday < kWeekdays; ++weekday)
      anyDay = anyDay || m_days[dayType * kWeekdays + weekday];
    // The timetable as stored; entries that name the day type as 100 + d or 200 + d do not count.
    if (anyDay || !m_pMtc->IsDayTypeUsed(dayType)) continue;
    AddErrorLine(FormatText(LoadText(kDayTypeInUse), {dayType}) + kLineEnd);
    valid = false;
  }
  return valid;
}

// Compares each row with the stored days and writes only rows that differ, so a save without
// changes does not set m_bDataChanged.
void CVMtcDayType::WriteDayTypes() {
  for (int dayType = 0; dayType < kDayTypes; ++dayType) {
    int stored[kWeekdays] = {};
    const auto index = static_cast<std::uint8_t>(dayType);
    m_pMtc->GetDayTypeDays(index, &stored[0], &stored[1], &stored[2], &stored[3], &stored[4], &stored[5],
                           &stored[6]);
    int shown[kWeekdays] = {};
    bool differs = false;
    for (int weekday = 0; weekday < kWeekdays; ++weekday) {
      shown[weekday] = m_days[dayType * kWeekdays + weekday] ? 1 : 0;
      differs = differs || shown[weekday] != stored[weekday];
    }
    if (!differs) continue;
    m_pMtc->SetDayTypeDays(index, &shown[0], &shown[1], &shown[2], &shown[3], &shown[4], &shown[5],
                           &shown[6]);
    m_bDataChanged = true;
  }
}
