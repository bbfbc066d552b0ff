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
    general->m_tc = FlagSaysYes(value) ? 1 : 0;
  } else if (keyword.contains(QLatin1String("UTCPRIM"))) {
    general->m_priority = FlagSaysYes(value) ? 1 : 0;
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
  // Words count from 1; the bits of a word are 0 to 7.
  const auto outside = [&](int words) {
    if (word + 1 == kNoIndex || bit == kNoIndex || word < -1) {
      ReportKeywordWithoutDigits(keyword, value,
                                 QStringLiteral("the hexadecimal digits of a word and a bit"));
    } else if (word < 0 || word >= words) {
      ReportKeywordOutside(keyword, value, QStringLiteral("word %1").arg(word + 1),
                           QStringLiteral("words 1 to %1").arg(words));
    } else {
      ReportKeywordOutside(keyword, value, QStringLiteral("bit %1").arg(bit),
                           QStringLiteral("bits 0 to %1").arg(CDUTCSignals::kBitsPerWord - 1));
    }
  };
  if (keyword.contains(QLatin1String("CONWRD"))) {
    if (word < 0 || word >= kFileControlWords || bit >= CDUTCSignals::kBitsPerWord) {
      outside(kFileControlWords);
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
      outside(kFileReplyWords);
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
  const int kind = HexDigitFromRight(keyword, 1);
  if (stage == kNoIndex || kind == kNoIndex) {
    ReportKeywordWithoutDigits(keyword, value,
                               QStringLiteral("the hexadecimal digits of a stage and a kind of bit"));
    return;
  }
  if (stage >= kFileStageBits) {
    ReportKeywordOutside(keyword, value, QStringLiteral("stage %1").arg(stage),
                         QStringLiteral("stages 0 to %1").arg(kFileStageBits - 1));
    return;
  }
  bool stored = false;
  switch (kind) {
    case kFBit: stored = names->SetFBitName(stage, name); break;
    case kGBit: stored = names->SetGBitName(stage, name); break;
    case kSDBit: stored = names->SetSDBitName(stage, name); break;
    default:
      ReportKeywordOutside(keyword, value, QStringLiteral("kind %1").arg(kind),
                           QStringLiteral("kinds 0 (F), 1 (G) and 2 (SD)"));
      return;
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
  // last its records gave that its range took, and its day from its day
  // record; both are written once the whole file is read (SettleSyncTimes),
  // only with the parts the file gives, and the day only with its time.
  const bool confirm = keyword.contains(QLatin1String("RTCON"));
  ClockTime& time = confirm ? m_rtcConfirmTime : m_rtcSyncTime;
  const bool set = IsSet(value);
  if (keyword.contains(QLatin1String("RTCDAY")) || keyword.contains(QLatin1String("RTCONDAY"))) {
    SyncDay& day = keyword.contains(QLatin1String("RTCDAY")) ? m_syncDay : m_confirmDay;
    day.given = true;
    // Without a day the time synchronises every day.
    if (!set) {
      day.day = CDUTCGeneral::kEveryDay;
      return;
    }
    day.record = CurrentRecord();
    if (std::optional<HeldRefusal> refusal = HoldRefusal(keyword, value))
      day.refused.push_back(std::move(*refusal));
    else
      day.day = ParseByte(value);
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
  // A time not imported leaves every field of it as it was, its day
  // included; a time given without its day record is a time alone, as one
  // whose day is not set: it synchronises every day.
  const auto settle = [this](ClockTime& time, SyncDay& day, int subjectId,
                             const std::array<const char*, 3>& keywords, QString& heldTime,
                             std::uint8_t& heldDay) {
    const QString subject = LoadText(subjectId);
    const QString notImported = StringTable::Instance().Format(kPimNotImported, {subject});
    const SyncDay gathered = std::move(day);
    day = SyncDay();
    if (!time.AnyGiven()) {
      // A day given with a value and no time: the time is not imported, and said.
      if (gathered.record) {
        QStringList missing;
        for (std::size_t part = 0; part < 2; ++part) missing << QLatin1String(keywords[part]);
        AddErrorWith(kPimNoValueNotImported,
                     {gathered.record->screenText, gathered.record->keyword, gathered.record->written,
                      subject, missing.join(QStringLiteral(", "))});
      }
      for (const HeldRefusal& refusal : gathered.refused) ReportHeldRefusal(refusal, notImported);
      return;
    }
    const QuotedRecord quoted = *time.first;
    const std::optional<QString> text = SettleTime(time, subject, quoted, keywords);
    for (const HeldRefusal& refusal : gathered.refused)
      ReportHeldRefusal(refusal, text ? QString() : notImported);
    if (!text) return;
    heldTime = *text;
    if (gathered.day)
      heldDay = *gathered.day;
    else if (!gathered.given)
      heldDay = CDUTCGeneral::kEveryDay;
  };
  settle(m_rtcSyncTime, m_syncDay, kPimSyncTime, {"RTCHR", "RTCMIN", "RTCSEC"}, general->m_syncTime,
         general->m_syncDay);
  settle(m_rtcConfirmTime, m_confirmDay, kPimSyncConfirmTime, {"RTCONHR", "RTCONMIN", "RTCONSEC"},
         general->m_syncConfirmTime, general->m_syncConfirmDay);
}
