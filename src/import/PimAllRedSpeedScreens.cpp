#include "datamodel/SdeSa.h"
#include "datamodel/SiteData.h"
#include "datamodel/StgToStgMoves.h"
#include "datamodel/StorableText.h"
#include "facilities/ExtendAllRed.h"
#include "facilities/InOut.h"
#include "facilities/IndependIntrgrns.h"
#include "facilities/InputsOutputs.h"
#include "import/PimImport.h"

// Extended all-red and speed discrimination screens of a Pim site file.
// Screens 540 to 561 fill the all-red extension modes, the stage-to-stage
// moves that extend the all-red, the assessment detectors, the extension and
// maximum times and the independent intergreens; screen 555 removes the
// all-red data again when no move made the site require it. Screens 940 to
// 960 set up the speed assessors with their inputs, types, associated phases
// and extra intergreens.

namespace {

// Usage kinds of the I/O lines these screens name.
enum IoUsage {
  kSpeedAssessorInput = 3,
  kAllRedDetectorInput = 7,
};
constexpr char kInputLine = 'I';

// The keyword's last digit of an all-red mode record that means "automatic maximum".
constexpr int kAutoMaxRecord = 1;
// SPDASS and EXTIGR records: what the keyword's last digit says the record holds.
enum SpeedItem {
  kAssessorInput = 0,
  kAssessorType = 2,
  kLastAssessorPhase = 5,  // 1, 3, 4 and 5 name a phase the assessor affects
};
enum ExtraIntergreenItem { kExtraIntergreenTime = 0, kNonSdeUsesExtension = 1 };

constexpr int kPimSignalNotFound = 41691;  // "Unable to find signal [%s] to controller I/O"

}  // namespace

// ---------------------------------------------------------------- extended all-red

void CPimImport::Screen540import(const QString& keyword, const QString& value) {
  CDExtendAllRed* allRed = CDExtendAllRed::GetInstance();
  if (!allRed) {
    ReportScreenError("0540", keyword, value);
    return;
  }
  if (!keyword.contains(QLatin1String("REDEXT")) || !IsSet(value)) return;
  if (HexDigitFromRight(keyword, 1) != kAutoMaxRecord) return;
  // A mode beyond the modes (a missing digit included) is ignored by the setter.
  const int mode = HexDigitFromRight(keyword, 2);
  allRed->SetModeAutoMax(static_cast<std::uint8_t>(mode), FlagSaysYes(value) ? 1 : 0);
}

void CPimImport::Screen550import(const QString& keyword, const QString& value) {
  CDStgToStgMoves* moves = CDStgToStgMoves::GetInstance();
  if (!moves) {
    ReportScreenError("0540", keyword, value);
    return;
  }
  if (!keyword.contains(QLatin1String("IGEXUT")) || !IsSet(value)) return;
  // A cell outside the matrix is ignored, so its value is not checked, and
  // a move the screen refuses is not stored; either still says the site
  // extends its all-red.
  const int from = HexDigitFromRight(keyword, 2);
  const int to = HexDigitFromRight(keyword, 1);
  if (moves->GetAt(from, to) >= 0 && Accepts(keyword, value)) moves->SetAt(from, to, ParseByte(value));
  if (m_pSiteData) m_pSiteData->SetExtendAllRedReqd(1);
}

void CPimImport::Screen555import(const QString& keyword, const QString& value) {
  if (!m_pSiteData || m_pSiteData->GetExtendAllRedReqd() == 0) {
    // Screen 540 made the all-red data for a site that turned out not to need it.
    CDExtendAllRed::DeleteInstance();
    CDStgToStgMoves::DeleteInstance();
    return;
  }
  CDExtendAllRed* allRed = CDExtendAllRed::GetInstance();
  if (!allRed) {
    ReportScreenError("0555", keyword, value);
    return;
  }
  if (!keyword.contains(QLatin1String("REDASS"))) return;
  const QString name = StripDots(value);
  if (name.isEmpty()) return;
  const int list = HexDigitFromRight(keyword, 2);
  const int detector = HexDigitFromRight(keyword, 1);
  if (!KeywordIndexesIn(keyword, value,
                        {{"list", list, 0, static_cast<int>(CDExtendAllRed::kUnits) - 1},
                         {"detector", detector, 0, static_cast<int>(CDExtendAllRed::kDetectorsPerUnit) - 1}}))
    return;
  // A name that could break the list is refused and goes to no line either.
  if (!allRed->SetAssociatedDetector(static_cast<std::uint8_t>(list), static_cast<std::uint8_t>(detector),
                                     name)) {
    ReportScreenError("0555", keyword, value);
    return;
  }
  AddSignalName(name, kAllRedDetectorInput, list, kInputLine, false);
}

void CPimImport::Screen560import(const QString& keyword, const QString& value) {
  if (!m_pSiteData || m_pSiteData->GetExtendAllRedReqd() == 0) return;
  CDExtendAllRed* allRed = CDExtendAllRed::GetInstance();
  if (!allRed) {
    ReportScreenError("0560", keyword, value);
    return;
  }
  // A stream beyond the arrays (a missing digit included) is ignored, so its
  // value is not checked.
  const int digit = HexDigitFromRight(keyword, 1);
  if (!IsSet(value) || digit >= CDExtendAllRed::kStreams || !Accepts(keyword, value)) return;
  const auto stream = static_cast<std::uint8_t>(digit);
  if (keyword.contains(QLatin1String("REXINT")))
    allRed->SetExtInt(stream, ParseByte(value));
  else if (keyword.contains(QLatin1String("REXDEC")))
    allRed->SetExtDec(stream, ParseByte(value));
  else if (keyword.contains(QLatin1String("ALRMAX")))
    allRed->SetARMaxTime(stream, ParseByte(value));
}

void CPimImport::Screen561import(const QString& keyword, const QString& value) {
  if (!m_pSiteData || m_pSiteData->GetExtendAllRedReqd() == 0) return;
  CDIndependIntrgrns* independent = CDIndependIntrgrns::GetInstance();
  if (!independent) {
    ReportScreenError("0561", keyword, value);
    return;
  }
  if (!keyword.contains(QLatin1String("SCIGMK")) || !IsSet(value)) return;
  // A cell outside the matrix is ignored, so its value is not checked.
  const int from = HexDigitFromRight(keyword, 2);
  const int to = HexDigitFromRight(keyword, 1);
  if (independent->GetAt(from, to) >= 0 && Accepts(keyword, value))
    independent->SetAt(from, to, ParseByte(value));
}

// ---------------------------------------------------------------- speed discrimination and assessment

void CPimImport::Screen940import(const QString& keyword, const QString& value) {
  if (!m_pSiteData || m_pSiteData->IsSdeSaReqd(0) == 0) return;
  CDSdeSa* sdeSa = CDSdeSa::GetInstance();
  if (!sdeSa) {
    ReportScreenError("940", keyword, value);
    return;
  }
  const int item = HexDigitFromRight(keyword, 1);
  // An assessor, or for EXTIGR a phase; 255 when the keyword has no such digit.
  const int index = HexDigitFromRight(keyword, 2);
  if (keyword.contains(QLatin1String("LPSPAC"))) {
    // A yes or no read from the text, as the speed screen's box holds it: a
    // value naming the 12 foot spacing is the 3.66 m loop spacing, any other
    // (the 10 foot spacing, the padding) the 3.05 m one. A value naming
    // neither is read so too, and said.
    const bool twelveFoot = value.contains(QLatin1String("12"));
    if (!twelveFoot && !value.contains(QLatin1String("10")) && IsSet(value))
      AddWarningWith(kPimLoopSpacingNamesNeither, {m_strScreenText, keyword, Written(value)});
    sdeSa->m_isLoopSpacing366 = twelveFoot ? 1 : 0;
  } else if (keyword.contains(QLatin1String("SPDASS"))) {
    if (item == kNoIndex || index == kNoIndex) {
      ReportKeywordWithoutDigits(keyword, value,
                                 QStringLiteral("the hexadecimal digits of an assessor and an item"));
      return;
    }
    if (item > kLastAssessorPhase) {
      ReportKeywordOutside(keyword, value, QStringLiteral("item %1").arg(item),
                           QStringLiteral("items 0 to %1").arg(int(kLastAssessorPhase)));
      return;
    }
    // "Number of Assessors:" never wraps to 0 and no assessor past the last is written.
    if (index >= static_cast<int>(CDSdeSa::kAssessors)) return;
    if (item != kAssessorInput && item != kAssessorType && IsSet(value) && !Accepts(keyword, value)) return;
    SpeedAssessorRecord(item, index, value);
  } else if (keyword.contains(QLatin1String("EXTIGR")) && IsSet(value)) {
    const auto phase = static_cast<std::size_t>(index);
    if (item == kExtraIntergreenTime) {
      if (phase < sdeSa->m_extraIntergreenTimes.size() && Accepts(keyword, value))
        sdeSa->m_extraIntergreenTimes[phase] = ParseByte(value);
    } else if (item == kNonSdeUsesExtension) {
      if (phase < sdeSa->m_shouldNonSdeUseExt.size())
        sdeSa->m_shouldNonSdeUseExt[phase] = FlagSaysYes(value) ? 1 : 0;
    } else if (item == kNoIndex) {
      ReportKeywordWithoutDigits(keyword, value,
                                 QStringLiteral("the hexadecimal digits of a phase and an item"));
    } else {
      ReportKeywordOutside(keyword, value, QStringLiteral("item %1").arg(item),
                           QStringLiteral("items 0 to %1").arg(int(kNonSdeUsesExtension)));
    }
  }
}

void CPimImport::SpeedAssessorRecord(int item, int assessor, const QString& value) {
  CDSdeSa* speedData = CDSdeSa::GetPointer();
  if (!speedData) return;
  CDSdeSa& sdeSa = *speedData;
  const auto entry = static_cast<std::size_t>(assessor);
  if (item == kAssessorInput) {
    const QString name = StripDots(value);
    if (name.isEmpty()) return;
    // A name that could break the list is stored nowhere.
    if (!IsStorableListItem(name)) {
      AddSignalName(name, kSpeedAssessorInput, assessor, kInputLine, false);
      return;
    }
    sdeSa.m_numberOfAssessors = static_cast<std::uint8_t>(assessor + 1);
    if (entry < static_cast<std::size_t>(sdeSa.m_assessorInputNames.size()))
      sdeSa.m_assessorInputNames[static_cast<qsizetype>(entry)] = name;
    if (AddSignalName(name, kSpeedAssessorInput, assessor, kInputLine, false)) SetSpeedInputAttributes(name);
    return;
  }
  if (!IsSet(value)) return;
  if (item == kAssessorType) {
    // This assessor and every later one are of the type: a number, 4 for
    // speed assessment, another for double speed discrimination; any other
    // text is no type and the report says so.
    const ImportRanges::NumberText kind =
        ImportRanges::ReadNumberText(ImportRanges::Number(kByteRange), value, ImportRanges::Padding::kDots);
    if (kind.form != ImportRanges::NumberForm::kWhole) {
      ReportNoNumber(m_strKeyword, value, QStringLiteral("4 or another number"));
      return;
    }
    const bool assessment = kind.number == 4;
    sdeSa.m_isTypeSA = assessment ? 1 : 0;
    const std::uint8_t type = assessment ? CDSdeSa::kSpeedAssessment : CDSdeSa::kDoubleSde;
    for (std::size_t i = entry; i < CDSdeSa::kAssessors && i < sdeSa.m_assessorTypes.size(); ++i)
      sdeSa.m_assessorTypes[i] = type;
    return;
  }
  // Items 1, 3, 4 and 5: a phase the assessor affects. A letter that names
  // no phase (a blank value gives 255) sets no bit. Each item names one
  // phase: an item given again names its phase in place of the earlier one.
  const std::uint8_t phase = LetterToIndex(value);
  if (!PhaseAt(phase) || phase >= 32 || entry >= sdeSa.m_associatedPhasesMasks.size()) return;
  m_assessorPhases[{assessor, item}] = phase;
  std::uint32_t mask = 0;
  for (const auto& [key, named] : m_assessorPhases)
    if (key.first == assessor) mask |= std::uint32_t(1) << named;
  sdeSa.m_associatedPhasesMasks[entry] = mask;
}

void CPimImport::SetSpeedInputAttributes(const QString& name) {
  const SignalRecord* signal = nullptr;
  for (const SignalRecord& candidate : m_signals) {
    if (candidate.name == name) {
      signal = &candidate;
      break;
    }
  }
  if (!signal) {
    AddError(kPimSignalNotFound, name);
    return;
  }
  // Without monitoring nothing is copied, the inversion included.
  if (signal->dfmLetter == 0 || signal->dfmLetter == 'N' || !m_pInputsOutputs) return;
  CDInOut* lines[2] = {m_pInputsOutputs->FindIOLine(name + u'a'), m_pInputsOutputs->FindIOLine(name + u'b')};
  if (!lines[0] || !lines[1]) return;
  for (CDInOut* line : lines) {
    line->SetDFM(signal->dfmLetter);
    line->SetDFMGroup(signal->dfmGroup);
    if (signal->inverted == 1) line->SetInv(1);
  }
}
