/*
 * Holds the holiday periods as two parallel lists, where the same index in the start and end dates
 * is one period. Both lists share the helpers that check and store, so they refuse the same input.
 * The setters look at one list at a time and accept half a period or an end before its start; only
 * the static period check compares the two dates. Loading and saving reach each list through its
 * own key.
 */
#include "facilities/SpecialWeeks.h"

#include <algorithm>

#include "datamodel/StorableText.h"
#include "facilities/HolidayClockMessages.h"
#include "facilities/HolidayDate.h"

namespace {

const QString kHeader = QStringLiteral("[SpecialWeeks]");
const QString kStartDatesKey = QStringLiteral("Start Dates:");
const QString kEndDatesKey = QStringLiteral("End Dates:");
constexpr const char* kClassName = "CDSpecialWeeks";

bool IsPeriod(int index) { return index >= 0 && index < CDSpecialWeeks::kPeriods; }

int SetEntry(QStringList& dates, int index, const QString& date, const char* message) {
  // The index is tested first because it is used to address the list below. The message is a
  // format that takes the index and the upper bound, 31.
  if (!IsPeriod(index)) {
    ShowIndexOutsideArray(message, index, CDSpecialWeeks::kPeriods - 1);
    return 1;
  }
  if (!IsStorableListItem(date)) return 1;
  dates[index] = date;
  return 0;
}

bool SetEntries(QStringList& to, const QStringList& from) {
  const int count = std::min<int>(CDSpecialWeeks::kPeriods, int(from.size()));
  // Checking and storing are separate passes so that a refusal leaves the target list unchanged.
  // The target must already hold 32 entries, as the constructor sees to, because the second pass
  // assigns to existing places.
  for (int n = 0; n < count; ++n)
    if (!IsStorableListItem(from[n])) return false;
  for (int n = 0; n < count; ++n) to[n] = from[n];
  return true;
}

}  // namespace

CDSpecialWeeks::CDSpecialWeeks() {
  for (int n = 0; n < kPeriods; ++n) {
    m_startDates.append(QString());
    m_endDates.append(QString());
  }
  m_textFields.insert(kStartDatesKey, &m_startDates);
  m_textFields.insert(kEndDatesKey, &m_endDates);
}

QString CDSpecialWeeks::GetSectionHeader() { return kHeader; }

int CDSpecialWeeks::SetDate(int index, const QString& date) {
  return SetEntry(
      m_startDates, index, date,
      "Index for Date Array Element to be Set in CDSpecialWeeks::SetDate \n is outside of current array "
      "bounds \n, Index %d  Upper Bound %d");
}

int CDSpecialWeeks::SetDate2(int index, const QString& date) {
  return SetEntry(
      m_endDates, index, date,
      "Index for Date2 Array Element to be Set in CDSpecialWeeks::SetDate2 \n is outside of current "
      "array bounds \n, Index %d  Upper Bound %d");
}

QString CDSpecialWeeks::GetDate(int index) const {
  if (!IsPeriod(index)) {
    ShowIndexOutsideArray(
        "Index for Date Name Array Element to be Got in CDSpecialWeeks::GetDate \n is outside of "
        "current array bounds \n, Index %d  Upper Bound %d",
        index, kPeriods - 1);
    return QString();
  }
  return m_startDates[index];
}

// Gives an empty text for a bad index without the message that GetDate shows.
QString CDSpecialWeeks::GetDate2(int index) const { return IsPeriod(index) ? m_endDates[index] : QString(); }

bool CDSpecialWeeks::SetDates(const QStringList& dates) { return SetEntries(m_startDates, dates); }

bool CDSpecialWeeks::SetDates2(const QStringList& dates) { return SetEntries(m_endDates, dates); }

// All start dates go in before all end dates, not period by period, and blank ones are skipped.
// Changing this order would change the sum of an unchanged configuration.
void CDSpecialWeeks::CalculateCrc(std::uint8_t* crc) {
  for (const QStringList* dates : {&m_startDates, &m_endDates})
    for (const QString& date : *dates)
      if (!date.isEmpty()) AddStringToCrc(crc, date);
}

int CDSpecialWeeks::Load(TextLineFile& file) {
  return LoadSection(
      file, kClassName, [this](const QString& line) { return LoadStringArrayField(line, m_textFields); },
      UnmatchedLine::UserMessageAndResult1, UnmatchedWording::ClassFirst);
}

int CDSpecialWeeks::Save(TextLineFile& file) {
  return SaveSection(file, kClassName, kHeader, [this](TextLineFile& out) {
    WriteStringArrayField(out, kStartDatesKey, m_startDates);
    WriteStringArrayField(out, kEndDatesKey, m_endDates);
  });
}

int CDSpecialWeeks::PeriodFault(const QString& start, const QString& end) {
  constexpr int kDateLeftBlank = 40645;   // "Entry number %d - Either Start or End  date left blank."
  constexpr int kEndBeforeStart = 40646;  // "Entry number %d - End date is before Start date"
  // The start is judged before the end is looked at: a start of "abc" with a blank end gives the
  // missing slash, not 40645. Two blank dates are an unused period and give 0.
  if (start.isEmpty()) return end.isEmpty() ? 0 : kDateLeftBlank;
  if (!start.contains(QLatin1Char('/'))) return HolidayDate::kNoSlash;
  if (end.isEmpty()) return kDateLeftBlank;
  if (!end.contains(QLatin1Char('/'))) return HolidayDate::kNoSlash;
  // Each date passes or fails the rules of the special days in turn, without an open year.
  for (int rule : {HolidayDate::kNotFourDigits, HolidayDate::kInvalidDate, HolidayDate::kYearOutsideRange}) {
    // Faults rank by rule, not by date. If the start has a year outside the range and the end is
    // an invalid date, the result is the invalid date, because that rule comes round first.
    if (HolidayDate::Check(start, false) == rule || HolidayDate::Check(end, false) == rule) return rule;
  }
  // Both results of Read are used without a test, so this comparison has to stay behind the checks
  // above. Only an earlier end is refused; a period that starts and ends on the same day gives 0.
  if (*HolidayDate::Read(end) < *HolidayDate::Read(start)) return kEndBeforeStart;
  return 0;
}
