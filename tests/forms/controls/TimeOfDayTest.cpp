#include <gtest/gtest.h>

#include "forms/controls/TimeOfDay.h"

namespace {

TEST(TimeOfDayTest, ReadsHoursMinutesAndSecondsOnTheTwentyFourHourClockOnly) {
  struct Case {
    const char* text;
    const char* stored;  // null: refused
  };
  const Case cases[] = {
      {"12:30:00", "12:30:00"}, {"1:2:3", "01:02:03"}, {"7:05", "07:05:00"},     {" 23:59:59 ", "23:59:59"},
      {"0:0", "00:00:00"},      {"24:00", nullptr},    {"25:00", nullptr},       {"12:60", nullptr},
      {"12:30:60", nullptr},    {"12", nullptr},       {"12:30:00:00", nullptr}, {"", nullptr},
      {"-1:30", nullptr},       {"+1:30", nullptr},    {"1:30:00 PM", nullptr},  {"012:30", nullptr},
      {"12::30", nullptr},      {"1a:30", nullptr},    {"\xd9\xa1:30", nullptr},
  };
  for (const Case& c : cases) {
    const std::optional<QTime> time = ReadTimeOfDay(QString::fromUtf8(c.text));
    if (!c.stored) {
      EXPECT_FALSE(time.has_value()) << c.text;
      continue;
    }
    ASSERT_TRUE(time.has_value()) << c.text;
    EXPECT_EQ(WriteTimeOfDay(*time), QString::fromUtf8(c.stored)) << c.text;
  }
}

// A box still showing the text the data holds keeps it when it spells the
// stored time with one or two digits in each of the three fields the build
// reads; anything typed, or a spelling the build reads otherwise, is stored
// in the stored form.
TEST(TimeOfDayTest, ABoxLeftUntouchedKeepsTheHeldSpellingOfTheSameTime) {
  struct Case {
    const char* shown;
    const char* held;
    const char* written;  // the stored form of the time the box reads as
    const char* stored;
  };
  const Case cases[] = {
      {"7:5:9", "7:5:9", "07:05:09", "7:5:9"},
      {"07:05:09", "07:05:09", "07:05:09", "07:05:09"},
      {"8:xx:5", "8:xx:5", "08:xx:05", "8:xx:5"},
      {"7:5:9", "07:05:09", "07:05:09", "07:05:09"},   // typed over the held text
      {"7:30", "7:30", "07:30:00", "07:30:00"},        // the build reads three fields
      {"7 30 00", "7 30 00", "07:30:00", "07:30:00"},  // and colons between them
      {" 7:30:00", " 7:30:00", "07:30:00", "07:30:00"},
      {"8:00:5", "8:00:5", "08:xx:05", "08:xx:05"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(StoredTimeOfDay(QString::fromLatin1(c.shown), QString::fromLatin1(c.held),
                              QString::fromLatin1(c.written)),
              QString::fromLatin1(c.stored))
        << c.shown << " held as " << c.held;
}

}  // namespace
