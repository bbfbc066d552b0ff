#pragma once

#include <QString>
#include <cstdint>
#include <vector>

// One 8-line port of the I/O data object's port table, in port order.
struct CPortLookup {
  char m_type = 0;                 // 'I' input, 'O' output; 0 for a slot never filled
  std::uint8_t m_lines = 0;        // bit n set: line n of the port is fitted on the hardware
  std::uint32_t m_cardType = 255;  // type of the card holding the port; 255 on 96-line hardware
};

using PortTable = std::vector<CPortLookup>;

// One I/O card of the chain on the 248-line controllers. A card's input
// ports come first, then its output ports; an unused card stands for one
// empty port slot.
class CCardInfo {
 public:
  // Card type codes. 4 and 6 are never stored: they are query kinds, any
  // serial I/O card (0, 1 or 3) and any card at all.
  static constexpr std::uint32_t kSerial24_4 = 0;
  static constexpr std::uint32_t kSerial24_16 = 1;
  static constexpr std::uint32_t kBackplane16_0 = 2;
  static constexpr std::uint32_t kSerial24_0 = 3;
  static constexpr std::uint32_t kAnySerialCard = 4;
  static constexpr std::uint32_t kExternalSde32_0 = 5;
  static constexpr std::uint32_t kAnyCard = 6;
  static constexpr std::uint32_t kUnused = 255;

  std::uint32_t GetType() const { return m_type; }
  void SetType(std::uint32_t type) { m_type = type; }
  std::int32_t GetPrevIdx() const { return m_prevIdx; }
  void SetPrevIdx(std::int32_t index) { m_prevIdx = index; }
  std::uint32_t GetManualAlloc() const { return m_manualAlloc; }
  void SetManualAlloc(std::uint32_t flag) { m_manualAlloc = flag; }

  // The type equals kind, or kind is 4 (any serial I/O card) and the type is 0, 1 or 3.
  bool IsOfType(std::uint32_t kind) const;
  bool IsInUse() const { return m_type != kUnused; }

  // "Serial IO 24/4" and the like; an unknown code reads "Port Unused 0/0".
  static QString GetTypeName(std::uint32_t type);
  QString GetTypeNameOf(std::uint32_t type) const { return GetTypeName(type); }
  // The ports and lines of this card's type.
  static int InputPortsOf(std::uint32_t type);
  static int OutputPortsOf(std::uint32_t type);
  int GetNumInputPorts() const { return InputPortsOf(m_type); }
  int GetNumOutputPorts() const { return OutputPortsOf(m_type); }
  int GetNumPorts() const { return GetNumInputPorts() + GetNumOutputPorts(); }
  int GetNumLines() const { return GetNumPorts() * 8; }
  int GetNumInputLines() const { return GetNumInputPorts() * 8; }
  int GetNumOutputLines() const { return GetNumOutputPorts() * 8; }
  QString GetNumPortsText() const { return QString::number(GetNumPorts()); }
  // Card line n as the form numbers it within the card's inputs or outputs.
  std::uint8_t GetLineInGroup(int n) const;
  // The type text, then " (UTC)" and " (SDE)" where the card carries them
  // and the site data asks for them.
  QString GetDescription() const;
  // Appends the card's ports to the port table; returns how many (0 for a
  // code that is no card type).
  int AddPorts(PortTable& ports) const;

  std::int32_t m_prevIdx = -1;  // position before the last manual rearrangement; not saved
  std::uint32_t m_type = kUnused;
  std::uint32_t m_sde = 0;          // the inputs carry the SDE/SA equipment
  std::uint32_t m_utc = 0;          // the card carries the UTC interface
  std::uint32_t m_manualAlloc = 0;  // the card's lines are allocated by hand
};

// Whether a line on a card of the given type may take a signal asking for a
// card of the given kind. Always true without a general configuration, off
// the 248-line hardware and for kind 6; a request for kind 1 or 4 accepts
// any serial I/O card (types 0, 1 and 3).
bool IsCardTypeSuitable(std::uint32_t cardType, std::uint32_t kind);
