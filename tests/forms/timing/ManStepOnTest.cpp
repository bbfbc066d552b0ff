/*
 * Tests the manual step-on screen, which has an all-red stage box for each stream, a grid of
 * stages by stream and step, and a one-row grid of step times. A test builds streams and stages,
 * opens the form, types into boxes or grid cells, saves, and reads the result back from the stream
 * objects and the step-on singleton. Streams and stages must exist before the form opens, since
 * they decide the grid rows, the enabled boxes and the highest stage accepted. The last tests
 * cover layout, printing and pictures.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <algorithm>
#include <memory>
#include <vector>

#include "datamodel/JyxDoc.h"
#include "datamodel/Stream.h"
#include "datamodel/Streams.h"
#include "datamodel/StructureChanger.h"
#include "facilities/ManStepOn.h"
#include "forms/FormTestSupport.h"
#include "forms/framework/GridFormTemplate.h"
#include "forms/timing/ManStepOn.h"
#include "forms/timing/PrintCurrentScreen.h"
#include "support/ScriptedUiServices.h"

namespace {

constexpr int kInvalidEntry = 42209;
constexpr int kNotEnabled = 41806;

// Owns one open form at a time and switches manual step-on on. Nothing is built here, so each test
// calls Build with the sizes it needs.
class ManStepOnTest : public ConfigurationTest {
 protected:
  void SetUp() override {
    doc_.CloseSource();
    ConfigurationTest::SetUp();
    area_->resize(900, 700);
    site_->SetMSOReqd(1);
  }
  void TearDown() override {
    form_.reset();
    doc_.CloseSource();
    ConfigurationTest::TearDown();
  }
  // Every stream gets an all-red stage of 0 unless told otherwise.
  static void Build(int streams, int stages) {
    for (int t = 0; t < streams; ++t) ASSERT_TRUE(StructureChanger::AppendStream());
    for (int s = 0; s < stages; ++s) ASSERT_TRUE(StructureChanger::AppendStage());
    // A stream holding 255 is shown as 0, and saving stores that 0 as a change. Setting 0 here
    // keeps the tests of the changed flag free of that effect.
    for (int t = 0; t < streams; ++t) CDStreams::GetStream(t)->SetAllRedStage(0);
  }
  CVManStepOn& Open() {
    form_.reset();
    form_.reset(dynamic_cast<CVManStepOn*>(ScreenFactory::Create(CVManStepOn::kFormType)));
    EXPECT_NE(form_, nullptr);
    form_->ShowForm(true, 1);
    return *form_;
  }
  CVGridContainer& Steps() { return *form_->m_pStepsGrid; }
  CVGridContainer& Times() { return *form_->m_pStepTimesGrid; }
  // Clicks the middle of the cell to make it current and open its editor, then sets the text
  // without ending the edit. Row 0 and column 0 are headings, so step 0 of stream 0 is grid cell
  // 1, 1.
  static void Type(CVGridContainer& grid, int step, int row, const QString& text) {
    grid.OnLButtonUp(grid.CellWindowRect(step + 1, row + 1).center(), false);
    ASSERT_NE(grid.m_pCurrentCell, nullptr);
    ASSERT_NE(grid.m_pCurrentCell->Editor(), nullptr);
    grid.m_pCurrentCell->Editor()->setText(text);
  }
  static QString Text(const CVGridContainer& grid, int step, int row) {
    const CVCell* cell = grid.FindCell(step + 1, row + 1);
    // A cell without a value may not exist at all, so a missing cell and an empty one both read as
    // an empty string.
    return cell ? cell->m_strText : QString();
  }
  QLineEdit* AllRedBox(int stream) const {
    return qobject_cast<QLineEdit*>(form_->Control(CVManStepOn::AllRedId(stream)));
  }
  static CDManStepOn& Stored() { return *CDManStepOn::GetInstance(); }
  static CDStream& Stream(int t) { return *CDStreams::GetStream(t); }

  CJyxDoc doc_;
  std::unique_ptr<CVManStepOn> form_;
};

TEST_F(ManStepOnTest, ThreeStreamsGiveThreeStepRowsAndDisableTheOtherBoxes) {
  Build(3, 4);
  Open();
  EXPECT_EQ(form_->TemplateId(), 203);
  EXPECT_EQ(Steps().DataRows(), 3);
  EXPECT_EQ(Steps().DataColumns(), 32);
  EXPECT_EQ(Steps().m_strColTitle, "Steps");
  EXPECT_EQ(Steps().m_strRowTitle, "Streams");
  // The limit is the number of stages, not the highest stage: with four stages, 0 to 3 are valid
  // and 4 is refused.
  EXPECT_EQ(Steps().m_nMaxValue, 4);
  EXPECT_EQ(Times().DataRows(), 1);
  EXPECT_EQ(Times().m_strColTitle, "Step Time");
  // All eight boxes exist whatever the number of streams; those without a stream are only
  // disabled.
  for (int s = 0; s < 8; ++s) EXPECT_EQ(AllRedBox(s)->isEnabled(), s < 3) << s;
}

TEST_F(ManStepOnTest, AStreamWithoutAnAllRedStageShowsZeroAndLeavingStoresIt) {
  Build(2, 3);
  Stream(0).SetAllRedStage(2);
  Stream(1).SetAllRedStage(255);
  Open();
  EXPECT_EQ(AllRedBox(0)->text(), "2");
  EXPECT_EQ(AllRedBox(1)->text(), "0");
  // Nothing has been typed, yet the save replaces the 255 of stream 1 with the 0 on the screen and
  // reports a change.
  ASSERT_TRUE(form_->SaveFrmData()) << form_->m_strErrorText.toStdString();
  EXPECT_EQ(Stream(1).GetAllRedStage(), 0);
  EXPECT_TRUE(form_->IsDataChanged());
}

TEST_F(ManStepOnTest, AllRedStagesMustBeStagesOfTheConfiguration) {
  // With six stages, 5 is the last valid one and 6 equals the count. The last text is too large
  // for a 32-bit integer and must be refused rather than wrap round to a valid stage.
  const struct {
    const char* typed;
    bool valid;
  } cases[] = {{"5", true}, {"0", true}, {"6", false}, {"", false}, {"99999999999", false}};
  Build(2, 6);
  for (const auto& c : cases) {
    Stream(1).SetAllRedStage(0);
    Open();
    AllRedBox(1)->setText(QString::fromLatin1(c.typed));
    EXPECT_EQ(form_->SaveFrmData(), c.valid) << c.typed;
    if (c.valid) {
      EXPECT_EQ(form_->m_strErrorText, LoadText(40404));
      EXPECT_EQ(Stream(1).GetAllRedStage(), QByteArray(c.typed).toInt());
    } else {
      // The blank and the 6 must give the message naming stream 1. For the eleven-digit number the
      // wording is left open, and only the refusal, the stored stage and the changed flag are
      // checked.
      EXPECT_TRUE(form_->m_strErrorText.startsWith(LoadText(40310) +
                                                   "The All Red Stage for Stream 1 is invalid\r\n") ||
                  QByteArray(c.typed).size() > 5)
          << form_->m_strErrorText.toStdString();
      EXPECT_EQ(Stream(1).GetAllRedStage(), 0);
      EXPECT_FALSE(form_->IsDataChanged());
    }
  }
}

TEST_F(ManStepOnTest, ClearedCellsStoreNoStageAndNoTime) {
  Build(1, 3);
  Stored().SetAt(0, 4, 2);
  Stored().SetStepTime(6, 9);
  Open();
  EXPECT_EQ(Text(Steps(), 4, 0), "2");
  EXPECT_EQ(Text(Times(), 6, 0), "9");
  Type(Steps(), 1, 0, "1");
  Type(Steps(), 4, 0, "");
  // 255 is an ordinary step time, whereas in the stage grid it stands for no stage. A cleared time
  // is stored as 0 and a cleared stage as 255.
  Type(Times(), 1, 0, "255");
  Type(Times(), 6, 0, "");
  // The last cell typed in each grid has not been committed by the test, so the save itself must
  // take over what is in the editor.
  ASSERT_TRUE(form_->SaveFrmData()) << form_->m_strErrorText.toStdString();
  EXPECT_TRUE(form_->IsDataChanged());
  EXPECT_EQ(Stored().GetAt(0, 1), 1);
  EXPECT_EQ(Stored().GetAt(0, 4), 255);
  EXPECT_EQ(Stored().GetStepTime(1), 255);
  EXPECT_EQ(Stored().GetStepTime(6), 0);
}

TEST_F(ManStepOnTest, AStepStageEqualToTheStageCountIsRefusedByTheGrid) {
  Build(1, 3);
  Open();
  Ui().ClearRecord();
  Type(Steps(), 2, 0, "3");
  EXPECT_FALSE(Steps().m_pCurrentCell->CommitEdit());  // when the edit ends
  EXPECT_TRUE(Ui().WasShown(kInvalidEntry));
  // Cleared between the two attempts, so that the second check can only be met by a message from
  // the save.
  Ui().ClearRecord();
  EXPECT_FALSE(form_->SaveFrmData());  // and again when saving
  EXPECT_TRUE(Ui().WasShown(kInvalidEntry));
  EXPECT_NE(Steps().m_pCurrentCell, nullptr);
  EXPECT_EQ(Stored().GetAt(0, 2), 255);
  EXPECT_FALSE(form_->IsDataChanged());
}

TEST_F(ManStepOnTest, ALoadedStepStageIsTakenOrRefusedAsATypedOne) {
  // These stages are stored directly and never typed, so they test that the save checks loaded
  // cells too. 3 equals the stage count, and 254 lies just below the 255 that means no stage.
  const struct {
    std::uint8_t stage;
    bool accepted;
  } cases[] = {{0, true}, {2, true}, {3, false}, {254, false}};
  Build(1, 3);
  for (const auto& c : cases) {
    Stored().SetAt(0, 2, c.stage);
    Open();
    Ui().ClearRecord();
    EXPECT_EQ(form_->SaveFrmData(), c.accepted) << int(c.stage);
    EXPECT_EQ(Ui().WasShown(kInvalidEntry), !c.accepted) << int(c.stage);
    // Holds for both outcomes: a refused stage is left as it was loaded, neither cleared nor
    // corrected.
    EXPECT_EQ(Stored().GetAt(0, 2), c.stage);
    if (!c.accepted) {
      EXPECT_FALSE(form_->IsDataChanged());
    }
  }
}

TEST_F(ManStepOnTest, AnUnchangedSaveLeavesTheChangedFlag) {
  Build(2, 3);
  Stored().SetAt(1, 3, 1);
  Stored().SetStepTime(3, 20);
  Open();
  ASSERT_TRUE(form_->SaveFrmData());
  EXPECT_FALSE(form_->IsDataChanged());
}

TEST_F(ManStepOnTest, WithoutManualStepOnASaveWarnsAcceptsAndStoresNothing) {
  Build(1, 2);
  site_->SetMSOReqd(0);
  Open();
  // Both typed values are valid with two stages, so only the disabled facility can keep them from
  // being stored.
  Type(Steps(), 0, 0, "1");
  AllRedBox(0)->setText("1");
  Ui().ClearRecord();
  EXPECT_TRUE(form_->SaveFrmData());
  EXPECT_TRUE(Ui().WasShown(kNotEnabled));
  EXPECT_EQ(Stored().GetAt(0, 0), 255);
  EXPECT_EQ(Stream(0).GetAllRedStage(), 0);
  EXPECT_FALSE(form_->IsDataChanged());
}

TEST_F(ManStepOnTest, UndoKeepsOnlyTheBoxOfAStreamWithoutAnAllRedStage) {
  Build(2, 4);
  Stream(0).SetAllRedStage(1);
  Stream(1).SetAllRedStage(255);
  Stored().SetAt(0, 1, 2);
  Open();
  AllRedBox(0)->setText("3");
  AllRedBox(1)->setText("2");
  Type(Steps(), 0, 0, "1");
  // Stream 0 goes back to its stored stage 1. Stream 1 holds 255, which gives Undo no stage to
  // restore, so the typed 2 stays.
  form_->Undo();
  EXPECT_EQ(AllRedBox(0)->text(), "1");
  EXPECT_EQ(AllRedBox(1)->text(), "2");
  // Step 0 was empty before the edit, and Undo removes its cell altogether instead of leaving a
  // blank one.
  EXPECT_EQ(Steps().FindCell(1, 1), nullptr);
  EXPECT_EQ(Text(Steps(), 1, 0), "2");
}

TEST_F(ManStepOnTest, TheGridsSitBelowTheAllRedBoxesInsideTheFrame) {
  Build(2, 3);
  area_->show();
  Open();
  form_->show();
  form_->Resize(0, 700, 500);
  // Frame 5..495 high: 490, less 170 leaves 320.
  EXPECT_EQ(Times().geometry().topLeft(), QPoint(30, 150));
  // A third of the 320 is 106 in whole numbers, so the step times may reach down to 256.
  EXPECT_LE(Times().geometry().bottom(), 150 + 320 / 3);
  // Uses y plus height because the bottom of a QRect is one pixel less than that.
  const int timesBottom = Times().geometry().y() + Times().height();
  EXPECT_EQ(Steps().geometry().top(), timesBottom + 35);
  EXPECT_LE(Steps().geometry().bottom(), timesBottom + 2 * 320 / 3 - 10);
}

// The all-red boxes print through the form's own mapping; both grids follow at one scale, so
// their 32 columns end at the same place.
TEST_F(ManStepOnTest, PrintingHidesTheFrameAndDrawsBothGridsAtOneScale) {
  Build(2, 3);
  Stored().SetAt(1, 2, 1);
  Stored().SetStepTime(0, 42);
  area_->resize(1200, 700);
  Open();
  form_->Resize(0, 1200, 700);
  QImage page(1400, 2400, QImage::Format_RGB32);
  page.fill(Qt::white);
  QPainter painter(&page);
  EXPECT_EQ(form_->PrintForm(&painter, QRect(0, 0, 700, 2400), true, false), 0);
  painter.end();
  // isVisibleTo asks whether the frame would show if the form did, so it works although this form
  // is never shown.
  EXPECT_FALSE(form_->Control(CVBaseFrm::kFrameGroupBoxId)->isVisibleTo(form_.get()));
  // For each pixel row, holds the position of the last pixel that is not white, or -1 for a blank
  // row.
  std::vector<int> rights;
  for (int y = 0; y < page.height(); ++y) {
    int right = -1;
    for (int x = 0; x < page.width(); ++x)
      if (page.pixelColor(x, y) != QColor(Qt::white)) right = x;
    rights.push_back(right);
  }
  const int widest = *std::max_element(rights.begin(), rights.end());
  ASSERT_GT(widest, 300);
  // The rows reaching the right edge form two bands: the step times, then the steps.
  int bands = 0;
  // A band starts where a row comes within two pixels of the widest one and the row above does
  // not. If the grids were drawn at different scales, the narrower would fall short of the edge
  // and only one band would be counted.
  for (std::size_t y = 0; y < rights.size(); ++y)
    if (rights[y] >= widest - 2 && (y == 0 || rights[y - 1] < widest - 2)) ++bands;
  EXPECT_EQ(bands, 2);
}

// Saves a picture and a printout when JV_SCREENSHOT_DIR names a folder (looked at by hand).
TEST_F(ManStepOnTest, ScreenshotOfTwoStreams) {
  const QString folder = qEnvironmentVariable("JV_SCREENSHOT_DIR");
  if (folder.isEmpty()) GTEST_SKIP() << "JV_SCREENSHOT_DIR not set";
  Build(2, 4);
  Stream(1).SetAllRedStage(3);
  for (int step = 0; step < 6; ++step) {
    // Stream 0 runs through stages 0, 1, 2 twice while stream 1 stays at 3, all valid with four
    // stages; the times run from 10 to 15.
    Stored().SetAt(0, step, static_cast<std::uint8_t>(step % 3));
    Stored().SetAt(1, step, 3);
    Stored().SetStepTime(static_cast<std::uint8_t>(step), static_cast<std::uint8_t>(10 + step));
  }
  nav_->SetCurrentScreen(CVManStepOn::kFormType);
  area_->resize(760, 560);
  area_->show();
  Open();
  form_->show();
  form_->Resize(0, area_->viewport()->width(), area_->viewport()->height());
  QApplication::processEvents();
  ASSERT_TRUE(area_->grab().save(folder + QStringLiteral("/ManStepOn.png")));
  form_.reset();
  // The printout gets only a path and no form; the screen to print was made the current one above.
  const QStringList sheets = PrintCurrentScreen(folder + QStringLiteral("/ManStepOn.pdf"), true);
  ASSERT_EQ(sheets.size(), 1);
  EXPECT_TRUE(sheets.first().contains(QStringLiteral("Step Time"))) << sheets.first().toStdString();
}

}  // namespace
