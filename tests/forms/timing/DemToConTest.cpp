/*
 * Tests the CLF and UTC screens on which the phase demands to consider are set in a grid of stages
 * by phases. Both edit one stored table, a row per stage and a column per phase, so a cell saved
 * on one screen shows on the other. A test builds the configuration first, sets stored cells next
 * and opens the form last, because the form takes its grid from the data as it opens. Clicks
 * change the grid alone until SaveFrmData, or leaving the screen in edit mode, carries them to the
 * table. The printing tests read the text of the PDF back.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "datamodel/JyxDoc.h"
#include "datamodel/Phases.h"
#include "datamodel/Stages.h"
#include "datamodel/StructureChanger.h"
#include "facilities/DemToCon.h"
#include "forms/FormTestSupport.h"
#include "forms/PdfText.h"
#include "forms/framework/GridFormTemplate.h"
#include "forms/timing/DemToCon.h"
#include "forms/timing/PrintCurrentScreen.h"
#include "support/ScriptedUiServices.h"

namespace {

// The form type doubles as the screen number of the navigator, so these two values go to
// ScreenFactory and to SetCurrentScreen alike.
constexpr int kClf = CVDemToCon::kClfFormType;
constexpr int kUtc = CVDemToCon::kUtcFormType;
constexpr int kClfNote = 40155;
constexpr int kUtcNote = 40235;
constexpr int kClfNotEnabled = 41795;
constexpr int kUtcNotEnabled = 41798;

// Keeps one form open at a time and drives it through its grid and buttons. Phases and stages
// passed to the helpers count from 0.
class DemToConTest : public ConfigurationTest {
 protected:
  // The data objects are reached through static calls and outlive a single test, so the document
  // is closed before the base set-up as well as in TearDown. Both facilities are switched on
  // because a save without the screen's own facility warns and stores nothing.
  void SetUp() override {
    doc_.CloseSource();
    ConfigurationTest::SetUp();
    area_->resize(900, 700);
    site_->SetCLFReqd(1);
    site_->SetUTCReqd(1);
  }
  // The form is released by hand: members are destroyed after TearDown, when the base class would
  // already have taken its part of the fixture down.
  void TearDown() override {
    form_.reset();
    doc_.CloseSource();
    ConfigurationTest::TearDown();
  }
  // The stream comes first, as the stages are appended to it. A failing ASSERT leaves this
  // function but not the test that called it.
  static void Build(int phases, int stages) {
    ASSERT_TRUE(StructureChanger::AppendStream());
    for (int s = 0; s < stages; ++s) ASSERT_TRUE(StructureChanger::AppendStage());
    for (int p = 0; p < phases; ++p) ASSERT_TRUE(StructureChanger::AppendRealPhase());
  }
  // The first reset destroys the old form before the factory makes the next one; with the second
  // alone, both would exist for a moment.
  CVDemToCon& Open(int formType) {
    form_.reset();
    form_.reset(dynamic_cast<CVDemToCon*>(ScreenFactory::Create(static_cast<std::uint16_t>(formType))));
    EXPECT_NE(form_, nullptr);
    form_->ShowForm(true, 1);
    return *form_;
  }
  CVGridContainer& TheGrid() { return *form_->m_pGrid; }
  // Data cells count from 1 in the grid, so phase 3 of stage 0 is column 4, row 1. Releasing the
  // button toggles the cell: a second click on it clears it again.
  void Click(int phase, int stage) {
    TheGrid().OnLButtonUp(TheGrid().CellWindowRect(phase + 1, stage + 1).center(), false);
  }
  static CDDemToCon& Stored() { return *CDDemToCon::GetInstance(); }
  static std::vector<int> Row(int stage) {
    const ByteArray& row = Stored().GetRow(stage);
    return {row.begin(), row.end()};
  }
  void PressClearGridData() {
    qobject_cast<QPushButton*>(form_->Control(GridFormTemplate::kClearGridButtonId))->click();
  }
  // Prints the form on a PDF sheet as the print driver does, and reads its text back.
  QString PrintedText(CVDemToCon& form) {
    const QString path = folder_.filePath(QStringLiteral("form.pdf"));
    {
      // The painter and then the printer are destroyed at the end of this block, which completes
      // the PDF; it can be read back only after that.
      QPrinter printer(QPrinter::HighResolution);
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(path);
      QPainter painter(&printer);
      const QRect page = painter.viewport();
      // Makes the sheet 1000 units wide whatever the resolution and keeps its proportions: a
      // viewport of 2000 by 3000 gives 1000 by 1500. The print area below is in these units.
      painter.setWindow(0, 0, 1000, 1000 * page.height() / page.width());
      form.show();
      EXPECT_EQ(form.PrintForm(&painter, QRect(0, 0, 995, 900), true, true), 0);
    }
    return Squeezed(PdfSheets(path).join(QLatin1Char(' ')));
  }

  CJyxDoc doc_;
  std::unique_ptr<CVDemToCon> form_;
  QTemporaryDir folder_;
};

// The navigator is set to the opposite screen before each form opens, so heading and note must
// follow from the form's own type.
TEST_F(DemToConTest, EachVariantHasItsHeadingNoteAndAGridOfStagesByPhases) {
  const struct {
    int formType;
    int heading;
    int note;
  } cases[] = {{kClf, 40209, kClfNote}, {kUtc, 40210, kUtcNote}};
  Build(6, 4);
  for (const auto& c : cases) {
    nav_->SetCurrentScreen(c.formType == kClf ? kUtc : kClf);  // the other screen is current
    Open(c.formType);
    EXPECT_EQ(CVBaseFrm::ControlText(form_->Control(GridFormTemplate::kFrameId)), LoadText(c.heading));
    auto* note = qobject_cast<QLabel*>(form_->Control(GridFormTemplate::kStaticTextId));
    EXPECT_EQ(note->text(), LoadText(c.note));
    EXPECT_FALSE(note->isHidden());
    EXPECT_FALSE(form_->Control(GridFormTemplate::kClearGridButtonId)->isHidden());
    EXPECT_TRUE(form_->Control(GridFormTemplate::kClearGridButtonId)->isEnabled());
    EXPECT_EQ(TheGrid().DataColumns(), 6);
    EXPECT_EQ(TheGrid().DataRows(), 4);
    EXPECT_EQ(TheGrid().ColumnLabel(5), "F");
    EXPECT_EQ(TheGrid().RowLabel(3), "3");
    EXPECT_EQ(TheGrid().m_strColTitle, "Phases");
    EXPECT_EQ(TheGrid().m_strRowTitle, "Stages");
    EXPECT_EQ(form_->TemplateId(), 170);
  }
}

TEST_F(DemToConTest, ClickedCellsAreStoredAsOnesAndARowWithoutSetCellsAsZeros) {
  Build(4, 3);
  // Stored before the form opens, so the grid starts with this cell set and the later click on it
  // clears it.
  Stored().SetAt(2, 3, 1);  // stage 2 considers phase D until it is cleared
  Open(kClf);
  EXPECT_TRUE(TheGrid().FindCell(4, 3)->IsSet());
  Click(1, 0);               // stage 0, phase B
  Click(3, 0);               // stage 0, phase D
  Click(0, 1), Click(0, 1);  // stage 1, phase A: set and cleared again
  Click(3, 2);               // stage 2, phase D cleared
  EXPECT_TRUE(form_->SaveFrmData());
  EXPECT_TRUE(form_->IsDataChanged());
  EXPECT_EQ(Row(0), std::vector<int>({0, 1, 0, 1}));
  EXPECT_EQ(Row(1), std::vector<int>({0, 0, 0, 0}));
  EXPECT_EQ(Row(2), std::vector<int>({0, 0, 0, 0}));
}

// Saving still succeeds when nothing differs; the changed flag is what tells that no row was
// written.
TEST_F(DemToConTest, AnUnchangedGridStoresNothing) {
  Build(3, 2);
  Stored().SetAt(1, 2, 1);
  Open(kUtc);
  EXPECT_TRUE(form_->SaveFrmData());
  EXPECT_FALSE(form_->IsDataChanged());
  EXPECT_EQ(Row(1), std::vector<int>({0, 0, 1}));
}

TEST_F(DemToConTest, AChangeSavedOnOneScreenShowsOnTheOther) {
  Build(3, 3);
  for (auto [from, to] : {std::pair{kClf, kUtc}, {kUtc, kClf}}) {
    Open(from);
    // The second pass uses another stage. Stage 1 is already set by then, and a click there would
    // clear it instead of setting it.
    Click(2, from == kClf ? 1 : 2);
    ASSERT_TRUE(form_->SaveFrmData());
    Open(to);
    EXPECT_TRUE(TheGrid().FindCell(3, from == kClf ? 2 : 3)->IsSet()) << from;
  }
}

// Runs in edit mode, because there the change of screen does the saving; the test itself does not
// call SaveFrmData.
TEST_F(DemToConTest, ClearGridDataThenLeavingTheScreenStoresEveryRowAsZeros) {
  Build(3, 2);
  Stored().SetAt(0, 0, 1);
  Stored().SetAt(1, 2, 1);
  site_->UpdateScreenNav();
  StartEditOn(kClf);
  form_.reset();
  auto* form = dynamic_cast<CVDemToCon*>(editMode_->GetForm());
  ASSERT_NE(form, nullptr);
  qobject_cast<QPushButton*>(form->Control(GridFormTemplate::kClearGridButtonId))->click();
  EXPECT_EQ(Row(0), std::vector<int>({1, 0, 0}));  // nothing stored yet
  editMode_->GotoScreen(kUtc);
  EXPECT_EQ(nav_->GetCurrentScreen(), kUtc);
  EXPECT_EQ(Row(0), std::vector<int>({0, 0, 0}));
  EXPECT_EQ(Row(1), std::vector<int>({0, 0, 0}));
}

// The click on phase A of stage 0 was not saved, so Undo drops it, while the stored cell of phase
// C in stage 1 returns. A cell that is not set has no object, hence the null pointer expected for
// it.
TEST_F(DemToConTest, UndoAfterClearGridDataBringsTheStoredCellsBack) {
  Build(3, 2);
  Stored().SetAt(1, 2, 1);
  Open(kUtc);
  Click(0, 0);
  PressClearGridData();
  EXPECT_TRUE(TheGrid().m_pRowLists[1].empty());
  form_->Undo();
  EXPECT_TRUE(TheGrid().FindCell(3, 2)->IsSet());
  EXPECT_EQ(TheGrid().FindCell(1, 1), nullptr);
  EXPECT_TRUE(form_->SaveFrmData());
  EXPECT_FALSE(form_->IsDataChanged());
}

// The two refused cases have the other screen's facility switched on, which shows that it does not
// stand in for the missing one. The save returns true even then, so the user can leave the screen.
TEST_F(DemToConTest, WithoutItsFacilityAScreenWarnsAcceptsAndStoresNothing) {
  const struct {
    int formType;
    int clf;
    int nbtClf;
    int utc;
    int warning;  // 0: the facility is enabled
  } cases[] = {
      {kClf, 0, 0, 1, kClfNotEnabled},
      {kClf, 0, 1, 0, 0},  // non-base-time CLF is enough
      {kClf, 1, 0, 0, 0},
      {kUtc, 1, 1, 0, kUtcNotEnabled},
      {kUtc, 0, 0, 1, 0},
  };
  Build(2, 2);
  for (const auto& c : cases) {
    // Clears what an earlier case stored; otherwise the click below would unset the cell.
    Stored().SetAt(0, 0, 0);
    site_->SetCLFReqd(static_cast<std::uint8_t>(c.clf));
    site_->SetNBTCLFReqd(static_cast<std::uint8_t>(c.nbtClf));
    site_->SetUTCReqd(static_cast<std::uint8_t>(c.utc));
    Open(c.formType);
    Click(0, 0);
    // Leaves just the messages of the save to be counted.
    Ui().ClearRecord();
    EXPECT_TRUE(form_->SaveFrmData());
    EXPECT_EQ(Stored().GetAt(0, 0), c.warning ? 0 : 1) << c.formType << " " << c.warning;
    EXPECT_EQ(form_->IsDataChanged(), c.warning == 0);
    if (c.warning) {
      EXPECT_TRUE(Ui().WasShown(c.warning));
    }
    EXPECT_EQ(Ui().Messages().size(), c.warning ? 1u : 0u);
  }
}

TEST_F(DemToConTest, WithOptionPTheNavigatorOffersNeitherScreen) {
  site_->SetNBTCLFReqd(1);
  site_->SetComplexity(3);
  for (const int kit : {0, 3}) {  // kit type option 3 is the pedestrian kit, option "P"
    general_->SetKitTypeOptions(kit);
    // Availability is worked out here, so it has to run after the kit type is changed and before
    // the entries are read.
    site_->UpdateScreenNav();
    for (const int screen : {kClf, kUtc}) {
      const auto& entry = nav_->GetEntry(nav_->GetScreenIndex(static_cast<std::uint16_t>(screen)));
      EXPECT_EQ(entry.available != 0, kit == 0) << screen << " kit " << kit;
    }
  }
}

// PreparePrintPage gives 2 for a page to print, 1 for a page to skip and 0 past the last page. The
// click is not saved and still turns 1 into 2, so the grid is consulted and not the stored table.
TEST_F(DemToConTest, WithRequiredDataOnlyAScreenWithNoCellSetIsNotPrinted) {
  Build(3, 2);
  Open(kClf);
  EXPECT_EQ(form_->PreparePrintPage(0, true), 1);
  EXPECT_EQ(form_->PreparePrintPage(1, true), 0);
  EXPECT_EQ(form_->PreparePrintPage(0, false), 2);
  Click(1, 1);
  EXPECT_EQ(form_->PreparePrintPage(0, true), 2);
}

TEST_F(DemToConTest, APrintJobWithRequiredDataOnlyLeavesOutAScreenWithNoCellSet) {
  Build(3, 2);
  // PrintCurrentScreen is given no form type; it prints the screen the navigator holds.
  nav_->SetCurrentScreen(kUtc);
  const QString pdf = folder_.filePath(QStringLiteral("job.pdf"));
  for (bool requiredOnly : {true, false}) {
    const QStringList sheets = PrintCurrentScreen(pdf, requiredOnly);
    // These words stand in the note of either screen, so their absence shows that the sheet was
    // left out.
    const bool printed = sheets.join(QLatin1Char(' ')).contains(QStringLiteral("If no data is entered"));
    EXPECT_EQ(printed, !requiredOnly) << requiredOnly;
  }
  Stored().SetAt(1, 1, 1);
  EXPECT_TRUE(
      PrintCurrentScreen(pdf, true).join(QLatin1Char(' ')).contains(QStringLiteral("If no data is entered")));
}

TEST_F(DemToConTest, APrintedScreenCarriesItsOwnNoteWhicheverScreenIsCurrent) {
  Build(6, 4);
  Stored().SetAt(1, 2, 1);
  for (const int formType : {kClf, kUtc}) {
    nav_->SetCurrentScreen(formType == kClf ? kUtc : kClf);
    Open(formType);
    const QString text = PrintedText(*form_);
    // Each note names the other screen.
    const bool clf = formType == kClf;
    EXPECT_EQ(text.contains(QStringLiteral("change the screen UTC - Demands to Consider")), clf)
        << text.toStdString();
    EXPECT_EQ(text.contains(QStringLiteral("change the screen CLF - Demands to Consider")), !clf)
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("If no data is entered for a stage")));
    EXPECT_TRUE(text.contains(QStringLiteral("Clear Grid Data")));
    // The heading frame is hidden once the form has been printed.
    EXPECT_TRUE(form_->Control(GridFormTemplate::kFrameId)->isHidden());
  }
}

TEST_F(DemToConTest, ThePrintedGridIsScaledToThePageAtMostTwelveTenths) {
  Build(6, 4);
  Stored().SetAt(0, 0, 1);
  Open(kUtc);
  const QRect content = TheGrid().m_rcContent;
  const QPoint at = TheGrid().geometry().topLeft();
  const struct {
    QRect area;
    int scale;
  } cases[] = {
      {QRect(0, 0, 4000, 4000), 12},
      {QRect(0, 0, at.x() + content.width(), 4000), 10},
      {QRect(0, 0, 4000, at.y() + content.height() * 7 / 10 + 1), 7},
  };
  for (const auto& c : cases) EXPECT_EQ(GridFormTemplate::PrintScale(c.area, at, content), c.scale);
}

// Saves a picture of the UTC screen on a six-phase, four-stage configuration
// when JV_SCREENSHOT_DIR names a folder (run by hand; the picture is looked at).
TEST_F(DemToConTest, ScreenshotOfASixPhaseFourStageConfiguration) {
  const QString folder = qEnvironmentVariable("JV_SCREENSHOT_DIR");
  if (folder.isEmpty()) GTEST_SKIP() << "JV_SCREENSHOT_DIR not set";
  Build(6, 4);
  for (auto [stage, phase] : {std::pair{0, 0}, {0, 3}, {1, 1}, {2, 4}, {3, 5}})
    Stored().SetAt(stage, phase, 1);
  area_->resize(760, 560);
  area_->show();
  Open(kUtc);
  form_->show();
  form_->Resize(0, area_->viewport()->width(), area_->viewport()->height());
  // Lets pending layout and painting finish before the picture is taken.
  QApplication::processEvents();
  ASSERT_TRUE(area_->grab().save(folder + QStringLiteral("/DemToCon.png")));
  // The printed sheet, through the print driver.
  form_.reset();
  nav_->SetCurrentScreen(kUtc);
  // Required data only still prints this screen, because cells were stored above.
  const QStringList sheets = PrintCurrentScreen(folder + QStringLiteral("/DemToCon.pdf"), true);
  ASSERT_EQ(sheets.size(), 1);
  EXPECT_TRUE(sheets.first().contains(QStringLiteral("UTC Demand Dependent Forces")))
      << sheets.first().toStdString();
}

}  // namespace
