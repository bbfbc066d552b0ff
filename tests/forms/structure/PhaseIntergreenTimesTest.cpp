/*
 * Checks the screen that edits the intergreen time from one phase to another in a grid of seconds.
 * A test builds phases and stages, sets the stored matrix through Times(), opens the form, types
 * into cells by zero-based from and to phase, and saves. A value out of range or a time between
 * phases of one stage makes the save fail and leaves the matrix as it was, while disagreement with
 * the opposing and conflicting relations just warns. The value 255 stands for no intergreen and
 * shows as blank.
 */
#include <gtest/gtest.h>
#include <QPushButton>
#include <algorithm>
#include <tuple>

#include "datamodel/InterGreens.h"
#include "datamodel/OppConPhases.h"
#include "forms/structure/PhaseIntergreenTimes.h"
#include "forms/structure/PhaseMatrixTest.h"
#include "foundation/TextFormat.h"
#include "support/ScriptedUiServices.h"

namespace {

using Grid = CVGridContainer;
// Takes the from phase, the to phase and the stage, in that order.
constexpr int kTimeWithinStage = 40087;
constexpr int kDisagrees = 40088;
constexpr int kInvalidEntry = 42209;

class PhaseIntergreenTimesTest : public PhaseMatrixTest<CVPhaseIntergreenTimes> {
 protected:
  // Made before the phases, so that each new phase brings "no intergreen" cells.
  void SetUp() override {
    PhaseMatrixTest::SetUp();
    CDInterGreens::GetInstance();
  }
  CDInterGreens& Times() { return *CDInterGreens::GetInstance(); }
};

TEST_F(PhaseIntergreenTimesTest, ScreenTwentyNineShowsAPhaseByPhaseGridOfSeconds) {
  Build(3, 1, {0});
  std::unique_ptr<CVBaseFrm> made(ScreenFactory::Create(29));
  ASSERT_NE(dynamic_cast<CVPhaseIntergreenTimes*>(made.get()), nullptr);
  made.reset();
  Open();
  EXPECT_EQ(form_->TemplateId(), 169);
  EXPECT_EQ(Grid().DataColumns(), 4);
  EXPECT_EQ(Grid().DataRows(), 4);
  EXPECT_EQ(Grid().m_nDefaultType, Grid::kNumeric);
  EXPECT_EQ(Grid().ColumnLabel(3), "D");
  EXPECT_EQ(Grid().m_strColTitle, "To Phase");
  EXPECT_EQ(Grid().m_strRowTitle, "From Phase");
  EXPECT_TRUE(Grid().m_bDiagonalBlocked);
  EXPECT_TRUE(form_->Control(CVPhaseIntergreenTimes::kInitialiseButtonId)->isHidden());
  EXPECT_FALSE(form_->Control(CVPhaseIntergreenTimes::kInitialiseButtonId)->isEnabled());
  EXPECT_TRUE(form_->Control(CVPhaseIntergreenTimes::kCopyButtonId)->isHidden());
  EXPECT_TRUE(form_->m_quietInitIds.isEmpty());
}

TEST_F(PhaseIntergreenTimesTest, StoredTimesShowAndNoIntergreenShowsBlank) {
  Build(3, 0);
  // 0 is a real time and shows as 0; it is 255 that gives no cell.
  Times().SetAt(0, 1, 0);
  Times().SetAt(1, 0, 7);
  Times().SetAt(2, 0, 199);
  Open();
  EXPECT_EQ(Text(0, 1), "0");
  EXPECT_EQ(Text(1, 0), "7");
  EXPECT_EQ(Text(2, 0), "199");
  EXPECT_EQ(Grid().FindCell(3, 1), nullptr);  // 255: no intergreen
  EXPECT_EQ(Grid().FindCell(1, 1), nullptr);
}

TEST_F(PhaseIntergreenTimesTest, ATypedTimeIsStoredOrRefusedByTheGrid) {
  const struct {
    const char* typed;
    bool accepted;
    int stored;
  } cases[] = {
      {"", true, 255},   {"0", true, 0},   {"5", true, 5},  {"199", true, 199},
      {"200", false, 9}, {"-1", false, 9}, {"x", false, 9},
  };
  Build(2, 0);
  for (const auto& c : cases) {
    // Starts from 9, a value none of the cases types, so that a refused entry shows as 9 still
    // stored and an emptied cell as 255.
    Times().SetAt(0, 1, 9);
    Open();
    Ui().ClearRecord();
    Type(0, 1, c.typed);
    EXPECT_EQ(form_->SaveFrmData(), c.accepted) << c.typed;
    EXPECT_EQ(Times().GetAt(0, 1), c.stored) << c.typed;
    EXPECT_EQ(Ui().WasShown(kInvalidEntry), !c.accepted) << c.typed;
    if (!c.accepted) {
      EXPECT_TRUE(Ui().WasShownText("You must enter a number between 0 and 199.")) << c.typed;
      EXPECT_FALSE(form_->IsDataChanged());
    }
  }
}

// A time loaded from a file is held to the grid's rule as a typed one: the
// ends of the range are taken, a time past them is refused with the typed
// entry's words and stays stored as it was.
TEST_F(PhaseIntergreenTimesTest, ALoadedTimeIsTakenOrRefusedAsATypedOne) {
  const struct {
    std::uint8_t stored;
    bool accepted;
  } cases[] = {{0, true}, {199, true}, {255, true}, {200, false}, {254, false}};
  Build(2, 0);
  for (const auto& c : cases) {
    Times().SetAt(0, 1, c.stored);
    Open();
    Ui().ClearRecord();
    EXPECT_EQ(form_->SaveFrmData(), c.accepted) << int(c.stored);
    EXPECT_EQ(Times().GetAt(0, 1), c.stored);
    EXPECT_EQ(Ui().WasShown(kInvalidEntry), !c.accepted) << int(c.stored);
    if (c.accepted) continue;
    EXPECT_TRUE(Ui().WasShownText("You must enter a number between 0 and 199."));
    EXPECT_FALSE(form_->IsDataChanged());
    ASSERT_NE(Grid().m_pCurrentCell, nullptr) << "the refused cell is open for correction";
    EXPECT_EQ(Grid().m_pCurrentCell->m_nCol, 2);
    EXPECT_EQ(Grid().m_pCurrentCell->m_nRow, 1);
  }
}

TEST_F(PhaseIntergreenTimesTest, TimesBetweenPhasesOfOneStageAreRefusedOneLineEach) {
  Build(3, 0, {0, 0, 0, 0});
  RunIn(3, {0, 1});
  RunIn(1, {1, 2});
  Open();
  // Both directions are checked by themselves, so one shared stage gives two lines. The 4 from A
  // to C is valid, but is not stored either, as the whole matrix stays untouched after a refusal.
  Type(0, 1, "5");
  Type(1, 0, "6");
  Type(0, 2, "4");  // A and C share no stage
  EXPECT_FALSE(form_->SaveFrmData());
  EXPECT_EQ(form_->m_strErrorText,
            LoadText(40310) +
                "You have entered a time from Phases A to B which are both in Stage 3\r\n"
                "You have entered a time from Phases B to A which are both in Stage 3\r\n");
  EXPECT_EQ(Row(Times(), 0), std::vector<int>({255, 255, 255}));
  EXPECT_EQ(Row(Times(), 1), std::vector<int>({255, 255, 255}));
  EXPECT_FALSE(form_->IsDataChanged());
}

TEST_F(PhaseIntergreenTimesTest, TheLowestSharedStageIsNamed) {
  Build(2, 0, {0, 0, 0});
  // The stages are filled in the order 2, 1, so naming stage 1 depends on the number and not on
  // which was filled first.
  RunIn(2, {0, 1});
  RunIn(1, {0, 1});
  Open();
  Type(0, 1, "5");
  EXPECT_FALSE(form_->SaveFrmData());
  EXPECT_EQ(form_->m_strErrorText,
            LoadText(40310) + FormatText(LoadText(kTimeWithinStage), {QString("A"), QString("B"), 1}));
}

TEST_F(PhaseIntergreenTimesTest, TheDiagonalCannotBeSelected) {
  Build(3, 0);
  Open();
  Click(1, 1);
  EXPECT_EQ(Grid().m_pCurrentCell, nullptr);
  EXPECT_EQ(Grid().FindCell(2, 2), nullptr);
}

TEST_F(PhaseIntergreenTimesTest, StoringWithoutChangesLeavesTheDataChangedFlagClear) {
  Build(3, 0);
  Times().SetAt(0, 2, 6);
  Open();
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(form_->SaveFrmData());
    EXPECT_FALSE(form_->IsDataChanged());
  }
  Type(2, 0, "8");
  ASSERT_TRUE(form_->SaveFrmData());
  EXPECT_TRUE(form_->IsDataChanged());
  EXPECT_EQ(Row(Times(), 2), std::vector<int>({8, 255, 255}));
  EXPECT_EQ(form_->m_strErrorText, LoadText(40404));
}

// A and B are real phases, C a dummy phase.
TEST_F(PhaseIntergreenTimesTest, TheOpposingScreenIsComparedOnlyOnceVisitedAndWithoutDummies) {
  // Relation 1 is opposing, 2 conflicting and 3 both. A conflicting pair needs a time, and an
  // opposing or unrelated pair must have none; either mismatch warns. C is phase 2, a dummy, so
  // its mismatches go unreported, and without a visit to the other screen nothing is compared.
  const struct {
    int to;            // from A
    int relation;      // of A to `to`
    const char* time;  // typed from A to `to`
    bool visited;
    bool warned;
  } cases[] = {
      {1, 2, "", true, true},                              // conflicting without an intergreen
      {1, 3, "", true, true},   {1, 2, "", false, false},  // the opposing screen not visited yet
      {1, 2, "5", true, false}, {1, 1, "5", true, true},   // opposing with an intergreen
      {1, 0, "5", true, true},  {1, 1, "", true, false},
      {2, 2, "", true, false},  // dummy phases are left out
      {2, 0, "5", true, false},
  };
  Build(2, 1);
  CDOppConPhases* relations = CDOppConPhases::GetInstance();
  for (const auto& c : cases) {
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) {
        relations->SetAt(i, j, 0);
        Times().SetAt(i, j, 255);
      }
    relations->SetAt(0, c.to, static_cast<std::uint8_t>(c.relation));
    // Visits outlast a round, so they are cleared before screen 12, the one with the relations, is
    // marked.
    nav_->SetAllNotVisited();
    if (c.visited) nav_->SetScreenVisited(12);
    Open();
    Ui().ClearRecord();
    Type(0, c.to, c.time);
    EXPECT_TRUE(form_->SaveFrmData());
    EXPECT_EQ(Ui().WasShown(kDisagrees), c.warned) << c.to << " " << c.relation << " " << c.time;
    EXPECT_EQ(Times().GetAt(0, c.to), QString(c.time).isEmpty() ? 255 : 5);  // stored all the same
  }
}

TEST_F(PhaseIntergreenTimesTest, StreamButtonsFollowTheStreamsAndMarkTheirPhasesPairs) {
  // Streams 0, 1 and 2; stage 0 of stream 0 runs A and B, stage 1 of stream 1 runs C and D.
  Build(5, 0, {0, 1, 2});
  RunIn(0, {0, 1});
  RunIn(1, {2, 3});
  Open();
  for (int stream = 0; stream < 8; ++stream)
    EXPECT_EQ(form_->Control(PhaseMatrixForms::kAllStreamsId + 1 + stream)->isEnabled(), stream < 3)
        << stream;
  // Returns the highlighted cells as zero-based from and to pairs, sorted because the order in the
  // row lists does not matter here.
  const auto marked = [this] {
    std::vector<std::pair<int, int>> pairs;
    for (const auto& row : Grid().m_pRowLists)
      for (const auto& cell : row)
        if (cell->m_bMarked) pairs.emplace_back(cell->m_nRow - 1, cell->m_nCol - 1);
    std::sort(pairs.begin(), pairs.end());
    return pairs;
  };
  ClickStream(PhaseMatrixForms::kAllStreamsId + 2);  // stream 1
  // The choice is the offset of the button, so stream 1 gives 2 and the button for all streams
  // gives 0.
  EXPECT_EQ(form_->m_nStreamChoice, 2);
  EXPECT_EQ(marked(), (std::vector<std::pair<int, int>>{{2, 3}, {3, 2}}));
  // A to D run in some stream, which makes 4 x 3 = 12 ordered pairs, also across streams. E runs
  // in no stage and stays out.
  ClickStream(PhaseMatrixForms::kAllStreamsId);  // every pair of the phases of any stream
  EXPECT_EQ(form_->m_nStreamChoice, 0);
  EXPECT_EQ(
      marked(),
      (std::vector<std::pair<int, int>>{
          {0, 1}, {0, 2}, {0, 3}, {1, 0}, {1, 2}, {1, 3}, {2, 0}, {2, 1}, {2, 3}, {3, 0}, {3, 1}, {3, 2}}));
  // A new choice clears the old marks, even when it has no phases to mark.
  ClickStream(PhaseMatrixForms::kAllStreamsId + 3);  // stream 2 runs nothing
  EXPECT_TRUE(marked().empty());
  // The highlight changes nothing stored: the marked cells are blank.
  ASSERT_TRUE(form_->SaveFrmData());
  EXPECT_FALSE(form_->IsDataChanged());
}

TEST_F(PhaseIntergreenTimesTest, AllWithoutStreamsMarksNothing) {
  // Stage 0 runs A and B but belongs to no stream, so there is nothing to mark. The choice is
  // still recorded as 0, the value for all streams.
  Build(3, 0, {-1});
  RunIn(0, {0, 1});
  Open();
  ClickStream(PhaseMatrixForms::kAllStreamsId);
  EXPECT_EQ(form_->m_nStreamChoice, 0);
  for (const auto& row : Grid().m_pRowLists) EXPECT_TRUE(row.empty());
}

TEST_F(PhaseIntergreenTimesTest, UndoBringsBackTheStoredTimes) {
  Build(2, 0);
  Times().SetAt(1, 0, 3);
  Open();
  Type(1, 0, "9");
  // This cell did not exist before the typing, so Undo has to remove it, not just restore a value.
  Type(0, 1, "4");
  form_->Undo();
  EXPECT_EQ(Text(1, 0), "3");
  EXPECT_EQ(Grid().FindCell(2, 1), nullptr);
  EXPECT_EQ(Times().GetAt(0, 1), 255);
}

TEST_F(PhaseIntergreenTimesTest, AStoredMatrixSmallerThanThePhasesLeavesTheMissingCellsBlank) {
  Build(3, 0);
  // Leaves a 2 x 2 matrix full of 9 for three phases, so from A to C has a cell on the screen once
  // typed but no place in the data. The save succeeds and drops it.
  Times().SetSize(2, 9);
  Open();
  EXPECT_EQ(Text(0, 1), "9");
  EXPECT_EQ(Grid().FindCell(3, 1), nullptr);
  Type(0, 2, "4");  // past the stored row: nothing to store it in
  Type(1, 0, "5");
  ASSERT_TRUE(form_->SaveFrmData());
  EXPECT_EQ(Row(Times(), 0), std::vector<int>({9, 9}));
  EXPECT_EQ(Row(Times(), 1), std::vector<int>({5, 9}));
}

TEST_F(PhaseIntergreenTimesTest, AStoredMatrixLargerThanThePhasesKeepsTheCellsBeyondThem) {
  Build(2, 0);
  // Now 3 x 3 cells of 7 for two phases: the save touches just the cells of the phases on screen,
  // and row 2 and column 2 keep their 7.
  Times().SetSize(3, 7);
  Open();
  Type(0, 1, "5");
  ASSERT_TRUE(form_->SaveFrmData());
  EXPECT_EQ(Row(Times(), 0), std::vector<int>({7, 5, 7}));
  EXPECT_EQ(Row(Times(), 2), std::vector<int>({7, 7, 7}));
}

TEST_F(PhaseIntergreenTimesTest, ThePrintJobPrintsTheGridWithItsTimes) {
  Build(3, 0);
  Times().SetAt(0, 1, 17);
  Times().SetAt(2, 0, 123);
  const QStringList sheets = PrintScreen(29, "intergreens");
  ASSERT_EQ(sheets.size(), 1);
  const QString sheet = Squeezed(sheets[0]);
  for (const char* text : {"To Phase", "Select Stream(s) To Configure", "17", "123", "Stand Alone Pelican"})
    EXPECT_TRUE(sheet.contains(text)) << text << " in " << sheet.toStdString();
}

TEST_F(PhaseIntergreenTimesTest, Screenshot) {
  Build(6, 1, {0, 0, 1});
  RunIn(0, {0, 1});
  RunIn(1, {2, 3});
  RunIn(2, {4, 5});
  // The two directions hold different times, as each is a value of its own; B to D is 0, which is
  // drawn as a number and not left blank. The pairs lie in different stages, so none breaks the
  // rule against times within a stage.
  for (auto [from, to, value] : {std::tuple{0, 2, 5}, {2, 0, 6}, {1, 3, 0}, {3, 1, 7}, {4, 0, 8}})
    Times().SetAt(from, to, static_cast<std::uint8_t>(value));
  Screenshot(29, "intergreens");
}

}  // namespace
