/*
 * Checks the table that ties PROM item ids to translator operations, through ItemMapEntries and
 * FindItemMapEntry. One test walks the whole table for overlaps and over-long runs, the next two
 * pin the selector an id gets, and the last holds the titles of the built items to a standard. The
 * tests read static tables only, so they need no fixture and no call order.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include <QRegularExpression>

#include "datamodel/ConfigDocText.h"
#include "translation/ItemMap.h"

namespace {

TEST(ItemMapTest, EveryIdHasAtMostOneEntryAndEveryRunFitsItsSelectors) {
  std::set<unsigned> seen;
  for (const ItemMapEntry& entry : ItemMapEntries()) {
    // Fatal, because the code below relies on it: with first above last the unsigned run length
    // would wrap to a huge number.
    ASSERT_LE(entry.first, entry.last) << entry.operation;
    ASSERT_LE(entry.last, kLastMappedItem) << entry.operation;
    EXPECT_LE(entry.last - entry.first + 1, ItemMapEntry::kMaxRun) << entry.operation;
    for (unsigned id = entry.first; id <= entry.last; ++id) {
      EXPECT_TRUE(seen.insert(id).second) << "item " << id << " twice";
      const ItemMapLookup found = FindItemMapEntry(id);
      // Compares addresses, so the lookup must point into the same table that ItemMapEntries hands
      // out, not at a copy of the entry.
      EXPECT_EQ(found.entry, &entry) << id;
    }
  }
  EXPECT_EQ(seen.count(0), 0u);
  EXPECT_EQ(seen.count(kConditioningItem), 0u) << "the walk keeps item 823 itself";
  // An id past the table's end must give a null entry.
  EXPECT_EQ(FindItemMapEntry(kLastMappedItem + 1).entry, nullptr);
  EXPECT_EQ(FindItemMapEntry(65535).entry, nullptr);
}

TEST(ItemMapTest, SelectorsGoToTheIdsOfARunInOrder) {
  // A run's selectors need not rise with the ids: 91 has kind 2 and 93 kind 1. Items 394 to 400
  // step the index from 1 to 7 within kind 3.
  const struct {
    unsigned id;
    const char* operation;
    std::uint8_t kind, index;
    ItemStore store;
  } cases[] = {
      {91, "CTBusandEv::GetandSetPriMaxInhExtTimes", 2, 0, ItemStore::Bytes},
      {93, "CTBusandEv::GetandSetPriMaxInhExtTimes", 1, 0, ItemStore::Bytes},
      {335, "CTBusandEv::GetandSetPriTimes", 1, 0, ItemStore::Bytes},
      {393, "CTPhase::GetPhaseData", 1, 7, ItemStore::Bytes},
      {394, "CTPhase::GetPhaseData", 3, 1, ItemStore::Bytes},
      {400, "CTPhase::GetPhaseData", 3, 7, ItemStore::Bytes},
      {529, "CTPhase::GetandSetAppearance", 2, 0, ItemStore::DwordValue},
      {572, "CTInputOutput::GetandSetDemExtInputs", 0, 0, ItemStore::Words},
      {692, "CTUtcMova::GetandSetUTCTargetBits", 16, 0, ItemStore::Words},
      {831, "CTGeneral::GetandSetPIRtimers", 2, 0, ItemStore::Bytes},
      {836, "CTZipConfiguration::ZipConfig", 0, 0, ItemStore::BytesChunked},
      {969, "CTLampMon::GetandSetLLFData", 9, 0, ItemStore::Bytes},
  };
  for (const auto& c : cases) {
    const ItemMapLookup found = FindItemMapEntry(c.id);
    ASSERT_NE(found.entry, nullptr) << c.id;
    EXPECT_STREQ(found.entry->operation, c.operation) << c.id;
    EXPECT_EQ(found.selector.kind, c.kind) << c.id;
    EXPECT_EQ(found.selector.index, c.index) << c.id;
    EXPECT_EQ(found.entry->store, c.store) << c.id;
  }
}

TEST(ItemMapTest, BothPhaseExtensionInputItemsAreBuiltAlike) {
  const ItemMapLookup first = FindItemMapEntry(570);
  const ItemMapLookup second = FindItemMapEntry(571);
  // One null check serves both lookups, as the next line requires the same entry for 571.
  ASSERT_NE(first.entry, nullptr);
  EXPECT_EQ(first.entry, second.entry);
  EXPECT_EQ(first.selector.kind, second.selector.kind);
  EXPECT_EQ(first.selector.index, second.selector.index);
}

// The translation's lines begin with the item's title: every item it builds
// has a title naming what the item holds, not a stand-in made of its number.
TEST(ItemMapTest, EveryBuiltItemHasATitleNamingWhatItHolds) {
  // Anchored at both ends, so a title that merely contains such words passes.
  const QRegularExpression standIn(QStringLiteral("^(PROM Item \\d+|Spare Translate ID|Unknown Item ID.*)$"));
  for (const ItemMapEntry& entry : ItemMapEntries()) {
    if (entry.build == nullptr) continue;
    for (unsigned id = entry.first; id <= entry.last; ++id) {
      const QString title = GetItemIdDescription(id);
      EXPECT_FALSE(title.trimmed().isEmpty()) << id;
      EXPECT_FALSE(standIn.match(title).hasMatch()) << id << " " << title.toStdString();
    }
  }
}

}  // namespace
