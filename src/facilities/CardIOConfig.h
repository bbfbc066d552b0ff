#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "facilities/CardInfo.h"
#include "facilities/InOut.h"

// The ordered card list of the 248-line controllers. Ports are numbered
// from 0 along the list, each card taking as many as its type has (an
// unused card one); port p covers lines 8p to 8p + 7 of the I/O line array.
// The cards add up to 31 ports: a type change absorbs or releases unused
// cards so that the total stays. On 96-line hardware the list is empty.
//
// An index outside the list raises the invalid-argument error, except where
// an operation says otherwise. No change rebuilds the port table: the I/O
// data object does that afterwards.
class CCardIOConfig {
 public:
  // ---- the list
  int GetSize() const { return static_cast<int>(m_cards.size()); }
  bool IsEmpty() const { return m_cards.empty(); }
  const CCardInfo& GetAt(int n) const;
  CCardInfo& ElementAt(int n);
  void Add(const CCardInfo& card) { m_cards.push_back(card); }
  // Inserts before position n (n equal to the size appends).
  void InsertAt(int n, const CCardInfo& card, int count = 1);
  void RemoveAt(int n);
  void RemoveAll() { m_cards.clear(); }
  const std::vector<CCardInfo>& Cards() const { return m_cards; }

  // ---- ports and numbers
  std::uint8_t GetFirstPort(int n) const;
  std::uint8_t GetLastPort(int n) const;
  QString GetPortRangeText(int n) const;  // "%d - %d"
  // The card's 1-based number among the I/O cards (cards in use that are
  // not the external SDE/SA unit); 255 for the others.
  std::uint8_t GetIOCardNumber(int n) const;
  int GetNumCardsOfType(std::uint32_t kind) const;
  // The first card at or after start of exactly that type; -1 when none or
  // start is negative.
  int FindCardOfType(std::uint32_t type, int start) const;
  // The same backwards from n (-1: from the last card); -1 when none.
  int FindLastCardOfType(std::uint32_t type, int n = -1) const;
  // The card holding the line's port; 255 when none.
  std::uint8_t FindCardOfLine(int line) const;
  // The card holding an absolute port: its record, the port's offset in it,
  // its I/O card number and its index. 1 when found, 0 past the last card.
  int FindCardOfPort(int port, CCardInfo& card, std::uint8_t& portInCard, std::uint8_t& cardNumber,
                     int& index) const;
  // The line's offset within its card; 0 past the last card.
  int GetLineInCard(int line) const;
  // Ports, input ports and output ports of the cards in use.
  std::uint8_t GetNumCardPorts() const;
  std::uint8_t GetNumInputPorts() const;
  std::uint8_t GetNumOutputPorts() const;
  // The absolute numbers of the input (output) ports of the cards in use.
  void GetInputPortList(QStringList& list) const;
  void GetOutputPortList(QStringList& list) const;
  // Card n when unused, then the unused cards directly after it.
  int GetNumFreeCardsFrom(int n) const;
  // The first line of the first card flagged for UTC (0 when none) or SDE (255 when none).
  std::uint8_t GetUTCCardFirstLine() const;
  std::uint8_t GetSDECardFirstLine() const;

  // ---- line usage, counted through the I/O data object's lines (0
  // without one, for an index past the end or an unused card)
  // Used or named lines, required or not, of the card's input (output) ports.
  int GetNumUsedInputLines(int n) const;
  int GetNumUsedOutputLines(int n) const;
  int GetNumUsedLines(int n) const { return GetNumUsedInputLines(n) + GetNumUsedOutputLines(n); }
  // "Unknown" for -1, else "Inputs:%hd / Outputs:%hd".
  QString GetUsedLinesText(int n) const;
  int CountCardLines(int n, bool requiredOnly) const;
  int GetNumRequiredLines(int n) const { return CountCardLines(n, true); }
  int GetNumUsedOrNamedLines(int n) const { return CountCardLines(n, false); }
  // Serial I/O cards and backplanes with a used or named line.
  int GetNumUsedSerialCards() const;
  // Among the cards of exactly that type the one with the fewest used lines
  // (the earlier on a tie); never card 0 for type 0 on Kelmo ELV; -1 when none.
  int FindLeastUsedCardOfType(std::uint32_t type) const;
  // The first free input line of the first card of the kind that has one; 255 when none.
  std::uint8_t FindFreeInputLine(std::uint32_t kind) const;
  // Card n is a 24/16 whose last port is empty and whose first output port
  // uses only lines 0 to 3, so it fits a 24/4.
  bool CanDowngradeTo24_4(int n) const;
  // The card holding the n-th input ('I') or output ('O') port of the cards
  // in use, with the port's offset in the card (an output port counts the
  // card's input ports first) and the card's index. 1 when found, else 0.
  int FindCardOfTypedPort(int n, char letter, CCardInfo& card, std::uint8_t& portInCard, int& index) const;
  // The first line of the n-th port of the letter with fitted lines; 255 when none.
  static std::uint8_t GetNthPortFirstLine(int n, char letter);

  // ---- changes
  // Copies of the other list's cards, then the port table rebuilt. Returns 0.
  int CopyFrom(const CCardIOConfig& other);
  // Gives the UTC flag to a 24/16 card, making one from the least used 24/4
  // or 24/0 card (moved to the front with its lines) when there is none.
  // 1 when a card carries the flag, 0 when none could; 1 at once unless
  // both flags are 1.
  int AllocateUtcCard(int first, int second);
  // Gives card n a new type, absorbing unused cards after it for extra ports
  // or inserting unused cards after it for released ones. An index outside
  // the list changes nothing. Returns 0.
  int ChangeCardType(int n, std::uint32_t type);
  // Exchanges cards a and b together with their lines: the line array keeps
  // the same line objects in the new card order.
  static void SwapCards(CCardIOConfig& cards, IOLineArray& lines, int a, int b);
  // The same over a working order of the configuration's line objects, which
  // it does not own (the manual map optimisation reorders one until OK).
  static void SwapCards(CCardIOConfig& cards, std::vector<CDInOut*>& lines, int a, int b);
  void ClearUTCMarks();
  // After a change of the SDE/SA setting: both flags set, the first card
  // flagged SDE becomes the external SDE/SA unit; one set, the first such
  // unit becomes a "Serial IO 24/4"; neither, nothing.
  void UpdateSdeCard(bool first, bool second);

 private:
  void CheckIndex(int n) const;
  template <typename Line>
  static void SwapCardLines(CCardIOConfig& cards, std::vector<Line>& lines, int a, int b);
  void PortList(QStringList& list, bool inputs) const;

  std::vector<CCardInfo> m_cards;
};
