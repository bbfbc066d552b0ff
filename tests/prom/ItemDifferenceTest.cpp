/*
 * Checks the list of difference rows that CIItemDifference keeps behind static functions. Add puts
 * a row at an index the caller picks, the counters follow the tab kind of the rows,
 * SetUpdateDirection later marks a stored row, and DeleteAll drops list and counters together.
 * Because that state outlives a single test, the fixture empties it around every test that touches
 * it. The last test only maps numbers to string ids, so it runs without the fixture.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "foundation/StringTable.h"
#include "prom/ItemDifference.h"

namespace {

class ItemDifferenceTest : public testing::Test {
 protected:
  // Clearing first as well as last keeps a test independent of rows that other code in the same
  // process left behind.
  void SetUp() override { CIItemDifference::DeleteAll(); }
  void TearDown() override { CIItemDifference::DeleteAll(); }

  // The returned pointer is only borrowed: the list's slot owns the row, so it dangles after
  // DeleteAll.
  static CIItemDifference* AddRow(int kind, const QString& item, const QString& mnemonic, int index) {
    return CIItemDifference::Add(kind, item, mnemonic, QStringLiteral("1"), QStringLiteral("2"),
                                 QStringLiteral("desc"), index, 0, 0, 0, 0, 0);
  }
};

TEST_F(ItemDifferenceTest, AddStoresEveryValueWithNoDirectionYet) {
  CIItemDifference* row =
      CIItemDifference::Add(1, "836", "CFG", "0x12", "0x13", "Compressed data", 0, 4, 1200, -2, 70000, 9);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->m_tabKind, 1);
  EXPECT_EQ(row->m_item, QStringLiteral("836"));
  EXPECT_EQ(row->m_mnemonic, QStringLiteral("CFG"));
  EXPECT_EQ(row->m_localValue, QStringLiteral("0x12"));
  EXPECT_EQ(row->m_controllerValue, QStringLiteral("0x13"));
  EXPECT_EQ(row->m_description, QStringLiteral("Compressed data"));
  EXPECT_EQ(row->m_group, 4);
  EXPECT_EQ(row->m_dataPosition, 1200);
  // Add takes number2 before number1: the arguments after index 0 are group 4, position 1200, then
  // -2, 70000 and 9. Distinct values make a swapped pair show up, and 70000 would not survive a
  // 16-bit field.
  EXPECT_EQ(row->m_number2, -2);
  EXPECT_EQ(row->m_number1, 70000);
  EXPECT_EQ(row->m_number3, 9);
  EXPECT_TRUE(row->m_updateText.isEmpty());
  EXPECT_EQ(row->m_updateCode, 0);
  EXPECT_EQ((*CIItemDifference::GetPointer())[0].get(), row);
}

TEST_F(ItemDifferenceTest, TheListStartsWith256SlotsAndGrowsToTheIndex) {
  // GetPointer only looks, while GetList creates the list, so this check has to come before the
  // next one.
  EXPECT_EQ(CIItemDifference::GetPointer(), nullptr);
  ASSERT_NE(CIItemDifference::GetList(), nullptr);
  EXPECT_EQ(CIItemDifference::GetList()->size(), 256u);

  // Index 300 lies past the 256 initial slots; the list grows to exactly index + 1 = 301, and the
  // skipped slots stay null.
  AddRow(0, "1", "A", 300);
  const DifferenceList& list = *CIItemDifference::GetPointer();
  EXPECT_EQ(list.size(), 301u);
  for (std::size_t i = 0; i < 300; ++i) EXPECT_EQ(list[i], nullptr) << i;
  EXPECT_NE(list[300], nullptr);
  EXPECT_EQ(CIItemDifference::GetCount(0), 1);
}

TEST_F(ItemDifferenceTest, EachTabCountsItsOwnRowsAndKind3IsCountedNowhere) {
  // Kinds 3 and -1 have no counter, yet Add must still return a row for them.
  const int kinds[] = {0, 0, 1, 2, 2, 2, 3, -1};
  for (int index = 0; index < 8; ++index) {
    ASSERT_NE(AddRow(kinds[index], QString::number(index), "M", index), nullptr);
  }
  EXPECT_EQ(CIItemDifference::GetCount(0), 2);
  EXPECT_EQ(CIItemDifference::GetCount(1), 1);
  EXPECT_EQ(CIItemDifference::GetCount(2), 3);
  EXPECT_EQ(CIItemDifference::GetCount(3), 0);
  EXPECT_EQ((*CIItemDifference::GetPointer())[6]->m_tabKind, 3) << "the row of kind 3 is stored";
}

TEST_F(ItemDifferenceTest, ARowAddedAtAnUsedIndexReplacesTheOldOneOnItsTab) {
  AddRow(0, "1", "A", 5);
  AddRow(2, "2", "B", 5);
  // Replacing has to take the old row off its own tab's counter: tab 0 goes from 1 back to 0 while
  // tab 2 goes from 0 to 1.
  EXPECT_EQ(CIItemDifference::GetCount(0), 0);
  EXPECT_EQ(CIItemDifference::GetCount(2), 1);
  EXPECT_EQ((*CIItemDifference::GetPointer())[5]->m_item, QStringLiteral("2"));
}

TEST_F(ItemDifferenceTest, ANegativeIndexIsAnInvalidArgument) {
  EXPECT_THROW(AddRow(0, "1", "A", -1), std::invalid_argument);
}

TEST_F(ItemDifferenceTest, SetUpdateDirectionChangesTheFirstExactMatchOnly) {
  // Rows 0 and 2 share item and mnemonic on different tabs. The search is given no tab, so the
  // lower index wins and row 2 stays untouched.
  AddRow(0, "12", "MAX", 0);
  AddRow(0, "12", "MIN", 1);
  AddRow(1, "12", "MAX", 2);
  CIItemDifference::SetUpdateDirection("12", "MAX", "Update Controller", CIItemDifference::kUpdateController);
  CIItemDifference::SetUpdateDirection("12", "min", "Update Jyx",
                                       CIItemDifference::kUpdateJyx);                      // case differs
  CIItemDifference::SetUpdateDirection("13", "MAX", "Ignore", CIItemDifference::kIgnore);  // no such item
  const DifferenceList& list = *CIItemDifference::GetPointer();
  EXPECT_EQ(list[0]->m_updateCode, 1);
  EXPECT_EQ(list[0]->m_updateText, QStringLiteral("Update Controller"));
  EXPECT_EQ(list[1]->m_updateCode, 0);
  EXPECT_EQ(list[2]->m_updateCode, 0);
  EXPECT_TRUE(list[2]->m_updateText.isEmpty());
}

TEST_F(ItemDifferenceTest, SetUpdateDirectionSkipsEmptySlotsAndNeedsNoList) {
  CIItemDifference::SetUpdateDirection("1", "A", "Ignore", 3);  // no list: nothing happens
  EXPECT_EQ(CIItemDifference::GetPointer(), nullptr);
  // Slots 0 to 9 are null here, so the search must step over them to reach the row.
  AddRow(0, "1", "A", 10);
  CIItemDifference::SetUpdateDirection("1", "A", "Read Only", CIItemDifference::kReadOnly);
  EXPECT_EQ((*CIItemDifference::GetPointer())[10]->m_updateCode, 4);
}

TEST_F(ItemDifferenceTest, DeleteAllZeroesTheCountersAndTheNextAddStartsAfresh) {
  AddRow(0, "1", "A", 0);
  // Growing the list to 401 slots lets the later size check tell a new list of 256 from an emptied
  // old one.
  AddRow(1, "2", "A", 400);
  AddRow(2, "3", "A", 2);
  CIItemDifference::DeleteAll();
  EXPECT_EQ(CIItemDifference::GetPointer(), nullptr);
  for (int kind = 0; kind < 3; ++kind) EXPECT_EQ(CIItemDifference::GetCount(kind), 0);
  AddRow(1, "2", "A", 0);
  EXPECT_EQ(CIItemDifference::GetPointer()->size(), 256u);
  EXPECT_EQ(CIItemDifference::GetCount(1), 1);
}

TEST(ItemDifferenceTexts, TabsAndDirectionsNameTheirStrings) {
  struct Case {
    int (*lookup)(int);
    int value;
    const char* text;
  };
  const Case cases[] = {
      {CIItemDifference::TabTitleStringId, 0, "Jyx Handset Data"},
      {CIItemDifference::TabTitleStringId, 1, "Jyx Junction Data"},
      {CIItemDifference::TabTitleStringId, 2, "Other Data"},
      {CIItemDifference::UpdateTextStringId, 1, "Update Controller"},
      {CIItemDifference::UpdateTextStringId, 2, "Update Jyx"},
      {CIItemDifference::UpdateTextStringId, 3, "Ignore"},
      {CIItemDifference::UpdateTextStringId, 4, "Read Only"},
      {CIItemDifference::UpdateTextStringId, 5, "Not Updated"},
  };
  for (const Case& c : cases) EXPECT_EQ(LoadText(c.lookup(c.value)), QString::fromUtf8(c.text)) << c.text;
  // Id 0 means no string: tabs end at 2, and update code 0 is a row without a direction yet.
  EXPECT_EQ(CIItemDifference::TabTitleStringId(3), 0);
  EXPECT_EQ(CIItemDifference::UpdateTextStringId(0), 0);
}

}  // namespace
