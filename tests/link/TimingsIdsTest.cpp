#include "link/TimingsIds.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSet>

#include "foundation/ToolOptions.h"
#include "link/CPProgController.h"
#include "translation/ItemMap.h"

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

// The example rules file that ships with the program, read as View
// Differences reads it from the working folder.
class ExampleRulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CDToolOptions::GetInstance()->SetWorkingPath(QStringLiteral(JV_FIXTURES "/../../examples/"));
    ASSERT_EQ(link_.ReadTimingsIds(0, 0), 0);
    QFile file(QStringLiteral(JV_FIXTURES "/../../examples/TimingsIDs.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    lines_ = QString::fromLatin1(file.readAll()).split(u'\n');
  }
  void TearDown() override { CDToolOptions::DeleteInstance(); }
  const TimingsIds& Rules() const { return link_.Rules(); }
  // The [TimingItems] lines, each split at its commas.
  QList<QStringList> TimingLines() const {
    QList<QStringList> fields;
    const qsizetype from = lines_.indexOf(QStringLiteral("[TimingItems]"));
    for (qsizetype i = from + 1; from >= 0 && i < lines_.size(); ++i) {
      if (lines_.at(i).contains(u',')) fields.append(lines_.at(i).split(u','));
    }
    return fields;
  }

  CPProgController link_;
  QStringList lines_;
};

// Its first lines say what it is; the reader passes over them: what it reads
// is what it reads from the sections alone.
TEST_F(ExampleRulesTest, TheFirstLinesSayItIsAnExampleAndChangeNothingThatIsRead) {
  const qsizetype groups = lines_.indexOf(QStringLiteral("[Groups]"));
  ASSERT_GT(groups, 0);
  EXPECT_TRUE(lines_.front().contains(QStringLiteral("an EXAMPLE rules file")));
  EXPECT_TRUE(lines_.mid(0, groups).join(u' ').contains(QStringLiteral("maker's rules file")));
  for (const QString& line : lines_.mid(0, groups)) EXPECT_TRUE(line.startsWith(u';')) << line.toStdString();
  const TimingsIds sectionsOnly = TimingsIds::Parse(lines_.mid(groups));
  EXPECT_EQ(Rules().Groups(), sectionsOnly.Groups());
  EXPECT_EQ(Rules().ConfigCheckItems(), sectionsOnly.ConfigCheckItems());
  EXPECT_EQ(Rules().IgnoredItems(), sectionsOnly.IgnoredItems());
  EXPECT_EQ(Rules().ReadOnlyItems(), sectionsOnly.ReadOnlyItems());
  EXPECT_EQ(Rules().PelicanItems(), sectionsOnly.PelicanItems());
  for (int item = 0; item <= 0xFFFF; ++item) {
    const TimingsIds::TimingItem* read = Rules().FindTimingItem(item);
    const TimingsIds::TimingItem* alone = sectionsOnly.FindTimingItem(item);
    ASSERT_EQ(read != nullptr, alone != nullptr) << item;
    if (read) {
      EXPECT_EQ(read->mnemonic, alone->mnemonic) << item;
    }
  }
}

TEST_F(ExampleRulesTest, EveryTimingItemIsAnItemOfTheImageCarriedByOneOfItsGroups) {
  EXPECT_EQ(Rules().Groups(), (QList<int>{899, 900, 901, 902, 903, 904}));
  EXPECT_EQ(Rules().ConfigCheckItems(), (QList<int>{514, 518, 541, 543, 767}));
  EXPECT_EQ(Rules().PelicanItems(), (QList<int>{774}));
  // A group number is no item of the image: a group read back from its data
  // file starts at its number.
  for (const int group : Rules().Groups()) {
    EXPECT_EQ(FindItemMapEntry(static_cast<unsigned>(group)).entry, nullptr) << group;
    EXPECT_FALSE(Rules().IsTimingItem(group)) << group;
  }
  for (const int item : Rules().ConfigCheckItems())
    EXPECT_NE(FindItemMapEntry(static_cast<unsigned>(item)).entry, nullptr) << item;
  // The item numbers and issues of the image that change with every edit are never compared.
  for (const int item : {513, 836, 837, 870, 871}) EXPECT_TRUE(Rules().IsIgnoredItem(item)) << item;

  const QList<QStringList> lines = TimingLines();
  ASSERT_GE(lines.size(), 40);
  QSet<int> items;
  for (const QStringList& fields : lines) {
    ASSERT_GE(fields.size(), 6) << fields.join(u',').toStdString();
    const int item = fields.at(0).toInt();
    SCOPED_TRACE(item);
    EXPECT_FALSE(items.contains(item));
    items.insert(item);
    const TimingsIds::TimingItem* timing = Rules().FindTimingItem(item);
    ASSERT_NE(timing, nullptr);
    EXPECT_GE(timing->kind, 0);
    EXPECT_LE(timing->kind, 2);
    EXPECT_FALSE(timing->mnemonic.isEmpty());
    EXPECT_NE(CPProgController::ItemFormatCode(timing->format), 0) << timing->format.toStdString();
    EXPECT_NE(FindItemMapEntry(static_cast<unsigned>(item)).entry, nullptr);
    EXPECT_FALSE(Rules().IsIgnoredItem(item));
    EXPECT_FALSE(Rules().ConfigCheckItems().contains(item));
    // The second field names the group that carries the item; a Pelican item is read whole.
    const int group = fields.at(1).toInt();
    if (Rules().IsPelicanItem(item))
      EXPECT_EQ(group, 0);
    else
      EXPECT_TRUE(Rules().IsGroupItem(group)) << group;
  }
}

}  // namespace
