/*
 * Keeps the ordered list of I/O cards and works out which ports and lines belong to which card. A
 * card does not store its port numbers: they follow from the ports of the cards before it, at
 * eight lines a port, so a change of order or size can move the later cards. The usage queries
 * combine the list with the port table and lines of the I/O data object, and give zero or "none"
 * without one. Where cards are copied or allocated here, the port table is rebuilt afterwards,
 * because it has to match the list.
 */
#include "facilities/CardIOConfig.h"

#include <stdexcept>

#include "datamodel/ConfigGeneral.h"
#include "datamodel/ElementAccess.h"
#include "facilities/InputsOutputs.h"
#include "foundation/StringTable.h"
#include "foundation/TextFormat.h"

void CCardIOConfig::CheckIndex(int n) const {
  if (n < 0 || n >= GetSize()) ThrowIndexOutsideArray(n, GetSize());
}

const CCardInfo& CCardIOConfig::GetAt(int n) const {
  CheckIndex(n);
  return m_cards[n];
}

CCardInfo& CCardIOConfig::ElementAt(int n) {
  CheckIndex(n);
  return m_cards[n];
}

void CCardIOConfig::InsertAt(int n, const CCardInfo& card, int count) {
  // The position just past the last card is accepted and appends. A count of zero or less inserts
  // nothing.
  if (n < 0 || n > GetSize()) ThrowIndexOutsideArray(n, GetSize());
  if (count > 0) m_cards.insert(m_cards.begin() + n, std::size_t(count), card);
}

void CCardIOConfig::RemoveAt(int n) {
  CheckIndex(n);
  m_cards.erase(m_cards.begin() + n);
}

// ---------------------------------------------------------------- queries

std::uint8_t CCardIOConfig::GetFirstPort(int n) const {
  CheckIndex(n);
  std::uint8_t port = 0;
  // Adds up the ports of the cards before n: behind cards of 4 and 5 ports, card 2 starts at port
  // 9.
  for (int i = 0; i < n; ++i) port = static_cast<std::uint8_t>(port + m_cards[i].GetNumPorts());
  return port;
}

std::uint8_t CCardIOConfig::GetLastPort(int n) const {
  return static_cast<std::uint8_t>(GetFirstPort(n) + m_cards[n].GetNumPorts() - 1);
}

QString CCardIOConfig::GetPortRangeText(int n) const {
  return QStringLiteral("%1 - %2").arg(GetFirstPort(n)).arg(GetLastPort(n));
}

std::uint8_t CCardIOConfig::GetIOCardNumber(int n) const {
  CheckIndex(n);
  const auto isIOCard = [](const CCardInfo& card) {
    return card.IsInUse() && card.m_type != CCardInfo::kExternalSde32_0;
  };
  // Numbers run from 1 and skip unused entries and external SDE units, which get 255 themselves.
  // In a list of serial, unused, serial, the last card has number 2.
  if (!isIOCard(m_cards[n])) return 255;
  int number = 0;
  for (int i = 0; i <= n; ++i)
    if (isIOCard(m_cards[i])) ++number;
  return static_cast<std::uint8_t>(number);
}

int CCardIOConfig::GetNumCardsOfType(std::uint32_t kind) const {
  int count = 0;
  for (const CCardInfo& card : m_cards)
    if (card.IsOfType(kind)) ++count;
  return count;
}

int CCardIOConfig::FindCardOfType(std::uint32_t type, int start) const {
  if (start < 0) return -1;
  for (int i = start; i < GetSize(); ++i)
    if (m_cards[i].m_type == type) return i;
  return -1;
}

int CCardIOConfig::FindLastCardOfType(std::uint32_t type, int n) const {
  // -1 starts at the last card; on an empty list the start stays -1 and the loop finds nothing.
  // Other positions outside the list raise the index error.
  if (n == -1)
    n = GetSize() - 1;
  else
    CheckIndex(n);
  for (int i = n; i >= 0; --i)
    if (m_cards[i].m_type == type) return i;
  return -1;
}

std::uint8_t CCardIOConfig::FindCardOfLine(int line) const {
  const int port = line / 8;
  int first = 0;
  for (int i = 0; i < GetSize(); ++i) {
    const int ports = m_cards[i].GetNumPorts();
    if (port >= first && port < first + ports) return static_cast<std::uint8_t>(i);
    first += ports;
  }
  return 255;
}

// Fills the four results and returns 1 when a card holds the port; otherwise returns 0 and leaves
// them untouched. The index is the place in the list, while the card number is the one from
// GetIOCardNumber, which counts from 1 and may be 255.
int CCardIOConfig::FindCardOfPort(int port, CCardInfo& card, std::uint8_t& portInCard,
                                  std::uint8_t& cardNumber, int& index) const {
  int first = 0;
  for (int i = 0; i < GetSize(); ++i) {
    const int ports = m_cards[i].GetNumPorts();
    if (port >= first && port < first + ports) {
      card = m_cards[i];
      portInCard = static_cast<std::uint8_t>(port - first);
      cardNumber = GetIOCardNumber(i);
      index = i;
      return 1;
    }
    first += ports;
  }
  return 0;
}

int CCardIOConfig::GetLineInCard(int line) const {
  int first = 0;
  for (const CCardInfo& card : m_cards) {
    const int lines = card.GetNumLines();
    if (line >= first && line < first + lines) return line - first;
    first += lines;
  }
  // A line behind the last card also gives 0, the same answer as the first line of a card.
  return 0;
}

std::uint8_t CCardIOConfig::GetNumCardPorts() const {
  return static_cast<std::uint8_t>(GetNumInputPorts() + GetNumOutputPorts());
}

std::uint8_t CCardIOConfig::GetNumInputPorts() const {
  std::uint8_t ports = 0;
  for (const CCardInfo& card : m_cards)
    if (card.IsInUse()) ports = static_cast<std::uint8_t>(ports + card.GetNumInputPorts());
  return ports;
}

std::uint8_t CCardIOConfig::GetNumOutputPorts() const {
  std::uint8_t ports = 0;
  for (const CCardInfo& card : m_cards)
    if (card.IsInUse()) ports = static_cast<std::uint8_t>(ports + card.GetNumOutputPorts());
  return ports;
}

void CCardIOConfig::PortList(QStringList& list, bool inputs) const {
  list.clear();
  int first = 0;
  for (const CCardInfo& card : m_cards) {
    if (card.IsInUse()) {
      // Within a card the input ports come first and the output ports follow: a card that starts
      // at port 4 with 3 inputs and 2 outputs lists 4, 5 and 6 or 7 and 8.
      const int from = inputs ? first : first + card.GetNumInputPorts();
      const int count = inputs ? card.GetNumInputPorts() : card.GetNumOutputPorts();
      for (int port = from; port < from + count; ++port) list.append(QString::number(port));
    }
    // Unused entries add nothing to the list but still move the port numbers on, as they do in
    // GetFirstPort.
    first += card.GetNumPorts();
  }
}

void CCardIOConfig::GetInputPortList(QStringList& list) const { PortList(list, true); }
void CCardIOConfig::GetOutputPortList(QStringList& list) const { PortList(list, false); }

int CCardIOConfig::GetNumFreeCardsFrom(int n) const {
  CheckIndex(n);
  // Card n may be in use itself: it then adds nothing, and the free cards directly behind it are
  // still counted.
  int count = m_cards[n].IsInUse() ? 0 : 1;
  for (int i = n + 1; i < GetSize() && !m_cards[i].IsInUse(); ++i) ++count;
  return count;
}

std::uint8_t CCardIOConfig::GetUTCCardFirstLine() const {
  for (int i = 0; i < GetSize(); ++i)
    if (m_cards[i].m_utc != 0) return static_cast<std::uint8_t>(GetFirstPort(i) * 8);
  // Without a marked card the result is 0, which is also the first line of card 0; the SDE query
  // below answers 255 instead.
  return 0;
}

std::uint8_t CCardIOConfig::GetSDECardFirstLine() const {
  for (int i = 0; i < GetSize(); ++i)
    if (m_cards[i].m_sde != 0) return static_cast<std::uint8_t>(GetFirstPort(i) * 8);
  return 255;
}

// ---------------------------------------------------------------- changes

int CCardIOConfig::ChangeCardType(int n, std::uint32_t type) {
  if (n < 0 || n >= GetSize()) return 0;
  // The difference in ports decides how many unused entries the change uses up or gives back, so
  // the old size has to be taken before the type is set.
  const int before = m_cards[n].GetNumPorts();
  const int after = CCardInfo::InputPortsOf(type) + CCardInfo::OutputPortsOf(type);
  if (after < before && type == CCardInfo::kUnused) m_cards[n].m_manualAlloc = 0;
  m_cards[n].m_type = type;
  if (after > before) {
    // One unused entry is removed for each port gained, so growing from 4 to 5 ports takes one.
    // The search starts behind the card, which keeps n valid. When no unused entry is left the
    // card grows all the same and the cards behind it move up.
    for (int extra = after - before; extra > 0; --extra) {
      const int unused = FindCardOfType(CCardInfo::kUnused, n + 1);
      if (unused < 0) break;
      m_cards.erase(m_cards.begin() + unused);
    }
  } else if (after < before) {
    // One unused entry goes in directly behind the card for each port lost.
    m_cards.insert(m_cards.begin() + n + 1, std::size_t(before - after), CCardInfo());
  }
  return 0;
}

// Exchanges two cards together with their lines, so that the lines stay with their card although
// their numbers change. The cards may differ in size, in which case the lines of the cards between
// them shift as well.
template <typename Line>
void CCardIOConfig::SwapCardLines(CCardIOConfig& cards, std::vector<Line>& lines, int a, int b) {
  cards.CheckIndex(a);
  cards.CheckIndex(b);
  if (a == b) return;
  // Every card's lines must lie in the array before any line moves.
  std::vector<std::pair<int, int>> ranges;  // first line, line count
  int first = 0;
  for (const CCardInfo& card : cards.m_cards) {
    ranges.emplace_back(first, card.GetNumLines());
    first += card.GetNumLines();
  }
  if (first > static_cast<int>(lines.size()))
    ThrowIndexOutsideArray(first - 1, static_cast<long long>(lines.size()));

  std::vector<Line> reordered;
  reordered.reserve(lines.size());
  for (int i = 0; i < cards.GetSize(); ++i) {
    const auto [from, count] = ranges[i == a ? b : i == b ? a : i];
    for (int line = from; line < from + count; ++line) reordered.push_back(std::move(lines[line]));
  }
  // Lines behind the last card belong to no card and keep their places, because the total of the
  // cards' lines does not change.
  for (std::size_t line = std::size_t(first); line < lines.size(); ++line)
    reordered.push_back(std::move(lines[line]));
  lines = std::move(reordered);
  std::swap(cards.m_cards[a], cards.m_cards[b]);
}

void CCardIOConfig::SwapCards(CCardIOConfig& cards, IOLineArray& lines, int a, int b) {
  SwapCardLines(cards, lines, a, b);
}

void CCardIOConfig::SwapCards(CCardIOConfig& cards, std::vector<CDInOut*>& lines, int a, int b) {
  SwapCardLines(cards, lines, a, b);
}

void CCardIOConfig::ClearUTCMarks() {
  for (CCardInfo& card : m_cards) card.m_utc = 0;
}

void CCardIOConfig::UpdateSdeCard(bool first, bool second) {
  // With both flags set the first card marked for SDE becomes the external unit; with exactly one
  // set the first external unit becomes a serial card again; with neither set nothing changes.
  if (first && second) {
    for (int i = 0; i < GetSize(); ++i)
      if (m_cards[i].m_sde != 0) {
        ChangeCardType(i, CCardInfo::kExternalSde32_0);
        // ChangeCardType may insert or erase entries, so the loop must not go on over the list.
        return;
      }
  } else if (first != second) {
    const int unit = FindCardOfType(CCardInfo::kExternalSde32_0, 0);
    if (unit >= 0) ChangeCardType(unit, CCardInfo::kSerial24_4);
  }
}

// ---------------------------------------------------------------- line usage

namespace {

constexpr int kUnknownText = 42072;    // "Unknown"
constexpr int kUsedLinesText = 42199;  // "Inputs:%hd / Outputs:%hd"

}  // namespace

int CCardIOConfig::GetNumUsedInputLines(int n) const {
  const CDInputsOutputs* io = CDInputsOutputs::GetPointer();
  if (!io || n < 0 || n >= GetSize() || !m_cards[n].IsInUse()) return 0;
  const PortTable& ports = io->GetPortTable();
  int count = 0;
  const int first = GetFirstPort(n);
  // The port table decides whether a port is an input, not the card type. It may be shorter than
  // the list of cards, hence the check of its size.
  for (int port = first; port < first + m_cards[n].GetNumPorts(); ++port)
    if (port < static_cast<int>(ports.size()) && ports[port].m_type == 'I')
      count += io->CountPortLines(port, 1, 0, true);
  return count;
}

int CCardIOConfig::GetNumUsedOutputLines(int n) const {
  const CDInputsOutputs* io = CDInputsOutputs::GetPointer();
  if (!io || n < 0 || n >= GetSize() || !m_cards[n].IsInUse()) return 0;
  const PortTable& ports = io->GetPortTable();
  int count = 0;
  const int first = GetFirstPort(n);
  // The same walk as for the inputs, over the ports that the table marks 'O'.
  for (int port = first; port < first + m_cards[n].GetNumPorts(); ++port)
    if (port < static_cast<int>(ports.size()) && ports[port].m_type == 'O')
      count += io->CountPortLines(port, 1, 0, true);
  return count;
}

QString CCardIOConfig::GetUsedLinesText(int n) const {
  // Any other position outside the list shows zero inputs and outputs, because both counts return
  // 0 for it.
  if (n == -1) return LoadText(kUnknownText);
  return FormatText(LoadText(kUsedLinesText), {GetNumUsedInputLines(n), GetNumUsedOutputLines(n)});
}

int CCardIOConfig::CountCardLines(int n, bool requiredOnly) const {
  const CDInputsOutputs* io = CDInputsOutputs::GetPointer();
  if (!io || n < 0 || n >= GetSize() || !m_cards[n].IsInUse()) return 0;
  int count = 0;
  const int first = GetFirstPort(n);
  // Unlike the two counts above, this takes the ports of the card whatever their direction.
  for (int port = first; port < first + m_cards[n].GetNumPorts(); ++port)
    count += io->CountPortLines(port, 1, 0, !requiredOnly);
  return count;
}

int CCardIOConfig::GetNumUsedSerialCards() const {
  int count = 0;
  for (int i = 0; i < GetSize(); ++i)
    if ((m_cards[i].IsOfType(CCardInfo::kAnySerialCard) || m_cards[i].m_type == CCardInfo::kBackplane16_0) &&
        GetNumUsedLines(i) != 0)
      ++count;
  return count;
}

int CCardIOConfig::FindLeastUsedCardOfType(std::uint32_t type) const {
  const CDConfigGeneral* general = CDConfigGeneral::GetPointer();
  // Card 0 of a Kelmo ELV carries the controller's own I/O.
  const int from = type == CCardInfo::kSerial24_4 && general && general->IsKelmoElv() ? 1 : 0;
  int best = -1;
  int fewest = 0;
  for (int i = from; i < GetSize(); ++i) {
    if (m_cards[i].m_type != type) continue;
    const int used = GetNumUsedLines(i);
    // The first match is taken whatever its use, and later ones must be strictly less used, so a
    // tie goes to the earlier card: of 5, 2 and 2 used lines the second card wins.
    if (best < 0 || used < fewest) {
      best = i;
      fewest = used;
    }
  }
  return best;
}

std::uint8_t CCardIOConfig::FindFreeInputLine(std::uint32_t kind) const {
  const CDInputsOutputs* io = CDInputsOutputs::GetPointer();
  if (!io) return 255;
  for (int i = 0; i < GetSize(); ++i) {
    if (!m_cards[i].IsOfType(kind)) continue;
    const int first = GetFirstPort(i) * 8;
    const std::uint8_t line =
        io->FindFreeLine('I', first, first + m_cards[i].GetNumLines() - 1, CCardInfo::kAnyCard);
    if (line != 255) return line;
  }
  return 255;
}

bool CCardIOConfig::CanDowngradeTo24_4(int n) const {
  const CDInputsOutputs* io = CDInputsOutputs::GetPointer();
  if (!io || n < 0 || n >= GetSize() || m_cards[n].m_type != CCardInfo::kSerial24_16) return false;
  // The smaller card lacks the last output port, so no line there may be in use.
  if (io->CountPortLines(GetLastPort(n), 1, 0, true) != 0) return false;
  const int firstOutput = GetFirstPort(n) + m_cards[n].GetNumInputPorts();
  // Of the first output port the low four lines may be used: a mask of 15 passes, while 16, the
  // fifth line, does not.
  return io->GetPortUsedMask(firstOutput, 0, true) < 16;
}

// Here n counts, from 0, just the ports of one direction on the cards in use. If two cards have 3
// inputs and 2 outputs each, output port 2 is the first one of the second card, and its port in
// the card is 2 - 2 + 3 = 3, since the inputs come first.
int CCardIOConfig::FindCardOfTypedPort(int n, char letter, CCardInfo& card, std::uint8_t& portInCard,
                                       int& index) const {
  const CDInputsOutputs* io = CDInputsOutputs::GetPointer();
  if (!io || n < 0 || n >= CDInputsOutputs::GetNumPorts() || (letter != 'I' && letter != 'O')) return 0;
  int count = 0;
  for (int i = 0; i < GetSize(); ++i) {
    const CCardInfo& candidate = m_cards[i];
    if (!candidate.IsInUse()) continue;
    const int ports = letter == 'I' ? candidate.GetNumInputPorts() : candidate.GetNumOutputPorts();
    if (n >= count && n < count + ports) {
      card = candidate;
      portInCard = static_cast<std::uint8_t>(n - count + (letter == 'O' ? candidate.GetNumInputPorts() : 0));
      index = i;
      return 1;
    }
    count += ports;
  }
  return 0;
}

std::uint8_t CCardIOConfig::GetNthPortFirstLine(int n, char letter) {
  const CDInputsOutputs* io = CDInputsOutputs::GetPointer();
  if (!io || n < 0 || n >= CDInputsOutputs::GetNumPorts()) return 255;
  const PortTable& ports = io->GetPortTable();
  int seen = 0;
  for (std::size_t port = 0; port < ports.size(); ++port) {
    // Ports of the other direction and ports without lines are not counted, so n = 0 is the first
    // port of that letter that has lines.
    if (ports[port].m_type != letter || ports[port].m_lines == 0) continue;
    if (seen++ == n) return static_cast<std::uint8_t>(port * 8);
  }
  return 255;
}

int CCardIOConfig::CopyFrom(const CCardIOConfig& other) {
  m_cards = other.m_cards;
  // The port table still describes the old cards until it is rebuilt.
  if (CDInputsOutputs* io = CDInputsOutputs::GetPointer()) io->BuildPortTable(0);
  return 0;
}

// Marks one card for UTC, preferring an existing 24/16 card, then the least used 24/4 card, then a
// 24/0 card; the last two are enlarged. Returns 0 when no card can be given. The old marks are
// cleared before the search, so after a 0 no card is marked.
int CCardIOConfig::AllocateUtcCard(int first, int second) {
  if (first != 1 || second != 1) return 1;
  ClearUTCMarks();
  const int serial16 = FindLeastUsedCardOfType(CCardInfo::kSerial24_16);
  if (serial16 >= 0) {
    m_cards[serial16].m_utc = 1;
    return 1;
  }
  int c = FindLeastUsedCardOfType(CCardInfo::kSerial24_4);
  if (c < 0) c = FindLeastUsedCardOfType(CCardInfo::kSerial24_0);
  const CDConfigGeneral* general = CDConfigGeneral::GetPointer();
  const bool kelmoElv = general && general->IsKelmoElv();
  if (c < 0) {
    if (!kelmoElv || IsEmpty()) return 0;
    m_cards[0].m_utc = 1;
    return 1;
  }
  CDInputsOutputs* io = CDInputsOutputs::GetPointer();
  if (!io) return 0;
  // A copy, because the swaps below move the card; it is marked and written back at its new place.
  CCardInfo kept = m_cards[c];
  int unused = FindCardOfType(CCardInfo::kUnused, 0);
  if (unused < 0) return 0;
  int secondUnused = -1;
  // This type needs two unused entries for the change to 24/16, where a 24/4 card needs one.
  if (kept.m_type == CCardInfo::kSerial24_0) {
    secondUnused = FindCardOfType(CCardInfo::kUnused, unused + 1);
    if (secondUnused < 0) return 0;
  }
  // Card 0 of a Kelmo ELV has to stay where it is, so the enlarged card goes to place 1 there and
  // to place 0 elsewhere.
  const int p = kelmoElv ? 1 : 0;
  if (p + 2 >= GetSize()) return 0;
  // SwapCards raises an error when the cards need more lines than the array holds, so this is
  // checked before anything moves.
  int lines = 0;
  for (const CCardInfo& card : m_cards) lines += card.GetNumLines();
  if (lines > io->GetNumIOLines()) return 0;
  // Each swap moves the card at the target place to the source place: an
  // unused card found there goes with it.
  const auto follow = [](int& index, int a, int b) {
    if (index == a)
      index = b;
    else if (index == b)
      index = a;
  };
  // Brings the card to place p and the unused entries directly behind it, where ChangeCardType
  // looks first, so that the card grows into them. If the first unused entry was at place 0 and
  // the card at 3, the first swap sends that entry to 3 and the index has to follow.
  SwapCards(*this, io->m_lines, c, p);
  follow(unused, c, p);
  follow(secondUnused, c, p);
  SwapCards(*this, io->m_lines, p + 1, unused);
  follow(secondUnused, p + 1, unused);
  if (kept.m_type == CCardInfo::kSerial24_0) SwapCards(*this, io->m_lines, p + 2, secondUnused);
  kept.m_utc = 1;
  m_cards[p] = kept;
  ChangeCardType(p, CCardInfo::kSerial24_16);
  // The card has more output lines now, and the swaps moved others, so the port table must be
  // built again.
  io->BuildPortTable(0);
  return 1;
}
