/*
 * Builds and runs a form that edits the base date, the base time, the offsets of 16 plans and the
 * handset range held in CDClfPlans. The constructor ties control ids to member fields, LoadFrmData
 * fills those fields from the plans, and UpdateData moves them to or from the boxes. SaveFrmData
 * reads the boxes back, runs the four Check methods, which add error lines, and calls StoreChanges
 * only when validation succeeds. The plans therefore stay untouched by a rejected save.
 * LoadFrmData has to run first, because it obtains the m_pPlans pointer that the checks and the
 * store use.
 */
#include "forms/timing/ClfBaseTime.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <climits>
#include <cstdint>

#include "datamodel/ConfigGeneral.h"
#include "facilities/ClfPlans.h"
#include "forms/controls/TemplateControls.h"
#include "forms/controls/TimeOfDay.h"
#include "forms/framework/ControlId.h"
#include "foundation/StringTable.h"
#include "foundation/TextFormat.h"
#include "foundation/UiServices.h"

namespace {

constexpr int kBaseTimeInvalid = 40308;    // "Controller Base Time - Invalid\r\n"
constexpr int kBaseDateInvalid = 40556;    // "Controller Base Date - Invalid. This must be in the format ..."
constexpr int kPlanOffsetInvalid = 40311;  // "Plan %d Group Offset Time - Invalid.\r\n"
constexpr int kMinLimitInvalid = 40104;    // "The Min Handset Range Limit time is invalid.\r\n"
constexpr int kMaxLimitInvalid = 40105;    // "The Max Handset Range Limit time is invalid.\r\n"
constexpr int kMinAboveMax =
    40106;  // "The Min Handset Range Limit time must NOT be greater than the Max.\r\n"
// Facility number that SaveFrmData passes to CheckFacilityEnabled before it checks or stores
// anything.
constexpr unsigned kClfBaseTimeFacility = 0;
// The firmware from which the base date is edited, and from which plans 8 to 15 exist.
constexpr unsigned kBaseDateIssue = 5;
constexpr unsigned kLaterPlansIssue = 12;
// The upper limits come from the data model's own ranges, so a change there carries over to the
// checks of this form.
constexpr int kMaxMinutes = static_cast<int>(CDClfPlans::kOffsetMinutesLimitRange.high);
constexpr int kMaxSeconds = static_cast<int>(CDClfPlans::kOffsetSecondsLimitRange.high);

const QString kNoDate = QStringLiteral("XX/XX/XX");
const QString kFirstOfJanuary = QStringLiteral("01/01/");

// ---- template 153, in pixels at the forms' font
constexpr int kFormWidth = 560;
constexpr int kGroupLeft = 15;
constexpr int kGroupWidth = kFormWidth - 30;
constexpr int kLineHeight = 22;
constexpr int kEditWidth = 60;
constexpr int kBaseGroupTop = 28;
constexpr int kOffsetGroupTop = 122;
constexpr int kRowPitch = 28;
// The 8 here is the number of plan rows in a column and has to match the group height and the row
// loop in BuildOffsetGroup. The sum is 122 + 50 + 8 * 28 + 20 = 416, which makes the form height
// 416 + 80 + 25 = 521.
constexpr int kLimitGroupTop = kOffsetGroupTop + 50 + 8 * kRowPitch + 20;
constexpr int kFormHeight = kLimitGroupTop + 80 + 25;

void BuildBaseTimeGroup(CVBaseFrm& form) {
  AddGroup(form, 0, QStringLiteral("CLF - Base Time"), QRect(kGroupLeft, kBaseGroupTop, kGroupWidth, 84));
  const int left = kGroupLeft + 15;
  AddLabel(form, 0, QStringLiteral("Controller Base Date"),
           QRect(left, kBaseGroupTop + 24, 160, kLineHeight));
  AddEdit(form, CVClfBaseTime::kBaseDateId, QRect(left + 170, kBaseGroupTop + 24, 100, kLineHeight));
  AddLabel(form, 0, QStringLiteral("Controller Base Time"),
           QRect(left, kBaseGroupTop + 52, 160, kLineHeight));
  AddEdit(form, CVClfBaseTime::kBaseTimeId, QRect(left + 170, kBaseGroupTop + 52, 100, kLineHeight));
}

// Lays the plans out in two columns of eight, plans 0 to 7 on the left and 8 to 15 on the right,
// the right column shifted by half the group width.
void BuildOffsetGroup(CVBaseFrm& form) {
  AddGroup(form, 0, QStringLiteral("Plan Offset"),
           QRect(kGroupLeft, kOffsetGroupTop, kGroupWidth, 50 + 8 * kRowPitch));
  for (int half = 0; half < 2; ++half) {
    const int left = kGroupLeft + 15 + half * (kGroupWidth / 2);
    AddLabel(form, 0, QStringLiteral("Minutes"),
             QRect(left + 70, kOffsetGroupTop + 22, kEditWidth, kLineHeight));
    AddLabel(form, 0, QStringLiteral("Seconds"),
             QRect(left + 145, kOffsetGroupTop + 22, kEditWidth, kLineHeight));
    for (int row = 0; row < 8; ++row) {
      // For example, half 1 and row 3 give plan 11, whose boxes have the ids 1280 and 1281.
      // MinutesId jumps between plans 7 and 8 because the ids 1269 to 1273 belong to the range
      // limits and the base date.
      const int plan = half * 8 + row;
      const int top = kOffsetGroupTop + 46 + row * kRowPitch;
      AddLabel(form, 0, QStringLiteral("Plan %1").arg(plan), QRect(left, top, 65, kLineHeight));
      AddDigitsEdit(form, CVClfBaseTime::MinutesId(plan), QRect(left + 70, top, kEditWidth, kLineHeight));
      AddDigitsEdit(form, CVClfBaseTime::SecondsId(plan), QRect(left + 145, top, kEditWidth, kLineHeight));
    }
  }
}

void BuildLimitGroup(CVBaseFrm& form) {
  AddGroup(form, 0, QStringLiteral("Handset Range Limits"),
           QRect(kGroupLeft, kLimitGroupTop, kGroupWidth, 80));
  const int left = kGroupLeft + 15;
  AddLabel(form, 0, QStringLiteral("Minutes"),
           QRect(left + 70, kLimitGroupTop + 18, kEditWidth, kLineHeight));
  AddLabel(form, 0, QStringLiteral("Seconds"),
           QRect(left + 145, kLimitGroupTop + 18, kEditWidth, kLineHeight));
  const int minTop = kLimitGroupTop + 42;
  AddLabel(form, 0, QStringLiteral("Min"), QRect(left, minTop, 60, kLineHeight));
  AddDigitsEdit(form, CVClfBaseTime::kMinMinutesId, QRect(left + 70, minTop, kEditWidth, kLineHeight));
  AddDigitsEdit(form, CVClfBaseTime::kMinSecondsId, QRect(left + 145, minTop, kEditWidth, kLineHeight));
  const int maxLeft = left + kGroupWidth / 2;
  AddLabel(form, 0, QStringLiteral("Max"), QRect(maxLeft, minTop, 60, kLineHeight));
  AddLabel(form, 0, QStringLiteral("Minutes"),
           QRect(maxLeft + 70, kLimitGroupTop + 18, kEditWidth, kLineHeight));
  AddLabel(form, 0, QStringLiteral("Seconds"),
           QRect(maxLeft + 145, kLimitGroupTop + 18, kEditWidth, kLineHeight));
  AddDigitsEdit(form, CVClfBaseTime::kMaxMinutesId, QRect(maxLeft + 70, minTop, kEditWidth, kLineHeight));
  AddDigitsEdit(form, CVClfBaseTime::kMaxSecondsId, QRect(maxLeft + 145, minTop, kEditWidth, kLineHeight));
}

void BuildTemplate(CVBaseFrm& form) {
  AddGroup(form, CVBaseFrm::kFrameGroupBoxId, QStringLiteral("CLF - Base Time"),
           QRect(5, 5, kFormWidth - 10, kFormHeight - 10));
  BuildBaseTimeGroup(form);
  BuildOffsetGroup(form);
  BuildLimitGroup(form);
  form.resize(kFormWidth, kFormHeight);
}

// Both bounds are inclusive. Negative numbers fail, and so does the largest int that stands for a
// blank box, so an empty entry is reported as an invalid time.
bool IsTime(int minutes, int seconds) {
  return minutes >= 0 && minutes <= kMaxMinutes && seconds >= 0 && seconds <= kMaxSeconds;
}

}  // namespace

// The exchange keeps the addresses of these members, so the fields must stay in place for the life
// of the form. A new box needs an entry here as well as a control in BuildTemplate, otherwise its
// value is not carried by UpdateData.
CVClfBaseTime::CVClfBaseTime() : CVBaseFrm(kTemplateId, BuildTemplate) {
  m_exchange.Add(kBaseDateId, ExchangeKind::Text, &m_strBaseDate);
  m_exchange.Add(kBaseTimeId, ExchangeKind::Text, &m_strBaseTime);
  for (int plan = 0; plan < kPlans; ++plan) {
    m_exchange.Add(MinutesId(plan), ExchangeKind::IntOrBlank, &m_nMinutes[plan]);
    m_exchange.Add(SecondsId(plan), ExchangeKind::IntOrBlank, &m_nSeconds[plan]);
  }
  m_exchange.Add(kMinMinutesId, ExchangeKind::IntOrBlank, &m_nMinMinutes);
  m_exchange.Add(kMinSecondsId, ExchangeKind::IntOrBlank, &m_nMinSeconds);
  m_exchange.Add(kMaxMinutesId, ExchangeKind::IntOrBlank, &m_nMaxMinutes);
  m_exchange.Add(kMaxSecondsId, ExchangeKind::IntOrBlank, &m_nMaxSeconds);
}

// Nothing has to be put back: typed values reach the plans only through StoreChanges.
void CVClfBaseTime::Undo() {}

void CVClfBaseTime::LoadFrmData() {
  m_pPlans = CDClfPlans::GetInstance();
  // Without the plans the load stops before UpdateData, so the boxes are not refreshed;
  // SaveFrmData tests the same pointer again.
  if (!m_pPlans) {
    ShowDeveloperText(
        QStringLiteral("Unable to get pointer to CDClfPlans object in CVClfBaseTime::LoadFrmData"));
    return;
  }
  m_strBaseTime = m_pPlans->GetBaseTime();
  m_strBaseDate = m_pPlans->GetBaseDate();
  for (int plan = 0; plan < kPlans; ++plan) {
    m_nMinutes[plan] = m_pPlans->m_offsetMins[plan];
    m_nSeconds[plan] = m_pPlans->m_offsetSecs[plan];
  }
  m_nMinMinutes = m_pPlans->m_offsetMinMinutes;
  m_nMinSeconds = m_pPlans->m_offsetMinSeconds;
  m_nMaxMinutes = m_pPlans->m_offsetMaxMinutes;
  m_nMaxSeconds = m_pPlans->m_offsetMaxSeconds;

  // The date box starts disabled and is opened only for firmware that supports it, so it stays
  // closed when there is no general configuration. With issue 7, for example, the date can be
  // edited but the boxes of plans 8 to 15 are disabled; from issue 12 on neither restriction
  // applies.
  DisableItem(kBaseDateId);
  if (const CDConfigGeneral* general = CDConfigGeneral::GetPointer()) {
    if (general->IsFirmwareAtLeast(CDConfigGeneral::kPartKX512, kBaseDateIssue)) EnableItem(kBaseDateId);
    if (!general->IsFirmwareAtLeast(CDConfigGeneral::kPartKX512, kLaterPlansIssue)) {
      for (int plan = kFirstLaterPlan; plan < kPlans; ++plan) {
        DisableItem(MinutesId(plan));
        DisableItem(SecondsId(plan));
      }
    }
  }
  // Comes last, since it shows the values that the members hold at this moment.
  UpdateData(false);
}

bool CVClfBaseTime::SaveFrmData() {
  StartValidation();
  UpdateData(true);
  // The early returns hand back the state of the validation so far and leave the plans unchanged.
  if (!CheckFacilityEnabled(kClfBaseTimeFacility)) return m_bValid;
  if (!m_pPlans) return m_bValid;

  CheckBaseTime();
  CheckBaseDate();
  CheckPlanOffsets();
  CheckHandsetRange();
  // The message of a box that does not hold a number comes after the lines of the checks.
  const QString integerError = m_strIntegerError;
  // The text is held aside while FinishValidation runs, then appended to the finished error text
  // and restored to its member.
  m_strIntegerError.clear();
  if (!FinishValidation()) {
    if (!integerError.isEmpty()) m_strErrorText += integerError;
    m_strIntegerError = integerError;
    return false;
  }
  StoreChanges();
  return true;
}

void CVClfBaseTime::CheckBaseTime() {
  // Blanks separate the fields as ":" does: "12 30 00" is 12:30:00.
  QString text = m_strBaseTime.trimmed();
  text.replace(QLatin1Char(' '), QLatin1Char(':'));
  if (const std::optional<QTime> time = ReadTimeOfDay(text)) {
    // On success the member no longer holds the raw text but the result of StoredTimeOfDay, and
    // that is what StoreChanges compares with the stored time. On failure it keeps what was typed.
    m_strBaseTime = StoredTimeOfDay(m_strBaseTime, m_pPlans->GetBaseTime(), WriteTimeOfDay(*time));
    return;
  }
  AddErrorLine(LoadText(kBaseTimeInvalid));
}

// Expects upper-case, trimmed text, which CheckBaseDate prepares: "01/01/xx" passed in directly is
// refused. The length test comes first and ensures that, after the six characters of "01/01/",
// exactly two remain for the year. So "01/01/24" passes, while "02/01/24" and an empty text do
// not.
bool CVClfBaseTime::IsValidBaseDate(const QString& date) {
  if (date.size() != 8) return false;
  if (date == kNoDate) return true;
  if (!date.startsWith(kFirstOfJanuary)) return false;
  const QString year = date.right(2);
  if (year == QLatin1String("XX")) return true;
  // Two digits, 00 to 99: the year is read as a number from these two places.
  return year.at(0).isDigit() && year.at(1).isDigit() && year.at(0).unicode() < 128 &&
         year.at(1).unicode() < 128;
}

void CVClfBaseTime::CheckBaseDate() {
  // The cleaned text goes back into the member, so this form is what gets stored. The check runs
  // whether or not the date box is enabled.
  m_strBaseDate = m_strBaseDate.toUpper().trimmed();
  if (!IsValidBaseDate(m_strBaseDate)) AddErrorLine(LoadText(kBaseDateInvalid));
}

// A plan gets one line even if both its minutes and seconds are wrong, numbered from 0 like the
// labels on the form.
void CVClfBaseTime::CheckPlanOffsets() {
  // Plans whose boxes are disabled are checked too: their stored values reach the controller.
  for (int plan = 0; plan < kPlans; ++plan)
    if (!IsTime(m_nMinutes[plan], m_nSeconds[plan]))
      AddErrorLine(FormatText(LoadText(kPlanOffsetInvalid), {plan}));
}

void CVClfBaseTime::CheckHandsetRange() {
  const bool minValid = IsTime(m_nMinMinutes, m_nMinSeconds);
  const bool maxValid = IsTime(m_nMaxMinutes, m_nMaxSeconds);
  if (!minValid) AddErrorLine(LoadText(kMinLimitInvalid));
  if (!maxValid) AddErrorLine(LoadText(kMaxLimitInvalid));
  // Compared in 64 bits: a blank box holds the largest int.
  const long long minimum = CDClfPlans::OffsetSeconds(m_nMinMinutes, m_nMinSeconds);
  const long long maximum = CDClfPlans::OffsetSeconds(m_nMaxMinutes, m_nMaxSeconds);
  // The order is tested even if a limit has already failed, so one bad entry can lead to two
  // lines.
  if (!CDClfPlans::LimitsInOrder(minimum, maximum)) AddErrorLine(LoadText(kMinAboveMax));
}

// Must run only after the checks have passed, because the casts below would silently cut larger
// numbers: 300 would become 44.
void CVClfBaseTime::StoreChanges() {
  // A text counts as changed only if it differs from the stored one and the setter accepts it; a
  // refused value does not mark the data as changed.
  if (m_pPlans->GetBaseTime() != m_strBaseTime && m_pPlans->SetBaseTime(m_strBaseTime)) m_bDataChanged = true;
  if (m_pPlans->GetBaseDate() != m_strBaseDate && m_pPlans->SetBaseDate(m_strBaseDate)) m_bDataChanged = true;
  for (int plan = 0; plan < kPlans; ++plan) {
    StoreIfChanged(m_pPlans->m_offsetMins[plan], static_cast<std::uint8_t>(m_nMinutes[plan]));
    StoreIfChanged(m_pPlans->m_offsetSecs[plan], static_cast<std::uint8_t>(m_nSeconds[plan]));
  }
  StoreIfChanged(m_pPlans->m_offsetMinMinutes, static_cast<std::uint8_t>(m_nMinMinutes));
  StoreIfChanged(m_pPlans->m_offsetMinSeconds, static_cast<std::uint8_t>(m_nMinSeconds));
  StoreIfChanged(m_pPlans->m_offsetMaxMinutes, static_cast<std::uint8_t>(m_nMaxMinutes));
  StoreIfChanged(m_pPlans->m_offsetMaxSeconds, static_cast<std::uint8_t>(m_nMaxSeconds));
}
