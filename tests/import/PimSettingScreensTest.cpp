/*
 * Imports short runs of PIM records and checks the single settings they leave in the site, phase,
 * stage, manual mode, UTC signal and speed delay objects. Records go through Run, and the results
 * are then read from the data model's global objects, so a test has to call Run before it reads.
 * StartAfresh divides the imports within one test. Settings of an optional facility are imported
 * twice, first without the screen 0040 record that asks for it and then with it.
 */
#include <gtest/gtest.h>

#include "PimScreenTestSupport.h"
#include "datamodel/Phase.h"
#include "datamodel/Phases.h"
#include "datamodel/SdeSaAffectedPhaseDelays.h"
#include "datamodel/SiteData.h"
#include "datamodel/Stage.h"
#include "datamodel/Stages.h"
#include "facilities/ManualMode.h"
#include "facilities/UTCSignals.h"

// Single settings: fixed time to current maximum, demands at start-up and on
// mode changes, the select switch, UTC reply bits and the gaining-phase
// delays affected by speed discrimination.
namespace {

using PimSettingScreensTest = PimScreenTest;

// Indexes count from 0 and match the keyword's digit, so SURDPH2 is read back through PhaseNo(2).
// The list is looked up on each call, so the helper holds nothing over a StartAfresh.
CDPhase& PhaseNo(int index) { return *CDPhases::GetPointer()->at(static_cast<std::size_t>(index)); }
CDStage& StageNo(int index) { return *CDStages::GetPointer()->at(static_cast<std::size_t>(index)); }

TEST_F(PimSettingScreensTest, FixedTimeToCurrentMaximum) {
  Run(Screen("0220", {{"FTOMAX", "N"}}));
  EXPECT_EQ(CDSiteData::GetPointer()->GetFTToCurMaxReqd(), 0);
  StartAfresh();
  Run(Screen("0220", {{"FTOMAX", "Y"}}));
  EXPECT_EQ(CDSiteData::GetPointer()->GetFTToCurMaxReqd(), 1);
}

TEST_F(PimSettingScreensTest, DemandFlagsOfPhasesAndStages) {
  using PhaseGetter = std::uint8_t (CDPhase::*)() const;
  using StageGetter = std::uint8_t (CDStage::*)() const;
  // The getters differ from screen to screen, so the table carries them as member pointers and one
  // loop body serves all three screens.
  const struct {
    const char* screen;
    const char* phaseKeyword;
    PhaseGetter phaseFlag;
    const char* stageKeyword;
    StageGetter stageFlag;
  } screens[] = {
      {"0470", "UDMTPH", &CDPhase::GetUnlDemStartMaxs, "UDMTST", &CDStage::GetUnlDemToStartMaxs},
      {"0480", "SURDPH", &CDPhase::GetDemandedOnStrtUp, "SURDST", &CDStage::GetDemandedOnStartUp},
      {"0490", "MFRDPH", &CDPhase::GetDemandedLeavingFTMAN, "MFRDST", &CDStage::GetDemandedOnLeavingManOrFT},
  };
  // Each flag is first cleared, so that the value that sets it shows
  // whatever the flag's default; digits 9 and F name no phase or stage.
  for (const auto& s : screens) {
    StartAfresh();
    const QString screen = QLatin1String(s.screen);
    const auto phase = [&](char digit) { return QLatin1String(s.phaseKeyword) + QLatin1Char(digit); };
    const auto stage = [&](char digit) { return QLatin1String(s.stageKeyword) + QLatin1Char(digit); };
    // Full stops clear a flag and other text sets it, even N: phase 2 goes to 0 and then to 1 on
    // N, stage 2 likewise on 1, while phase 1 and stage 1 stay cleared.
    Run({Record(screen, phase('1'), QStringLiteral(".....")),
         Record(screen, phase('2'), QStringLiteral(".....")), Record(screen, phase('2'), QStringLiteral("N")),
         Record(screen, phase('9'), QStringLiteral("....")),
         Record(screen, stage('1'), QStringLiteral(".....")),
         Record(screen, stage('2'), QStringLiteral(".....")), Record(screen, stage('2'), QStringLiteral("1")),
         Record(screen, stage('F'), QStringLiteral("...."))});
    EXPECT_EQ((PhaseNo(1).*s.phaseFlag)(), 0) << s.screen;
    EXPECT_EQ((PhaseNo(2).*s.phaseFlag)(), 1) << s.screen;
    EXPECT_EQ((StageNo(1).*s.stageFlag)(), 0) << s.screen;
    EXPECT_EQ((StageNo(2).*s.stageFlag)(), 1) << s.screen;
    // The untouched ones keep their defaults alike.
    EXPECT_EQ((PhaseNo(3).*s.phaseFlag)(), (PhaseNo(0).*s.phaseFlag)()) << s.screen;
    EXPECT_EQ((StageNo(3).*s.stageFlag)(), (StageNo(0).*s.stageFlag)()) << s.screen;
  }
}

TEST_F(PimSettingScreensTest, StartUpDemandIsClearedByFullStopsOnly) {
  // The last record for a phase decides: phase 2 is set by Y and then cleared, phase 3 is cleared
  // and then set by N.
  Run(Screen("0480", {{"SURDPH2", "Y"}, {"SURDPH2", "....."}, {"SURDPH3", "....."}, {"SURDPH3", "N"}}));
  EXPECT_EQ(PhaseNo(2).GetDemandedOnStrtUp(), 0);
  EXPECT_EQ(PhaseNo(3).GetDemandedOnStrtUp(), 1);
}

TEST_F(PimSettingScreensTest, TheSelectSwitchNeedsManualControl) {
  const QStringList switches = Screen("0530", {{"SSWVA", "N"}, {"SSWFT", "Y"}, {"MANSET", "Y"}});
  Run(switches);
  // The object may be null when no manual control was asked for, so its values are checked only if
  // it exists.
  const CDManualMode* untouched = CDManualMode::GetPointer();
  if (untouched) {
    EXPECT_EQ(untouched->m_switchVADisable, 0);
    EXPECT_EQ(untouched->m_enable, 0);
  }

  StartAfresh();
  Run(Screen("0040", {{"MC", "Y"}}) + switches);
  const CDManualMode& manual = *CDManualMode::GetPointer();
  // The stored flags have the opposite sense of the records: SSWVA N gives disable 1 and SSWFT Y
  // gives disable 0. MANSET Y is held as 2, not 1.
  EXPECT_EQ(manual.m_switchVADisable, 1);
  EXPECT_EQ(manual.m_switchFTDisable, 0);
  EXPECT_EQ(manual.m_enable, 2);

  StartAfresh();
  Run(Screen("0040", {{"MC", "Y"}}) + Screen("0530", {{"SSWVA", "Y"}, {"MANSET", "N"}}));
  EXPECT_EQ(CDManualMode::GetPointer()->m_switchVADisable, 0);
  EXPECT_EQ(CDManualMode::GetPointer()->m_enable, 0);
}

TEST_F(PimSettingScreensTest, UtcReplyBitsSetFlagsOrAskForConditioning) {
  const QStringList replies = Screen("0800", {{"UTCREP00", "1"},
                                              {"UTCREP41", "1"},
                                              {"UTCREP01", "0"},
                                              {"UTCREP02", "0"},
                                              {"UTCREP02", "1"},
                                              {"UTCREP42", "1"},
                                              {"UTCREP02", "1"}});
  // UTCREP02 given again: each value it replaced is named.
  const QString givenAgain =
      GivenAgain("0800", "UTCREP02", QStringLiteral("0"), "the file", QStringLiteral("1")) +
      GivenAgain("0800", "UTCREP02", QStringLiteral("1"), "the file", QStringLiteral("1"));
  const CPimImport& withoutUtc = Run(replies);
  // A repeated record is reported even without UTC, but neither conditioning line may appear,
  // since the equality covers the whole error text.
  EXPECT_EQ(withoutUtc.Errors(), givenAgain);
  if (const CDUTCSignals* utc = CDUTCSignals::GetPointer()) {
    EXPECT_EQ(utc->m_manOpG1, 0);
  }

  StartAfresh();
  const CPimImport& import = Run(Screen("0040", {{"UTC", "Y"}}) + replies);
  const CDUTCSignals& utc = *CDUTCSignals::GetPointer();
  EXPECT_EQ(utc.m_manOpG1, 1);
  EXPECT_EQ(utc.m_notNormalRR, 1);
  EXPECT_EQ(utc.m_manOpRR, 0);
  // The text follows record order: the select switch line stands between the two repeats of
  // UTCREP02, just where UTCREP42 stands in the file. The manual mode line is expected once
  // although UTCREP02 is 1 twice.
  EXPECT_EQ(
      import.Errors(),
      QStringLiteral("UTC DF reply bit when manual mode operative must be implemented via conditioning\r\n") +
          GivenAgain("0800", "UTCREP02", QStringLiteral("0"), "the file", QStringLiteral("1")) +
          QStringLiteral("UTC DF reply bit when select switch not in normal must be implemented via "
                         "conditioning\r\n") +
          GivenAgain("0800", "UTCREP02", QStringLiteral("1"), "the file", QStringLiteral("1")));
}

TEST_F(PimSettingScreensTest, AffectedGainingPhaseDelaysNeedSpeedDiscrimination) {
  // Every pair but a phase with itself starts affected.
  const QStringList cells = Screen(
      "0970", {{"EXTSD12", "0"}, {"EXTSD13", "0"}, {"EXTSD13", "1"}, {"EXTSD21", "N"}, {"EXTSDG3", "0"}});
  Run(cells);
  if (const CDSdeSaAffectedPhaseDelays* untouched = CDSdeSaAffectedPhaseDelays::GetPointer()) {
    EXPECT_EQ(untouched->GetAt(1, 2), 1);
  }

  StartAfresh();
  Run(Screen("0040", {{"SMD", "Y"}}) + cells);
  const CDSdeSaAffectedPhaseDelays& affected = *CDSdeSaAffectedPhaseDelays::GetPointer();
  EXPECT_EQ(affected.GetAt(1, 2), 0);
  EXPECT_EQ(affected.GetAt(1, 3), 1);
  EXPECT_EQ(affected.GetAt(2, 1), 0) << "anything but 1 clears";
  // The keyword's digits are row and column. Column 3 of row 1 was written by EXTSD13, so rows 0
  // and 2 are the ones that would show a stray write from EXTSDG3.
  for (int row : {0, 2}) EXPECT_EQ(affected.GetAt(row, 3), 1) << "EXTSDG3 names no row";
}

}  // namespace
