/*
 * Checks that two matrices with phase columns stay in step with the structure of a configuration,
 * and that their sections survive saving and loading. GetInstance creates a matrix with the phase
 * and stage counts of that moment, so the tests build the structure first, then fetch the matrix
 * and number its cells. StructureChanger then changes the structure, and the compared rows show
 * which columns or rows moved. Some tests call the static hooks directly to see what they refuse.
 * The matrices are shared single objects, hence the cleanup before and after a test.
 */
#include <gtest/gtest.h>

#include "datamodel/JyxDoc.h"
#include "datamodel/Phases.h"
#include "datamodel/Stages.h"
#include "datamodel/StructureChanger.h"
#include "facilities/AllowedEnforcedDemands.h"
#include "facilities/DemToCon.h"
#include "foundation/DebugFlags.h"
#include "support/ScriptedUiServices.h"
#include "support/SectionText.h"

// The allowed and enforced demands of the priority units and the demands to
// consider: matrices with one column per phase.
namespace {

using SectionRoundTrip::Crc;
using SectionRoundTrip::Load;
using SectionRoundTrip::Save;

class DemandMatrices : public ::testing::Test {
 protected:
  void SetUp() override { doc_.CloseSource(); }
  void TearDown() override {
    doc_.CloseSource();
    DebugFlags::Set(0);
  }
  // Real phases take the lower column numbers and dummy phases follow them. A failed ASSERT leaves
  // only this helper, and the calling test runs on.
  static void MakePhases(int real, int dummy) {
    for (int i = 0; i < real; ++i) ASSERT_TRUE(StructureChanger::AppendRealPhase());
    for (int i = 0; i < dummy; ++i) ASSERT_TRUE(StructureChanger::AppendDummyPhase());
  }
  static void MakeStages(int stages) {
    for (int i = 0; i < stages; ++i) ASSERT_TRUE(StructureChanger::AppendStage());
  }
  // Cell (i, j) := 10 i + j + 1, so that moved cells can be told apart.
  static void Number(CD32X32Array& m) {
    // No cell gets 0, so a new zero column stands out. Values are distinct for up to ten columns;
    // with an eleventh, cell (0, 10) and cell (1, 0) would both give 11.
    for (int i = 0; i < m.GetRowCount(); ++i)
      for (int j = 0; j < m.GetColCount(); ++j) m.SetAt(i, j, std::uint8_t(10 * i + j + 1));
  }
  static ByteArray Row(CD32X32Array& m, int row) { return m.GetRow(row); }

  CJyxDoc doc_;
};

QString ZeroMatrixSection(const char* header, int rows, int columns) {
  QString text = QLatin1String(header) + QStringLiteral("\n**SOA\n");
  for (int i = 0; i < rows; ++i) {
    text += QStringLiteral("ROW%1:").arg(i);
    for (int j = 0; j < columns; ++j) text += QStringLiteral(" 0,");
    text += u'\n';
  }
  return text + QStringLiteral("**EOA\n**EOO\n");
}

TEST_F(DemandMatrices, ANewAllowedEnforcedMatrixHasARowPerUnitAndAColumnPerPhase) {
  MakePhases(6, 2);
  CDAllowedEnforcedDemands& m = *CDAllowedEnforcedDemands::GetInstance();
  EXPECT_EQ(Save(m), ZeroMatrixSection("[PriorityAllowedEnforcedDems]", 8, 8));
  // A cell adds its value plus one, so 8 x 8 zeros count 64.
  EXPECT_EQ(Crc(m), std::uint8_t(64));
}

TEST_F(DemandMatrices, ANewDemandsToConsiderMatrixHasARowPerStage) {
  MakePhases(3, 1);
  MakeStages(2);
  CDDemToCon& m = *CDDemToCon::GetInstance();
  EXPECT_EQ(Save(m), ZeroMatrixSection("[UTC/CLF DemandsToConsider]", 2, 4));
}

TEST_F(DemandMatrices, AnAppendedRealPhaseGoesInFrontOfTheDummyColumns) {
  MakePhases(5, 2);
  for (CD32X32Array* m : {static_cast<CD32X32Array*>(CDAllowedEnforcedDemands::GetInstance()),
                          static_cast<CD32X32Array*>(CDDemToCon::GetInstance())}) {
    m->AddRow(0);  // the demands to consider without stages has no row to look at
    Number(*m);
  }
  ASSERT_TRUE(StructureChanger::AppendRealPhase());
  // With five real phases the new column gets index 5, and the dummy columns 76 and 77 move to 6
  // and 7.
  EXPECT_EQ(Row(*CDAllowedEnforcedDemands::GetPointer(), 7), (ByteArray{71, 72, 73, 74, 75, 0, 76, 77}));
  EXPECT_EQ(Row(*CDDemToCon::GetPointer(), 0), (ByteArray{1, 2, 3, 4, 5, 0, 6, 7}));
}

TEST_F(DemandMatrices, PhaseEventsMoveTheColumnsOfBothMatrices) {
  MakePhases(4, 2);
  CDAllowedEnforcedDemands& a = *CDAllowedEnforcedDemands::GetInstance();
  Number(a);
  ASSERT_TRUE(StructureChanger::InsertRealPhase(1));
  EXPECT_EQ(Row(a, 0), (ByteArray{1, 0, 2, 3, 4, 5, 6}));
  // Five real phases now fill columns 0 to 4, so 5 is the first place open to a dummy phase.
  ASSERT_TRUE(StructureChanger::InsertDummyPhase(5));
  EXPECT_EQ(Row(a, 0), (ByteArray{1, 0, 2, 3, 4, 0, 5, 6}));
  ASSERT_TRUE(StructureChanger::AppendDummyPhase());
  EXPECT_EQ(Row(a, 0), (ByteArray{1, 0, 2, 3, 4, 0, 5, 6, 0}));
  ASSERT_TRUE(StructureChanger::DeletePhase(2));
  EXPECT_EQ(Row(a, 0), (ByteArray{1, 0, 3, 4, 0, 5, 6, 0}));
  ASSERT_TRUE(StructureChanger::DeleteLastRealPhase());  // the phase at 3 goes
  EXPECT_EQ(Row(a, 0), (ByteArray{1, 0, 3, 0, 5, 6, 0}));
  ASSERT_TRUE(StructureChanger::DeleteLastDummyPhase());
  // The zero column appended last is the one that went. Row 7 shows the same moves as row 0, and
  // the row count does not depend on the phases.
  EXPECT_EQ(Row(a, 7), (ByteArray{71, 0, 73, 0, 75, 76}));
  EXPECT_EQ(a.GetRowCount(), 8);
}

TEST_F(DemandMatrices, HooksRefusePositionsOutsideTheirGroup) {
  DebugFlags::Set(1);
  MakePhases(6, 0);
  MakeStages(1);
  // Both classes offer the same static hooks, so a table of function pointers lets one loop check
  // them. The messages are kept per class because their wording differs.
  struct Case {
    int (*addDummy)(std::uint8_t);
    int (*addReal)(std::uint8_t);
    int (*delPhase)(std::uint8_t);
    CD32X32Array* (*make)();
    const char* dummyMessage;
    const char* realMessage;
  };
  const Case cases[] = {
      {&CDAllowedEnforcedDemands::AddDummyPhaseAt, &CDAllowedEnforcedDemands::AddRealPhase,
       &CDAllowedEnforcedDemands::DelPhaseAt,
       [] { return static_cast<CD32X32Array*>(CDAllowedEnforcedDemands::GetInstance()); },
       "Position is not within the Group of current Dummy Phases CDAllowedEnforcedDemands::AddDummyPhaseAt",
       "Position is not within the Group of current Real Phases CDAllowedEnforcedDemands::AddRealPhase"},
      {&CDDemToCon::AddDummyPhaseAt, &CDDemToCon::AddRealPhase, &CDDemToCon::DelPhaseAt,
       [] { return static_cast<CD32X32Array*>(CDDemToCon::GetInstance()); },
       "Position is not with the Group of current Dummy Phases CDDemToCon::AddDummyPhaseAt",
       "Position is not with the Group of current Real Phases CDDemToCon::AddRealPhase"},
  };
  for (const Case& c : cases) {
    // Without the object the hooks with a result refuse.
    EXPECT_EQ(c.addDummy(6), 1);
    EXPECT_EQ(c.delPhase(0), 1);
    CD32X32Array& m = *c.make();
    Number(m);
    const ByteArray before = m.GetRow(0);
    // Phases 0 to 5 are real, so a dummy phase may not be put at 3.
    EXPECT_EQ(c.addDummy(3), 1);
    EXPECT_TRUE(Ui().WasShownText(QLatin1String(c.dummyMessage))) << c.dummyMessage;
    EXPECT_EQ(c.addReal(5), 1);  // R - 1: the append hook's place
    EXPECT_TRUE(Ui().WasShownText(QLatin1String(c.realMessage))) << c.realMessage;
    EXPECT_EQ(c.delPhase(6), 1);  // the column count
    EXPECT_EQ(m.GetRow(0), before);
    EXPECT_EQ(m.GetColCount(), 6);
  }
}

TEST_F(DemandMatrices, ARealPhaseInsertedBeforeTheLastTakesItsColumn) {
  MakePhases(6, 0);
  CDAllowedEnforcedDemands& a = *CDAllowedEnforcedDemands::GetInstance();
  Number(a);
  // The hook measures the position against the phase count already raised: with R = 7 position 5
  // lies before R - 1 = 6 and is accepted, while with R = 6 it is refused, as in the test above.
  ASSERT_TRUE(CDPhases::NewRealPhase(5));  // the list first, R = 7
  EXPECT_EQ(CDAllowedEnforcedDemands::AddRealPhase(5), 0);
  EXPECT_EQ(Row(a, 0), (ByteArray{1, 2, 3, 4, 5, 0, 6}));
}

TEST_F(DemandMatrices, DeletingTheLastDummyPhaseWithoutADummyColumnChangesNothing) {
  MakePhases(3, 0);
  CDAllowedEnforcedDemands& a = *CDAllowedEnforcedDemands::GetInstance();
  // The three columns belong to real phases; taking the last one blindly would drop the column of
  // a real phase.
  CDAllowedEnforcedDemands::DelLastDummyPhase();
  EXPECT_EQ(a.GetColCount(), 3);
}

TEST_F(DemandMatrices, TheDemandsToConsiderFollowTheStages) {
  MakePhases(3, 0);
  MakeStages(4);
  CDDemToCon& m = *CDDemToCon::GetInstance();
  Number(m);
  // The new stage gets a row of zeros at 2, and the old row 2, which starts with 21, moves to 3.
  ASSERT_TRUE(StructureChanger::InsertStage(2));
  ASSERT_EQ(m.GetRowCount(), 5);
  EXPECT_EQ(Row(m, 1), (ByteArray{11, 12, 13}));
  EXPECT_EQ(Row(m, 2), (ByteArray{0, 0, 0}));
  EXPECT_EQ(Row(m, 3), (ByteArray{21, 22, 23}));
  ASSERT_TRUE(StructureChanger::AppendStage());
  EXPECT_EQ(Row(m, 5), (ByteArray{0, 0, 0}));
  ASSERT_TRUE(StructureChanger::DeleteStage(0));
  EXPECT_EQ(Row(m, 0), (ByteArray{11, 12, 13}));
  ASSERT_TRUE(StructureChanger::DeleteLastStage());
  EXPECT_EQ(m.GetRowCount(), 4);
  // Four rows are left, so 4 is one past the last.
  EXPECT_EQ(CDDemToCon::DelStageAt(4), 1);
  CDDemToCon::DeleteInstance();
  EXPECT_EQ(CDDemToCon::AddStageAt(0), 1);
}

TEST_F(DemandMatrices, SectionsRoundTripAndUnknownLinesAreReported) {
  MakePhases(2, 1);
  MakeStages(2);
  const QString allowed = QStringLiteral(
      "[PriorityAllowedEnforcedDems]\n**SOA\nROW0: 1, 0, 2,\nROW1: 0, 0, 0,\nROW2: 0, 0, 0,\nROW3: 0, 0, 0,\n"
      "ROW4: 0, 0, 0,\nROW5: 0, 0, 0,\nROW6: 0, 0, 0,\nROW7: 2, 2, 1,\n**EOA\n**EOO\n");
  const QString toConsider =
      QStringLiteral("[UTC/CLF DemandsToConsider]\n**SOA\nROW0: 1, 0, 1,\nROW1: 0, 1, 0,\n**EOA\n**EOO\n");
  struct Case {
    CDConfigItem* item;
    QString text;
    int crc;
    const char* prefix;
  };
  // Filling this table creates both matrices, so the phases and stages must exist by now. The sums
  // are one per cell plus the cell values: 24 cells and 8, then 6 cells and 3.
  const Case cases[] = {
      {CDAllowedEnforcedDemands::GetInstance(), allowed, 24 + 1 + 2 + 2 + 2 + 1,
       "CDAllowedEnforcedDemands::"},
      {CDDemToCon::GetInstance(), toConsider, 6 + 3, "CDDemToCon::"},
  };
  for (const Case& c : cases) {
    const QString body = c.text.mid(c.text.indexOf(u'\n') + 1);
    ASSERT_EQ(Load(*c.item, body), 0);
    EXPECT_EQ(Save(*c.item), c.text);
    EXPECT_EQ(Crc(*c.item), std::uint8_t(c.crc));
    Ui().ClearRecord();
    // An unknown line is reported but does not stop the load: the block after it is still read and
    // the result stays 0.
    EXPECT_EQ(Load(*c.item, QStringLiteral("Colour:red\n") + body), 0);
    EXPECT_TRUE(Ui().WasShownText(QLatin1String(c.prefix))) << c.prefix;
    EXPECT_EQ(Save(*c.item), c.text);
    EXPECT_EQ(Load(*c.item, QStringLiteral("**SOA\nROW0: 1,\n**EOA\n")), 1);  // cut off
  }
}

}  // namespace
