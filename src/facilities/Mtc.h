#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

#include "datamodel/ConfigInstances.h"
#include "datamodel/ConfigItem.h"
#include "datamodel/ValueRange.h"

class CDConfigGeneral;

// The master time clock, section "[DMtc]": 16 day types, each a set of
// weekdays, and a timetable of 64 entries, each acting at a time of day on
// the days of one day type with one function. Neither follows the structure.
class CDMtc : public CDConfigItem, public ConfigSingleton<CDMtc> {
 public:
  static constexpr int kDayTypes = 16;
  static constexpr ValueRange kDayTypeRange{0, kDayTypes - 1};
  // From firmware KX512 issue 9 on an entry may also name a special-day type
  // code (0 to 99), or a day type plus 100 or plus 200.
  static constexpr ValueRange kSpecialDayTypeRange{0, 99};
  static constexpr ValueRange kPlusHundredDayTypeRange{100, 100 + kDayTypes - 1};
  static constexpr ValueRange kPlusTwoHundredDayTypeRange{200, 200 + kDayTypes - 1};
  // Whether an entry may name the day type, with or without the special-day
  // type codes of KX512 issue 9 on.
  static bool IsDayTypeAllowed(long long dayType, bool specialDayTypes);
  // The hours, minutes and seconds of an entry's time of day.
  static constexpr ValueRange kHourRange{0, 23};
  static constexpr ValueRange kMinuteRange{0, 59};
  static constexpr ValueRange kSecondRange{0, 59};
  static constexpr int kEntries = 64;
  // Bits of a day type's mask; bit 7 carries no day.
  enum DayBit : std::uint8_t {
    kMonday = 1,
    kTuesday = 2,
    kWednesday = 4,
    kThursday = 8,
    kFriday = 16,
    kSaturday = 32,
    kSunday = 64,
  };
  // The function codes the timetable screen offers.
  enum FunctionCode : std::uint8_t {
    kIsolateFromClf = 0,
    kIntroducePlan = 1,
    kIntroduceParameter = 2,
    kSetEventSwitch = 3,
    kClearEventSwitch = 4,
  };
  static constexpr ValueRange kFunctionRange{kIsolateFromClf, kClearEventSwitch};
  // The plan or parameter a function takes: isolating takes 0; a CLF plan
  // 0 to 15 from firmware KX512 issue 12 on, else 0 to 7; an event switch or
  // a parameter 0 to 31; a code outside the functions 0.
  static ValueRange PlanRange(long long functionCode, bool sixteenPlans);

  // Of firmware KX512: the special-day type codes from issue 9, plans 8 to
  // 15 from issue 12.
  static constexpr unsigned kSpecialDayTypesIssue = 9;
  static constexpr unsigned kSixteenPlansIssue = 12;
  static bool TakesSpecialDayTypes(const CDConfigGeneral& general);
  static bool TakesSixteenPlans(const CDConfigGeneral& general);
  // What is wrong with an entry's day type, as the timetable screen checks
  // it with the configuration's firmware: a code the firmware does not take;
  // for an entry with a time, a day type (plain, or plus 100 or 200) whose
  // mask holds no weekday. Without a general configuration nothing is.
  enum class DayTypeFault { kNone, kOutOfRange, kNoWeekday };
  DayTypeFault EntryDayTypeFault(long long code, bool timed, const CDConfigGeneral* general) const;
  // The plan or parameter the function takes with the configuration's
  // firmware (PlanRange); a CLF plan without a general configuration may be
  // any byte.
  static ValueRange PlanRangeFor(long long functionCode, const CDConfigGeneral* general);

  static QString GetSectionHeader();

  void CalculateCrc(std::uint8_t* crc) override;
  int Load(TextLineFile& file) override;
  // A line keyed by its place (its first number) stands for that place.
  QString LineIdentity(const QString& line) const override;
  int Save(TextLineFile& file) override;

  // A day type above 15 or an entry above 63 raises the invalid-argument error.
  // Each flag 0 or 1, the matching bit of the day type's mask.
  void GetDayTypeDays(std::uint8_t dayType, int* mon, int* tue, int* wed, int* thu, int* fri, int* sat,
                      int* sun) const;
  // A non-zero flag sets its bit; the mask is replaced.
  void SetDayTypeDays(std::uint8_t dayType, const int* mon, const int* tue, const int* wed, const int* thu,
                      const int* fri, const int* sat, const int* sun);
  void GetTimeTableEntry(std::uint8_t entry, std::uint8_t* dayType, QString& time, QString& description,
                         std::uint8_t* functionCode, std::uint8_t* planParameter) const;
  // The time ("HH:mm:ss") and the description are one-line texts: a line
  // break, another control character or "**EOO" in either refuses the whole
  // entry (false, nothing stored).
  bool SetTimeTableEntry(std::uint8_t entry, const std::uint8_t* dayType, const QString& time,
                         const QString& description, const std::uint8_t* functionCode,
                         const std::uint8_t* planParameter);
  // True when an entry with a time acts on the day type.
  bool IsDayTypeUsed(int dayType) const;
  // The masks in the controller's day order: Saturday in bit 0, Sunday in
  // bit 1, Monday to Friday in bits 2 to 6.
  const ByteArray& GetControllerDayTypes();

  ByteArray m_dayTypes;  // the weekday mask of each day type
  // The timetable, entry n at index n.
  ByteArray m_ttDayType;
  QStringList m_ttTime;
  QStringList m_ttDescription;
  ByteArray m_ttFunctionCode;
  ByteArray m_ttPlanParameter;

 private:
  friend class ConfigSingleton<CDMtc>;
  CDMtc();
  bool TakeLine(const QString& line);

  ByteArray m_controllerDayTypes;
};
