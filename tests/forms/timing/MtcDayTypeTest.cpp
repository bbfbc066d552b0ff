/*
 * Checks the screen that assigns weekdays to MTC day types through one check box per day type and
 * weekday. A test first seeds the CDMtc singleton, then opens the screen, which fills its boxes
 * from there, changes boxes and saves. The results are read from the singleton, the error text and
 * the recorded messages. Seeding has to come before Open(), because the boxes are filled when the
 * form is shown.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <memory>

#include "datamodel/JyxDoc.h"
#include "facilities/Mtc.h"
#include "forms/FormTestSupport.h"
#include "forms/timing/MtcDayType.h"
#include "foundation/TextFormat.h"
#include "support/ScriptedUiServices.h"
#include "support/TestFiles.h"

namespace {

constexpr int kMtcNotEnabled = 41800;

class MtcDayTypeTest : public ConfigurationTest {
 protected:
  // The record is cleared last, so that a message raised during the set-up cannot satisfy a later
  // WasShown().
  void SetUp() override {
    doc_.CloseSource();
    ConfigurationTest::SetUp();
    area_->resize(700, 600);
    site_->SetMTCReqd(1);
    Ui().ClearRecord();
  }
  // Takes things down in the reverse order: the screen goes while the document and the base
  // fixture still stand.
  void TearDown() override {
    form_.reset();
    doc_.CloseSource();
    ConfigurationTest::TearDown();
  }
  CVMtcDayType& Open() {
    form_.reset();
    form_.reset(dynamic_cast<CVMtcDayType*>(ScreenFactory::Create(CVMtcDayType::kFormType)));
    EXPECT_NE(form_, nullptr);
    form_->ShowForm(true, 1);
    return *form_;
  }
  QCheckBox* Box(int dayType, int weekday) {
    return qobject_cast<QCheckBox*>(form_->Control(CVMtcDayType::BoxId(dayType, weekday)));
  }
  void ClearAll(int dayType) {
    for (int weekday = 0; weekday < CVMtcDayType::kWeekdays; ++weekday)
      Box(dayType, weekday)->setChecked(false);
  }
  static CDMtc& Stored() { return *CDMtc::GetInstance(); }
  static void SetEntry(int entry, int dayType, const QString& time) {
    const auto code = static_cast<std::uint8_t>(dayType);
    ASSERT_TRUE(Stored().SetTimeTableEntry(static_cast<std::uint8_t>(entry), &code, time, QString(), nullptr,
                                           nullptr));
  }
  // Bit w of the mask becomes days[w], with Monday at 0 and Sunday at 6. kMonday | kSunday thus
  // sets days[0] and days[6] and leaves the five between at 0.
  static void SetDays(int dayType, int mask) {
    int days[7];
    for (int w = 0; w < 7; ++w) days[w] = (mask >> w) & 1;
    Stored().SetDayTypeDays(static_cast<std::uint8_t>(dayType), &days[0], &days[1], &days[2], &days[3],
                            &days[4], &days[5], &days[6]);
  }

  CJyxDoc doc_;
  std::unique_ptr<CVMtcDayType> form_;
};

TEST_F(MtcDayTypeTest, TheStoredWeekdaysShowInTheBoxOfEachDayTypeAndDay) {
  SetDays(2, CDMtc::kMonday | CDMtc::kSunday);
  Open();
  // The two corner ids lie 111 apart, which is 15 * 7 + 6: seven ids for each day type, one per
  // weekday.
  EXPECT_EQ(CVMtcDayType::BoxId(0, 0), 1190);
  EXPECT_EQ(CVMtcDayType::BoxId(15, 6), 1301);
  EXPECT_TRUE(Box(2, 0)->isChecked());
  EXPECT_FALSE(Box(2, 1)->isChecked());
  EXPECT_TRUE(Box(2, 6)->isChecked());
  for (int weekday = 0; weekday < 7; ++weekday) EXPECT_FALSE(Box(12, weekday)->isChecked());
}

TEST_F(MtcDayTypeTest, ADayTypeATimedEntryUsesCannotLoseEveryDay) {
  const struct {
    int storedDayType;  // of entry 20
    const char* time;
    bool refused;
  } cases[] = {
      {9, "07:30:00", true},
      {9, "", false},            // an entry without a time is not in use
      {109, "07:30:00", false},  // named through 100 + d: not counted
      {209, "07:30:00", false},
  };
  for (const auto& c : cases) {
    form_.reset();
    // The singleton outlives the form, so without this the entry and the days of the previous case
    // would leak into the next.
    CDMtc::DeleteInstance();
    SetDays(9, CDMtc::kTuesday | CDMtc::kFriday);
    SetEntry(20, c.storedDayType, QString::fromUtf8(c.time));
    Open();
    ClearAll(9);
    EXPECT_EQ(form_->SaveFrmData(), !c.refused) << c.storedDayType << " " << c.time;
    int days[7] = {};
    Stored().GetDayTypeDays(9, &days[0], &days[1], &days[2], &days[3], &days[4], &days[5], &days[6]);
    if (c.refused) {
      EXPECT_EQ(form_->m_strErrorText,
                LoadText(40310) + "Day Type 9 currently in use and cannot be removed.\r\n");
      // A refused save leaves the stored days alone: Tuesday is still set although its box is now
      // clear.
      EXPECT_EQ(days[1], 1);
      EXPECT_FALSE(Box(9, 1)->isChecked());  // the edits stay
    } else {
      EXPECT_EQ(form_->m_strErrorText, LoadText(40404));
      for (int day : days) EXPECT_EQ(day, 0) << c.storedDayType;
      EXPECT_TRUE(form_->IsDataChanged());
    }
  }
}

TEST_F(MtcDayTypeTest, TickingOneBoxStoresThatDayTypesMaskAlone) {
  Open();
  const ByteArray before = Stored().m_dayTypes;
  // Saving with nothing edited succeeds and leaves the changed flag clear, so the flag seen after
  // the second save comes from the edit.
  EXPECT_TRUE(form_->SaveFrmData());
  EXPECT_FALSE(form_->IsDataChanged());
  ClearAll(8);
  Box(8, 0)->setChecked(true);
  EXPECT_TRUE(form_->SaveFrmData());
  EXPECT_TRUE(form_->IsDataChanged());
  for (int dayType = 0; dayType < CVMtcDayType::kDayTypes; ++dayType)
    EXPECT_EQ(Stored().m_dayTypes[dayType], dayType == 8 ? int{CDMtc::kMonday} : int{before[dayType]})
        << dayType;
}

TEST_F(MtcDayTypeTest, UndoShowsTheStoredDaysAndTheFacilityOffStoresNothing) {
  SetDays(1, CDMtc::kSaturday);
  Open();
  Box(1, 5)->setChecked(false);
  // Nothing was saved since the box was cleared, so the stored Saturday comes back.
  form_->Undo();
  EXPECT_TRUE(Box(1, 5)->isChecked());
  // Switched off while the screen is open: the save still returns true, but it shows the message
  // and drops the Monday tick.
  site_->SetMTCReqd(0);
  Box(1, 0)->setChecked(true);
  EXPECT_TRUE(form_->SaveFrmData());
  EXPECT_TRUE(Ui().WasShown(kMtcNotEnabled));
  EXPECT_EQ(Stored().m_dayTypes[1], CDMtc::kSaturday);
}

// A picture of the screen, for a person to look at when JV_SCREENSHOT_DIR names a folder.
TEST_F(MtcDayTypeTest, Screenshot) {
  const QString path = ScreenshotPath(QStringLiteral("MtcDayType.png"));
  if (path.isEmpty()) GTEST_SKIP() << "JV_SCREENSHOT_DIR not set";
  nav_->SetCurrentScreen(CVMtcDayType::kFormType);
  area_->show();
  Open().show();
  // Lets pending layout and paint events run before the picture is grabbed.
  QApplication::processEvents();
  ASSERT_TRUE(area_->grab().save(path));
}

}  // namespace
