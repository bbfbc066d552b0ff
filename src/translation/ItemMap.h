#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "datamodel/ConfigItem.h"

// The PROM item map of a translation: for every item id the operation that
// builds the item's data from the configuration, the selector it is given
// with the item id and how the result is stored. Ids without an entry (and
// item 823, the conditioning code, which the walk keeps and only checks) are
// not built: the walk removes them from the image.

// How the walk stores a result: the PROM image's item writers, each replacing
// the whole item with records of the item's id at offset 0. An empty result
// leaves the item with no bytes.
enum class ItemStore : std::uint8_t {
  Bytes,         // one record of the bytes
  Words,         // one record of 16-bit words, little-endian
  Dwords,        // one record of 32-bit words, little-endian
  ByteValue,     // one record of one byte
  DwordValue,    // one record of one 32-bit word
  BytesChunked,  // records of at most 4096 bytes at offsets 0, 4096, ...
  FreshHeader,   // nothing: the item keeps the empty record it was made with
};

// What the builder is given besides the item id: most operations take `kind`
// alone; CTPhase::GetPhaseData takes a kind and an index.
struct ItemSelector {
  std::uint8_t kind = 0;
  std::uint8_t index = 0;
};

// One item in the making: the walk's work arrays, emptied before every id,
// and what the builder needs to know of the run. A builder fills the array
// its store names (`value` for the one-value stores); it may change the store
// where its item's form depends on the configuration.
struct ItemBuild {
  bool newFirmware = false;  // firmware 47514 issue 1 or later
  ItemStore store = ItemStore::Bytes;
  ByteArray bytes;
  WordArray words;
  UIntArray dwords;
  std::uint32_t value = 0;

  void Clear(ItemStore entryStore) {
    store = entryStore;
    bytes.clear();
    words.clear();
    dwords.clear();
    value = 0;
  }
};

using ItemBuilder = void (*)(unsigned itemId, ItemSelector selector, ItemBuild& build);

// One entry: an id or a run of ids built by one operation.
struct ItemMapEntry {
  static constexpr int kMaxRun = 13;

  std::uint16_t first;
  std::uint16_t last;
  const char* operation;  // the builder, as the translators name it, or what the item holds
  ItemBuilder build;      // null: the item is stored empty
  ItemStore store;
  // One per id of the run, in id order; unused when the operation takes the id alone.
  std::array<ItemSelector, kMaxRun> selectors;
};

struct ItemMapLookup {
  const ItemMapEntry* entry = nullptr;  // null: the id has no entry
  ItemSelector selector;
};

// The ids the controller knows: 0 to 969.
constexpr unsigned kLastMappedItem = 969;
// The special conditioning item: the compiler's, kept and checked by the walk.
constexpr unsigned kConditioningItem = 823;

std::span<const ItemMapEntry> ItemMapEntries();
ItemMapLookup FindItemMapEntry(unsigned itemId);
