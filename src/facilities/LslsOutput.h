#pragma once

#include <QString>
#include <cstdint>

// One output of an LSLS card of the ELV controllers: the phase aspect or the
// switched sign it drives and the lamp monitoring sensor that watches it. An
// output with every field 0 is empty. The output allocator that holds an
// output owns it; cards and dialogs only refer to it.
class CDLslsOutput {
 public:
  // Colours as the allocators and the card screens number them.
  enum Colour : std::uint8_t { kNoColour = 0, kGreen = 1, kRed = 2, kAmber = 3 };
  static constexpr std::uint8_t kLastPhase = 32;

  CDLslsOutput() = default;

  std::uint8_t GetColour() const { return m_colour; }
  void SetColour(std::uint8_t colour) { m_colour = colour; }
  // 1 is the first phase of the phase list (A); 0 none.
  std::uint8_t GetPhase() const { return m_phase; }
  void SetPhase(std::uint8_t phase) { m_phase = phase; }
  // Lamp monitoring sensor, 1 first; 0 none.
  std::uint8_t GetSensor() const { return m_sensor; }
  void SetSensor(std::uint8_t sensor) { m_sensor = sensor; }
  // 1 when the output drives a switched sign rather than a phase aspect.
  std::uint8_t IsSwitchedSign() const { return m_switchedSign; }
  void SetSwitchedSign(std::uint8_t flag) { m_switchedSign = flag; }
  std::uint8_t GetSignNumber() const { return m_signNumber; }
  void SetSignNumber(std::uint8_t sign) { m_signNumber = sign; }

  // Every field 0: an empty output.
  void Clear();

  // The controller's colour code: Green 2, Amber 1, Red and anything else 0.
  std::uint8_t GetColourCode() const;

  // "N/A", "Green", "Red", "Amber"; "Unknown" for another colour.
  QString GetColourText() const;
  // "N/A" for no phase, "A" to "Z" and "A2" to "F2"; "Unknown" past phase 32.
  QString GetPhaseText() const;
  QString GetSensorText() const;
  // The switched sign's drive name, "S<n>".
  QString GetSwitchedSignText() const;
  // "<phase>/<colour>" (A/Red), empty without a phase.
  QString GetDescription() const;
  // The sign's name for a switched sign, "Phase" for a phase aspect, else empty.
  QString GetUsedForText() const;

 private:
  std::uint8_t m_colour = 0;
  std::uint8_t m_phase = 0;
  std::uint8_t m_sensor = 0;
  std::uint8_t m_switchedSign = 0;
  std::uint8_t m_signNumber = 0;
};
