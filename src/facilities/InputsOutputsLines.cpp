// The line queries and edits of the I/O data object: finding lines by name,
// counting the used lines of a port, looking for free lines and pairs,
// putting a signal on a line or taking it off, the boards and cards the
// hardware needs, and the terminal numbers of lines.
#include <algorithm>
#include <stdexcept>

#include "datamodel/ConfigGeneral.h"
#include "datamodel/ElementAccess.h"
#include "datamodel/SiteData.h"
#include "datamodel/StorableText.h"
#include "facilities/InputsOutputs.h"
#include "foundation/TextFormat.h"
#include "foundation/UiServices.h"

namespace {

constexpr int kLinesPerPort = 8;
// Usage kinds as RemoveIOName tells them apart. Kinds 3 and 13 both take an "a" and a "b" line
// off, the first by line position and the second by name, and both clear usage recorded under kind
// 3.
constexpr int kUtcKind = 2;
constexpr int kSdeKind = 3;
constexpr int kSdePairKind = 13;
// The CPU port of the 92- and 96-line controllers, whose outputs drive two
// or three terminals each.
constexpr int kCpuPort = 11;
// Base of the SDE/SA lines on the 92- and 96-line controllers when IsSdeSaReqd(1) is not 0:
// detector n takes 48 + 2n and the line after it, so detector 3 has 54 and 55.
constexpr int kFirstSdeLineExternal = 48;

// Both ends are inclusive. The value {1, 0} stands for no board, because a loop from 1 to 0 never
// runs.
struct LineRange {
  int first;
  int last;
};

// The I/O boards of the 92- and 96-line controllers; an empty range is no board.
LineRange BoardRange(int board) {
  // Lines outside the ranges below, such as 0 to 15 and 88 upwards, belong to no board, so a
  // signal there never makes a board required.
  const CDConfigGeneral* general = CDConfigGeneral::GetPointer();
  if (!general) return {1, 0};
  if (general->IsRask() || general->IsKelmoNotElv()) {
    if (board == 0) return {32, 63};
    if (board == 1) return {64, 87};
    return {1, 0};
  }
  if (board == 0) return {16, 47};
  if (board == 1) {
    const CDSiteData* site = CDSiteData::GetPointer();
    if (site && site->IsSdeSaReqd(1) == 0) return {48, 79};
    return {1, 0};
  }
  if (board == 2) return {80, 87};
  return {1, 0};
}

// One more than the highest board number BoardRange knows. A model with fewer boards gets an empty
// range for the rest, which adds nothing to the count.
constexpr int kBoards = 3;

// Only tells the user; RemoveIOName still answers done afterwards, as a name that is on no line
// has nothing left to take off.
void ReportNameNotFound(const QString& name) {
  ShowDeveloperText(QStringLiteral("IO Name Deleted \n but Old IO Name not Found \n Name is ") + name);
}

// Either sign is enough: AddIOLine names a line without recording any usage on it, and such a line
// must still count as occupied.
bool IsNamedOrUsed(const CDInOut& line) { return !line.GetName().isEmpty() || line.IsUsed(); }

}  // namespace

// ---------------------------------------------------------------- lookup

bool CDInputsOutputs::IsFreeLine(const CDInOut* line) const {
  // Null counts as not free, so the searches can pass the result of GetIOLine straight in, even
  // for a line past the end.
  return line && line->IsAvailable() && !line->IsUsed() && line->GetName().isEmpty();
}

// Stricter than IsNamedOrUsed: a signal marked not required does not count, so it never calls for
// a board by itself.
bool CDInputsOutputs::HoldsSignal(int n) const {
  const CDInOut* line = GetIOLine(n);
  return line && line->GetRequired() != 0 && IsNamedOrUsed(*line);
}

// The scan runs to the end without stopping, so the last match wins, while FindIOLineIndex stops
// at the first. The two can differ when a name is on several lines.
CDInOut* CDInputsOutputs::FindIOLine(const QString& name) const {
  CDInOut* found = nullptr;
  for (const auto& line : m_lines)
    if (line && line->GetName() == name) found = line.get();
  return found;
}

// Indexes stay below 255 so that a real line can never be mistaken for the none value.
std::uint8_t CDInputsOutputs::FindIOLineIndex(const QString& name) const {
  for (int i = 0; i < GetNumIOLines() && i < kNone; ++i)
    if (m_lines[i] && m_lines[i]->GetName() == name) return static_cast<std::uint8_t>(i);
  return kNone;
}

bool CDInputsOutputs::IsPortType(int port, char letter) const {
  const CDInOut* line = GetIOLine(static_cast<std::uint8_t>(port * kLinesPerPort));
  return line && line->IsType(letter);
}

// Mode 0 ignores kind and notRequiredToo and counts through IsFreeLine, which also asks for
// availability. A line that is neither free nor occupied, such as an unavailable empty one, is
// counted in neither mode.
int CDInputsOutputs::CountPortLines(int port, int mode, int kind, bool notRequiredToo) const {
  const int first = static_cast<std::uint8_t>(port * kLinesPerPort);
  int count = 0;
  for (int n = first; n < first + kLinesPerPort; ++n) {
    const CDInOut* line = GetIOLine(n);
    if (mode == 0) {
      if (IsFreeLine(line)) ++count;
    } else if (line && IsNamedOrUsed(*line) && (notRequiredToo || line->GetRequired() != 0) &&
               (kind == 0 || line->IsUsedAs(kind))) {
      ++count;
    }
  }
  return count;
}

std::uint8_t CDInputsOutputs::GetPortUsedMask(int port, int kind, bool notRequiredToo) const {
  const int first = static_cast<std::uint8_t>(port * kLinesPerPort);
  std::uint8_t mask = 0;
  for (int bit = 0; bit < kLinesPerPort; ++bit) {
    const CDInOut* line = GetIOLine(first + bit);
    if (line && IsNamedOrUsed(*line) && (notRequiredToo || line->GetRequired() != 0) &&
        (kind == 0 || line->IsUsedAs(kind)))
      mask = static_cast<std::uint8_t>(mask | (1u << bit));
  }
  return mask;
}

// Scans from the top, so empty ports below the highest occupied one are included: a signal in port
// 6 gives 7 even if ports 0 to 5 are empty. Signals that are not required count too.
int CDInputsOutputs::GetNumPortsInUse() const {
  for (int port = GetNumPorts() - 1; port >= 0; --port)
    if (CountPortLines(port, 1, 0, true) != 0) return port + 1;
  return GetNumPorts();
}

// n counts from 0 and takes in occupied lines as well as free ones, so the answer depends on the
// hardware map and not on the signals. RemoveIOName relies on this to find the line that belongs
// to a UTC bit.
std::uint8_t CDInputsOutputs::GetNthAvailableLine(int n, char letter, int start) const {
  int seen = 0;
  for (int i = std::max(start, 0); i < GetNumIOLines(); ++i) {
    const CDInOut* line = m_lines[i].get();
    if (!line || !line->IsAvailable() || !line->IsType(letter)) continue;
    if (seen++ == n) return static_cast<std::uint8_t>(i);
  }
  return kNone;
}

// The ranges are whole ports: 16 to 23 is port 2, 24 to 31 port 3, 48 to 55 port 6 and 56 to 63
// port 7. Ports 4 and 5 are never included, and any other lastUtcPort gives false.
bool CDInputsOutputs::IsLineInUTCPorts(int line, int lastUtcPort) {
  if (Is248LineHardware()) return false;
  const auto in = [line](int first, int last) { return line >= first && line <= last; };
  switch (lastUtcPort) {
    case 2: return in(16, 23);
    case 3: return in(16, 31);
    case 6: return in(16, 31) || in(48, 55);
    case 7: return in(16, 31) || in(48, 63);
    default: return false;
  }
}

std::uint8_t CDInputsOutputs::GetUTCFirstLine() const {
  return Is248LineHardware() ? m_cards.GetUTCCardFirstLine() : 16;
}

std::uint8_t CDInputsOutputs::GetSdeDetectorLine(int n) const {
  if (n < 0) return kNone;
  int first = 0;
  if (Is248LineHardware()) {
    first = m_cards.GetSDECardFirstLine();
    // No card carries the SDE/SA inputs: no detector has a line.
    if (first == kNone) return kNone;
  } else {
    const CDSiteData* site = CDSiteData::GetPointer();
    first = site && site->IsSdeSaReqd(1) != 0 ? kFirstSdeLineExternal : 0;
  }
  const int line = first + 2 * n;
  return line < GetNumIOLines() ? static_cast<std::uint8_t>(line) : kNone;
}

// ---------------------------------------------------------------- hardware needs

bool CDInputsOutputs::IsIOBoardRequired(int board) const {
  if (!CDConfigGeneral::GetPointer() || m_lines.empty()) return false;
  // On 248-line hardware the board number is an index into the card layout, and the card's
  // required lines decide.
  if (Is248LineHardware())
    return board >= 0 && board < m_cards.GetSize() && m_cards.GetNumRequiredLines(board) != 0;
  const LineRange range = BoardRange(board);
  for (int n = range.first; n <= range.last; ++n)
    if (HoldsSignal(n)) return true;
  return false;
}

int CDInputsOutputs::GetNumIOBoardsRequired() const {
  if (!CDConfigGeneral::GetPointer() || m_lines.empty()) return 0;
  // Every card of the layout counts here, including one for which IsIOBoardRequired answers false.
  if (Is248LineHardware()) return m_cards.GetSize();
  int boards = 0;
  for (int board = 0; board < kBoards; ++board)
    if (IsIOBoardRequired(board)) ++boards;
  return boards;
}

bool CDInputsOutputs::IsSDEBoardRequired() const {
  const CDSiteData* site = CDSiteData::GetPointer();
  const CDConfigGeneral* general = CDConfigGeneral::GetPointer();
  if (!site || site->IsSdeSaReqd(1) == 0) return false;
  // On these models the requirement alone decides; the lines are not looked at.
  if (general && general->IsAnyVimbo()) return true;
  for (int n = 48; n <= 79; ++n)
    if (HoldsSignal(n)) return true;
  return false;
}

int CDInputsOutputs::CountBackplaneLines() const {
  int count = 0;
  for (const auto& line : m_lines)
    if (line && line->GetBackplane() == 1) ++count;
  return count;
}

int CDInputsOutputs::GetNumBackplanePorts() const {
  // Rounds up to whole ports: 17 backplane lines give (17 + 7) / 8 = 3.
  return (CountBackplaneLines() + kLinesPerPort - 1) / kLinesPerPort;
}

// Two ports to a card, rounded up: 3 ports need 2 cards, and no ports need none.
int CDInputsOutputs::GetNumBackplaneCards() const { return (GetNumBackplanePorts() + 1) / 2; }

// ---------------------------------------------------------------- free lines

std::uint8_t CDInputsOutputs::FindFreeLine(char letter, int first, int last, std::uint32_t cardKind) const {
  // A range that reaches outside the array is refused as a whole, not cut to fit. An empty range
  // passes this test and finds nothing in the loop.
  if (first < 0 || last >= GetNumIOLines()) return kNone;
  for (int n = first; n <= last; ++n) {
    const CDInOut* line = m_lines[n].get();
    if (IsFreeLine(line) && line->IsType(letter) && IsCardTypeSuitable(line->GetCardType(), cardKind))
      return static_cast<std::uint8_t>(n);
  }
  return kNone;
}

CDInOut* CDInputsOutputs::FindFreeLineInRange(char letter, int first, int last,
                                              std::uint32_t cardKind) const {
  // Also catches the empty line array, for which FindFreeLineOfType passes 0 to -1.
  if (last < first) return nullptr;
  const std::uint8_t n = FindFreeLine(letter, first, last, cardKind);
  return n == kNone ? nullptr : GetIOLine(n);
}

CDInOut* CDInputsOutputs::FindFreeLineOfType(char letter, std::uint32_t cardKind) const {
  return FindFreeLineInRange(letter, 0, GetNumIOLines() - 1, cardKind);
}

// Looser than FindFreeLine: the line may carry a name or a signal of another kind. GetLineForName
// uses it to pick a line whose present signal RelocateIOLine can then move away.
std::uint8_t CDInputsOutputs::FindLineFreeOfKindIndex(char letter, int first, int last, int kind,
                                                      std::uint32_t cardKind) const {
  if (first < 0 || last >= GetNumIOLines()) return kNone;
  for (int n = first; n <= last; ++n) {
    const CDInOut* line = m_lines[n].get();
    if (line && line->IsAvailable() && line->IsType(letter) &&
        IsCardTypeSuitable(line->GetCardType(), cardKind) && !line->IsUsedAs(kind))
      return static_cast<std::uint8_t>(n);
  }
  return kNone;
}

CDInOut* CDInputsOutputs::FindLineFreeOfKind(char letter, int first, int last, int kind,
                                             std::uint32_t cardKind) const {
  const std::uint8_t n = FindLineFreeOfKindIndex(letter, first, last, kind, cardKind);
  return n == kNone ? nullptr : GetIOLine(n);
}

// The counterpart of FindLineFreeOfKindIndex, with only the usage test reversed.
std::uint8_t CDInputsOutputs::FindLineUsedAsKindIndex(char letter, int first, int last, int kind,
                                                      std::uint32_t cardKind) const {
  if (first < 0 || last >= GetNumIOLines()) return kNone;
  for (int n = first; n <= last; ++n) {
    const CDInOut* line = m_lines[n].get();
    if (line && line->IsAvailable() && line->IsType(letter) &&
        IsCardTypeSuitable(line->GetCardType(), cardKind) && line->IsUsedAs(kind))
      return static_cast<std::uint8_t>(n);
  }
  return kNone;
}

std::uint8_t CDInputsOutputs::FindFreeLinePair(char letter, int first, int last,
                                               std::uint32_t cardKind) const {
  if (first < 0 || last >= GetNumIOLines()) return kNone;
  const auto fits = [&](int n) {
    const CDInOut* line = GetIOLine(n);
    return IsFreeLine(line) && line->IsType(letter) && IsCardTypeSuitable(line->GetCardType(), cardKind);
  };
  // The range bounds the first line of the pair only; the second is the line after it, in whatever
  // port that lies. FindFreeInputPair is the search that steps over port ends.
  for (int b = first; b <= last; ++b)
    if (fits(b) && fits(b + 1)) return static_cast<std::uint8_t>(b);
  return kNone;
}

std::uint8_t CDInputsOutputs::FindFreeInputPair(int first, int last, std::uint32_t cardKind) const {
  if (first < 0 || last < first) return kNone;
  const auto fits = [&](int n) {
    const CDInOut* line = GetIOLine(n);
    return IsFreeLine(line) && line->IsType('I') && IsCardTypeSuitable(line->GetCardType(), cardKind);
  };
  for (int b = first; b <= last;) {
    // No first line from here on can have a partner, so the search ends. This also lets last lie
    // past the end of the array, which the other searches refuse.
    if (b + 1 >= GetNumIOLines()) return kNone;
    if (fits(b) && fits(b + 1)) return static_cast<std::uint8_t>(b);
    // A pair lies in one port: after bit 6 the next try starts the next port.
    b += b % kLinesPerPort == kLinesPerPort - 2 ? 2 : 1;
  }
  return kNone;
}

CDInOut* CDInputsOutputs::FindOrFreeLine(const QString& name, char letter, std::uint32_t cardKind) const {
  // A name already carried on a line of the other letter gives null instead of a free line, so the
  // caller cannot end up with the same name on two lines.
  if (CDInOut* line = FindIOLine(name)) return line->IsType(letter) ? line : nullptr;
  return FindFreeLineOfType(letter, cardKind);
}

// ---------------------------------------------------------------- line edits

std::uint8_t CDInputsOutputs::AddIOLine(int n, const QString& name) {
  if (!IsStorableListItem(name) || FindIOLine(name)) return kRefused;
  CDInOut* line = GetIOLine(n);
  if (!line || !line->GetName().isEmpty()) return kRefused;
  line->SetName(name);
  // Needed for the line to count towards the boards and cards, since HoldsSignal passes over lines
  // that are not required.
  line->SetRequired(1);
  // On a backplane card the line is marked, which CountBackplaneLines counts and which makes
  // GetLineForName leave the signal where it is.
  if (Is248LineHardware()) {
    CCardInfo card;
    std::uint8_t portInCard = 0, cardNumber = 0;
    int index = 0;
    if (m_cards.FindCardOfPort(n / kLinesPerPort, card, portInCard, cardNumber, index) != 0 &&
        card.m_type == CCardInfo::kBackplane16_0)
      line->SetBackplane(1);
  }
  return kDone;
}

std::uint8_t CDInputsOutputs::DeleteIOLine(int n) {
  CDInOut* line = GetIOLine(n);
  // A line some item still uses is refused, so its usage has to come off before the line can be
  // deleted.
  if (!line || line->IsUsed()) return kRefused;
  line->Clear();
  return kDone;
}

std::uint8_t CDInputsOutputs::ClearUsedBy(int n) {
  CDInOut* line = GetIOLine(n);
  if (!line) return kRefused;
  line->ClearAllUsage();
  return kDone;
}

void CDInputsOutputs::ClearIOLine(int n) {
  if (CDInOut* line = GetIOLine(n)) line->Clear();
}

void CDInputsOutputs::MoveIOLine(int from, int to) {
  CDInOut* source = GetIOLine(from);
  CDInOut* target = GetIOLine(to);
  // Both lines are checked before anything is copied, so an invalid index leaves the map
  // untouched. The two indexes must differ, because the source is cleared after the copy.
  if (!source) ThrowIndexOutsideArray(from, GetNumIOLines());
  if (!target) ThrowIndexOutsideArray(to, GetNumIOLines());
  target->CopyUsageFrom(*source);
  source->Clear();
}

// Moves the present signal of line n to the first free line of the same letter and a suitable
// card, then reserves line n by giving it the new name. Only the name is set; usage is left for
// the caller to add.
std::uint8_t CDInputsOutputs::RelocateIOLine(int n, const QString& name) {
  if (n < 0 || n >= GetNumIOLines()) ThrowIndexOutsideArray(n, GetNumIOLines());
  CDInOut* line = m_lines[n].get();
  if (!line || !IsStorableListItem(name)) return kRefused;
  CDInOut* spare = FindFreeLineOfType(line->GetType(), line->GetCardType());
  // The spare is the line itself when line n is already the first free one; copying and clearing
  // would then work on a single line.
  if (!spare || spare == line) return kRefused;
  spare->CopyUsageFrom(*line);
  line->Clear();
  line->SetName(name);
  return kDone;
}

CDInOut* CDInputsOutputs::GetLineForName(const QString& name, char letter, int first, int last, int kind,
                                         std::uint8_t& kept, std::uint32_t cardKind) {
  // Four cases follow: the name is on no line yet, already inside the range, on a backplane line,
  // or elsewhere and to be moved in. kept is only ever set to 1, so the caller must set it to 0
  // beforehand.
  const std::uint8_t carrier = FindIOLineIndex(name);
  if (carrier == kNone) {
    // A free line comes back still unnamed, while one emptied by RelocateIOLine already carries
    // the name. The caller has to cope with both.
    if (CDInOut* line = FindFreeLineInRange(letter, first, last, cardKind)) return line;
    const std::uint8_t n = FindLineFreeOfKindIndex(letter, first, last, kind, cardKind);
    if (n != kNone && RelocateIOLine(n, name) == kDone) return GetIOLine(n);
    return nullptr;
  }
  if (carrier >= first && carrier <= last) {
    kept = 1;
    return GetIOLine(carrier);
  }
  CDInOut* current = GetIOLine(carrier);
  if (!current) {
    kept = 1;
    return nullptr;
  }
  if (current->GetBackplane() != 0) {
    // Backplane signals stay where they are wired.
    kept = 1;
    return current;
  }
  // The carrier still has its name while the target's occupant is moved away, so it is not free
  // and cannot be chosen as the spare. Clearing it earlier would let the occupant land there and
  // be lost in the later clear.
  const std::uint8_t n = FindLineFreeOfKindIndex(letter, first, last, kind, cardKind);
  if (n == kNone || RelocateIOLine(n, name) != kDone) return nullptr;
  CDInOut* target = GetIOLine(n);
  target->CopyUsageFrom(*current);
  current->Clear();
  return target;
}

void CDInputsOutputs::FreeIfUnused(int n, bool withPartner) {
  CDInOut* line = GetIOLine(n);
  // Called after one usage has been cleared: a line that another item still uses keeps its name
  // and its signal.
  if (!line || line->IsUsed()) return;
  // Read before Clear empties the line, since it decides whether the partner on line n + 1 goes
  // too.
  const bool pair = line->GetUDSet() != 0;
  line->Clear();
  if (withPartner && pair) ClearIOLine(n + 1);
}

std::uint8_t CDInputsOutputs::RemoveIOName(const QString& name, int kind, int n, char letter) {
  if (kind == kUtcKind) {
    // A UTC bit belongs to a position: it is the nth available line of its letter from the first
    // UTC line. The name serves only to detect that the signal sits elsewhere.
    const std::uint8_t expected = GetNthAvailableLine(n, letter, GetUTCFirstLine());
    const std::uint8_t carrier = FindIOLineIndex(name);
    if (carrier != kNone && carrier != expected) {
      const CDInOut* line = GetIOLine(expected == kNone ? -1 : expected);
      // The name is on another line, so nothing is removed. The answer is refused only if the
      // expected line is in use by something.
      return line && line->IsUsed() ? kRefused : kDone;
    }
    // No line is expected for that bit: there is nothing to take off.
    if (expected == kNone) return kDone;
    // Also reached when no line carries the name: the usage is then cleared by position alone.
    m_lines[expected]->ClearUsage(kUtcKind, n);
    FreeIfUnused(expected, true);
    return kDone;
  }
  if (kind == kSdeKind) {
    const std::uint8_t a = FindIOLineIndex(name + u'a');
    const std::uint8_t b = FindIOLineIndex(name + u'b');
    const std::uint8_t e = GetSdeDetectorLine(n);
    if ((a != kNone && a != e) || (b != kNone && b != e + 1) || e == kNone || e + 1 >= GetNumIOLines()) {
      const int second = 2 * n + kFirstSdeLineExternal + 1;
      if (second >= GetNumIOLines()) return kRefused;
      const auto usedAsSde = [this](int line) {
        return GetIOLine(line) && GetIOLine(line)->IsUsedAs(kSdeKind);
      };
      return usedAsSde(second - 1) || usedAsSde(second) ? kRefused : kDone;
    }
    for (int line = e; line <= e + 1; ++line) {
      if (!GetIOLine(line)) continue;
      m_lines[line]->ClearUsage(kSdeKind, n);
      // The partner is left alone because the loop visits both lines itself, and each may have a
      // further user.
      FreeIfUnused(line, false);
    }
    return kDone;
  }
  if (kind == kSdePairKind) {
    // Found by name wherever the lines are. If one suffix is missing it is reported and the other
    // is still taken off.
    for (const QChar suffix : {QChar(u'a'), QChar(u'b')}) {
      const std::uint8_t line = FindIOLineIndex(name + suffix);
      if (line == kNone) {
        ReportNameNotFound(name + suffix);
        continue;
      }
      m_lines[line]->ClearUsage(kSdeKind, n);
      FreeIfUnused(line, true);
    }
    return kDone;
  }
  const std::uint8_t line = FindIOLineIndex(name);
  if (line == kNone) {
    ReportNameNotFound(name);
    return kDone;
  }
  // Clears just this item's usage first, so FreeIfUnused can tell whether anyone else still shares
  // the line.
  m_lines[line]->ClearUsage(kind, n);
  FreeIfUnused(line, true);
  return kDone;
}

IOLineArray CDInputsOutputs::SavePort(int index) {
  IOLineArray spare;
  // All eight lines are checked before the first is cleared, so a failure returns an empty array
  // with the port unchanged.
  for (int n = index; n < index + kLinesPerPort; ++n) {
    if (!GetIOLine(n)) {
      ShowDeveloperText(QStringLiteral("Failed to create spare I/O array CDInputsOutputs Save Port"));
      return {};
    }
  }
  for (int n = index; n < index + kLinesPerPort; ++n) {
    auto line = std::make_unique<CDInOut>();
    // The copy must come before Clear below, as the new line is then the only holder of the
    // signal. The letter is set separately.
    line->CopyUsageFrom(*m_lines[n]);
    line->SetType(m_lines[n]->GetType());
    m_lines[n]->Clear();
    spare.push_back(std::move(line));
  }
  return spare;
}

// ---------------------------------------------------------------- terminals

void CDInputsOutputs::AssignTerminals(const QStringList& blocks, int lastNumber, int start, int ports,
                                      int skippedPorts, int furtherPorts, int firstNumberOffset) {
  int end = start + kLinesPerPort * (ports + skippedPorts + furtherPorts);
  const CDInOut* first = GetIOLine(start);
  // The CPU port counts four lines a port unit.
  if (first && first->GetPort() == kCpuPort)
    end = start + 4 * ports + kLinesPerPort * (skippedPorts + furtherPorts);
  const CDConfigGeneral* general = CDConfigGeneral::GetPointer();
  // Without a general configuration the controller is treated as one of the smaller models.
  const bool smallCpuPort = !general || general->IsRask() || general->IsKelmoNotElv();
  const int jumpAt = start + kLinesPerPort * ports;

  // The line position runs on from block to block, while the terminal number j starts again for
  // each one.
  int position = start;
  for (int b = 0; b < blocks.size(); ++b) {
    const QString& block = blocks[b];
    int j = b == 0 ? firstNumberOffset + 1 : 1;
    while (j <= lastNumber && position < end) {
      if (position == jumpAt && skippedPorts != 0) position += kLinesPerPort * skippedPorts;
      if (position >= GetNumIOLines()) return;
      CDInOut* line = m_lines[position++].get();
      // A missing line still uses up one terminal number, so the numbers after it keep their
      // places.
      if (!line) {
        ++j;
        continue;
      }
      // Joins the terminals of one line, such as "5+6+7". For a block without a name the text is
      // empty, yet j still advances, so such a block takes up lines without numbering them.
      const auto numbers = [&block](std::initializer_list<int> values) {
        if (block.isEmpty()) return QString();
        QStringList parts;
        for (int value : values) parts << QString::number(value);
        return parts.join(u'+');
      };
      line->SetTermBlock(block);
      // Lines other than outputs take one terminal each; outputs take two or three numbers,
      // depending on the port and the model.
      if (!line->IsType('O')) {
        line->SetTermNo(numbers({j}));
        j += 1;
      } else if (line->GetPort() == kCpuPort && smallCpuPort) {
        const int n = position - 1;
        if (n == 90 || n == 91 || n == 94 || n == 95) {
          line->SetTermNo(numbers({j, j + 1, j + 2}));
          j += 3;
        } else if (n == 88 || n == 89 || n == 92 || n == 93) {
          line->SetTermNo(numbers({j, j + 1}));
          j += 2;
        } else {
          j += 1;
        }
      } else if (line->GetPort() == kCpuPort) {
        // Three numbers are used up but the middle one is left out of the text: 1+3, then 4+6.
        line->SetTermNo(numbers({j, j + 2}));
        j += 3;
      } else {
        line->SetTermNo(numbers({j, j + 1}));
        j += 2;
      }
    }
    if (position >= end) return;
  }
}
