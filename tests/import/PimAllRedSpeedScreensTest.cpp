/*
 * Drives the import of the extended all-red and speed screens from start to finish: each test
 * builds screen records as string lists, joins them in file order, hands them to Run, then reads
 * the data model's singletons and the error text of the import it returns. The all-red tests turn
 * on whether a stage move was given before the detector screen, the speed tests on whether screen
 * 40 switched the facility on. Because the singletons are shared, a test that imports more than
 * once calls StartAfresh between runs. In most keywords the last two characters are indexes, so
 * the tests vary those to reach good, unset and refused places.
 */
#include <gtest/gtest.h>

#include "PimScreenTestSupport.h"
#include "datamodel/SdeSa.h"
#include "datamodel/SiteData.h"
#include "datamodel/StgToStgMoves.h"
#include "facilities/ExtendAllRed.h"
#include "facilities/InOut.h"
#include "facilities/IndependIntrgrns.h"
#include "facilities/InputsOutputs.h"

// Extended all-red (screens 540 to 561) and speed discrimination and
// assessment (940 to 960).
namespace {

// Holds the record builders and lookups the tests share. The builders return plain string lists,
// so a test can chain them with + and thereby fixes the order in which the import meets them.
class PimAllRedSpeedScreensTest : public PimScreenTest {
 protected:
  // A signal of screen 390 that the speed screens commit (its SPD record says
  // "Y"), with its monitoring letter, group and inversion.
  static QStringList SpeedSignal(const char* name, const char* dfm, const char* group, const char* inverted) {
    return Screen("0390", {{"INP01", QLatin1String(name)},
                           {"INV01", QLatin1String(inverted)},
                           {"DFM01", QLatin1String(dfm)},
                           {"DFG01", QLatin1String(group)},
                           {"SPD01", QStringLiteral("Y")},
                           {"BUS01", QStringLiteral(".")}});
  }
  // Puts the SMD record of screen 40 ahead of the given records. Without it the speed screens
  // create no CDSdeSa at all, so Speed() would have nothing to refer to.
  static QStringList WithSpeed(const QStringList& records) {
    return Screen("0040", {{"SMD", QStringLiteral("Y")}}) + records;
  }
  // Gives null for a name with no line. Tests use that to prove nothing was created, and assert
  // non-null before they look inside a line.
  static CDInOut* Line(const QString& name) { return CDInputsOutputs::GetPointer()->FindIOLine(name); }
  // Dereferences the singleton unchecked, so call it only after a run that included WithSpeed.
  static const CDSdeSa& Speed() { return *CDSdeSa::GetPointer(); }
};

// In REDEXT31 the 3 is the mode and the 1 the item, and only item 1 carries the automatic maximum.
// Items 0 and 2 (REDEXT60, REDEXT72) therefore store nothing, "." leaves mode 8 at 0, and C and X
// reach no mode. Mode 5 is given "Y" and then "N", so the later record decides and it ends at 0.
TEST_F(PimAllRedSpeedScreensTest, AModeTakesTheAutomaticMaximumOnlyFromItsFirstItem) {
  // The move on screen 550 is there to keep the all-red data alive; with no move they would be
  // deleted and the pointer below would be null.
  Run(Screen("0540", {{"REDEXT31", QStringLiteral("Y")},
                      {"REDEXT51", QStringLiteral("Y")},
                      {"REDEXT51", QStringLiteral("N")},
                      {"REDEXT60", QStringLiteral("Y")},
                      {"REDEXT72", QStringLiteral("Y")},
                      {"REDEXT81", QStringLiteral(".")},
                      {"REDEXTC1", QStringLiteral("Y")},
                      {"REDEXTX1", QStringLiteral("Y")}}) +
      Screen("0550", {{"IGEXUT01", QStringLiteral("3")}}));
  const CDExtendAllRed* allRed = CDExtendAllRed::GetPointer();
  ASSERT_NE(allRed, nullptr);
  // Comparing the whole array, not just mode 3, also catches a value written to a wrong mode.
  ByteArray expected(CDExtendAllRed::kModes, 0);
  expected[3] = 1;
  EXPECT_EQ(allRed->m_modeAutoMax, expected);
}

// The ".." is an unset move and IGEXVT01 does not count as one, so no move exists when screen 555
// arrives. REDASS70 names a list out of range, which is an error when a move exists, yet here the
// error text stays empty: the detector records are passed over, not judged.
TEST_F(PimAllRedSpeedScreensTest, WithoutAnyMoveTheAllRedDataGoAgainAtTheDetectorScreen) {
  const CPimImport& import =
      Run(Screen("0540", {{"REDEXT31", QStringLiteral("Y")}}) +
          Screen("0550", {{"IGEXUT01", QStringLiteral("..")}, {"IGEXVT01", QStringLiteral("2")}}) +
          Screen("0555", {{"REDASS00", QStringLiteral("AR1")}, {"REDASS70", QStringLiteral("AR2")}}) +
          Screen("0560", {{"REXINT0", QStringLiteral("5")}}) +
          Screen("0561", {{"SCIGMK01", QStringLiteral("1")}}));
  EXPECT_EQ(CDExtendAllRed::GetPointer(), nullptr);
  EXPECT_EQ(CDStgToStgMoves::GetPointer(), nullptr);
  EXPECT_EQ(CDIndependIntrgrns::GetPointer(), nullptr);
  EXPECT_EQ(CDSiteData::GetPointer()->GetExtendAllRedReqd(), 0);
  EXPECT_EQ(Line(QStringLiteral("AR1")), nullptr);
  EXPECT_TRUE(import.Errors().isEmpty()) << import.Errors().toStdString();
}

// A single move, 7 from stage 1 to stage 2, is enough to keep the data, and the later all-red
// screens are then stored. Each screen mixes good records with unset or out-of-range ones to show
// that a bad record does not stop its neighbours.
TEST_F(PimAllRedSpeedScreensTest, OneMoveKeepsTheAllRedDataAndItsDetectorsTimesAndIntergreens) {
  const CPimImport& import =
      Run(Screen("0540", {{"REDEXT31", QStringLiteral("Y")}}) +
          Screen("0550", {{"IGEXUT12", QStringLiteral("7")}, {"IGEXUT99", QStringLiteral("4")}}) +
          Screen("0555", {{"REDASS23", QStringLiteral("AR1..")},
                          {"REDASS24", QStringLiteral("...")},
                          {"REDASS70", QStringLiteral("AR7")},
                          {"REDASS08", QStringLiteral("AR8")},
                          {"REDASS00", QStringLiteral("A,R")}}) +
          Screen("0560", {{"REXINT1", QStringLiteral("5")},
                          {"REXDEC1", QStringLiteral("6")},
                          {"ALRMAX2", QStringLiteral("30")},
                          {"ALRMAX9", QStringLiteral("31")},
                          {"REXINT3", QStringLiteral(".")}}) +
          Screen("0561", {{"SCIGMK21", QStringLiteral("1")}, {"SCIGMK12", QStringLiteral("@")}}));
  EXPECT_EQ(CDSiteData::GetPointer()->GetExtendAllRedReqd(), 1);
  const CDExtendAllRed& allRed = *CDExtendAllRed::GetPointer();
  EXPECT_EQ(allRed.m_modeAutoMax[3], 1);
  EXPECT_EQ(CDStgToStgMoves::GetPointer()->GetAt(1, 2), 7);

  // REDASS23 is list 2, detector 3. Trailing dots are padding, so "AR1.." is held as "AR1", and a
  // value of dots alone leaves the name empty.
  EXPECT_EQ(allRed.m_assDet[2][3], QStringLiteral("AR1"));
  EXPECT_TRUE(allRed.m_assDet[2][4].isEmpty());
  ASSERT_NE(Line(QStringLiteral("AR1")), nullptr);
  EXPECT_TRUE(Line(QStringLiteral("AR1"))->IsUsedAs(7));
  // Each entry pairs a refused keyword with the exact error line it must give. List 7 and detector
  // 8 are each one past the last valid index, while "A,R" has a valid place but a name that cannot
  // be stored.
  const struct {
    const char* keyword;
    const char* name;
    QString line;
  } refused[] = {
      {"REDASS70", "AR7",
       KeywordOutside("0555", "REDASS70", QStringLiteral("AR7"), QStringLiteral("list 7"),
                      QStringLiteral("lists 0 to 6"))},
      {"REDASS08", "AR8",
       KeywordOutside("0555", "REDASS08", QStringLiteral("AR8"), QStringLiteral("detector 8"),
                      QStringLiteral("detectors 0 to 7"))},
      {"REDASS00", "A,R", RecordError("0555", "REDASS00", QStringLiteral("A,R"))},
  };
  // Both halves matter: a refused detector must be reported and must also leave no I/O line
  // behind.
  for (const auto& r : refused) {
    EXPECT_TRUE(import.Errors().contains(r.line)) << r.keyword << "\n" << import.Errors().toStdString();
    EXPECT_EQ(Line(QLatin1String(r.name)), nullptr) << r.keyword;
  }
  EXPECT_TRUE(allRed.m_assDet[0][0].isEmpty());

  EXPECT_EQ(allRed.GetExtInt(1), 5);
  EXPECT_EQ(allRed.GetExtDec(1), 6);
  EXPECT_EQ(allRed.m_arMaxTime[2], 30);
  EXPECT_EQ(allRed.GetExtInt(3), 0);
  // The cell is directional: SCIGMK21 sets row 2, column 1 only, and the "@" given for row 1,
  // column 2 leaves that one at 0.
  EXPECT_EQ(CDIndependIntrgrns::GetPointer()->GetAt(2, 1), 1);
  EXPECT_EQ(CDIndependIntrgrns::GetPointer()->GetAt(1, 2), 0);
}

// Runs the same records twice, first without and then with the facility. The first run must drop
// them silently, creating neither the speed data nor the assessor's I/O lines.
TEST_F(PimAllRedSpeedScreensTest, SpeedScreensNeedTheFacility) {
  const QStringList records =
      Screen("0940", {{"LPSPAC", QStringLiteral("10")}, {"SPDASS00", QStringLiteral("SP1")}});
  const CPimImport& without = Run(records);
  EXPECT_EQ(CDSdeSa::GetPointer(), nullptr);
  EXPECT_EQ(Line(QStringLiteral("SP1a")), nullptr);
  EXPECT_TRUE(without.Errors().isEmpty());

  StartAfresh();
  Run(WithSpeed(records));
  EXPECT_EQ(Speed().GetLoopSpacing366(), 0);
  EXPECT_EQ(Speed().GetNumberOfAssessors(), 1);
}

// The spacing is a yes or no read from the text: a value holding "12" (12
// feet) is 3.66 m, any other 3.05 m, the padding too; no value is refused.
TEST_F(PimAllRedSpeedScreensTest, LoopSpacingOfTwelveFeetSelectsThreePointSixSixMetres) {
  const struct {
    const char* value;
    std::uint8_t spacing;
  } cases[] = {{"12", 1},  {"10", 0}, {"012", 1},     {"..", 0},   {"3.66", 0},
               {"112", 1}, {"11", 0}, {"12 feet", 1}, {"ft 12", 1}};
  // Starting afresh for each case makes the spacing come from that case's value alone.
  for (const auto& c : cases) {
    StartAfresh();
    const CPimImport& import = Run(WithSpeed(Screen("0940", {{"LPSPAC", QLatin1String(c.value)}})));
    EXPECT_EQ(Speed().GetLoopSpacing366(), c.spacing) << c.value;
    EXPECT_EQ(import.Errors().toStdString(), "") << c.value;
  }
  // Given twice, the last is the spacing.
  StartAfresh();
  Run(WithSpeed(Screen("0940", {{"LPSPAC", QStringLiteral("12")}, {"LPSPAC", QStringLiteral("10")}})));
  EXPECT_EQ(Speed().GetLoopSpacing366(), 0);
}

TEST_F(PimAllRedSpeedScreensTest, AnAssessorTypeAppliesToItsAssessorAndEveryLaterOne) {
  // SPDASS52 is assessor 5, item 2. Type 4 fills assessors 5 to the last with speed assessment and
  // leaves 0 to 4 as double SDE; the "." for assessor 9 changes nothing.
  Run(WithSpeed(Screen("0950", {{"SPDASS52", QStringLiteral("4")}, {"SPDASS92", QStringLiteral(".")}})));
  EXPECT_EQ(Speed().m_isTypeSA, 1);
  for (std::size_t i = 0; i < CDSdeSa::kAssessors; ++i)
    EXPECT_EQ(Speed().m_assessorTypes[i], i < 5 ? CDSdeSa::kDoubleSde : CDSdeSa::kSpeedAssessment) << i;

  StartAfresh();
  // Type 4 at assessor 0 fills them all, then type 2 at A, which is index 10, turns 10 and later
  // back. The flag ends at 0 although assessors 0 to 9 are still speed assessment, so it cannot be
  // used to tell whether any such assessor exists.
  Run(WithSpeed(Screen("0950", {{"SPDASS02", QStringLiteral("4")}, {"SPDASSA2", QStringLiteral("2")}})));
  EXPECT_EQ(Speed().m_isTypeSA, 0);
  for (std::size_t i = 0; i < CDSdeSa::kAssessors; ++i)
    EXPECT_EQ(Speed().m_assessorTypes[i], i < 10 ? CDSdeSa::kSpeedAssessment : CDSdeSa::kDoubleSde) << i;
}

TEST_F(PimAllRedSpeedScreensTest, AssessorPhasesSetOnlyTheBitsOfPhasesThatExist) {
  const CPimImport& import = Run(WithSpeed(Screen("0950", {{"SPDASS11", QStringLiteral("B")},
                                                           {"SPDASS13", QStringLiteral("D")},
                                                           {"SPDASS14", QStringLiteral("B")},
                                                           {"SPDASS15", QStringLiteral("   ")},
                                                           {"SPDASS21", QStringLiteral("E")},
                                                           {"SPDASS31", QStringLiteral("a")},
                                                           {"SPDASS41", QStringLiteral(".")},
                                                           {"SPDASS16", QStringLiteral("A")},
                                                           {"SPDASSX1", QStringLiteral("A")}})));
  // Phase B is bit 1 and D is bit 3, so the mask is 2 + 8 = 10. The second B changes nothing,
  // since bits are set and not added, and the refused A of item 6 would have shown as bit 0.
  EXPECT_EQ(Speed().m_associatedPhasesMasks[1], 0b1010u);
  // Phase E is beyond the four phases and "a" is no phase letter: a blank
  // value or such a letter would otherwise wrap to phase 31 or beyond.
  for (std::size_t i : {0u, 2u, 3u, 4u}) EXPECT_EQ(Speed().m_associatedPhasesMasks[i], 0u) << i;
  EXPECT_TRUE(import.Errors().contains(KeywordOutside(
      "0950", "SPDASS16", QStringLiteral("A"), QStringLiteral("item 6"), QStringLiteral("items 0 to 5"))))
      << import.Errors().toStdString();
}

TEST_F(PimAllRedSpeedScreensTest, AssessorInputsTakeTheirSignalsMonitoring) {
  // The signals of screen 390 come before the assessors that name them, because the assessor lines
  // copy their monitoring from them.
  const CPimImport& import =
      Run(WithSpeed(SpeedSignal("SP1", "I", "3", "Y") + SpeedSignal("SP2", "N", "4", "Y") +
                    Screen("0940", {{"SPDASS00", QStringLiteral("SP1..")},
                                    {"SPDASS10", QStringLiteral("SP2")},
                                    {"SPDASS20", QStringLiteral("SP9")},
                                    {"SPDASS30", QStringLiteral("....")}})));
  // SP9 counts although no signal has that name, while the "...." of assessor 3 is unset and does
  // not.
  EXPECT_EQ(Speed().GetNumberOfAssessors(), 3);
  EXPECT_EQ(Speed().GetAssessorInputName(0), QStringLiteral("SP1"));
  EXPECT_EQ(Speed().GetAssessorInputName(2), QStringLiteral("SP9"));
  // The speed signals were left to these screens.
  EXPECT_EQ(Line(QStringLiteral("SP1")), nullptr);
  // One assessor input becomes two I/O lines, its name with "a" and with "b", and both take the
  // same letter, group and inversion.
  for (const char* name : {"SP1a", "SP1b"}) {
    const CDInOut* line = Line(QLatin1String(name));
    ASSERT_NE(line, nullptr) << name;
    EXPECT_TRUE(line->IsUsedAs(3)) << name;
    EXPECT_EQ(line->GetDFM(), 'I') << name;
    EXPECT_EQ(line->GetDFMGroup(), 3) << name;
    EXPECT_EQ(line->GetInv(), 1) << name;
  }
  // Without monitoring nothing is copied, not even the inversion.
  for (const char* name : {"SP2a", "SP2b"}) {
    const CDInOut* line = Line(QLatin1String(name));
    ASSERT_NE(line, nullptr) << name;
    EXPECT_EQ(line->GetInv(), 0) << name;
    EXPECT_NE(line->GetDFMGroup(), 4) << name;
  }
  // A name without a signal is reported, and keeps its lines and its place.
  EXPECT_EQ(Occurrences(import.Errors(), QStringLiteral("Unable to find signal [SP9] to controller I/O")), 1);
  EXPECT_NE(Line(QStringLiteral("SP9a")), nullptr);
  EXPECT_FALSE(import.Errors().contains(QStringLiteral("[SP1]")));
}

TEST_F(PimAllRedSpeedScreensTest, AnAssessorIndexThatIsNoDigitOrANameThatBreaksTheListStoresNothing) {
  // The count is the highest stored index plus one, so SP3 at index 2 alone gives 3. Had "S,5"
  // been accepted at index 5, it would be 6.
  const CPimImport& import = Run(WithSpeed(Screen("0940", {{"SPDASS20", QStringLiteral("SP3")},
                                                           {"SPDASSX0", QStringLiteral("SPX")},
                                                           {"SPDASS", QStringLiteral("SPY")},
                                                           {"SPDASS50", QStringLiteral("S,5")}})));
  // Were the index 255, the count would wrap to 0.
  EXPECT_EQ(Speed().GetNumberOfAssessors(), 3);
  for (const char* name : {"SPXa", "SPYa", "S,5a"}) EXPECT_EQ(Line(QLatin1String(name)), nullptr) << name;
  // The refused name must be missing from the assessor list as well as from the I/O lines, or the
  // two would disagree.
  EXPECT_FALSE(Speed().m_assessorInputNames.contains(QStringLiteral("S,5")));
  EXPECT_TRUE(import.Errors().contains(QStringLiteral("Unable to add signal [S,5] to controller I/O")));
}

TEST_F(PimAllRedSpeedScreensTest, ExtraIntergreensAndTheirUseByOtherPhases) {
  // The first index is the assessor; item 0 is its extra time and item 1 the yes or no for the
  // other phases. Assessor 2 thus gets 9 and 1, and the "." leaves assessor 3's time at 0.
  const CPimImport& import = Run(WithSpeed(Screen("0960", {{"EXTIGR20", QStringLiteral("9")},
                                                           {"EXTIGR21", QStringLiteral("Y")},
                                                           {"EXTIGR31", QStringLiteral("N")},
                                                           {"EXTIGR30", QStringLiteral(".")},
                                                           {"EXTIGR22", QStringLiteral("1")},
                                                           {"EXTIGRX0", QStringLiteral("8")}})));
  EXPECT_EQ(Speed().m_extraIntergreenTimes[2], 9);
  EXPECT_EQ(Speed().m_shouldNonSdeUseExt[2], 1);
  EXPECT_EQ(Speed().m_shouldNonSdeUseExt[3], 0);
  EXPECT_EQ(Speed().m_extraIntergreenTimes[3], 0);
  EXPECT_TRUE(import.Errors().contains(KeywordOutside(
      "0960", "EXTIGR22", QStringLiteral("1"), QStringLiteral("item 2"), QStringLiteral("items 0 to 1"))))
      << import.Errors().toStdString();
  // An item out of range is reported, but an index that is no digit is dropped without a word.
  EXPECT_FALSE(import.Errors().contains(QStringLiteral("EXTIGRX0")));
}

}  // namespace
