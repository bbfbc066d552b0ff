#include "facilities/CardIOConfig.h"

#include <stdexcept>

#include "datamodel/ElementAccess.h"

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
  if (n == -1) n = GetSize() - 1;
  else CheckIndex(n);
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

int CCardIOConfig::FindCardOfPort(int port, CCardInfo& card, std::uint8_t& portInCard, std::uint8_t& cardNumber,
                                  int& index) const {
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
      const int from = inputs ? first : first + card.GetNumInputPorts();
      const int count = inputs ? card.GetNumInputPorts() : card.GetNumOutputPorts();
      for (int port = from; port < from + count; ++port) list.append(QString::number(port));
    }
    first += card.GetNumPorts();
  }
}

void CCardIOConfig::GetInputPortList(QStringList& list) const { PortList(list, true); }
void CCardIOConfig::GetOutputPortList(QStringList& list) const { PortList(list, false); }

int CCardIOConfig::GetNumFreeCardsFrom(int n) const {
  CheckIndex(n);
  int count = m_cards[n].IsInUse() ? 0 : 1;
  for (int i = n + 1; i < GetSize() && !m_cards[i].IsInUse(); ++i) ++count;
  return count;
}

std::uint8_t CCardIOConfig::GetUTCCardFirstLine() const {
  for (int i = 0; i < GetSize(); ++i)
    if (m_cards[i].m_utc != 0) return static_cast<std::uint8_t>(GetFirstPort(i) * 8);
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
  const int before = m_cards[n].GetNumPorts();
  const int after = CCardInfo::InputPortsOf(type) + CCardInfo::OutputPortsOf(type);
  if (after < before && type == CCardInfo::kUnused) m_cards[n].m_manualAlloc = 0;
  m_cards[n].m_type = type;
  if (after > before) {
    for (int extra = after - before; extra > 0; --extra) {
      const int unused = FindCardOfType(CCardInfo::kUnused, n + 1);
      if (unused < 0) break;
      m_cards.erase(m_cards.begin() + unused);
    }
  } else if (after < before) {
    m_cards.insert(m_cards.begin() + n + 1, std::size_t(before - after), CCardInfo());
  }
  return 0;
}

void CCardIOConfig::SwapCards(CCardIOConfig& cards, IOLineArray& lines, int a, int b) {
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
  if (first > static_cast<int>(lines.size())) ThrowIndexOutsideArray(first - 1, static_cast<long long>(lines.size()));

  IOLineArray reordered;
  reordered.reserve(lines.size());
  for (int i = 0; i < cards.GetSize(); ++i) {
    const auto [from, count] = ranges[i == a ? b : i == b ? a : i];
    for (int line = from; line < from + count; ++line) reordered.push_back(std::move(lines[line]));
  }
  for (std::size_t line = std::size_t(first); line < lines.size(); ++line) reordered.push_back(std::move(lines[line]));
  lines = std::move(reordered);
  std::swap(cards.m_cards[a], cards.m_cards[b]);
}

void CCardIOConfig::ClearUTCMarks() {
  for (CCardInfo& card : m_cards) card.m_utc = 0;
}

void CCardIOConfig::UpdateSdeCard(bool first, bool second) {
  if (first && second) {
    for (int i = 0; i < GetSize(); ++i)
      if (m_cards[i].m_sde != 0) {
        ChangeCardType(i, CCardInfo::kExternalSde32_0);
        return;
      }
  } else if (first != second) {
    const int unit = FindCardOfType(CCardInfo::kExternalSde32_0, 0);
    if (unit >= 0) ChangeCardType(unit, CCardInfo::kSerial24_4);
  }
}
