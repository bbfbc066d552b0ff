#pragma once

#include <QDate>
#include <QString>
#include <optional>

// The date check of the holiday clock screens (special days and special
// holiday periods). A date is written day first, "d/M/yyyy": a day and a
// month of one or two digits and a year of four, a real calendar date from
// 1999 to 2069. The special days may leave the year open ("25/12/xxxx"): the
// date then recurs every year and is checked as in the leap year 2000.
class HolidayDate {
 public:
  // The string-table message of the first rule a date breaks; 0 when it passes.
  static constexpr int kNoSlash = 40639;  // "Entry number %d - Invalid Date format - must be dd/mm/yyyy"
  static constexpr int kNotFourDigits =
      40638;  // "Entry number %d - Date must contain a 4 digit year E.g. 2000"
  static constexpr int kInvalidDate = 40635;  // "Entry number %d - Invalid Date specified"
  static constexpr int kYearOutsideRange =
      40640;  // "Entry number %d - Dates with Years before 1999  or after 2069 are considered invalid"
  static constexpr int kOpenYearDayMonth =
      40647;  // "Entry number %d - the dd/mm part of the date is invalid"
  static constexpr int kFirstYear = 1999;
  static constexpr int kLastYear = 2069;

  // The rules in order: a "/", a year of exactly four characters, a date
  // that reads day first, a year from 1999 to 2069. With allowOpenYear a year
  // beginning with "x" or "X" stands for any year. A text that passes is also
  // one the data object stores: no "," and nothing outside 32 to 126.
  static int Check(const QString& text, bool allowOpenYear);
  // The date a text reads as ("d/M/yyyy", calendar validity); none otherwise.
  static std::optional<QDate> Read(const QString& text);
  // The part after the last "/".
  static QString YearPart(const QString& text);
};
