/*
 * Checks how holiday clock dates are entered: first the date rule on its own, then the two screens
 * that apply it, one for single days and one for periods. The screen tests share a templated
 * fixture that opens a form, types into its edits by control id, saves, and compares the form's
 * error text with the data objects behind it. Those objects are singletons that outlive a form, so
 * the table-driven screen tests delete them between cases. Firmware and stored values are set
 * before opening, because that is when the edits are filled and enabled.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QLineEdit>
#include <memory>

#include "datamodel/JyxDoc.h"
#include "facilities/HolidayDate.h"
#include "facilities/SpecialDays.h"
#include "facilities/SpecialWeeks.h"
#include "forms/FormTestSupport.h"
#include "forms/timing/SpecialDays.h"
#include "forms/timing/SpecialWeeks.h"
#include "foundation/TextFormat.h"
#include "support/ScriptedUiServices.h"
#include "support/TestFiles.h"

namespace {

constexpr int kDayTypeRange = 40633;
constexpr int kInvalidDate = 40635;
constexpr int kNotFourDigits = 40638;
constexpr int kNoSlash = 40639;
constexpr int kYearOutsideRange = 40640;
constexpr int kBlankDateDayType = 40641;
constexpr int kDateLeftBlank = 40645;
constexpr int kEndBeforeStart = 40646;
constexpr int kOpenYearDayMonth = 40647;
constexpr int kHolidayClockNotEnabled = 41810;

// The line a failing entry adds to the error text.
QString Line(int message, int entry) {
  // The entry number replaces the message's placeholder, and the line break is part of the result
  // so that the lines of several failing entries can simply be joined in the expected text.
  return FormatText(LoadText(message), {entry}) + QStringLiteral("\r\n");
}

// Holds at most one open form of the given type. The setup turns the holiday clock on and picks a
// firmware issue for which the edits are enabled; a test that needs otherwise changes this and
// then calls Open.
template <typename Form>
class HolidayClockTest : public ConfigurationTest {
 protected:
  void SetUp() override {
    doc_.CloseSource();
    ConfigurationTest::SetUp();
    area_->resize(1000, 700);
    site_->SetHolidayClockReqd(1);
    general_->SetConType(QStringLiteral("KX512 ISS 9"));
    // Forgets messages from the setup, so that WasShown answers only for what the test itself
    // causes.
    Ui().ClearRecord();
  }
  void TearDown() override {
    // The form is a member of this class and would otherwise live until the fixture is destroyed,
    // after the base TearDown has run.
    form_.reset();
    doc_.CloseSource();
    ConfigurationTest::TearDown();
  }
  Form& Open() {
    // Destroys the old form before the factory runs. With the second reset alone, the new form
    // would be built while the old one still existed.
    form_.reset();
    form_.reset(dynamic_cast<Form*>(ScreenFactory::Create(Form::kFormType)));
    // An ASSERT cannot be used here, because it returns without a value and this function returns
    // a reference.
    EXPECT_NE(form_, nullptr);
    form_->ShowForm(true, 1);
    return *form_;
  }
  QLineEdit* Edit(int id) { return qobject_cast<QLineEdit*>(form_->Control(id)); }
  // setText does not consult a validator and also works on a disabled edit, so the save check sees
  // text that a user might be unable to type.
  void Type(int id, const QString& text) { Edit(id)->setText(text); }
  QString Errors() const { return form_->m_strErrorText; }

  CJyxDoc doc_;
  std::unique_ptr<Form> form_;
};

using SpecialDaysTest = HolidayClockTest<CVSpecialDays>;
using SpecialWeeksTest = HolidayClockTest<CVSpecialWeeks>;

// Fetched again on each call, since the table tests delete the instance and a kept reference would
// then dangle.
CDSpecialDays& Days() { return *CDSpecialDays::GetInstance(); }
CDSpecialWeeks& Weeks() { return *CDSpecialWeeks::GetInstance(); }

// ---------------------------------------------------------------- the date check

TEST(HolidayDateTest, DatesReadDayFirstWithOneOrTwoDigitsAndAFourDigitYear) {
  // A message of 0 means the date passes; open tells whether xxxx may stand for the year. The
  // order of the rules shows in 2010/12/24, which is reported for its two-digit last part and not
  // for its impossible day. The last year taken is 2069, and 1998 is already too early.
  const struct {
    const char* text;
    bool open;
    int message;
  } cases[] = {
      {"1/1/2005", false, 0},
      {"24/12/2010", false, 0},
      {"29/02/2000", false, 0},
      {"29/02/2001", false, kInvalidDate},
      {"31/04/2010", false, kInvalidDate},
      {"12/31/2010", false, kInvalidDate},  // month first is not a date
      {"001/01/2010", false, kInvalidDate},
      {"1a/01/2010", false, kInvalidDate},
      {"01/01/20a0", false, kInvalidDate},
      {"01/01/05", false, kNotFourDigits},
      {"01-01-2005", false, kNoSlash},
      {"2010/12/24", false, kNotFourDigits},
      {"31/12/2069", false, 0},
      {"01/01/2070", false, kYearOutsideRange},
      {"31/12/1998", false, kYearOutsideRange},
      {"25/12/xxxx", false, kInvalidDate},
      {"25/12/xxxx", true, 0},
      {"29/02/XXXX", true, 0},
      {"30/02/xxxx", true, kOpenYearDayMonth},
      {"25/12/x,,,", true, kInvalidDate},  // would add list items to the file
      {"25/12/x\tyz", true, kInvalidDate},
  };
  for (const auto& c : cases)
    EXPECT_EQ(HolidayDate::Check(QString::fromUtf8(c.text), c.open), c.message) << c.text << " " << c.open;
}

// ---------------------------------------------------------------- special days

TEST_F(SpecialDaysTest, StoredEntriesShowInTheirOwnEdits) {
  // Entry 17 is filled before the form opens, since opening is what copies the stored values into
  // the edits.
  Days().SetDate(17, QStringLiteral("25/12/xxxx"));
  Days().SetDayType(17, 4);
  nav_->SetCurrentScreen(CVSpecialDays::kFormType);
  Open();
  EXPECT_EQ(Edit(CVSpecialDays::DateId(0))->text(), "");
  // 255 is the day type of an entry that has no date.
  EXPECT_EQ(Edit(CVSpecialDays::DayTypeId(0))->text(), "255");
  // The ids of entry 17 are written out rather than taken from DateId and DayTypeId, so the
  // mapping itself is tested.
  EXPECT_EQ(Edit(1283)->text(), "25/12/xxxx");
  EXPECT_EQ(Edit(1284)->text(), "4");
  EXPECT_EQ(CVBaseFrm::ControlText(form_->Control(CVBaseFrm::kFrameGroupBoxId)),
            "Holiday Clock - Special Days");
}

TEST_F(SpecialDaysTest, AValueTypedInAnEntrysEditsLandsInThatEntry) {
  // The ids do not rise evenly with the entry: entry 0 has 1277, entry 16 has 1279, entry 1 has
  // 1281 and entry 17 has 1283. The cases therefore sit on both sides of the places where the
  // numbering jumps, such as 13 to 19 and 29 to 32.
  const struct {
    int entry;
    int dateId;
    int dayTypeId;
  } cases[] = {{0, 1277, 1278},  {1, 1281, 1282},  {2, 1285, 1286},  {13, 1307, 1308}, {14, 1309, 1312},
               {15, 1311, 1314}, {16, 1279, 1280}, {17, 1283, 1284}, {18, 1310, 1313}, {19, 1347, 1348},
               {29, 1367, 1368}, {30, 1369, 1371}, {31, 1370, 1372}, {32, 1315, 1316}, {34, 1319, 1320},
               {35, 1373, 1374}, {46, 1395, 1397}, {47, 1396, 1398}, {48, 1321, 1322}, {51, 1399, 1400},
               {61, 1419, 1420}, {62, 1421, 1423}, {63, 1422, 1424}};
  for (const auto& c : cases) {
    // The form goes before the data it works on. Deleting both singletons then gives the next case
    // blank entries, without values from the case before.
    form_.reset();
    CDSpecialDays::DeleteInstance();
    CDSpecialWeeks::DeleteInstance();
    Open();
    Type(c.dateId, QStringLiteral("1/5/2012"));
    Type(c.dayTypeId, QStringLiteral("42"));
    ASSERT_TRUE(form_->SaveFrmData()) << c.entry << " " << Errors().toStdString();
    // Every entry is read back, not just the typed one, so a value that lands in a second or a
    // wrong entry is noticed.
    for (int entry = 0; entry < CVSpecialDays::kEntries; ++entry) {
      EXPECT_EQ(Days().GetDate(entry), entry == c.entry ? "1/5/2012" : "") << c.entry << " " << entry;
      EXPECT_EQ(Days().GetDayType(entry), entry == c.entry ? 42 : 255) << c.entry << " " << entry;
    }
  }
}

TEST_F(SpecialDaysTest, EachEntryIsCheckedAndNamedByItsFirstFailingRule) {
  // The two edits are judged together. A blank date passes only with day type 255, while a dated
  // entry needs 0 to 99, so 255 is refused there. An open year is allowed, but its day and month
  // must still exist: 29/02/xxxx passes and 30/02/xxxx does not.
  const struct {
    const char* date;
    const char* dayType;
    int message;  // 0: passes and is stored
  } cases[] = {
      {"", "255", 0},
      {"", "", kBlankDateDayType},
      {"", "3", kBlankDateDayType},
      {"29/02/xxxx", "1", 0},
      {"30/02/xxxx", "1", kOpenYearDayMonth},
      {"29/02/2001", "1", kInvalidDate},
      {"1/1/2005", "0", 0},
      {"01/01/05", "1", kNotFourDigits},
      {"01-01-2005", "1", kNoSlash},
      {"31/12/2069", "99", 0},
      {"01/01/2070", "1", kYearOutsideRange},
      {"31/12/1998", "1", kYearOutsideRange},
      {"25/12/x,,,", "1", kInvalidDate},
      {"1/1/2005", "100", kDayTypeRange},
      {"1/1/2005", "255", kDayTypeRange},
      {"1/1/2005", "-1", kDayTypeRange},
      {"1/1/2005", "", kDayTypeRange},
  };
  for (const auto& c : cases) {
    form_.reset();
    CDSpecialDays::DeleteInstance();
    CDSpecialWeeks::DeleteInstance();
    Open();
    Type(CVSpecialDays::DateId(5), QString::fromUtf8(c.date));
    Type(CVSpecialDays::DayTypeId(5), QString::fromUtf8(c.dayType));
    EXPECT_EQ(form_->SaveFrmData(), c.message == 0) << c.date << " " << c.dayType;
    if (c.message == 0) {
      // A passing save leaves exactly text 40404. A refused one starts with text 40310, followed
      // by the lines of the failing entries.
      EXPECT_EQ(Errors(), LoadText(40404));
      EXPECT_EQ(Days().GetDate(5), QString::fromUtf8(c.date));
      EXPECT_EQ(Days().GetDayType(5), QString::fromUtf8(c.dayType).toInt());
    } else {
      EXPECT_EQ(Errors(), LoadText(40310) + Line(c.message, 5)) << c.date << " " << c.dayType;
      EXPECT_EQ(Days().GetDate(5), "");
      EXPECT_FALSE(form_->IsDataChanged());
    }
  }
}

TEST_F(SpecialDaysTest, TheDayTypeCheckMessageHasItsTwoBlanksAfterTheDash) {
  Open();
  Type(CVSpecialDays::DateId(0), QStringLiteral("1/1/2005"));
  Type(CVSpecialDays::DayTypeId(0), QStringLiteral("100"));
  EXPECT_FALSE(form_->SaveFrmData());
  // The wording is spelled out here, because an expectation built from LoadText would change along
  // with the message and could not notice a lost blank.
  EXPECT_TRUE(Errors().contains("Entry number 0 -  Day Type codes must be in the range 0 - 99\r\n"));
}

TEST_F(SpecialDaysTest, EveryFailingEntryAddsItsLineAndNothingIsStored) {
  Open();
  Type(CVSpecialDays::DateId(3), QStringLiteral("1/1/2005"));
  Type(CVSpecialDays::DayTypeId(3), QStringLiteral("7"));
  Type(CVSpecialDays::DateId(9), QStringLiteral("01/01/05"));
  // A day type that is not a number gets text 40118, which carries no entry number; the expected
  // text below therefore does not use Line for entry 63.
  Type(CVSpecialDays::DayTypeId(63), QStringLiteral("abc"));
  EXPECT_FALSE(form_->SaveFrmData());
  EXPECT_EQ(Errors(), LoadText(40310) + Line(kNotFourDigits, 9) + LoadText(40118) + "\r\n");
  // Entry 3 is valid by itself but stays unstored, because one failing entry holds back the whole
  // save.
  EXPECT_EQ(Days().GetDate(3), "");
  EXPECT_EQ(Edit(CVSpecialDays::DateId(3))->text(), "1/1/2005");  // the typed values stay
}

TEST_F(SpecialDaysTest, OlderFirmwareDisablesEveryEditAndStillValidates) {
  general_->SetConType(QStringLiteral("KX512 ISS 8"));
  // Stored directly, past the screen's check, so that the disabled form holds a date that its save
  // must refuse.
  Days().SetDate(2, QStringLiteral("31/12/1998"));
  Days().SetDayType(2, 1);
  Open();
  for (int entry = 0; entry < CVSpecialDays::kEntries; ++entry) {
    EXPECT_FALSE(Edit(CVSpecialDays::DateId(entry))->isEnabled()) << entry;
    EXPECT_FALSE(Edit(CVSpecialDays::DayTypeId(entry))->isEnabled()) << entry;
  }
  EXPECT_FALSE(form_->SaveFrmData());
  EXPECT_EQ(Errors(), LoadText(40310) + Line(kYearOutsideRange, 2));
  general_->SetConType(QStringLiteral("KX512 ISS 9"));
  // Whether the edits are enabled is settled on opening, so the new firmware issue needs a new
  // form.
  Open();
  EXPECT_TRUE(Edit(CVSpecialDays::DateId(0))->isEnabled());
}

TEST_F(SpecialDaysTest, AnUnchangedSaveLeavesTheChangedFlagClearAndUndoDropsTheEdits) {
  Days().SetDate(0, QStringLiteral("1/1/2005"));
  Days().SetDayType(0, 3);
  Open();
  EXPECT_TRUE(form_->SaveFrmData());
  EXPECT_FALSE(form_->IsDataChanged());
  Type(CVSpecialDays::DayTypeId(0), QStringLiteral("4"));
  form_->Undo();
  EXPECT_EQ(Edit(CVSpecialDays::DayTypeId(0))->text(), "3");
  // Typed again because Undo has put the stored 3 back; this time the save stores 4 and sets the
  // changed flag.
  Type(CVSpecialDays::DayTypeId(0), QStringLiteral("4"));
  EXPECT_TRUE(form_->SaveFrmData());
  EXPECT_TRUE(form_->IsDataChanged());
  EXPECT_EQ(Days().GetDayType(0), 4);
}

TEST_F(SpecialDaysTest, WithTheHolidayClockOffNothingIsCheckedOrStored) {
  site_->SetHolidayClockReqd(0);
  Open();
  Type(CVSpecialDays::DateId(0), QStringLiteral("1/1/2005"));
  // 300 is outside 0 to 99, so the successful save proves that the check was skipped.
  Type(CVSpecialDays::DayTypeId(0), QStringLiteral("300"));
  EXPECT_TRUE(form_->SaveFrmData());
  EXPECT_TRUE(Ui().WasShown(kHolidayClockNotEnabled));
  EXPECT_EQ(Days().GetDate(0), "");
  EXPECT_FALSE(form_->IsDataChanged());
}

// ---------------------------------------------------------------- special holiday periods

TEST_F(SpecialWeeksTest, PeriodsAreCheckedRuleByRule) {
  // Both dates blank is an unused period, and a period may start and end on the same day. Open
  // years are refused here, unlike on the special days screen. A badly written start is reported
  // before a blank end: 24122010 with no end gives the slash message.
  const struct {
    const char* start;
    const char* end;
    int message;  // 0: passes and is stored
  } cases[] = {
      {"24/12/2010", "02/01/2011", 0},
      {"02/01/2011", "24/12/2010", kEndBeforeStart},
      {"24/12/2010", "24/12/2010", 0},
      {"", "", 0},
      {"24/12/2010", "", kDateLeftBlank},
      {"", "24/12/2010", kDateLeftBlank},
      {"25/12/xxxx", "26/12/2010", kInvalidDate},
      {"01/01/1998", "01/01/2000", kYearOutsideRange},
      {"01/01/2000", "01/01/2070", kYearOutsideRange},
      {"2010/12/24", "2010/12/25", kNotFourDigits},
      {"24/12/2010", "25/12/10", kNotFourDigits},
      {"24122010", "", kNoSlash},
      {"24/12/2010", "25-12-2010", kNoSlash},
      {"29/02/2001", "01/03/2001", kInvalidDate},
  };
  for (const auto& c : cases) {
    form_.reset();
    CDSpecialDays::DeleteInstance();
    CDSpecialWeeks::DeleteInstance();
    Open();
    Type(CVSpecialWeeks::StartId(4), QString::fromUtf8(c.start));
    Type(CVSpecialWeeks::EndId(4), QString::fromUtf8(c.end));
    EXPECT_EQ(form_->SaveFrmData(), c.message == 0) << c.start << " " << c.end;
    if (c.message == 0) {
      EXPECT_EQ(Weeks().GetDate(4), QString::fromUtf8(c.start));
      EXPECT_EQ(Weeks().GetDate2(4), QString::fromUtf8(c.end));
    } else {
      // One line per period is expected even when both dates are wrong, as with 2010/12/24 and
      // 2010/12/25.
      EXPECT_EQ(Errors(), LoadText(40310) + Line(c.message, 4)) << c.start << " " << c.end;
      EXPECT_EQ(Weeks().GetDate(4), "");
      EXPECT_EQ(Weeks().GetDate2(4), "");
    }
  }
}

TEST_F(SpecialWeeksTest, AValueTypedInAPeriodsEditsLandsInThatPeriod) {
  const struct {
    int period;
    int startId;
  } cases[] = {{0, 1277},  {1, 1281},  {2, 1285},  {15, 1311}, {16, 1279},
               {17, 1283}, {18, 1310}, {19, 1347}, {30, 1369}, {31, 1370}};
  for (const auto& c : cases) {
    form_.reset();
    CDSpecialDays::DeleteInstance();
    CDSpecialWeeks::DeleteInstance();
    Open();
    Type(c.startId, QStringLiteral("1/4/2012"));
    // The end dates have consecutive ids, 2523 for period 0 up to 2554 for period 31, whereas the
    // start ids jump and have to be listed.
    Type(2523 + c.period, QStringLiteral("9/4/2012"));
    ASSERT_TRUE(form_->SaveFrmData()) << c.period << " " << Errors().toStdString();
    for (int period = 0; period < CVSpecialWeeks::kPeriods; ++period) {
      EXPECT_EQ(Weeks().GetDate(period), period == c.period ? "1/4/2012" : "") << c.period;
      EXPECT_EQ(Weeks().GetDate2(period), period == c.period ? "9/4/2012" : "") << c.period;
    }
    EXPECT_TRUE(form_->IsDataChanged());
  }
}

TEST_F(SpecialWeeksTest, OlderFirmwareDisablesTheDatesAndAFacilityOffStoresNothing) {
  general_->SetConType(QStringLiteral("KX512 ISS 8"));
  Open();
  EXPECT_FALSE(Edit(CVSpecialWeeks::StartId(31))->isEnabled());
  EXPECT_FALSE(Edit(CVSpecialWeeks::EndId(31))->isEnabled());
  general_->SetConType(QStringLiteral("KX512 ISS 9"));
  site_->SetHolidayClockReqd(0);
  Open();
  // A start without an end would be refused with the facility on, so the passing save also shows
  // that nothing was checked.
  Type(CVSpecialWeeks::StartId(0), QStringLiteral("1/4/2012"));
  EXPECT_TRUE(form_->SaveFrmData());
  EXPECT_TRUE(Ui().WasShown(kHolidayClockNotEnabled));
  EXPECT_EQ(Weeks().GetDate(0), "");
}

// Pictures of the two screens, for a person to look at when JV_SCREENSHOT_DIR names a folder.
TEST_F(SpecialDaysTest, Screenshot) {
  const QString path = ScreenshotPath(QStringLiteral("SpecialDays.png"));
  if (path.isEmpty()) GTEST_SKIP() << "JV_SCREENSHOT_DIR not set";
  Days().SetDate(0, QStringLiteral("25/12/xxxx"));
  Days().SetDayType(0, 3);
  Days().SetDate(17, QStringLiteral("1/1/2012"));
  Days().SetDayType(17, 4);
  area_->resize(1000, 600);
  nav_->SetCurrentScreen(CVSpecialDays::kFormType);
  area_->show();
  Open().show();
  // Lets the pending show, layout and paint events run before the picture is taken.
  QApplication::processEvents();
  ASSERT_TRUE(area_->grab().save(path));
}

TEST_F(SpecialWeeksTest, Screenshot) {
  const QString path = ScreenshotPath(QStringLiteral("SpecialWeeks.png"));
  if (path.isEmpty()) GTEST_SKIP() << "JV_SCREENSHOT_DIR not set";
  Weeks().SetDate(0, QStringLiteral("24/12/2010"));
  Weeks().SetDate2(0, QStringLiteral("02/01/2011"));
  area_->resize(700, 600);
  nav_->SetCurrentScreen(CVSpecialWeeks::kFormType);
  area_->show();
  Open().show();
  QApplication::processEvents();
  ASSERT_TRUE(area_->grab().save(path));
}

}  // namespace
