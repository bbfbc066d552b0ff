/*
 * Checks the table that leads from a screen number to its import handler, without importing
 * anything. Each row lists the screens that share a handler, and FindScreen must give that row for
 * a listed screen and null for others.
 */
#include <gtest/gtest.h>

#include <set>

#include "import/PimImport.h"

// The dispatch table as data: which screens reach which handler.
namespace {

TEST(PimScreenTable, OneHundredAndFifteenScreensGoToSeventyNineHandlers) {
  const auto& table = CPimImport::ScreenTable();
  EXPECT_EQ(table.size(), 79u);
  std::set<int> screens;
  int previous = 0;
  for (const auto& entry : table) {
    ASSERT_FALSE(entry.screens.empty());
    EXPECT_GT(entry.screens.front(), previous) << "rows in the order of their first screens";
    previous = entry.screens.front();
    // insert reports false for a number already in the set, so a screen listed in two rows fails
    // here.
    for (int screen : entry.screens) EXPECT_TRUE(screens.insert(screen).second) << screen << " listed twice";
  }
  EXPECT_EQ(screens.size(), 115u);
}

TEST(PimScreenTable, EachScreenFindsTheHandlerNamedAfterItsFirstScreen) {
  const struct {
    int screen;
    const char* handler;
  } cases[] = {
      {10, "Screen10import"},    {95, "Screen95import"},   {175, "Screen160import"}, {195, "Screen180import"},
      {201, "Screen201import"},  {263, "Screen255import"}, {341, "Screen341import"}, {440, "Screen390import"},
      {595, "Screen590import"},  {731, "Screen720import"}, {930, "Screen870import"}, {920, "Screen860import"},
      {1000, "Screen990import"},
  };
  // Rows can interleave: 920 belongs to the row of 860 but 930 to that of 870, so the nearest
  // lower first screen is not enough.
  for (const auto& c : cases) {
    const CPimImport::ScreenEntry* entry = CPimImport::FindScreen(c.screen);
    ASSERT_NE(entry, nullptr) << c.screen;
    EXPECT_EQ(CPimImport::HandlerName(*entry), QLatin1String(c.handler)) << c.screen;
  }
}

TEST(PimScreenTable, OtherScreensHaveNoHandler) {
  // Includes negative numbers, gaps between listed screens and the largest int.
  for (int screen : {-10, 0, 5, 15, 215, 240, 346, 999, 1001, 1010, 2147483647})
    EXPECT_EQ(CPimImport::FindScreen(screen), nullptr) << screen;
}

}  // namespace
