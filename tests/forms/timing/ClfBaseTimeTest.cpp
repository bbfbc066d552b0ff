/*
 * Drives the base time screen through its edit fields and checks what reaches the stored plans. A
 * test opens a form made by ScreenFactory, types text by control id and calls SaveFrmData, then
 * compares the return value, the text in m_strErrorText and the fields of the CDClfPlans
 * singleton. The plans outlive the form, so values put in them before Open() are what the screen
 * loads. A loop that needs default data must delete the instance before it opens the form again.
 */
#include <gtest/gtest.h>
#include <QLineEdit>
#include <QLocale>
#include <memory>

#include "facilities/ClfPlans.h"
#include "forms/FormTestSupport.h"
#include "forms/timing/ClfBaseTime.h"
#include "support/ScriptedUiServices.h"
#include "support/TestFiles.h"

namespace {

constexpr int kBaseTimeInvalid = 40308;
constexpr int kBaseDateInvalid = 40556;
constexpr int kMinAboveMax = 40106;
// Looked for among the messages shown to the user, unlike the three numbers above, whose texts are
// looked for in the form's error text.
constexpr int kClfBaseTimeNotEnabled = 41794;

class ClfBaseTimeTest : public ConfigurationTest {
 protected:
  void SetUp() override {
    ConfigurationTest::SetUp();
    area_->resize(700, 600);
    site_->SetCLFReqd(1);
    general_->SetConType(QStringLiteral("KX512 ISS 28"));
    // Cleared last, so that WasShown reports only messages raised by the test itself.
    Ui().ClearRecord();
  }
  void TearDown() override {
    // The form goes before the plans it edits, and both go before the base fixture takes down
    // their surroundings.
    form_.reset();
    CDClfPlans::DeleteInstance();
    ConfigurationTest::TearDown();
  }
  // May be called repeatedly in one test. The new form is created while the previous one still
  // exists, because the argument of reset is evaluated first, and it then loads whatever the plans
  // hold at that moment.
  CVClfBaseTime& Open() {
    form_.reset(dynamic_cast<CVClfBaseTime*>(ScreenFactory::Create(CVClfBaseTime::kFormType)));
    EXPECT_NE(form_, nullptr);
    form_->ShowForm(true, 1);
    return *form_;
  }
  // The cast gives null for a control that is not a line edit, and the callers use the result
  // unchecked, so pass only ids of edit fields.
  QLineEdit* Edit(int id) { return qobject_cast<QLineEdit*>(form_->Control(id)); }
  // setText swaps the whole text at once and emits textChanged but not textEdited, which real key
  // presses would also emit.
  void Type(int id, const QString& text) { Edit(id)->setText(text); }
  static CDClfPlans& Stored() { return *CDClfPlans::GetInstance(); }
  QString Errors() const { return form_->m_strErrorText; }

  std::unique_ptr<CVClfBaseTime> form_;
};

TEST_F(ClfBaseTimeTest, TheStoredBaseTimeDateOffsetsAndLimitsShow) {
  Stored().SetBaseTime(QStringLiteral("06:15:00"));
  Stored().m_offsetMins[9] = 12;
  Stored().m_offsetSecs[9] = 34;
  Stored().m_offsetMaxMinutes = 200;
  Open();
  EXPECT_EQ(Edit(CVClfBaseTime::kBaseTimeId)->text(), "06:15:00");
  EXPECT_EQ(Edit(CVClfBaseTime::kBaseDateId)->text(), "xx/xx/xx");
  EXPECT_EQ(Edit(CVClfBaseTime::MinutesId(9))->text(), "12");
  EXPECT_EQ(Edit(CVClfBaseTime::SecondsId(9))->text(), "34");
  EXPECT_EQ(Edit(CVClfBaseTime::kMaxMinutesId)->text(), "200");
  // The seconds were not set above, so 59 is the default for the maximum, just as xx/xx/xx is the
  // default date.
  EXPECT_EQ(Edit(CVClfBaseTime::kMaxSecondsId)->text(), "59");
  // Pins two control numbers, one from each column, so that a change to the id scheme is noticed.
  EXPECT_EQ(CVClfBaseTime::MinutesId(8), 1274);
  EXPECT_EQ(CVClfBaseTime::SecondsId(15), 1289);
}

// Two shapes pass after trimming and upper-casing: XX/XX/XX, or 01/01/ followed by two digits or
// XX. XX/XX/07 fails because a wildcard day and month do not go with a real year, and 1/1/07 fails
// because the leading zeros are required.
TEST_F(ClfBaseTimeTest, BaseDatesAreUpperCasedTrimmedAndAcceptedOnlyInTheControllersForms) {
  struct Case {
    const char* typed;
    const char* stored;  // null: refused with 40556
  };
  const Case cases[] = {
      {"xx/xx/xx", "XX/XX/XX"},
      {"01/01/07", "01/01/07"},
      {"01/01/XX", "01/01/XX"},
      {" 01/01/xx ", "01/01/XX"},
      {"01/01/99", "01/01/99"},
      {"02/01/07", nullptr},
      {"1/1/07", nullptr},
      {"01/01/100", nullptr},
      {"01/01/7A", nullptr},
      {"01/01/-1", nullptr},
      {"", nullptr},
      {"XX/XX/07", nullptr},
  };
  for (const Case& c : cases) {
    CDClfPlans::DeleteInstance();
    Ui().ClearRecord();
    Open();
    Type(CVClfBaseTime::kBaseDateId, QString::fromUtf8(c.typed));
    const bool valid = form_->SaveFrmData();
    EXPECT_EQ(valid, c.stored != nullptr) << c.typed;
    EXPECT_EQ(Errors().contains(LoadText(kBaseDateInvalid)), c.stored == nullptr) << c.typed;
    // The default date is in lower case and an accepted one is stored in capitals, so even the
    // first case, which types the default, shows whether the save wrote anything.
    EXPECT_EQ(Stored().GetBaseDate(), c.stored ? QString::fromUtf8(c.stored) : QStringLiteral("xx/xx/xx"))
        << c.typed;
  }
}

// Spaces serve as separators, missing seconds become 00 and single digits are padded, so 7:5:9 is
// stored as 07:05:09. An AM/PM suffix or text after a line break makes the entry invalid.
TEST_F(ClfBaseTimeTest, BaseTimesAreStoredOnTheTwentyFourHourClockInEveryLocale) {
  struct Case {
    const char* typed;
    const char* stored;  // null: refused with 40308
  };
  const Case cases[] = {
      {"12 30 00", "12:30:00"}, {"13:30", "13:30:00"}, {"7:5:9", "07:05:09"},        {"25:00", nullptr},
      {"1:30:00 PM", nullptr},  {"", nullptr},         {"12:30:00\n**EOO", nullptr},
  };
  for (const char* locale : {"en_GB", "en_US"}) {
    // Set before the form is built, so that loading and saving both run under this locale.
    QLocale::setDefault(QLocale(QString::fromLatin1(locale)));
    for (const Case& c : cases) {
      CDClfPlans::DeleteInstance();
      Open();
      Type(CVClfBaseTime::kBaseTimeId, QString::fromUtf8(c.typed));
      EXPECT_EQ(form_->SaveFrmData(), c.stored != nullptr) << locale << " " << c.typed;
      EXPECT_EQ(Errors().contains(LoadText(kBaseTimeInvalid)), c.stored == nullptr) << c.typed;
      EXPECT_EQ(Stored().GetBaseTime(), c.stored ? QString::fromUtf8(c.stored) : QStringLiteral("00:00:00"))
          << locale << " " << c.typed;
    }
  }
}

// Minutes run from 0 to 255 and seconds from 0 to 59, and a blank in either half is refused. One
// line names the plan, whichever half is wrong.
TEST_F(ClfBaseTimeTest, PlanOffsetsAreCheckedAtBothEndsAndNamedByPlan) {
  struct Case {
    const char* minutes;
    const char* seconds;
    bool valid;
  };
  const Case cases[] = {
      {"255", "59", true}, {"0", "0", true},   {"0", "60", false}, {"256", "0", false},
      {"-1", "0", false},  {"0", "-1", false}, {"", "0", false},   {"0", "", false},
  };
  for (const Case& c : cases) {
    CDClfPlans::DeleteInstance();
    Open();
    Type(CVClfBaseTime::MinutesId(0), QString::fromUtf8(c.minutes));
    Type(CVClfBaseTime::SecondsId(0), QString::fromUtf8(c.seconds));
    EXPECT_EQ(form_->SaveFrmData(), c.valid) << c.minutes << ":" << c.seconds;
    EXPECT_EQ(Errors().contains("Plan 0 Group Offset Time - Invalid.\r\n"), !c.valid)
        << c.minutes << ":" << c.seconds;
    if (c.valid) {
      EXPECT_EQ(Stored().m_offsetMins[0], QString::fromUtf8(c.minutes).toInt());
      EXPECT_EQ(Stored().m_offsetSecs[0], QString::fromUtf8(c.seconds).toInt());
    } else {
      EXPECT_EQ(Stored().m_offsetMins[0], 0);
      EXPECT_EQ(Stored().m_offsetSecs[0], 0);
    }
  }
}

// The limits are compared as whole times: 10:00 is 600 seconds and 9:59 is 599, so the minimum is
// one second too high although its own seconds are the smaller. Equal limits, 10:00 and 10:00, are
// accepted.
TEST_F(ClfBaseTimeTest, AHandsetMinimumAboveTheMaximumIsRefused) {
  Open();
  Type(CVClfBaseTime::kMinMinutesId, "10");
  Type(CVClfBaseTime::kMinSecondsId, "0");
  Type(CVClfBaseTime::kMaxMinutesId, "9");
  Type(CVClfBaseTime::kMaxSecondsId, "59");
  EXPECT_FALSE(form_->SaveFrmData());
  EXPECT_TRUE(Errors().contains(LoadText(kMinAboveMax)));
  // The refused save left the stored minimum alone, and the same form can be corrected and saved
  // again.
  EXPECT_EQ(Stored().m_offsetMinMinutes, 0);
  Type(CVClfBaseTime::kMaxMinutesId, "10");
  Type(CVClfBaseTime::kMaxSecondsId, "0");
  EXPECT_TRUE(form_->SaveFrmData());
  EXPECT_EQ(Stored().m_offsetMinMinutes, 10);
  EXPECT_EQ(Stored().m_offsetMaxMinutes, 10);
  EXPECT_EQ(Stored().m_offsetMaxSeconds, 0);
  EXPECT_TRUE(form_->IsDataChanged());
}

TEST_F(ClfBaseTimeTest, ErrorLinesComeInTheOrderOfTheScreenThenTheBadNumber) {
  Open();
  Type(CVClfBaseTime::kBaseTimeId, "25:00");
  Type(CVClfBaseTime::kBaseDateId, "02/01/07");
  Type(CVClfBaseTime::SecondsId(3), "60");
  // Text that is no number gets no line naming plan 12. It is reported by 40118 at the very end,
  // whereas the 60 typed for plan 3 gets its line in screen order.
  Type(CVClfBaseTime::SecondsId(12), "x");
  Type(CVClfBaseTime::kMinSecondsId, "60");
  Type(CVClfBaseTime::kMaxMinutesId, "256");
  Type(CVClfBaseTime::kMaxSecondsId, "0");
  EXPECT_FALSE(form_->SaveFrmData());
  const QString expected = LoadText(40310) + LoadText(kBaseTimeInvalid) + LoadText(kBaseDateInvalid) +
                           "Plan 3 Group Offset Time - Invalid.\r\n" + LoadText(40104) + LoadText(40105) +
                           LoadText(40118);
  EXPECT_EQ(Errors(), expected);
}

// Retyping the default date counts as a change, because the typed xx/xx/xx is stored as XX/XX/XX.
TEST_F(ClfBaseTimeTest, AnUnchangedSaveStoresNothingAndTheDefaultDateIsWrittenUpperCase) {
  Stored().SetBaseDate(QStringLiteral("01/01/07"));
  Open();
  EXPECT_TRUE(form_->SaveFrmData());
  EXPECT_FALSE(form_->IsDataChanged());
  EXPECT_EQ(Errors(), LoadText(40404));
  Type(CVClfBaseTime::kBaseDateId, "xx/xx/xx");
  EXPECT_TRUE(form_->SaveFrmData());
  EXPECT_TRUE(form_->IsDataChanged());
  EXPECT_EQ(Stored().GetBaseDate(), "XX/XX/XX");
}

// With KX512 the date field needs issue 5 and plans 8 to 15 need issue 12. 47514 has both at issue
// 1, so an issue number means nothing without its controller type.
TEST_F(ClfBaseTimeTest, OlderFirmwareDisablesTheBaseDateAndTheLaterPlansButStillChecksThem) {
  struct Case {
    const char* conType;
    bool dateEnabled;
    bool laterPlansEnabled;
  };
  const Case cases[] = {
      {"KX512 ISS 4", false, false},
      {"KX512 ISS 5", true, false},
      {"KX512 ISS 12", true, true},
      {"47514 ISS 1", true, true},
  };
  for (const Case& c : cases) {
    general_->SetConType(QString::fromLatin1(c.conType));
    Open();
    EXPECT_EQ(Edit(CVClfBaseTime::kBaseDateId)->isEnabled(), c.dateEnabled) << c.conType;
    EXPECT_TRUE(Edit(CVClfBaseTime::MinutesId(7))->isEnabled()) << c.conType;
    for (int plan = 8; plan < 16; ++plan) {
      EXPECT_EQ(Edit(CVClfBaseTime::MinutesId(plan))->isEnabled(), c.laterPlansEnabled) << c.conType << plan;
      EXPECT_EQ(Edit(CVClfBaseTime::SecondsId(plan))->isEnabled(), c.laterPlansEnabled) << c.conType << plan;
    }
  }
  general_->SetConType(QStringLiteral("KX512 ISS 11"));
  // The bad value comes from storage into a field that is disabled at issue 11, and it still
  // blocks the save.
  Stored().m_offsetSecs[9] = 60;
  Open();
  EXPECT_FALSE(form_->SaveFrmData());
  EXPECT_TRUE(Errors().contains("Plan 9 Group Offset Time - Invalid.\r\n"));
}

// The other kind of CLF alone is not enough for this screen. The save returns true even with 25:00
// typed, because nothing is checked or stored.
TEST_F(ClfBaseTimeTest, WithoutBaseTimeClfTheScreenWarnsAndStoresNothing) {
  site_->SetCLFReqd(0);
  site_->SetNBTCLFReqd(1);
  Open();
  Type(CVClfBaseTime::kBaseTimeId, "25:00");
  Type(CVClfBaseTime::MinutesId(0), "7");
  EXPECT_TRUE(form_->SaveFrmData());
  EXPECT_TRUE(Ui().WasShown(kClfBaseTimeNotEnabled));
  EXPECT_EQ(Stored().m_offsetMins[0], 0);
  EXPECT_EQ(Stored().GetBaseTime(), "00:00:00");
  EXPECT_FALSE(form_->IsDataChanged());
}

// A picture of the screen with KX512 issue 11 (later plans disabled), for a
// person to look at when JV_SCREENSHOT_DIR names a folder.
TEST_F(ClfBaseTimeTest, Screenshot) {
  const QString path = ScreenshotPath(QStringLiteral("ClfBaseTime.png"));
  if (path.isEmpty()) GTEST_SKIP() << "JV_SCREENSHOT_DIR not set";
  general_->SetConType(QStringLiteral("KX512 ISS 11"));
  Stored().m_offsetMins[1] = 2;
  Stored().m_offsetSecs[1] = 30;
  area_->show();
  Open().show();
  // Lets pending layout and paint events run before the picture is taken.
  QApplication::processEvents();
  ASSERT_TRUE(area_->grab().save(path));
}

}  // namespace
