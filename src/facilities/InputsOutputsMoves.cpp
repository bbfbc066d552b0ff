// Moving signals between I/O lines without losing them: the I/O form's move,
// the moves of the placement rules, input pairs and partner lines of U/D
// signals, moves to and from the backplane, and the re-laying of every
// signal onto new hardware, which puts the old map back when a signal finds
// no line.
#include <memory>
#include <vector>

#include "datamodel/SdeSa.h"
#include "facilities/InputsOutputs.h"
#include "foundation/UiServices.h"

namespace {

constexpr int kLinesPerPort = 8;
constexpr int kUtcKind = 2;
constexpr int kSdeKind = 3;
constexpr int kUDPartnerKind = 9;
// The U/D lines a configuration may hold.
constexpr int kMaxUDLines = 8;
constexpr int kNoLineForSignalText =
    42053;  // "Port mapping has changed but it has not been possible to find another line for signal %s. ..."
constexpr int kRemapFailedText =
    42205;  // "Remap from backplane failed. The input may now need to be recreated."
constexpr int kNoLineToRemapText = 42206;  // "Unable to get line to remap. No action taken."

bool IsSerialCard(std::uint32_t type) {
  return type == CCardInfo::kSerial24_4 || type == CCardInfo::kSerial24_16 || type == CCardInfo::kSerial24_0;
}

bool IsBackplaneCard(std::uint32_t type) { return type == CCardInfo::kBackplane16_0; }

bool IsUDLineOrPartner(const CDInOut& line) { return line.GetUDSet() != 0 || line.IsUsedAs(kUDPartnerKind); }

}  // namespace

// ---------------------------------------------------------------- single moves

bool CDInputsOutputs::MoveChecked(int from, int to, bool backplaneTest, bool utcTests, bool overwrite) {
  CDInOut* source = GetIOLine(from);
  CDInOut* target = GetIOLine(to);
  if (!source || !target || source->GetType() != target->GetType()) return false;
  if (from == to) return true;
  if (backplaneTest && Is248LineHardware() &&
      IsBackplaneCard(source->GetCardType()) != IsBackplaneCard(target->GetCardType()))
    return false;
  if ((utcTests && source->IsUsedAs(kUtcKind)) || IsUDLineOrPartner(*source) ||
      IsExternalAssessorLine(*source))
    return false;
  if ((utcTests && target->IsUsedAs(kUtcKind)) || target->IsUsedAs(kSdeKind) || IsUDLineOrPartner(*target) ||
      !target->IsAvailable())
    return false;
  if (!overwrite && !IsFreeLine(target) && !MoveAside(to, from, from)) return false;
  target->CopyUsageFrom(*source);
  source->Clear();
  return true;
}

std::uint8_t CDInputsOutputs::MoveLine(int from, int to) {
  return MoveChecked(from, to, true, true, false) ? kDone : kRefused;
}

std::uint8_t CDInputsOutputs::MoveSignalTo(int from, int to, bool overwrite) {
  return MoveChecked(from, to, false, false, overwrite) ? kDone : kRefused;
}

// ---------------------------------------------------------------- U/D pairs

std::uint8_t CDInputsOutputs::VacateInputPair(int avoid, std::uint32_t cardKind) {
  std::uint8_t first = FindFreeInputPair(0, GetNumIOLines() - 1, cardKind);
  if (first == kNone) {
    const auto fits = [&](int n) {
      const CDInOut* line = GetIOLine(n);
      return line && line->IsAvailable() && line->IsType('I') &&
             IsCardTypeSuitable(line->GetCardType(), cardKind) && !line->IsUsedAs(kUtcKind) &&
             !line->IsUsedAs(kSdeKind) && !IsUDLineOrPartner(*line);
    };
    for (int j = 0; j + 1 < GetNumIOLines() && first == kNone; ++j) {
      if (j % kLinesPerPort == kLinesPerPort - 1) continue;
      const bool nearAvoided = j + 1 >= avoid - 3 && j <= avoid + 1;
      if (!nearAvoided && fits(j) && fits(j + 1)) first = static_cast<std::uint8_t>(j);
    }
    if (first == kNone) return kNone;
  }
  // The signals there give way, never onto the pair itself.
  for (int n = first; n <= first + 1; ++n)
    if (!IsFreeLine(m_lines[n].get()) && !MoveAside(n, first, first + 1)) return kNone;
  return first;
}

std::uint8_t CDInputsOutputs::MoveUDPairAside(int line) {
  const CDInOut* given = GetIOLine(line);
  if (!given) return kNone;
  const int start = given->IsUsedAs(kUDPartnerKind) ? line - 1 : line;
  CDInOut* ud = GetIOLine(start);
  CDInOut* partner = GetIOLine(start + 1);
  if (!ud || !partner) return kNone;
  const std::uint8_t j = VacateInputPair(start, ud->GetCardType());
  if (j == kNone) return kNone;
  m_lines[j]->CopyUsageFrom(*ud);
  m_lines[j + 1]->CopyUsageFrom(*partner);
  ud->Clear();
  partner->Clear();
  return j;
}

std::uint8_t CDInputsOutputs::SetUDPair(int n, bool on) {
  CDInOut* line = GetIOLine(n);
  if (!line) return kRefused;
  const QString partnerName = line->GetName() + u'u';
  if (!on) {
    if (line->GetUDSet() != 0 && m_udCount > 0) --m_udCount;
    line->SetUDSet(0);
    CDInOut* partner = FindIOLine(partnerName);
    if (!partner) return kRefused;
    partner->Clear();
    return kDone;
  }
  // Asked again for a pair that is made: nothing to do.
  const std::uint8_t carrier = FindIOLineIndex(partnerName);
  if (carrier != kNone) return carrier == n + 1 ? kDone : kRefused;
  if (m_udCount >= kMaxUDLines || line->IsUsedAs(kUDPartnerKind) || line->GetUDSet() != 0 ||
      IsExternalAssessorLine(*line) || !line->IsType('I'))
    return kRefused;
  CDInOut* next = GetIOLine(n + 1);
  if (!next || !next->IsAvailable()) return kRefused;
  if (!IsFreeLine(next)) {
    if (next->IsUsedAs(kSdeKind) || next->IsUsedAs(kUtcKind)) return kRefused;
    const bool moved =
        IsUDLineOrPartner(*next) ? MoveUDPairAside(n + 1) != kNone : MoveAside(n + 1, n, n + 1);
    if (!moved) return kRefused;
  }
  next->SetName(partnerName);
  next->AddUsageBits(kUDPartnerKind, std::uint64_t(m_udCount) + 1);
  next->SetRequired(1);
  next->SetBackplane(line->GetBackplane());
  line->SetUDSet(1);
  ++m_udCount;
  return kDone;
}

void CDInputsOutputs::CountUDLines() {
  m_udCount = 0;
  for (const auto& line : m_lines)
    if (line && line->GetUDSet() != 0) ++m_udCount;
}

// ---------------------------------------------------------------- backplane

std::uint8_t CDInputsOutputs::RemapLine(int n, int mode) {
  CDInOut* line = GetIOLine(n);
  if (mode == 2) {
    const std::uint8_t target = m_cards.FindFreeInputLine(CCardInfo::kBackplane16_0);
    if (!line || target == kNone) return kRefused;
    MoveIOLine(n, target);
    return kDone;
  }
  if (!line) {
    ShowUserMessage(kNoLineToRemapText, {}, MessageButtons::Ok, MessageIcon::Warning);
    return kRefused;
  }
  const CDInOut copy = *line;
  line->Clear();
  CDInOut* carrier = nullptr;
  if (ReAddSignal(copy) == kDone) carrier = FindIOLine(copy.GetName());
  if (copy.GetName().isEmpty() || !carrier) {
    // The signal stays where it was rather than being lost.
    line->CopyUsageFrom(copy);
    ShowUserMessage(kRemapFailedText, {}, MessageButtons::Ok, MessageIcon::Warning);
    return kRefused;
  }
  carrier->CopyUsageFrom(copy);
  return kDone;
}

// ---------------------------------------------------------------- new hardware

std::uint8_t CDInputsOutputs::ReMaptoHardware(int mode) {
  // The old map, whole, to put back when a signal finds no line.
  std::vector<CDInOut> old;
  old.reserve(m_lines.size());
  for (const auto& line : m_lines) {
    if (!line) {
      // Without a whole copy the map could not be put back: it stays as it is.
      ShowDeveloperText(QStringLiteral("Failed to Create ALL of I/O Array CDInputsOutputs::ReMaptoHardware"));
      return 0;
    }
    old.push_back(*line);
  }
  const CCardIOConfig oldCards = m_cards;
  const PortTable oldPorts = m_ports;
  const int oldCount = GetNumIOLines();

  SizeIOLines();
  BuildPortTable(mode);
  const int newCount = GetNumIOLines();
  const bool lines248 = Is248LineHardware();

  std::vector<int> queued;
  for (int k = 0; k < static_cast<int>(old.size()); ++k) {
    const CDInOut& q = old[k];
    CDInOut* now = GetIOLine(k);
    const bool serialBackplane = IsSerialCard(q.GetCardType()) && q.GetBackplane() != 0;
    const bool attention = q.IsUsed() || !q.GetName().isEmpty() ||
                           (lines248 && now && (q.GetCardType() != now->GetCardType() || serialBackplane));
    if (!attention) continue;
    if (!now) {
      queued.push_back(k);
      continue;
    }
    bool keep = true;
    if (q.GetType() != now->GetType() || q.GetCardType() != now->GetCardType() || !now->IsAvailable())
      keep = false;
    else if (oldCount != kLines248 && newCount != kLines248)
      keep = true;
    else if (now->IsUsedAs(kUtcKind) && !now->IsUsedAs(kSdeKind))
      keep = false;
    else if (now->IsUsedAs(kSdeKind))
      keep = now->GetBackplane() != 0 || IsBackplaneCard(now->GetCardType());
    else
      keep = !(lines248 && serialBackplane);
    if (keep) continue;
    now->Clear();
    queued.push_back(k);
  }

  // The pairs that stayed; the re-placed ones count again as they are made.
  CountUDLines();
  bool restore = false;
  for (int k : queued) {
    const CDInOut& q = old[k];
    CDInOut* carrier = nullptr;
    if (q.GetName().isEmpty()) {
      // Nothing names the line: an unused one is simply left empty, a used
      // one takes the first free line of its letter.
      if (!q.IsUsed()) continue;
      carrier = FindFreeLineOfType(q.GetType(), CCardInfo::kAnySerialCard);
    } else {
      ReAddSignal(q);
      carrier = FindIOLine(q.GetName());
    }
    if (!carrier) {
      ShowUserMessage(kNoLineForSignalText, {q.GetName()});
      restore = true;
      continue;
    }
    carrier->CopyUsageFrom(q);
    if (carrier->GetBackplane() != 0 && !IsBackplaneCard(carrier->GetCardType()))
      for (int n = 0; n < GetNumIOLines(); ++n)
        if (m_lines[n].get() == carrier) RemapLine(n, 2);
  }

  if (restore) {
    // The line objects that exist in both maps stay the same objects.
    m_lines.resize(old.size());
    for (std::size_t k = 0; k < old.size(); ++k) {
      if (m_lines[k])
        *m_lines[k] = old[k];
      else
        m_lines[k] = std::make_unique<CDInOut>(old[k]);
    }
    m_cards = oldCards;
    m_ports = oldPorts;
  }
  CountUDLines();
  return restore ? 0 : 1;
}
