/*
 * Checks a clock object that keeps sixteen day types and sixty-four timetable entries, by changing
 * it through its accessors or by loading section text, then comparing the saved text, the checksum
 * or the stored members. The clock is a singleton, so the fixture deletes it around each test and
 * the next access makes a new one. The text of an untouched clock serves as the reference: a
 * refused call or an ignored line has to leave the save equal to it.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "datamodel/UnreadLines.h"
#include "facilities/Mtc.h"
#include "support/ScriptedUiServices.h"
#include "support/SectionText.h"

// The master time clock, section "[DMtc]".
namespace {

using SectionRoundTrip::Crc;
using SectionRoundTrip::Load;
using SectionRoundTrip::Save;

class MtcTest : public ::testing::Test {
 protected:
  void SetUp() override { CDMtc::DeleteInstance(); }
  void TearDown() override { CDMtc::DeleteInstance(); }
  static CDMtc& Mtc() { return *CDMtc::GetInstance(); }
};

// Builds the exact text expected of a new clock: sixteen day type lines, then three lines for each
// timetable entry, grouped by entry and not by key. The comparisons are on whole strings, so the
// order and the empty fields matter.
QString NewMtcText() {
  const int masks[] = {32, 64, 1, 2, 4, 8, 16, 127, 63, 31, 0, 0, 0, 0, 0, 0};
  QString text = QStringLiteral("[DMtc]\n");
  for (int n = 0; n < 16; ++n) text += QStringLiteral("DayType:%1,%2\n").arg(n).arg(masks[n]);
  for (int n = 0; n < 64; ++n)
    text += QStringLiteral("TimeTable:%1,0,0,0\nTimeTableTime:%1,\nTimeTableFunction:%1,\n").arg(n);
  return text + QStringLiteral("**EOO\n");
}

TEST_F(MtcTest, ANewClockSavesItsDefaultsAndAdds228) {
  EXPECT_EQ(Save(Mtc()), NewMtcText());
  EXPECT_EQ(Crc(Mtc()), 228);
  const QString text = NewMtcText();
  // Load takes the section's body, so the text is cut after its first line feed to drop the
  // "[DMtc]" header.
  ASSERT_EQ(Load(Mtc(), text.mid(text.indexOf(u'\n') + 1)), 0);
  EXPECT_EQ(Save(Mtc()), text);
}

// The controller's masks are the stored ones with the seven bits rotated: stored bits 5 and 6
// become bits 0 and 1, and bits 0 to 4 move up by two. Stored 32 gives 1, and 63 gives 124 + 1 =
// 125.
TEST_F(MtcTest, ControllerDayTypesStartOnSaturday) {
  EXPECT_EQ(Mtc().GetControllerDayTypes(),
            (ByteArray{1, 2, 4, 8, 16, 32, 64, 127, 125, 124, 0, 0, 0, 0, 0, 0}));
}

TEST_F(MtcTest, DayTypeDaysAreTheBitsOfTheMask) {
  const int yes = 1, no = 0, other = 7;
  // A flag counts as set when it is not zero, so the 7 sets its bit as the 1 does: 32 + 64 = 96.
  // The first flag is bit 0.
  Mtc().SetDayTypeDays(12, &no, &no, &no, &no, &no, &yes, &other);
  EXPECT_EQ(Mtc().m_dayTypes[12], 96);
  int days[7] = {};
  Mtc().GetDayTypeDays(8, &days[0], &days[1], &days[2], &days[3], &days[4], &days[5], &days[6]);
  EXPECT_EQ(std::vector<int>(days, days + 7), (std::vector<int>{1, 1, 1, 1, 1, 1, 0}));
}

TEST_F(MtcTest, AccessorsRefuseDayTypesAndEntriesOutOfRange) {
  int flag = 0;
  std::uint8_t byte = 0;
  QString time, description;
  EXPECT_THROW(Mtc().GetDayTypeDays(16, &flag, &flag, &flag, &flag, &flag, &flag, &flag),
               std::invalid_argument);
  EXPECT_THROW(Mtc().SetDayTypeDays(255, &flag, &flag, &flag, &flag, &flag, &flag, &flag),
               std::invalid_argument);
  EXPECT_THROW(Mtc().GetTimeTableEntry(64, &byte, time, description, &byte, &byte), std::invalid_argument);
  EXPECT_THROW(Mtc().SetTimeTableEntry(64, &byte, time, description, &byte, &byte), std::invalid_argument);
  EXPECT_EQ(Save(Mtc()), NewMtcText());
}

TEST_F(MtcTest, TimetableEntriesRoundTripAndMarkTheirDayTypeUsed) {
  const std::uint8_t dayType = 9, function = CDMtc::kIntroducePlan, plan = 3;
  EXPECT_FALSE(Mtc().IsDayTypeUsed(9));
  ASSERT_TRUE(Mtc().SetTimeTableEntry(5, &dayType, QStringLiteral("07:30:00"),
                                      QStringLiteral("Morning, DayType: peak"), &function, &plan));
  EXPECT_TRUE(Mtc().IsDayTypeUsed(9));
  QString text = Save(Mtc());
  // The description holds a comma and the text of another key. It must come back whole, so a
  // reader may split off the entry number at the first comma but must keep the rest as it is.
  EXPECT_TRUE(
      text.contains(QStringLiteral("TimeTable:5,9,1,3\nTimeTableTime:5,07:30:00\n"
                                   "TimeTableFunction:5,Morning, DayType: peak\n")));
  // The load has to fill a new clock; otherwise values left from the setter could hide a line that
  // was not read.
  CDMtc::DeleteInstance();
  ASSERT_EQ(Load(Mtc(), text.mid(text.indexOf(u'\n') + 1)), 0);
  EXPECT_EQ(Save(Mtc()), text);
  std::uint8_t d = 0, f = 0, p = 0;
  QString time, description;
  Mtc().GetTimeTableEntry(5, &d, time, description, &f, &p);
  EXPECT_EQ(d, 9);
  EXPECT_EQ(f, 1);
  EXPECT_EQ(p, 3);
  EXPECT_EQ(time, QStringLiteral("07:30:00"));
  EXPECT_EQ(description, QStringLiteral("Morning, DayType: peak"));
  // 228, the three bytes 9 + 1 + 3, "07:30:00" and the description.
  int expected = 228 + 13;
  for (const QString& t : {time, description}) {
    for (QChar c : t) expected += c.unicode();
    expected += int(t.size());
  }
  EXPECT_EQ(Crc(Mtc()), std::uint8_t(expected));
}

// Either text is refused when it holds a line break, a control character or the end marker, even
// in the middle. A refusal returns false, unlike a bad index, which throws, and stores nothing of
// the entry: day type 2 must not appear in the save either.
TEST_F(MtcTest, EntryTextsThatWouldBreakTheSectionAreRefused) {
  const std::uint8_t dayType = 2;
  const QString refused[] = {QStringLiteral("**EOO"), QStringLiteral("a\nb"), QStringLiteral("a\rb"),
                             QStringLiteral("x**EOOx"), QString(QChar(7))};
  for (const QString& text : refused) {
    EXPECT_FALSE(Mtc().SetTimeTableEntry(1, &dayType, text, QString(), nullptr, nullptr))
        << text.toStdString();
    EXPECT_FALSE(Mtc().SetTimeTableEntry(1, &dayType, QString(), text, nullptr, nullptr))
        << text.toStdString();
  }
  EXPECT_EQ(Save(Mtc()), NewMtcText());
}

TEST_F(MtcTest, LinesAreReadOnlyWhenTheyFitTheirKeyAndRange) {
  struct Case {
    const char* line;
    const char* saved;  // the line the save then writes, or null when nothing changed
  };
  // A day type line needs its mask, and a timetable line at least its day type. A mask of 200 is
  // kept although seven days need no more than 127. In the two text lines, commas and colons after
  // the first comma belong to the text.
  const Case cases[] = {
      {"DayType:16,5", nullptr},
      {"DayType:3,200", "DayType:3,200"},
      {"DayType:3", nullptr},
      {"xDayType:3,5", nullptr},
      {"TimeTable:64,1,2,3", nullptr},
      {"TimeTable:-1,1,2,3", nullptr},
      {"TimeTable:7", nullptr},
      {"TimeTable:7,4", "TimeTable:7,4,0,0"},
      {"TimeTable:7,4,2,6", "TimeTable:7,4,2,6"},
      {"TimeTableTime:7,12,30,00", "TimeTableTime:7,12,30,00"},
      {"TimeTableTime:64,12:00:00", nullptr},
      {"TimeTableFunction:63,a:b,c", "TimeTableFunction:63,a:b,c"},
      {"Colour:red", nullptr},
  };
  for (const Case& c : cases) {
    CDMtc::DeleteInstance();
    ASSERT_EQ(Load(Mtc(), QLatin1String(c.line) + QStringLiteral("\n**EOO\n")), 0) << c.line;
    const QString saved = Save(Mtc());
    // The line feeds on both sides make this a match of a whole line, so a longer line that merely
    // contains the text does not pass.
    if (c.saved)
      EXPECT_TRUE(saved.contains(u'\n' + QLatin1String(c.saved) + u'\n')) << c.line;
    else
      EXPECT_EQ(saved, NewMtcText()) << c.line;
  }
  EXPECT_TRUE(Ui().Messages().empty());
}

// A line whose place (the day type or the entry) is a whole number out of
// range is passed over as the clock has always passed it over, however large
// the number: it is no line the load could not read. A place that is no whole
// number is one, and the load names it.
TEST_F(MtcTest, APlaceOutOfRangeIsPassedOverAndOnlyAPlaceThatIsNoNumberIsUnread) {
  struct Case {
    const char* line;
    bool unread;
  };
  // Several places would land on a valid index if cut to a byte before the range check: 256 would
  // become entry 0. The check therefore has to see the full number. 99999999999 is beyond a 32-bit
  // int and counts as unread, like a place with letters or a decimal point.
  const Case cases[] = {
      {"DayType:16,5", false},
      {"DayType:300,5", false},
      {"DayType:-200,5", false},
      {"TimeTable:64,1,2,3", false},
      {"TimeTable:256,1,2,3", false},
      {"TimeTable:70000,1,2,3", false},
      {"TimeTableTime:256,12:00", false},
      {"TimeTableFunction:1000,Plan 2", false},
      {"DayType:x,5", true},
      {"TimeTable:2.5,1,2,3", true},
      {"TimeTableTime:7x,12:00", true},
      {"TimeTableFunction:99999999999,Plan 2", true},
  };
  for (const Case& c : cases) {
    CDMtc::DeleteInstance();
    UnreadLineLog log;
    {
      const UnreadLineLog::Scope recording(log);
      ASSERT_EQ(Load(Mtc(), QLatin1String(c.line) + QStringLiteral("\n**EOO\n")), 0) << c.line;
    }
    EXPECT_EQ(log.Lines().size(), c.unread ? 1u : 0u) << c.line;
    EXPECT_EQ(Save(Mtc()), NewMtcText()) << c.line;
  }
}

TEST_F(MtcTest, AShortTimetableLineKeepsTheFunctionAndPlan) {
  // The second line for entry 7 carries a day type alone, so 9 replaces 4 while function 2 and
  // plan 6 stay from the first line.
  ASSERT_EQ(Load(Mtc(), QStringLiteral("TimeTable:7,4,2,6\nTimeTable:7,9\n**EOO\n")), 0);
  EXPECT_EQ(Mtc().m_ttDayType[7], 9);
  EXPECT_EQ(Mtc().m_ttFunctionCode[7], 2);
  EXPECT_EQ(Mtc().m_ttPlanParameter[7], 6);
}

TEST_F(MtcTest, ASectionWithoutItsEndReadsOnToTheNextEnd) {
  EXPECT_EQ(Load(Mtc(), QStringLiteral("DayType:0,1\n")), 1);
  // A header of another section does not stop the reading; the end marker does. The load then
  // succeeds, whereas the text above without any marker returns 1.
  ASSERT_EQ(Load(Mtc(), QStringLiteral("DayType:0,2\n[SpecialDays]\nDay Types: 1,\n**EOO\n")), 0);
  EXPECT_EQ(Mtc().m_dayTypes[0], 2);
}

}  // namespace
