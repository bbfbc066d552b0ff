/*
 * Imports a complete site through CJyxDoc::LoadImportObjects and reads the outcome back from the
 * data model's shared objects. The fixture copies the input files, registers the importers and
 * sets a locale, and each importing test then runs its own import. That import is expected to end
 * in kImportWithErrors, so the tests assert this code before they look at any data. Some tests
 * deal with the report, a repeated import and a save and reload; the others each look at one area
 * of the stored configuration. One test imports nothing and checks that the site file covers the
 * screen table.
 */
#include <gtest/gtest.h>

#include <QLocale>
#include <QSet>
#include <algorithm>

#include "ImportTestSupport.h"
#include "datamodel/ConfigGeneral.h"
#include "datamodel/ImportErrors.h"
#include "datamodel/InterGreens.h"
#include "datamodel/OppConPhases.h"
#include "datamodel/Phase.h"
#include "datamodel/PhaseDelays.h"
#include "datamodel/Phases.h"
#include "datamodel/PriorityEmergency.h"
#include "datamodel/PriorityTimeSets.h"
#include "datamodel/ProAltIgnore.h"
#include "datamodel/SdeSa.h"
#include "datamodel/SiteData.h"
#include "datamodel/Stage.h"
#include "datamodel/Stages.h"
#include "datamodel/StgToStgMoves.h"
#include "datamodel/Stream.h"
#include "datamodel/Streams.h"
#include "facilities/AllowedEnforcedDemands.h"
#include "facilities/CallCancel.h"
#include "facilities/Conditioning.h"
#include "facilities/ConditioningTimers.h"
#include "facilities/DFMGroup.h"
#include "facilities/DemToCon.h"
#include "facilities/ExtendAllRed.h"
#include "facilities/FaultFlags.h"
#include "facilities/FixedTimeSteps.h"
#include "facilities/HurryCall.h"
#include "facilities/InOut.h"
#include "facilities/InputsOutputs.h"
#include "facilities/ManualMode.h"
#include "facilities/Mtc.h"
#include "facilities/TimeSwitchParams.h"
#include "facilities/UTCGeneral.h"
#include "facilities/UTCSignals.h"
#include "import/DocumentImporters.h"
#include "support/TestFiles.h"

// A whole Pim site file and its conditioning file imported through the
// document, as Data > Import does: E9001.ANS holds a junction of four real
// phases, a dummy phase, four stages and two streams, records of every screen
// handler with the facilities they need, and lines that give each of the
// import's messages. The report the import stores must equal
// tests/fixtures/import/E9001.report, whose header names the path, time and
// date as %PATH%, %TIME% and %DATE%.
//
// After a change that rightly alters the report, JV_WRITE_IMPORT_REPORT=1
// writes the fixture anew from this run (then read it through before
// committing it).
namespace {

// JV_FIXTURES must be defined as a string literal, because the compiler joins it to the literal
// after it. The closing slash lets file names be appended directly.
const QString kFixtures = QStringLiteral(JV_FIXTURES "/import/");

// The tests import copies, so the fixtures stay as they are unless a rewrite of the expected
// report is asked for.
class PimWholeFileTest : public ImportTest {
 protected:
  // The base class is set up first and, in TearDown, taken down last, so its services are there
  // for the whole life of what this class adds.
  void SetUp() override {
    ImportTest::SetUp();
    RegisterDocumentImporters();
    // A locale that writes the month first: the report's date stays day first.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Only the path of the .ANS file is handed to the import, yet the conditioning page is checked
    // too, so the .cc file has to lie beside it under the same base name.
    for (const char* name : {"E9001.ANS", "E9001.cc"})
      WriteFile(PathOf(QLatin1String(name)), ReadFile(kFixtures + QLatin1String(name)));
  }
  void TearDown() override {
    // The default locale and the importer maker belong to the whole process. Left in place, they
    // would change the behaviour of tests that run later.
    QLocale::setDefault(locale_);
    CJyxDoc::SetImporterMaker({});
    ImportTest::TearDown();
  }

  QString SitePath() const { return PathOf(QStringLiteral("E9001.ANS")); }
  // Without a stored report this gives empty text, so a comparison fails with a readable message
  // instead of dereferencing null.
  static QString Report() {
    const CDImportErrors* report = CDImportErrors::GetPointer();
    return report ? report->GetText() : QString();
  }
  // The placeholders are filled in with the values of this run, the reverse of what
  // WriteExpectedReportWhenAsked does. Both use Latin-1, so a change of encoding in one needs the
  // same change in the other.
  QString ExpectedReport() const {
    QString expected = QString::fromLatin1(ReadFile(kFixtures + QStringLiteral("E9001.report")));
    expected.replace(QStringLiteral("%PATH%"), SitePath());
    // The import has to see this fixed time and date, or the header of its report differs from the
    // expected one.
    expected.replace(QStringLiteral("%TIME%"), QStringLiteral("14:07:09"));
    expected.replace(QStringLiteral("%DATE%"), QStringLiteral("5 March 2026"));
    return expected;
  }
  // With JV_WRITE_IMPORT_REPORT set, the fixture becomes this run's report.
  void WriteExpectedReportWhenAsked(const QString& report) const {
    // Any value that is not empty switches writing on, even "0"; an unset or empty variable leaves
    // the fixture alone.
    if (qEnvironmentVariableIsEmpty("JV_WRITE_IMPORT_REPORT")) return;
    QString text = report;
    text.replace(SitePath(), QStringLiteral("%PATH%"));
    text.replace(QStringLiteral("14:07:09"), QStringLiteral("%TIME%"));
    text.replace(QStringLiteral("5 March 2026"), QStringLiteral("%DATE%"));
    WriteFile(kFixtures + QStringLiteral("E9001.report"), text.toLatin1());
  }

  static CDPhase& PhaseNo(int index) { return *CDPhases::GetPointer()->at(static_cast<std::size_t>(index)); }
  static CDStage& StageNo(int index) { return *CDStages::GetPointer()->at(static_cast<std::size_t>(index)); }
  static CDStream& StreamNo(int index) {
    return *CDStreams::GetPointer()->at(static_cast<std::size_t>(index));
  }
  // The result is null when no line has that name, which is itself an expected outcome in one of
  // the tests below.
  static CDInOut* Line(const char* name) {
    return CDInputsOutputs::GetPointer()->FindIOLine(QLatin1String(name));
  }

  // Built with the fixture object, before SetUp runs, so it takes the default locale from before
  // the change. Initialising it any later would save the American locale instead.
  const QLocale locale_;  // the one the test found
};

// Phase letters as zero-based indexes. The dummy phase E follows them as index 4.
constexpr int kA = 0, kB = 1, kC = 2, kD = 3;

// Guards the other tests: a handler added to the screen table without a record in the site file
// fails here, rather than going untested by the whole-file import.
TEST_F(PimWholeFileTest, TheFileHoldsRecordsOfEveryScreenHandler) {
  QSet<int> screens;
  for (const QByteArray& line : ReadFile(kFixtures + QStringLiteral("E9001.ANS")).split('\n')) {
    bool number = false;
    // The first four columns hold the screen number and the ten from offset 7 the item name. Lines
    // that do not start with a number are passed over, and a DUMMYHDR record does not count as
    // covering its screen.
    const int screen = line.left(4).trimmed().toInt(&number);
    if (number && line.mid(7, 10).trimmed() != "DUMMYHDR") screens.insert(screen);
  }
  for (const CPimImport::ScreenEntry& entry : CPimImport::ScreenTable()) {
    // Table entries without a handler have nothing to exercise. For the others one screen is
    // enough, even where a handler serves several.
    if (!entry.handler) continue;
    const bool present = std::any_of(entry.screens.begin(), entry.screens.end(),
                                     [&](int screen) { return screens.contains(screen); });
    EXPECT_TRUE(present) << CPimImport::HandlerName(entry).toStdString();
  }
}

TEST_F(PimWholeFileTest, TheReportNamesEveryProblemOfTheFileInOrder) {
  ASSERT_EQ(doc_.LoadImportObjects(SitePath()), CJyxDoc::kImportWithErrors);
  const QString report = Report();
  // This must come before the comparison. When writing is asked for, the expected report is then
  // read from the fixture just written, so the run compares the report with itself and proves
  // nothing about its content.
  WriteExpectedReportWhenAsked(report);
  // As standard strings, texts of several lines that differ are shown by the test library as a
  // line-by-line difference.
  EXPECT_EQ(report.toStdString(), ExpectedReport().toStdString());
  // The importer lives only as long as the import; none may be left over to carry its state into
  // the next one.
  EXPECT_EQ(CPimImport::GetPointer(), nullptr);
}

TEST_F(PimWholeFileTest, ASecondImportInTheSameRunGivesTheSameReport) {
  ASSERT_EQ(doc_.LoadImportObjects(SitePath()), CJyxDoc::kImportWithErrors);
  const QString first = Report();
  ASSERT_EQ(doc_.LoadImportObjects(SitePath()), CJyxDoc::kImportWithErrors);
  // Equal reports show that the second import starts a new report instead of adding to the first.
  // The phase count shows the same for the data: 5 again, not 10.
  EXPECT_EQ(Report(), first);
  EXPECT_EQ(CDPhases::NumPhases(), 5);
}

// What is checked after the load has been through import, writing and reading, so a failure here
// that the import tests below do not share points to saving or loading.
TEST_F(PimWholeFileTest, TheImportedConfigurationSavesAndLoadsWithAValidChecksum) {
  ASSERT_EQ(doc_.LoadImportObjects(SitePath()), CJyxDoc::kImportWithErrors);
  const QString saved = PathOf(QStringLiteral("E9001.QSD"));
  ASSERT_EQ(doc_.SaveAs(saved), 0);
  doc_.CloseSource();
  // 0: the stored checksum matches the data read back.
  ASSERT_EQ(doc_.Load(saved), 0) << doc_.LastFailureCause().toStdString();
  EXPECT_EQ(CDConfigGeneral::GetPointer()->GetCustomerName(), QStringLiteral("COUNTY COUNCIL"));
  EXPECT_EQ(CDPhases::NumPhases(), 5);
  // Row 119 gives a delay and no phase: not written, and said.
  EXPECT_EQ(CDPhaseDelays::GetInstance()->GetDelay(119), 0);
  EXPECT_EQ(CDExtendAllRed::GetPointer()->m_assDet[2][3], QStringLiteral("AR1"));
  EXPECT_EQ(CDSdeSa::GetPointer()->GetAssessorInputName(2), QStringLiteral("SP9"));
  EXPECT_EQ(CDConditioning::GetInstance()->GetPage(1),
            QStringLiteral("IFT A THEN B ; demand B when A\r\nEND"));
  // The report is saved with the configuration, so it must still be there after the load.
  const CDImportErrors* report = CDImportErrors::GetPointer();
  ASSERT_NE(report, nullptr);
  // Saving drops the report's closing line break.
  EXPECT_EQ((report->GetText() + QStringLiteral("\r\n")).toStdString(), ExpectedReport().toStdString());
}

TEST_F(PimWholeFileTest, TheStructureGeneralDataAndConditioning) {
  ASSERT_EQ(doc_.LoadImportObjects(SitePath()), CJyxDoc::kImportWithErrors);
  // The dummy phase counts too: four real phases and one dummy make five.
  EXPECT_EQ(CDPhases::NumPhases(), 5);
  EXPECT_EQ(CDStages::NumStages(), 4);
  EXPECT_EQ(CDStreams::NumStreams(), 2);
  // The page keeps the remark after the semicolon, and its lines are joined by CR LF with none
  // after the last.
  EXPECT_EQ(CDConditioning::GetInstance()->GetPage(1),
            QStringLiteral("IFT A THEN B ; demand B when A\r\nEND"));

  const CDConfigGeneral& general = *CDConfigGeneral::GetPointer();
  // The space at the end belongs to the stored description and is not trimmed.
  EXPECT_EQ(general.GetIntersectionDescription(), QStringLiteral("MAIN ROAD JUNCTION "));
  EXPECT_EQ(general.GetSerialNo(), QStringLiteral("C1"));
  EXPECT_EQ(general.GetEM(), QStringLiteral("1234"));
  EXPECT_EQ(general.GetDimming(), QStringLiteral("160"));
  // The record under a screen field that is no number still went to screen 30.
  EXPECT_EQ(general.GetVolts(), 230);
  const CDSiteData& site = *CDSiteData::GetPointer();
  EXPECT_EQ(site.GetPTFlashingReqd(), 1) << "the supplementary line of screen 40";
  EXPECT_EQ(site.GetUTCReqd(), 1);
  EXPECT_EQ(site.IsSdeSaReqd(0), 1);
  EXPECT_EQ(site.GetNBTCLFReqd(), 1);
  EXPECT_EQ(site.GetNoSwitchedSigns(), 2);
}

TEST_F(PimWholeFileTest, PhasesStagesAndTheirTimes) {
  ASSERT_EQ(doc_.LoadImportObjects(SitePath()), CJyxDoc::kImportWithErrors);
  // The full stop inside the name stays, because only padding at the end is removed.
  EXPECT_EQ(PhaseNo(kA).GetTypeDesc(), QStringLiteral("NORTH.ROAD"));
  EXPECT_EQ(PhaseNo(kB).GetTypeNo(), 2);
  // The phase letter of the record is stored as an index, so B reads back as 1.
  EXPECT_EQ(PhaseNo(kC).GetAssociatedPhase(), kB);
  EXPECT_EQ(CDOppConPhases::GetPointer()->GetAt(kA, kB), 3);
  EXPECT_EQ(PhaseNo(kB).GetMinGreen(), 7);
  EXPECT_EQ(PhaseNo(kC).GetLatTim(7), 4);
  EXPECT_EQ(PhaseNo(kB).GetMaxGreen(2), 30);
  EXPECT_EQ(StreamNo(1).GetStage(3), 1);
  EXPECT_EQ(CDInterGreens::GetPointer()->GetAt(kC, kD), 4);

  EXPECT_EQ(CDPhaseDelays::GetInstance()->GetDelayPhase(16), kC);
  // Row 119 gives a delay and no phase: not written, and said.
  EXPECT_EQ(CDPhaseDelays::GetInstance()->GetDelay(119), 0);
  EXPECT_EQ(StageNo(2).GetPhase(kD), 1);
  EXPECT_EQ(StageNo(2).GetFixedPhase(kD), 1);
  EXPECT_EQ(StageNo(2).GetWindowTime(), 8);

  EXPECT_EQ(PhaseNo(kB).GetRevDems().at(kC), 1);
  EXPECT_EQ(StreamNo(0).GetAllRedStage(), 2);
  EXPECT_EQ(PhaseNo(kC).GetUnlDemStartMaxs(), 1);
  EXPECT_EQ(StageNo(2).GetDemandedOnStartUp(), 1);
  EXPECT_EQ(CDSiteData::GetPointer()->GetEVPriorityLevel(), 3);
  EXPECT_EQ(CDSiteData::GetPointer()->GetFlashOnTime(), 500);
}

TEST_F(PimWholeFileTest, TheModesMovesShareFourSets) {
  ASSERT_EQ(doc_.LoadImportObjects(SitePath()), CJyxDoc::kImportWithErrors);
  // VA, CLF, Manual and Hurry call take the four sets; the bus priority
  // moves equal CLF's; UTC and the emergency vehicle mode find no set.
  EXPECT_EQ(CDProAltIgnore::GetSet(0)->GetAt(0, 1), CDProAltIgnore::kProhibited);
  // A set records which modes it applies to, so modes with equal moves can share one. That is how
  // four sets serve five modes here, with bus priority marked on the set CLF already holds.
  EXPECT_EQ(CDProAltIgnore::GetSet(1)->GetAppliesTo(CDProAltIgnore::kCLF), 1);
  EXPECT_EQ(CDProAltIgnore::GetSet(1)->GetAppliesTo(CDProAltIgnore::kBP), 1);
  // UTC must be absent from every set: marking it on one would give it moves that belong to
  // another mode.
  for (int set = 0; set < 4; ++set) {
    EXPECT_EQ(CDProAltIgnore::GetSet(set)->GetAppliesTo(CDProAltIgnore::kUTC), 0) << set;
  }
}

TEST_F(PimWholeFileTest, PanelClockAndTimerScreens) {
  ASSERT_EQ(doc_.LoadImportObjects(SitePath()), CJyxDoc::kImportWithErrors);
  // The outputs start at 0, so an entry that was never filled in cannot pass for plan 3.
  std::uint8_t dayType = 0, function = 0, plan = 0;
  QString time, description;
  CDMtc::GetPointer()->GetTimeTableEntry(4, &dayType, time, description, &function, &plan);
  EXPECT_EQ(time, QStringLiteral("07:30:00"));
  EXPECT_EQ(plan, 3);
  EXPECT_EQ(CDFixedTimeSteps::GetPointer()->GetStepTime(2), 15);
  // The comma is part of the title and does not cut it short.
  EXPECT_EQ(CDManualMode::GetPointer()->GetButtonTitle(2), QStringLiteral("PED,CROSSING"));
  EXPECT_EQ(CDManualMode::GetPointer()->m_enable, 2);
  EXPECT_EQ(CDTimeSwitchParams::GetPointer()->GetEvent(3), QStringLiteral("LATE"));
  // Timer values are held as text, hence the comparison with a string and not a number.
  EXPECT_EQ(CDConditioningTimers::GetPointer()->GetCndtimersValue(21), QStringLiteral("120"));
}

TEST_F(PimWholeFileTest, SignalsUnitsAndFlags) {
  ASSERT_EQ(doc_.LoadImportObjects(SitePath()), CJyxDoc::kImportWithErrors);
  // The leading hash is part of the stored input, so "D2" and "#D2" would not compare equal. Only
  // the first four inputs are looked at.
  EXPECT_EQ(PhaseNo(kA).GetVADemInputs().mid(0, 4),
            (QStringList{QStringLiteral("D1"), QStringLiteral("#D2"), QStringLiteral("#D3"),
                         QStringLiteral("#D4")}));
  // D4 plays three parts at once: fourth demand input of phase A, extension input of phase B and
  // input of a priority unit. Storing it for one use must not take it from another.
  EXPECT_EQ(PhaseNo(kB).GetVAExtInput(3), QStringLiteral("D4"));
  EXPECT_EQ(CDPriorityEmergency::GetPointer()->GetInputName(2), QStringLiteral("D4"));
  // An ASSERT ends the test on null, where an EXPECT would go on to dereference it in the next
  // lines.
  ASSERT_NE(Line("D1"), nullptr);
  EXPECT_EQ(Line("D1")->GetDFM(), 'A');
  EXPECT_EQ(Line("D5")->GetInv(), 1);
  EXPECT_NE(Line("1X"), nullptr);
  EXPECT_NE(Line("LAMP"), nullptr);
  EXPECT_EQ(CDCallCancel::GetPointer()->GetSignalName(1), QStringLiteral("PB1"));
  EXPECT_EQ(CDDFMGroup::GetAt(2)->GetInactiveTime(2), 7);
  EXPECT_EQ(CDFaultFlags::GetPointer()->IsFlagToSet(3), 1);
  EXPECT_EQ(CDFaultFlags::GetPointer()->IsFlagToActivate(21), 1);
}

// UTC names are stored in several places: the bit names, the input and output lines and the inputs
// of the phases. Each is checked, as one can be right while another is not.
TEST_F(PimWholeFileTest, UtcScreens) {
  ASSERT_EQ(doc_.LoadImportObjects(SitePath()), CJyxDoc::kImportWithErrors);
  const CDUTCGeneral& utc = *CDUTCGeneral::GetPointer();
  EXPECT_EQ(utc.GetType(), CDUTCGeneral::kType316);
  EXPECT_EQ(utc.GetSyncDay(), 7);
  EXPECT_EQ(utc.GetSyncTime(), QStringLiteral("06:00:00"));
  const CDUTCSignals& names = *CDUTCSignals::GetPointer();
  EXPECT_EQ(names.GetControlBitName(0, 1), QStringLiteral("DX"));
  ASSERT_NE(Line("DX"), nullptr) << "the site has a free-standing OTU";
  EXPECT_TRUE(Line("DX")->IsUsedAs(2));
  EXPECT_EQ(names.GetReplyBitName(0, 2), QStringLiteral("GX"));
  // The two inputs of phase A differ in the leading hash, so a handler that always added it, or
  // never did, would fail on one of them.
  EXPECT_EQ(PhaseNo(kA).GetUTCDemInput(0), QStringLiteral("#U1"));
  EXPECT_EQ(PhaseNo(kA).GetUTCDemInput(1), QStringLiteral("U2"));
  EXPECT_EQ(PhaseNo(kB).GetUTCExtInput(0), QStringLiteral("V1"));
  // Stages 0 and 2 share the F-bit name the demand names.
  for (int stage = 0; stage < 4; ++stage)
    EXPECT_EQ(CDDemToCon::GetPointer()->GetAt(stage, kC), stage % 2 == 0 ? 1 : 0) << stage;
}

TEST_F(PimWholeFileTest, HurryCallAndPriorityScreens) {
  ASSERT_EQ(doc_.LoadImportObjects(SitePath()), CJyxDoc::kImportWithErrors);
  const CDHurryCall& hurryCall = *CDHurryCall::GetPointer();
  EXPECT_EQ(hurryCall.m_stage.at(0), 2);
  EXPECT_EQ(hurryCall.GetCallInput(0), QStringLiteral("HC1"));
  ASSERT_NE(Line("HCC"), nullptr);
  EXPECT_EQ(Line("HCC")->GetType(), 'O');
  // Comparing the whole array also fixes its length at two, one entry for each hurry call unit.
  EXPECT_EQ(hurryCall.m_delayLimits, (ByteArray{30, 5}));
  EXPECT_EQ(Line("HC2"), nullptr) << "there are two hurry call units";

  const CDPriorityEmergency& units = *CDPriorityEmergency::GetPointer();
  EXPECT_EQ(units.GetUnitType(0), 0);
  EXPECT_EQ(units.GetUnitType(1), 1);
  EXPECT_EQ(units.GetUnitPhase(0), kC);
  EXPECT_EQ(units.Get1stPriDelay(3), 11);
  EXPECT_EQ(units.Get1stPriDelayMax(), 50);
  EXPECT_EQ(units.GetUnitDemandSet2(1), 1);
  EXPECT_EQ(units.GetUnitInhibited(1, 2), 1);
  EXPECT_EQ(units.GetUnitAssociated(0, 7), 1);
  const CDAllowedEnforcedDemands& demands = *CDAllowedEnforcedDemands::GetPointer();
  // Rows 2 and 1 hold different kinds of demand for the same phase, so writing one constant for
  // both would be noticed.
  EXPECT_EQ(demands.GetAt(2, kD), CDAllowedEnforcedDemands::kAllowed);
  EXPECT_EQ(demands.GetAt(1, kD), CDAllowedEnforcedDemands::kEnforced);
  // Two different sets are read, which shows that values go to the set their record names and not
  // all to the first.
  EXPECT_EQ(CDPriorityTimeSets::GetSet(2)->GetMaxGrn(3), 40);
  EXPECT_EQ(CDPriorityTimeSets::GetSet(0)->GetAt(2, kD), 6);
}

TEST_F(PimWholeFileTest, ExtendedAllRedAndSpeedAssessment) {
  ASSERT_EQ(doc_.LoadImportObjects(SitePath()), CJyxDoc::kImportWithErrors);
  EXPECT_EQ(CDSiteData::GetPointer()->GetExtendAllRedReqd(), 1);
  const CDExtendAllRed& allRed = *CDExtendAllRed::GetPointer();
  // One mode that is on and one that is off are both checked, so a handler that switched on every
  // mode would fail.
  EXPECT_EQ(allRed.m_modeAutoMax[3], 1);
  EXPECT_EQ(allRed.m_modeAutoMax[5], 0);
  EXPECT_EQ(allRed.m_assDet[2][3], QStringLiteral("AR1"));
  EXPECT_EQ(allRed.GetExtInt(1), 5);
  EXPECT_EQ(CDStgToStgMoves::GetPointer()->GetAt(1, 2), 7);

  const CDSdeSa& speed = *CDSdeSa::GetPointer();
  EXPECT_EQ(speed.GetLoopSpacing366(), 1);
  EXPECT_EQ(speed.GetNumberOfAssessors(), 3);
  EXPECT_EQ(speed.m_isTypeSA, 1);
  // The mask has one bit for each phase index: B, index 1, gives 2, and E, index 4, gives 16.
  // Dummy phases therefore take a bit like real ones.
  EXPECT_EQ(speed.m_associatedPhasesMasks[0], 1u << kB);
  EXPECT_EQ(speed.m_associatedPhasesMasks[1], 1u << 4) << "E is the dummy phase";
  EXPECT_EQ(speed.m_extraIntergreenTimes[2], 9);
  ASSERT_NE(Line("SP1b"), nullptr);
  EXPECT_EQ(Line("SP1b")->GetDFM(), 'I');
  // The opposite case to D5 in the signals test, whose line has this flag at 1.
  EXPECT_EQ(Line("SP2a")->GetInv(), 0);
}

}  // namespace
