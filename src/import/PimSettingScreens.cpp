#include "datamodel/Phase.h"
#include "datamodel/SdeSaAffectedPhaseDelays.h"
#include "datamodel/SiteData.h"
#include "datamodel/Stage.h"
#include "facilities/ManualMode.h"
#include "facilities/UTCSignals.h"
#include "import/PimImport.h"

// Single facility settings of a Pim site file: fixed time to current maximum
// (screen 220), the phases and stages demanded at start-up and on mode
// changes (470, 480, 490), the manual panel's select switch (530), the kind
// of cableless linking (615), the UTC reply bits (800) and the gaining-phase
// delays affected by speed discrimination (970).

namespace {

constexpr std::uint8_t kYes = 1;
constexpr std::uint8_t kNo = 0;

std::uint8_t OneWhenMarked(const QString& value) { return value.contains(u'1') ? kYes : kNo; }

// Screens 470, 480 and 490: a keyword ending in PH + phase digit names a
// phase, one ending in ST + stage digit a stage.
struct DemandRow {
  int screen;
  const char* phaseKeyword;
  void (CDPhase::*phaseFlag)(std::uint8_t);
  const char* stageKeyword;
  void (CDStage::*stageFlag)(std::uint8_t);
};
const DemandRow kDemandRows[] = {
    {470, "UDMTPH", &CDPhase::SetUnlDemStartMaxs, "UDMTST", &CDStage::SetUnlDemToStartMaxs},
    {480, "SURDPH", &CDPhase::SetDemandedOnStrtUp, "SURDST", &CDStage::SetDemandedOnStartUp},
    {490, "MFRDPH", &CDPhase::SetDemandedLeavingFTMAN, "MFRDST", &CDStage::SetDemandedOnLeavingManOrFT},
};

// Screen 800: UTCREP + condition digit + reply-bit digit. A flag row stores
// whether the value holds "1"; a row without a flag is a reply the
// controller cannot give by data, reported when the value holds "1".
struct ReplyRow {
  const char* keyword;
  std::uint8_t CDUTCSignals::*flag;
  int message;
};
const ReplyRow kReplyRows[] = {
    {"UTCREP00", &CDUTCSignals::m_manOpG1, 0},     {"UTCREP01", &CDUTCSignals::m_manOpRR, 0},
    {"UTCREP10", &CDUTCSignals::m_manSelG1, 0},    {"UTCREP11", &CDUTCSignals::m_manSelRR, 0},
    {"UTCREP20", &CDUTCSignals::m_noLampG1, 0},    {"UTCREP32", &CDUTCSignals::m_detFltDF, 0},
    {"UTCREP40", &CDUTCSignals::m_notNormalG1, 0}, {"UTCREP41", &CDUTCSignals::m_notNormalRR, 0},
    {"UTCREP02", nullptr, kPimDfManualOperative},  {"UTCREP12", nullptr, kPimDfManualSelected},
    {"UTCREP21", nullptr, kPimRrNoLampPower},      {"UTCREP22", nullptr, kPimDfNoLampPower},
    {"UTCREP30", nullptr, kPimG1DetectorFault},    {"UTCREP31", nullptr, kPimRrDetectorFault},
    {"UTCREP42", nullptr, kPimDfNotNormal},
};

}  // namespace

// ---------------------------------------------------------------- fixed time to current maximum

void CPimImport::Screen220import(const QString& keyword, const QString& value) {
  if (m_pSiteData && keyword.contains(QLatin1String("FTOMAX")) && HoldsYes(value))
    m_pSiteData->SetFTToCurMaxReqd(kYes);
}

// ---------------------------------------------------------------- demands at start-up and on mode changes

void CPimImport::StartUpDemandRecord(int screen, const QString& keyword, const QString& value) {
  const DemandRow* row = nullptr;
  for (const DemandRow& candidate : kDemandRows)
    if (candidate.screen == screen) row = &candidate;
  if (!row) return;
  const std::uint8_t flag = value.contains(u'.') ? kNo : kYes;
  // A digit past the last phase or stage is ignored.
  const int digit = HexDigitFromRight(keyword, 1);
  if (keyword.contains(QLatin1String(row->phaseKeyword))) {
    if (CDPhase* phase = PhaseAt(digit)) (phase->*row->phaseFlag)(flag);
  } else if (keyword.contains(QLatin1String(row->stageKeyword))) {
    if (CDStage* stage = StageAt(digit)) (stage->*row->stageFlag)(flag);
  }
}

void CPimImport::Screen470import(const QString& keyword, const QString& value) {
  StartUpDemandRecord(470, keyword, value);
}
void CPimImport::Screen480import(const QString& keyword, const QString& value) {
  StartUpDemandRecord(480, keyword, value);
}
void CPimImport::Screen490import(const QString& keyword, const QString& value) {
  StartUpDemandRecord(490, keyword, value);
}

// ---------------------------------------------------------------- manual panel select switch

void CPimImport::Screen530import(const QString& keyword, const QString& value) {
  if (!m_pSiteData || m_pSiteData->GetMCReqd() == 0) return;
  CDManualMode* manual = CDManualMode::GetInstance();
  if (!manual) {
    ReportScreenError("0530", keyword, value);
    return;
  }
  // "Y" keeps the switch position usable: its disable flag is 0.
  if (keyword.contains(QLatin1String("SSWVA")))
    manual->m_switchVADisable = FlagSaysYes(value) ? kNo : kYes;
  else if (keyword.contains(QLatin1String("SSWFT")))
    manual->m_switchFTDisable = FlagSaysYes(value) ? kNo : kYes;
  else if (keyword.contains(QLatin1String("MANSET")))
    manual->m_enable = FlagSaysYes(value) ? 2 : 0;  // 2: after the MND command
}

// ---------------------------------------------------------------- kind of cableless linking

void CPimImport::Screen615import(const QString& keyword, const QString& value) {
  // Turns the non-base-time CLF of screen 40 into base-time CLF.
  if (!m_pSiteData || m_pSiteData->GetNBTCLFReqd() == 0) return;
  if (!keyword.contains(QLatin1String("ALTCLF")) || !HoldsYes(value)) return;
  m_pSiteData->SetCLFReqd(kYes);
  m_pSiteData->SetNBTCLFReqd(kNo);
}

// ---------------------------------------------------------------- UTC reply bits

void CPimImport::Screen800import(const QString& keyword, const QString& value) {
  if (!m_pSiteData || m_pSiteData->GetUTCReqd() == 0) return;
  CDUTCSignals* utc = CDUTCSignals::GetInstance();
  if (!utc) {
    ReportScreenError("800", keyword, value);
    return;
  }
  for (const ReplyRow& row : kReplyRows) {
    if (!keyword.contains(QLatin1String(row.keyword))) continue;
    if (row.flag)
      utc->*row.flag = OneWhenMarked(value);
    else if (OneWhenMarked(value))
      AddError(row.message);
    return;
  }
}

// ---------------------------------------------------------------- speed discrimination

void CPimImport::Screen970import(const QString& keyword, const QString& value) {
  if (!m_pSiteData || m_pSiteData->IsSdeSaReqd(0) == 0) return;
  CDSdeSaAffectedPhaseDelays* affected = CDSdeSaAffectedPhaseDelays::GetInstance();
  if (!affected) {
    ReportScreenError("970", keyword, value);
    return;
  }
  if (!keyword.contains(QLatin1String("EXTSD"))) return;
  // A cell outside the matrix, a missing digit included, is ignored.
  affected->SetAt(HexDigitFromRight(keyword, 2), HexDigitFromRight(keyword, 1), OneWhenMarked(value));
}
