#include <gtest/gtest.h>

#include "datamodel/StructureEntries.h"
#include "foundation/DebugFlags.h"
#include "support/ScriptedUiServices.h"

namespace {

class StructureEntriesTest : public ::testing::Test {
 protected:
  void TearDown() override { DebugFlags::Set(0); }
};

TEST_F(StructureEntriesTest, AnIndexInsideReadsAndWritesWithoutAMessage) {
  DebugFlags::Set(0x10);
  ByteArray array{4, 5, 6};
  EXPECT_EQ(ReadEntry(array, 2, "never %d %d"), 6);
  EXPECT_EQ(WriteEntry(array, 0, 9, "never %d %d"), 0);
  EXPECT_EQ(array, (ByteArray{9, 5, 6}));
  EXPECT_TRUE(Ui().Messages().empty());
}

TEST_F(StructureEntriesTest, AnIndexOutsideIsReportedWithTheUpperBoundAndChangesNothing) {
  DebugFlags::Set(0x10);
  ByteArray array{4, 5, 6};
  EXPECT_EQ(ReadEntry(array, 3, "read Index %d  Upper Bound %d"), 255);
  EXPECT_EQ(ReadEntry(array, 200, "time Index %d  Upper Bound %d", 0), 0);
  EXPECT_EQ(WriteEntry(array, 255, 1, "set Index %d  Upper Bound %d"), 1);
  EXPECT_EQ(array, (ByteArray{4, 5, 6}));
  ASSERT_EQ(Ui().Messages().size(), 3u);
  EXPECT_EQ(Ui().Messages()[0].text, QStringLiteral("read Index 3  Upper Bound 2"));
  EXPECT_EQ(Ui().Messages()[2].text, QStringLiteral("set Index 255  Upper Bound 2"));
}

TEST_F(StructureEntriesTest, AnEmptyArrayGivesUpperBoundMinusOneAndNoMessageWithoutTheDebugFlag) {
  ByteArray empty;
  EXPECT_EQ(WriteEntry(empty, 0, 1, "Index %d  Upper Bound %d"), 1);
  EXPECT_TRUE(Ui().Messages().empty());
  DebugFlags::Set(0x10);
  EXPECT_EQ(ReadEntry(empty, 0, "Index %d  Upper Bound %d"), 255);
  ASSERT_EQ(Ui().Messages().size(), 1u);
  EXPECT_EQ(Ui().Messages()[0].text, QStringLiteral("Index 0  Upper Bound -1"));
}

}  // namespace
