#include "datamodel/Phase.h"
#include "datamodel/SiteData.h"
#include "datamodel/StorableText.h"
#include "facilities/DemToCon.h"
#include "facilities/UTCGeneral.h"
#include "facilities/UTCSignals.h"
#include "foundation/StringTable.h"
#include "import/PimImport.h"

// UTC screens of a Pim site file: the UTC general data (screen 710), the
// names of the control and reply bits (720 to 731), the F, G and SD bit
// names (740), the UTC demand and extend inputs of the phases (760, 770),
// the UTC demands to consider (790) and the clock synchronisation days and
// times (795). A site that does not require UTC takes none of their records.

namespace {

// Usage kind of the I/O lines of the control and reply bits.
constexpr int kUtcBitLine = 2;
constexpr char kInputLine = 'I';
constexpr char kOutputLine = 'O';
// A phase takes at most four UTC demand and four UTC extend inputs.
constexpr std::uint8_t kInputsPerPhase = 4;
// The words the site file names: three control words (the list holds a
// fourth), and one reply word more than the reply list holds.
constexpr int kFileControlWords = 3;
constexpr int kFileReplyWords = CDUTCSignals::kReplyWords + 1;
// The F, G and SD bits a keyword's single digit reaches.
constexpr int kFileStageBits = 16;
enum StageBitKind { kFBit = 0, kGBit = 1, kSDBit = 2 };
// Where a demand, extend or F-bit input name stands in its keyword.
constexpr qsizetype kInputNameColumn = 4;
constexpr qsizetype kInputNameLength = 2;

bool RequiresUtc(const CDSiteData* site) { return site && site->GetUTCReqd() != 0; }

QString InputName(const QString& keyword) { return keyword.mid(kInputNameColumn, kInputNameLength); }

}  // namespace

// ---------------------------------------------------------------- general data

void CPimImport::Screen710import(const QString& keyword, const QString& value) {
  if (!RequiresUtc(m_pSiteData)) return;
  CDUTCGeneral* general = CDUTCGeneral::GetInstance();
  if (!general) {
    ReportMissingObject("CDUTCGeneral", "Screen710import");
    ReportScreenError("700", keyword, value);
    return;
  }
  if (keyword.contains(QLatin1String("UTCDAT00"))) {
    // The type's number, one of the two; the padding leaves the type as it is.
    const ImportRanges::Checked type = Reads(keyword, value);
    if (type.reading == ImportRanges::Reading::kNothing || !Accepts(keyword, value)) return;
    general->m_type = type.number == CDUTCGeneral::kTypeNumbers[CDUTCGeneral::kType316]
                          ? CDUTCGeneral::kType316
                          : CDUTCGeneral::kType106;
  } else if (keyword.contains(QLatin1String("UTCDAT10"))) {
    // Read set or not: an unset count is 0 words. The count gives the control
    // and the reply words; an integral OTU takes more reply words than
    // control words, so a count refused as control words may still be
    // the reply words'.
    const ImportRanges::Junction junction = JunctionBeingBuilt();
    const ImportRanges::FieldCheck& control = FindValueField(m_nScreen, keyword)->check;
    const ImportRanges::FieldCheck& reply = FindValueField(m_nScreen, QStringLiteral("UTCDAT15"))->check;
    constexpr ImportRanges::Padding kDots = ImportRanges::Padding::kDots;
    const ImportRanges::Checked asControl = ImportRanges::Check(control, value, junction, kDots);
    const ImportRanges::Checked asReply = ImportRanges::Check(reply, value, junction, kDots);
    if (asControl.reading != ImportRanges::Reading::kOutside) {
      WarnIfReadAs(keyword, value, asControl);
      general->m_controlWords = ParseByte(value);
      general->m_replyWords = ParseByte(value);
    } else if (asReply.reading == ImportRanges::Reading::kValue) {
      AddErrorWith(kImportReplyWordsOnly,
                   {m_strScreenText, keyword, Written(value), ImportRanges::RangeText(control, junction)});
      WarnIfReadAs(keyword, value, asReply);
      general->m_replyWords = ParseByte(value);
    } else {
      ReportRefused(keyword, value, asControl, ImportRanges::RangeText(control, junction));
    }
  } else if (keyword.contains(QLatin1String("UTCDAT15"))) {
    // An integral OTU has its own reply word count.
    if (IsSet(value) && m_pSiteData->GetIntegOTUReqd() != 0 && Accepts(keyword, value))
      general->m_replyWords = ParseByte(value);
  } else if (keyword.contains(QLatin1String("UTCDAT20"))) {
    general->m_tc = HoldsYes(value) ? 1 : 0;
  } else if (keyword.contains(QLatin1String("UTCPRIM"))) {
    general->m_priority = HoldsYes(value) ? 1 : 0;
  } else if (keyword.contains(QLatin1String("OTUADD"))) {
    if (IsSet(value) && Accepts(keyword, value)) general->m_address = ParseByte(value);
  }
}

// ---------------------------------------------------------------- control and reply bits

void CPimImport::Screen720import(const QString& keyword, const QString& value) {
  if (!RequiresUtc(m_pSiteData)) return;
  CDUTCSignals* names = CDUTCSignals::GetInstance();
  if (!names) {
    ReportMissingObject("CDUTCSignals", "Screen720import");
    ReportScreenError("0720 to 0730", keyword, value);
    return;
  }
  const QString name = StripDots(value);
  if (keyword.isEmpty() || !IsSet(name)) return;
  // The keyword numbers its words from 1.
  const int word = HexDigitFromRight(keyword, 2) - 1;
  const int bit = HexDigitFromRight(keyword, 1);
  const int line = word * CDUTCSignals::kBitsPerWord + bit;
  // Only a free-standing OTU takes the bits on I/O lines.
  const bool onLines = m_pSiteData->GetFreestandingOTUReqd() != 0;
  if (keyword.contains(QLatin1String("CONWRD"))) {
    if (word < 0 || word >= kFileControlWords || bit >= CDUTCSignals::kBitsPerWord) {
      ReportScreenError("0720 to 0730", keyword, value);
      return;
    }
    // A name the signal list refuses goes on no line either.
    if (!names->SetControlBitName(word, bit, name)) {
      ReportScreenError("0720 to 0730", keyword, value);
      return;
    }
    if (onLines) AddSignalName(name, kUtcBitLine, line, kInputLine, false);
  } else if (keyword.contains(QLatin1String("REPWRD"))) {
    if (word < 0 || word >= kFileReplyWords || bit >= CDUTCSignals::kBitsPerWord) {
      ReportScreenError("0720 to 0730", keyword, value);
      return;
    }
    // The file's last reply word has no place in the reply list: no name, no line.
    if (word >= CDUTCSignals::kReplyWords) return;
    if (!names->SetReplyBitName(word, bit, name)) {
      ReportScreenError("0720 to 0730", keyword, value);
      return;
    }
    if (onLines) AddSignalName(name, kUtcBitLine, line, kOutputLine, false);
  }
}

// ---------------------------------------------------------------- F, G and SD bits

void CPimImport::Screen740import(const QString& keyword, const QString& value) {
  if (!RequiresUtc(m_pSiteData)) return;
  CDUTCSignals* names = CDUTCSignals::GetInstance();
  if (!names) {
    ReportMissingObject("CDUTCSignals", "Screen740import");
    ReportScreenError("740", keyword, value);
    return;
  }
  const QString name = StripDots(value);
  if (keyword.isEmpty() || !IsSet(name) || !keyword.contains(QLatin1String("FGSD"))) return;
  const int stage = HexDigitFromRight(keyword, 2);
  if (stage >= kFileStageBits) {
    ReportScreenError("740", keyword, value);
    return;
  }
  bool stored = false;
  switch (HexDigitFromRight(keyword, 1)) {
    case kFBit: stored = names->SetFBitName(stage, name); break;
    case kGBit: stored = names->SetGBitName(stage, name); break;
    case kSDBit: stored = names->SetSDBitName(stage, name); break;
    default: break;
  }
  if (!stored) ReportScreenError("740", keyword, value);
}

// ---------------------------------------------------------------- demand and extend inputs

void CPimImport::Screen760import(const QString& keyword, const QString& value) {
  if (!RequiresUtc(m_pSiteData)) return;
  if (!CDUTCSignals::GetInstance()) {
    ReportMissingObject("CDUTCSignals", "Screen760import");
    ReportScreenError("760", keyword, value);
    return;
  }
  if (!IsSet(value) || !keyword.contains(QLatin1String("DBIT"))) return;
  // "#" before the phase letter marks the input: the name is stored with it.
  const bool marked = value.contains(u'#');
  const QString letter = marked ? StripHash(value) : value;
  const std::uint8_t phase = LetterToIndex(letter);
  const QString name = InputName(keyword);
  CDPhase* target = phase < m_utcDemandInputs.size() ? PhaseAt(phase) : nullptr;
  if (!Accepts(keyword, value) || !target) return;
  std::uint8_t& count = m_utcDemandInputs[phase];
  if (count >= kInputsPerPhase) {
    AddError(kPimTooManyDemandInputs, name, letter);
    return;
  }
  // A name the phase refuses takes no input place.
  if (target->SetUTCDemInput(count, marked ? QLatin1Char('#') + name : name) != 0) {
    ReportScreenError("760", keyword, value);
    return;
  }
  ++count;
}

void CPimImport::Screen770import(const QString& keyword, const QString& value) {
  if (!RequiresUtc(m_pSiteData)) return;
  if (!CDUTCSignals::GetInstance()) {
    ReportMissingObject("CDUTCSignals", "Screen770import");
    ReportScreenError("770", keyword, value);
    return;
  }
  if (!IsSet(value) || !keyword.contains(QLatin1String("DEXT"))) return;
  const std::uint8_t phase = LetterToIndex(value);
  const QString name = InputName(keyword);
  CDPhase* target = phase < m_utcExtendInputs.size() ? PhaseAt(phase) : nullptr;
  if (!Accepts(keyword, value) || !target) return;
  std::uint8_t& count = m_utcExtendInputs[phase];
  if (count >= kInputsPerPhase) {
    AddError(kPimTooManyExtendInputs, name, value);
    return;
  }
  if (target->SetUTCExtInput(count, name) != 0) {
    ReportScreenError("770", keyword, value);
    return;
  }
  ++count;
}

// ---------------------------------------------------------------- demands to consider

void CPimImport::Screen790import(const QString& keyword, const QString& value) {
  if (!RequiresUtc(m_pSiteData)) return;
  CDDemToCon* demands = CDDemToCon::GetInstance();
  const CDUTCSignals* names = CDUTCSignals::GetInstance();
  if (!demands || !names) {
    ReportMissingObject(demands ? "CDUTCSignals" : "CDDemToCon", "Screen790import");
    ReportScreenError("790", keyword, value);
    return;
  }
  if (!IsSet(value) || !keyword.contains(QLatin1String("DDFOF"))) return;
  // The demand goes to every stage whose F bit carries this name.
  const QString name = QLatin1Char('#') + InputName(keyword);
  const std::uint8_t phase = LetterToIndex(value);
  if (!Accepts(keyword, value) || !PhaseAt(phase)) return;
  const int stages = m_pStages ? static_cast<int>(m_pStages->size()) : 0;
  for (int stage = 0; stage < stages && stage < CDUTCSignals::kStages; ++stage)
    if (names->GetFBitName(stage) == name) demands->SetAt(stage, phase, 1);
}

// ---------------------------------------------------------------- clock synchronisation

void CPimImport::Screen795import(const QString& keyword, const QString& value) {
  if (!RequiresUtc(m_pSiteData)) return;
  CDUTCGeneral* general = CDUTCGeneral::GetInstance();
  if (!general) {
    ReportMissingObject("CDUTCGeneral", "Screen795import");
    ReportScreenError("795", keyword, value);
    return;
  }
  // A time is built from its hour, minute and second records, each part the
  // last its records gave that its range took; it is written once the whole
  // file is read (SettleSyncTimes), only with the parts the file gives.
  const bool confirm = keyword.contains(QLatin1String("RTCON"));
  ClockTime& time = confirm ? m_rtcConfirmTime : m_rtcSyncTime;
  const bool set = IsSet(value);
  if (keyword.contains(QLatin1String("RTCDAY")) || keyword.contains(QLatin1String("RTCONDAY"))) {
    const bool sync = keyword.contains(QLatin1String("RTCDAY"));
    std::uint8_t& day = sync ? general->m_syncDay : general->m_syncConfirmDay;
    (sync ? m_bSyncDayGiven : m_bConfirmDayGiven) = true;
    // Without a day the time synchronises every day.
    if (!set)
      day = CDUTCGeneral::kEveryDay;
    else if (Accepts(keyword, value))
      day = ParseByte(value);
    return;
  }
  if (!set) return;
  int part = -1;
  if (keyword.contains(QLatin1String("RTCHR")) || keyword.contains(QLatin1String("RTCONHR")))
    part = 0;
  else if (keyword.contains(QLatin1String("RTCMIN")) || keyword.contains(QLatin1String("RTCONMIN")))
    part = 1;
  else if (keyword.contains(QLatin1String("RTCSEC")) || keyword.contains(QLatin1String("RTCONSEC")))
    part = 2;
  if (part < 0) return;
  TakeTimePart(time, part, keyword, value);
}

void CPimImport::SettleSyncTimes() {
  CDUTCGeneral* general = CDUTCGeneral::GetPointer();
  if (!general) return;
  // A time given without its day record is a time alone, as one whose day
  // is not set: it synchronises every day.
  const auto settle = [this](ClockTime& time, int subjectId, const std::array<const char*, 3>& keywords,
                             QString& held, bool dayGiven, std::uint8_t& day) {
    if (!time.AnyGiven()) return;
    const QuotedRecord quoted = *time.first;
    if (const std::optional<QString> text = SettleTime(time, LoadText(subjectId), quoted, keywords)) {
      held = *text;
      if (!dayGiven) day = CDUTCGeneral::kEveryDay;
    }
  };
  settle(m_rtcSyncTime, kPimSyncTime, {"RTCHR", "RTCMIN", "RTCSEC"}, general->m_syncTime, m_bSyncDayGiven,
         general->m_syncDay);
  settle(m_rtcConfirmTime, kPimSyncConfirmTime, {"RTCONHR", "RTCONMIN", "RTCONSEC"},
         general->m_syncConfirmTime, m_bConfirmDayGiven, general->m_syncConfirmDay);
}
