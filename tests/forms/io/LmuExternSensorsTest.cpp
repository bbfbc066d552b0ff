/*
 * Checks the form that lists, for each lamp switch card in use, the four sensors left for
 * regulatory signs, and the type chosen for each. The phases added by a test decide how many cards
 * are in use and so how many groups of four rows are filled. Row turns a row into one short text,
 * so that whole groups can be compared at once. The form is built on first use, after the test has
 * set up its data, and SaveFrmData takes the types to CDLmu.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QLabel>

#include "forms/io/ElvFormTest.h"
#include "forms/io/LmuExternSensors.h"
#include "support/TestFiles.h"

// The "Integral LMU External Sensors for Regulatory Signs" screen.
namespace {

using T = CVLmuExternSensors;

class LmuExternSensorsTest : public ElvFormTest {
 protected:
  // The form is destroyed before the base fixture takes down the data it was loaded from.
  void TearDown() override {
    form_.reset();
    ElvFormTest::TearDown();
  }
  T& Form() {
    if (!form_) {
      form_ = std::make_unique<T>();
      form_->LoadFrmData();
    }
    return *form_;
  }
  // Row 0 first: "48 Regulatory Sign", "-" for an empty row, "(closed)" after a closed list.
  QString Row(int row) {
    const QString number = T::ControlText(Form().Control(T::SensorIds()[static_cast<std::size_t>(row)]));
    const QComboBox& list = *Form().TypeList(row);
    // "open" marks a row without a sensor number whose list can still be used. No test expects it,
    // so such a row shows up as a failure.
    if (number.isEmpty()) return list.isEnabled() ? QStringLiteral("open") : QStringLiteral("-");
    return number + u' ' + (list.currentIndex() >= 0 ? list.currentText() : QStringLiteral("none")) +
           (list.isEnabled() ? QString() : QStringLiteral(" (closed)"));
  }
  QStringList Rows(int first, int last) {
    QStringList rows;
    for (int r = first; r <= last; ++r) rows << Row(r);
    return rows;
  }

  std::unique_ptr<T> form_;
};

TEST_F(LmuExternSensorsTest, TheScreenFactoryMakesTheFormForFormType71) {
  std::unique_ptr<CVBaseFrm> made(ScreenFactory::Create(71));
  EXPECT_NE(dynamic_cast<T*>(made.get()), nullptr);
  EXPECT_EQ(made->TemplateId(), 249);
  EXPECT_EQ(made->GetScreenId(), 71);
}

TEST_F(LmuExternSensorsTest, WithoutACardInUseEveryGroupStaysEmptyAndNothingIsStored) {
  EXPECT_EQ(Form().CardsInUse(), 0);
  for (int r = 0; r < T::kRows; ++r) EXPECT_EQ(Row(r), "-") << r;
  ASSERT_TRUE(Form().SaveFrmData());
  EXPECT_FALSE(Form().IsDataChanged());
  EXPECT_EQ(Form().m_strErrorText, LoadText(40404));
}

TEST_F(LmuExternSensorsTest, EachCardInUseKeepsTheFourHighestSensorsLeft) {
  // 11 phases give 33 outputs and need a second card; 22 give 66 and need a third. Each group
  // starts four sensors lower than the one before: on the Pelko ELV group 0 starts at 96, so group
  // 2 starts at 96 - 8 = 88.
  const struct {
    const char* model;
    int phases;  // three outputs each, 32 to a card
    QStringList firstRows;
    QStringList lastGroupRows;  // the group of the last card in use
    int lastGroup;
  } cases[] = {
      {"Vimbo ELV",
       1,
       {"48 Regulatory Sign", "47 Regulatory Sign", "46 Regulatory Sign", "45 Regulatory Sign"},
       {"48 Regulatory Sign", "47 Regulatory Sign", "46 Regulatory Sign", "45 Regulatory Sign"},
       0},
      {"Vimbo ELV",
       11,
       {"48 Regulatory Sign", "47 Regulatory Sign", "46 Regulatory Sign", "45 Regulatory Sign"},
       {"44 Regulatory Sign", "43 Regulatory Sign", "42 Regulatory Sign", "41 Regulatory Sign"},
       1},
      {"Pelko ELV",
       22,
       {"96 Regulatory Sign", "95 Regulatory Sign", "94 Regulatory Sign", "93 Regulatory Sign"},
       {"88 Regulatory Sign", "87 Regulatory Sign", "86 Regulatory Sign", "85 Regulatory Sign"},
       2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.model) + " " + std::to_string(c.phases));
    general_->SetConHardware(QString::fromLatin1(c.model));
    while (CDPhases::NumRealPhases() < c.phases) AddPhase(1, 1, 1);
    // Phases are only added and stay from case to case, so the cases must come in rising order of
    // phases.
    form_.reset();
    EXPECT_EQ(Form().CardsInUse(), c.lastGroup + 1);
    EXPECT_EQ(Rows(0, 3), c.firstRows);
    EXPECT_EQ(Rows(4 * c.lastGroup, 4 * c.lastGroup + 3), c.lastGroupRows);
    // The group after the last card in use must be empty. Group 5 has no group after it.
    if (c.lastGroup < 5) {
      EXPECT_EQ(Row(4 * c.lastGroup + 4), "-");
    }
  }
}

TEST_F(LmuExternSensorsTest, ASensorUsedOnBoardIsClosedAndKeepsItsType) {
  AddPhases(2);
  CDLslsCard card = *Lsls().GetCard(0);
  // Output 31 is the one used for phase A's red. Giving it sensor 47 takes row 1 away from the
  // regulatory signs.
  card.GetOutput(31)->SetSensor(47);  // A's red on board on sensor 47
  lmu_->SetSensorType(46, 254);
  lmu_->SetSensorType(45, 254);  // sensor 46, free: no selection
  EXPECT_EQ(Rows(0, 2), QStringList({"48 Regulatory Sign", "47 none (closed)", "46 none"}));
  Form().TypeList(0)->setCurrentIndex(0);  // "None"
  ASSERT_TRUE(Form().SaveFrmData());
  EXPECT_TRUE(Form().IsDataChanged());
  // Row 0 is sensor 48, stored at index 47, and "None" is stored as 255. Sensor 47 is closed, so
  // its 254 survives the save.
  EXPECT_EQ(lmu_->GetSensorType(47), 255);
  EXPECT_EQ(lmu_->GetSensorType(46), 254);
  EXPECT_EQ(lmu_->GetSensorType(45), 254);  // no entry for it in the list: kept as stored
  // Sensor 45 was not touched and keeps 7, the code behind "Regulatory Sign".
  EXPECT_EQ(lmu_->GetSensorType(44), 7);
}

// A picture of the screen for a look by eye, when JV_SCREENSHOT_DIR names a folder.
TEST_F(LmuExternSensorsTest, Screenshot) {
  const QString target = ScreenshotPath(QStringLiteral("lmu-external-sensors.png"));
  if (target.isEmpty()) GTEST_SKIP() << "JV_SCREENSHOT_DIR not set";
  // 33 outputs put two groups on the picture, and the 255 below shows one row, sensor 47, as
  // "None".
  AddPhases(11);
  lmu_->SetSensorType(46, 255);
  nav_->SetCurrentScreen(71);
  area_->resize(720, 400);
  area_->show();
  Form().show();
  QApplication::processEvents();
  EXPECT_TRUE(area_->grab().save(target));
}

}  // namespace
