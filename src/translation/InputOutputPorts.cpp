// The port, card and line items of CTInputOutput and its two services: the
// conditioning-symbol lookup and the emulator's "[I/O]" text.
#include <algorithm>
#include <optional>
#include <vector>

#include "conditioning/Compile.h"
#include "datamodel/ConfigGeneral.h"
#include "datamodel/Phase.h"
#include "datamodel/Phases.h"
#include "datamodel/SiteData.h"
#include "facilities/DFMGroup.h"
#include "facilities/GroupDFM.h"
#include "facilities/InputsOutputs.h"
#include "foundation/StringTable.h"
#include "translation/InputOutput.h"
#include "translation/Phase.h"
#include "translation/Translate.h"
#include "translation/TranslationQueries.h"

namespace {

constexpr int kScreensNotVisited =
    41544;  // "facility configured but the screen(s) has/have not been visited during Edit"
constexpr int kNoIoData = 41546;      // "Error reading Input / Output data object "
constexpr int kUnknownInput = 41547;  // "Input Name %s does not exist in Input Output object"
constexpr int kTooManyUD = 41553;     // "Too many UD units specified (Maximum of 8) "
constexpr int kExtensionTimes =
    41585;  // "Data has been entered ( i.e. extension time(s) ) on one or more inputs."
constexpr int kNotSupported =
    41586;  // "This facility however, is not supported on the Selected Firmware/Issue. Data not translated."
constexpr int kNotRequiredOld = 41608;  // "A Signal  Has been Specified as NOT REQUIRED on the IO Screen."
constexpr int kNotRequired = 41611;     // "- One or More Signals  Have been Specified as NOT REQUIRED ..."
constexpr int kOneBoardOnly =
    41624;  // "Only 1 I/O board is allowed with Tarvo or Kelmo Controller hardware. ..."
constexpr int kBoardBitDropped = 92800;  // "... card %d has no bit in a one-byte item 352 ..." (ours)
constexpr int kKelmoElvFirstCard = 40666;
constexpr int kKelmoElvSerialCards = 40668;
constexpr int kKelmoElvBackplanes = 40669;
constexpr int kKelmoElvUnknownCard = 40670;

constexpr int kLinesPerPort = 8;
constexpr int kMinUsedPorts = 12;
constexpr int kDFMGroups = 8;
constexpr int kDFMTimeSets = 4;
constexpr int kNameBytes = 8;
constexpr int kCardTypeBytes = 16;
constexpr int kMaxUDLines = 8;
// The boards of the 96-line controllers.
constexpr int kBoards96 = 3;
// The word of item 515 before KX513 issue 1, with and without an external SDE/SA assessor.
constexpr std::uint16_t kPortDirectionsExternalSde = 0xC30;
constexpr std::uint16_t kPortDirections = 0xB30;
// The port function codes of item 516.
constexpr std::uint8_t kUnusedPortCode = 25;
constexpr std::uint8_t kFirstSerialPortCode = 26;
constexpr int kSerialCodeStep = 6;

const CDConfigGeneral* General() { return CDConfigGeneral::GetPointer(); }

bool FromKX513() { return FirmwareAtLeast(CDConfigGeneral::kPartKX513, 1); }

bool ExternalSdeAssessor() {
  const CDSiteData* site = CDSiteData::GetPointer();
  return site && site->IsSdeSaReqd(1) != 0;
}

// The I/O data, or null after error 41546 of the item.
const CDInputsOutputs* IoOrReport(unsigned itemId) {
  const CDInputsOutputs* io = CDInputsOutputs::GetPointer();
  if (!io) CTTranslate::ReportError(itemId, CTTranslate::kNoSubject, kNoIoData);
  return io;
}

// Every line of the I/O data in order, with its index, while the line lies
// below the limit; false (nothing more visited) at a missing line when
// missing lines fail the item.
template <class Visit>
bool ForEachLine(const CDInputsOutputs& io, int limit, bool missingFails, Visit visit) {
  const int lines = std::min(io.GetNumIOLines(), limit);
  for (int i = 0; i < lines; ++i) {
    const CDInOut* line = io.GetIOLine(i);
    if (!line) {
      if (missingFails) return false;
      continue;
    }
    visit(i, *line);
  }
  return true;
}

std::uint8_t LineBit(int i) { return static_cast<std::uint8_t>(1u << (i % kLinesPerPort)); }

// A line by its name, or by its number when it has none, for the error lines.
QString LineName(int i, const CDInOut& line) {
  return line.GetName().isEmpty() ? QString::number(i) : line.GetName();
}

// The line's fault monitoring group, one of 0 to 7; nothing for no group
// (255), and nothing after the item's error line for a number past the
// groups (only from a hand-edited file), which has no bit and no group.
std::optional<int> DfmGroup(unsigned itemId, const QString& lineName, const CDInOut& line) {
  const int group = line.GetDFMGroup();
  if (CDInOut::kDfmGroupRange.Contains(group)) return group;
  if (!CDInOut::kDfmGroupRange.IsNone(group))
    CTCommon::Sendable(CTCommon::ItemLine(itemId, lineName), group, CDInOut::kDfmGroupRange.low,
                       CDInOut::kDfmGroupRange.high);
  return std::nullopt;
}

// One byte per port in use, bit i mod 8 of byte i div 8 set for every line
// the test holds for, over bytes that start as `fill`; empty with 41546
// without the I/O data or a line.
template <class Test>
ByteArray& LineMask(ByteArray& bytes, unsigned itemId, std::uint8_t fill, bool set, Test test) {
  bytes.clear();
  const CDInputsOutputs* io = IoOrReport(itemId);
  if (!io) return bytes;
  const int ports = CTInputOutput::GetNumUsedPorts();
  bytes.assign(ports, fill);
  const bool whole = ForEachLine(*io, ports * kLinesPerPort, true, [&](int i, const CDInOut& line) {
    if (!test(line)) return;
    if (set)
      bytes[i / kLinesPerPort] |= LineBit(i);
    else
      bytes[i / kLinesPerPort] &= static_cast<std::uint8_t>(~LineBit(i));
  });
  if (!whole) {
    bytes.clear();
    CTTranslate::ReportError(itemId, CTTranslate::kNoSubject, kNoIoData);
  }
  return bytes;
}

}  // namespace

// ---------------------------------------------------------------- ports

int CTInputOutput::GetNumUsedPorts() {
  const CDInputsOutputs* io = CDInputsOutputs::GetPointer();
  if (!io) return kMinUsedPorts;
  return std::max(kMinUsedPorts, io->GetNumPortsInUse());
}

bool CTInputOutput::IsDFMUsed() {
  const CDInputsOutputs* io = CDInputsOutputs::GetPointer();
  if (!io) return false;
  for (int i = 0; i < io->GetNumIOLines(); ++i)
    if (const CDInOut* line = io->GetIOLine(i); line && line->GetDfmLetter() != 'N') return true;
  return false;
}

ByteArray& CTInputOutput::GetandSetNumPorts(unsigned /*itemId*/) {
  const CDConfigGeneral* general = General();
  const bool fixed = !FromKX513() || (general && general->IsKelmoNotElv());
  m_bytes = {static_cast<std::uint8_t>(fixed ? kMinUsedPorts : GetNumUsedPorts())};
  return m_bytes;
}

UIntArray& CTInputOutput::GetandSetOutputPorts(unsigned itemId) {
  m_dwords.clear();
  const CDInputsOutputs* io = IoOrReport(itemId);
  if (!io) return m_dwords;
  std::uint32_t ports = 0;
  const int count = std::min(CDInputsOutputs::GetNumPorts(), 32);
  for (int n = 0; n < count; ++n)
    if (const CDInOut* line = io->GetIOLine(n * kLinesPerPort); line && line->IsType('O'))
      ports |= std::uint32_t{1} << n;
  m_dwords = {ports};
  return m_dwords;
}

WordArray& CTInputOutput::GetandSetPortDirections(unsigned /*itemId*/) {
  m_words = {ExternalSdeAssessor() ? kPortDirectionsExternalSde : kPortDirections};
  return m_words;
}

ByteArray& CTInputOutput::GetandSetPortFunctions(unsigned /*itemId*/) {
  static constexpr std::uint8_t kRaskKelmo[] = {0, 1, 19, 20, 5, 6, 3, 4, 9, 10, 7, 2};
  static constexpr std::uint8_t kMurvExternalSde[] = {0, 1, 3, 4, 5, 6, 15, 16, 17, 18, 13, 2};
  static constexpr std::uint8_t kMurv[] = {0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 2};
  m_bytes.clear();
  const CDConfigGeneral* general = General();
  if (general && (general->IsRask() || general->IsKelmoNotElv())) {
    m_bytes.assign(std::begin(kRaskKelmo), std::end(kRaskKelmo));
  } else if (CDInputsOutputs::Is248LineHardware()) {
    m_bytes.assign(CDInputsOutputs::GetNumPorts(), kUnusedPortCode);
    std::size_t port = 0;
    int serial = 0;
    auto put = [&](std::uint8_t code) {
      if (port < m_bytes.size()) m_bytes[port++] = code;
    };
    const CDInputsOutputs* io = CDInputsOutputs::GetPointer();
    for (const CCardInfo& card : io ? io->m_cards.Cards() : std::vector<CCardInfo>{}) {
      const auto base = static_cast<std::uint8_t>(kFirstSerialPortCode + kSerialCodeStep * serial);
      switch (card.GetType()) {
        case CCardInfo::kSerial24_4:
          for (int offset : {0, 1, 2, 4}) put(static_cast<std::uint8_t>(base + offset));
          ++serial;
          break;
        case CCardInfo::kSerial24_16:
          for (int offset : {0, 1, 2, 4, 5}) put(static_cast<std::uint8_t>(base + offset));
          ++serial;
          break;
        case CCardInfo::kBackplane16_0:
          for (int offset : {0, 1}) put(static_cast<std::uint8_t>(base + offset));
          ++serial;
          break;
        case CCardInfo::kSerial24_0:
          for (int offset : {0, 1, 2}) put(static_cast<std::uint8_t>(base + offset));
          ++serial;
          break;
        case CCardInfo::kExternalSde32_0:
          for (std::uint8_t code : {15, 16, 17, 18}) put(code);
          break;
        default: put(kUnusedPortCode); break;
      }
    }
  } else if (ExternalSdeAssessor()) {
    m_bytes.assign(std::begin(kMurvExternalSde), std::end(kMurvExternalSde));
  } else {
    m_bytes.assign(std::begin(kMurv), std::end(kMurv));
  }
  m_bytes.resize(std::min<std::size_t>(m_bytes.size(), GetNumUsedPorts()));
  return m_bytes;
}

ByteArray& CTInputOutput::GetandSetLastLine(unsigned /*itemId*/) {
  m_bytes.clear();
  if (FromKX513()) m_bytes = {static_cast<std::uint8_t>(kLinesPerPort * GetNumUsedPorts() - 1), 0};
  return m_bytes;
}

ByteArray& CTInputOutput::GetandSetLastPort(unsigned /*itemId*/) {
  m_bytes.clear();
  if (FromKX513()) m_bytes = {static_cast<std::uint8_t>(GetNumUsedPorts() - 1), 0};
  return m_bytes;
}

// ---------------------------------------------------------------- cards

ByteArray& CTInputOutput::GetandSetCardTypes(unsigned itemId) {
  m_bytes.clear();
  if (!CDInputsOutputs::Is248LineHardware()) return m_bytes;
  const CDInputsOutputs* io = IoOrReport(itemId);
  if (!io) return m_bytes;
  const bool newFirmware = FirmwareAtLeast(CDConfigGeneral::kPart47514, 1);
  m_bytes.assign(kCardTypeBytes, 0xFF);
  const CCardIOConfig& cards = io->m_cards;
  for (int i = 0; i < cards.GetSize(); ++i) {
    const std::uint8_t number = cards.GetIOCardNumber(i);
    if (number >= kCardTypeBytes) continue;
    if (newFirmware && cards.CountCardLines(i, false) == 0) continue;
    const std::uint32_t type = cards.GetAt(i).GetType();
    const bool asSerial24_4 = type == CCardInfo::kSerial24_0 || (type == CCardInfo::kSerial24_16 &&
                                                                 !newFirmware && cards.CanDowngradeTo24_4(i));
    m_bytes[number] = static_cast<std::uint8_t>(asSerial24_4 ? CCardInfo::kSerial24_4 : type);
  }
  return m_bytes;
}

ByteArray& CTInputOutput::GetandSetIOBoards(unsigned itemId) {
  m_bytes.clear();
  const CDInputsOutputs* io = IoOrReport(itemId);
  if (!io) return m_bytes;
  m_bytes.assign(GetNumUsedPorts() > kMinUsedPorts ? 2 : 1, 0);
  const CDConfigGeneral* general = General();
  if (CDInputsOutputs::Is248LineHardware()) {
    const int boards = io->GetNumIOBoardsRequired();
    for (int i = 0; i < boards; ++i) {
      if (!io->IsIOBoardRequired(i)) continue;
      const std::uint8_t number = io->m_cards.GetIOCardNumber(i);
      if (number == CDInputsOutputs::kNone) continue;
      if (number / 8u >= m_bytes.size()) {
        // The item has no byte for this card's bit: the controller would miss it silently.
        CTTranslate::AddWarningText(StringTable::Instance().Format(kBoardBitDropped, {int(number)}));
        continue;
      }
      m_bytes[number / 8] |= static_cast<std::uint8_t>(1u << (number % 8));
    }
  } else {
    // Every board is asked: a used board after an unused one counts too.
    const bool oneBoardOnly = general && (general->IsRask() || general->IsKelmoNotElv());
    int used = 0;
    for (int i = 0; i < kBoards96; ++i) {
      if (!io->IsIOBoardRequired(i)) continue;
      m_bytes[0] |= static_cast<std::uint8_t>(1u << i);
      if (oneBoardOnly && used++ > 0) CTTranslate::AddWarningText(LoadText(kOneBoardOnly));
    }
  }
  if (general && general->IsKelmoElv() && !CheckKelmoElvCards()) m_bytes.clear();
  return m_bytes;
}

bool CTInputOutput::CheckKelmoElvCards() {
  const CDInputsOutputs* io = CDInputsOutputs::GetPointer();
  if (!io) {
    CTTranslate::AddErrorText(LoadText(kNoIoData));
    return false;
  }
  const CCardIOConfig& cards = io->m_cards;
  bool ok = true;
  auto fail = [&ok](int messageId) {
    CTTranslate::AddErrorText(LoadText(messageId));
    ok = false;
  };
  if (cards.IsEmpty() || cards.GetAt(0).GetType() != CCardInfo::kSerial24_4) fail(kKelmoElvFirstCard);
  int serialCards = 0;
  int backplanes = 0;
  for (int i = 1; i < cards.GetSize(); ++i) {
    if (cards.GetNumUsedOrNamedLines(i) == 0) continue;
    const CCardInfo& card = cards.GetAt(i);
    if (card.IsOfType(CCardInfo::kAnySerialCard)) {
      ++serialCards;
    } else if (card.GetType() == CCardInfo::kBackplane16_0) {
      ++backplanes;
    } else {
      fail(kKelmoElvUnknownCard);
      break;
    }
  }
  if (serialCards > 1) fail(kKelmoElvSerialCards);
  if (backplanes >= 3) fail(kKelmoElvBackplanes);
  return ok;
}

// ---------------------------------------------------------------- lines

ByteArray& CTInputOutput::GetandSetInvertedLines(unsigned itemId) {
  return LineMask(m_bytes, itemId, 0, true, [](const CDInOut& line) { return line.GetInv() != 0; });
}

ByteArray& CTInputOutput::GetandSetUDLines(unsigned itemId) {
  m_bytes.clear();
  const CDInputsOutputs* io = IoOrReport(itemId);
  if (!io) return m_bytes;
  bool tooMany = false;
  const bool whole = ForEachLine(*io, io->GetNumIOLines(), true, [&](int i, const CDInOut& line) {
    if (line.GetUDSet() == 0 || tooMany) return;
    if (m_bytes.size() == kMaxUDLines)
      tooMany = true;
    else
      m_bytes.push_back(static_cast<std::uint8_t>(i));
  });
  if (!whole) {
    m_bytes.clear();
    CTTranslate::ReportError(itemId, CTTranslate::kNoSubject, kNoIoData);
  } else if (tooMany) {
    m_bytes.clear();
    CTTranslate::ReportError(itemId, CTTranslate::kNoSubject, kTooManyUD);
  }
  return m_bytes;
}

namespace {

// The faults the Inputs and Outputs screen finds in a line's detector fault
// monitoring.
std::vector<int> DfmFaultsOf(const CDInOut& line) {
  return CDInOut::DfmFaults(QString(QLatin1Char(line.GetDFM())), line.GetDFMGroup());
}

}  // namespace

ByteArray& CTInputOutput::GetandSetDFMLines(unsigned itemId) {
  // Monitoring the screen refuses is an error line in its words, naming the
  // line and its bit, and the line is not sent as monitored.
  if (const CDInputsOutputs* io = CDInputsOutputs::GetPointer()) {
    ForEachLine(*io, GetNumUsedPorts() * kLinesPerPort, false, [itemId](int i, const CDInOut& line) {
      for (int fault : DfmFaultsOf(line))
        CTTranslate::AddErrorText(CTCommon::ItemLine(itemId, LineName(i, line)) + QStringLiteral(" - ") +
                                  StringTable::Instance().Format(fault, {i % kLinesPerPort}).trimmed());
    });
  }
  return LineMask(m_bytes, itemId, 0xFF, false, [](const CDInOut& line) {
    return line.GetDfmLetter() != 'N' && !line.GetName().isEmpty() && DfmFaultsOf(line).empty();
  });
}

ByteArray& CTInputOutput::GetandSetDFMTypeMasks(unsigned itemId, int kind) {
  m_bytes.clear();
  if (!IsDFMUsed()) return m_bytes;
  if (kind == 0)
    return LineMask(m_bytes, itemId, 0xFF, false,
                    [](const CDInOut& line) { return line.GetDfmLetter() == 'I'; });
  return LineMask(m_bytes, itemId, 0, true, [](const CDInOut& line) { return line.GetDfmLetter() == 'A'; });
}

ByteArray& CTInputOutput::GetandSetDFMGroupPortMasks(unsigned itemId) {
  m_bytes.clear();
  if (FromKX513() || !IsDFMUsed()) return m_bytes;
  const CDInputsOutputs* io = IoOrReport(itemId);
  if (!io) return m_bytes;
  const int ports = CDInputsOutputs::GetNumPorts();
  m_bytes.assign(kDFMGroups * ports, 0);
  const bool whole = ForEachLine(*io, ports * kLinesPerPort, true, [&](int i, const CDInOut& line) {
    if (const std::optional<int> group = DfmGroup(itemId, LineName(i, line), line))
      m_bytes[std::size_t(*group * ports + i / kLinesPerPort)] |= LineBit(i);
  });
  if (!whole) {
    m_bytes.clear();
    CTTranslate::ReportError(itemId, CTTranslate::kNoSubject, kNoIoData);
  }
  return m_bytes;
}

ByteArray& CTInputOutput::GetandSetLineDFMGroups(unsigned itemId) {
  m_bytes.clear();
  if (!FromKX513() || !IsDFMUsed()) return m_bytes;
  const CDInputsOutputs* io = IoOrReport(itemId);
  if (!io) return m_bytes;
  const int ports = CDInputsOutputs::GetNumPorts();
  m_bytes.assign(kDFMGroups * ports, 0xFF);
  const bool whole = ForEachLine(*io, int(m_bytes.size()), true, [&](int i, const CDInOut& line) {
    // 255 (no group) stays; a number past the groups is an error line.
    if (const std::optional<int> group = DfmGroup(itemId, LineName(i, line), line))
      m_bytes[std::size_t(i)] = static_cast<std::uint8_t>(*group);
  });
  if (!whole) {
    m_bytes.clear();
    CTTranslate::ReportError(itemId, CTTranslate::kNoSubject, kNoIoData);
  }
  return m_bytes;
}

ByteArray& CTInputOutput::GetandSetDFMGroupTimes(unsigned itemId, int kind) {
  m_bytes.clear();
  if (!IsDFMUsed()) return m_bytes;
  for (int g = 0; g < kDFMGroups; ++g) {
    const CDDFMGroup* group = CDDFMGroup::GetAt(g);
    if (!group) {
      CTTranslate::ReportWarning(itemId, CTTranslate::kNoSubject, kScreensNotVisited);
      break;
    }
    for (int k = 0; k < kDFMTimeSets; ++k)
      m_bytes.push_back(kind == 0 ? group->GetActiveTime(k) : group->GetInactiveTime(k));
  }
  return m_bytes;
}

ByteArray& CTInputOutput::GetandSetHandsetDFMLimits(unsigned itemId, int kind) {
  m_bytes.clear();
  if (!IsDFMUsed()) return m_bytes;
  const CDGroupDFM* limits = CDGroupDFM::GetPointer();
  if (!limits) {
    CTTranslate::ReportWarning(itemId, CTTranslate::kNoSubject, kScreensNotVisited);
    return m_bytes;
  }
  if (kind == 0)
    m_bytes = {limits->GetHSetMaxAct(), limits->GetHSetMinAct()};
  else
    m_bytes = {limits->GetHSetMaxInact(), limits->GetHSetMinInact()};
  // A minimum above its maximum, which the DFM Group Timings screen refuses,
  // is one line naming both limits and a 0 byte.
  if (!CDGroupDFM::LimitsInOrder(m_bytes[1], m_bytes[0])) {
    CTCommon::ReportCrossedLimits(CTCommon::ItemLimit(itemId, false), m_bytes[1], m_bytes[0]);
    m_bytes[1] = 0;
  }
  return m_bytes;
}

ByteArray& CTInputOutput::GetandSetPedDemandDFMGroups(unsigned itemId) {
  static constexpr std::uint8_t kPedestrian = 1;
  static constexpr std::uint8_t kPelicanPedestrian = 4;
  static constexpr int kVAInputs = 4;
  m_bytes.clear();
  if (!IsDFMUsed()) return m_bytes;
  const CDInputsOutputs* io = IoOrReport(itemId);
  if (!io) return m_bytes;
  CTPhase* phases = CTPhase::GetInstance();
  if (!phases) return m_bytes;
  const ByteArray categories = phases->GetPhaseData(CTPhase::kSequenceType, itemId, 0);
  std::uint8_t groups = 0;
  for (std::size_t p = 0; p < categories.size(); ++p) {
    if (categories[p] != kPedestrian && categories[p] != kPelicanPedestrian) continue;
    GetDemExtInputNames(itemId, int(p), 0);
    for (int k = 0; k < kVAInputs; ++k) {
      const QString& name = m_slots[k].name;
      if (name.isEmpty()) continue;
      const CDInOut* line = io->FindIOLine(name);
      if (!line) {
        CTTranslate::AddErrorText(StringTable::Instance().Format(kUnknownInput, {name}));
        continue;
      }
      if (line->GetDfmLetter() == 'N') continue;
      if (const std::optional<int> group = DfmGroup(itemId, name, *line))
        groups |= static_cast<std::uint8_t>(1u << *group);
    }
  }
  m_bytes = {groups};
  return m_bytes;
}

ByteArray& CTInputOutput::GetandSetExtensionTimes(unsigned itemId) {
  m_bytes.clear();
  const CDInputsOutputs* io = IoOrReport(itemId);
  if (!io) return m_bytes;
  // Older firmware takes no extension times: they are only warned of, never packed.
  const bool supported = FirmwareAtLeast(CDConfigGeneral::kPartKX512, 5);
  ByteArray codes(kLinesPerPort * GetNumUsedPorts(), 0);
  bool any = false;
  ForEachLine(*io, int(codes.size()), false, [&](int i, const CDInOut& line) {
    if (line.GetExtTimeInc() == 0 && line.GetExtTimeDec() == 0) return;
    any = true;
    if (!supported) return;
    const QString name = line.GetName().isEmpty() ? QString::number(i) : line.GetName();
    codes[i] = EncodeTime(ItemLine(itemId, name), line.GetExtTimeInc(), line.GetExtTimeDec()).value_or(0);
  });
  if (supported) {
    if (any) m_bytes = std::move(codes);
  } else if (any) {
    CTTranslate::ReportWarning(itemId, CTTranslate::kNoSubject, kExtensionTimes);
    CTTranslate::AddWarningText(LoadText(kNotSupported));
  }
  return m_bytes;
}

ByteArray& CTInputOutput::GetandSetRequiredLines(unsigned itemId) {
  m_bytes.clear();
  const CDInputsOutputs* io = IoOrReport(itemId);
  if (!io) return m_bytes;
  ByteArray lines(kLinesPerPort * GetNumUsedPorts(), 0xFF);
  bool namedNotRequired = false;
  ForEachLine(*io, int(lines.size()), false, [&](int i, const CDInOut& line) {
    if (line.GetRequired() != 0)
      lines[i] = static_cast<std::uint8_t>(i);
    else if (!line.GetName().isEmpty())
      namedNotRequired = true;
  });
  if (FirmwareAtLeast(CDConfigGeneral::kPartKX512, 6)) {
    m_bytes = std::move(lines);
    if (namedNotRequired) CTTranslate::ReportWarning(itemId, CTTranslate::kNoSubject, kNotRequired);
  } else if (namedNotRequired) {
    CTTranslate::ReportWarning(itemId, CTTranslate::kNoSubject, kNotRequiredOld);
    CTTranslate::AddWarningText(LoadText(kNotSupported));
  } else {
    m_bytes = std::move(lines);
  }
  return m_bytes;
}

ByteArray& CTInputOutput::GetandSetSignalNames(unsigned itemId) {
  m_bytes.clear();
  if (!FirmwareAtLeast(CDConfigGeneral::kPartKX512, 5)) return m_bytes;
  const CDInputsOutputs* io = IoOrReport(itemId);
  if (!io) return m_bytes;
  const int lines = kLinesPerPort * GetNumUsedPorts();
  m_bytes.assign(std::size_t(lines) * kNameBytes, 0);
  ForEachLine(*io, lines, false, [&](int i, const CDInOut& line) {
    const QString name = line.GetName();
    const int length = std::min<int>(int(name.size()), kNameBytes);
    // A character beyond a byte is an error line and the name stays blank, never its low bits.
    const std::optional<ByteArray> bytes = TextBytes(ItemLine(itemId, QString::number(i)), name.left(length));
    if (bytes) std::copy(bytes->begin(), bytes->end(), m_bytes.begin() + std::ptrdiff_t(i) * kNameBytes);
  });
  return m_bytes;
}

// ---------------------------------------------------------------- services

int CTInputOutput::GetSymbolAddress(const QString& name, int& address, int& mask) {
  if (!name.contains(u'*')) return 0;
  QString operand;
  if (name.contains(QLatin1String("*SCR")) && !name.contains(QLatin1String("*SCRT")))
    operand = QStringLiteral("SCRT") + name.mid(4);
  else if (!name.contains(QLatin1String("*RGH")))
    operand = name.mid(1);
  else
    operand = QStringLiteral("ROUGH") + name.mid(4);
  return CCCompile::LookupOperand(operand.toUpper(), &address, &mask);
}

QString CTInputOutput::GetSimulatorIOText() {
  QString text = QStringLiteral("[I/O]");
  const CDInputsOutputs* io = CDInputsOutputs::GetPointer();
  if (!io) return text;
  for (int i = 0; i < io->GetNumIOLines(); ++i) {
    if (i % kLinesPerPort == 0) text += QStringLiteral("\nPort : ");
    if (const CDInOut* line = io->GetIOLine(i)) text += u'"' + line->GetName() + QStringLiteral("\",");
  }
  return text;
}
