/*
 * Takes three configuration sections through the same cycle: values are set on the object and
 * saved as text, the object is deleted, and a new one loads that text and must save it again
 * unchanged. The objects are singletons, so values would pass from one test to the next if the
 * fixture did not delete them before and after. Save's text starts with the section header while
 * Load takes what follows it, so Body sits between the two. Other tests feed in foreign lines,
 * lists of other lengths, indexes past the end and texts that would damage the format.
 */
#include <gtest/gtest.h>

#include "facilities/SpecialDays.h"
#include "facilities/SpecialWeeks.h"
#include "facilities/TimeSwitchParams.h"
#include "foundation/DebugFlags.h"
#include "support/ScriptedUiServices.h"
#include "support/SectionText.h"

// The special days and weeks of the holiday clock, sections "[SpecialDays]"
// and "[SpecialWeeks]", and the time switch events and parameters, section
// "[TimeSwitchParams]".
namespace {

using SectionRoundTrip::Crc;
using SectionRoundTrip::Load;
using SectionRoundTrip::Save;

// Deleting in SetUp as well as in TearDown gives a test new objects even if earlier code in the
// same process left some behind. The debug flags are static too, and one test below turns them on,
// so TearDown puts them back to 0.
class HolidayClockTest : public ::testing::Test {
 protected:
  void SetUp() override { Release(); }
  void TearDown() override {
    Release();
    DebugFlags::Set(0);
  }
  static void Release() {
    CDSpecialDays::DeleteInstance();
    CDSpecialWeeks::DeleteInstance();
    CDTimeSwitchParams::DeleteInstance();
  }
  // After DeleteInstance the next GetInstance makes a new object, so these accessors are called
  // anew at each use. A reference kept across a deletion would still mean the old object.
  static CDSpecialDays& Days() { return *CDSpecialDays::GetInstance(); }
  static CDSpecialWeeks& Weeks() { return *CDSpecialWeeks::GetInstance(); }
  static CDTimeSwitchParams& Switches() { return *CDTimeSwitchParams::GetInstance(); }
};

// Without a line break indexOf gives -1, and mid(0) then returns the whole text.
QString Body(const QString& text) { return text.mid(text.indexOf(u'\n') + 1); }

QString NewSwitchesText() {
  QString text =
      QStringLiteral("[TimeSwitchParams]\nEventTypeNums:") + QStringLiteral(" 15,").repeated(32) + u'\n';
  for (int n = 0; n < 32; ++n) text += QStringLiteral("Event%1:\n").arg(n);
  text += QStringLiteral("**SOA\n");
  for (int n = 0; n < 32; ++n)
    text += QStringLiteral("ROW%1:").arg(n) + QStringLiteral(" 0,").repeated(32) + u'\n';
  return text + QStringLiteral("**EOA\n**EOO\n");
}

TEST_F(HolidayClockTest, NewObjectsSaveTheirDefaults) {
  const QString days = QStringLiteral("[SpecialDays]\nDay Types:") + QStringLiteral(" 255,").repeated(64) +
                       QStringLiteral("\nDates:") + QStringLiteral(",").repeated(64) +
                       QStringLiteral("\n**EOO\n");
  const QString weeks = QStringLiteral("[SpecialWeeks]\nStart Dates:") + QStringLiteral(",").repeated(32) +
                        QStringLiteral("\nEnd Dates:") + QStringLiteral(",").repeated(32) +
                        QStringLiteral("\n**EOO\n");
  struct Case {
    CDConfigItem* item;
    QString text;
    int crc;
  };
  // 1536 is 6 * 256, so the default checksum of the switches is 0 in a byte as well. The pointers
  // stay valid because nothing in the loop deletes an instance.
  const Case cases[] = {
      {&Days(), days, 0}, {&Weeks(), weeks, 0}, {&Switches(), NewSwitchesText(), 1536 % 256}};
  for (const Case& c : cases) {
    EXPECT_EQ(Save(*c.item), c.text);
    EXPECT_EQ(Crc(*c.item), c.crc);
    ASSERT_EQ(Load(*c.item, Body(c.text)), 0);
    EXPECT_EQ(Save(*c.item), c.text);
  }
}

TEST_F(HolidayClockTest, SettingsRoundTripAndCountWhereSet) {
  ASSERT_EQ(Days().SetDayType(0, 7), 0);
  ASSERT_EQ(Days().SetDate(0, QStringLiteral("25/12/xx")), 0);
  ASSERT_EQ(Days().SetDate(63, QStringLiteral("1/1/27")), 0);
  const QString days = Save(Days());
  EXPECT_TRUE(days.contains(QStringLiteral("Day Types: 7, 255,")));
  // Entry 0 brings its own comma, entries 1 to 62 are empty and add 62 more, and entry 63 ends the
  // list.
  EXPECT_TRUE(days.contains(QStringLiteral("Dates:25/12/xx,") + QStringLiteral(",").repeated(62) +
                            QStringLiteral("1/1/27,\n")));
  // A text counts as its length plus its character codes: "1/1/27" gives 6 + 297 = 303. An empty
  // text gives 0, which is why unset dates leave the checksum alone.
  auto textSum = [](const QString& t) {
    int sum = int(t.size());
    for (QChar c : t) sum += c.unicode();
    return sum;
  };
  // The 8 is day type 7 plus one. An untouched 255 plus one is 256, which changes nothing in a
  // byte. The total is 8 + 544 + 303 = 855, so the checksum is 87.
  EXPECT_EQ(Crc(Days()),
            std::uint8_t(8 + textSum(QStringLiteral("25/12/xx")) + textSum(QStringLiteral("1/1/27"))));
  CDSpecialDays::DeleteInstance();
  ASSERT_EQ(Load(Days(), Body(days)), 0);
  EXPECT_EQ(Save(Days()), days);

  ASSERT_EQ(Weeks().SetDate(2, QStringLiteral("01/08/27")), 0);
  ASSERT_EQ(Weeks().SetDate2(2, QStringLiteral("31/08/27")), 0);
  const QString weeks = Save(Weeks());
  EXPECT_EQ(Crc(Weeks()),
            std::uint8_t(textSum(QStringLiteral("01/08/27")) + textSum(QStringLiteral("31/08/27"))));
  CDSpecialWeeks::DeleteInstance();
  ASSERT_EQ(Load(Weeks(), Body(weeks)), 0);
  EXPECT_EQ(Weeks().GetDate2(2), QStringLiteral("31/08/27"));
  EXPECT_EQ(Save(Weeks()), weeks);

  ASSERT_EQ(Switches().SetEventType(3, 2), 0);
  ASSERT_EQ(Switches().SetEvent(3, QStringLiteral("a:b,c")), 0);
  Switches().SetAt(3, 31, 1);
  const QString switches = Save(Switches());
  EXPECT_TRUE(switches.contains(QStringLiteral("\nEvent3:a:b,c\n")));
  // From the default sum of 1536, type 2 in place of 15 takes off 13, the event name adds 401 and
  // the switch set to 1 adds 1. That makes 1925, or 133 in a byte.
  EXPECT_EQ(Crc(Switches()), std::uint8_t(1536 + (2 - 15) + textSum(QStringLiteral("a:b,c")) + 1));
  CDTimeSwitchParams::DeleteInstance();
  ASSERT_EQ(Load(Switches(), Body(switches)), 0);
  EXPECT_EQ(Switches().GetEvent(3), QStringLiteral("a:b,c"));
  EXPECT_EQ(Switches().GetAt(3, 31), 1);
  EXPECT_EQ(Save(Switches()), switches);
}

TEST_F(HolidayClockTest, AnUnmatchedLineCountsAsAnErrorInTheCalendarOnly) {
  struct Case {
    CDConfigItem* item;
    const char* body;
    int result;
    const char* prefix;
  };
  // The foreign line stands first, so the value after it also shows that reading goes on past a
  // line that matches nothing.
  const Case cases[] = {
      {&Days(), "Colour:red\nDay Types: 3,\n**EOO\n", 1, "CDSpecialDays::"},
      {&Weeks(), "Colour:red\nStart Dates:1/1/27,\n**EOO\n", 1, "CDSpecialWeeks::"},
      {&Switches(), "Colour:red\nEventTypeNums: 3,\n**EOO\n", 0, "CDTimeSwitchParams::"},
  };
  for (const Case& c : cases) {
    // Keeps any messages of the previous case, including those of its cut-off load, out of the
    // count of one.
    Ui().ClearRecord();
    EXPECT_EQ(Load(*c.item, QLatin1String(c.body)), c.result) << c.prefix;
    EXPECT_EQ(Ui().Messages().size(), 1u) << c.prefix;
    EXPECT_TRUE(Ui().WasShownText(QLatin1String(c.prefix))) << c.prefix;
    EXPECT_EQ(Load(*c.item, QStringLiteral("Day Types: 3,\n")), 1) << c.prefix;  // cut off
  }
  // The cut-off text holds no key of the weeks or the switches, so their values come from the
  // first load and have outlived the failed one.
  EXPECT_EQ(Days().GetDayType(0), 3);
  EXPECT_EQ(Weeks().GetDate(0), QStringLiteral("1/1/27"));
  EXPECT_EQ(Switches().GetEventType(0), 3);
}

// The array keeps its 64 entries whatever the list holds: of the numbers 0 to 69 the last six are
// dropped, and dates after the third stay empty.
TEST_F(HolidayClockTest, ListsOfOtherLengths) {
  QString seventy = QStringLiteral("Day Types:");
  for (int n = 0; n < 70; ++n) seventy += QStringLiteral(" %1,").arg(n);
  ASSERT_EQ(Load(Days(), seventy + QStringLiteral("\nDates:a,b,c,\n**EOO\n")), 0);
  EXPECT_EQ(Days().m_dayTypes.size(), 64u);
  EXPECT_EQ(Days().GetDayType(63), 63);
  EXPECT_EQ(Days().GetDate(2), QStringLiteral("c"));
  EXPECT_EQ(Days().GetDate(3), QString());
}

TEST_F(HolidayClockTest, IndexesOutsideTheArraysAreRefused) {
  DebugFlags::Set(1);
  // A refused number getter returns 1, which cannot be mistaken for the defaults 255 and 15 here.
  // The upper bound in the message is the array size less one.
  EXPECT_EQ(Days().GetDayType(64), 1);
  EXPECT_TRUE(
      Ui().WasShownText(QStringLiteral("CDSpecialDays::GetDayType \nis outside of current array bounds \n, "
                                       "Index 64  Upper Bound 63")));
  EXPECT_EQ(Days().GetDate(-1), QString());
  EXPECT_EQ(Days().SetDayType(64, 1), 1);
  EXPECT_EQ(Days().SetDate(64, QStringLiteral("1/1/27")), 1);
  EXPECT_EQ(Weeks().GetDate2(32), QString());
  EXPECT_EQ(Weeks().GetDate(32), QString());
  EXPECT_EQ(Weeks().SetDate(32, QStringLiteral("1/1/27")), 1);
  EXPECT_EQ(Weeks().SetDate2(-1, QStringLiteral("1/1/27")), 1);
  EXPECT_EQ(Switches().GetEventType(32), 1);
  EXPECT_EQ(Switches().GetEvent(32), QString());
  EXPECT_EQ(Switches().SetEventType(32, 1), 1);
  EXPECT_EQ(Switches().SetEvent(32, QStringLiteral("x")), 1);
  EXPECT_TRUE(
      Ui().WasShownText(QStringLiteral("CDTimeSwitchParams::SetEvent \n is outside of current array bounds "
                                       "\n, Index 32  Upper Bound 31")));
}

TEST_F(HolidayClockTest, TextsThatWouldBreakTheSectionAreRefused) {
  struct Case {
    const char* text;
    bool date;   // refused as a date (a list item)
    bool event;  // refused as an event name (a one-line text)
  };
  // A date shares its line with other dates, so a comma or tab is refused there, while an event
  // name has its line to itself and may hold both. A colon is accepted in either, even though it
  // also ends the key.
  const Case cases[] = {
      {"1,2", true, false},    {"a\nb", true, true},  {"**EOO", true, true},
      {"x**EOOx", true, true}, {"a\tb", true, false}, {"a:b", false, false},
  };
  for (const Case& c : cases) {
    const QString text = QLatin1String(c.text);
    EXPECT_EQ(Days().SetDate(1, text), c.date ? 1 : 0) << c.text;
    EXPECT_EQ(Weeks().SetDate(1, text), c.date ? 1 : 0) << c.text;
    EXPECT_EQ(Weeks().SetDate2(1, text), c.date ? 1 : 0) << c.text;
    EXPECT_EQ(Switches().SetEvent(1, text), c.event ? 1 : 0) << c.text;
    // The single setters return 0 for success, but the whole-array setters return true, hence the
    // negation. One bad text is enough to refuse the list. It stands at index 1 in both calls, so
    // the checks below cover both.
    EXPECT_EQ(Days().SetDates({QStringLiteral("ok"), text}), !c.date) << c.text;
    EXPECT_EQ(Switches().SetEvents({QStringLiteral("ok"), text}), !c.event) << c.text;
    if (c.date) {
      EXPECT_NE(Days().GetDate(1), text) << c.text;
    }
    if (c.event) {
      EXPECT_NE(Switches().GetEvent(1), text) << c.text;
    }
  }
}

TEST_F(HolidayClockTest, WholeArraysCopyWhatFits) {
  // Parentheses make 70 copies of 4, while the braces further down make the two elements 1 and 2.
  // Entries beyond a short array keep their old values, so event type 2 is still 15.
  Days().SetDayTypes(ByteArray(70, 4));
  EXPECT_EQ(Days().m_dayTypes, ByteArray(64, 4));
  Switches().SetEventTypes(ByteArray{1, 2});
  EXPECT_EQ(Switches().GetEventType(1), 2);
  EXPECT_EQ(Switches().GetEventType(2), 15);
  ASSERT_TRUE(Weeks().SetDates2({QStringLiteral("a"), QStringLiteral("b")}));
  EXPECT_EQ(Weeks().GetDate2(1), QStringLiteral("b"));
  EXPECT_EQ(Weeks().m_endDates.size(), 32);
}

}  // namespace
