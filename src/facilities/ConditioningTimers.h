#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

#include "datamodel/ConfigInstances.h"
#include "datamodel/ConfigItem.h"
#include "datamodel/LimitPair.h"
#include "datamodel/ValueRange.h"

// The conditioning timers, section "[ConditioningTimers]": per timer its
// time, the handset maximum and minimum (texts in seconds, such as "12" or
// "3.4"), a description and whether it counts in 0.2 s steps. The arrays
// always hold 480 timers; the controller uses 96 or 480 of them (TimerCount),
// and only those are saved and summed. The conditioning timers form checks
// the ranges; this object keeps anything that cannot break its section.
class CDConditioningTimers : public CDConfigItem, public ConfigSingleton<CDConditioningTimers> {
 public:
  static constexpr int kTimers = 480;
  // The timers of older firmware and of the other controller models.
  static constexpr int kTimersOlderFirmware = 96;

  // A timer's handset limits keep the minimum at or below the maximum (equal
  // ends are a valid pair), and its time lies within them; each in the units
  // the screen compares them in: tenths of a second for a timer counting in
  // 0.2 s steps, whole seconds for one that does not. The conditioning timers
  // screen and the translation ask these.
  static constexpr bool LimitsInOrder(long long minimum, long long maximum) {
    return LimitPair::InOrder(minimum, maximum);
  }
  static constexpr ValueRange TimeRange(long long minimum, long long maximum) { return {minimum, maximum}; }

  // A timer's time or handset limit as its text gives it. Blanks at both
  // ends go and a blank text is 0 s; otherwise an optional "-", whole
  // seconds, and optionally a point and a fraction whose first digit gives
  // the tenths and whose further digits are 0 ("10.00" is 10.0 s, "5." is
  // 5 s, ".2" is 0.2 s). Any other text is no time: "5x", "2.4abc", "1.04"
  // (no tenth of a second), "2.08". The conditioning timers screen, the
  // site-file import and the translation all read a timer's texts with this.
  struct Time {
    bool negative = false;
    long long seconds = 0;  // at most kMostSeconds: longer numbers lie outside every range
    int tenths = 0;         // 0 to 9
    constexpr long long WholeSeconds() const { return negative ? -seconds : seconds; }
    constexpr long long InTenths() const {
      return negative ? -(seconds * 10 + tenths) : seconds * 10 + tenths;
    }
  };
  static constexpr long long kMostSeconds = 1000000000;
  static std::optional<Time> ReadTime(const QString& text);
  // The units a timer counts in: tenths of a second for a timer counting in
  // 0.2 s steps, whole seconds for one that does not. A time is a whole
  // number of the timer's steps when its tenths are even, or 0; its value in
  // those units is what the ranges below and TimeRange take; a time, maximum
  // or minimum lies within UnitsRange: 0 to 31.8 s (the controller's time
  // byte) or 0 to 255 s.
  static constexpr bool InSteps(const Time& time, bool steps200ms) {
    return steps200ms ? time.tenths % 2 == 0 : time.tenths == 0;
  }
  static constexpr long long InUnits(const Time& time, bool steps200ms) {
    return steps200ms ? time.InTenths() : time.WholeSeconds();
  }
  static constexpr ValueRange UnitsRange(bool steps200ms) {
    return steps200ms ? ValueRange{0, kFifthSecondsRange.high * 10 + kFifthTenthsRange.high} : kByteRange;
  }
  // The text's time in the timer's units when it reads as a time, is a
  // whole number of the timer's steps and lies within UnitsRange; nothing
  // otherwise.
  static std::optional<long long> TimeInUnits(const QString& text, bool steps200ms);

  static QString GetSectionHeader();
  // The timers the configured controller uses: 480 for any Vimbo from
  // firmware KX513 issue 12 and any Pelko from 47514 issue 5, else 96.
  static int TimerCount();

  void CalculateCrc(std::uint8_t* crc) override;
  int Load(TextLineFile& file) override;
  int Save(TextLineFile& file) override;

  // The arrays themselves; the form and the translation read them in place.
  const QStringList& GetCndtimersValues() const { return m_values; }
  const QStringList& GetCndtimersMaxValues() const { return m_maxValues; }
  const QStringList& GetCndtimersMinValues() const { return m_minValues; }
  const QStringList& GetCndtimersDescriptions() const { return m_descriptions; }
  const ByteArray& GetCndtimers200msSteps() const { return m_200msSteps; }
  ByteArray& GetCndtimers200msSteps() { return m_200msSteps; }

  // Entry i, or "" past the array; i below 0 raises the invalid-argument error.
  QString GetCndtimersValue(int i) const { return EntryOf(m_values, i); }
  QString GetCndtimersMaxValue(int i) const { return EntryOf(m_maxValues, i); }
  QString GetCndtimersMinValue(int i) const { return EntryOf(m_minValues, i); }
  QString GetCndtimersDescription(int i) const { return EntryOf(m_descriptions, i); }

  // Replace entry i (0 to 479, else the invalid-argument error). The saved
  // lists end each item with ",", so a text holding ",", a control character
  // or "**EOO" is refused: false, nothing stored.
  bool SetCndtimersValue(int i, const QString& text) { return SetEntry(m_values, i, text); }
  bool SetCndtimersMaxValue(int i, const QString& text) { return SetEntry(m_maxValues, i, text); }
  bool SetCndtimersMinValue(int i, const QString& text) { return SetEntry(m_minValues, i, text); }
  bool SetCndtimersDescription(int i, const QString& text) { return SetEntry(m_descriptions, i, text); }

  // Copy the given texts over the first entries, as many as both lists hold.
  // FALSE when every text was stored; TRUE when one could not be (it would
  // break the section; its entry keeps its value).
  bool SetCndtimersValues(const QStringList& texts) { return CopyEntries(m_values, texts); }
  bool SetCndtimersMaxValues(const QStringList& texts) { return CopyEntries(m_maxValues, texts); }
  bool SetCndtimersMinValues(const QStringList& texts) { return CopyEntries(m_minValues, texts); }
  // Replaces the descriptions: the first 480 texts, missing ones empty, so
  // that Save never reads past the array. TRUE, as above, when a text could
  // not be stored (its entry becomes empty).
  bool SetCndtimersDescriptions(const QStringList& texts);

 private:
  friend class ConfigSingleton<CDConditioningTimers>;
  CDConditioningTimers();

  static QString EntryOf(const QStringList& array, int i);
  static bool SetEntry(QStringList& array, int i, const QString& text);
  static bool CopyEntries(QStringList& array, const QStringList& texts);
  // "Timer 200ms steps:": every value of the line up to the array's size,
  // fewer allowed. True when the key matched.
  bool LoadStepFlags(const QString& line);
  bool LoadTexts(const QString& line, const StringArrayFieldMap& fields);

  QStringList m_values;
  QStringList m_maxValues;
  QStringList m_minValues;
  QStringList m_descriptions;
  ByteArray m_200msSteps;
  StringArrayFieldMap m_timeFields;
  StringArrayFieldMap m_descriptionFields;
};
