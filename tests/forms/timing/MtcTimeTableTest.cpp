/*
 * Checks the paged screen that edits the MTC time table. Tests seed the CDMtc singleton and the
 * firmware issue, open the screen, type into the edits of a row and save, then compare the stored
 * entries and the error text. A page shows 16 rows, so row r of page p is entry p * 16 + r.
 * Changing pages keeps the typed text in the form, and only a save checks it and moves it to the
 * singleton. The last tests cover printing, the facility switched off and an unchanged save.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>
#include <QTemporaryDir>
#include <memory>
#include <string>

#include "datamodel/JyxDoc.h"
#include "facilities/Mtc.h"
#include "forms/FormTestSupport.h"
#include "forms/timing/MtcTimeTable.h"
#include "forms/timing/PrintCurrentScreen.h"
#include "foundation/TextFormat.h"
#include "support/ScriptedUiServices.h"
#include "support/TestFiles.h"

namespace {

constexpr int kMtcNotEnabled = 41800;
// Pieces of an error block, each ending in a blank so that they can be strung together. The screen
// puts the day type text first, then time, function and plan; a description follows the time. The
// expected strings must be joined in that order, as they are compared whole.
const QString kSpecialDayType = QStringLiteral("Invalid Special Day Type ");
const QString kOutOfRange = QStringLiteral("Day Type out of range for Firmware Issue selected. ");
const QString kNoWeekday =
    QStringLiteral("Day Type used does not have a day(s) of week defined in the MTC - Day Type screen ");
const QString kTime = QStringLiteral("Time. ");
const QString kDescription = QStringLiteral("Description. ");
const QString kFunction = QStringLiteral("Function Number. ");
const QString kPlan = QStringLiteral("Plan/Parameter. ");

// The block an invalid entry adds to the error text.
QString Block(int entry, const QString& fields) {
  return FormatText(LoadText(40300), {entry}) + fields + QStringLiteral("\r\n");
}

class MtcTimeTableTest : public ConfigurationTest {
 protected:
  void SetUp() override {
    doc_.CloseSource();
    ConfigurationTest::SetUp();
    area_->resize(1100, 700);
    site_->SetMTCReqd(1);
    // Which day types and plans are valid depends on the firmware issue, so it is fixed here.
    // Tests that set no issue of their own run under issue 12.
    general_->SetConType(QStringLiteral("KX512 ISS 12"));
    Ui().ClearRecord();
  }
  void TearDown() override {
    form_.reset();
    doc_.CloseSource();
    ConfigurationTest::TearDown();
  }
  // Builds a new screen from what is stored at this moment. Text typed into the previous screen
  // and not saved is lost, which some tests rely on.
  CVMtcTimeTable& Open() {
    form_.reset();
    form_.reset(dynamic_cast<CVMtcTimeTable*>(ScreenFactory::Create(CVMtcTimeTable::kFormType)));
    EXPECT_NE(form_, nullptr);
    form_->ShowForm(true, 1);
    return *form_;
  }
  QLineEdit* Edit(int id) { return qobject_cast<QLineEdit*>(form_->Control(id)); }
  // setText() replaces the whole text and emits textChanged but not textEdited, unlike typing by
  // hand.
  void Type(int id, const QString& text) { Edit(id)->setText(text); }
  // Fills row 0 of the page shown.
  void TypeRow(const char* dayType, const char* time, const char* function, const char* plan) {
    Type(CVMtcTimeTable::DayTypeId(0), QString::fromUtf8(dayType));
    Type(CVMtcTimeTable::TimeId(0), QString::fromUtf8(time));
    Type(CVMtcTimeTable::FunctionId(0), QString::fromUtf8(function));
    Type(CVMtcTimeTable::PlanId(0), QString::fromUtf8(plan));
  }
  // click() emits clicked() as a user's click does; setChecked() would not.
  void Page(int page) {
    qobject_cast<QRadioButton*>(form_->Control(CVMtcTimeTable::PageButtonId(page)))->click();
  }
  static CDMtc& Stored() { return *CDMtc::GetInstance(); }
  // Bit w of the mask becomes days[w]; a mask of 0 leaves the day type without a weekday.
  static void SetDays(int dayType, int mask) {
    int days[7];
    for (int w = 0; w < 7; ++w) days[w] = (mask >> w) & 1;
    Stored().SetDayTypeDays(static_cast<std::uint8_t>(dayType), &days[0], &days[1], &days[2], &days[3],
                            &days[4], &days[5], &days[6]);
  }
  // Starts as an empty entry, so a field that the getter does not fill compares as zero or empty.
  struct Entry {
    std::uint8_t dayType = 0;
    QString time;
    QString description;
    std::uint8_t function = 0;
    std::uint8_t plan = 0;
  };
  static Entry StoredEntry(int entry) {
    Entry e;
    Stored().GetTimeTableEntry(static_cast<std::uint8_t>(entry), &e.dayType, e.time, e.description,
                               &e.function, &e.plan);
    return e;
  }
  QString Errors() const { return form_->m_strErrorText; }

  CJyxDoc doc_;
  std::unique_ptr<CVMtcTimeTable> form_;
};

TEST_F(MtcTimeTableTest, EntriesAreCheckedFieldByFieldAndEachInvalidOneAddsItsBlock) {
  // Issue 8 takes day types up to 15. Issue 9 also takes 57, 100 to 115 and 200 to 215, but not
  // 116, 199 or 216. An empty box is refused, not read as 0. The weekday check needs a time: 115
  // passes without one and fails at 08:00. The plan's limit follows the function: 0 allows only
  // plan 0, function 1 goes up to 7 on issue 11 and 15 on issue 12, and 31 passes for function 2
  // while 32 fails for 4. With the unknown function 5, plan 3 is reported as well, but plan 0 is
  // not.
  const struct {
    const char* firmware;
    const char* dayType;
    const char* time;
    const char* function;
    const char* plan;
    QString fields;  // empty: valid and stored
  } cases[] = {
      {"KX512 ISS 12", "0", "", "0", "0", {}},
      {"KX512 ISS 12", "", "", "0", "0", kSpecialDayType},
      {"KX512 ISS 8", "", "", "0", "0", kOutOfRange},
      {"KX512 ISS 9", "57", "", "0", "0", {}},
      {"KX512 ISS 9", "100", "", "0", "0", {}},
      {"KX512 ISS 9", "115", "", "0", "0", {}},
      {"KX512 ISS 9", "200", "", "0", "0", {}},
      {"KX512 ISS 9", "215", "", "0", "0", {}},
      {"KX512 ISS 9", "116", "", "0", "0", kSpecialDayType},
      {"KX512 ISS 9", "199", "", "0", "0", kSpecialDayType},
      {"KX512 ISS 9", "216", "", "0", "0", kSpecialDayType},
      {"KX512 ISS 9", "-1", "", "0", "0", kSpecialDayType},
      {"KX512 ISS 9", "115", "08:00", "0", "0", kNoWeekday},  // day type 15 has no day
      {"KX512 ISS 9", "103", "08:00", "0", "0", kNoWeekday},
      {"KX512 ISS 9", "3", "08:00", "0", "0", {}},  // a special day type: no weekday check
      {"KX512 ISS 8", "16", "", "0", "0", kOutOfRange},
      {"KX512 ISS 8", "-1", "", "0", "0", kOutOfRange},
      {"KX512 ISS 8", "15", "", "0", "0", {}},
      {"KX512 ISS 8", "3", "", "0", "0", {}},
      {"KX512 ISS 8", "3", "08:00", "0", "0", kNoWeekday},
      {"KX512 ISS 12", "0", "", "1", "8", {}},
      {"KX512 ISS 12", "0", "", "1", "15", {}},
      {"KX512 ISS 12", "0", "", "1", "16", kPlan},
      {"KX512 ISS 11", "0", "", "1", "8", kPlan},
      {"KX512 ISS 11", "0", "", "1", "7", {}},
      {"KX512 ISS 12", "0", "", "0", "1", kPlan},
      {"KX512 ISS 12", "0", "", "2", "31", {}},
      {"KX512 ISS 12", "0", "", "4", "32", kPlan},
      {"KX512 ISS 12", "0", "", "3", "-1", kPlan},
      {"KX512 ISS 12", "0", "", "5", "0", kFunction},
      {"KX512 ISS 12", "0", "", "5", "3", kFunction + kPlan},
      {"KX512 ISS 12", "0", "", "-1", "0", kFunction},
      {"KX512 ISS 12", "0", "", "", "0", kFunction},
      {"KX512 ISS 12", "0", "25:00", "0", "0", kTime},
      {"KX512 ISS 8", "16", "25:00", "5", "3", kOutOfRange + kTime + kFunction + kPlan},
  };
  for (const auto& c : cases) {
    form_.reset();
    // Each case starts from an empty table; otherwise an entry stored by an earlier valid case
    // would spoil the check that a refused one leaves 0.
    CDMtc::DeleteInstance();
    general_->SetConType(QString::fromUtf8(c.firmware));
    // Day type 3 has no weekday, so at 08:00 both 3 on issue 8 and 103 on issue 9 are refused. On
    // issue 9 a plain 3 passes with the same time.
    SetDays(3, 0);
    Open();
    TypeRow(c.dayType, c.time, c.function, c.plan);
    const std::string label =
        std::string(c.firmware) + " d" + c.dayType + " t" + c.time + " f" + c.function + " p" + c.plan;
    EXPECT_EQ(form_->SaveFrmData(), c.fields.isEmpty()) << label;
    if (c.fields.isEmpty()) {
      EXPECT_EQ(Errors(), LoadText(40404)) << label;
      // The day type is kept in one byte. The largest one accepted here, 215, fits, so the mask
      // does not alter an expected value.
      EXPECT_EQ(StoredEntry(0).dayType, QString::fromUtf8(c.dayType).toInt() & 0xFF) << label;
      EXPECT_EQ(StoredEntry(0).plan, QString::fromUtf8(c.plan).toInt()) << label;
    } else {
      EXPECT_EQ(Errors(), LoadText(40310) + Block(0, c.fields)) << label;
      EXPECT_EQ(StoredEntry(0).dayType, 0) << label;
      EXPECT_FALSE(form_->IsDataChanged());
    }
  }
}

TEST_F(MtcTimeTableTest, WithoutAGeneralConfigurationTheDayTypeIsNotChecked) {
  // An empty day type is refused on issues 8 and 12 in the table above. Without the configuration
  // there is no firmware issue to judge it by, and the same input is saved.
  CDConfigGeneral::DeleteInstance();
  Open();
  Type(CVMtcTimeTable::DayTypeId(0), QString());
  EXPECT_TRUE(form_->SaveFrmData());
}

TEST_F(MtcTimeTableTest, TimesAreStoredOnTheTwentyFourHourClockInEveryLocale) {
  // Hours and minutes are both needed, parted by a colon or a blank; seconds may be left out and
  // become 00. A lone "7" and the twelve-hour "1:30 PM" are refused, even under en_US, where that
  // form is usual.
  const struct {
    const char* typed;
    const char* stored;  // null: "Time. "
  } cases[] = {{"7 30", "07:30:00"}, {"13:05", "13:05:00"}, {"23:59:59", "23:59:59"},
               {"25:00", nullptr},   {"1:30 PM", nullptr},  {"7", nullptr}};
  for (const char* locale : {"en_GB", "en_US", "de_DE"}) {
    // Set before Open(), so that the screen is built and the time read under this locale.
    QLocale::setDefault(QLocale(QString::fromLatin1(locale)));
    for (const auto& c : cases) {
      form_.reset();
      CDMtc::DeleteInstance();
      Open();
      Type(CVMtcTimeTable::TimeId(0), QString::fromUtf8(c.typed));
      EXPECT_EQ(form_->SaveFrmData(), c.stored != nullptr) << locale << " " << c.typed;
      if (c.stored) {
        EXPECT_EQ(StoredEntry(0).time, QString::fromUtf8(c.stored)) << locale << " " << c.typed;
        // A successful save also rewrites the edit: "7 30" now reads "07:30:00".
        EXPECT_EQ(Edit(CVMtcTimeTable::TimeId(0))->text(), QString::fromUtf8(c.stored));
      } else {
        EXPECT_EQ(Errors(), LoadText(40310) + Block(0, kTime)) << locale << " " << c.typed;
      }
    }
  }
}

TEST_F(MtcTimeTableTest, ADescriptionTheFileCannotHoldIsNamedAfterTheTime) {
  // A line break, the text **EOO and control character 7 are each refused, while the comma and the
  // tab further down pass.
  for (const char* description : {"one\ntwo", "end**EOO", "bell\x07"}) {
    form_.reset();
    CDMtc::DeleteInstance();
    Open();
    // The bad time in the same row makes two errors, which shows their order in the block.
    Type(CVMtcTimeTable::TimeId(3), QStringLiteral("99:00"));
    Type(CVMtcTimeTable::DescriptionId(3), QString::fromUtf8(description));
    EXPECT_FALSE(form_->SaveFrmData()) << description;
    EXPECT_EQ(Errors(), LoadText(40310) + Block(3, kTime + kDescription)) << description;
  }
  // Opening again drops the refused 99:00, which was not stored. Left in its box, it would make
  // the next save fail too.
  Open();
  Type(CVMtcTimeTable::DescriptionId(3), QStringLiteral("School, term\ttime"));
  EXPECT_TRUE(form_->SaveFrmData());
  EXPECT_EQ(StoredEntry(3).description, "School, term\ttime");
}

TEST_F(MtcTimeTableTest, AValueTypedInARowsEditsLandsInThatRowsEntry) {
  // Ids do not run evenly with the rows. Day type ids go up by 5 from row 2 (1095 + 13 * 5 = 1160
  // for row 15), but row 1 has 1165, after all of them. Number ids rise by 14 over the 13 rows
  // from 2 to 15. Code must therefore ask these functions and not count from row 0.
  EXPECT_EQ(CVMtcTimeTable::DayTypeId(0), 1090);
  EXPECT_EQ(CVMtcTimeTable::DayTypeId(1), 1165);
  EXPECT_EQ(CVMtcTimeTable::DayTypeId(2), 1095);
  EXPECT_EQ(CVMtcTimeTable::DayTypeId(15), 1160);
  EXPECT_EQ(CVMtcTimeTable::NumberId(0), 1172);
  EXPECT_EQ(CVMtcTimeTable::NumberId(2), 1176);
  EXPECT_EQ(CVMtcTimeTable::NumberId(15), 1190);
  for (int page : {0, 2}) {
    for (int row : {0, 1, 2, 9, 15}) {
      form_.reset();
      CDMtc::DeleteInstance();
      SetDays(4, CDMtc::kMonday);
      Open();
      if (page != 0) Page(page);
      // Page 2, row 9 gives 2 * 16 + 9 = 41.
      const int entry = page * CVMtcTimeTable::kRows + row;
      EXPECT_EQ(Edit(CVMtcTimeTable::NumberId(row))->text(), QString::number(entry));
      Type(CVMtcTimeTable::DayTypeId(row), QStringLiteral("4"));
      Type(CVMtcTimeTable::TimeId(row), QStringLiteral("6:15"));
      Type(CVMtcTimeTable::DescriptionId(row), QStringLiteral("Early"));
      Type(CVMtcTimeTable::FunctionId(row), QStringLiteral("3"));
      Type(CVMtcTimeTable::PlanId(row), QStringLiteral("17"));
      ASSERT_TRUE(form_->SaveFrmData()) << page << " " << row << " " << Errors().toStdString();
      // Goes through the whole table, so a value that also lands in a second entry is caught, not
      // just one that misses its own.
      for (int other = 0; other < CVMtcTimeTable::kEntries; ++other) {
        const Entry e = StoredEntry(other);
        const bool typed = other == entry;
        EXPECT_EQ(e.dayType, typed ? 4 : 0) << entry << " " << other;
        EXPECT_EQ(e.time, typed ? "06:15:00" : "") << entry << " " << other;
        EXPECT_EQ(e.description, typed ? "Early" : "") << entry << " " << other;
        EXPECT_EQ(e.function, typed ? 3 : 0) << entry << " " << other;
        EXPECT_EQ(e.plan, typed ? 17 : 0) << entry << " " << other;
      }
    }
  }
}

TEST_F(MtcTimeTableTest, ChangingPagesKeepsWhatWasTypedWithoutChecking) {
  Open();
  // Time, function and plan are all invalid, yet leaving the page raises no error.
  TypeRow("0", "25:00", "9", "9");
  Page(1);
  EXPECT_EQ(form_->CurrentPage(), 1);
  EXPECT_EQ(Edit(CVMtcTimeTable::NumberId(0))->text(), "16");
  EXPECT_EQ(Errors(), LoadText(40404));
  // Row 1 of page 1 is entry 17.
  Type(CVMtcTimeTable::TimeId(1), QStringLiteral("8 00"));
  Page(0);
  EXPECT_EQ(Edit(CVMtcTimeTable::TimeId(0))->text(), "25:00");
  EXPECT_EQ(Edit(CVMtcTimeTable::FunctionId(0))->text(), "9");
  // The text kept for page 0 is checked now, and all three fields are reported.
  EXPECT_FALSE(form_->SaveFrmData());
  EXPECT_EQ(Errors(), LoadText(40310) + Block(0, kTime + kFunction + kPlan));
  TypeRow("0", "", "0", "0");
  // Saving from page 0 also stores what was typed on page 1, in its full form 08:00:00.
  EXPECT_TRUE(form_->SaveFrmData());
  EXPECT_EQ(StoredEntry(17).time, "08:00:00");
}

TEST_F(MtcTimeTableTest, APageWithABoxThatHoldsNoNumberIsNotLeft) {
  Open();
  // Too large for a 32-bit int, whose limit is 2147483647, so the box yields no number at all. The
  // plan 9 above was merely invalid and did not hold the page.
  Type(CVMtcTimeTable::PlanId(4), QStringLiteral("99999999999"));
  Page(3);
  EXPECT_EQ(form_->CurrentPage(), 0);
  // The click had already moved the radio button to page 3; the screen has to set it back to match
  // the page still shown.
  EXPECT_TRUE(qobject_cast<QRadioButton*>(form_->Control(CVMtcTimeTable::kPage0Id))->isChecked());
  EXPECT_EQ(Edit(CVMtcTimeTable::PlanId(4))->text(), "99999999999");
  EXPECT_TRUE(Errors().contains(LoadText(40118)));
}

TEST_F(MtcTimeTableTest, RequiredDataOnlyPrintsOnlyThePagesWithTimedEntries) {
  // Entries 40 to 45 are rows 8 to 13 of page 2, so a single page has timed entries.
  for (int entry = 40; entry <= 45; ++entry) {
    const std::uint8_t code = 0;
    ASSERT_TRUE(Stored().SetTimeTableEntry(static_cast<std::uint8_t>(entry), &code,
                                           QStringLiteral("10:00:00"), QStringLiteral("Entry %1").arg(entry),
                                           &code, &code));
  }
  Open();
  // The result tells the printer what to do with a page: 2 prints it, 1 skips it and 0 says that
  // there are no more pages. Without the restriction the empty page 1 gives 2 as well.
  EXPECT_EQ(form_->PreparePrintPage(0, true), 1);
  EXPECT_EQ(form_->PreparePrintPage(1, true), 1);
  EXPECT_EQ(form_->PreparePrintPage(2, true), 2);
  EXPECT_EQ(form_->PreparePrintPage(3, true), 1);
  EXPECT_EQ(form_->PreparePrintPage(4, true), 0);
  EXPECT_EQ(form_->PreparePrintPage(1, false), 2);

  // PrintCurrentScreen() prints the navigator's current screen, not form_, so the navigator must
  // be set first.
  nav_->SetCurrentScreen(CVMtcTimeTable::kFormType);
  QTemporaryDir folder;
  const QString pdf = folder.filePath(QStringLiteral("job.pdf"));
  const QStringList required = PrintCurrentScreen(pdf, true);
  // An assertion that ends the test, because required[0] is read next.
  ASSERT_EQ(required.size(), 1);
  EXPECT_TRUE(required[0].contains(QStringLiteral("Entry 40"))) << required[0].toStdString();
  // Unrestricted, all four pages come out, the three without entries included.
  EXPECT_EQ(PrintCurrentScreen(pdf, false).size(), 4);
}

TEST_F(MtcTimeTableTest, WithTheMasterTimeClockOffNothingIsCheckedOrStored) {
  site_->SetMTCReqd(0);
  Open();
  TypeRow("0", "25:00", "0", "0");
  Type(CVMtcTimeTable::DescriptionId(1), QStringLiteral("Lost"));
  EXPECT_TRUE(form_->SaveFrmData());
  EXPECT_TRUE(Ui().WasShown(kMtcNotEnabled));
  // Only the heading, with no block after it: the 25:00 was not checked.
  EXPECT_EQ(Errors(), LoadText(40310));
  EXPECT_EQ(StoredEntry(1).description, "");
  EXPECT_FALSE(form_->IsDataChanged());
}

TEST_F(MtcTimeTableTest, AnUnchangedSaveLeavesTheChangedFlagClear) {
  // The stored entry has to be valid as it stands, or the save would be refused and say nothing
  // about the flag.
  SetDays(2, CDMtc::kFriday);
  const std::uint8_t dayType = 2;
  const std::uint8_t function = 2;
  const std::uint8_t plan = 5;
  ASSERT_TRUE(Stored().SetTimeTableEntry(7, &dayType, QStringLiteral("18:30:00"), QStringLiteral("Evening"),
                                         &function, &plan));
  Open();
  EXPECT_EQ(Edit(CVMtcTimeTable::TimeId(7))->text(), "18:30:00");
  EXPECT_TRUE(form_->SaveFrmData());
  EXPECT_FALSE(form_->IsDataChanged());
}

// A picture of the screen on its third page, for a person to look at when JV_SCREENSHOT_DIR names a folder.
TEST_F(MtcTimeTableTest, Screenshot) {
  const QString path = ScreenshotPath(QStringLiteral("MtcTimeTable.png"));
  if (path.isEmpty()) GTEST_SKIP() << "JV_SCREENSHOT_DIR not set";
  const std::uint8_t dayType = 1;
  const std::uint8_t function = 1;
  const std::uint8_t plan = 3;
  // Entry 32 is 2 * 16 + 0, the first row of the page chosen below.
  ASSERT_TRUE(Stored().SetTimeTableEntry(32, &dayType, QStringLiteral("07:30:00"),
                                         QStringLiteral("Morning peak"), &function, &plan));
  nav_->SetCurrentScreen(CVMtcTimeTable::kFormType);
  area_->show();
  Open().show();
  Page(2);
  QApplication::processEvents();
  ASSERT_TRUE(area_->grab().save(path));
}

}  // namespace
