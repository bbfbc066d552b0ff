#include "datamodel/PhaseCommonItems.h"
#include "datamodel/PhaseDelays.h"
#include "datamodel/SiteData.h"
#include "datamodel/Stage.h"
#include "facilities/ClfPlans.h"
#include "import/PimImport.h"

// Phase delays (screens 160 to 175), the phases of each stage and the fixed
// phases (180 to 195), stage windows (200), the handset ranges of the common
// phase timings (201) and the CLF offset ranges (205).

namespace {

constexpr std::uint8_t kYes = 1;
// Phase delay rows come in groups of 15.
constexpr int kDelayRowsPerGroup = 15;
// Stages 8 on are written PHIST2 or FIXPS2 + stage digit + phase digit.
constexpr int kHighStageOffset = 8;

// Screen 201: the first row whose keyword the record's keyword contains acts.
using PhaseComSetter = void (CDPhaseCom::*)(std::uint8_t);
struct RangeRow {
  const char* keyword;
  PhaseComSetter set;             // null for the CLF group offsets
  std::uint8_t CDClfPlans::*clf;  // the CLF group offset limit, else null
};
// For the vehicle extension the MX keywords give the range minimum and the
// MN keywords its maximum, the other way round from the leaving amber.
const RangeRow kRangeRows[] = {
    {"MNV000", &CDPhaseCom::SetMinPDly, nullptr},       {"MXV001", &CDPhaseCom::SetMaxPDly, nullptr},
    {"MNV010", &CDPhaseCom::SetMinSIG, nullptr},        {"MXV011", &CDPhaseCom::SetMaxSIG, nullptr},
    {"MNV020", nullptr, &CDClfPlans::m_groupOffsetMin}, {"MXV021", nullptr, &CDClfPlans::m_groupOffsetMax},
    {"MNV030", &CDPhaseCom::SetMinMax, nullptr},        {"MXV031", &CDPhaseCom::SetMaxMax, nullptr},
    {"MNV040", &CDPhaseCom::SetMinPBT, nullptr},        {"MXV041", &CDPhaseCom::SetMaxPBT, nullptr},
    {"MXEXTINT", &CDPhaseCom::SetMinExtInt, nullptr},   {"MXEXTDEC", &CDPhaseCom::SetMinExtDec, nullptr},
    {"MNEXTINT", &CDPhaseCom::SetMaxExtInt, nullptr},   {"MNEXTDEC", &CDPhaseCom::SetMaxExtDec, nullptr},
    {"MNAMBINT", &CDPhaseCom::SetMinLATInt, nullptr},   {"MNAMBDEC", &CDPhaseCom::SetMinLATDec, nullptr},
    {"MXAMBINT", &CDPhaseCom::SetMaxLATInt, nullptr},   {"MXAMBDEC", &CDPhaseCom::SetMaxLATDec, nullptr},
};

// Screen 205.
struct OffsetRow {
  const char* keyword;
  std::uint8_t CDClfPlans::*field;
};
const OffsetRow kOffsetRows[] = {
    {"MINGO0", &CDClfPlans::m_offsetMinMinutes},
    {"MINGO1", &CDClfPlans::m_offsetMinSeconds},
    {"MAXG00", &CDClfPlans::m_offsetMaxMinutes},
    {"MAXG01", &CDClfPlans::m_offsetMaxSeconds},
};

bool StartsHighStage(const QString& keyword) {
  // The prefix and exactly the stage and phase digits after it: PHIST23 is
  // stage 2 of the low form, PHIST223 stage 10.
  const QString trimmed = keyword.trimmed();
  return trimmed.size() == 8 &&
         (trimmed.startsWith(QLatin1String("PHIST2")) || trimmed.startsWith(QLatin1String("FIXPS2")));
}

}  // namespace

// ---------------------------------------------------------------- phase delays

void CPimImport::Screen160import(const QString& keyword, const QString& value) {
  static constexpr const char* kScreens = "0160 to 0175";
  if (!IsSet(value)) return;
  CDPhaseDelays* delays = CDPhaseDelays::GetInstance();
  if (!delays) {
    ReportMissingObject("CDPhaseDelays", "Screen160import");
    ReportScreenError(kScreens, keyword, value);
    return;
  }
  if (!keyword.contains(QLatin1String("APHDE"))) return;
  // APHDE + d3 d2 d1: the row is (d3 - 1) x 15 + d2, the item d1.
  const int d3 = HexDigitFromRight(keyword, 3);
  const int d2 = HexDigitFromRight(keyword, 2);
  const int item = HexDigitFromRight(keyword, 1);
  const int row = (d3 - 1) * kDelayRowsPerGroup + d2;
  if (d3 == kNoIndex || d2 == kNoIndex || row < 0 || row >= static_cast<int>(CDPhaseDelays::kRows)) {
    ReportScreenError(kScreens, keyword, value);
    return;
  }
  const auto at = static_cast<std::uint8_t>(row);
  if (item > 3) {
    ReportScreenError(kScreens, keyword, value);
    return;
  }
  if (!Accepts(keyword, value)) return;
  switch (item) {
    // A value that holds no letter (a blank one) is no delayed phase.
    case 0: delays->SetDelayPhase(at, static_cast<std::uint8_t>(ImportRanges::PhaseOrNone(value))); break;
    case 1: delays->SetFromStage(at, ParseByte(value)); break;
    case 2: delays->SetToStage(at, ParseByte(value)); break;
    default: delays->SetDelay(at, ParseByte(value)); break;
  }
}

// ---------------------------------------------------------------- phases in stages

void CPimImport::Screen180import(const QString& keyword, const QString& value) {
  if (!m_pStages) {
    ReportMissingObject("Stage or Stream", "Screen180import");
    ReportScreenError("0180 to 195", keyword, value);
    return;
  }
  const bool runs = keyword.contains(QLatin1String("PHI"));
  if (!runs && !keyword.contains(QLatin1String("FIX"))) return;
  const int phase = PhaseFromHexDigit(keyword, 1);
  int stage = HexDigitFromRight(keyword, 2);
  if (phase == kNoIndex || stage == kNoIndex || !IsSet(value)) return;
  if (StartsHighStage(keyword)) stage += kHighStageOffset;
  CDStage* target = stage < m_nStages ? StageAt(stage) : nullptr;
  if (!target) return;
  if (runs)
    target->SetPhase(static_cast<std::uint8_t>(phase), kYes);
  else
    target->SetFixedPhase(static_cast<std::uint8_t>(phase), kYes);
}

// ---------------------------------------------------------------- stage windows

void CPimImport::Screen200import(const QString& keyword, const QString& value) {
  if (!m_pStages) {
    ReportMissingObject("Stage or Stream", "Screen200import");
    ReportScreenError("0200", keyword, value);
    return;
  }
  if (!keyword.contains(QLatin1String("WINDOW")) || !IsSet(value)) return;
  const int stage = HexDigitFromRight(keyword, 2);
  CDStage* target = stage < m_nStages ? StageAt(stage) : nullptr;
  if (target && Accepts(keyword, value)) target->SetWindowTime(ParseByte(value));
}

// ---------------------------------------------------------------- handset ranges

void CPimImport::Screen201import(const QString& keyword, const QString& value) {
  if (!IsSet(value)) return;
  CDPhaseCom* common = CDPhaseCom::GetInstance();
  if (!common) {
    ReportMissingObject("CDPhaseCom", "Screen201import");
    ReportScreenError("0201", keyword, value);
    return;
  }
  for (const RangeRow& row : kRangeRows) {
    if (!keyword.contains(QLatin1String(row.keyword))) continue;
    if (row.set) {
      if (Accepts(keyword, value)) (common->*row.set)(ParseByte(value));
    } else if (m_pSiteData && m_pSiteData->GetNBTCLFReqd() != 0) {
      // The CLF group offsets only once the site file has asked for CLF.
      if (CDClfPlans* plans = CDClfPlans::GetInstance()) {
        if (Accepts(keyword, value)) plans->*row.clf = ParseByte(value);
      } else {
        ReportScreenError("0201", keyword, value);
      }
    }
    return;
  }
}

void CPimImport::Screen205import(const QString& keyword, const QString& value) {
  if (!IsSet(value) || !m_pSiteData || m_pSiteData->GetNBTCLFReqd() == 0) return;
  CDClfPlans* plans = CDClfPlans::GetInstance();
  if (!plans) {
    ReportScreenError("0205", keyword, value);
    return;
  }
  for (const OffsetRow& row : kOffsetRows) {
    if (keyword.contains(QLatin1String(row.keyword))) {
      if (Accepts(keyword, value)) plans->*row.field = ParseByte(value);
      return;
    }
  }
}
