/*
 * Holds the special days as two parallel lists, day type and date, where the same index in both is
 * one entry. The constructor fills both to full length and registers them under their section
 * keys, so loading reaches the same members that the setters change and saving writes out. The
 * setters refuse only a bad index or a text that cannot be stored in a list. Whether a date and a
 * day type fit together is decided by a separate static check, which the setters do not call.
 */
#include "facilities/SpecialDays.h"

#include <algorithm>

#include "datamodel/StorableText.h"
#include "facilities/HolidayClockMessages.h"
#include "facilities/HolidayDate.h"

namespace {

const QString kHeader = QStringLiteral("[SpecialDays]");
const QString kDayTypesKey = QStringLiteral("Day Types:");
const QString kDatesKey = QStringLiteral("Dates:");
constexpr const char* kClassName = "CDSpecialDays";

bool IsDay(int index) { return index >= 0 && index < CDSpecialDays::kDays; }

}  // namespace

CDSpecialDays::CDSpecialDays() : m_dayTypes(kDays, kNotUsed) {
  for (int n = 0; n < kDays; ++n) m_dates.append(QString());
  // The maps keep the addresses of these members, so a copied object would still load into the
  // first one.
  m_arrayFields.insert(kDayTypesKey, &m_dayTypes);
  m_textFields.insert(kDatesKey, &m_dates);
}

QString CDSpecialDays::GetSectionHeader() { return kHeader; }

int CDSpecialDays::SetDayType(int index, std::uint8_t dayType) {
  if (!IsDay(index)) {
    ShowIndexOutsideArray(
        "Index for Day Type Array Element to be Set in CDSpecialDays::SetDayType \nis outside of "
        "current array bounds \n, Index %d  Upper Bound %d",
        index, kDays - 1);
    return 1;
  }
  // Any byte is stored, 100 to 254 included; the limit of 99 is applied in EntryFault alone.
  m_dayTypes[index] = dayType;
  return 0;
}

int CDSpecialDays::SetDate(int index, const QString& date) {
  if (!IsDay(index)) {
    ShowIndexOutsideArray(
        "Index for Date Array Element to be Set in CDSpecialDays::SetDate \nis outside of current "
        "array bounds \n, Index %d  Upper Bound %d",
        index, kDays - 1);
    return 1;
  }
  if (!IsStorableListItem(date)) return 1;
  m_dates[index] = date;
  return 0;
}

std::uint8_t CDSpecialDays::GetDayType(int index) const {
  if (!IsDay(index)) {
    ShowIndexOutsideArray(
        "Index for Day Type Array Element to be Got in CDSpecialDays::GetDayType \nis outside of "
        "current array bounds \n, Index %d  Upper Bound %d",
        index, kDays - 1);
    return 1;
  }
  return m_dayTypes[index];
}

QString CDSpecialDays::GetDate(int index) const {
  if (!IsDay(index)) {
    ShowIndexOutsideArray(
        "Index for Date Name Array Element to be Got in CDSpecialDays::GetDate \nis outside of "
        "current array bounds \n, Index %d  Upper Bound %d",
        index, kDays - 1);
    return QString();
  }
  return m_dates[index];
}

void CDSpecialDays::SetDayTypes(const ByteArray& dayTypes) {
  std::copy_n(dayTypes.begin(), std::min<std::size_t>(kDays, dayTypes.size()), m_dayTypes.begin());
}

bool CDSpecialDays::SetDates(const QStringList& dates) {
  const int count = std::min<int>(kDays, int(dates.size()));
  // All dates are checked before the first is stored, so a bad one at index 5 leaves entries 0 to
  // 4 as they were. Items past the 64th are neither checked nor stored.
  for (int n = 0; n < count; ++n)
    if (!IsStorableListItem(dates[n])) return false;
  for (int n = 0; n < count; ++n) m_dates[n] = dates[n];
  return true;
}

// Day types go in first, then dates, and unused ones are left out of each list separately. The
// index is not summed: a lone day type 5 gives the same result at entry 0 as at entry 9.
void CDSpecialDays::CalculateCrc(std::uint8_t* crc) {
  for (const std::uint8_t& dayType : m_dayTypes)
    if (dayType != kNotUsed) AddByteToCrc(crc, &dayType);
  for (const QString& date : m_dates)
    if (!date.isEmpty()) AddStringToCrc(crc, date);
}

int CDSpecialDays::Load(TextLineFile& file) {
  return LoadSection(
      file, kClassName,
      [this](const QString& line) {
        return LoadByteArrayField(line, m_arrayFields, kDays, true, false) ||
               LoadStringArrayField(line, m_textFields);
      },
      UnmatchedLine::UserMessageAndResult1, UnmatchedWording::ClassFirst);
}

int CDSpecialDays::Save(TextLineFile& file) {
  return SaveSection(file, kClassName, kHeader, [this](TextLineFile& out) {
    WriteByteArrayField(out, kDayTypesKey, m_dayTypes, ElementStyle::BlankBefore);
    WriteStringArrayField(out, kDatesKey, m_dates);
  });
}

int CDSpecialDays::EntryFault(const QString& date, int dayType) {
  constexpr int kBlankDateDayType = 40641;  // "Entry number %d - Date blank, therefore Day Type must be 255"
  constexpr int kDayTypeRange = 40633;      // "Entry number %d -  Day Type codes must be in the range 0 - 99"
  constexpr int kHighestDayTypeCode = 99;
  // The date is judged before the day type, so an entry with both wrong reports the date. A blank
  // date with 255 gives 0 and with 5 gives 40641; a date that passes takes 99 but gives 40633 with
  // 255, since an entry in use needs a real code.
  if (date.isEmpty()) return dayType == kNotUsed ? 0 : kBlankDateDayType;
  if (const int fault = HolidayDate::Check(date, true)) return fault;
  return dayType < 0 || dayType > kHighestDayTypeCode ? kDayTypeRange : 0;
}
