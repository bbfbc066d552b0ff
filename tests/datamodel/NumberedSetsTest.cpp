/*
 * Checks two collections of four numbered sets: priority times with a column per phase, and
 * stage-to-stage moves with a row and a column per stage. The first New creates all four sets, and
 * later calls hand them out for loading. Phases and stages change through StructureChanger, which
 * carries each change into the sets that already exist. Saved text, reloaded values and checksums
 * are then compared with worked-out results.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "datamodel/JyxDoc.h"
#include "datamodel/PriorityTimeSets.h"
#include "datamodel/ProAltIgnore.h"
#include "datamodel/StructureChanger.h"
#include "foundation/DebugFlags.h"
#include "support/ScriptedUiServices.h"
#include "support/SectionText.h"

// The priority time sets and the prohibited, alternative and ignored moves:
// four numbered sets each, following the phases or the stages.
namespace {

class NumberedSetCollections : public ::testing::Test {
 protected:
  // Sets, phases and stages are reached through static calls, so the source is closed around each
  // test to let it start without any left over.
  void SetUp() override { doc_.CloseSource(); }
  void TearDown() override { doc_.CloseSource(); }

  // A "[PriorityTimeSets]" section body whose first maximum time is marker.
  static QString PrioritySection(int number, int marker) {
    return QStringLiteral("SetNumber:%1\nPriMaxTimes: %2, 15,\n**SOA\nROW0: 0,\n**EOA\n**EOO\n")
        .arg(number)
        .arg(marker);
  }
  static void LoadPriority(int number, int marker) {
    // A failing ASSERT in this helper ends only the helper, so the calling test still goes on.
    CDPriorityTimeSets* set = CDPriorityTimeSets::New();
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(SectionRoundTrip::Load(*set, PrioritySection(number, marker)), 0);
  }
  // Reads the sets by position, whatever order their sections came in. All four must exist, since
  // the result of GetSet is used unchecked.
  static std::vector<int> PriorityMarkers() {
    std::vector<int> markers;
    for (int n = 0; n < 4; ++n) markers.push_back(CDPriorityTimeSets::GetSet(n)->GetMaxGrn(0));
    return markers;
  }

  CJyxDoc doc_;
};

TEST_F(NumberedSetCollections, NewPriorityTimeSetsHoldTheDefaults) {
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(StructureChanger::AppendRealPhase());
  // The sets take their three columns from the phases present at this moment, so the phases have
  // to be appended first.
  ASSERT_NE(CDPriorityTimeSets::New(), nullptr);
  ASSERT_EQ(CDPriorityTimeSets::GetPointer()->size(), 4u);
  for (int n = 0; n < 4; ++n) {
    CDPriorityTimeSets& set = *CDPriorityTimeSets::GetSet(n);
    EXPECT_EQ(set.GetMaxGreens(), ByteArray(8, 15));
    EXPECT_EQ(set.GetExtInts(), ByteArray(8, 10));
    EXPECT_EQ(set.GetExtDecs(), ByteArray(8, 0));
    EXPECT_EQ(set.GetInhibits(), ByteArray(8, 50));
    EXPECT_EQ(set.GetRowCount(), 8);
    EXPECT_EQ(set.GetColCount(), 3);
  }
  // One past the last set gives null, a negative number throws, and a time index beyond the eight
  // entries reads as 0.
  EXPECT_EQ(CDPriorityTimeSets::GetSet(4), nullptr);
  EXPECT_THROW(CDPriorityTimeSets::GetSet(-1), std::invalid_argument);
  EXPECT_EQ(CDPriorityTimeSets::GetSet(0)->GetMaxGrn(9), 0);
}

TEST_F(NumberedSetCollections, PrioritySectionsTakeThePlaceOfTheirNumber) {
  LoadPriority(2, 12);
  LoadPriority(0, 10);
  LoadPriority(3, 13);
  LoadPriority(1, 11);
  // Each marker is 10 plus the set number, so sections loaded as 2, 0, 3, 1 must read back in
  // rising order.
  EXPECT_EQ(PriorityMarkers(), (std::vector<int>{10, 11, 12, 13}));
  // A fifth section replaces what the last set held.
  LoadPriority(3, 99);
  EXPECT_EQ(PriorityMarkers(), (std::vector<int>{10, 11, 12, 99}));
}

TEST_F(NumberedSetCollections, SetsReadWithClashingNumbersAreSavedByPosition) {
  LoadPriority(3, 1);
  LoadPriority(3, 2);
  LoadPriority(0, 3);
  LoadPriority(1, 4);
  // Two sections claim number 3 and none claims 2. The order that results is not prescribed, only
  // recorded for comparison after the reload.
  const std::vector<int> order = PriorityMarkers();
  QString saved;
  for (int n = 0; n < 4; ++n) saved += SectionRoundTrip::Save(*CDPriorityTimeSets::GetSet(n));
  // Finding each number from 0 to 3 shows that saving writes the position and not the number that
  // was read. Otherwise the reload could not restore the order.
  for (int n = 0; n < 4; ++n) EXPECT_TRUE(saved.contains(QStringLiteral("SetNumber:%1\n").arg(n)));
  CDPriorityTimeSets::DeleteAll();
  // Splitting at the header line leaves the bodies that Load expects, and the empty piece before
  // the first header is skipped.
  for (const QString& section :
       saved.split(CDPriorityTimeSets::GetSectionHeader() + u'\n', Qt::SkipEmptyParts))
    ASSERT_EQ(SectionRoundTrip::Load(*CDPriorityTimeSets::New(), section), 0);
  EXPECT_EQ(PriorityMarkers(), order);
}

TEST_F(NumberedSetCollections, PrioritySetsSaveEveryTimeAndTheirChecksumCountsIt) {
  CDPriorityTimeSets& set = *CDPriorityTimeSets::New();
  // Index 7 is the last of eight entries and gives 0 for success. Index 8 is refused with 1, and
  // the saved text below still shows eight maximum times of 15.
  EXPECT_EQ(set.SetExtDec(7, 5), 0);
  DebugFlags::Set(1);
  EXPECT_EQ(set.SetMaxGrn(8, 5), 1);
  EXPECT_TRUE(
      Ui().WasShownText(QStringLiteral("Index for Pri Max Green to be Set in CDPriorityTimeSets::SetMaxGrn "
                                       "\nis outside of current array bounds \n, Index 8  Upper Bound 7")));
  // No phases exist here, so the eight rows are written without cells.
  EXPECT_EQ(SectionRoundTrip::Save(set),
            QStringLiteral(
                "[PriorityTimeSets]\nSetNumber:0\nPriMaxTimes: 15, 15, 15, 15, 15, 15, 15, 15,\n"
                "PriExtIntTimes: 10, 10, 10, 10, 10, 10, 10, 10,\nPriExtDecTimes: 0, 0, 0, 0, 0, 0, 0, 5,\n"
                "PriInhibitTimes: 50, 50, 50, 50, 50, 50, 50, 50,\n**SOA\n"
                "ROW0:\nROW1:\nROW2:\nROW3:\nROW4:\nROW5:\nROW6:\nROW7:\n**EOA\n**EOO\n"));
  // The set number, then 32 times (each plus 1).
  EXPECT_EQ(SectionRoundTrip::Crc(set), std::uint8_t(1 + 8 * 16 + 8 * 11 + 8 * 1 + 5 + 8 * 51));
}

TEST_F(NumberedSetCollections, PriorityColumnsFollowThePhases) {
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(StructureChanger::AppendRealPhase());
  ASSERT_TRUE(StructureChanger::AppendDummyPhase());
  CDPriorityTimeSets::New();
  for (int n = 0; n < 4; ++n) CDPriorityTimeSets::GetSet(n)->SetCol(2, ByteArray(8, 7));
  // The column marked with 7 moves from 2 to 3, the new column 2 holds zeros, and the five columns
  // become six.
  ASSERT_TRUE(StructureChanger::InsertRealPhase(2));
  for (int n = 0; n < 4; ++n) {
    CDPriorityTimeSets& set = *CDPriorityTimeSets::GetSet(n);
    EXPECT_EQ(set.GetColCount(), 6);
    EXPECT_EQ(set.GetAt(0, 2), 0);
    EXPECT_EQ(set.GetAt(7, 3), 7);
  }
  DebugFlags::Set(0x10);
  // Five of the six phases are real by now, so position 6 lies outside their group. The call shows
  // its message and adds no column.
  CDPriorityTimeSets::Add_RealPhaseAt(6);
  EXPECT_TRUE(Ui().WasShownText(QStringLiteral(
      "Position is not with the Group of current Real Phases CDPriorityTimeSets::Add_RealPhaseAt")));
  EXPECT_EQ(CDPriorityTimeSets::GetSet(0)->GetColCount(), 6);
  // Three deletions bring six columns down to three. Only the removal of phase 0 shifts the mark,
  // from column 3 to 2.
  ASSERT_TRUE(StructureChanger::DeleteLastDummyPhase());
  ASSERT_TRUE(StructureChanger::DeleteLastRealPhase());
  ASSERT_TRUE(StructureChanger::DeletePhase(0));
  for (int n = 0; n < 4; ++n) {
    EXPECT_EQ(CDPriorityTimeSets::GetSet(n)->GetColCount(), 3);
    EXPECT_EQ(CDPriorityTimeSets::GetSet(n)->GetAt(0, 2), 7);
  }
}

TEST_F(NumberedSetCollections, MovesStartUnrestrictedAndFollowTheStages) {
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(StructureChanger::AppendStage());
  ASSERT_NE(CDProAltIgnore::New(), nullptr);
  for (int n = 0; n < 4; ++n) {
    CDProAltIgnore& set = *CDProAltIgnore::GetSet(n);
    EXPECT_EQ(set.GetRowCount(), 5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(set.GetRow(i), ByteArray(5, 255));
    for (int mode = 0; mode < CDProAltIgnore::kModes; ++mode)
      EXPECT_EQ(set.GetAppliesTo(CDProAltIgnore::Mode(mode)), 0);
  }
  CDProAltIgnore::GetSet(1)->SetAt(3, 3, 200);
  ASSERT_TRUE(StructureChanger::AppendStage());
  // Six stages become five, and the mark moves from cell 3,3 to 2,2. The row of the appended
  // stage, now row 4, holds 255 throughout, as a new set does.
  ASSERT_TRUE(StructureChanger::DeleteStage(2));
  DebugFlags::Set(1);
  CDProAltIgnore::Add_Stage(7);
  EXPECT_TRUE(Ui().WasShownText(QStringLiteral("Index 7  Upper Bound 4")));
  for (int n = 0; n < 4; ++n) {
    CDProAltIgnore& set = *CDProAltIgnore::GetSet(n);
    EXPECT_EQ(set.GetRowCount(), 5);
    EXPECT_EQ(set.GetRow(4), ByteArray(5, 255));
  }
  EXPECT_EQ(CDProAltIgnore::GetSet(1)->GetAt(2, 2), 200);
}

TEST_F(NumberedSetCollections, AlternativeStagesKeepNamingTheirStage) {
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(StructureChanger::AppendStage());
  CDProAltIgnore& set = *CDProAltIgnore::New();
  // A cell can hold a stage number or one of the codes 200, 201 and 255, so a change of stages
  // must renumber cell values as well as move cells.
  set.SetAt(1, 4, 3);    // from 1 to 4 through stage 3
  set.SetAt(4, 1, 4);    // through stage 4
  set.SetAt(2, 4, 0);    // through stage 0
  set.SetAt(1, 2, 200);  // P and X never change
  set.SetAt(2, 1, 201);
  // Stages from 2 on go up by one, as index and as value: cell 1,4 with 3 becomes 1,5 with 4.
  // Stage 0 lies before the insertion and keeps its number.
  ASSERT_TRUE(StructureChanger::InsertStage(2));
  EXPECT_EQ(set.GetAt(1, 5), 4);
  EXPECT_EQ(set.GetAt(5, 1), 5);
  EXPECT_EQ(set.GetAt(3, 5), 0);
  // Cell 1,5 named the deleted stage, so it falls back to 255 at 1,4. Cell 5,1 named stage 5,
  // which is now stage 4.
  ASSERT_TRUE(StructureChanger::DeleteStage(4));  // the old stage 3
  EXPECT_EQ(set.GetAt(1, 4), 255);
  EXPECT_EQ(set.GetAt(4, 1), 4);
  // Cell 4,1 with 4 becomes 3,0 with 3, and the cell that named stage 0 becomes 255. The codes 200
  // and 201 move with their cells but are not renumbered.
  ASSERT_TRUE(StructureChanger::DeleteStage(0));
  EXPECT_EQ(set.GetAt(3, 0), 3);
  EXPECT_EQ(set.GetAt(2, 3), 255);
  EXPECT_EQ(set.GetAt(0, 2), 200);
  EXPECT_EQ(set.GetAt(2, 0), 201);
  ASSERT_TRUE(StructureChanger::DeleteLastStage());  // stage 3
  EXPECT_EQ(set.GetRowCount(), 3);
  EXPECT_EQ(set.GetAt(0, 2), 200);
}

TEST_F(NumberedSetCollections, MovesRoundTripWithProhibitedAndIgnoredCells) {
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(StructureChanger::AppendStage());
  CDProAltIgnore& set = *CDProAltIgnore::New();
  set.SetAt(0, 1, CDProAltIgnore::kProhibited);
  set.SetAt(1, 0, CDProAltIgnore::kIgnored);
  set.SetAppliesToMan(1);
  const QString saved = SectionRoundTrip::Save(set);
  EXPECT_EQ(saved,
            QStringLiteral("[ProAltIgnore]\nSetNumber:0\nAppliesToVA:0\nAppliesToCLF:0\nAppliesToMan:1\n"
                           "AppliesToHC:0\nAppliesToUTC:0\nAppliesToEV:0\nAppliesToBP:0\nAppliesToPT:0\n"
                           "AppliesToFT:0\nAppliesToMOVA:0\nAppliesToLRT:0\n**SOA\nROW0: 255, 200,\n"
                           "ROW1: 201, 255,\n**EOA\n**EOO\n"));
  // The set number, eight flags (Man 1) and the cells.
  const std::uint8_t crc = SectionRoundTrip::Crc(set);
  // Each cell adds its value plus 1, so 255 adds 256, which vanishes in eight bits. The total of
  // 925 leaves 157.
  EXPECT_EQ(crc, std::uint8_t(1 + 8 + 1 + 256 + 201 + 202 + 256));
  // Eleven flags are saved, but only eight count while the others are 0. FT adds nothing at 0 and
  // 2 when set to 1.
  set.SetAppliesToFT(1);
  EXPECT_EQ(SectionRoundTrip::Crc(set), std::uint8_t(crc + 2));

  CDProAltIgnore::DeleteAll();
  CDProAltIgnore& again = *CDProAltIgnore::New();
  // The set is new and holds defaults, so 200, 201 and the Man flag can come only from the saved
  // text.
  ASSERT_EQ(SectionRoundTrip::Load(again, saved.section(u'\n', 1)), 0);
  EXPECT_EQ(again.GetAt(0, 1), 200);
  EXPECT_EQ(again.GetAt(1, 0), 201);
  EXPECT_EQ(again.GetAppliesToMan(), 1);
  EXPECT_TRUE(again.IsLoaded());
}

}  // namespace
