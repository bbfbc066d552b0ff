/*
 * Tests the form that assigns phases to stages on a grid with a column per phase and a row per
 * stage. A test builds streams, stages and phases, opens the form, clicks cells and saves, then
 * reads the stages back or compares the error text. Clicks change only the grid; SaveFrmData
 * checks streams and conflicts first and stores nothing when it refuses. Build must come before
 * Open, because the form takes its size and cells from the stored data. The later tests cover
 * disabling, layout and printing by looking at pixels and geometry.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <cstdlib>
#include <memory>

#include "datamodel/JyxDoc.h"
#include "datamodel/OppConPhases.h"
#include "datamodel/Phases.h"
#include "datamodel/Stages.h"
#include "datamodel/Streams.h"
#include "datamodel/StructureChanger.h"
#include "forms/FormTestSupport.h"
#include "forms/framework/GridFormTemplate.h"
#include "forms/structure/PhasesInStages.h"
#include "support/ScriptedUiServices.h"
#include "support/TestFiles.h"

namespace {

using Grid = CVGridContainer;

// A configuration of phases and stages; streams[s] is the stream of stage s, -1 for none.
class PhasesInStagesTest : public ConfigurationTest {
 protected:
  void SetUp() override {
    doc_.CloseSource();
    ConfigurationTest::SetUp();
    area_->resize(900, 700);
  }
  void TearDown() override {
    // The form is destroyed first, so that it no longer exists when the configuration it shows is
    // closed.
    form_.reset();
    doc_.CloseSource();
    ConfigurationTest::TearDown();
  }
  void Build(int phases, const std::vector<int>& streams) {
    int streamCount = 0;
    // The highest stream number plus one is the count needed: {-1, 0, 0, 1, -1} gives 2, and a
    // list holding only -1 gives 0.
    for (int stream : streams) streamCount = std::max(streamCount, stream + 1);
    for (int t = 0; t < streamCount; ++t) ASSERT_TRUE(StructureChanger::AppendStream());
    for (std::size_t s = 0; s < streams.size(); ++s) ASSERT_TRUE(StructureChanger::AppendStage());
    for (int p = 0; p < phases; ++p) ASSERT_TRUE(StructureChanger::AppendRealPhase());
    // Membership is set last, when both the streams and the stages exist. A stage marked -1 is
    // skipped and stays in no stream.
    for (std::size_t s = 0; s < streams.size(); ++s)
      if (streams[s] >= 0) CDStreams::GetStream(streams[s])->SetStage(static_cast<std::uint8_t>(s), 1);
  }
  static void ClearStages() {
    for (int s = 0; s < CDStages::NumStages(); ++s) {
      CDStage* stage = CDStages::GetStage(s);
      // The zeros take the length of the present array, so that clearing keeps one entry per
      // phase. The fixed flags are cleared as well, since a filled cell stores both.
      const ByteArray zeros(stage->GetPhases().size(), 0);
      stage->SetPhases(zeros);
      stage->SetFixedPhases(zeros);
    }
  }
  CVPhasesInStages& Open() {
    // Without this, make_unique would construct the new form while the old one was still alive, as
    // the assignment destroys the old one only afterwards.
    form_.reset();
    form_ = std::make_unique<CVPhasesInStages>();
    form_->ShowForm(true, 1);
    return *form_;
  }
  Grid& TheGrid() { return *form_->m_pGrid; }
  void Click(int phase, int stage) {
    // Phases and stages count from 0 and grid cells from 1, so phase B in stage 0 is cell (2, 1).
    // The handler is called directly, which bypasses Qt's event delivery and with it the check for
    // a disabled widget.
    TheGrid().OnLButtonUp(TheGrid().CellWindowRect(phase + 1, stage + 1).center(), false);
  }
  static std::vector<int> Phases(int stage) {
    const ByteArray& a = CDStages::GetStage(stage)->GetPhases();
    return {a.begin(), a.end()};
  }
  static std::vector<int> Fixed(int stage) {
    const ByteArray& a = CDStages::GetStage(stage)->GetFixedPhases();
    return {a.begin(), a.end()};
  }

  CJyxDoc doc_;
  std::unique_ptr<CVPhasesInStages> form_;
};

TEST_F(PhasesInStagesTest, TheGridHasAColumnPerPhaseAndARowPerStage) {
  Build(6, {0, 0, 0, 0});
  Open();
  EXPECT_EQ(form_->m_nPhases, 6);
  EXPECT_EQ(form_->m_nStages, 4);
  EXPECT_EQ(TheGrid().DataColumns(), 6);
  EXPECT_EQ(TheGrid().DataRows(), 4);
  EXPECT_EQ(TheGrid().m_nDefaultType, Grid::kSquareOutline);
  // Labels are looked up from 0, unlike cells: column 1 is B. Stages are named by number starting
  // at 0.
  EXPECT_EQ(TheGrid().ColumnLabel(1), "B");
  EXPECT_EQ(TheGrid().RowLabel(0), "0");
  EXPECT_EQ(TheGrid().m_strColTitle, "Phases");
  EXPECT_EQ(TheGrid().m_strRowTitle, "In Stages");
  // A phase and a stage with the same number have no special relation, so the diagonal cells must
  // be open to clicks.
  EXPECT_FALSE(TheGrid().m_bDiagonalBlocked);
  EXPECT_EQ(form_->TemplateId(), 170);
}

TEST_F(PhasesInStagesTest, ScreenTwentyFiveBuildsThisForm) {
  Build(2, {0});
  std::unique_ptr<CVBaseFrm> form(ScreenFactory::Create(25));
  // The cast gives null for a form of another class as well as for no form at all, so both would
  // fail here.
  EXPECT_NE(dynamic_cast<CVPhasesInStages*>(form.get()), nullptr);
}

TEST_F(PhasesInStagesTest, StoredPhasesAndFixedPhasesLoadAsOutlinedAndFilledCells) {
  Build(3, {0, 0});
  CDStages::GetStage(1)->SetPhase(0, 1);
  CDStages::GetStage(1)->SetPhase(2, 1);
  CDStages::GetStage(1)->SetFixedPhase(2, 1);
  Open();
  // The column comes first and both count from 1: phase A in stage 1 is cell (1, 2). Blank cells
  // have no entry, so FindCell gives null for them and the list of an empty row has no elements.
  EXPECT_EQ(TheGrid().FindCell(1, 2)->m_nType, Grid::kSquareOutline);
  EXPECT_EQ(TheGrid().FindCell(3, 2)->m_nType, Grid::kFilledSquare);
  EXPECT_TRUE(TheGrid().FindCell(3, 2)->IsSet());
  EXPECT_EQ(TheGrid().FindCell(2, 2), nullptr);
  EXPECT_TRUE(TheGrid().m_pRowLists[0].empty());
}

TEST_F(PhasesInStagesTest, ClicksOnACellStoreItsPhaseInTheStageAndFixedInTheStage) {
  const struct {
    int clicks;
    std::vector<int> phases;
    std::vector<int> fixed;
  } cases[] = {
      {1, {0, 1, 0}, {0, 0, 0}},  // outline: in the stage
      {2, {0, 1, 0}, {0, 1, 0}},  // filled: fixed in the stage
      {3, {0, 0, 0}, {0, 0, 0}},  // blank again
  };
  Build(3, {0, 0});
  for (const auto& c : cases) {
    // Clicks cycle a cell from blank to outline to filled and back. Clearing and reopening makes
    // each case start from blank, so the number of clicks alone decides the result.
    ClearStages();
    Open();
    for (int i = 0; i < c.clicks; ++i) Click(1, 0);  // phase B, stage 0
    ASSERT_TRUE(form_->SaveFrmData()) << form_->m_strErrorText.toStdString();
    // A filled cell sets both arrays: a phase fixed in a stage is also in that stage.
    EXPECT_EQ(Phases(0), c.phases) << c.clicks;
    EXPECT_EQ(Fixed(0), c.fixed) << c.clicks;
    EXPECT_EQ(Phases(1), std::vector<int>({0, 0, 0}));
    // A successful save leaves a text here too, so the return value and not an empty string tells
    // success.
    EXPECT_EQ(form_->m_strErrorText, LoadText(40404));
  }
}

TEST_F(PhasesInStagesTest, StoringAnUnchangedGridLeavesTheDataUnchanged) {
  Build(4, {0, 0});
  CDStages::GetStage(0)->SetPhase(1, 1);
  CDStages::GetStage(1)->SetPhase(3, 1);
  CDStages::GetStage(1)->SetFixedPhase(3, 1);
  Open();
  Click(0, 0);
  Click(0, 0);
  Click(0, 0);  // back to blank: the same as stored
  ASSERT_TRUE(form_->SaveFrmData());
  // The flag reflects a difference in the stored data. Neither clicking nor saving sets it when
  // the grid ends up as it began.
  EXPECT_FALSE(form_->IsDataChanged());
  Click(2, 1);
  ASSERT_TRUE(form_->SaveFrmData());
  EXPECT_TRUE(form_->IsDataChanged());
}

// The first stage holding the phase is compared with each later one. That is why stages 0, 1 and 3
// give two lines that both start from stage 0, and none for 1 and 3. A first stage in no stream
// still clashes with a later one that has a stream.
TEST_F(PhasesInStagesTest, APhaseInStagesOfDifferentStreamsIsRefused) {
  // Stage 0 is in no stream, stages 1 and 2 in stream 0, stage 3 in stream 1, stage 4 in none.
  const struct {
    std::vector<int> stages;  // of phase A
    QStringList lines;
  } cases[] = {
      {{1, 3}, {"Phase A is in Stage 1 and 3 which are in different Streams"}},
      {{1, 2}, {}},
      {{1, 4}, {}},  // a later stage in no stream is not compared
      {{0, 1, 3},
       {"Phase A is in Stage 0 and 1 which are in different Streams",
        "Phase A is in Stage 0 and 3 which are in different Streams"}},
      {{0, 4}, {}},
  };
  Build(2, {-1, 0, 0, 1, -1});
  for (const auto& c : cases) {
    ClearStages();
    Open();
    for (int stage : c.stages) Click(0, stage);
    const bool valid = form_->SaveFrmData();
    EXPECT_EQ(valid, c.lines.isEmpty()) << c.stages.size();
    if (c.lines.isEmpty()) continue;
    QString expected = LoadText(40310);
    for (const QString& line : c.lines) expected += line + "\r\n";
    EXPECT_EQ(form_->m_strErrorText, expected);
    // The stages were cleared before the clicks, so zeros everywhere mean the refused grid was not
    // stored even in part.
    for (int stage = 0; stage < 5; ++stage) EXPECT_EQ(Phases(stage), std::vector<int>({0, 0}));
  }
}

TEST_F(PhasesInStagesTest, ConflictingPhasesInOneStageAreRefusedInEitherDirectionOfTheMatrix) {
  Build(3, {0, 0});
  CDOppConPhases* matrix = CDOppConPhases::GetInstance();
  ASSERT_EQ(matrix->GetRowCount(), 3);
  // Values 2 and 3 count as conflicting and 1 does not. The message names A before B even when
  // only B's row holds the value.
  const struct {
    int row;
    int col;
    int value;
    bool refused;
  } cases[] = {
      {0, 1, 2, true},   // A conflicts with B
      {1, 0, 3, true},   // only B's row says so: still a conflict
      {0, 1, 1, false},  // opposing is allowed
  };
  for (const auto& c : cases) {
    // The matrix outlives each case, so an earlier entry would otherwise still refuse the last
    // one.
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) matrix->SetAt(i, j, 0);
    matrix->SetAt(c.row, c.col, static_cast<std::uint8_t>(c.value));
    Open();
    Click(0, 1);
    Click(1, 1);
    // C conflicts with nothing, so it must add no line to the message about A and B.
    Click(2, 1);
    EXPECT_EQ(form_->SaveFrmData(), !c.refused) << c.row << "," << c.col;
    if (!c.refused) continue;
    EXPECT_EQ(form_->m_strErrorText, LoadText(40310) + "Phases A and B are Conflicting within Stage 1\r\n");
    EXPECT_EQ(Phases(1), std::vector<int>({0, 0, 0}));
    EXPECT_FALSE(form_->IsDataChanged());
  }
}

TEST_F(PhasesInStagesTest, WithoutTheOpposingMatrixOnlyTheStreamsAreChecked) {
  Build(2, {0});
  // With the matrix gone the save has nothing to look conflicts up in, and it must still store
  // both phases.
  CDOppConPhases::DeleteInstance();
  Open();
  Click(0, 0);
  Click(1, 0);
  EXPECT_TRUE(form_->SaveFrmData());
  EXPECT_EQ(Phases(0), std::vector<int>({1, 1}));
}

TEST_F(PhasesInStagesTest, UndoDiscardsTheEditsInTheGrid) {
  Build(2, {0});
  CDStages::GetStage(0)->SetPhase(1, 1);
  Open();
  Click(0, 0);
  Click(1, 0);
  // Both kinds of edit are undone: the cell added for A disappears, and B, which the click had
  // turned to filled, is an outline again.
  form_->Undo();
  EXPECT_EQ(TheGrid().FindCell(1, 1), nullptr);
  EXPECT_EQ(TheGrid().FindCell(2, 1)->m_nType, Grid::kSquareOutline);
  EXPECT_TRUE(TheGrid().FindCell(2, 1)->IsSet());
}

TEST_F(PhasesInStagesTest, QuietInitialisationDisablesTheGridWhichThenTakesNoClicks) {
  Build(3, {0, 0});
  site_->SetQuietInitialisation(1);
  Open();
  EXPECT_FALSE(TheGrid().isEnabled());
  EXPECT_TRUE(form_->IsQuietInitControl(Grid::kControlId));
  EXPECT_TRUE(form_->IsQuietInitControl(GridFormTemplate::kFrameId));
  EXPECT_TRUE(form_->IsQuietInitControl(GridFormTemplate::kClearGridButtonId));
  EXPECT_FALSE(form_->IsQuietInitControl(GridFormTemplate::kStaticTextId));

  // Cell rectangles are relative to the grid's client area, so its origin is added to get widget
  // coordinates. A real event is sent here because Qt drops mouse events for a disabled widget,
  // which a direct call of the handler would not show.
  const QPointF inCell = TheGrid().CellWindowRect(1, 1).center() + TheGrid().ClientOrigin();
  QMouseEvent release(QEvent::MouseButtonRelease, inCell, TheGrid().mapToGlobal(inCell), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(&TheGrid(), &release);
  EXPECT_TRUE(TheGrid().m_pRowLists[0].empty());

  const QImage shown = TheGrid().grab().toImage();
  const QImage cell = shown.copy(TheGrid().CellWindowRect(2, 2).translated(TheGrid().ClientOrigin()));
  int black = 0;
  for (int y = 0; y < cell.height(); ++y)
    for (int x = 0; x < cell.width(); ++x) black += cell.pixelColor(x, y) == QColor(Qt::black);
  EXPECT_GT(black, 0) << "hatched";

  site_->SetQuietInitialisation(0);
  // Changing the site setting alone is not relied on: the form applies it again, after which the
  // same event sets a cell.
  form_->ApplyQuietInitialisation();
  QApplication::sendEvent(&TheGrid(), &release);
  EXPECT_EQ(TheGrid().m_pRowLists[0].size(), 1u);
}

TEST_F(PhasesInStagesTest, TheFormFillsTheViewAndPutsItsGridInsideTheFrame) {
  Build(6, {0, 0, 0, 0});
  area_->show();
  Open();
  form_->show();
  form_->Resize(0, 700, 500);
  const QRect frame = form_->Control(GridFormTemplate::kFrameId)->geometry();
  EXPECT_EQ(frame.topLeft(), QPoint(5, 5));
  EXPECT_EQ(TheGrid().geometry().topLeft(), QPoint(30, 85));
  // Equal sizes mean the whole content is visible without scrolling.
  EXPECT_EQ(TheGrid().geometry().size(), TheGrid().m_rcContent.size());  // the 6 by 4 grid fits

  // The titles are drawn on the form: above the grid and to its left.
  const QImage shown = form_->grab().toImage();
  const QRect grid = TheGrid().geometry();
  // Takes the top left pixel as the background and reports whether any other pixel differs, so
  // that corner must be free of lettering.
  const auto inked = [&shown](const QRect& area) {
    const QColor background = shown.pixelColor(area.topLeft());
    for (int y = area.top(); y <= area.bottom(); ++y)
      for (int x = area.left(); x <= area.right(); ++x)
        if (shown.pixelColor(x, y) != background) return true;
    return false;
  };
  EXPECT_TRUE(inked(QRect(grid.x(), grid.y() - Grid::kTitleGap, grid.width(), 12)));
  EXPECT_TRUE(inked(QRect(grid.x() - Grid::kTitleGap, grid.y(), 12, grid.height())));
}

// The printout holds the cells only when asked for the data.
TEST_F(PhasesInStagesTest, PrintingDrawsTheScaledGridOnThePage) {
  Build(3, {0, 0});
  CDStages::GetStage(1)->SetPhase(2, 1);
  CDStages::GetStage(1)->SetFixedPhase(2, 1);
  Open();
  for (bool withValues : {true, false}) {
    QImage page(1000, 800, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    EXPECT_EQ(form_->PrintForm(&painter, QRect(0, 0, 1000, 800), withValues, false), 0);
    // The painter has to finish before the page's pixels are read.
    painter.end();
    const QRect content = TheGrid().m_rcContent;
    const QPoint at = TheGrid().geometry().topLeft();
    // PrintScale works in tenths, so a result of 12 stands for the factor 1.2.
    const double scale = GridFormTemplate::PrintScale(QRect(0, 0, 1000, 800), at, content) / 10.0;
    EXPECT_DOUBLE_EQ(scale, 1.2);
    // Only the position within the grid is scaled; the grid's own place on the form is added
    // unscaled. Cell (3, 2) is phase C, fixed in stage 1, so its centre is red when values are
    // printed.
    const QPointF cellCentre = QPointF(TheGrid().CellContentRect(3, 2).center()) * scale + QPointF(at);
    EXPECT_EQ(page.pixelColor(cellCentre.toPoint()) == QColor(255, 0, 0), withValues);
  }
  EXPECT_FALSE(form_->Control(GridFormTemplate::kFrameId)->isHidden());  // this form keeps its frame
}

TEST_F(PhasesInStagesTest, TheGridFormsPrintingHidesTheFrameAndDrawsTheGrid) {
  Build(3, {0, 0});
  CDStages::GetStage(0)->SetFixedPhase(0, 1);
  Open();
  // The base form's print leaves its own mapping on the page (its controls' scale and place), and
  // the grid is drawn within it.
  QImage page(1000, 1600, QImage::Format_RGB32);
  page.fill(Qt::white);
  QTransform formMapping;
  {
    // This painter only records the mapping the form would set. It lives in its own block because
    // an image can be painted on by one painter at a time, and the real one starts next.
    QPainter probe(&page);
    ASSERT_TRUE(form_->ApplyPrintMapping(&probe, form_->rect()));
    formMapping = probe.combinedTransform();
  }
  QPainter painter(&page);
  EXPECT_EQ(GridFormTemplate::PrintGridForm(*form_, TheGrid(), &painter, QRect(0, 0, 800, 600), true), 0);
  painter.end();
  EXPECT_TRUE(form_->Control(GridFormTemplate::kFrameId)->isHidden());
  const QRect content = TheGrid().m_rcContent;
  const QPoint at = TheGrid().geometry().topLeft();
  const double scale = GridFormTemplate::PrintScale(QRect(0, 0, 800, 600), at, content) / 10.0;
  // Points go through the grid's scale and offset first and the form's mapping second, the reverse
  // of the order in which the two are set up.
  const QPointF cellCentre =
      formMapping.map(QPointF(TheGrid().CellContentRect(1, 1).center()) * scale + QPointF(at));
  EXPECT_EQ(page.pixelColor(cellCentre.toPoint()), QColor(255, 0, 0));
}

// Saves a picture of the form on a six-phase, four-stage configuration when
// JV_SCREENSHOT_DIR names a folder (run by hand; the picture is looked at).
TEST_F(PhasesInStagesTest, ScreenshotOfASixPhaseFourStageConfiguration) {
  const QString path = ScreenshotPath(QStringLiteral("phases-in-stages.png"));
  if (path.isEmpty()) GTEST_SKIP() << "JV_SCREENSHOT_DIR not set";
  Build(6, {0, 0, 0, 0});
  // The pairs are stage and then phase, so stage 1 gets A and B, and stage 0 stays empty.
  for (auto [stage, phase] : {std::pair{1, 0}, {1, 1}, {2, 2}, {2, 3}, {3, 4}, {3, 5}})
    CDStages::GetStage(stage)->SetPhase(static_cast<std::uint8_t>(phase), 1);
  CDStages::GetStage(1)->SetFixedPhase(0, 1);
  nav_->SetCurrentScreen(25);
  area_->resize(720, 520);
  area_->show();
  Open();
  form_->show();
  form_->Resize(0, area_->viewport()->width(), area_->viewport()->height());
  Click(3, 3);  // a current cell
  // Lets pending layout and paint events run, so that the picture shows the clicked cell.
  QApplication::processEvents();
  ASSERT_TRUE(area_->grab().save(path));
}

}  // namespace
