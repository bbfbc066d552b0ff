/*
 * Takes LMU sensor settings from the stored configuration to the form and back. Two plain tests
 * check the lookup tables for sensor types and drives; the others prepare a configuration, let the
 * fixture load a form from it, and look at the controls, the recorded messages or what SaveFrmData
 * left in CDLmu. The form is built on first access, so hardware, options, phases and stored values
 * have to be set before a control is touched. Sensors count from 1 on the screen and in the
 * helpers but from 0 in CDLmu, whose drive index starts at 0 with sensor 33.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "datamodel/JyxDoc.h"
#include "datamodel/StructureChanger.h"
#include "facilities/InputsOutputs.h"
#include "facilities/Lmu.h"
#include "forms/FormTestSupport.h"
#include "forms/io/LmuDriveTable.h"
#include "forms/io/LmuSensorTypeTable.h"
#include "forms/io/LmuSensors.h"
#include "support/ScriptedUiServices.h"
#include "support/TestFiles.h"

// The "LMU - Sensors" screen and the sensor type and drive tables it shares.
namespace {

using T = CVLmuSensors;

// The second argument cuts the list short: code 6 at index 24 is still found among 25 entries,
// while code 7 at index 25 needs the list of 28 and otherwise gives -1.
TEST(LmuSensorTypeTableTest, CodesFindTheirEntriesWithinTheListOffered) {
  const struct {
    std::uint8_t code;
    int entries;
    int index;
  } cases[] = {
      {254, 28, 0}, {255, 28, 1}, {1, 28, 2},  {38, 28, 23}, {6, 25, 24}, {7, 28, 25},
      {7, 25, -1},  {9, 28, 26},  {8, 28, 27}, {8, 25, -1},  {0, 28, -1}, {200, 28, -1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(lmu_sensor_types::IndexOf(c.code, c.entries), c.index) << int(c.code) << " in " << c.entries;
  EXPECT_EQ(lmu_sensor_types::TextOfCode(9), "Switched Tube");
  EXPECT_EQ(lmu_sensor_types::TextOfCode(8), "Switched Sign/Bulb, One Drive Per Phase Any Colour");
  EXPECT_EQ(lmu_sensor_types::TextOfCode(40), "N/A");
  // An index outside the table falls back to 255, which is also the code of entry 1, so the code
  // alone does not reveal a bad index.
  EXPECT_EQ(lmu_sensor_types::CodeOf(28), 255);  // never read past the table
  EXPECT_EQ(lmu_sensor_types::CodeOf(-1), 255);
}

// Entry 0 is blank, a phase takes four entries and the signs follow: 1 + 3 * 4 + 2 = 15. Phase
// drives are stored under their entry number, while signs count down from 0xFF, so S2 at entry 14
// is 0xFE. Byte 13 has no entry because the phases end at 12.
TEST(LmuDriveTableTest, StoredDrivesAndEntriesMapBothWays) {
  const LmuDriveTable table(3, 2);
  EXPECT_EQ(table.Entries(), QStringList({" ", "A", "A-Red", "A-Amber", "A-Green", "B", "B-Red", "B-Amber",
                                          "B-Green", "C", "C-Red", "C-Amber", "C-Green", "S1", "S2"}));
  const struct {
    std::uint8_t drive;
    int entry;
  } cases[] = {{0, 0}, {1, 1}, {7, 7}, {12, 12}, {13, -1}, {0xFF, 13}, {0xFE, 14}, {0xFD, -1}, {0x80, -1}};
  for (const auto& c : cases) {
    EXPECT_EQ(table.EntryOf(c.drive), c.entry) << int(c.drive);
    if (c.entry >= 0) {
      EXPECT_EQ(table.DriveOf(c.entry), c.drive) << int(c.drive);
    }
  }
  EXPECT_EQ(table.DriveOf(15), std::nullopt);
  EXPECT_EQ(table.DriveOf(-1), std::nullopt);
  // With 32 phases the last green drive (entry 128) has no signed byte.
  const LmuDriveTable full(32, 1);
  // The 32nd phase starts at entry 1 + 31 * 4 = 125, so its green is 128, one more than a signed
  // byte can hold. S1 follows at 129.
  EXPECT_EQ(full.Text(128), "F2-Green");
  EXPECT_EQ(full.DriveOf(127), std::uint8_t(127));
  EXPECT_EQ(full.DriveOf(128), std::nullopt);
  EXPECT_EQ(full.DriveOf(129), std::uint8_t(0xFF));
}

// Owns the form under test; lmu_ and io_ are borrowed from GetInstance and fetched again in each
// SetUp.
class LmuSensorsTest : public ConfigurationTest {
 protected:
  void SetUp() override {
    doc_.CloseSource();
    ConfigurationTest::SetUp();
    // The tests count messages, so none from the set-up may remain in the record.
    Ui().ClearRecord();
    general_->SetConHardware(QStringLiteral("Vimbo"));
    general_->SetConType(QStringLiteral("KX512 ISS 30"));
    // With 0 here SaveFrmData neither checks nor stores the sensors.
    site_->SetIntegLMUReqd(1);
    lmu_ = CDLmu::GetInstance();
    io_ = CDInputsOutputs::GetInstance();
  }
  void TearDown() override {
    form_.reset();
    doc_.CloseSource();
    ConfigurationTest::TearDown();
  }
  // Phases are counted from A, so two of them are A and B. A failed ASSERT leaves this helper, not
  // the calling test.
  void AddPhases(int n) {
    for (int p = 0; p < n; ++p) ASSERT_TRUE(StructureChanger::AppendRealPhase());
  }
  // Aspect drives for that many lamp switch cards.
  void UseDrives(int drives) { io_->m_aspectDrives.m_drives.resize(static_cast<std::size_t>(drives)); }
  // LoadFrmData runs on the first call only. A test that wants changed settings read again has to
  // reset form_ first.
  T& Form() {
    if (!form_) {
      form_ = std::make_unique<T>();
      form_->LoadFrmData();
    }
    return *form_;
  }
  // Sensor n, 1 first.
  QComboBox& Type(int n) { return *Form().TypeList(n - 1); }
  QLineEdit& Watts(int n) {
    return *qobject_cast<QLineEdit*>(Form().Control(T::WattsIds()[static_cast<std::size_t>(n - 1)]));
  }
  // Drive lists exist for sensors 33 to 48, so n must not be lower than 33.
  QComboBox& Drive(int n) { return *Form().DriveList(n - 33); }
  // Drops the list down first, as a user would, which leaves it holding the drives that can be
  // chosen. A text that is not found gives index -1, and the ASSERT reports it.
  void ChooseDrive(int n, const QString& text) {
    Form().OnDropDownDrive(n - 33);
    Drive(n).setCurrentIndex(Drive(n).findText(text));
    ASSERT_EQ(Drive(n).currentText(), text);
  }
  bool RowEnabled(int n) { return Type(n).isEnabled() && Watts(n).isEnabled(); }
  // Writes the usable rows in the form Range uses, such as "33 34 35 36", so both can be compared
  // as text.
  QString EnabledRows() {
    QString rows;
    for (int n = 1; n <= T::kSensors; ++n)
      if (RowEnabled(n)) rows += QString::number(n) + u' ';
    return rows.trimmed();
  }

  CJyxDoc doc_;
  std::unique_ptr<T> form_;
  CDLmu* lmu_ = nullptr;
  CDInputsOutputs* io_ = nullptr;
};

QString Range(int first, int last) {
  QStringList numbers;
  for (int n = first; n <= last; ++n) numbers << QString::number(n);
  return numbers.join(u' ');
}

TEST_F(LmuSensorsTest, TheControlsStandOnTheTemplatesIds) {
  const struct {
    int sensor, type, watts, third;
  } cases[] = {{1, 1356, 1357, 1278},  {9, 1424, 1373, 1334},  {17, 1383, 1385, 1302},
               {32, 1429, 1423, 1491}, {33, 1471, 1401, 2000}, {48, 1467, 1485, 2015}};
  for (const auto& c : cases) {
    const std::size_t k = static_cast<std::size_t>(c.sensor - 1);
    EXPECT_EQ(T::TypeIds()[k], c.type);
    EXPECT_EQ(T::WattsIds()[k], c.watts);
    EXPECT_EQ(T::ThirdIds()[k], c.third);
    EXPECT_NE(qobject_cast<QComboBox*>(Form().Control(c.type)), nullptr) << c.sensor;
    EXPECT_NE(qobject_cast<QLineEdit*>(Form().Control(c.watts)), nullptr) << c.sensor;
    if (c.sensor <= 32)
      EXPECT_NE(qobject_cast<QLabel*>(Form().Control(c.third)), nullptr) << c.sensor;
    else
      EXPECT_NE(qobject_cast<QComboBox*>(Form().Control(c.third)), nullptr) << c.sensor;
  }
  EXPECT_EQ(qobject_cast<QLabel*>(Form().Control(1282))->text(), "3 \\ C");
  // The on-board list ends at index 24, which leaves out the table's last three types, codes 7, 9
  // and 8.
  EXPECT_EQ(Type(1).count(), 25);
  EXPECT_EQ(Type(33).count(), 28);
  EXPECT_EQ(Type(33).itemText(27), "Switched Sign/Bulb, One Drive Per Phase Any Colour");
}

// On the default hardware 24 drives open 8 on-board and 4 external rows. The second model gets 8
// and 8 from 12 drives and twice that from 24. With option SE the on-board rows stay closed.
// Warning 42252 belongs to the two cases that reach 16 external rows on another model than the
// default.
TEST_F(LmuSensorsTest, TheRowsInUseFollowTheLampSwitchCards) {
  const struct {
    const char* model;
    const char* options;
    int drives;
    QString enabled;
    int warnings;  // 42252 at load
  } cases[] = {
      {"Vimbo", "", 24, Range(1, 8) + " " + Range(33, 36), 0},
      {"Vimbo", "", 200, Range(1, 48), 0},
      {"Rask", "", 12, Range(1, 8) + " " + Range(33, 40), 0},
      {"Rask", "", 24, Range(1, 16) + " " + Range(33, 48), 1},
      {"Rask", "SE", 18, Range(33, 40), 0},
      {"Kelmo", "SE", 36, Range(33, 48), 1},
      {"Kelmo ELV", "", 24, QString(), 0},  // no lamp switch cards on ELV
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.model) + " " + c.options + " " + std::to_string(c.drives));
    Ui().ClearRecord();
    general_->SetConHardware(QString::fromLatin1(c.model));
    general_->SetConOptions(QString::fromLatin1(c.options));
    UseDrives(c.drives);
    // Without this, EnabledRows would go on reading the form of the case before.
    form_.reset();
    EXPECT_EQ(EnabledRows(), c.enabled);
    EXPECT_EQ(Ui().CountShown(42252), c.warnings);
  }
}

// With 24 drives sensors 33 to 36 are in use. Sensor 36 (index 35, drive index 3) keeps its
// values, while 40 and 48 go back to wattage 7, type 7 and no drive.
TEST_F(LmuSensorsTest, StoringResetsTheExternalSensorsBeyondTheRowsInUse) {
  AddPhases(2);
  UseDrives(24);
  for (int k : {35, 39, 47}) {
    lmu_->SetThreshold(k, 99);
    lmu_->SetSensorType(k, 1);
    lmu_->SetDrive(k - 32, 5);
  }
  EXPECT_EQ(Watts(40).text(), "7");
  EXPECT_EQ(Type(40).currentText(), "Regulatory Sign");
  EXPECT_EQ(Drive(40).currentText(), " ");
  EXPECT_EQ(Drive(36).currentText(), "B");
  ASSERT_TRUE(Form().SaveFrmData());
  EXPECT_TRUE(Form().IsDataChanged());
  for (int k : {39, 47}) {
    EXPECT_EQ(lmu_->GetThreshold(k), 7) << k;
    EXPECT_EQ(lmu_->GetSensorType(k), 7) << k;
    EXPECT_EQ(lmu_->GetDrive(k - 32), 0) << k;
  }
  EXPECT_EQ(lmu_->GetThreshold(35), 99);  // sensor 36 is in use
  EXPECT_EQ(lmu_->GetSensorType(35), 1);
  EXPECT_EQ(lmu_->GetDrive(3), 5);
}

// 16 external rows are open here, yet saving checks and stores just the first eight, sensors 33 to
// 40. The 999 in box 41 therefore neither blocks the save nor reaches CDLmu.
TEST_F(LmuSensorsTest, TwoCardsOnARaskWarnAgainAndTestOnlyEightExternalSensors) {
  general_->SetConHardware(QStringLiteral("Rask"));
  UseDrives(24);
  Form();
  EXPECT_EQ(Ui().CountShown(42252), 1);
  Watts(33).setText(QString());
  Watts(41).setText(QStringLiteral("999"));  // not tested, and not stored either
  Watts(40).setText(QStringLiteral("256"));
  EXPECT_FALSE(Form().SaveFrmData());
  EXPECT_EQ(Ui().CountShown(42252), 2);
  // The messages number external sensors from 1, so sensor 33 appears as 1 and sensor 40 as 8.
  EXPECT_EQ(Form().m_strErrorText, LoadText(40310) + FormatText(LoadText(40063), {1}) + "\r\n" +
                                       FormatText(LoadText(40063), {8}) + "\r\n");
  Watts(33).setText(QStringLiteral("60"));
  Watts(40).setText(QStringLiteral("61"));
  ASSERT_TRUE(Form().SaveFrmData());
  EXPECT_EQ(lmu_->GetThreshold(32), 60);
  EXPECT_EQ(lmu_->GetThreshold(39), 61);
  EXPECT_EQ(lmu_->GetThreshold(40), 7);
}

// On-board sensor 2 is named by its phase, sensor 34 as off-board sensor 2. Both errors are
// gathered in one attempt, and a refused save stores nothing.
TEST_F(LmuSensorsTest, ABlankOnBoardWattageNamesThePhase) {
  UseDrives(24);
  Watts(2).setText(QString());
  Watts(34).setText(QString());
  EXPECT_FALSE(Form().SaveFrmData());
  EXPECT_EQ(Form().m_strErrorText, LoadText(40310) +
                                       "Bulb wattage for On Board, Phase B, sensor out of range.\r\n" +
                                       "Bulb wattage for Off Board sensor 2, out of range.\r\n");
  EXPECT_FALSE(Form().IsDataChanged());
  EXPECT_EQ(lmu_->GetThreshold(1), 40);
}

TEST_F(LmuSensorsTest, OptionPTakesTheFirstFourSensorsOut) {
  general_->SetConOptions(QStringLiteral("P"));
  UseDrives(24);
  // Sensor 3 gets a real type, so finding 255 after the save proves that the stored value was
  // overwritten.
  lmu_->SetSensorType(2, 1);
  for (int n = 1; n <= 4; ++n) {
    EXPECT_EQ(Type(n).currentText(), "None") << n;
    EXPECT_FALSE(Type(n).isEnabled()) << n;
    EXPECT_FALSE(Watts(n).isEnabled()) << n;
  }
  const struct {
    int id;
    const char* label;
  } labels[] = {{1286, "5 \\ A"}, {1288, "6 \\ A"}, {1290, "7 \\ C"}, {1292, "8 \\ C"}, {1278, "1 \\ A"}};
  for (const auto& l : labels) EXPECT_EQ(qobject_cast<QLabel*>(Form().Control(l.id))->text(), l.label);
  ASSERT_TRUE(Form().SaveFrmData());
  for (int k = 0; k < 4; ++k) EXPECT_EQ(lmu_->GetSensorType(k), 255) << k;
  EXPECT_EQ(lmu_->GetSensorType(4), 254);
}

// Signals 0 and 255 count as none, so sensor 1 with signal 3 is the one that loses its wattage
// box. Its type list stays usable.
TEST_F(LmuSensorsTest, WithClsVoltageASensorWithACLSSignalHasNoWattage) {
  UseDrives(24);
  lmu_->SetVoltage(CDLmu::kCLSVoltage);
  lmu_->SetCLSSignal(0, 3);
  lmu_->SetCLSSignal(1, 0);
  lmu_->SetCLSSignal(2, 255);
  EXPECT_FALSE(Watts(1).isEnabled());
  EXPECT_TRUE(Watts(2).isEnabled());
  EXPECT_TRUE(Watts(3).isEnabled());
  EXPECT_TRUE(Type(1).isEnabled());
}

// Phases A and B fill drives 1 to 8, so drive 9 is that of a missing phase C. Loading reports it
// and shows a blank; after the save the stored value is 0.
TEST_F(LmuSensorsTest, ADriveOfAPhaseNoLongerThereIsReportedAndRemoved) {
  AddPhases(2);
  UseDrives(24);
  lmu_->SetDrive(0, 9);  // phase C as a whole
  Form();
  EXPECT_TRUE(Ui().WasShown(42253));
  EXPECT_TRUE(
      Ui().WasShownText(QStringLiteral("External Sensor 33 can no longer be associated with phase C ")));
  EXPECT_EQ(Drive(33).currentText(), " ");
  ASSERT_TRUE(Form().SaveFrmData());
  EXPECT_EQ(lmu_->GetDrive(0), 0);
  EXPECT_TRUE(Form().IsDataChanged());
}

// B-Amber is entry 1 + 4 + 2 = 7 and is stored as 7; S2 is -2, which is the byte 0xFE.
TEST_F(LmuSensorsTest, ChosenDrivesAreStoredAsSignedBytes) {
  AddPhases(3);
  site_->SetNoSwitchedSigns(2);
  // With 24 drives sensor 37 would be out of use and its drive reset on saving.
  UseDrives(48);
  lmu_->SetDrive(2, 4);
  const struct {
    int sensor;
    const char* drive;
    std::uint8_t stored;
  } cases[] = {{33, "S2", 0xFE}, {34, "B-Amber", 7}, {35, " ", 0}, {36, "C-Green", 12}, {37, "S1", 0xFF}};
  for (const auto& c : cases) ChooseDrive(c.sensor, QString::fromLatin1(c.drive));
  ASSERT_TRUE(Form().SaveFrmData());
  for (const auto& c : cases) EXPECT_EQ(lmu_->GetDrive(c.sensor - 33), c.stored) << c.drive;
  form_.reset();
  for (const auto& c : cases) EXPECT_EQ(Drive(c.sensor).currentText(), c.drive);
}

// Two phases and one sign give 1 + 8 + 1 = 10 entries. Argument 1 means sensor 34, whose stored 7
// has to stay selected while the list is filled.
TEST_F(LmuSensorsTest, ADriveListDropsDownWithEveryDriveAndKeepsItsChoice) {
  AddPhases(2);
  site_->SetNoSwitchedSigns(1);
  UseDrives(24);
  lmu_->SetDrive(1, 7);
  Form().OnDropDownDrive(1);
  QStringList entries;
  for (int i = 0; i < Drive(34).count(); ++i) entries << Drive(34).itemText(i);
  EXPECT_EQ(entries,
            QStringList({" ", "A", "A-Red", "A-Amber", "A-Green", "B", "B-Red", "B-Amber", "B-Green", "S1"}));
  EXPECT_EQ(Drive(34).currentText(), "B-Amber");
}

// One refused drive stops the whole save: F2-Amber would fit as 127, but index 2 stays 0 until
// sensor 34 changes from F2-Green (128) to F2 (125).
TEST_F(LmuSensorsTest, TheGreenOfA32ndPhaseIsRefusedRatherThanStoredAsAnother) {
  AddPhases(32);
  UseDrives(200);
  lmu_->SetDrive(0, 0x80);  // what storing it would have written: switched sign 128
  EXPECT_EQ(Drive(33).currentText(), " ");
  ChooseDrive(34, QStringLiteral("F2-Green"));
  ChooseDrive(35, QStringLiteral("F2-Amber"));
  EXPECT_FALSE(Form().SaveFrmData());
  EXPECT_TRUE(Form().m_strErrorText.contains(FormatText(LoadText(92560), {34, QStringLiteral("F2-Green")})));
  EXPECT_EQ(lmu_->GetDrive(1), 0);
  EXPECT_EQ(lmu_->GetDrive(2), 0);
  ChooseDrive(34, QStringLiteral("F2"));
  ASSERT_TRUE(Form().SaveFrmData());
  EXPECT_EQ(lmu_->GetDrive(1), 125);
  EXPECT_EQ(lmu_->GetDrive(2), 127);
}

// A code without an entry in its list leaves the box at index -1, and saving then keeps the stored
// code. Sensor 2 shows the normal path, from 29 to the chosen 6.
TEST_F(LmuSensorsTest, ATypeTheListCannotShowIsKeptAsStored) {
  UseDrives(24);
  lmu_->SetSensorType(0, 7);     // "Regulatory Sign" is not offered on board
  lmu_->SetSensorType(32, 200);  // no such code
  lmu_->SetSensorType(1, 29);
  EXPECT_EQ(Type(1).currentIndex(), -1);
  EXPECT_EQ(Type(33).currentIndex(), -1);
  EXPECT_EQ(Type(2).currentText(), "G");
  Type(2).setCurrentIndex(lmu_sensor_types::IndexOf(6));
  ASSERT_TRUE(Form().SaveFrmData());
  EXPECT_EQ(lmu_->GetSensorType(0), 7);
  EXPECT_EQ(lmu_->GetSensorType(32), 200);
  EXPECT_EQ(lmu_->GetSensorType(1), 6);
}

// A blank wattage would otherwise stop the save. Here SaveFrmData shows 41802 and still returns
// true, and the 12 typed for sensor 2 is dropped, so 40 remains.
TEST_F(LmuSensorsTest, WithoutLampMonitoringNothingIsCheckedOrStored) {
  site_->SetIntegLMUReqd(0);
  UseDrives(24);
  Watts(1).setText(QString());
  Watts(2).setText(QStringLiteral("12"));
  EXPECT_TRUE(Form().SaveFrmData());
  EXPECT_TRUE(Ui().WasShown(41802));
  EXPECT_EQ(lmu_->GetThreshold(1), 40);
}

// A picture of the screen for a look by eye, when JV_SCREENSHOT_DIR names a folder.
TEST_F(LmuSensorsTest, Screenshot) {
  const QString target = ScreenshotPath(QStringLiteral("lmu-sensors.png"));
  if (target.isEmpty()) GTEST_SKIP() << "JV_SCREENSHOT_DIR not set";
  AddPhases(6);
  site_->SetNoSwitchedSigns(2);
  UseDrives(48);
  lmu_->SetDrive(0, 7);
  lmu_->SetDrive(1, 0xFF);
  lmu_->SetSensorType(2, 1);
  nav_->SetCurrentScreen(11);
  area_->resize(1000, 480);
  area_->show();
  Form().show();
  // Lets pending layout and paint events run before the picture is taken.
  QApplication::processEvents();
  EXPECT_TRUE(area_->grab().save(target));
}

}  // namespace
