// The automatic I/O map optimisation, asked for before the I/O allocation:
// the signals are packed towards the low lines and into fixed target port
// ranges, so that the controller needs as few ports, and so I/O boards, as
// it can. Signals keep all their data; only their lines change. A signal that
// finds no line stays where it is and is reported; the map is not put back.
#include <algorithm>

#include "datamodel/ConfigGeneral.h"
#include "datamodel/SiteData.h"
#include "facilities/InputsOutputs.h"
#include "foundation/UiServices.h"

namespace {

constexpr int kLinesPerPort = 8;
constexpr int kUtcKind = 2;
constexpr int kUDPartnerKind = 9;
constexpr int kNotMovedText =
    42052;  // "Optimise will NOT BE COMPLETED.\nUnable to move signal named %s to PORT starting at Line %d."
// The CPU port of the 96-line controllers; whole output ports may move into its lines 88-91.
constexpr int kCpuPort = 11;
constexpr int kCpuPortFirst = 88;
constexpr int kCpuPortLast = 91;
// The 96-line pull-downs start below the CPU port.
constexpr int kLastLineBelowCpuPort = 87;

int FirstLine(int port) { return port * kLinesPerPort; }
int LastLine(int port) { return port * kLinesPerPort + kLinesPerPort - 1; }

bool CarriesSignal(const CDInOut* line) { return line && (line->IsUsed() || !line->GetName().isEmpty()); }

bool IsUDLineOrPartner(const CDInOut& line) { return line.GetUDSet() != 0 || line.IsUsedAs(kUDPartnerKind); }

// The counts of one port by which the strategies decide.
// Lines free for a signal.
int Free(const CDInputsOutputs& io, int port) { return io.CountPortLines(port, 0, 0, false); }
// Required lines that carry a signal.
int Req(const CDInputsOutputs& io, int port) { return io.CountPortLines(port, 1, 0, false); }
// Lines that carry a signal, required or not.
int Sig(const CDInputsOutputs& io, int port) { return io.CountPortLines(port, 1, 0, true); }
// Required lines used as UTC.
int Utc(const CDInputsOutputs& io, int port) { return io.CountPortLines(port, 1, kUtcKind, false); }

// The UTC region of the 96-line controllers with a free-standing OTU: the
// ports 2, 3, 6 and 7 up to the last of them with a required UTC line, and
// the free lines in them. No UTC port: no region (last port 0, no lines).
struct UtcRegion {
  int lastPort = 0;
  int freeLines = 0;
};

UtcRegion FindUtcRegion(const CDInputsOutputs& io) {
  UtcRegion region;
  int freeLines = 0;
  for (const int port : {2, 3, 6, 7}) {
    freeLines += Free(io, port);
    if (Utc(io, port) > 0) region = {port, freeLines};
  }
  return region;
}

}  // namespace

bool CDInputsOutputs::IsMovable(const CDInOut& line) const {
  return !line.IsUsedAs(kUtcKind) && !IsExternalAssessorLine(line);
}

// ---------------------------------------------------------------- entry

void CDInputsOutputs::OptimiseIOMap() {
  const CDSiteData* site = CDSiteData::GetPointer();
  if (!site || !CDConfigGeneral::GetPointer()) return;
  if (Is248LineHardware()) {
    Optimise248Lines();
    return;
  }
  const bool externalSde = site->IsSdeSaReqd(1) != 0;
  const bool freestandingOtu = site->GetFreestandingOTUReqd() != 0;
  if (!externalSde && !freestandingOtu)
    OptimiseStrategyA();
  else if (!externalSde)
    OptimiseStrategyB();
  else if (freestandingOtu)
    OptimiseStrategyC();
  else
    OptimiseStrategyD();
}

// ---------------------------------------------------------------- shared steps

std::uint8_t CDInputsOutputs::MovePortRange(int first, int last, int toFirst, int toLast) {
  bool moved = true;
  const auto report = [&](const CDInOut& line) {
    ShowUserMessage(kNotMovedText, {line.GetName(), toFirst});
    moved = false;
  };
  // U/D pairs first, as pairs; a pair without its partner line moves nowhere.
  for (int i = first; i <= last; ++i) {
    const CDInOut* line = GetIOLine(i);
    if (!CarriesSignal(line) || line->GetUDSet() == 0 || !IsMovable(*line)) continue;
    const std::uint8_t pair =
        GetIOLine(i + 1) ? FindFreeInputPair(toFirst, toLast, line->GetCardType()) : kNone;
    if (pair == kNone) {
      report(*line);
      continue;
    }
    MoveIOLine(i, pair);
    MoveIOLine(i + 1, pair + 1);
  }
  for (int j = first; j <= last; ++j) {
    const CDInOut* line = GetIOLine(j);
    if (!CarriesSignal(line) || !IsMovable(*line) || IsUDLineOrPartner(*line)) continue;
    const std::uint8_t target = FindFreeLine(line->GetType(), toFirst, toLast, CCardInfo::kAnyCard);
    if (target == kNone) {
      report(*line);
      continue;
    }
    MoveIOLine(j, target);
  }
  return moved ? 1 : 0;
}

void CDInputsOutputs::PullDown(int n) {
  const CDInOut* line = GetIOLine(n);
  if (!CarriesSignal(line) || !IsMovable(*line)) return;
  const int lastLine = GetNumIOLines() - 1;
  if (line->IsUsedAs(kUDPartnerKind)) {
    const std::uint8_t pair = FindFreeInputPair(0, lastLine, CCardInfo::kAnyCard);
    if (pair != kNone && pair < n - 1) MovePortRange(n - 1, n, pair, pair + 1);
  } else if (line->GetUDSet() != 0) {
    const std::uint8_t pair = FindFreeInputPair(0, lastLine, CCardInfo::kAnyCard);
    if (pair != kNone && pair < n) MovePortRange(n, n + 1, pair, pair + 1);
  } else {
    const std::uint8_t free = FindFreeLine(line->GetType(), 0, lastLine, CCardInfo::kAnyCard);
    if (free != kNone && free < n) MovePortRange(n, n, free, free);
  }
}

void CDInputsOutputs::MovePortIntoCpuPort(int port) {
  if (Utc(*this, port) == 0 && Free(*this, kCpuPort) >= Req(*this, port))
    MovePortRange(FirstLine(port), LastLine(port), kCpuPortFirst, kCpuPortLast);
}

void CDInputsOutputs::PackOutputs96() {
  for (int i = std::min(GetNumIOLines() - 1, kLastLineBelowCpuPort); i > 0; --i) {
    const CDInOut* line = GetIOLine(i);
    if (!CarriesSignal(line) || line->IsType('I') || line->IsUsedAs(kUtcKind)) continue;
    const std::uint8_t free = FindFreeLine(line->GetType(), 0, i - 1, CCardInfo::kAnyCard);
    if (free != kNone) MovePortRange(i, i, free, free);
  }
  for (const int port : {10, 9, 8, 5, 4})
    if (GetNumIOLines() > LastLine(port) && IsPortType(port, 'O')) MovePortIntoCpuPort(port);
}

std::uint8_t CDInputsOutputs::FindPairOutsideUtcPorts(int n, std::uint32_t cardKind) const {
  for (int start = 0;;) {
    const std::uint8_t pair = FindFreeInputPair(start, n - 1, cardKind);
    if (pair == kNone || Utc(*this, pair / kLinesPerPort) == 0) return pair;
    // The whole port is passed over, so no pair tried crosses into the next one.
    start = FirstLine(pair / kLinesPerPort + 1);
  }
}

std::uint8_t CDInputsOutputs::FindLineOutsideUtcPorts(char letter, int n, std::uint32_t cardKind) const {
  for (int start = 0;;) {
    const std::uint8_t line = FindFreeLine(letter, start, n - 1, cardKind);
    if (line == kNone || Utc(*this, line / kLinesPerPort) == 0) return line;
    start = FirstLine(line / kLinesPerPort + 1);
  }
}

void CDInputsOutputs::Compact248() {
  for (int i = GetNumIOLines() - 1; i >= 0; --i) {
    const CDInOut* line = GetIOLine(i);
    if (!CarriesSignal(line) || line->IsUsedAs(kUtcKind)) continue;
    const std::uint32_t cardKind = line->GetCardType();
    if (line->IsUsedAs(kUDPartnerKind)) {
      const std::uint8_t pair = FindPairOutsideUtcPorts(i, cardKind);
      if (pair != kNone && pair < i - 1) MovePortRange(i - 1, i, pair, pair + 1);
    } else if (line->GetUDSet() != 0) {
      const std::uint8_t pair = FindPairOutsideUtcPorts(i, cardKind);
      if (pair != kNone && pair < i) MovePortRange(i, i + 1, pair, pair + 1);
    } else {
      const std::uint8_t free = FindLineOutsideUtcPorts(line->GetType(), i, cardKind);
      if (free != kNone) MovePortRange(i, i, free, free);
    }
  }
}

// ---------------------------------------------------------------- strategies

void CDInputsOutputs::OptimiseStrategyA() {
  for (int i = std::min(GetNumIOLines() - 1, kLastLineBelowCpuPort); i >= 0; --i) PullDown(i);
  for (const int port : {9, 8, 5, 4}) MovePortIntoCpuPort(port);
}

void CDInputsOutputs::OptimiseStrategyB() {
  PackOutputs96();
  const UtcRegion region = FindUtcRegion(*this);
  // The UTC region's signals stay where the OTU is wired.
  for (int i = std::min(GetNumIOLines() - 1, kLastLineBelowCpuPort); i >= 0; --i)
    if (!IsLineInUTCPorts(i, region.lastPort)) PullDown(i);

  const int s = FindUtcRegion(*this).freeLines;
  const int r1 = Req(*this, 1);
  const int r0 = Req(*this, 0);
  if (s < r1 + r0) {
    if (s >= r1) MovePortRange(8, 15, 16, 47);
    if (s >= r0) MovePortRange(0, 7, 16, 47);
  } else {
    MovePortRange(0, 15, 16, 47);
  }
  if (Free(*this, 0) >= Req(*this, 1)) MovePortRange(8, 15, 0, 7);
}

void CDInputsOutputs::OptimiseStrategyC() {
  PackOutputs96();
  const int a4 = Req(*this, 4);
  const int a5 = Req(*this, 5);
  const int r2 = Req(*this, 2);
  const int r3 = Req(*this, 3);
  const int u2 = Utc(*this, 2);
  const int u3 = Utc(*this, 3);
  const auto free67 = [this] { return Free(*this, 6) + Free(*this, 7); };
  const auto free89 = [this] { return Free(*this, 8) + Free(*this, 9); };

  if (a4 == 0 && a5 == 0 && u2 == 0 && u3 == 0 && free67() + free89() >= r2 + r3)
    MovePortRange(16, 31, 48, 79);
  if (free67() >= r3 && u3 == 0) MovePortRange(24, 31, 48, 63);
  if (free67() >= r2 && u2 == 0) MovePortRange(16, 23, 48, 63);
  int g = free89();
  if (g < 16 && g >= r3 && u3 == 0) MovePortRange(24, 31, 48, 79);
  g = free89();
  if (g < 16 && g >= r2 && u2 == 0) MovePortRange(16, 23, 48, 79);

  const int r0 = Req(*this, 0);
  const int r1 = Req(*this, 1);
  if (free67() >= r1) MovePortRange(8, 15, 48, 63);
  if (free67() >= r0) MovePortRange(0, 7, 48, 63);
  g = free89();
  if (g < 16 && g >= r1) MovePortRange(8, 15, 48, 79);
  g = free89();
  if (g < 16 && g >= r0) MovePortRange(0, 7, 48, 79);
  if (Free(*this, 0) >= Req(*this, 1)) MovePortRange(8, 15, 0, 7);
}

void CDInputsOutputs::OptimiseStrategyD() {
  PackOutputs96();
  const auto free67 = [this] { return Free(*this, 6) + Free(*this, 7); };
  const auto free89 = [this] { return Free(*this, 8) + Free(*this, 9); };
  const auto req = [this](int port) { return Req(*this, port); };

  if (req(4) == 0 && req(5) == 0 && free67() + free89() >= req(2) + req(3)) MovePortRange(16, 31, 48, 79);
  if (free67() >= req(3)) MovePortRange(24, 31, 48, 63);
  if (free67() >= req(2)) MovePortRange(16, 23, 48, 63);
  int g = free89();
  if (g < 16 && g >= req(3)) MovePortRange(24, 31, 48, 79);
  g = free89();
  if (g < 16 && g >= req(2)) MovePortRange(16, 23, 48, 79);
  if (free67() >= req(1)) MovePortRange(8, 15, 48, 63);
  if (free67() >= req(0)) MovePortRange(0, 7, 48, 63);
  g = free89();
  if (g < 16 && g >= req(1)) MovePortRange(8, 15, 48, 79);
  g = free89();
  if (g < 16 && g >= req(0)) MovePortRange(0, 7, 48, 79);
  if (Free(*this, 0) >= req(1)) MovePortRange(8, 15, 0, 7);
}

void CDInputsOutputs::Optimise248Lines() {
  ReMaptoHardware(1);
  // The last ports holding a signal, on the output and on the input side.
  int lastOutput = -1;
  int lastInput = -1;
  for (int port = 0; port < kPorts && FirstLine(port) < GetNumIOLines(); ++port) {
    if (Sig(*this, port) == 0) continue;
    if (IsPortType(port, 'O'))
      lastOutput = port;
    else if (IsPortType(port, 'I'))
      lastInput = port;
  }
  // The free lines of the used ports that a signal may move to.
  const auto freeUpTo = [this](int lastPort, char letter) {
    int sum = 0;
    for (int port = lastPort; port >= 0; --port)
      if (IsPortType(port, letter) && Utc(*this, port) == 0) sum += Free(*this, port);
    return sum;
  };
  // Less than a port's worth free on either side: nothing to gain.
  if (freeUpTo(lastOutput, 'O') < kLinesPerPort && freeUpTo(lastInput, 'I') < kLinesPerPort) return;
  Compact248();
}
