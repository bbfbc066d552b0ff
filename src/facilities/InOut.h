#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "datamodel/ConfigItem.h"
#include "datamodel/ValueRange.h"

// One I/O line of the controller: a physical input or output of an 8-line
// port, the signal name the engineer put on it, its wiring texts and flags,
// and for every facility that uses the line a mask of the items using it.
// The I/O data object keeps the lines of a configuration in one array and
// writes each as an "IOLine<n>:" line of the "[I/O]" section.
//
// Usage kinds, the numbers by which the rest of the system names a line's
// users (bit n of a kind's mask is item n of that facility):
//   1 phases (tests both phase masks)   2 UTC control and reply bits
//   3 SDE/SA detectors (external unit)   4 priority units   5 hurry call
//   6 call/cancel   7 extend all-red   8 intergreen delays (64 bits)
//   9 U/D pair partner lines   10 the Misc flag   11 phase extension signals
//   12 phase demand signals (the kind-1 mask)   13 SDE/SA detectors on
//   ordinary inputs (kept in the kind-3 mask, so kind 13 itself changes
//   nothing)   14 to 18 the five light rail masks.
class CDInOut : public CDConfigItem {
 public:
  static constexpr int kLrtMasks = 5;
  // A line's detector fault monitoring group; 255 is none.
  static constexpr ValueRange kDfmGroupRange{0, 7, 255};
  // The detector fault monitoring letters a line takes; "N" is none.
  static constexpr char kDfmLetters[] = "YNAI";
  // What the Inputs and Outputs screen refuses of a line's detector fault
  // monitoring: the string numbers of its lines ("... for bit %d.\r\n"), in
  // the screen's order. dfm: the box's text (a blank box reads as "N");
  // group: its number, 255 or a blank box (INT_MAX) for none. A monitored
  // line needs a group, a line not monitored takes none.
  static std::vector<int> DfmFaults(const QString& dfm, int group);
  // Elements a line holds: 24 for old files, 26 with the 248-line hardware,
  // 32 from firmware 47514 issue 1.
  static constexpr int kElements = 32;

  CDInOut() = default;
  CDInOut(const CDInOut&) = default;
  CDInOut& operator=(const CDInOut&) = default;

  void CalculateCrc(std::uint8_t* crc) override;
  // A line is read by LoadLine: this reads nothing and returns 1.
  int Load(TextLineFile& file) override;
  // Writes the line's 32 elements, each followed by ","; the section writes
  // the key before them and the line end after them. A write error shows the
  // developer message and goes on to the section, so that the save fails.
  int Save(TextLineFile& file) override;
  // Reads one "IOLine<n>:" line. The element count follows the firmware and,
  // below 47514 issue 1, the 248-line flag. 1 when the count was right, else
  // 0 (the fields read before the mismatch keep their values).
  int LoadLine(const QString& line, bool lines248);

  // ---- signal and wiring; the texts refuse what would break the line
  // (",", control characters, "**EOO"): false, nothing stored.
  QString GetName() const { return m_name; }
  bool SetName(const QString& name);
  QString GetTermBlock() const { return m_termBlock; }
  bool SetTermBlock(const QString& block);
  QString GetTermNo() const { return m_termNo; }
  bool SetTermNo(const QString& numbers);

  std::uint8_t GetPort() const { return m_port; }
  void SetPort(std::uint8_t port) { m_port = port; }
  char GetType() const { return m_type; }
  void SetType(char letter) { m_type = letter; }
  std::uint8_t GetBit() const { return m_bit; }
  void SetBit(std::uint8_t bit) { m_bit = bit; }
  std::uint8_t GetBitMask() const { return m_bitMask; }
  void SetBitMask(std::uint8_t mask) { m_bitMask = mask; }
  std::uint8_t GetInv() const { return m_inv; }
  void SetInv(std::uint8_t flag) { m_inv = flag; }
  std::uint8_t GetUDSet() const { return m_udSet; }
  void SetUDSet(std::uint8_t flag) { m_udSet = flag; }
  std::uint8_t GetMisc() const { return m_misc; }
  void SetMisc(std::uint8_t flag) { m_misc = flag; }
  char GetDFM() const { return m_dfm; }
  // The detector fault monitoring letter as the Inputs and Outputs screen
  // reads it: upper-cased, so that "n" is no monitoring and "a" the A kind.
  char GetDfmLetter() const { return m_dfm >= 'a' && m_dfm <= 'z' ? char(m_dfm - 'a' + 'A') : m_dfm; }
  void SetDFM(char letter) { m_dfm = letter; }
  std::uint8_t GetDFMGroup() const { return m_dfmGroup; }
  void SetDFMGroup(std::uint8_t group) { m_dfmGroup = group; }
  std::uint8_t GetExtTimeInc() const { return m_extTimeInc; }
  void SetExtTimeInc(std::uint8_t seconds) { m_extTimeInc = seconds; }
  std::uint8_t GetExtTimeDec() const { return m_extTimeDec; }
  void SetExtTimeDec(std::uint8_t tenths) { m_extTimeDec = tenths; }
  std::uint8_t GetRequired() const { return m_required; }
  void SetRequired(std::uint8_t flag) { m_required = flag; }
  std::uint8_t GetBackplane() const { return m_backplane; }
  void SetBackplane(std::uint8_t flag) { m_backplane = flag; }
  std::uint8_t GetCardType() const { return m_cardType; }
  void SetCardType(std::uint8_t type) { m_cardType = type; }
  void SetAvailable(std::uint8_t flag) { m_available = flag; }
  bool IsAvailable() const { return m_available != 0; }
  bool IsType(char letter) const { return m_type == letter; }

  // ---- usage masks
  std::uint32_t GetUsedPhase() const { return m_usedPhase; }
  std::uint32_t GetUsedPhaseExt() const { return m_usedPhaseExt; }
  std::uint32_t GetUsedUTC() const { return m_usedUTC; }
  std::uint32_t GetUsedSDE() const { return m_usedSDE; }
  std::uint32_t GetUsedPri() const { return m_usedPri; }
  std::uint32_t GetUsedHC() const { return m_usedHC; }
  std::uint32_t GetUsedCC() const { return m_usedCC; }
  std::uint32_t GetUsedAllRed() const { return m_usedAllRed; }
  std::uint64_t GetUsedIGDelay() const { return m_usedIGDelay; }
  std::uint32_t GetUsedUD() const { return m_usedUD; }
  // Light rail mask 0 to 4 (usage kinds 14 to 18); an index outside raises
  // the invalid-argument error.
  std::uint32_t GetUsedLRT(int index) const;
  // ORs bits into, or clears them from, the mask of kind 1 to 9, 11 or 12
  // (kind 8 takes 64 bits, the others the low 32). Other kinds do nothing.
  void AddUsageBits(int kind, std::uint64_t bits);
  void RemoveUsageBits(int kind, std::uint64_t bits);

  // Bit n of the kind's mask (kind 8: n up to 63; the others n modulo 32);
  // kind 10 is the Misc flag; kind 13 and unknown kinds do nothing.
  void SetUsage(int kind, int n);
  void ClearUsage(int kind, int n);
  // The kind's whole mask to 0 (kinds 1 and 12 the phase mask); kinds 10
  // and 13 do nothing.
  void ClearUsageKind(int kind);
  // Misc and every usage mask to 0.
  void ClearAllUsage();
  bool IsUsedAs(int kind) const;
  bool IsUsed() const;

  // Empties the signal: name, terminal texts, flags, DFM, usage, extension
  // time, backplane and required flags. Port, letter, bit, bit mask, card
  // type and the available flag stay.
  void Clear();
  // Takes the other line's signal; port, letter, bit, bit mask, terminal
  // texts, card type and available flag stay.
  void CopyUsageFrom(const CDInOut& other);

  // Phase structure changes on the phase and phase-extension masks. The
  // position p comes as a mask of its p + 1 low bits (1 for position 0).
  void InsertPhaseBit(std::uint32_t positionMask);
  void RemovePhaseBit(std::uint32_t positionMask);

  // False for UTC lines, outputs, U/D lines, the first line of a U/D pair and
  // SDE/SA lines unless the SDE/SA data has its internal-SDE flag set.
  bool CanBeBackplaneBased() const;

 private:
  friend struct InOutElements;

  std::uint32_t* MaskOfKind(int kind);
  const std::uint32_t* MaskOfKind(int kind) const;

  QString m_name;
  std::uint8_t m_port = 255;  // 255: not mapped
  char m_type = 'I';          // 'I' input, 'O' output
  std::uint8_t m_bit = 255;   // 255: not mapped
  std::uint8_t m_bitMask = 0;
  QString m_termBlock;
  QString m_termNo;  // "%d", "%d+%d" or "%d+%d+%d"
  std::uint8_t m_inv = 0;
  std::uint8_t m_udSet = 0;  // first line of a U/D pair
  std::uint8_t m_misc = 0;
  char m_dfm = 'N';               // 'N': no detector fault monitoring
  std::uint8_t m_dfmGroup = 255;  // 255: none
  std::uint32_t m_usedPhase = 0;
  std::uint32_t m_usedPhaseExt = 0;
  std::uint32_t m_usedUTC = 0;
  std::uint32_t m_usedSDE = 0;
  std::uint32_t m_usedPri = 0;
  std::uint32_t m_usedHC = 0;
  std::uint32_t m_usedCC = 0;
  std::uint32_t m_usedAllRed = 0;
  std::uint64_t m_usedIGDelay = 0;
  std::uint32_t m_usedUD = 0;
  std::array<std::uint32_t, kLrtMasks> m_usedLRT{};
  std::uint8_t m_backplane = 0;
  std::uint8_t m_cardType = 255;  // 255 on 96-line hardware
  std::uint8_t m_extTimeInc = 0;  // whole seconds
  std::uint8_t m_extTimeDec = 0;  // tenths
  std::uint8_t m_required = 0;
  std::uint8_t m_available = 1;  // fitted on the hardware
};

// The I/O line array of the I/O data object, in line order (line = port x 8 + bit).
using IOLineArray = std::vector<std::unique_ptr<CDInOut>>;
