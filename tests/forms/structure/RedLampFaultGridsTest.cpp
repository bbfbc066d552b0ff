/*
 * Tests two phase-by-phase grids built on the same form template: one takes numeric delays, the
 * other squares switched on and off. Both follow one path: build the site, seed data, open the
 * form, edit cells, then call SaveFrmData. Whether the save stores anything depends on the site's
 * monitoring settings at that moment: the delays need red lamp monitoring, while the inhibits also
 * accept last red monitoring. Without it the save still returns true but shows a warning, so the
 * tests look at the stored values as well as the result.
 */
#include <gtest/gtest.h>
#include <QKeyEvent>
#include <QLabel>
#include <tuple>

#include "datamodel/RLF1PhaseDelays.h"
#include "datamodel/RLF2PhaseInhibits.h"
#include "forms/framework/GridFormTemplate.h"
#include "forms/structure/PhaseMatrixTest.h"
#include "forms/structure/RLF1PhaseDelays.h"
#include "forms/structure/RLF2PhaseInhibits.h"
#include "support/ScriptedUiServices.h"

namespace {

using Grid = CVGridContainer;
// The warnings differ by screen: the delays show the first, the inhibits the second.
constexpr int kRlmNotEnabled = 41801;
constexpr int kNeitherEnabled = 41811;

class RLF1PhaseDelaysTest : public PhaseMatrixTest<CVRLF1PhaseDelays> {
 protected:
  CDRLF1PhaseDelays& Delays() { return *CDRLF1PhaseDelays::GetInstance(); }
};

class RLF2PhaseInhibitsTest : public PhaseMatrixTest<CVRLF2PhaseInhibits> {
 protected:
  CDRLF2PhaseInhibits& Inhibits() { return *CDRLF2PhaseInhibits::GetInstance(); }
  // The grid may hold no cell at all for a pair, which counts as not set. The column comes first
  // and headings take index 0, hence the + 1 on both phases.
  bool IsSet(int from, int to) {
    const CVCell* cell = Grid().FindCell(to + 1, from + 1);
    return cell && cell->IsSet();
  }
  // Sent straight to the grid and handled before this returns; it acts on the current cell, so a
  // test must click one first.
  void PressSpace() {
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
    QApplication::sendEvent(&Grid(), &space);
  }
};

TEST_F(RLF1PhaseDelaysTest, ScreenThirtySevenShowsNumericDelaysWithTheDiagonalBlocked) {
  Build(3, 1);
  std::unique_ptr<CVBaseFrm> made(ScreenFactory::Create(37));
  ASSERT_NE(dynamic_cast<CVRLF1PhaseDelays*>(made.get()), nullptr);
  // The factory's form goes before the data is seeded and the fixture opens its own.
  made.reset();
  Delays().SetAt(0, 3, 20);
  Open();
  EXPECT_EQ(form_->TemplateId(), 170);
  EXPECT_EQ(Grid().DataColumns(), 4);
  EXPECT_EQ(Grid().m_nDefaultType, Grid::kNumeric);
  // The limit is one above the largest delay accepted: the storing test takes 255 and refuses 256.
  EXPECT_EQ(Grid().m_nMaxValue, 256);
  EXPECT_TRUE(Grid().m_bDiagonalBlocked);
  EXPECT_EQ(Grid().m_strColTitle, "Phases Delayed");
  EXPECT_EQ(Grid().m_strRowTitle, "Phases with RLF1");
  EXPECT_EQ(Text(0, 3), "20");
  // An empty list means quiet initialisation locks nothing on this screen.
  EXPECT_TRUE(form_->m_quietInitIds.isEmpty());
}

TEST_F(RLF2PhaseInhibitsTest, ScreenThirtyFiveShowsSquaresOverTheWholeGrid) {
  Build(3, 0);
  std::unique_ptr<CVBaseFrm> made(ScreenFactory::Create(35));
  ASSERT_NE(dynamic_cast<CVRLF2PhaseInhibits*>(made.get()), nullptr);
  made.reset();
  Inhibits().SetAt(1, 1, 1);
  // A stored value other than 1 still shows as a set square.
  Inhibits().SetAt(2, 0, 5);
  Open();
  EXPECT_EQ(form_->TemplateId(), 170);
  EXPECT_EQ(Grid().m_nDefaultType, Grid::kFilledSquare);
  EXPECT_FALSE(Grid().m_bDiagonalBlocked);
  EXPECT_EQ(Grid().m_strColTitle, "Phases Inhibited/Blacked-Out");
  EXPECT_EQ(Grid().m_strRowTitle, "Phases with RLF2");
  EXPECT_TRUE(IsSet(1, 1));
  EXPECT_TRUE(IsSet(2, 0));
  EXPECT_FALSE(IsSet(0, 1));
}

TEST_F(RLF1PhaseDelaysTest, WithoutRedLampMonitoringEveryValidationWarnsAndStoresNothing) {
  Build(2, 0);
  Open();
  Type(0, 1, "9");
  for (int i = 0; i < 2; ++i) {
    // The record is emptied on each pass, so the second warning must be a new one and not the
    // first seen again.
    Ui().ClearRecord();
    EXPECT_TRUE(form_->SaveFrmData());
    EXPECT_TRUE(Ui().WasShown(kRlmNotEnabled));
    EXPECT_EQ(Delays().GetAt(0, 1), 0);
  }
  // The typed 9 was kept in the form through both warnings, so it is stored now without being
  // entered again.
  site_->SetRLMReqd(1);
  EXPECT_TRUE(form_->SaveFrmData());
  EXPECT_EQ(Delays().GetAt(0, 1), 9);
}

TEST_F(RLF1PhaseDelaysTest, ADelayIsStoredAsTypedABlankAsZero) {
  const struct {
    const char* typed;
    bool valid;
    int stored;
  } cases[] = {{"", true, 0}, {"0", true, 0}, {"255", true, 255}, {"256", false, 4}, {"a", false, 4}};
  Build(2, 0);
  site_->SetRLMReqd(1);
  for (const auto& c : cases) {
    // Starting from 4 tells the outcomes apart: a blank or 0 overwrites it with 0, while a refused
    // entry leaves it as it was.
    Delays().SetAt(1, 0, 4);
    Open();
    Ui().ClearRecord();
    Type(1, 0, c.typed);
    EXPECT_EQ(form_->SaveFrmData(), c.valid) << c.typed;
    EXPECT_EQ(Delays().GetAt(1, 0), c.stored) << c.typed;
    if (!c.valid) {
      EXPECT_TRUE(Ui().WasShownText("You must enter a number between 0 and 255.")) << c.typed;
    }
  }
  // A value already stored on the diagonal cannot be edited, and saving must neither clear it nor
  // report a change.
  Delays().SetAt(0, 0, 6);
  Open();
  Click(0, 0);  // a phase's own delay cannot be chosen
  EXPECT_EQ(Grid().m_pCurrentCell, nullptr);
  EXPECT_TRUE(form_->SaveFrmData());
  EXPECT_EQ(Delays().GetAt(0, 0), 6);
  EXPECT_FALSE(form_->IsDataChanged());
}

TEST_F(RLF2PhaseInhibitsTest, ACellTogglesByClickAndBySpaceTheDiagonalIncluded) {
  Build(3, 0);
  site_->SetRLMReqd(1);
  Open();
  Click(0, 0);
  EXPECT_TRUE(IsSet(0, 0));
  // Two clicks cancel out, leaving the cell off but current. Three presses of space then take it
  // on, off and on, which is why the stored row below begins 1, 1.
  Click(0, 1);
  Click(0, 1);
  EXPECT_FALSE(IsSet(0, 1));
  PressSpace();  // the current cell is (0, 1)
  EXPECT_TRUE(IsSet(0, 1));
  PressSpace();
  EXPECT_FALSE(IsSet(0, 1));
  PressSpace();
  ASSERT_TRUE(form_->SaveFrmData());
  EXPECT_EQ(Row(Inhibits(), 0), std::vector<int>({1, 1, 0}));
  EXPECT_TRUE(form_->IsDataChanged());
}

TEST_F(RLF2PhaseInhibitsTest, WithoutEitherMonitoringEveryValidationWarnsAndStoresNothing) {
  Build(2, 0);
  Open();
  Click(1, 0);
  // The result is true although nothing is stored; the warning and the unchanged 0 are what show
  // it.
  EXPECT_TRUE(form_->SaveFrmData());
  EXPECT_TRUE(Ui().WasShown(kNeitherEnabled));
  EXPECT_EQ(Inhibits().GetAt(1, 0), 0);
}

// Last red monitoring counts for the inhibits on a Murv with new enough firmware.
TEST_F(RLF2PhaseInhibitsTest, LastRedMonitoringAllowsTheInhibitsButNotTheDelays) {
  Build(2, 0);
  general_->SetConHardware("Murv");
  general_->SetConType("KX512 ISS 28");
  site_->SetLastRedReqd(1);
  // Makes sure that last red monitoring alone is what lets the inhibits through.
  ASSERT_EQ(site_->GetRLMReqd(), 0);
  Open();
  Click(1, 0);
  EXPECT_TRUE(form_->SaveFrmData());
  EXPECT_FALSE(Ui().WasShown(kNeitherEnabled));
  EXPECT_EQ(Inhibits().GetAt(1, 0), 1);
  // The first form is closed before the other screen is opened on the same site.
  form_.reset();

  CVRLF1PhaseDelays delays;
  delays.ShowForm(true, 1);
  EXPECT_TRUE(delays.SaveFrmData());
  EXPECT_TRUE(Ui().WasShown(kRlmNotEnabled));
}

TEST_F(RLF2PhaseInhibitsTest, ClearGridDataEmptiesTheGridUntilValidationOrUndo) {
  Build(3, 0);
  site_->SetRLMReqd(1);
  site_->SetSWFailFlashingReqd(1);
  Inhibits().SetAt(0, 2, 1);
  Inhibits().SetAt(2, 2, 1);
  Open();
  // Clearing affects the form's grid and not the data, so Undo can bring both squares back. The
  // second clear is followed by a save, and that writes the zeros.
  form_->OnClearGrid();
  form_->Undo();
  EXPECT_TRUE(IsSet(0, 2));
  EXPECT_TRUE(IsSet(2, 2));
  form_->OnClearGrid();
  ASSERT_TRUE(form_->SaveFrmData());
  for (int r = 0; r < 3; ++r) EXPECT_EQ(Row(Inhibits(), r), std::vector<int>({0, 0, 0}));
}

TEST_F(RLF2PhaseInhibitsTest, TheClearButtonAndItsNoteShowOnlyWithSoftwareFailFlashing) {
  Build(2, 0);
  for (int flashing : {0, 1}) {
    site_->SetSWFailFlashingReqd(static_cast<std::uint8_t>(flashing));
    // Opened again for each setting, since the form has to show or hide the two controls to match
    // it.
    Open();
    QWidget* button = form_->Control(GridFormTemplate::kClearGridButtonId);
    auto* note = qobject_cast<QLabel*>(form_->Control(GridFormTemplate::kStaticTextId));
    // isHidden asks about the control's own state, whereas isVisible would also depend on its
    // parents being on screen.
    EXPECT_EQ(button->isHidden(), flashing == 0);
    EXPECT_EQ(note->isHidden(), flashing == 0);
    if (flashing) {
      EXPECT_TRUE(button->isEnabled());
      EXPECT_EQ(note->text(), "Leave blank for default fail to part time operation.");
    }
  }
}

TEST_F(RLF2PhaseInhibitsTest, QuietInitialisationLocksTheInhibitsButNotTheDelays) {
  Build(2, 0);
  site_->SetQuietInitialisation(1);
  site_->SetSWFailFlashingReqd(1);
  Open();
  EXPECT_FALSE(Grid().isEnabled());
  EXPECT_FALSE(form_->Control(GridFormTemplate::kClearGridButtonId)->isEnabled());
  // The note is not among the controls that quiet initialisation locks, unlike the grid and the
  // button.
  EXPECT_FALSE(form_->IsQuietInitControl(GridFormTemplate::kStaticTextId));
  form_.reset();
  CVRLF1PhaseDelays delays;
  delays.ShowForm(true, 1);
  EXPECT_TRUE(delays.m_pGrid->isEnabled());
  EXPECT_TRUE(delays.m_quietInitIds.isEmpty());
}

TEST_F(RLF1PhaseDelaysTest, ThePrintJobPrintsTheDelays) {
  Build(3, 0);
  Delays().SetAt(0, 1, 42);
  const QStringList sheets = PrintScreen(37, "rlf1");
  ASSERT_EQ(sheets.size(), 1);
  const QString sheet = Squeezed(sheets[0]);
  for (const char* text : {"Phases Delayed", "42", "RLM Additional Intergreens"})
    EXPECT_TRUE(sheet.contains(text)) << text << " in " << sheet.toStdString();
}

TEST_F(RLF2PhaseInhibitsTest, ThePrintJobPrintsTheInhibitsGrid) {
  Build(3, 0);
  // The button's caption and the note are expected on the sheet, and they are shown only with this
  // setting on.
  site_->SetSWFailFlashingReqd(1);
  Inhibits().SetAt(0, 1, 1);
  const QStringList sheets = PrintScreen(35, "rlf2");
  ASSERT_EQ(sheets.size(), 1);
  const QString sheet = Squeezed(sheets[0]);
  for (const char* text : {"Phases Inhibited/Blacked-Out", "Clear Grid Data", "Leave blank for default"})
    EXPECT_TRUE(sheet.contains(text)) << text << " in " << sheet.toStdString();
}

TEST_F(RLF1PhaseDelaysTest, Screenshot) {
  Build(6, 0);
  // The first entry must spell out its type; the braced ones after it take theirs from it.
  for (auto [from, to, value] : {std::tuple{0, 2, 3}, {2, 0, 4}, {1, 3, 10}})
    Delays().SetAt(from, to, static_cast<std::uint8_t>(value));
  Screenshot(37, "rlf1");
}

TEST_F(RLF2PhaseInhibitsTest, Screenshot) {
  Build(6, 0);
  site_->SetSWFailFlashingReqd(1);
  // The pair 0, 0 lies on the diagonal, which this grid allows.
  for (auto [from, to] : {std::pair{0, 0}, {0, 2}, {2, 0}, {3, 4}}) Inhibits().SetAt(from, to, 1);
  Screenshot(35, "rlf2");
}

}  // namespace
