#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

#include "datamodel/32X32Array.h"
#include "datamodel/ConfigInstances.h"
#include "datamodel/ValueRange.h"

// The time switch events and parameters, section "[TimeSwitchParams]": 32
// events (event switches) with a type and a name, and a 32 x 32 matrix whose
// cell (n, p) is 1 when event n is one of the switches parameter p combines.
class CDTimeSwitchParams : public CD32X32Array, public ConfigSingleton<CDTimeSwitchParams> {
 public:
  static constexpr int kEvents = 32;
  // An event's type: one of the 16 types the screen lists; 255 is none chosen.
  static constexpr ValueRange kEventTypeRange{0, 15, 255};
  // The event types, by their place in the time switch screen's list.
  enum EventType : std::uint8_t {
    kAlternateMax = 0,
    kConditioning = 1,
    kInputActive = 2,
    kInputInactive = 3,
    kOutputActive = 4,
    kOutputInactive = 5,
    kDeleteStage = 6,
    kPartTime = 7,
    kSwitchedSignOff = 8,
    kSwitchedSignOn = 9,
    kDeletePhase = 10,
    kAudibles = 11,
    kAlternateDfm = 12,
    kUnavailable13 = 13,
    kUnavailable14 = 14,
    kNoAction = 15,
  };

  // A type whose event acts on a facility the event's name gives: the
  // translation has nothing to send for it without a name.
  static constexpr bool NeedsEventName(int type) { return type >= kAlternateMax && type <= kAlternateDfm; }

  static QString GetSectionHeader();

  void CalculateCrc(std::uint8_t* crc) override;
  int Load(TextLineFile& file) override;
  int Save(TextLineFile& file) override;

  // 0 stored; 1 refused: an index outside 0-31, or a name that is no
  // one-line text (a control character, "**EOO").
  int SetEventType(int index, std::uint8_t type);
  int SetEvent(int index, const QString& name);
  // 1 / an empty text outside 0-31.
  std::uint8_t GetEventType(int index) const;
  QString GetEvent(int index) const;
  // The first min(32, size) entries; SetEvents stores nothing and returns
  // false when any name is refused.
  void SetEventTypes(const ByteArray& types);
  bool SetEvents(const QStringList& names);
  const ByteArray& GetEventTypes() const { return m_eventTypes; }
  const QStringList& GetEvents() const { return m_events; }

  ByteArray m_eventTypes;
  QStringList m_events;

 private:
  friend class ConfigSingleton<CDTimeSwitchParams>;
  CDTimeSwitchParams();
  bool LoadEventName(const QString& line);

  ByteArrayFieldMap m_arrayFields;
  QStringList m_eventKeys;  // "Event0:" to "Event31:"
};
