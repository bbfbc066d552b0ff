/*
 * Checks the conversion between typed lists and 32-bit masks, for phase names and for LRT unit
 * numbers. Tables of text and expected mask cover reading, including items that are skipped, and
 * further checks cover writing and the round trip.
 */
#include <gtest/gtest.h>

#include "forms/FormTestSupport.h"
#include "forms/dialogs/PhaseListText.h"

namespace {

// Shifts an unsigned 1 so that bit 31 can be set; {0, 1, 28} gives 0x10000003.
int Bits(std::initializer_list<int> bits) {
  unsigned mask = 0;
  for (int bit : bits) mask |= 1u << bit;
  return static_cast<int>(mask);
}

struct ListCase {
  const char* text;
  int mask;
};

TEST(PhaseListText, PhaseListsReadAsTheirMasks) {
  // A to Z are bits 0 to 25 and A2 to F2 bits 26 to 31. A number of 2 or more selects the second
  // series, so A5 reads as A2.
  const ListCase cases[] = {
      {"A,B,C2", Bits({0, 1, 28})},
      {"a,b,c2", Bits({0, 1, 28})},
      {"C2,D", Bits({28, 3})},
      {"A,A", Bits({0})},
      {"A, B", Bits({0})},  // the second item starts with a blank
      {"G2", Bits({6})},    // only A to F have a second series
      {"A5", Bits({26})},
      {"A3", Bits({26})},
      {"A0", Bits({0})},
      {"C2,C", Bits({28, 2})},  // each item is read on its own
      {"A\nB", Bits({0, 1})},
      {"A\r\nB", Bits({0, 1})},
      {"F2,Z", Bits({31, 25})},
      {"", 0},
      {",,", 0},
      {"1,-A,+B", 0},
      {"A99999999999", 0},  // a number past the int range cannot be read
      {"A2147483647,B", Bits({26, 1})},
  };
  for (const ListCase& c : cases) EXPECT_EQ(PhaseListToMask(c.text), c.mask) << c.text;
}

TEST(PhaseListText, PhaseMasksWriteTheirNamesInPhaseOrder) {
  EXPECT_EQ(PhaseMaskToString(Bits({28, 0, 1})), "A,B,C2");
  EXPECT_EQ(PhaseMaskToString(0), "");
  EXPECT_EQ(PhaseMaskToString(Bits({25, 26, 31})), "Z,A2,F2");
  // All 32 bits set is -1 as an int, so this takes every name through both directions.
  EXPECT_EQ(PhaseListToMask(PhaseMaskToString(-1)), -1);
}

TEST(PhaseListText, UnitListsReadAsTheirMasksAndRoundTrip) {
  const ListCase cases[] = {
      {"0,3,15", Bits({0, 3, 15})},
      {"3,3", Bits({3})},
      {"33", Bits({1})},  // modulo 32
      {"A,-1, 2", 0},
      {"7\n9", Bits({7, 9})},
      {"99999999999999999999,4", Bits({4})},
  };
  for (const ListCase& c : cases) EXPECT_EQ(LrtUnitListToMask(c.text), c.mask) << c.text;
  EXPECT_EQ(LrtUnitMaskToString(LrtUnitListToMask("0,3,15")), "0,3,15");
  EXPECT_EQ(LrtUnitMaskToString(0), "");
}

}  // namespace
