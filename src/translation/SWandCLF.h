#pragma once

#include <QString>
#include <cstdint>
#include <optional>

#include "datamodel/ConfigItem.h"
#include "translation/TranslatorSingleton.h"

class CDMtc;

// Translates the time switch, timetable, day type, special day and week and
// cableless linking data into PROM items.
// Each item operation takes the item id it builds (for its reports) and,
// where one operation builds several items, a selector; the item map names
// them by id. An operation fills one of the class's result arrays and
// returns it, valid until the next call that fills the same array.
class CTSWandCLF : public TranslatorSingleton<CTSWandCLF> {
 public:
  virtual ~CTSWandCLF() = default;

  // ---- master time clock (empty unless the master time clock is required)
  // Item 402: the 16 day types in the controller's day order.
  ByteArray& GetandSetDayTypes(unsigned itemId);
  // Item 111: 6 bytes per timetable entry (day type, hours, minutes,
  // seconds, function, plan or parameter); six 'X' for an entry without a
  // time. Empty, with a warning, while the clock or linking is required.
  ByteArray& GetandSetTimeTable(unsigned itemId);
  // Item 707: per event switch the parameters it is one of.
  UIntArray& GetandSetTSEventSwitches(unsigned itemId);
  // Item 708: the type of every event switch.
  ByteArray& GetandSetTSEventTypes(unsigned itemId);
  // Item 709: per event switch its mask, then its address
  // (CTInputOutput::GetTSEventFacility).
  WordArray& GetandSetTSEvents(unsigned itemId);

  // ---- holiday clock (from KX512 issue 9)
  // Item 450: per special day up to the last dated one, day, month, year
  // code and day type.
  ByteArray& GetandSetSpecialDays(unsigned itemId);
  // Item 451: per period up to the last with a start date, day, month and
  // year code of its start, then of its end.
  ByteArray& GetandSetSpecialWeeks(unsigned itemId);

  // ---- cableless linking (with or without a base time)
  // Items 325 (type 0), 127 (1), 327 (2), 328 (3), 326 (4), 247 (5), 248 (6),
  // 312 (7), 413-415 (8-10), 379 (11), 380 (12), 833-835 (13-15).
  ByteArray& GetandSetCLFdata(unsigned itemId, int type);
  // Item 612: the largest, then the smallest group offset.
  ByteArray& GetandSetGroupOffsetLimits(unsigned itemId);
  // Items 616-619 (types 0-3), with a base time only: the handset ranges of
  // the plan offsets.
  ByteArray& GetandSetClfOffHSData(unsigned itemId, int type);

  // A holiday clock date as the controller takes it: day, month and year
  // code (the year less 1900 before 2000, less 2000 from 2000 on; 255 for a
  // year left open with "x").
  struct DateBytes {
    std::uint8_t day = 0;
    std::uint8_t month = 0;
    std::uint8_t year = 0;
  };
  // Reads "d/m/y" day first whatever the locale: a day and a month of one or
  // two digits, a year of two or four ("14" is 2014, "95" 1995) or one
  // beginning with "x" (any year; read as the leap year 2000). None when the
  // text is no calendar date, and none with an error line naming the item's
  // row and the text when its year lies outside the 1900 to 2254 that a
  // year code holds.
  static std::optional<DateBytes> ReadHolidayDate(unsigned itemId, int row, const QString& text);

 private:
  friend class TranslatorSingleton<CTSWandCLF>;
  CTSWandCLF() = default;

  // The checked day type, and function and plan, of a timetable entry with a
  // time; where names the entry in the error lines.
  static std::uint8_t TimetableDayType(const CDMtc& mtc, int entry, const QString& where);
  void TimetableFunctionAndPlan(const CDMtc& mtc, int entry, const QString& where);

  ByteArray m_bytes;
  WordArray m_words;
  UIntArray m_dwords;
};
