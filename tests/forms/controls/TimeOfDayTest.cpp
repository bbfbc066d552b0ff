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

}  // namespace
