#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

#include "datamodel/ConfigInstances.h"
#include "datamodel/ConfigItem.h"

// The holiday periods of the holiday clock, section "[SpecialWeeks]": 32
// start and end dates, written as the special days' dates.
class CDSpecialWeeks : public CDConfigItem, public ConfigSingleton<CDSpecialWeeks> {
 public:
  static constexpr int kPeriods = 32;

  static QString GetSectionHeader();

  void CalculateCrc(std::uint8_t* crc) override;
  int Load(TextLineFile& file) override;
  int Save(TextLineFile& file) override;

  // Start (Date) and end (Date2) dates. 0 stored; 1 refused: an index
  // outside 0-31 or a date that is no list item.
  int SetDate(int index, const QString& date);
  int SetDate2(int index, const QString& date);
  // An empty text outside 0-31.
  QString GetDate(int index) const;
  QString GetDate2(int index) const;
  // The first min(32, size) dates; false and nothing stored when any is no list item.
  bool SetDates(const QStringList& dates);
  bool SetDates2(const QStringList& dates);

  // What the Special Holiday Periods screen refuses of a period: the string
  // number of its line ("Entry number %d - ..."), 0 when it passes. Both
  // dates or neither; each passes the holiday clock's date check (no open
  // year); the end not before the start.
  static int PeriodFault(const QString& start, const QString& end);

  QStringList m_startDates;
  QStringList m_endDates;

 private:
  friend class ConfigSingleton<CDSpecialWeeks>;
  CDSpecialWeeks();

  StringArrayFieldMap m_textFields;
};
