/*
 * Checks how lines are put into the text of a page before a line counted from 0, so 4 means before
 * l5.
 */
#include <gtest/gtest.h>

#include "datamodel/PageLines.h"

namespace {

TEST(PageLines, InsertedLinesGoBeforeTheLineTrimmedAndEndingInCarriageReturnAndLineFeed) {
  // Blanks, tabs and carriage returns at the end are dropped before "\r\n" is added. A negative
  // line counts as 0, and an empty list leaves the page unchanged.
  const QStringList file = {"X  \t", "Y", "Z \r"};
  const struct {
    const char* page;
    int line;
    const char* result;
  } cases[] = {
      {"l1\r\nl2\r\nl3\r\nl4\r\nl5\r\nl6", 4, "l1\r\nl2\r\nl3\r\nl4\r\nX\r\nY\r\nZ\r\nl5\r\nl6"},
      {"l1\r\nl2", 0, "X\r\nY\r\nZ\r\nl1\r\nl2"},
      {"", 0, "X\r\nY\r\nZ\r\n"},
      {"", 3, "X\r\nY\r\nZ\r\n"},
      // past the end: after the last line, on a line of their own
      {"l1\r\nl2", 7, "l1\r\nl2\r\nX\r\nY\r\nZ\r\n"},
      {"l1\r\n", 1, "l1\r\nX\r\nY\r\nZ\r\n"},
      {"l1", -5, "X\r\nY\r\nZ\r\nl1"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(InsertLinesBefore(QString::fromLatin1(c.page), c.line, file), QString::fromLatin1(c.result))
        << c.page;
  EXPECT_EQ(InsertLinesBefore("l1\r\nl2", 1, {}), "l1\r\nl2");
}

}  // namespace
