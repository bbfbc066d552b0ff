/*
 * Checks that square tables with a row and a column for each phase, and one such table for stages,
 * keep their cells with the right items as the structure changes. Several tests build phases
 * through StructureChanger, number the cells, change the structure and compare each cell with the
 * place it should have moved to. Others cover the section text, the checksum, reports of unknown
 * lines and the conflict queries. Phases, stages and matrices are reached through static
 * functions, so the fixture closes the document before and after each test.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "datamodel/InterGreenRanges.h"
#include "datamodel/InterGreens.h"
#include "datamodel/JyxDoc.h"
#include "datamodel/LampSequence.h"
#include "datamodel/OppConPhases.h"
#include "datamodel/Phases.h"
#include "datamodel/RLF1PhaseDelays.h"
#include "datamodel/RLF2PhaseInhibits.h"
#include "datamodel/SdeSaAffectedPhaseDelays.h"
#include "datamodel/Stages.h"
#include "datamodel/StgToStgMoves.h"
#include "datamodel/StructureChanger.h"
#include "facilities/IndependIntrgrns.h"
#include "foundation/DebugFlags.h"
#include "foundation/StringTable.h"
#include "support/ScriptedUiServices.h"
#include "support/SectionText.h"

namespace {

// The seven phase matrices, with the cells each gives a new phase.
struct PhaseMatrixClass {
  const char* name;
  CD32X32Array* (*instance)();
  // The value that the row and column of an inserted phase get. A matrix made new does not use it:
  // CDInterGreens starts with zeros, though it gives an inserted phase 255.
  std::uint8_t fill;
  // Such a matrix has 0 where a phase meets itself and 1 elsewhere, both when made new and for an
  // inserted phase.
  bool oneOffTheDiagonal;
};

// Gives the classes one function type to store in the table. A function returning a derived
// pointer would not convert to that type, but its result converts here.
template <class T>
CD32X32Array* InstanceOf() {
  return T::GetInstance();
}

const PhaseMatrixClass kPhaseMatrices[] = {
    {"CDInterGreens", &InstanceOf<CDInterGreens>, 255, false},
    {"CDInterGreenRanges", &InstanceOf<CDInterGreenRanges>, 0, false},
    {"CDOppConPhases", &InstanceOf<CDOppConPhases>, 0, false},
    {"CDRLF1PhaseDelays", &InstanceOf<CDRLF1PhaseDelays>, 0, false},
    {"CDRLF2PhaseInhibits", &InstanceOf<CDRLF2PhaseInhibits>, 0, false},
    {"CDSdeSaAffectedPhaseDelays", &InstanceOf<CDSdeSaAffectedPhaseDelays>, 1, true},
    {"CDIndependIntrgrns", &InstanceOf<CDIndependIntrgrns>, 0, false},
};

class PhaseMatrices : public ::testing::Test {
 protected:
  // The tests count positions from an empty structure, so phases left by an earlier test would
  // shift them.
  void SetUp() override { doc_.CloseSource(); }
  void TearDown() override { doc_.CloseSource(); }

  static void MakePhases(int real, int dummy) {
    for (int i = 0; i < real; ++i) ASSERT_TRUE(StructureChanger::AppendRealPhase());
    for (int i = 0; i < dummy; ++i) ASSERT_TRUE(StructureChanger::AppendDummyPhase());
  }
  // Every cell (i, j) := 100 + 10 i + j, so moved cells can be told apart.
  static void Number(CD32X32Array& m) {
    // The largest matrix numbered here has seven rows, so the values run from 100 to 166, fit in a
    // byte and cannot be taken for the fills 0, 1 and 255.
    for (int i = 0; i < m.GetRowCount(); ++i)
      for (int j = 0; j < m.GetColCount(); ++j) m.SetAt(i, j, std::uint8_t(100 + 10 * i + j));
  }
  // The cell a numbered matrix held at (i, j) before a phase was inserted at k.
  static int Numbered(int i, int j, int k) {
    // Rows and columns after k came from one place lower: with k = 4, cell (5, 2) was (4, 2) and
    // holds 142. For row or column k itself the result means nothing, and the caller replaces it.
    const int oldI = i > k ? i - 1 : i, oldJ = j > k ? j - 1 : j;
    return 100 + 10 * oldI + oldJ;
  }
  static void ExpectInsertedAt(CD32X32Array& m, const PhaseMatrixClass& c, int k, int n) {
    // Here n is the size after the insertion. A wrong size ends the check before cells outside the
    // matrix are read.
    ASSERT_EQ(m.GetRowCount(), n) << c.name;
    ASSERT_EQ(m.GetColCount(), n) << c.name;
    EXPECT_EQ(m.GetSize(), n) << c.name;
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) {
        int expected = Numbered(i, j, k);
        if (i == k || j == k) expected = (c.oneOffTheDiagonal && i == j) ? 0 : c.fill;
        EXPECT_EQ(m.GetAt(i, j), expected) << c.name << " " << i << "," << j;
      }
  }

  CJyxDoc doc_;
};

TEST_F(PhaseMatrices, ANewMatrixIsSizedToThePhasesWithZeros) {
  MakePhases(2, 1);
  for (const PhaseMatrixClass& c : kPhaseMatrices) {
    CD32X32Array& m = *c.instance();
    ASSERT_EQ(m.GetRowCount(), 3) << c.name;
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) EXPECT_EQ(m.GetAt(i, j), c.oneOffTheDiagonal && i != j ? 1 : 0) << c.name;
  }
}

TEST_F(PhaseMatrices, AnAppendedDummyPhaseTakesTheLastRowAndColumn) {
  MakePhases(4, 2);
  // Asking for the instances now means that they exist before the append, which then has to extend
  // them. Matrices made afterwards would be new and show nothing about moved cells.
  for (const PhaseMatrixClass& c : kPhaseMatrices) Number(*c.instance());
  ASSERT_TRUE(StructureChanger::AppendDummyPhase());
  // Positions 0 to 5 were taken, so the new phase gets 6 and the size becomes 7; no old cell
  // moves.
  for (const PhaseMatrixClass& c : kPhaseMatrices) ExpectInsertedAt(*c.instance(), c, 6, 7);
}

TEST_F(PhaseMatrices, AnAppendedRealPhaseGoesInFrontOfTheDummyPhases) {
  MakePhases(4, 2);
  for (const PhaseMatrixClass& c : kPhaseMatrices) Number(*c.instance());
  ASSERT_TRUE(StructureChanger::AppendRealPhase());
  // With four real phases the new one gets position 4, and the dummy phases move from 4 and 5 to 5
  // and 6.
  for (const PhaseMatrixClass& c : kPhaseMatrices) ExpectInsertedAt(*c.instance(), c, 4, 7);
}

TEST_F(PhaseMatrices, InsertedPhasesTakeTheirPlaceInTheirGroup) {
  MakePhases(4, 2);
  for (const PhaseMatrixClass& c : kPhaseMatrices) Number(*c.instance());
  ASSERT_TRUE(StructureChanger::InsertRealPhase(1));
  for (const PhaseMatrixClass& c : kPhaseMatrices) ExpectInsertedAt(*c.instance(), c, 1, 7);
  // Numbering afresh lets the next insertion be checked against a plain grid, without the cells
  // filled by the first one.
  for (const PhaseMatrixClass& c : kPhaseMatrices) Number(*c.instance());
  ASSERT_TRUE(StructureChanger::InsertDummyPhase(5));
  // There are now five real phases, so 5 is the first position a dummy phase may take.
  for (const PhaseMatrixClass& c : kPhaseMatrices) ExpectInsertedAt(*c.instance(), c, 5, 8);
}

TEST_F(PhaseMatrices, HooksRefusePositionsOutsideTheirGroup) {
  DebugFlags::Set(1);
  MakePhases(4, 2);
  // With no matrix DelPhaseAt returns 1 whatever the position, as the last check shows, so one
  // must exist for the refusals before it to mean anything.
  CDInterGreens::GetInstance();
  // With four real phases, dummy positions start at 4.
  EXPECT_EQ(CDInterGreens::AddDummyPhaseAt(3), 1);
  EXPECT_TRUE(Ui().WasShownText(QStringLiteral(
      "Position is not with the Group of current Dummy Phases CDInterGreens::AddDummyPhaseAt")));
  EXPECT_EQ(CDInterGreens::AddRealPhase(3), 1);  // R - 1: the append hook's place
  EXPECT_TRUE(Ui().WasShownText(
      QStringLiteral("Position is not with the Group of current Real Phases CDInterGreens::AddRealPhase")));
  EXPECT_EQ(CDInterGreens::GetPointer()->GetRowCount(), 6);
  EXPECT_EQ(CDInterGreens::DelPhaseAt(6), 1);
  CDInterGreens::DeleteInstance();
  EXPECT_EQ(CDInterGreens::DelPhaseAt(0), 1);  // no matrix
}

TEST_F(PhaseMatrices, DeletingTheLastRealPhaseMovesTheDummyPhaseDown) {
  MakePhases(5, 1);
  CD32X32Array& m = *CDInterGreens::GetInstance();
  Number(m);
  ASSERT_TRUE(StructureChanger::DeleteLastRealPhase());
  ASSERT_EQ(m.GetRowCount(), 5);
  // The dummy phase moves from 5 to 4, so old cell (5, 5) with 155 is now at (4, 4), and old cell
  // (3, 5) with 135 at (3, 4).
  EXPECT_EQ(m.GetAt(4, 4), 155);
  EXPECT_EQ(m.GetAt(3, 4), 135);
  // Size equal to R: there is no dummy row to delete.
  CDInterGreens::DelLastDummyPhase();
  // The first call cut the size from 5 to 4, the number of real phases, so this one does nothing.
  CDInterGreens::DelLastDummyPhase();
  EXPECT_EQ(m.GetRowCount(), 4);
}

TEST_F(PhaseMatrices, UnknownLinesAreReportedWithTheClassFirst) {
  MakePhases(2, 0);
  // The prefixes are the exact text shown, which for some classes is spelled differently from the
  // class name.
  const std::vector<std::pair<CDConfigItem*, QString>> cases = {
      {CDInterGreens::GetInstance(), QStringLiteral("CDIntergreens::")},
      {CDInterGreenRanges::GetInstance(), QStringLiteral("CDInterGreenRanges::")},
      {CDOppConPhases::GetInstance(), QStringLiteral("CDOppConPhases::")},
      {CDRLF1PhaseDelays::GetInstance(), QStringLiteral("CDRLF1PhaseDelays::")},
      {CDRLF2PhaseInhibits::GetInstance(), QStringLiteral("CDRLF2PhaseInhibits::")},
      {CDStgToStgMoves::GetInstance(), QStringLiteral("CDStageToStageMoves::")},
      {CDIndependIntrgrns::GetInstance(), QStringLiteral("CDInterpendantIntergreens::")},
  };
  for (const auto& [item, prefix] : cases) {
    Ui().ClearRecord();
    // The stray line is reported, but the load still returns 0.
    EXPECT_EQ(SectionRoundTrip::Load(*item, QStringLiteral("Stray line\n**SOA\nROW0: 1, 2,\n**EOA\n**EOO\n")),
              0);
    ASSERT_EQ(Ui().Messages().size(), 1u) << prefix.toStdString();
    EXPECT_EQ(Ui().Messages()[0].stringId, 42049);
    EXPECT_EQ(Ui().Messages()[0].text,
              prefix + StringTable::Instance().Text(42049) + QStringLiteral("Stray line"));
  }
  Ui().ClearRecord();
  DebugFlags::Set(1);
  CDSdeSaAffectedPhaseDelays& affected = *CDSdeSaAffectedPhaseDelays::GetInstance();
  // This class passes over an unknown line without a message, even with the debug flag set.
  EXPECT_EQ(
      SectionRoundTrip::Load(affected, QStringLiteral("**SOA\nROW0: 0, 0,\n**EOA\nStray line\n**EOO\n")), 0);
  // Without the end line the load returns 1, still with no message.
  EXPECT_EQ(SectionRoundTrip::Load(affected, QStringLiteral("Stray line\n")), 1);
  EXPECT_TRUE(Ui().Messages().empty());
  // A new matrix has 1 here, so the 0 shows that the first load read its block.
  EXPECT_EQ(affected.GetAt(0, 1), 0);
}

TEST_F(PhaseMatrices, SectionsRoundTripWithTheirExtraFields) {
  MakePhases(2, 0);
  CDInterGreenRanges& ranges = *CDInterGreenRanges::GetInstance();
  ranges.SetMaxLimit(120);
  ranges.SetAt(0, 1, 9);
  const QString saved = SectionRoundTrip::Save(ranges);
  EXPECT_EQ(saved, QStringLiteral(
                       "[InterGreenRanges]\nMaxLimit:120\n**SOA\nROW0: 0, 9,\nROW1: 0, 0,\n**EOA\n**EOO\n"));
  CDOppConPhases& opp = *CDOppConPhases::GetInstance();
  EXPECT_EQ(
      SectionRoundTrip::Save(opp),
      QStringLiteral("[OppConPhases]\n**SOA\nROW0: 0, 0,\nROW1: 0, 0,\n**EOA\nAmberConflict:2\n**EOO\n"));

  // "MaxLimit:" after the block is read the same.
  CDInterGreenRanges::DeleteInstance();
  CDInterGreenRanges& again = *CDInterGreenRanges::GetInstance();
  ASSERT_EQ(SectionRoundTrip::Load(
                again, QStringLiteral("**SOA\nROW0: 0, 9,\nROW1: 0, 0,\n**EOA\nMaxLimit:120\n**EOO\n")),
            0);
  EXPECT_EQ(SectionRoundTrip::Save(again), saved);
  // The limit adds 120 + 1, the four cells add one each and the 9 adds itself, 134 in total.
  EXPECT_EQ(SectionRoundTrip::Crc(again), std::uint8_t(121 + 4 + 9));
}

TEST_F(PhaseMatrices, TheAmberConflictCountsInTheChecksumOnlyOnceChosen) {
  MakePhases(2, 0);
  CDOppConPhases& opp = *CDOppConPhases::GetInstance();
  const std::uint8_t cells = 4;  // four zero cells
  // A new object saves AmberConflict as 2, yet adds nothing for it. Once loaded or set, 0 adds 2
  // and 1 adds 3.
  EXPECT_EQ(SectionRoundTrip::Crc(opp), cells);
  ASSERT_EQ(SectionRoundTrip::Load(opp, QStringLiteral("AmberConflict:0\n**EOO\n")), 0);
  EXPECT_EQ(SectionRoundTrip::Crc(opp), cells + 2);
  opp.SetAmberConflict(1);
  EXPECT_EQ(SectionRoundTrip::Crc(opp), cells + 3);
}

TEST_F(PhaseMatrices, ConflictAndAmberMonitoringQueries) {
  MakePhases(3, 0);
  CDOppConPhases& opp = *CDOppConPhases::GetInstance();
  opp.SetAt(0, 1, 1);
  opp.SetAt(0, 2, 3);
  // A cell of 1 does not count as a conflict, while 3 does.
  EXPECT_FALSE(opp.IsConflicting(0, 1));
  EXPECT_TRUE(opp.IsConflicting(0, 2));
  EXPECT_THROW(opp.IsConflicting(0, 3), std::invalid_argument);

  ASSERT_NE(CDLampSequence::New(), nullptr);
  CDLampSequence* slot0 = CDLampSequence::GetSequence(0);
  ASSERT_NE(slot0, nullptr);
  // The type number picks the lamp sequence slot, so phase 0 uses slot0.
  CDPhases::GetPhase(0)->SetTypeNo(0);
  CDPhases::GetPhase(1)->SetTypeNo(200);  // no such lamp sequence slot
  opp.SetAmberConflict(1);
  slot0->SetAmberIsWait(0);
  EXPECT_TRUE(opp.IsAmberConflictMonitored(0));
  slot0->SetAmberIsWait(1);
  EXPECT_FALSE(opp.IsAmberConflictMonitored(0));
  EXPECT_FALSE(opp.IsAmberConflictMonitored(1));
  EXPECT_FALSE(opp.IsAmberConflictMonitored(7));  // no such phase
  slot0->SetAmberIsWait(0);
  opp.SetAmberConflict(0);
  EXPECT_FALSE(opp.IsAmberConflictMonitored(0));
}

TEST_F(PhaseMatrices, TheStageMatrixFollowsTheStages) {
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(StructureChanger::AppendStage());
  CDStgToStgMoves& moves = *CDStgToStgMoves::GetInstance();
  ASSERT_EQ(moves.GetRowCount(), 3);
  moves.SetAt(2, 2, 7);
  ASSERT_TRUE(StructureChanger::InsertStage(0));
  // A stage inserted at 0 moves cell (2, 2) to (3, 3); deleting stage 1 later moves it back.
  EXPECT_EQ(moves.GetAt(3, 3), 7);
  ASSERT_TRUE(StructureChanger::AppendStage());
  EXPECT_EQ(moves.GetRowCount(), 5);
  ASSERT_TRUE(StructureChanger::DeleteStage(1));
  EXPECT_EQ(moves.GetAt(2, 2), 7);
  ASSERT_TRUE(StructureChanger::DeleteLastStage());
  EXPECT_EQ(moves.GetRowCount(), 3);
  // A phase event leaves the stage matrix alone.
  ASSERT_TRUE(StructureChanger::AppendRealPhase());
  EXPECT_EQ(moves.GetRowCount(), 3);
}

}  // namespace
