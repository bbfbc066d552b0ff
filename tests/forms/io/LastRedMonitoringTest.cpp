/*
 * Checks how the last red monitoring form turns its 48 rows of watt boxes and tick boxes into the
 * values held by CDLmu, and back. A test first sets up CDLmu, the lamp switch cards and the
 * phases; the first use of a control then builds and loads the form, so the tests call
 * form_.reset() to show data changed later. SaveFrmData carries the edits to CDLmu, and
 * IsDataChanged tells whether that altered anything. Sensors count from 1 in the helpers, while
 * CDLmu and the form's arrays count from 0.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QTemporaryDir>

#include "datamodel/JyxDoc.h"
#include "datamodel/LampSequence.h"
#include "datamodel/Phase.h"
#include "datamodel/Phases.h"
#include "datamodel/StructureChanger.h"
#include "facilities/InputsOutputs.h"
#include "facilities/Lmu.h"
#include "forms/FormTestSupport.h"
#include "forms/io/LastRedMonitoring.h"
#include "foundation/StringTable.h"
#include "support/ScriptedUiServices.h"
#include "support/TestFiles.h"

namespace {

using T = CVLastRedMonitoring;

class LastRedMonitoringTest : public ConfigurationTest {
 protected:
  void SetUp() override {
    doc_.CloseSource();
    ConfigurationTest::SetUp();
    general_->SetConHardware(QStringLiteral("Murv"));
    lmu_ = CDLmu::GetInstance();
    io_ = CDInputsOutputs::GetInstance();
    UseCards(4);
  }
  // The form goes first, while the document and the two singletons it was loaded from still exist.
  void TearDown() override {
    form_.reset();
    doc_.CloseSource();
    CDLmu::DeleteInstance();
    CDInputsOutputs::DeleteInstance();
    ConfigurationTest::TearDown();
  }
  // Drives for that many lamp switch cards (24 drives a card on a Murv).
  void UseCards(int cards) { io_->m_aspectDrives.m_drives.resize(static_cast<std::size_t>(cards * 24)); }
  // Real phases A, B, C, D; B and D run pedestrian lamp sequences (slot 1,
  // then a Pelican pedestrian one in slot 2).
  void BuildPedestrianPhases() {
    // A failed ASSERT leaves only this helper, and the calling test runs on. The phases get the
    // indexes 0 to 3, so B is 1 and D is 3 below.
    for (int p = 0; p < 4; ++p) ASSERT_TRUE(StructureChanger::AppendRealPhase());
    ASSERT_NE(CDLampSequence::New(), nullptr);
    ASSERT_NE(CDLampSequence::New(), nullptr);
    CDLampSequence::GetSequence(1)->SetPedestrian();
    CDLampSequence::GetSequence(2)->SetPelPedestrian();
    CDPhases::GetPhase(1)->SetTypeNo(1);
    CDPhases::GetPhase(3)->SetTypeNo(2);
  }
  // Builds and loads the form on first use and hands out the same one until form_.reset().
  // Whatever the form reads while loading has to be set before the first call of this or of a
  // helper that goes through it.
  T& Form() {
    if (!form_) {
      form_ = std::make_unique<T>();
      form_->LoadFrmData();
    }
    return *form_;
  }
  // Takes the sensor number as the engineer sees it: Watts(6) is combo 5 and belongs to
  // GetLastRedWatts(5).
  QComboBox& Watts(int sensor) { return *Form().Combo(sensor - 1); }
  QCheckBox& Only(int sensor) {
    return *qobject_cast<QCheckBox*>(Form().Control(T::CheckIds()[static_cast<std::size_t>(sensor - 1)]));
  }
  QCheckBox& Pedestrian() { return *qobject_cast<QCheckBox*>(Form().Control(T::kEnablePedestrianId)); }

  CJyxDoc doc_;
  std::unique_ptr<T> form_;
  // Borrowed from the singleton. A test that deletes the instance sets this to null as well, so
  // that no dangling pointer stays behind.
  CDLmu* lmu_ = nullptr;
  CDInputsOutputs* io_ = nullptr;
};

TEST_F(LastRedMonitoringTest, TheScreenFactoryMakesThisFormForFormType72) {
  std::unique_ptr<CVBaseFrm> made(ScreenFactory::Create(72));
  EXPECT_NE(dynamic_cast<T*>(made.get()), nullptr);
  EXPECT_EQ(made->TemplateId(), 259);
}

TEST_F(LastRedMonitoringTest, TheControlIdsFollowTheTemplatesIrregularRuns) {
  // The cases sit at the edges of the id runs. For sensors 1 to 16 the ids start with two check
  // boxes (2878, 2879), go on with sixteen combos (2880 to 2895) and end with the other fourteen
  // check boxes (2896 to 2909). The blocks of sensors 17 and 33 repeat this 32 and 64 higher, at
  // 2910 and 2942.
  const struct {
    int sensor, combo, check;
  } cases[] = {{1, 2880, 2878},  {2, 2881, 2879},  {3, 2882, 2896},  {16, 2895, 2909}, {17, 2912, 2910},
               {19, 2914, 2928}, {32, 2927, 2941}, {33, 2944, 2942}, {35, 2946, 2960}, {48, 2959, 2973}};
  for (const auto& c : cases) {
    EXPECT_EQ(T::ComboIds()[static_cast<std::size_t>(c.sensor - 1)], c.combo) << c.sensor;
    EXPECT_EQ(T::CheckIds()[static_cast<std::size_t>(c.sensor - 1)], c.check) << c.sensor;
    EXPECT_NE(qobject_cast<QComboBox*>(Form().Control(c.combo)), nullptr) << c.sensor;
    EXPECT_NE(qobject_cast<QCheckBox*>(Form().Control(c.check)), nullptr) << c.sensor;
  }
}

TEST_F(LastRedMonitoringTest, StoredWattagesShowAndChosenOrTypedOnesAreStored) {
  // Watts are stored in half watts, so 25 shows as 12.5. 0 shows as None, and sensor 3, whose
  // wattage is left alone, shows the default 255 as Auto.
  lmu_->SetLastRedWatts(0, 25);
  lmu_->SetLastRedWatts(1, 0);
  lmu_->SetLastRedLFDisable(2, 1);
  EXPECT_EQ(Watts(1).currentText(), "12.5");
  EXPECT_EQ(Watts(2).currentText(), "None");
  EXPECT_EQ(Watts(3).currentText(), "Auto");
  EXPECT_TRUE(Only(3).isChecked());
  EXPECT_FALSE(Only(1).isChecked());
  // Saving what was loaded must write back equal values, or just visiting the screen would mark
  // the data as changed.
  ASSERT_TRUE(Form().SaveFrmData());
  EXPECT_FALSE(Form().IsDataChanged());

  // Numbers are doubled for the store: 0.5 gives 1, 7.50 gives 15 and 120.0 gives 240. Auto and
  // None are taken in any mix of cases and with blanks around them, and are shown in their
  // standard spelling after the save, while a number keeps the text as typed.
  const struct {
    const char* typed;
    std::uint8_t stored;
    const char* shown;
  } cases[] = {{"0.5", 1, "0.5"},   {"120.0", 240, "120.0"}, {"auto", 255, "Auto"},
               {"NONE", 0, "None"}, {" aUtO ", 255, "Auto"}, {"7.50", 15, "7.50"}};
  for (const auto& c : cases) {
    // 77 is the result of none of the cases, so each save has a real change to report, even the
    // one that stores the default 255.
    lmu_->SetLastRedWatts(5, 77);
    form_.reset();
    Watts(6).setEditText(QString::fromLatin1(c.typed));
    ASSERT_TRUE(Form().SaveFrmData()) << c.typed;
    EXPECT_EQ(lmu_->GetLastRedWatts(5), c.stored) << c.typed;
    EXPECT_EQ(Watts(6).currentText(), c.shown) << c.typed;
    EXPECT_TRUE(Form().IsDataChanged()) << c.typed;
  }
  // Chosen from the list.
  form_.reset();
  // The drop-down handler fills the list, and findText needs the entries to be there. It takes the
  // row from 0, so 0 is sensor 1.
  Form().OnDropDownWatts(0);
  Form().OnDropDownWatts(1);
  Watts(1).setCurrentIndex(Watts(1).findText("12.5"));
  Watts(2).setCurrentIndex(Watts(2).findText("None"));
  ASSERT_TRUE(Form().SaveFrmData());
  EXPECT_EQ(lmu_->GetLastRedWatts(0), 25);
  EXPECT_EQ(lmu_->GetLastRedWatts(1), 0);
}

TEST_F(LastRedMonitoringTest, TheListHoldsAutoNoneAndEveryHalfWatt) {
  Watts(4).setEditText("33.5");
  Form().OnDropDownWatts(3);
  QComboBox& box = Watts(4);
  // Auto, None and 240 steps of half a watt make 242. From entry 2 on, entry i stands for (i - 1)
  // / 2 watts: entry 3 is 1.0 and entry 241 is 120.0.
  ASSERT_EQ(box.count(), 242);
  EXPECT_EQ(box.itemText(0), "Auto");
  EXPECT_EQ(box.itemText(1), "None");
  EXPECT_EQ(box.itemText(2), "0.5");
  EXPECT_EQ(box.itemText(3), "1.0");
  EXPECT_EQ(box.itemText(241), "120.0");
  EXPECT_EQ(box.currentText(), "33.5");  // the typed text stays
  // A second drop-down must not append the entries again.
  Form().OnDropDownWatts(3);
  EXPECT_EQ(box.count(), 242);
  // A later box gets the same list on its own first drop-down.
  Watts(40).showPopup();
  // This list was opened through the widget itself, which shows that a real drop-down leads to the
  // same filling as the direct handler calls above.
  Watts(40).hidePopup();
  ASSERT_EQ(Watts(40).count(), 242);
  EXPECT_EQ(Watts(40).itemText(241), "120.0");
}

TEST_F(LastRedMonitoringTest, TextsThatAreNoWattageAreListedAndNothingIsStored) {
  // Refused are values outside 0.5 to 120.0, values off the half watt steps (12.3, 1.05), a whole
  // number without its decimal part (12), and texts that are no number at all.
  for (const char* typed : {"120.5", "0.0", "12.3", "12", "x", "", "-1.0", "1.05", "1000000000000.0"}) {
    form_.reset();
    Watts(3).setEditText(QString::fromLatin1(typed));
    // A second bad row, sensor 40, shows that the message lists the sensors in rising order.
    // Sensor 5 is valid, yet must stay at 255 because one bad row holds back the whole screen.
    Watts(40).setEditText("0.25");
    Watts(5).setEditText("10.0");
    EXPECT_FALSE(Form().SaveFrmData()) << typed;
    EXPECT_EQ(
        Form().m_strErrorText,
        "The following data entry errors exist on this form:\r\n\r\n"
        "Sensor(s) 3, 40, has/have not been given a valid wattage value; valid values include Auto, None "
        "and decimal values in the range 0.5 to 120.0 at a resolution of 0.5.\r\n")
        << typed;
    EXPECT_EQ(lmu_->GetLastRedWatts(4), 255) << typed;
    EXPECT_FALSE(Form().IsDataChanged());
  }
}

TEST_F(LastRedMonitoringTest, RowsBeyondTheLampSwitchCardsAreDisabledAndStoredAsAuto) {
  UseCards(2);
  lmu_->SetLastRedWatts(20, 20);     // sensor 21, beyond the cards
  lmu_->SetLastRedLFDisable(44, 1);  // sensor 45
  for (int sensor = 1; sensor <= 48; ++sensor) {
    // Two cards leave the rows 1 to 16 and 33 to 40 open.
    const bool disabled = (sensor >= 17 && sensor <= 32) || sensor >= 41;
    EXPECT_EQ(Watts(sensor).isEnabled(), !disabled) << sensor;
    EXPECT_EQ(Only(sensor).isEnabled(), !disabled) << sensor;
    if (disabled) {
      EXPECT_EQ(Watts(sensor).currentText(), "None") << sensor;
    }
  }
  ASSERT_TRUE(Form().SaveFrmData());
  EXPECT_TRUE(Form().IsDataChanged());
  // A disabled row shows None but is stored as Auto (255), so the 20 set above is lost, and so is
  // the tick of sensor 45.
  EXPECT_EQ(lmu_->GetLastRedWatts(20), 255);
  EXPECT_EQ(lmu_->GetLastRedLFDisable(44), 0);
  // Now every disabled row holds the defaults: leaving again changes nothing.
  form_.reset();
  ASSERT_TRUE(Form().SaveFrmData());
  EXPECT_FALSE(Form().IsDataChanged());

  form_.reset();
  UseCards(4);
  for (int sensor = 1; sensor <= 48; ++sensor) EXPECT_TRUE(Watts(sensor).isEnabled()) << sensor;
}

TEST_F(LastRedMonitoringTest, ThePedestrianOptionEnablesThePedestrianPhasesRows) {
  BuildPedestrianPhases();
  // Phase B is sensor 2. Its 15.0 watts are hidden behind None while the pedestrian option is off.
  lmu_->SetLastRedWatts(1, 30);
  lmu_->SetLastRedLFDisable(1, 1);
  EXPECT_FALSE(Pedestrian().isChecked());
  EXPECT_FALSE(Watts(2).isEnabled());
  EXPECT_FALSE(Watts(4).isEnabled());
  EXPECT_EQ(Watts(2).currentText(), "None");
  EXPECT_TRUE(Watts(1).isEnabled());
  EXPECT_TRUE(Watts(3).isEnabled());
  EXPECT_TRUE(Watts(5).isEnabled());

  // Switching the option on brings up message 42270 and sets the pedestrian rows to Auto; the
  // stored 30 does not come back.
  Pedestrian().click();
  EXPECT_TRUE(Ui().WasShown(42270));
  EXPECT_TRUE(Watts(2).isEnabled());
  EXPECT_TRUE(Only(4).isEnabled());
  EXPECT_EQ(Watts(2).currentText(), "Auto");
  EXPECT_EQ(lmu_->GetLastRedEnablePed(), 0);  // stored only with the screen

  // Without clearing the record, the message of the first click would still be in it. Switching
  // the option off must show none.
  Ui().ClearRecord();
  Pedestrian().click();
  EXPECT_TRUE(Ui().Messages().empty());
  EXPECT_FALSE(Watts(2).isEnabled());
  EXPECT_EQ(Watts(4).currentText(), "None");

  Pedestrian().click();
  Watts(4).setEditText("8.0");
  ASSERT_TRUE(Form().SaveFrmData());
  EXPECT_EQ(lmu_->GetLastRedEnablePed(), 1);
  // Sensor 2 is saved as the Auto it showed, replacing the 30, and the 8.0 typed for sensor 4
  // becomes 16.
  EXPECT_EQ(lmu_->GetLastRedWatts(1), 255);
  EXPECT_EQ(lmu_->GetLastRedWatts(3), 16);
  EXPECT_EQ(lmu_->GetLastRedLFDisable(1), 1);  // the tick stays as it was
  form_.reset();
  EXPECT_TRUE(Pedestrian().isChecked());
  EXPECT_EQ(Watts(4).currentText(), "8.0");
}

TEST_F(LastRedMonitoringTest, WithoutTheDataObjectAnUntouchedVisitMakesNone) {
  CDLmu::DeleteInstance();
  lmu_ = nullptr;
  BuildPedestrianPhases();
  EXPECT_EQ(Watts(1).currentText(), "Auto");
  EXPECT_EQ(Watts(2).currentText(), "None");  // a pedestrian phase's row
  EXPECT_FALSE(Only(1).isChecked());
  EXPECT_TRUE(Form().SaveFrmData());
  EXPECT_FALSE(Form().IsDataChanged());
  // GetPointer only looks. GetInstance would make the object and so spoil the check.
  EXPECT_EQ(CDLmu::GetPointer(), nullptr);
  EXPECT_FALSE(doc_.SavedText().contains("[Lmu]"));
}

// Whichever lamp monitoring screen the engineer visits first, an edit here is
// kept: without lamp monitoring data the store makes it.
TEST_F(LastRedMonitoringTest, AnEditWithoutTheDataObjectReachesTheFileAndShowsWhenReopened) {
  general_->SetConType(QStringLiteral("KX512 ISS 31"));
  site_->SetIntegLMUReqd(1);
  site_->SetLastRedReqd(1);
  CDLmu::DeleteInstance();
  lmu_ = nullptr;
  Watts(1).setEditText("12.5");
  Only(2).setChecked(true);
  ASSERT_TRUE(Form().SaveFrmData()) << Form().m_strErrorText.toStdString();
  EXPECT_TRUE(Form().IsDataChanged());

  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("LASTRED.QSD"));
  ASSERT_FALSE(doc_.CreateMandatoryObjects());
  ASSERT_EQ(doc_.SaveAs(path), 0);
  const QByteArray file = ReadFile(path);
  EXPECT_TRUE(file.contains("[Lmu]\r\n"));
  // Sensor 1 has 25 for 12.5 watts and the untouched sensors have 255 for Auto. In the next line
  // the 1 in second place is the tick of sensor 2.
  EXPECT_TRUE(file.contains("\r\nLast Red Watts:25,255,255,"));
  EXPECT_TRUE(file.contains("\r\nLast Red LF Disable:0,1,0,"));

  form_.reset();
  doc_.CloseSource();
  ASSERT_EQ(doc_.Load(path), kLoadOk);
  // The pointer is fetched anew after closing and loading, since UseCards writes through it. The
  // cards are set again before the form is built.
  io_ = CDInputsOutputs::GetInstance();
  UseCards(4);
  EXPECT_EQ(Watts(1).currentText(), "12.5");
  EXPECT_TRUE(Only(2).isChecked());
  EXPECT_FALSE(Only(1).isChecked());
  EXPECT_EQ(Watts(2).currentText(), "Auto");
}

// A picture of the screen for a look by eye, when JV_SCREENSHOT_DIR names a folder.
TEST_F(LastRedMonitoringTest, Screenshot) {
  const QString target = ScreenshotPath(QStringLiteral("last-red-monitoring.png"));
  if (target.isEmpty()) GTEST_SKIP() << "JV_SCREENSHOT_DIR not set";
  BuildPedestrianPhases();
  UseCards(3);
  nav_->SetCurrentScreen(72);
  lmu_->SetLastRedWatts(0, 25);
  lmu_->SetLastRedWatts(2, 0);
  lmu_->SetLastRedLFDisable(0, 1);
  area_->resize(800, 720);
  area_->show();
  Form().show();
  // Lets Qt deliver the pending layout and paint events before the picture is taken.
  QApplication::processEvents();
  EXPECT_TRUE(area_->grab().save(target));
}

}  // namespace
