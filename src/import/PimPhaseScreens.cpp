#include <utility>

#include "datamodel/InterGreenRanges.h"
#include "datamodel/InterGreens.h"
#include "datamodel/OppConPhases.h"
#include "datamodel/Phase.h"
#include "datamodel/PhaseCommonItems.h"
#include "datamodel/Phases.h"
#include "datamodel/SiteData.h"
#include "datamodel/Stream.h"
#include "datamodel/Streams.h"
#include "foundation/StringTable.h"
#include "import/PimImport.h"

// The phase data of a Pim site file: descriptions and kinds (screens 60,
// 70), appearance (80), conflicting and opposing phases (95, 100), timings
// (110), maximum greens (120), the streams' stages (130), intergreens and
// their handset ranges (140 to 150). Phase digits in keywords are 0-based
// phase indexes (0 is phase A); NAMES and TYPES carry a decimal phase number
// from 1 after their five letters.

namespace {

// Cell values of the phase relations.
constexpr std::uint8_t kConflicting = 2;
constexpr std::uint8_t kOpposing = 1;
constexpr std::uint8_t kYes = 1;
// Where the phase number of NAMES and TYPES begins.
constexpr int kPhaseNumberColumn = 5;
constexpr std::uint8_t kTimeSets = 8;

QString TrimmedLeft(const QString& text) {
  qsizetype start = 0;
  while (start < text.size() && text[start].isSpace()) ++start;
  return text.mid(start);
}

}  // namespace

// The phase that the decimal number from column 5 of a NAMES or TYPES
// keyword names (from 1): null for a number outside the phases, and for no
// number at all, which the caller reports.
CDPhase* CPimImport::NumberedPhase(const QString& keyword, bool& noNumber) const {
  const int number = ParseInt(keyword, kPhaseNumberColumn, kDecimal);
  noNumber = number == kNoNumber;
  if (noNumber || number < 1) return nullptr;
  return PhaseAt(number - 1);
}

// ---------------------------------------------------------------- names and kinds

void CPimImport::Screen60import(const QString& keyword, const QString& value) {
  if (!m_pPhases) {
    ReportMissingObject("CDPhase", "Screen60import");
    ReportScreenError("0060", keyword, value);
    return;
  }
  if (!keyword.contains(QLatin1String("NAMES"))) return;
  bool noNumber = false;
  CDPhase* phase = NumberedPhase(keyword, noNumber);
  if (noNumber) {
    ReportScreenError("0060", keyword, value);
    return;
  }
  if (phase && !phase->SetTypeDesc(StripDots(TrimmedLeft(value)))) ReportScreenError("0060", keyword, value);
}

void CPimImport::Screen70import(const QString& keyword, const QString& value) {
  if (!m_pPhases) {
    ReportMissingObject("CDPhase", "Screen70import");
    ReportScreenError("0070", keyword, value);
    return;
  }
  if (keyword.contains(QLatin1String("TYPES"))) {
    bool noNumber = false;
    CDPhase* phase = NumberedPhase(keyword, noNumber);
    if (noNumber)
      ReportScreenError("0070", keyword, value);
    else if (phase) {
      // A blank kind reads as the format reads any text without a kind letter.
      if (value.trimmed().isEmpty())
        AddWarningWith(kPimBlankReadAs,
                       {m_strScreenText, keyword, Written(value), LoadText(kPimReadAsTraffic)});
      phase->SetTypeNo(PhaseKindCode(value));
    }
  } else if (keyword.contains(QLatin1String("SEQSET"))) {
    if (ParseByte(value) != 0) AddWarning(kPimSequencesNotImported);
  }
}

// ---------------------------------------------------------------- appearance

void CPimImport::Screen80import(const QString& keyword, const QString& value) {
  if (!m_pPhases) {
    ReportMissingObject("CDPhase", "Screen80import");
    ReportScreenError("0080", keyword, value);
    return;
  }
  if (!keyword.contains(QLatin1String("PHASIN"))) return;
  CDPhase* phase = PhaseAt(HexDigitFromRight(keyword, 2));
  if (!phase) return;
  const int item = HexDigitFromRight(keyword, 1);
  if (item == kNoIndex) {
    ReportKeywordWithoutDigits(keyword, value,
                               QStringLiteral("the hexadecimal digits of a phase and an item"));
    return;
  }
  if (item > 2) {
    ReportKeywordOutside(keyword, value, QStringLiteral("item %1").arg(item), QStringLiteral("items 0 to 2"));
    return;
  }
  // A number left unset (its padding) keeps what the field held.
  if (item != 2 && !IsSet(value)) return;
  if (!Accepts(keyword, value)) return;
  switch (item) {
    case 0: phase->SetAppearance(ParseByte(value)); break;
    case 1: phase->SetTermination(ParseByte(value)); break;
    // A value that holds no letter names no phase.
    default:
      phase->SetAssociatedPhase(static_cast<std::uint8_t>(ImportRanges::PhaseOrNone(value)), kYes);
      break;
  }
}

// ---------------------------------------------------------------- conflicting and opposing

void CPimImport::Screen95import(const QString& keyword, const QString& value) {
  CDOppConPhases* relations = CDOppConPhases::GetInstance();
  if (!relations) {
    ReportMissingObject("CDOppConPhases", "Screen95import");
    ReportScreenError("0095", keyword, value);
    return;
  }
  if (!keyword.contains(QLatin1String("CONFPH"))) return;
  // "1" marks the pair conflicting; a record given again without it takes
  // the mark back, the later record being held.
  const bool marked = value.contains(u'1');
  if (!marked && !m_bGivenAgain) return;
  const int a = PhaseFromHexDigit(keyword, 2);
  const int b = PhaseFromHexDigit(keyword, 1);
  if (a == kNoIndex || b == kNoIndex) {
    // Say why: a digit past the junction's phases, or no digit of a phase.
    const int digitA = HexDigitFromRight(keyword, 2);
    const int digitB = HexDigitFromRight(keyword, 1);
    if (digitA == kNoIndex || digitB == kNoIndex) {
      AddErrorWith(kPimNoPhaseDigits, {m_strScreenText, keyword, Written(value)});
    } else {
      const int phases = JunctionBeingBuilt().phases;
      const QString last = CDPhases::PhaseName(phases - 1);
      AddErrorWith(kPimPhasePastTheLast, {m_strScreenText, keyword, Written(value),
                                          CDPhases::PhaseName(a == kNoIndex ? digitA : digitB),
                                          phases > 1 ? QStringLiteral("A to ") + last : last});
    }
    return;
  }
  // Only real phases conflict.
  if (a >= m_nRealPhases || b >= m_nRealPhases) return;
  if (!marked) {
    for (const auto& [x, y] : {std::pair{a, b}, std::pair{b, a}})
      if (const int cell = relations->GetAt(x, y); cell >= 0)
        relations->SetAt(x, y, static_cast<std::uint8_t>(cell & ~kConflicting));
    return;
  }
  relations->SetAt(a, b, kConflicting);
  relations->SetAt(b, a, kConflicting);
}

void CPimImport::Screen100import(const QString& keyword, const QString& value) {
  CDOppConPhases* relations = CDOppConPhases::GetInstance();
  if (!relations) {
    ReportMissingObject("CDOppConPhases", "Screen100import");
    ReportScreenError("0100", keyword, value);
    return;
  }
  if (!keyword.contains(QLatin1String("OPPOPH"))) return;
  const bool marked = value.contains(u'1');
  if (!marked && !m_bGivenAgain) return;
  const int a = PhaseFromHexDigit(keyword, 2);
  const int b = PhaseFromHexDigit(keyword, 1);
  if (a == kNoIndex || b == kNoIndex || a >= m_nTotalPhases || b >= m_nTotalPhases) return;
  // Opposing is one-directional and joins a conflict already there (3); a
  // record given again without the mark takes it back.
  const int cell = relations->GetAt(a, b);
  if (cell >= 0)
    relations->SetAt(a, b, static_cast<std::uint8_t>(marked ? cell | kOpposing : cell & ~kOpposing));
}

// ---------------------------------------------------------------- timings

void CPimImport::Screen110import(const QString& keyword, const QString& value) {
  if (!m_pPhases) {
    ReportMissingObject("CDPhase", "Screen110import");
    ReportScreenError("0110", keyword, value);
    return;
  }
  CDPhase* phase = PhaseAt(PhaseFromHexDigit(keyword, 2));
  if (!phase || !IsSet(value)) return;
  const QString trimmedKeyword = keyword.trimmed();
  if (keyword.contains(QLatin1String("BMETIM")) && trimmedKeyword.endsWith(u'1')) {
    // The minimum green: within the phase's handset limits, which the
    // screen may give after it.
    if (AcceptsForLater(keyword, value))
      Defer(DeferredField::kMinGreen, PhaseFromHexDigit(keyword, 2), keyword, value);
    return;
  }
  if (!Accepts(keyword, value)) return;
  const std::uint8_t byte = ParseByte(value);
  if (keyword.contains(QLatin1String("BMETIM"))) {
    // The last character chooses the time: 0 blackout, 1 minimum green.
    const QString trimmed = keyword.trimmed();
    const QChar which = trimmed.isEmpty() ? QChar() : trimmed.back();
    if (which == u'0')
      phase->SetBlackoutTime(byte);
    else
      ReportKeywordOutside(keyword, value, QStringLiteral("item %1").arg(which),
                           QStringLiteral("items 0 to 1"));
  } else if (keyword.contains(QLatin1String("AMBINT"))) {
    for (std::uint8_t set = 0; set < kTimeSets; ++set) phase->SetLatTim(set, byte);
  } else if (keyword.contains(QLatin1String("AMBDEC"))) {
    for (std::uint8_t set = 0; set < kTimeSets; ++set) phase->SetLatTimDec(set, byte);
  } else if (keyword.contains(QLatin1String("EXTINT"))) {
    phase->SetExtTimeInt(byte);
  } else if (keyword.contains(QLatin1String("EXTDEC"))) {
    phase->SetExtTimeDec(byte);
  } else if (keyword.contains(QLatin1String("MXMG")) || keyword.contains(QLatin1String("MNMG"))) {
    // An end of the pair of handset limits of the minimum green, checked
    // against the other end once the file is read, as every pair of limits.
    const bool lowEnd = keyword.contains(QLatin1String("MNMG"));
    const int index = PhaseFromHexDigit(keyword, 2);
    const auto end = [index](bool low) {
      return QStringLiteral("0110 %1 %2").arg(index).arg(low ? u'L' : u'H');
    };
    StoreLimit(
        keyword, value, end(lowEnd), end(!lowEnd),
        [phase, lowEnd] { return lowEnd ? phase->GetMinLimitMinGrn() : phase->GetMaxLimitMinGrn(); },
        [phase, lowEnd](std::uint8_t v) {
          if (lowEnd)
            phase->SetMinLimitMinGrn(v);
          else
            phase->SetMaxLimitMinGrn(v);
        },
        byte,
        [phase] {
          const long long low = phase->GetMinLimitMinGrn();
          const long long high = phase->GetMaxLimitMinGrn();
          return CrossedLimits(CDPhase::MinGreenLimitsInOrder(low, high), QString::number(low),
                               QString::number(high));
        });
  }
}

void CPimImport::Screen120import(const QString& keyword, const QString& value) {
  if (!m_pPhases) {
    ReportMissingObject("CDPhase", "Screen120import");
    ReportScreenError("0120", keyword, value);
    return;
  }
  if (!keyword.contains(QLatin1String("MAX")) || !IsSet(value)) return;
  CDPhase* phase = PhaseAt(PhaseFromHexDigit(keyword, 2));
  const int set = HexDigitFromRight(keyword, 1);
  // A set beyond the phase's eight is left alone.
  if (phase && set < kTimeSets && Accepts(keyword, value))
    phase->SetMaxGrn(static_cast<std::uint8_t>(set), ParseByte(value));
}

// ---------------------------------------------------------------- streams

void CPimImport::Screen130import(const QString& keyword, const QString& value) {
  if (!m_pStreams) {
    ReportMissingObject("Stage or Stream", "Screen130import");
    ReportScreenError("0130", keyword, value);
    return;
  }
  if (!IsSet(value)) return;
  if (keyword.contains(QLatin1String("STRM"))) {
    // STRM + stream digit (streams from 1) + one character + stage digit.
    const int stream = HexDigitFromRight(keyword, 3);
    const int stage = HexDigitFromRight(keyword, 1);
    CDStream* target = stream >= 1 ? StreamAt(stream - 1) : nullptr;
    if (target && stage < m_nStages) target->SetStage(static_cast<std::uint8_t>(stage), kYes);
  } else if (keyword.contains(QLatin1String("PSWST")) || keyword.contains(QLatin1String("SWST"))) {
    const int index = HexDigitFromRight(keyword, 1);
    CDStream* stream = StreamAt(index);
    if (!stream || !Accepts(keyword, value)) return;
    // A stage of the stream, as the Stages in Streams screen takes it once
    // the file has given the streams their stages. The switch-off stage is
    // checked there only with part time or firmware 47514; an import knows
    // no firmware, so only with part time.
    const bool switchOff = keyword.contains(QLatin1String("PSWST"));
    std::uint8_t (CDStream::*get)() const =
        switchOff ? &CDStream::GetPartTimeOffStage : &CDStream::GetStartUpStage;
    int (CDStream::*set)(std::uint8_t) =
        switchOff ? &CDStream::SetPartTimeOffStage : &CDStream::SetStartUpStage;
    const CDSiteData* site = m_pSiteData;
    StoreDeferred(
        keyword, value, QStringLiteral("0130 %1 %2").arg(switchOff ? u'P' : u'S').arg(index),
        [stream, get] { return (stream->*get)(); }, [stream, set](std::uint8_t v) { (stream->*set)(v); },
        ParseByte(value),
        [stream, get, index, switchOff, site]() -> std::optional<DeferredFault> {
          if (switchOff && !(site && site->GetPTReqd() != 0)) return std::nullopt;
          const ByteArray stages = CDStreams::StagesShownInStream(index);
          const std::uint8_t stage = (stream->*get)();
          if (stage == kNoReference && !CDStream::IsStageIn(stages, stage))
            return DeferredFault{kImportNoStageNamed, {StreamStagesText(index, stages)}};
          return OutsideRange(CDStream::IsStageIn(stages, stage), StreamStagesText(index, stages));
        });
  }
}

// ---------------------------------------------------------------- intergreens

void CPimImport::Screen140import(const QString& keyword, const QString& value) {
  CDInterGreens* intergreens = CDInterGreens::GetInstance();
  if (!intergreens) {
    ReportMissingObject("CDInterGreens", "Screen140import");
    ReportScreenError("0140", keyword, value);
    return;
  }
  if (!keyword.contains(QLatin1String("IGR")) || !IsSet(value)) return;
  const int from = PhaseFromHexDigit(keyword, 2);
  const int to = PhaseFromHexDigit(keyword, 1);
  if (from >= m_nTotalPhases || to >= m_nTotalPhases) return;
  // A zero intergreen is not stored; the others only between phases that
  // share no stage, which screens 180 to 195 give after this one. A zero
  // written with more than digits ("-0", "0x") is kept too, to be told
  // which intergreen the pair kept once the file is read.
  const ImportRanges::Checked checked = Reads(keyword, value);
  const bool zeroAsRead = checked.form == ImportRanges::NumberForm::kLeading &&
                          checked.reading == ImportRanges::Reading::kValue && checked.number == 0;
  if (!zeroAsRead && !Accepts(keyword, value)) return;
  // A zero is the empty cell: it leaves the intergreen as it was, and one
  // given after an intergreen of the pair is named as giving no value.
  if (!zeroAsRead && ParseByte(value) == 0) {
    if (m_givenBefore)
      AddErrorWith(kPimNoValueAfterValue,
                   {m_strScreenText, keyword, Written(value), m_givenBefore->record.written,
                    LoadText(m_givenBefore->groupTextId)});
    return;
  }
  Defer(DeferredField::kIntergreen, from * CDPhases::MaxPhases + to, keyword, value);
}

void CPimImport::Screen145import(const QString& keyword, const QString& value) {
  CDInterGreenRanges* ranges = CDInterGreenRanges::GetInstance();
  if (!ranges) {
    ReportMissingObject("CDInterGreenRanges", "Screen145import");
    ReportScreenError("0145", keyword, value);
    return;
  }
  if (!keyword.contains(QLatin1String("MINGR")) || !IsSet(value)) return;
  const int from = PhaseFromHexDigit(keyword, 2);
  const int to = PhaseFromHexDigit(keyword, 1);
  if (from < m_nTotalPhases && to < m_nTotalPhases && Accepts(keyword, value))
    ranges->SetAt(from, to, ParseByte(value));
}

void CPimImport::Screen150import(const QString& keyword, const QString& value) {
  CDInterGreenRanges* ranges = CDInterGreenRanges::GetInstance();
  if (!ranges) {
    ReportMissingObject("CDInterGreenRanges", "Screen150import");
    ReportScreenError("0150", keyword, value);
  }
  CDPhaseCom* common = CDPhaseCom::GetInstance();
  if (!common) {
    ReportMissingObject("CDPhaseCom", "Screen150import");
    ReportScreenError("0150", keyword, value);
  }
  if (!IsSet(value)) return;
  if (keyword.contains(QLatin1String("IGRLIM"))) {
    if (ranges && Accepts(keyword, value)) ranges->SetMaxLimit(ParseByte(value));
  } else if (keyword.contains(QLatin1String("STRTIG"))) {
    // Within its handset limits, which screen 201 gives after this one.
    if (common && AcceptsForLater(keyword, value)) Defer(DeferredField::kStartingIG, 0, keyword, value);
  } else {
    Accepts(keyword, value);
  }
}
