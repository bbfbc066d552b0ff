// The UTC interface items of CTUtcMova: where each UTC control and reply
// bit, target bit and special input lives, the UTC flags and times.
#include "translation/UtcMova.h"

#include <algorithm>

#include "datamodel/ConfigDocText.h"
#include "datamodel/ConfigGeneral.h"
#include "datamodel/SiteData.h"
#include "datamodel/Stream.h"
#include "datamodel/Streams.h"
#include "facilities/InOut.h"
#include "facilities/InputsOutputs.h"
#include "facilities/UTCGeneral.h"
#include "facilities/UTCSignals.h"
#include "foundation/StringTable.h"
#include "foundation/UiServices.h"
#include "translation/Defaults.h"
#include "translation/InputOutput.h"
#include "translation/Translate.h"

namespace {

constexpr int kNoDefaultsRecord =
    40678;  // "Item not found in QDF (Defaults) file therefore translated value may be incorrect."
constexpr int kScreensNotVisited =
    41544;  // "facility configured but the screen(s) has/have not been visited during Edit"
constexpr int kNoIoData = 41546;          // "Error reading Input / Output data object "
constexpr int kUnknownInput = 41547;      // "Input Name %s does not exist in Input Output object"
constexpr int kNotAControlBit = 41548;    // "Input Name %s does not exist in UTC Control Word"
constexpr int kNotAReplyBit = 41549;      // "Output Name %s does not exist in UTC Reply Word"
constexpr int kTimeNotConverted = 41540;  // "Error converting time"
constexpr int kTsAndRtcInput = 41568;     // "TS bit assigned on control word and non UTC sync input defined."
constexpr int kTcBitMissing =
    41571;  // "Controller is required to respond to a TC bit, ... no 'TC' bit found in IO."
constexpr int kTcBitUnwanted =
    41572;  // "Controller NOT required to respond to a TC bit, ... IO Port %d, Bit %d. "
constexpr int kNotOnFirmware =
    41586;  // "This facility however, is not supported on the Selected Firmware/Issue. ..."
constexpr int kStreamPvInput =
    41605;                         // "A Stand Alone Input PV or PV1 has been configured for this Stream %d"
constexpr int kNamesInIo = 42283;  // "The following UTC Control/Reply word(s) were found in IO. ..."
constexpr int kNamesNotInIo = 42284;  // "The following UTC Control/Reply word(s) were not found in IO or ..."
constexpr int kControlWordsOf = 92936;  // Ours: "%s, control words"
constexpr int kReplyWordsOf = 92937;    // Ours: "%s, reply words"

constexpr int kBitsPerWord = CDUTCSignals::kBitsPerWord;
// Item 733's RTC input line: the input image base of the firmware.
constexpr std::uint16_t kInputBaseKX513 = 645;
constexpr std::uint16_t kInputBaseOld = 12;
// A time field of "XX" is sent as the letter X.
constexpr std::uint8_t kAnyTimeField = 'X';

const QString kLineEnd = QStringLiteral("\r\n");

const CDSiteData* Site() { return CDSiteData::GetPointer(); }

// The words in use of each kind: none of a count the site's UTC interface
// does not take (the items that send the counts give its error line).
int ControlWordsInUse(const CDUTCGeneral& general) { return general.ControlWordsInUse(); }
int ReplyWordsInUse(const CDUTCGeneral& general) { return general.ReplyWordsInUse(); }

// The stage bit lists (the kinds of ListName).
constexpr int kFBits = 0;
constexpr int kSDBits = 2;

QString ListName(const CDUTCSignals& utcSignals, int kind, int i) {
  switch (kind) {
    case kFBits: return utcSignals.GetFBitName(i);
    case 1: return utcSignals.GetGBit(i);
    default: return utcSignals.GetSDBit(i);
  }
}

}  // namespace

// ---------------------------------------------------------------- shared

bool CTUtcMova::UtcOutstationApplies() {
  const CDSiteData* site = Site();
  return site && (site->GetIntegOTUReqd() || site->GetUTCReqd() || site->GetSerialUTCReqd() ||
                  site->GetFreestandingOTUReqd());
}

std::uint16_t CTUtcMova::UtcBase(unsigned itemId) {
  const CDSiteData* site = Site();
  std::size_t value = 0;
  if (site) {
    if (site->GetIntegOTUReqd())
      value = 1;
    else if (site->GetFreestandingOTUReqd())
      value = 0;
    else if (site->GetSerialUTCReqd())
      value = 2;
  }
  WordArray record;
  const CTDefaults* defaults = CTDefaults::GetInstance();
  // A record too short for the value chosen counts as no record.
  if (defaults && defaults->GetDefaultWords(itemId, record) && value < record.size()) return record[value];
  CTTranslate::ReportItemWarning(itemId, kNoDefaultsRecord);
  return 0;
}

const CDUTCGeneral* CTUtcMova::UtcGeneralOrWarn(unsigned itemId) {
  const CDUTCGeneral* general = CDUTCGeneral::GetPointer();
  if (!general) CTTranslate::ReportItemWarning(itemId, kScreensNotVisited);
  return general;
}

const CDUTCSignals* CTUtcMova::UtcSignalsOrWarn(unsigned itemId) {
  const CDUTCSignals* utcSignals = CDUTCSignals::GetPointer();
  if (!utcSignals) CTTranslate::ReportItemWarning(itemId, kScreensNotVisited);
  return utcSignals;
}

const CDInputsOutputs* CTUtcMova::IoOrReport(unsigned itemId) {
  const CDInputsOutputs* io = CDInputsOutputs::GetPointer();
  if (!io) CTTranslate::ReportError(itemId, CTTranslate::kNoSubject, kNoIoData);
  return io;
}

std::optional<CTUtcMova::BitItemData> CTUtcMova::BitItemDataOrReport(unsigned itemId) {
  const CDUTCSignals* utcSignals = UtcSignalsOrWarn(itemId);
  const CDUTCGeneral* general = utcSignals ? UtcGeneralOrWarn(itemId) : nullptr;
  if (!general) return std::nullopt;
  const CDInputsOutputs* io = IoOrReport(itemId);
  if (!io) return std::nullopt;
  return BitItemData{*utcSignals, *general, *io};
}

std::optional<CTUtcMova::BitAddress> CTUtcMova::FindUtcBit(unsigned itemId, const CDUTCSignals& utcSignals,
                                                           const CDUTCGeneral& general, const QString& name,
                                                           std::uint16_t base, bool replies) {
  if (name.isEmpty()) return std::nullopt;
  const auto address = [itemId, base](int word, int bit) -> std::optional<BitAddress> {
    const std::optional<std::uint16_t> at = AddressWord(GetItemIdDescription(itemId), base, word);
    if (!at) return std::nullopt;
    return BitAddress{static_cast<std::uint16_t>(1u << bit), *at};
  };
  for (int w = 0; w < ControlWordsInUse(general); ++w)
    for (int b = 0; b < kBitsPerWord; ++b)
      if (utcSignals.GetControlBitName(w, b) == name) return address(w, b);
  if (!replies) return std::nullopt;
  for (int w = 0; w < ReplyWordsInUse(general); ++w)
    for (int b = 0; b < kBitsPerWord; ++b)
      if (utcSignals.GetReplyBitName(w, b) == name) return address(w, b);
  return std::nullopt;
}

std::optional<CTUtcMova::BitAddress> CTUtcMova::FindLine(unsigned itemId, const CDInputsOutputs& io,
                                                         const QString& name, std::uint16_t base) {
  // An empty name would find a free line.
  if (name.isEmpty()) return std::nullopt;
  const CDInOut* line = io.FindIOLine(name);
  if (!line) return std::nullopt;
  const std::optional<std::uint16_t> at = AddressWord(GetItemIdDescription(itemId), base, line->GetPort());
  if (!at) return std::nullopt;
  return BitAddress{line->GetBitMask(), *at};
}

std::optional<CTUtcMova::BitAddress> CTUtcMova::FindSymbol(const QString& name) {
  const QString symbol = name.startsWith(u'#') ? name.mid(1) : name;
  int address = 0, mask = 0;
  if (!CTInputOutput::GetSymbolAddress(symbol, address, mask)) return std::nullopt;
  return BitAddress{static_cast<std::uint16_t>(mask), static_cast<std::uint16_t>(address)};
}

// ---------------------------------------------------------------- type, flags, control words

ByteArray& CTUtcMova::GetandSetUTCType(unsigned itemId) {
  m_bytes.clear();
  if (!UtcOutstationApplies()) return m_bytes;
  // A type past the two (only from a hand-edited file) is an error line and
  // an empty item.
  if (const CDUTCGeneral* general = UtcGeneralOrWarn(itemId);
      general && SendableIn(GetItemIdDescription(itemId), general->GetType(), CDUTCGeneral::kTypeRange))
    m_bytes = {static_cast<std::uint8_t>(general->GetType() + 1)};
  return m_bytes;
}

ByteArray& CTUtcMova::GetandSetUTCFlags(unsigned itemId) {
  m_bytes.clear();
  if (!UtcOutstationApplies()) return m_bytes;
  const CDUTCSignals* s = UtcSignalsOrWarn(itemId);
  if (!s) return m_bytes;
  const auto bit = [](std::uint8_t flag, int n) { return static_cast<std::uint8_t>(flag ? 1u << n : 0u); };
  m_bytes = {
      static_cast<std::uint8_t>(bit(s->m_noLampG1, 0) | bit(s->m_manSelG1, 2) | bit(s->m_manOpG1, 3) |
                                bit(s->m_notNormalG1, 5) | bit(s->m_remoteReconnectG1, 6)),
      static_cast<std::uint8_t>(bit(s->m_manSelRR, 2) | bit(s->m_manOpRR, 3) | bit(s->m_notNormalRR, 5) |
                                bit(s->m_remoteReconnectRR, 6)),
      bit(s->m_detFltDF, 4),
      0,
  };
  return m_bytes;
}

WordArray& CTUtcMova::GetandSetUTCControlWords(unsigned itemId) {
  m_words.clear();
  if (!UtcOutstationApplies()) return m_words;
  const CDUTCGeneral* general = UtcGeneralOrWarn(itemId);
  const CDUTCSignals* utcSignals = general ? UtcSignalsOrWarn(itemId) : nullptr;
  if (!utcSignals) return m_words;
  const CDInputsOutputs* io = IoOrReport(itemId);
  if (!io) return m_words;

  const bool freestanding = Site()->GetFreestandingOTUReqd() != 0;
  std::optional<std::uint16_t> base;
  // A free-standing OTU on a 248-line controller is addressed from the port
  // of its first UTC line.
  if (const CDConfigGeneral* config = CDConfigGeneral::GetPointer();
      freestanding && config && config->IsAnyVimboOrKelmoElvOrAnyPelko()) {
    for (int i = 0; i < io->GetNumIOLines() && !base; ++i)
      if (const CDInOut* line = io->GetIOLine(i); line && line->GetUsedUTC() != 0) base = line->GetPort();
  }
  if (!base) base = UtcBase(itemId);
  CheckWordCounts(itemId, *general);
  for (int w = 0; w < ControlWordsInUse(*general); ++w)
    m_words.insert(m_words.end(), {255, AddressWord(GetItemIdDescription(itemId), *base, w).value_or(0)});
  CheckControlWordNames(*utcSignals, *general, *io, freestanding);
  return m_words;
}

bool CTUtcMova::CheckWordCounts(unsigned itemId, const CDUTCGeneral& general) {
  const QString item = GetItemIdDescription(itemId);
  const bool control = SendableIn(StringTable::Instance().Format(kControlWordsOf, {item}),
                                  general.m_controlWords, CDUTCGeneral::SiteControlWordsRange());
  const bool reply = SendableIn(StringTable::Instance().Format(kReplyWordsOf, {item}), general.m_replyWords,
                                CDUTCGeneral::SiteReplyWordsRange());
  return control && reply;
}

// Without a free-standing OTU the UTC bits travel on control words, so no
// bit name may also be an I/O line; with one they travel on I/O lines, so
// every control bit must be an input and every reply bit an output.
void CTUtcMova::CheckControlWordNames(const CDUTCSignals& utcSignals, const CDUTCGeneral& general,
                                      const CDInputsOutputs& io, bool freestanding) const {
  QStringList listed;
  const auto check = [&](const QString& name, char wrongType) {
    if (name.isEmpty()) return;
    const CDInOut* line = io.FindIOLine(name);
    if (freestanding ? (!line || line->IsType(wrongType)) : line != nullptr) listed.append(name);
  };
  for (int w = 0; w < ControlWordsInUse(general); ++w)
    for (int b = 0; b < kBitsPerWord; ++b) check(utcSignals.GetControlBitName(w, b), 'O');
  for (int w = 0; w < ReplyWordsInUse(general); ++w)
    for (int b = 0; b < kBitsPerWord; ++b) check(utcSignals.GetReplyBitName(w, b), 'I');
  if (listed.isEmpty()) return;
  QString text = LoadText(freestanding ? kNamesNotInIo : kNamesInIo);
  for (const QString& name : listed) text += kLineEnd + name;
  CTTranslate::AddErrorText(text);
}

// ---------------------------------------------------------------- bit lists and targets

WordArray& CTUtcMova::GetandSetUTCbits(unsigned itemId, int kind) {
  m_words.clear();
  if (!UtcOutstationApplies()) return m_words;
  if (kind < 0 || kind > 2) {
    ShowDeveloperText(QStringLiteral("CTUtcMova::GetandSetUTCbits - Error Default switch case"));
    return m_words;
  }
  const std::optional<BitItemData> data = BitItemDataOrReport(itemId);
  if (!data) return m_words;
  const auto& [utcSignals, general, io] = *data;
  const std::uint16_t base = UtcBase(itemId);
  const bool byControlWord = IsUtcFacilityFitted(base);

  // Names that give no pair move the following pairs forward.
  WordArray words(2 * CDUTCSignals::kStages, 0);
  std::size_t next = 0;
  for (int i = 0; i < CDUTCSignals::kStages; ++i) {
    const QString name = ListName(utcSignals, kind, i);
    std::optional<BitAddress> found;
    if (name.isEmpty()) {
      found = BitAddress{};
    } else if (name.contains(u'*')) {
      found = FindSymbol(name);
    } else if (byControlWord) {
      found = FindUtcBit(itemId, utcSignals, general, name, base, true);
      if (!found) CTTranslate::ReportError(itemId, CTTranslate::kNoSubject, kNoIoData);
    } else {
      found = FindLine(itemId, io, name, base);
    }
    if (!found) continue;
    words[next] = found->mask;
    words[next + 1] = found->address;
    next += 2;
  }
  m_words = std::move(words);
  return m_words;
}

QString CTUtcMova::GetTargetName(int kind) {
  static const char* const kNames[kTargetKinds] = {"FM",  "FC",      "SO",      "SOC", "SG", "CS", "TS1",
                                                   "CC1", "GR1",     "CYC",     "HC",  "DF", "RR", "DX",
                                                   "TC",  "SF1,SF2", "SC1,SC2", "RT",  "TS", "CC"};
  if (kind < 0 || kind >= kTargetKinds) {
    ShowDeveloperText(QStringLiteral("CTUtcMova::GetTargetName - Error Default switch case"));
    return {};
  }
  return QString::fromLatin1(kNames[kind]);
}

WordArray& CTUtcMova::GetandSetUTCTargetBits(unsigned itemId, int kind) {
  m_words.clear();
  if (!UtcOutstationApplies()) return m_words;
  const QString target = GetTargetName(kind);
  if (target.isEmpty()) return m_words;
  const std::optional<BitItemData> data = BitItemDataOrReport(itemId);
  if (!data) return m_words;
  const auto& [utcSignals, general, io] = *data;
  const std::uint16_t base = UtcBase(itemId);
  const bool byControlWord = IsUtcFacilityFitted(base);

  const QStringList names = target.split(u',');
  WordArray words(2 * std::size_t(names.size()), 0);
  for (qsizetype i = 0; i < names.size(); ++i) {
    std::optional<BitAddress> found;
    if (byControlWord && kind == kTargetTC)
      found = BitAddress{1, base};
    else if (byControlWord)
      found = FindUtcBit(itemId, utcSignals, general, names[i], base, true);
    else
      found = FindLine(itemId, io, names[i], base);
    if (!found) continue;
    words[2 * std::size_t(i)] = found->mask;
    words[2 * std::size_t(i) + 1] = found->address;
  }
  if (!byControlWord && kind == kTargetTC) {
    const CDInOut* tc = io.FindIOLine(target);
    if (general.GetTc() && !tc)
      CTTranslate::AddErrorText(LoadText(kTcBitMissing));
    else if (!general.GetTc() && tc)
      CTTranslate::AddErrorText(
          StringTable::Instance().Format(kTcBitUnwanted, {int(tc->GetPort()), int(tc->GetBit())}));
  }
  m_words = std::move(words);
  return m_words;
}

UIntArray& CTUtcMova::GetandSetFBitMask(unsigned itemId) { return GetandSetStageBitMask(itemId, kFBits); }

UIntArray& CTUtcMova::GetandSetSDBitMask(unsigned itemId) { return GetandSetStageBitMask(itemId, kSDBits); }

// An F bit named "#..." clears its stage's bit of an all-set mask; every SD
// bit sets its stage's bit. A name that is neither a bit of its word nor a
// symbol is reported and leaves its stage's bit alone.
UIntArray& CTUtcMova::GetandSetStageBitMask(unsigned itemId, int kind) {
  m_dwords.clear();
  if (!UtcOutstationApplies()) return m_dwords;
  const CDUTCSignals* utcSignals = UtcSignalsOrWarn(itemId);
  if (!utcSignals) return m_dwords;
  const bool replies = kind == kSDBits;
  std::uint32_t mask = replies ? 0 : 0xFFFFFFFF;
  for (int i = 0; i < CDUTCSignals::kStages; ++i) {
    const QString name = ListName(*utcSignals, kind, i);
    if (name.isEmpty()) continue;
    const bool known = replies ? utcSignals->HasReplyBitName(name) : utcSignals->HasControlBitName(name);
    if (!known && !name.contains(u'*')) {
      CTTranslate::AddErrorText(
          StringTable::Instance().Format(replies ? kNotAReplyBit : kNotAControlBit, {name}));
      continue;
    }
    if (replies)
      mask |= 1u << i;
    else if (name.startsWith(u'#'))
      mask &= ~(1u << i);
  }
  m_dwords = {mask};
  return m_dwords;
}

// ---------------------------------------------------------------- priority, time synchronisation

ByteArray& CTUtcMova::GetandSetUTCPriority(unsigned itemId) {
  m_bytes.clear();
  const CDSiteData* site = Site();
  if (!site || !site->GetUTCReqd()) return m_bytes;
  if (const CDUTCGeneral* general = UtcGeneralOrWarn(itemId))
    m_bytes = {static_cast<std::uint8_t>(general->GetPriority() != 0 ? 255 : 0)};
  return m_bytes;
}

WordArray& CTUtcMova::GetandSetTSBits(unsigned itemId) {
  m_words.clear();
  if (!UtcOutstationApplies()) return m_words;
  const std::optional<BitItemData> data = BitItemDataOrReport(itemId);
  if (!data) return m_words;
  const auto& [utcSignals, general, io] = *data;
  const std::uint16_t base = UtcBase(itemId);
  const QString ts = GetTargetName(kTargetTS);
  const std::optional<BitAddress> tsBit = IsUtcFacilityFitted(base)
                                              ? FindUtcBit(itemId, utcSignals, general, ts, base, false)
                                              : FindLine(itemId, io, ts, base);
  BitAddress pair = tsBit.value_or(BitAddress{});

  const QString rtcInput = general.GetRtcInputName();
  if (!rtcInput.isEmpty()) {
    if (tsBit) {
      CTTranslate::ReportError(itemId, CTTranslate::kNoSubject, kTsAndRtcInput);
    } else if (rtcInput.contains(u'*')) {
      if (const std::optional<BitAddress> symbol = FindSymbol(rtcInput))
        pair = *symbol;
      else
        CTTranslate::AddErrorText(StringTable::Instance().Format(kUnknownInput, {rtcInput}));
    } else if (const CDInOut* line = io.FindIOLine(rtcInput)) {
      const CDConfigGeneral* config = CDConfigGeneral::GetPointer();
      const bool newBase = config && (config->IsFirmwareKX513() || config->IsFirmware47514());
      pair = {line->GetBitMask(),
              static_cast<std::uint16_t>(line->GetPort() + (newBase ? kInputBaseKX513 : kInputBaseOld))};
    }
  }
  m_words = {pair.mask, pair.address};
  return m_words;
}

ByteArray& CTUtcMova::GetandSetRTCsyncTimes(unsigned itemId, int kind) {
  m_bytes.clear();
  if (!UtcOutstationApplies()) return m_bytes;
  if (kind != 0 && kind != 1) {
    ShowDeveloperText(QStringLiteral("CTUtcMova::GetandSetRTCsyncTimes - Error Default switch case"));
    return m_bytes;
  }
  const CDUTCGeneral* general = UtcGeneralOrWarn(itemId);
  if (!general) return m_bytes;
  const QString time = (kind == 0 ? general->GetSyncTime() : general->GetSyncConfirmTime()).toUpper();
  // A day past the seven and every day (only from a hand-edited file) is an
  // error line and an empty item.
  const std::uint8_t day = kind == 0 ? general->GetSyncDay() : general->GetSyncConfirmDay();
  if (!SendableIn(GetItemIdDescription(itemId), day, CDUTCGeneral::kSyncDayRange)) return m_bytes;
  m_bytes.assign(4, 0);
  m_bytes[0] = day;
  const QStringList fields = time.split(u':');
  for (int f = 0; f < 3; ++f) {
    const QString field = f < fields.size() ? fields[f].trimmed() : QString();
    bool ok = false;
    const int value = field.toInt(&ok, 10);
    if (field.contains(QLatin1String("XX")))
      m_bytes[std::size_t(f) + 1] = kAnyTimeField;
    else if (ok && value >= 0 && value <= 255)
      m_bytes[std::size_t(f) + 1] = static_cast<std::uint8_t>(value);
    else
      CTTranslate::ReportError(itemId, CTTranslate::kNoSubject, kTimeNotConverted);
  }
  return m_bytes;
}

// ---------------------------------------------------------------- stream PV inputs, integral OTU flag

WordArray& CTUtcMova::GetandSetStreamPVInputs(unsigned itemId) {
  m_words.clear();
  if (!UtcOutstationApplies()) return m_words;
  const std::optional<BitItemData> data = BitItemDataOrReport(itemId);
  if (!data) return m_words;
  const auto& [utcSignals, general, io] = *data;

  const int streams = CDStreams::NumStreams();
  const CDConfigGeneral* config = CDConfigGeneral::GetPointer();
  if (!config || !config->IsFirmwareAtLeast(CDConfigGeneral::kPartKX512, 6)) {
    for (int s = 0; s < streams; ++s) {
      const CDStream* stream = CDStreams::GetStream(s);
      if (!stream || stream->GetPVIONames()->isEmpty()) continue;
      CTTranslate::AddErrorText(StringTable::Instance().Format(kStreamPvInput, {s}));
      CTTranslate::AddErrorText(LoadText(kNotOnFirmware));
    }
    return m_words;
  }
  const std::uint16_t base = UtcBase(itemId);
  const bool byControlWord = IsUtcFacilityFitted(base);
  WordArray words(2 * std::size_t(streams), 0);
  for (int s = 0; s < streams; ++s) {
    const CDStream* stream = CDStreams::GetStream(s);
    const QString name = stream ? *stream->GetPVIONames() : QString();
    const std::optional<BitAddress> found = byControlWord
                                                ? FindUtcBit(itemId, utcSignals, general, name, base, false)
                                                : FindLine(itemId, io, name, base);
    if (!found) continue;
    words[2 * std::size_t(s)] = found->mask;
    words[2 * std::size_t(s) + 1] = found->address;
  }
  m_words = std::move(words);
  return m_words;
}

ByteArray& CTUtcMova::GetandSetIntegOTU(unsigned /*itemId*/) {
  m_bytes.clear();
  if (const CDSiteData* site = Site(); site && site->GetIntegOTUReqd()) m_bytes = {1};
  return m_bytes;
}
