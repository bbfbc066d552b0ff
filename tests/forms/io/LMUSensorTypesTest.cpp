/*
 * Checks a form that lists sensors over pages of 16 rows and edits three codes per sensor through
 * combo boxes. The fixture sets the hardware, firmware, cards and stored codes first, because the
 * first use of Form() builds the list and fills the rows from them. A later change to that set-up
 * needs form_.reset() before it shows. Edits stay in the form across page changes until
 * SaveFrmData() writes them to CDLmu or Undo() drops them. The row helpers count from 1, while the
 * CDLmu slots count from 0, so sensor 1 is slot 0.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPainter>

#include "datamodel/JyxDoc.h"
#include "datamodel/LampSequence.h"
#include "datamodel/Phase.h"
#include "datamodel/Phases.h"
#include "datamodel/StructureChanger.h"
#include "facilities/InputsOutputs.h"
#include "facilities/Lmu.h"
#include "facilities/LslsConfig.h"
#include "forms/FormTestSupport.h"
#include "forms/io/LMUSensorTypes.h"
#include "support/ScriptedUiServices.h"
#include "support/TestFiles.h"

// The "LMU Sensor Load Types" screen: the sensors in use, 16 to a page.
namespace {

using T = CVLMUSensorTypes;
// The stored code for "none". As a sensor type it also takes the sensor out of the list, which
// NoType() uses.
constexpr std::uint8_t kNone = 255;

class LMUSensorTypesTest : public ConfigurationTest {
 protected:
  void SetUp() override {
    doc_.CloseSource();
    ConfigurationTest::SetUp();
    Ui().ClearRecord();
    general_->SetConHardware(QStringLiteral("Vimbo"));
    general_->SetConType(QStringLiteral("KX512 ISS 30"));
    site_->SetIntegLMUReqd(1);
    lmu_ = CDLmu::GetInstance();
    io_ = CDInputsOutputs::GetInstance();
  }
  // The form is destroyed before the document is closed, so it never outlives the data it was
  // showing.
  void TearDown() override {
    form_.reset();
    doc_.CloseSource();
    ConfigurationTest::TearDown();
  }
  // A failed ASSERT in a helper leaves only the helper; the calling test goes on with the phases
  // added so far.
  void AddPhases(int n) {
    for (int p = 0; p < n; ++p) ASSERT_TRUE(StructureChanger::AppendRealPhase());
  }
  // Lamp switch cards of a Vimbo: 24 aspect drives each.
  void UseCards(int cards) { io_->m_aspectDrives.m_drives.resize(static_cast<std::size_t>(cards * 24)); }
  // Sensors numbered 1 first are left out of the list.
  void NoType(std::initializer_list<int> sensors) {
    for (int s : sensors) lmu_->SetSensorType(s - 1, kNone);
  }
  // A Vimbo ELV with phases A and B (red, amber and green drives) and one
  // switched sign (its output counts as a third phase): sensor 1 watches A, 2
  // B and 3 the sign, on card 1.
  void BuildElv() {
    ASSERT_TRUE(general_->SetConHardware(QStringLiteral("Vimbo ELV")));
    // A false result is the good one here, so the check is ASSERT_FALSE.
    ASSERT_FALSE(doc_.CreateMandatoryObjects());
    ASSERT_NE(CDLampSequence::New(), nullptr);
    for (int p = 0; p < 2; ++p) {
      ASSERT_TRUE(StructureChanger::AppendRealPhase());
      CDPhase& phase = *CDPhases::GetPhase(p);
      phase.SetRedDriveLines(1);
      phase.SetAmberDriveLines(1);
      phase.SetGreenDriveLines(1);
    }
    // The number of signs is kept both in the site data and with the aspect drives, and both are
    // set to 1 so that they agree.
    CDSiteData::GetInstance()->SetNoSwitchedSigns(1);
    CDInputsOutputs::GetInstance()->m_aspectDrives.SetNumSwitchedSigns(1);
    // Fetched again, because the pointer taken in SetUp() need not be the current instance once
    // the mandatory objects have been created.
    lmu_ = CDLmu::GetInstance();
  }
  // Creates and loads the form on first use. Set-up done after that call is not picked up until
  // form_ is reset.
  T& Form() {
    if (!form_) {
      form_ = std::make_unique<T>();
      form_->LoadFrmData();
    }
    return *form_;
  }
  // The row counts from 1 on the page shown, not over the whole list, so the same row means
  // another sensor after a page change.
  QComboBox& Load(int row) { return *Form().Combo(T::LoadIds(), row - 1); }
  QComboBox& Llf(int row) { return *Form().Combo(T::LlfIds(), row - 1); }
  QComboBox& Led(int row) { return *Form().Combo(T::LedIds(), row - 1); }
  QComboBox& Pages() { return *qobject_cast<QComboBox*>(Form().Control(T::kPageListId)); }
  // A braced list with one id and row 1 reads a single label as well, as the tests do for the page
  // count.
  QString Static(const T::RowIds& ids, int row) {
    return qobject_cast<QLabel*>(Form().Control(ids[static_cast<std::size_t>(row - 1)]))->text();
  }
  // The rows shown as "sensor phase type", one a line.
  QStringList ShownRows() {
    QStringList rows;
    // isVisibleTo asks whether a control would be visible if the form were; isVisible would be
    // false for every row, since the form itself is not shown in these tests.
    for (int r = 1; r <= T::kRows; ++r)
      if (Form().Control(T::SensorIds()[static_cast<std::size_t>(r - 1)])->isVisibleTo(&Form()))
        rows << Static(T::SensorIds(), r) + u' ' + Static(T::PhaseIds(), r) + u' ' + Static(T::TypeIds(), r);
    return rows;
  }
  // Counts the single controls, six to a row, so a full page gives 6 * 16 = 96. A row hidden only
  // in part gives a number that is no multiple of six.
  int VisibleRows() {
    int shown = 0;
    for (int r = 0; r < T::kRows; ++r)
      for (const T::RowIds* ids :
           {&T::SensorIds(), &T::PhaseIds(), &T::TypeIds(), &T::LoadIds(), &T::LlfIds(), &T::LedIds()})
        if (Form().Control((*ids)[static_cast<std::size_t>(r)])->isVisibleTo(&Form())) ++shown;
    return shown;
  }
  // Prints as the print driver does; the number of pages printed.
  int Print() {
    QImage sheet(800, 600, QImage::Format_RGB32);
    QPainter painter(&sheet);
    int printed = 0;
    // A result of 2 from PreparePrintPage means there is a page to print, and 0 from PrintForm
    // means it was the last. Either one ends the loop.
    for (int page = 0; Form().PreparePrintPage(page, true) == 2; ++page) {
      ++printed;
      if (Form().PrintForm(&painter, QRect(0, 0, 800, 400), true, true) == 0) break;
    }
    return printed;
  }
  // The settings with which the LLF column is enabled; they must be in place before the form is
  // built.
  void UseLastRedOnPelko() {
    general_->SetConHardware(QStringLiteral("Pelko"));
    general_->SetConType(QStringLiteral("47514 ISS 6"));
    site_->SetLastRedReqd(1);
  }

  CJyxDoc doc_;
  std::unique_ptr<T> form_;
  CDLmu* lmu_ = nullptr;
  CDInputsOutputs* io_ = nullptr;
};

TEST_F(LMUSensorTypesTest, TheCardsSensorsAreListedWithTheirPhasesAndTypes) {
  AddPhases(2);
  site_->SetNoSwitchedSigns(1);
  UseCards(1);
  // One card gives the on-board sensors 1 to 8 and the external ones 33 to 36. Removing six leaves
  // 1 and 3 on board, hence six rows.
  NoType({2, 4, 5, 6, 7, 8});
  // Slot 2 is sensor 3; type code 40 has no name and is shown as "N/A".
  lmu_->SetSensorType(2, 40);
  const struct {
    int sensor;
    std::uint8_t drive;
  } drives[] = {{33, 0}, {34, 7}, {35, 20}, {36, 0xFF}};
  // The drives have their own slots, starting with sensor 33 at slot 0. Of the four values, 7 is
  // shown as B-Amber and 0xFF as the switched sign S1, while 0 and 20 match nothing and give
  // "N/A".
  for (const auto& d : drives) lmu_->SetDrive(d.sensor - 33, d.drive);
  EXPECT_EQ(ShownRows(),
            QStringList({"1 A As Seq.", "3 C N/A", "33 N/A Regulatory Sign", "34 B-Amber Regulatory Sign",
                         "35 N/A Regulatory Sign", "36 S1 Regulatory Sign"}));
  site_->SetNoSwitchedSigns(0);
  form_.reset();
  EXPECT_EQ(Static(T::PhaseIds(), 6), "N/A");  // the sign is gone
}

TEST_F(LMUSensorTypesTest, SeventeenSensorsMakeTwoPages) {
  UseCards(2);  // on board 1 to 16, external 33 to 40
  // Seven of the 16 on-board sensors go, which leaves 9, and 8 external ones make 17: one more
  // than a page holds.
  NoType({10, 11, 12, 13, 14, 15, 16});
  EXPECT_EQ(Form().List().size(), 17u);
  EXPECT_EQ(Pages().count(), 2);
  EXPECT_EQ(Pages().itemText(1), "2");
  EXPECT_EQ(Static({T::kPageCountId}, 1), "2");
  EXPECT_EQ(VisibleRows(), 6 * 16);
  Pages().setCurrentIndex(1);
  EXPECT_EQ(Form().CurrentPage(), 1);
  EXPECT_EQ(ShownRows(), QStringList({"40 N/A Regulatory Sign"}));
  EXPECT_EQ(VisibleRows(), 6);
  Pages().setCurrentIndex(0);
  EXPECT_EQ(VisibleRows(), 6 * 16);
  // Rows 1 to 9 hold the sensors 1 to 9, so row 10 is the first external sensor, 33, and row 16 is
  // 39. Sensor 40 falls on the second page.
  EXPECT_EQ(Static(T::SensorIds(), 10), "33");
  EXPECT_EQ(Static(T::SensorIds(), 16), "39");
}

TEST_F(LMUSensorTypesTest, WithoutElvOrClsVoltageNoLoadTypeIsShownOrStored) {
  UseCards(1);
  lmu_->SetCLSSignal(0, 4);
  EXPECT_FALSE(Load(1).isEnabled());
  // The list is filled but disabled and has no selection. Saving must then leave the stored signal
  // 4 alone, not overwrite it with "none".
  EXPECT_EQ(Load(1).currentIndex(), -1);
  EXPECT_EQ(Load(1).count(), 25);
  EXPECT_EQ(Load(1).itemText(0), "255: Original");
  ASSERT_TRUE(Form().SaveFrmData());
  EXPECT_FALSE(Form().IsDataChanged());
  EXPECT_EQ(lmu_->GetCLSSignal(0), 4);
}

TEST_F(LMUSensorTypesTest, WithClsVoltageTheListSetsTheClsSignal) {
  UseCards(1);
  lmu_->SetVoltage(CDLmu::kCLSVoltage);
  lmu_->SetCLSSignal(0, 3);
  // Code 40 is replaced by 255 on saving, which is why the form counts as changed although nobody
  // edited it.
  lmu_->SetCLSSignal(1, 40);  // a code the list cannot show: shown and stored as no signal
  EXPECT_TRUE(Load(1).isEnabled());
  EXPECT_EQ(Load(1).currentIndex(), 4);
  EXPECT_EQ(Load(2).currentIndex(), 0);
  EXPECT_EQ(Load(3).currentIndex(), 0);  // 255
  ASSERT_TRUE(Form().SaveFrmData());
  EXPECT_TRUE(Form().IsDataChanged());
  EXPECT_EQ(lmu_->GetCLSSignal(0), 3);
  EXPECT_EQ(lmu_->GetCLSSignal(1), kNone);

  // Entry 0 stands for "none", so the index is the code plus one: entry 4 stores 3 and entry 24
  // stores 23.
  const struct {
    int index;
    std::uint8_t stored;
  } cases[] = {{0, 255}, {4, 3}, {1, 0}, {24, 23}};
  for (const auto& c : cases) {
    Load(1).setCurrentIndex(c.index);
    ASSERT_TRUE(Form().SaveFrmData());
    EXPECT_EQ(lmu_->GetCLSSignal(0), c.stored) << c.index;
  }
}

TEST_F(LMUSensorTypesTest, OnElvTheAllocationDecidesTheList) {
  BuildElv();
  lmu_->SetSensorType(46, kNone);  // sensor 47
  lmu_->SetLoadType(1, 5);
  // Slot 47 is sensor 48. On this hardware the external sensors are 45 to 48, and with 47 left
  // out, sensor 48 is in row 6.
  lmu_->SetLoadType(47, 3);
  EXPECT_EQ(ShownRows(),
            QStringList({"1 A As Seq.", "2 B As Seq.", "3 C/S1 Switched Tube", "45 N/A Regulatory Sign",
                         "46 N/A Regulatory Sign", "48 N/A Regulatory Sign"}));
  // This list has no entry for "none": the index is the load type itself, 0 to 23, and a stored
  // 255 shows as no selection.
  EXPECT_EQ(Load(1).count(), 24);
  EXPECT_EQ(Load(1).currentIndex(), -1);  // 255
  EXPECT_EQ(Load(2).currentIndex(), 5);
  EXPECT_EQ(Load(4).currentIndex(), 7);  // an external sensor without one is listed as 7
  EXPECT_EQ(Load(6).currentIndex(), 3);
  ASSERT_TRUE(Form().SaveFrmData());
  EXPECT_TRUE(Form().IsDataChanged());
  // Showing 7 for an external sensor is not only display: saving writes it, which also sets the
  // changed flag.
  EXPECT_EQ(lmu_->GetLoadType(44), 7);
  EXPECT_EQ(lmu_->GetLoadType(45), 7);
  EXPECT_EQ(lmu_->GetLoadType(0), kNone);  // no selection keeps what was stored
  EXPECT_EQ(lmu_->GetLoadType(47), 3);
  Load(1).setCurrentIndex(0);
  ASSERT_TRUE(Form().SaveFrmData());
  EXPECT_EQ(lmu_->GetLoadType(0), 0);
}

TEST_F(LMUSensorTypesTest, TheLlfColumnNeedsLastRedOnAPelko) {
  UseCards(1);
  lmu_->SetLLFType(0, 3);
  EXPECT_FALSE(Llf(1).isEnabled());
  EXPECT_EQ(Llf(1).count(), 0);
  // With the column disabled the list is empty, yet saving keeps the stored 3.
  Form().SaveFrmData();
  EXPECT_EQ(lmu_->GetLLFType(0), 3);

  UseLastRedOnPelko();
  lmu_->SetProfileText(&CDLmu::m_pNames, 2, QStringLiteral("Halogen"));
  lmu_->SetLLFType(1, 40);  // no such profile: shown and stored as none
  form_.reset();
  ASSERT_TRUE(Llf(1).isEnabled());
  // "None" and the eight profiles make nine entries. The label carries the zero-based profile
  // number, so profile 2 is entry 3 and reads "2: Halogen".
  ASSERT_EQ(Llf(1).count(), 9);
  EXPECT_EQ(Llf(1).itemText(0), "None");
  EXPECT_EQ(Llf(1).itemText(3), "2: Halogen");
  EXPECT_EQ(Llf(1).currentIndex(), 4);
  EXPECT_EQ(Llf(2).currentIndex(), 0);
  EXPECT_EQ(Llf(3).currentIndex(), 0);
  const struct {
    int index;
    std::uint8_t stored;
  } cases[] = {{0, 255}, {1, 0}, {8, 7}, {3, 2}};
  for (const auto& c : cases) {
    Llf(1).setCurrentIndex(c.index);
    ASSERT_TRUE(Form().SaveFrmData());
    EXPECT_EQ(lmu_->GetLLFType(0), c.stored) << c.index;
  }
  EXPECT_EQ(lmu_->GetLLFType(1), kNone);
}

TEST_F(LMUSensorTypesTest, EnabledIsOfferedFromMurvIssue31OrFrom47514Issue6) {
  UseCards(1);
  // The issue needed depends on the firmware family and the model: KX512 issue 31 is enough on a
  // Murv but not on a Vimbo, while a Vimbo gets the choice from 47514 issue 6.
  const struct {
    const char* model;
    const char* firmware;
    bool allowed;
  } cases[] = {{"Murv", "KX512 ISS 30", false},
               {"Murv", "KX512 ISS 31", true},
               {"Vimbo", "KX512 ISS 31", false},
               {"Vimbo", "47514 ISS 5", false},
               {"Vimbo", "47514 ISS 6", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.model) + " " + c.firmware);
    general_->SetConHardware(QString::fromLatin1(c.model));
    general_->SetConType(QString::fromLatin1(c.firmware));
    // Code 1 means Enabled and 0 Auto. It is stored again for each case, since an allowed case
    // saves Auto over it.
    lmu_->SetCLSWaits(0, 1);
    form_.reset();
    EXPECT_EQ(Led(1).count(), c.allowed ? 2 : 1);
    EXPECT_EQ(Led(1).isEnabled(), c.allowed);
    EXPECT_EQ(Led(1).currentText(), c.allowed ? "Enabled" : "Auto");
    Led(1).setCurrentIndex(0);
    ASSERT_TRUE(Form().SaveFrmData());
    // Where the choice is not offered, the row shows Auto but the stored 1 survives the save.
    EXPECT_EQ(lmu_->GetCLSWaits(0), c.allowed ? 0 : 1);
  }
}

// A code no entry of its list stands for, loaded from a file, is never kept
// unseen: the row shows the list's none, on every page, and leaving the
// screen stores it (the build names the code the screen would not keep).
TEST_F(LMUSensorTypesTest, ACodeNoEntryStandsForIsShownAndStoredAsTheListsNone) {
  UseLastRedOnPelko();
  UseCards(3);                     // three pages: the code is on the last one
  constexpr int kLastListed = 36;  // 24 on board and 12 external
  // Three cards have the external sensors 33 to 44, so 44 is the last one listed.
  constexpr int kSensor = 44;
  // Both codes lie just past their lists: the valid ones are 0 and 1 here, and 0 to 7 for the LLF
  // type. Sensor 1 gets the highest valid code of each, to show that those are kept.
  lmu_->SetCLSWaits(kSensor - 1, 2);
  lmu_->SetLLFType(kSensor - 1, 8);
  lmu_->SetCLSWaits(0, 1);
  lmu_->SetLLFType(0, 7);
  ASSERT_EQ(Form().List().size(), std::size_t(kLastListed));
  ASSERT_EQ(Form().List().back().sensor, kSensor);
  Pages().setCurrentIndex(2);
  // 36 - 2 * 16 = 4, the last used row of the third page.
  const int row = kLastListed - 2 * T::kRows;
  EXPECT_EQ(Led(row).currentText(), "Auto");
  EXPECT_EQ(Llf(row).currentText(), "None");
  // The save happens with the first page showing, so the codes on the third page must be replaced
  // without being on screen.
  Pages().setCurrentIndex(0);
  ASSERT_TRUE(Form().SaveFrmData());
  EXPECT_TRUE(Form().IsDataChanged());
  EXPECT_EQ(lmu_->GetCLSWaits(kSensor - 1), 0);
  EXPECT_EQ(lmu_->GetLLFType(kSensor - 1), kNone);
  EXPECT_EQ(lmu_->GetCLSWaits(0), 1);  // the codes the lists show stay
  EXPECT_EQ(lmu_->GetLLFType(0), 7);
}

TEST_F(LMUSensorTypesTest, OnElvALoadTypeNoEntryStandsForIsStoredAsNone) {
  BuildElv();
  // The list ends at 23, so 24 is the first code without an entry and 23 the last one that has to
  // survive.
  lmu_->SetLoadType(0, 24);  // past the last ELV load type
  lmu_->SetLoadType(1, 23);
  lmu_->SetLoadType(44, 200);  // an external sensor: listed as 7 as without one
  EXPECT_EQ(Load(1).count(), 24);
  EXPECT_EQ(Load(1).currentIndex(), -1);
  EXPECT_EQ(Load(2).currentIndex(), 23);
  EXPECT_EQ(Load(4).currentIndex(), 7);
  ASSERT_TRUE(Form().SaveFrmData());
  EXPECT_EQ(lmu_->GetLoadType(0), kNone);
  EXPECT_EQ(lmu_->GetLoadType(1), 23);
  EXPECT_EQ(lmu_->GetLoadType(44), 7);
}

TEST_F(LMUSensorTypesTest, EditsSurviveAPageChangeUntilStoredOrUndone) {
  UseLastRedOnPelko();
  UseCards(3);  // 24 on board and 12 external: three pages
  Llf(2).setCurrentIndex(5);
  Pages().setCurrentIndex(1);
  // Turning the page keeps the edit in the form but stores nothing yet.
  EXPECT_EQ(lmu_->GetLLFType(1), kNone);
  ASSERT_TRUE(Form().SaveFrmData());
  // Entry 5 stands for profile 4, and it is stored although its row is on a page no longer shown.
  EXPECT_EQ(lmu_->GetLLFType(1), 4);
  EXPECT_EQ(Form().CurrentPage(), 1);

  Llf(1).setCurrentIndex(2);  // sensor 17, not stored
  Form().Undo();
  // Undo also goes back to the first page. The edit of sensor 2 was saved and stays, while that of
  // sensor 17 is lost.
  EXPECT_EQ(Form().CurrentPage(), 0);
  EXPECT_EQ(Pages().currentIndex(), 0);
  EXPECT_EQ(Llf(2).currentIndex(), 5);
  Pages().setCurrentIndex(1);
  EXPECT_EQ(Llf(1).currentIndex(), 0);
}

TEST_F(LMUSensorTypesTest, PrintingPrintsEveryPageAndLeavesTheLastShown) {
  UseLastRedOnPelko();
  UseCards(3);
  EXPECT_EQ(Form().PageCount(), 3);
  // An unsaved edit made before printing: the run through all pages must not lose it, and entry 6
  // is saved as profile 5 afterwards.
  Llf(1).setCurrentIndex(6);
  EXPECT_EQ(Print(), 3);
  EXPECT_EQ(Form().CurrentPage(), 2);
  EXPECT_EQ(Pages().currentText(), "3");
  ASSERT_TRUE(Form().SaveFrmData());
  EXPECT_EQ(lmu_->GetLLFType(0), 5);
}

TEST_F(LMUSensorTypesTest, WithNoSensorListedThePagesAreEmptyAndNothingBreaks) {
  UseCards(0);
  lmu_->SetVoltage(CDLmu::kCLSVoltage);
  EXPECT_EQ(Form().PageCount(), 0);
  EXPECT_EQ(Pages().count(), 0);
  // With no cards there is no page at all, so every row is hidden and the page list is empty.
  EXPECT_EQ(VisibleRows(), 0);
  EXPECT_EQ(Static({T::kPageCountId}, 1), "0");
  ASSERT_TRUE(Form().SaveFrmData());
  EXPECT_FALSE(Form().IsDataChanged());
  // An empty list still prints one sheet, although the page count is 0.
  EXPECT_EQ(Print(), 1);
  // A page number beyond the end, followed by Undo, has to leave page 0 current even though no
  // page exists.
  Form().SelectPage(3);
  Form().Undo();
  EXPECT_EQ(Form().CurrentPage(), 0);
}

// A picture of the screen for a look by eye, when JV_SCREENSHOT_DIR names a folder.
TEST_F(LMUSensorTypesTest, Screenshot) {
  const QString target = ScreenshotPath(QStringLiteral("lmu-sensor-load-types.png"));
  if (target.isEmpty()) GTEST_SKIP() << "JV_SCREENSHOT_DIR not set";
  BuildElv();
  // BuildElv() renews only lmu_, so the other pointers used below are fetched again after it.
  site_ = CDSiteData::GetInstance();
  general_ = CDConfigGeneral::GetInstance();
  general_->SetConType(QStringLiteral("47514 ISS 6"));
  nav_ = CDScreenNav::GetInstance();
  nav_->SetCurrentScreen(84);
  lmu_->SetLoadType(1, 5);
  area_->resize(800, 520);
  area_->show();
  Form().show();
  QApplication::processEvents();
  EXPECT_TRUE(area_->grab().save(target));
}

}  // namespace
