#include "facilities/HolidayDate.h"

#include <QStringList>

namespace {

constexpr int kYearCharacters = 4;
// The year an open year is checked as: a leap year, so that 29/02 recurs.
const QString kOpenYearStandIn = QStringLiteral("2000");

// A run of ASCII digits of minDigits to maxDigits; -1 otherwise.
int ReadDigits(const QString& field, int minDigits, int maxDigits) {
  if (field.size() < minDigits || field.size() > maxDigits) return -1;
  int value = 0;
  for (QChar c : field) {
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return -1;
    value = value * 10 + (c.unicode() - '0');
  }
  return value;
}

// The dates sit in comma-terminated lists of the file.
bool IsStorableDateText(const QString& text) {
  for (QChar c : text)
    if (c.unicode() < 32 || c.unicode() > 126 || c == QLatin1Char(',')) return false;
  return true;
}

bool IsOpenYear(const QString& year) {
  return !year.isEmpty() && (year.at(0) == QLatin1Char('x') || year.at(0) == QLatin1Char('X'));
}

}  // namespace

QString HolidayDate::YearPart(const QString& text) {
  return text.mid(text.lastIndexOf(QLatin1Char('/')) + 1);
}

std::optional<QDate> HolidayDate::Read(const QString& text) {
  const QStringList fields = text.split(QLatin1Char('/'));
  if (fields.size() != 3) return std::nullopt;
  const int day = ReadDigits(fields[0], 1, 2);
  const int month = ReadDigits(fields[1], 1, 2);
  const int year = ReadDigits(fields[2], kYearCharacters, kYearCharacters);
  if (day < 0 || month < 0 || year < 0) return std::nullopt;
  const QDate date(year, month, day);
  if (!date.isValid()) return std::nullopt;
  return date;
}

int HolidayDate::Check(const QString& text, bool allowOpenYear) {
  if (!text.contains(QLatin1Char('/'))) return kNoSlash;
  const QString year = YearPart(text);
  if (year.size() != kYearCharacters) return kNotFourDigits;
  const bool open = allowOpenYear && IsOpenYear(year);
  const QString checked = open ? text.left(text.size() - kYearCharacters) + kOpenYearStandIn : text;
  const std::optional<QDate> date = Read(checked);
  if (!date) return open ? kOpenYearDayMonth : kInvalidDate;
  // An open year is not read, so it must still be a text the file can hold.
  if (!IsStorableDateText(text)) return kInvalidDate;
  if (date->year() < kFirstYear || date->year() > kLastYear) return kYearOutsideRange;
  return 0;
}
