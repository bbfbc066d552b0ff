/*
 * Checks how the page number and the zero-based line number are read from the square brackets of a
 * compile report line.
 */
#include <gtest/gtest.h>

#include <climits>

#include "facilities/ConditioningErrorPlace.h"

namespace {

TEST(ConditioningErrorPlace, ThePageAndLineOfAReportLine) {
  const struct {
    const char* line;
    int page;
    int lineFromZero;
  } cases[] = {
      {"Page [2] line [17] Operand not recognised", 2, 16},
      {"Page [12] line [1] ", 12, 0},
      {"no brackets at all", 0, -1},
      {"Page [3] only", 3, -1},
      {"Page [] line []", 0, -1},
      {"Page [x] line [y]", 0, -1},
      {"Page [ 4 ] line [ 5x]", 4, 4},
      {"Page [-2] line [-3]", -2, -4},
      {"Page [4 line [5]", 4, 4},   // the first number runs to the next "]"
      {"Page [4] line [5", 4, -1},  // a second "[" without its "]"
      {"Page [99999999999999999999] line [99999999999999999999]", INT_MAX, INT_MAX - 1},
      {"Page [2] line [-99999999999999999999]", 2, INT_MIN},
  };
  // The line comes back one lower than written, so 17 gives 16 and a missing number gives -1,
  // while a missing page gives 0. Numbers too big for an int stop at its limits, and INT_MIN is
  // not lowered again.
  for (const auto& c : cases) {
    EXPECT_EQ(ConditioningErrorPlace::GetErrorPage(QString::fromLatin1(c.line)), c.page) << c.line;
    EXPECT_EQ(ConditioningErrorPlace::GetErrorLine(QString::fromLatin1(c.line)), c.lineFromZero) << c.line;
  }
}

}  // namespace
