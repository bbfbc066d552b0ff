#include "link/TimingsIds.h"

#include <gtest/gtest.h>

namespace {

TimingsIds Parse(const QString& text) { return TimingsIds::Parse(text.split(u'\n')); }

TEST(TimingsIds, ListsAreTheLineAfterTheirHeader) {
  const TimingsIds ids = Parse(QStringLiteral(
      "x [Groups] x\n900, 901 ,\n[ConfigCheckItems]\n10,11,12\n[IgnoredItems]\n5,70000,abc,-3,,6,\n"
      "[ReadOnlyItems]\n 371, 99 ,\n[PelicanItems]\n"));
  EXPECT_EQ(ids.Groups(), (QList<int>{900, 901}));
  EXPECT_EQ(ids.ConfigCheckItems(), (QList<int>{10, 11, 12}));  // a last value without its comma counts
  EXPECT_EQ(ids.IgnoredItems(), (QList<int>{5, 6}));            // what is not a number of 0-65535 is left out
  EXPECT_EQ(ids.ReadOnlyItems(), (QStringList{QStringLiteral("371"), QStringLiteral("99")}));
  EXPECT_TRUE(ids.PelicanItems().isEmpty());
  EXPECT_TRUE(ids.IsReadOnlyItem(QStringLiteral("371")));
  EXPECT_FALSE(ids.IsReadOnlyItem(QStringLiteral("37")));
}

TEST(TimingsIds, TimingLinesGiveKindMnemonicFormatAndDescription) {
  const TimingsIds ids =
      Parse(QStringLiteral("[TimingItems]\n"
                           "371,5,x1,  MAX,FAZINT,Maximum, green, per phase\n"
                           "371,5,0,SECOND,FIXED,Not used\n"
                           "no comma here\n"
                           "12,3,2,NX8,NX8AINT ,Eight\n"
                           "40,3,x,BAD,FIXED,Kind\n"
                           "[Groups]\n900,\n"));
  const TimingsIds::TimingItem* first = ids.FindTimingItem(371);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->kind, 1);
  EXPECT_EQ(first->mnemonic, QStringLiteral("MAX"));
  EXPECT_EQ(first->format, QStringLiteral("FAZINT"));
  EXPECT_EQ(first->description, QStringLiteral("Maximum, green, per phase"));
  const TimingsIds::TimingItem* eight = ids.FindTimingItem(12);
  ASSERT_NE(eight, nullptr);
  EXPECT_EQ(eight->format, QStringLiteral("NX8AINT "));  // trimmed on the left only
  EXPECT_EQ(eight->kind, 2);
  EXPECT_EQ(ids.FindTimingItem(40)->kind, -1);
  EXPECT_TRUE(ids.IsTimingItem(40));
  // The list section after [TimingItems] is not read as timing lines.
  EXPECT_FALSE(ids.IsTimingItem(900));
  EXPECT_EQ(ids.Groups(), (QList<int>{900}));
}

}  // namespace
