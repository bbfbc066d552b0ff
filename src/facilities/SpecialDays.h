#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

#include "datamodel/ConfigInstances.h"
#include "datamodel/ConfigItem.h"

// The special days of the holiday clock, section "[SpecialDays]": 64 dates,
// each with the master time clock day type that applies on it.
class CDSpecialDays : public CDConfigItem, public ConfigSingleton<CDSpecialDays> {
 public:
  static constexpr int kDays = 64;
  static constexpr std::uint8_t kNotUsed = 255;

  static QString GetSectionHeader();

  void CalculateCrc(std::uint8_t* crc) override;
  int Load(TextLineFile& file) override;
  int Save(TextLineFile& file) override;

  // 0 stored; 1 refused: an index outside 0-63, or a date that is no list
  // item (a ",", a control character, "**EOO").
  int SetDayType(int index, std::uint8_t dayType);
  int SetDate(int index, const QString& date);
  // 1 / an empty text outside 0-63.
  std::uint8_t GetDayType(int index) const;
  QString GetDate(int index) const;
  // The first min(64, size) entries; the rest stay. SetDates stores nothing
  // and returns false when any date is no list item.
  void SetDayTypes(const ByteArray& dayTypes);
  bool SetDates(const QStringList& dates);

  // What the Special Days screen refuses of an entry: the string number of
  // its line ("Entry number %d - ..."), 0 when it passes. A blank date takes
  // only the day type 255; any other date must pass the holiday clock's date
  // check (an open year allowed) and take a day type from 0 to 99.
  static int EntryFault(const QString& date, int dayType);

  ByteArray m_dayTypes;
  // Day first: "dd/mm/yy"; an "x" in the year for a date that recurs every year.
  QStringList m_dates;

 private:
  friend class ConfigSingleton<CDSpecialDays>;
  CDSpecialDays();

  ByteArrayFieldMap m_arrayFields;
  StringArrayFieldMap m_textFields;
};
