/*
 * Tests a small maze game, first its level data and then the running game. CVXtra is the form with
 * the clock, score and panel texts, and CVXtraChild is the view inside it that holds the position,
 * the coins and the drawing. MazeTest calls their handlers directly and steps the clock through
 * OnTimer, so no test waits for real time. MazeInTheViewTest shows the form in a scroll area to
 * check its size, focus and scrolling. The sound player and the time left are static, so they
 * carry over from one game to the next unless reset.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <set>

#include "forms/FormTestSupport.h"
#include "forms/dialogs/MazeLevels.h"
#include "forms/dialogs/Xtra.h"
#include "forms/dialogs/XtraChild.h"
#include "support/ScriptedUiServices.h"

namespace {

TEST(MazeLevels, EveryLevelIsWalledStartsOnFloorAndHasEightReachableCoins) {
  for (const MazeLevel& level : MazeLevels::All()) {
    // Bit x of row y is set where the cell is floor. There is no range check, so callers must stay
    // within 0 to 15.
    const auto floor = [&](int x, int y) { return (level.passages[y] >> x) & 1u; };
    // Rows and columns 0 and 15 must be wall all round. That border is also what keeps the search
    // below inside the board.
    for (int i = 0; i < MazeLevel::kSize; ++i) {
      EXPECT_FALSE(floor(i, 0) || floor(i, 15) || floor(0, i) || floor(15, i)) << level.title;
    }
    ASSERT_TRUE(floor(1, 14)) << level.title;
    std::set<std::pair<int, int>> reached{{1, 14}};
    std::vector<std::pair<int, int>> todo{{1, 14}};
    while (!todo.empty()) {
      const auto [x, y] = todo.back();
      todo.pop_back();
      for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
        if (floor(x + dx, y + dy) && reached.insert({x + dx, y + dy}).second)
          todo.push_back({x + dx, y + dy});
    }
    int reachableCoins = 0;
    // Coins in cells that cannot be reached do not count, since a level needs eight collected to
    // be finished.
    for (const auto& [x, y] : reached) reachableCoins += (level.coins[y] >> x) & 1u;
    EXPECT_GE(reachableCoins, CVXtraChild::kCoinsPerLevel) << level.title;
    EXPECT_LE(std::strlen(level.title), 30u);
  }
  // Index 7 lies past the last level and gives the last one.
  EXPECT_EQ(&MazeLevels::Level(7), &MazeLevels::All().back());
}

class MazeTest : public ConfigurationTest {
 protected:
  void SetUp() override {
    ConfigurationTest::SetUp();
    // Set before the form is made, so that every beep of the game is counted.
    CVXtraChild::SetSoundPlayer([this] { ++beeps_; });
    form_ = std::make_unique<CVXtra>();
    view_ = form_->View();
  }
  void TearDown() override {
    // The form goes first, while the configuration still exists. The player is cleared because it
    // captures this fixture, which is about to be destroyed.
    form_.reset();
    CVXtraChild::SetSoundPlayer({});
    ConfigurationTest::TearDown();
  }
  QString Shown(int id) { return CVBaseFrm::ControlText(form_->Control(id)); }
  // Clears the level's coins but one at a cell.
  void OnlyCoinAt(int x, int y) {
    view_->m_coins.fill(0);
    view_->m_coins[y] = static_cast<std::uint16_t>(1u << x);
  }
  // Reads the back buffer near the top of the middle column, where the sky is. The value is that
  // of the last Draw().
  int SkyBlue() { return QColor(view_->BackBuffer().pixel(view_->width() / 2, 2)).blue(); }

  std::unique_ptr<CVXtra> form_;
  CVXtraChild* view_ = nullptr;
  int beeps_ = 0;
};

TEST_F(MazeTest, TheFirstLevelStartsAtTheStartFacingNorthWithFifteenSeconds) {
  // Making the form in SetUp has already started level 1 and shown its message.
  ASSERT_EQ(Ui().Messages().size(), 1u);
  EXPECT_EQ(Ui().Messages()[0].text, QString("Level 1...\n\n") + MazeLevels::Level(0).title);
  EXPECT_EQ(Ui().Messages()[0].icon, MessageIcon::None);
  EXPECT_EQ(view_->m_nX, 1);
  EXPECT_EQ(view_->m_nY, 14);
  EXPECT_EQ(view_->m_nDir, CVXtraChild::kNorth);
  EXPECT_EQ(Shown(CVXtra::kLevelId), "1");
  EXPECT_EQ(Shown(CVXtra::kTimeId), "15");
  EXPECT_EQ(Shown(CVXtra::kCoinsId), "0");
  EXPECT_EQ(Shown(CVXtra::kScoreId), "0");
  EXPECT_TRUE(form_->IsClockRunning());
  EXPECT_TRUE(form_->SaveFrmData());
  EXPECT_EQ(form_->m_strErrorText, "No Validation Errors currently reported for this form.");
}

TEST_F(MazeTest, AWallBumpBeepsWithoutMovingOrRedrawing) {
  view_->OnKey(Qt::Key_Left);  // west: the border wall
  EXPECT_EQ(view_->m_nDir, CVXtraChild::kWest);
  // Taken after the turn, so that only the bump is measured.
  const int draws = view_->DrawCount();
  view_->OnKey(Qt::Key_Up);
  EXPECT_EQ(beeps_, 1);
  EXPECT_EQ(view_->m_nX, 1);
  EXPECT_EQ(view_->m_nY, 14);
  EXPECT_EQ(view_->DrawCount(), draws);
}

// North is towards smaller y, so a step forward goes from 14 to 13. The down arrow goes back to 14
// without turning round.
TEST_F(MazeTest, TurningOnlyTurnsAndTheDownArrowStepsBackKeepingTheFacing) {
  view_->OnKey(Qt::Key_Up);
  EXPECT_EQ(view_->m_nY, 13);
  view_->OnKey(Qt::Key_Right);
  view_->OnKey(Qt::Key_Left);
  EXPECT_EQ(view_->m_nDir, CVXtraChild::kNorth);
  EXPECT_EQ(view_->m_nY, 13);
  view_->OnKey(Qt::Key_Down);
  EXPECT_EQ(view_->m_nY, 14);
  EXPECT_EQ(view_->m_nDir, CVXtraChild::kNorth);
  EXPECT_EQ(beeps_, 0);
}

TEST_F(MazeTest, ACoinAddsTenSecondsAndTheEighthStartsTheNextLevel) {
  // With a single coin just north of the start, the step picks up exactly one, and 15 seconds
  // become 25.
  OnlyCoinAt(1, 13);
  view_->OnKey(Qt::Key_Up);
  EXPECT_EQ(Shown(CVXtra::kCoinsId), "1");
  EXPECT_EQ(Shown(CVXtra::kTimeId), "25");
  EXPECT_FALSE(view_->HasCoin(1, 13));

  form_->OnTimer();  // 24 seconds left
  // Pretends seven coins are taken, so the next is the eighth. It adds its ten seconds first, 24 +
  // 10 = 34, and that becomes the score before the clock goes back to 15.
  view_->m_nTaken = CVXtraChild::kCoinsPerLevel - 1;
  OnlyCoinAt(1, 12);
  view_->OnKey(Qt::Key_Up);
  EXPECT_EQ(form_->m_nScore, 34);  // the seconds left after the coin's ten
  EXPECT_EQ(view_->m_nLevel, 1);
  EXPECT_EQ(Shown(CVXtra::kLevelId), "2");
  EXPECT_EQ(Shown(CVXtra::kTimeId), "15");
  EXPECT_EQ(Shown(CVXtra::kCoinsId), "0");
  EXPECT_EQ(view_->m_nTaken, 0);
  EXPECT_EQ(view_->m_coins, MazeLevels::Level(1).coins);
  EXPECT_EQ(view_->m_nY, 14);
  EXPECT_TRUE(Ui().WasShownText("Level 2..."));
  EXPECT_TRUE(form_->IsClockRunning());
}

TEST_F(MazeTest, RunningOutOfTimeRestartsTheLevelWithItsCoins) {
  OnlyCoinAt(1, 13);
  view_->OnKey(Qt::Key_Up);
  form_->AddScore(7);
  // The coin has raised the 15 seconds to 25, so the clock needs 25 ticks to run out. The score of
  // 7 must survive the restart.
  for (int second = 0; second < 25; ++second) form_->OnTimer();
  EXPECT_TRUE(Ui().WasShownText("Out of time."));
  EXPECT_EQ(Ui().CountShown(0), 3);  // level 1, out of time, level 1 again
  EXPECT_EQ(view_->m_nLevel, 0);
  EXPECT_EQ(view_->m_coins, MazeLevels::Level(0).coins);
  EXPECT_EQ(view_->m_nTaken, 0);
  EXPECT_EQ(view_->m_nY, 14);
  EXPECT_EQ(Shown(CVXtra::kTimeId), "15");
  EXPECT_EQ(form_->m_nScore, 7);
}

// The blue is ten times the seconds left plus 20, up to 255: 15 gives 170, 24 would give 260 and
// is capped, and 1 gives 30.
TEST_F(MazeTest, TheSkyDarkensAsTheTimeRunsDown) {
  view_->Draw();
  EXPECT_EQ(SkyBlue(), 170);
  CVXtraChild::SetTimeLeft(24);
  view_->Draw();
  EXPECT_EQ(SkyBlue(), 255);
  CVXtraChild::SetTimeLeft(40);
  view_->Draw();
  EXPECT_EQ(SkyBlue(), 255);
  CVXtraChild::SetTimeLeft(1);
  view_->Draw();
  EXPECT_EQ(SkyBlue(), 30);
}

TEST_F(MazeTest, CellsOutsideTheBoardAreWallsAndTheLevelStopsAtTheLast) {
  EXPECT_FALSE(view_->IsFloor(-1, 14));
  EXPECT_FALSE(view_->IsFloor(16, 1));
  EXPECT_FALSE(view_->IsFloor(1, 16));
  EXPECT_TRUE(view_->IsFloor(1, 14));
  // Seven skips are more than there are levels, so the later ones must stay on the last level with
  // the clock still running. Skipping earns no score.
  for (int i = 0; i < 7; ++i) {
    view_->OnRightButton(Qt::ControlModifier);
    EXPECT_TRUE(form_->IsClockRunning());
  }
  EXPECT_EQ(view_->m_nLevel, MazeLevels::kCount - 1);
  EXPECT_EQ(Shown(CVXtra::kLevelId), "5");
  EXPECT_EQ(form_->m_nScore, 0);
  view_->OnRightButton(Qt::ShiftModifier);
  // Fifty seconds more than the 15 a level starts with.
  EXPECT_EQ(CVXtraChild::TimeLeft(), 65);
}

TEST_F(MazeTest, TheScreenFactoryMakesTheGameForFormType59) {
  // The test owns the form the factory returns, so the unique_ptr deletes it.
  std::unique_ptr<CVBaseFrm> form(ScreenFactory::Create(59));
  EXPECT_NE(dynamic_cast<CVXtra*>(form.get()), nullptr);
}

// The game in the host of the main view, shown as the engineer sees it: the
// form asks for no scrolling, so it shows whole with the maze drawn, and the
// maze takes the keys; a view smaller than the form scrolls to it.
class MazeInTheViewTest : public ConfigurationTest {
 protected:
  void TearDown() override {
    form_.reset();
    CVXtraChild::SetSoundPlayer({});
    ConfigurationTest::TearDown();
  }
  CVXtra& ShowTheGame(const QSize& viewSize) {
    CVXtraChild::SetSoundPlayer([] {});
    area_->resize(viewSize);
    area_->show();
    form_ = std::make_unique<CVXtra>();
    form_->ShowForm(false, 1);
    // The window must be active, and its events handled, before a widget in it can hold the
    // keyboard focus.
    area_->activateWindow();
    QApplication::processEvents();
    return *form_;
  }
  std::unique_ptr<CVXtra> form_;
};

TEST_F(MazeInTheViewTest, TheGameShowsWholeAndTheMazeTakesTheKeys) {
  // The time a game before this one left behind (none when run first) does not colour the sky.
  CVXtraChild::SetTimeLeft(0);
  CVXtra& game = ShowTheGame(QSize(800, 600));
  CVXtraChild* maze = game.View();
  // A visible region as large as the widget means that nothing of it is clipped.
  EXPECT_EQ(game.visibleRegion().boundingRect(), game.rect());
  EXPECT_EQ(maze->visibleRegion().boundingRect(), maze->rect());
  EXPECT_FALSE(area_->verticalScrollBar()->isVisible());
  EXPECT_FALSE(area_->horizontalScrollBar()->isVisible());
  // What the view shows is the maze: the sky of the level's first second at its top.
  const QImage shown = area_->viewport()->grab().toImage();
  const QPoint sky = maze->mapTo(area_->viewport(), QPoint(maze->width() / 2, 4));
  EXPECT_EQ(QColor(shown.pixel(sky)), QColor(0, 0, 10 * CVXtraChild::kStartSeconds + 20));
  // Stops the test here if the focus is elsewhere, as the key below is sent to whichever widget
  // has it.
  ASSERT_EQ(QApplication::focusWidget(), maze);
  QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
  QApplication::sendEvent(QApplication::focusWidget(), &right);
  EXPECT_EQ(maze->m_nDir, CVXtraChild::kEast);
}

TEST_F(MazeInTheViewTest, AViewSmallerThanTheGameScrollsToIt) {
  CVXtra& game = ShowTheGame(QSize(200, 150));
  EXPECT_TRUE(area_->verticalScrollBar()->isVisible());
  // The bar must reach at least as far as the part of the form that does not fit, or its bottom
  // could not be shown.
  EXPECT_GE(area_->verticalScrollBar()->maximum(), game.height() - area_->viewport()->height());
}

}  // namespace
