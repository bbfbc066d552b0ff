#pragma once

#include <QString>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "datamodel/ConfigInstances.h"
#include "datamodel/ConfigItem.h"

// One lamp sequence: how the aspects of one kind of phase behave, its steady
// colours and the steps (colour and time) of its ten transitions. Section
// "[LampSequence]". A configuration holds exactly 8 sequences in 8 slots; a
// phase chooses one by its type number, the slot index. In a UK configuration
// slots 0-5 hold built-in sequences whenever the configuration is saved.
class CDLampSequence : public CDConfigItem, public ConfigCollection<CDLampSequence> {
 public:
  static constexpr int kSlots = 8;
  static constexpr int kStepsPerTransition = 3;

  // The transitions in file order.
  enum Transition {
    kNormTROW,
    kNormTNROW,
    kPowUpTROW,
    kPowUpTNROW,
    kLmpOnTROW,
    kLmpOnTNROW,
    kOutPTTROW,
    kOutPTTNROW,
    kInToPTFROW,
    kInToPTFNROW,
    kTransitionCount
  };
  enum ByteField {
    kSequenceId,
    kTraffic,
    kPedestrian,
    kGreenArrow,
    kPelVehicle,
    kPelPedestrian,
    kAmberIsWait,
    kFlexible,
    kAROWColour,
    kANROWColour,
    kSTDBYColour,
    kLampStatesToBeMonitored,
    kByteFieldCount
  };
  // Colour bits of a step or steady colour.
  enum Colour : std::uint8_t {
    kRed = 0x40,
    kAmber = 0x20,
    kGreen = 0x10,
    kRedFlashing = 0x04,
    kAmberFlashing = 0x02,
    kGreenFlashing = 0x01,
  };
  // The colours a step or a steady colour may take, in the order the lamp
  // sequence screen lists them: blank, red, amber, green, R+A, A+G, FR, FA,
  // FG, FR+A, FA+G, R+FA, A+FG, FR+FA, FA+FG. The translation sends no other.
  static constexpr std::array<std::uint8_t, 15> kListedColours = {
      0x00, 0x40, 0x20, 0x10, 0x60, 0x30, 0x44, 0x22, 0x11, 0x64, 0x32, 0x62, 0x31, 0x66, 0x33};
  static constexpr bool IsListedColour(std::uint8_t colour) {
    return std::find(kListedColours.begin(), kListedColours.end(), colour) != kListedColours.end();
  }
  // The lamp states to be monitored that the lamp sequence screen offers, in
  // its list's order; 0 is none chosen (the save then writes no line).
  static constexpr std::array<std::uint8_t, 22> kMonitoredStates = {
      1, 10, 29, 18, 23, 16, 24, 25, 26, 27, 28, 4, 17, 30, 31, 32, 33, 34, 35, 36, 37, 38};
  static constexpr bool IsMonitoredStatesChoice(std::uint8_t states) {
    return states == 0 ||
           std::find(kMonitoredStates.begin(), kMonitoredStates.end(), states) != kMonitoredStates.end();
  }
  // ValidateTimeString: anything not a valid time.
  static constexpr std::uint8_t kInvalidTime = 255;

  static QString GetSectionHeader();
  // The transition's key prefix, such as "NormTROW".
  static QString TransitionPrefix(Transition transition);
  // The named step times; entries 0 and 1 describe the empty time and a number.
  static const QStringList& ValidTimes();

  // ---- the collection of 8 slots
  // The object the next section is read into: the first slot not in use, or
  // slot 7 when all are. Creates the collection on first use.
  static CDLampSequence* New();
  // Slot n, or null.
  static CDLampSequence* GetSequence(int slot);
  // Puts the objects in the slots their "SequenceId:" gives, while every id is below 8.
  static void OrderBySequenceId();
  // 0 empty, 1 a number 0-255, 2 or 4-13 a named time, 255 anything else.
  static std::uint8_t ValidateTimeString(const QString& text);

  CDLampSequence();
  ~CDLampSequence() override;
  CDLampSequence(const CDLampSequence&) = delete;
  CDLampSequence& operator=(const CDLampSequence&) = delete;

  void CalculateCrc(std::uint8_t* crc) override;
  int Load(TextLineFile& file) override;
  int Save(TextLineFile& file) override;

  // Slots 0-5 back to the UK built-ins (slots 3-5 blank before KX512 issue
  // 6); with tell, the user is told. Works on the collection.
  void SetUKDefaults(bool tell);

  // ---- fields
  std::uint8_t GetSequenceId() const { return m_bytes[kSequenceId]; }
  bool IsInUse() const { return m_inUse; }
  std::uint8_t IsTraffic() const { return m_bytes[kTraffic]; }
  std::uint8_t IsPedestrian() const { return m_bytes[kPedestrian]; }
  std::uint8_t IsGreenArrow() const { return m_bytes[kGreenArrow]; }
  std::uint8_t IsPelVehicle() const { return m_bytes[kPelVehicle]; }
  std::uint8_t IsPelPedestrian() const { return m_bytes[kPelPedestrian]; }
  // The type flags are exclusive: each setter clears the other four.
  void SetTraffic() { SetType(kTraffic); }
  void SetPedestrian() { SetType(kPedestrian); }
  void SetGreenArrow() { SetType(kGreenArrow); }
  void SetPelVehicle() { SetType(kPelVehicle); }
  void SetPelPedestrian() { SetType(kPelPedestrian); }
  // 0 amber controlled and conflict monitored, 1 amber as wait indicator, 2 amber controlled, not monitored.
  std::uint8_t GetAmberIsWait() const { return m_bytes[kAmberIsWait]; }
  void SetAmberIsWait(std::uint8_t v) { m_bytes[kAmberIsWait] = v; }
  bool IsAmberIsWait() const { return m_bytes[kAmberIsWait] == 1; }
  std::uint8_t IsFlexible() const { return m_bytes[kFlexible]; }
  void SetFlexible(std::uint8_t v) { m_bytes[kFlexible] = v; }
  QString GetSequenceTitle() const { return m_title; }
  // False (and nothing stored) for a title that would break the section.
  bool SetSequenceTitle(const QString& title);
  std::uint8_t GetAROWColour() const { return m_bytes[kAROWColour]; }
  void SetAROWColour(std::uint8_t v) { m_bytes[kAROWColour] = v; }
  std::uint8_t GetANROWColour() const { return m_bytes[kANROWColour]; }
  void SetANROWColour(std::uint8_t v) { m_bytes[kANROWColour] = v; }
  std::uint8_t GetSTDBYColour() const { return m_bytes[kSTDBYColour]; }
  void SetSTDBYColour(std::uint8_t v) { m_bytes[kSTDBYColour] = v; }
  std::uint8_t GetLampStatesToBeMonitored() const { return m_bytes[kLampStatesToBeMonitored]; }
  void SetLampStatesToBeMonitored(std::uint8_t v) { m_bytes[kLampStatesToBeMonitored] = v; }

  // ---- steps: a step beyond the list reads as colour 0 and an empty time;
  // setting one grows the list. A time that would break the section is refused (false).
  std::uint8_t GetColour(Transition transition, std::uint8_t step) const;
  QString GetAction(Transition transition, std::uint8_t step) const;
  void SetColour(Transition transition, std::uint8_t step, std::uint8_t colour);
  bool SetAction(Transition transition, std::uint8_t step, const QString& time);
  const ByteArray& GetColours(Transition transition) const { return m_colours[transition]; }
  const QStringList& GetActions(Transition transition) const { return m_actions[transition]; }

#define JV_LAMP_TRANSITION(P)                                                                    \
  std::uint8_t Get##P##Colour(std::uint8_t step) const { return GetColour(k##P, step); }         \
  QString Get##P##Action(std::uint8_t step) const { return GetAction(k##P, step); }              \
  void Set##P##Colour(std::uint8_t step, std::uint8_t colour) { SetColour(k##P, step, colour); } \
  bool Set##P##Action(std::uint8_t step, const QString& time) { return SetAction(k##P, step, time); }
  JV_LAMP_TRANSITION(NormTROW)
  JV_LAMP_TRANSITION(NormTNROW)
  JV_LAMP_TRANSITION(PowUpTROW)
  JV_LAMP_TRANSITION(PowUpTNROW)
  JV_LAMP_TRANSITION(LmpOnTROW)
  JV_LAMP_TRANSITION(LmpOnTNROW)
  JV_LAMP_TRANSITION(OutPTTROW)
  JV_LAMP_TRANSITION(OutPTTNROW)
  JV_LAMP_TRANSITION(InToPTFROW)
  JV_LAMP_TRANSITION(InToPTFNROW)
#undef JV_LAMP_TRANSITION

  // ---- built-in sequences; SequenceId, the in-use flag and "Flexible:" stay
  void SetUKTraffic();
  void SetUKPedestrian();
  void SetUKGreenArrow();
  void SetUKFarSidePedestrian();
  void SetUKNearSidePedestrian();
  void SetUKPelicanVehicle();
  void SetUKPelicanPedestrian();
  void SetBlank();

  struct BuiltIn;

 private:
  void SetType(ByteField type);
  void Apply(const BuiltIn& builtIn);
  // The slot of this object in the collection, -1 when it is not in it.
  int Slot() const;

  std::array<std::uint8_t, kByteFieldCount> m_bytes{};
  bool m_inUse = false;
  QString m_title;
  std::array<ByteArray, kTransitionCount> m_colours;
  std::array<QStringList, kTransitionCount> m_actions;

  ByteFieldMap m_byteMap;
  StringFieldMap m_textMap;
  ByteArrayFieldMap m_colourMap;
  StringArrayFieldMap m_actionMap;
};
