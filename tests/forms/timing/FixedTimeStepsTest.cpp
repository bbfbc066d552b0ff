/*
 * Exercises a form with two grids, one row of step times above one row of stages per stream,
 * against the stored configuration it edits. A test sizes the configuration, seeds the store,
 * opens the form, types into cells, saves, and then checks the store, the messages and the form's
 * error text. Store and site settings have to be in place before Open(), because the form is
 * created and loaded there. Stored() addresses a stage as stream then step, while the grid helpers
 * take step then row.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "datamodel/JyxDoc.h"
#include "datamodel/StructureChanger.h"
#include "facilities/FixedTimeSteps.h"
#include "forms/FormTestSupport.h"
#include "forms/PdfText.h"
#include "forms/framework/GridFormTemplate.h"
#include "forms/timing/FixedTimeSteps.h"
#include "forms/timing/PrintCurrentScreen.h"
#include "support/ScriptedUiServices.h"

namespace {

constexpr int kInvalidEntry = 42209;
constexpr int kNotEnabled = 41803;

class FixedTimeStepsTest : public ConfigurationTest {
 protected:
  void SetUp() override {
    doc_.CloseSource();
    ConfigurationTest::SetUp();
    area_->resize(900, 700);
    // With this setting at 0 a save warns and stores nothing, so every test starts with it on.
    site_->SetLinkedFTReqd(1);
  }
  void TearDown() override {
    // The form goes first, while the document and the base fixture's objects still exist.
    form_.reset();
    doc_.CloseSource();
    ConfigurationTest::TearDown();
  }
  // A failed ASSERT returns from this helper only, so the calling test carries on with a smaller
  // configuration than it asked for.
  static void Build(int streams, int stages) {
    for (int t = 0; t < streams; ++t) ASSERT_TRUE(StructureChanger::AppendStream());
    for (int s = 0; s < stages; ++s) ASSERT_TRUE(StructureChanger::AppendStage());
  }
  CVFixedTimeSteps& Open() {
    // Deleting the old form before creating the next keeps two forms from existing at once, and
    // drops whatever was typed but not saved.
    form_.reset();
    form_.reset(dynamic_cast<CVFixedTimeSteps*>(ScreenFactory::Create(CVFixedTimeSteps::kFormType)));
    EXPECT_NE(form_, nullptr);
    form_->ShowForm(true, 1);
    return *form_;
  }
  CVGridContainer& Steps() { return *form_->m_pStepsGrid; }
  CVGridContainer& Times() { return *form_->m_pStepTimesGrid; }
  // Opens the cell's editor with a click and types the text.
  static void Type(CVGridContainer& grid, int step, int row, const QString& text) {
    // Column 0 and row 0 hold the headers, so step 4 of stream 0 is cell (5, 1). The text stays in
    // the open editor afterwards; SaveFrmData() or CommitEdit() takes it over.
    grid.OnLButtonUp(grid.CellWindowRect(step + 1, row + 1).center(), false);
    ASSERT_NE(grid.m_pCurrentCell, nullptr);
    ASSERT_NE(grid.m_pCurrentCell->Editor(), nullptr);
    grid.m_pCurrentCell->Editor()->setText(text);
  }
  static QString Text(const CVGridContainer& grid, int step, int row) {
    // A blank entry has no cell at all. This returns an empty string for it, so tests that must
    // tell a missing cell from an empty one call FindCell() themselves.
    const CVCell* cell = grid.FindCell(step + 1, row + 1);
    return cell ? cell->m_strText : QString();
  }
  static CDFixedTimeSteps& Stored() { return *CDFixedTimeSteps::GetInstance(); }

  CJyxDoc doc_;
  std::unique_ptr<CVFixedTimeSteps> form_;
  QTemporaryDir folder_;
};

TEST_F(FixedTimeStepsTest, AStepTimesRowAboveAStepsRowPerStream) {
  Build(2, 3);
  Open();
  EXPECT_EQ(form_->TemplateId(), 170);
  EXPECT_EQ(Times().DataColumns(), 32);
  EXPECT_EQ(Times().DataRows(), 1);
  EXPECT_EQ(Times().m_nRowHeaderStyle, CVGridContainer::kBlankHeaders);
  EXPECT_EQ(Times().m_strColTitle, "Step Time");
  // The maximum is exclusive: 256 here means times up to 255, and 3 for the stages means stages 0
  // to 2.
  EXPECT_EQ(Times().m_nMaxValue, 256);
  EXPECT_EQ(Steps().DataColumns(), 32);
  EXPECT_EQ(Steps().DataRows(), 2);
  // Labels count from 0, so the last of the 32 columns reads 31.
  EXPECT_EQ(Steps().ColumnLabel(31), "31");
  EXPECT_EQ(Steps().RowLabel(1), "1");
  EXPECT_EQ(Steps().m_strColTitle, "Steps");
  EXPECT_EQ(Steps().m_strRowTitle, "Streams");
  EXPECT_EQ(Steps().m_nMinValue, 0);
  EXPECT_EQ(Steps().m_nMaxValue, 3);
  EXPECT_TRUE(Steps().m_strLetters.isEmpty());
  EXPECT_EQ(ControlId::Of(&Times()), CVFixedTimeSteps::kStepTimesGridId);
  EXPECT_EQ(ControlId::Of(&Steps()), CVGridContainer::kControlId);
}

TEST_F(FixedTimeStepsTest, StoredStagesAndTimesShowWithNoStageAndNoTimeBlank) {
  Build(2, 3);
  Stored().SetAt(0, 0, 2);
  // Stream 1, step 5, stage 0: it must appear as "0" in the second row, since stage 0 is a real
  // stage and not a blank.
  Stored().SetAt(1, 5, 0);
  Stored().SetStepTime(0, 12);
  // 255 is an ordinary time although it means no stage in the other grid; for 0 it is the other
  // way round.
  Stored().SetStepTime(1, 255);
  Open();
  EXPECT_EQ(Text(Steps(), 0, 0), "2");
  EXPECT_EQ(Text(Steps(), 5, 1), "0");
  EXPECT_EQ(Steps().FindCell(2, 1), nullptr);  // 255: no stage
  EXPECT_EQ(Text(Times(), 0, 0), "12");
  EXPECT_EQ(Text(Times(), 1, 0), "255");
  EXPECT_EQ(Times().FindCell(3, 1), nullptr);  // 0: no time
}

TEST_F(FixedTimeStepsTest, TypedEntriesAreStoredAndBlanksAreNoStageAndNoTime) {
  Build(1, 3);
  Stored().SetAt(0, 4, 2);
  Stored().SetStepTime(6, 9);
  Open();
  Type(Steps(), 1, 0, "1");
  Type(Steps(), 4, 0, "");  // cleared
  Type(Times(), 1, 0, "255");
  Type(Times(), 6, 0, "0");
  ASSERT_TRUE(form_->SaveFrmData()) << form_->m_strErrorText.toStdString();
  EXPECT_TRUE(form_->IsDataChanged());
  // The error text is not empty after a good save; it then holds this standard text.
  EXPECT_EQ(form_->m_strErrorText, LoadText(40404));
  EXPECT_EQ(Stored().GetAt(0, 1), 1);
  EXPECT_EQ(Stored().GetAt(0, 4), 255);
  EXPECT_EQ(Stored().GetStepTime(1), 255);
  EXPECT_EQ(Stored().GetStepTime(6), 0);
  Open();
  EXPECT_EQ(Times().FindCell(7, 1), nullptr);  // a time of 0 shows blank
  EXPECT_EQ(Steps().FindCell(5, 1), nullptr);
}

TEST_F(FixedTimeStepsTest, AnUnchangedScreenStoresNothing) {
  Build(1, 2);
  Stored().SetAt(0, 3, 1);
  Stored().SetStepTime(3, 20);
  Open();
  // Saving without an edit succeeds but must not mark the data as changed.
  ASSERT_TRUE(form_->SaveFrmData());
  EXPECT_FALSE(form_->IsDataChanged());
}

TEST_F(FixedTimeStepsTest, EntriesOutsideTheLimitsAreRefusedAndASaveMeetingOneFails) {
  const struct {
    bool steps;  // else the step times
    const char* text;
    bool accepted;
    const char* range;  // of the refusal
  } cases[] = {
      {true, "0", true, ""},
      {true, "2", true, ""},
      {true, "3", false, "You must enter a number between 0 and 2."},
      {true, "-1", false, "You must enter a number between 0 and 2."},
      {false, "255", true, ""},
      {false, "256", false, "You must enter a number between 0 and 255."},
  };
  Build(1, 3);
  for (const auto& c : cases) {
    // An accepted case leaves its value in the store, so the cell is blanked again before each
    // one.
    Stored().SetAt(0, 2, 255);
    Stored().SetStepTime(2, 0);
    Open();
    // Cleared after opening, so that only messages from typing and saving count.
    Ui().ClearRecord();
    CVGridContainer& grid = c.steps ? Steps() : Times();
    Type(grid, 2, 0, QString::fromLatin1(c.text));
    EXPECT_EQ(form_->SaveFrmData(), c.accepted) << c.text;
    if (c.accepted) {
      EXPECT_TRUE(Ui().Messages().empty());
      EXPECT_EQ(Text(grid, 2, 0), c.text);
      continue;
    }
    EXPECT_TRUE(Ui().WasShown(kInvalidEntry));
    EXPECT_TRUE(Ui().WasShownText(QString::fromLatin1(c.range))) << c.text;
    // The form's own text is the same for both grids; only the message with the range tells which
    // limit was broken.
    EXPECT_EQ(form_->m_strErrorText, LoadText(40648) + "Invalid stage specified\r\n");
    EXPECT_NE(grid.m_pCurrentCell, nullptr) << "the cell stays open";
    EXPECT_EQ(Stored().GetAt(0, 2), 255);
    EXPECT_EQ(Stored().GetStepTime(2), 0);
    EXPECT_FALSE(form_->IsDataChanged());
  }
}

TEST_F(FixedTimeStepsTest, ALoadedStageIsTakenOrRefusedAsATypedOne) {
  const struct {
    // These stages go straight into the store, past the check on typing. With three stages, 3 is
    // the first one out of range and 254 the last value before the one for no stage.
    std::uint8_t stage;
    bool accepted;
  } cases[] = {{0, true}, {2, true}, {3, false}, {254, false}};
  Build(1, 3);
  for (const auto& c : cases) {
    Stored().SetAt(0, 2, c.stage);
    Open();
    Ui().ClearRecord();
    // Nothing is typed here, so a refusal shows that the save also checks cells it merely loaded.
    EXPECT_EQ(form_->SaveFrmData(), c.accepted) << int(c.stage);
    EXPECT_EQ(Stored().GetAt(0, 2), c.stage);
    if (c.accepted) {
      EXPECT_TRUE(Ui().Messages().empty());
      continue;
    }
    EXPECT_TRUE(Ui().WasShownText("You must enter a number between 0 and 2.")) << int(c.stage);
    EXPECT_EQ(form_->m_strErrorText, LoadText(40648) + "Invalid stage specified\r\n");
    EXPECT_FALSE(form_->IsDataChanged());
  }
}

TEST_F(FixedTimeStepsTest, StoredRowsBeyondTheStreamsAreNeitherShownNorWritten) {
  Build(2, 4);
  Stored().AddRow(3);  // a third row that no stream has
  Open();
  EXPECT_EQ(Steps().DataRows(), 2);
  // Row 3 would be a third stream, and the grid will not create a cell for it.
  EXPECT_EQ(Steps().FindOrAddCell(1, 3, false, 0), nullptr);
  Type(Steps(), 0, 1, "3");
  ASSERT_TRUE(form_->SaveFrmData());
  EXPECT_EQ(Stored().GetAt(1, 0), 3);
  // AddRow(3) filled all 32 steps with stage 3, and the save must leave each of them alone.
  for (int step = 0; step < 32; ++step) EXPECT_EQ(Stored().GetAt(2, step), 3) << step;
}

TEST_F(FixedTimeStepsTest, WithoutLinkedFixedTimeASaveWarnsAcceptsAndStoresNothing) {
  Build(1, 2);
  site_->SetLinkedFTReqd(0);
  Open();
  Type(Steps(), 0, 0, "1");
  Ui().ClearRecord();
  // The save reports success even though the typed stage is dropped, so the caller sees no
  // failure, only the warning.
  EXPECT_TRUE(form_->SaveFrmData());
  EXPECT_TRUE(Ui().WasShown(kNotEnabled));
  EXPECT_EQ(Stored().GetAt(0, 0), 255);
  EXPECT_FALSE(form_->IsDataChanged());
}

TEST_F(FixedTimeStepsTest, UndoClearsBothGridsAndLoadsAgain) {
  Build(1, 3);
  Stored().SetAt(0, 1, 2);
  Stored().SetStepTime(1, 7);
  Open();
  Type(Steps(), 0, 0, "1");
  Type(Times(), 0, 0, "5");
  // One grid now has a committed new cell while the other entry was never committed explicitly;
  // Undo has to discard both.
  Times().m_pCurrentCell->CommitEdit();
  form_->Undo();
  EXPECT_EQ(Steps().FindCell(1, 1), nullptr);
  EXPECT_EQ(Times().FindCell(1, 1), nullptr);
  EXPECT_EQ(Text(Steps(), 1, 0), "2");
  EXPECT_EQ(Text(Times(), 1, 0), "7");
  EXPECT_EQ(Steps().m_pCurrentCell, nullptr);
}

TEST_F(FixedTimeStepsTest, QuietInitialisationDisablesTheStepsGridOnly) {
  Build(1, 2);
  site_->SetQuietInitialisation(1);
  Open();
  EXPECT_FALSE(Steps().isEnabled());
  EXPECT_TRUE(Times().isEnabled());
  // The one id listed is that of the steps grid, which keeps the general grid id while the step
  // times grid has its own.
  EXPECT_EQ(form_->m_quietInitIds, QList<int>({CVGridContainer::kControlId}));
  form_->Undo();  // a second load registers nothing more
  EXPECT_EQ(form_->m_quietInitIds.size(), 1);
}

TEST_F(FixedTimeStepsTest, TheStepsGridSitsBelowTheStepTimesInsideTheFrame) {
  Build(2, 3);
  area_->show();
  Open();
  form_->show();
  form_->Resize(0, 700, 500);
  EXPECT_EQ(Times().geometry().topLeft(), QPoint(30, 85));
  // The step times may take at most the upper third: (495 - 25) / 3 is 156.
  EXPECT_LE(Times().geometry().bottom(), (495 - 25) / 3);
  // QRect::bottom() is the last row inside the rectangle, so the 1 steps past it and 35 is the gap
  // itself.
  EXPECT_EQ(Steps().geometry().top(), Times().geometry().bottom() + 1 + 35);
  EXPECT_EQ(Steps().geometry().left(), 30);
  EXPECT_LE(Steps().geometry().bottom(), 495 - 25);
}

// Both grids are printed at the scale at which the step times fit the page.
TEST_F(FixedTimeStepsTest, PrintingDrawsBothGridsAtTheStepTimesScale) {
  Build(2, 3);
  Stored().SetAt(1, 2, 1);
  Stored().SetStepTime(0, 42);
  area_->resize(1200, 700);
  Open();
  form_->Resize(0, 1200, 700);
  // A page narrower than the step times: the scale is below 10.
  const QRect area(0, 0, 700, 2000);
  // The scale is in tenths, so 10 is full size and 7 would draw a width of 1000 as 700.
  const int tenths = GridFormTemplate::PrintScale(area, Times().geometry().topLeft(), Times().m_rcContent);
  ASSERT_LT(tenths, 10);
  // For whole numbers this means at most the steps grid's own scale, so the step times are the
  // grid that limits the page.
  ASSERT_LT(tenths,
            GridFormTemplate::PrintScale(area, Steps().geometry().topLeft(), Steps().m_rcContent) + 1);
  // The image is wider than the print area, so ink drawn beyond the area's right edge would still
  // be found.
  QImage page(1200, 2000, QImage::Format_RGB32);
  page.fill(Qt::white);
  QPainter painter(&page);
  EXPECT_EQ(form_->PrintForm(&painter, area, true, false), 0);
  painter.end();
  // The steps grid's right edge lies where its content ends at that scale.
  const QRect steps = Steps().geometry();
  // Half the scaled height: the division by 10 for the scale and by 2 for the middle make 20. This
  // row of pixels crosses the grid.
  const int y = steps.y() + static_cast<int>(Steps().m_rcContent.height() * tenths / 20);
  int inkRight = 0;
  // Scanning from left to right leaves the last inked column in inkRight.
  for (int x = 0; x < page.width(); ++x)
    if (page.pixelColor(x, y) != QColor(Qt::white)) inkRight = x;
  EXPECT_NEAR(inkRight, steps.x() + Steps().m_rcContent.width() * tenths / 10, 3);
}

// Saves a picture and a printout when JV_SCREENSHOT_DIR names a folder (looked at by hand).
TEST_F(FixedTimeStepsTest, ScreenshotOfTwoStreams) {
  const QString folder = qEnvironmentVariable("JV_SCREENSHOT_DIR");
  if (folder.isEmpty()) GTEST_SKIP() << "JV_SCREENSHOT_DIR not set";
  Build(2, 4);
  for (int step = 0; step < 6; ++step) {
    // Stream 0 runs through stages 0, 1, 2, 0, 1, 2 while stream 1 stays at 3, with times from 10
    // to 15.
    Stored().SetAt(0, step, static_cast<std::uint8_t>(step % 3));
    Stored().SetAt(1, step, 3);
    Stored().SetStepTime(static_cast<std::uint8_t>(step), static_cast<std::uint8_t>(10 + step));
  }
  nav_->SetCurrentScreen(CVFixedTimeSteps::kFormType);
  area_->resize(760, 560);
  area_->show();
  Open();
  form_->show();
  form_->Resize(0, area_->viewport()->width(), area_->viewport()->height());
  QApplication::processEvents();
  ASSERT_TRUE(area_->grab().save(folder + QStringLiteral("/FixedTimeSteps.png")));
  // The form on show is destroyed first, so the printout cannot come from it.
  form_.reset();
  const QStringList sheets = PrintCurrentScreen(folder + QStringLiteral("/FixedTimeSteps.pdf"), true);
  ASSERT_EQ(sheets.size(), 1);
  EXPECT_TRUE(sheets.first().contains(QStringLiteral("Step Time"))) << sheets.first().toStdString();
}

}  // namespace
