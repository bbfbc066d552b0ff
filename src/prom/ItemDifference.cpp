/*
 * Keeps one process-wide list of difference rows, with a count of rows per tab beside it. The list
 * is created on first demand, filled by slot index and dropped as a whole; a row gets its update
 * direction later, found by item and mnemonic. Code that changes slots through the returned list
 * pointer bypasses the counts.
 */
#include "prom/ItemDifference.h"

#include <array>
#include <new>
#include <stdexcept>

#include "foundation/UiServices.h"

namespace {
std::unique_ptr<DifferenceList> g_list;
std::array<int, CIItemDifference::kTabCount> g_counts{};

bool IsTab(int kind) { return kind >= 0 && kind < CIItemDifference::kTabCount; }

struct Named {
  int value;
  int stringId;
};
constexpr Named kTabTitles[] = {
    {CIItemDifference::kHandsetData, 42110},   // "Jyx Handset Data"
    {CIItemDifference::kJunctionData, 42111},  // "Jyx Junction Data"
    {CIItemDifference::kOtherData, 42112},     // "Other Data"
};
constexpr Named kUpdateTexts[] = {
    {CIItemDifference::kUpdateController, 42113},  // "Update Controller"
    {CIItemDifference::kUpdateJyx, 42114},         // "Update Jyx"
    {CIItemDifference::kIgnore, 42116},            // "Ignore"
    {CIItemDifference::kReadOnly, 42115},          // "Read Only"
    {CIItemDifference::kNotUpdated, 42167},        // "Not Updated"
};

template <std::size_t N>
int StringIdOf(const Named (&table)[N], int value) {
  // Matches by value, so table order is free; a value with no entry gives 0.
  for (const Named& entry : table) {
    if (entry.value == value) return entry.stringId;
  }
  return 0;
}
}  // namespace

int CIItemDifference::TabTitleStringId(int kind) { return StringIdOf(kTabTitles, kind); }

int CIItemDifference::UpdateTextStringId(int code) { return StringIdOf(kUpdateTexts, code); }

DifferenceList* CIItemDifference::GetList() {
  // An existing list comes back untouched, rows and counts included; only a new one resets the
  // counts.
  if (g_list) return g_list.get();
  try {
    g_list = std::make_unique<DifferenceList>(kInitialSlots);
  } catch (const std::bad_alloc&) {
    ShowDeveloperText(QStringLiteral("Unable to create Pointer array in IPromImage new"));
    return nullptr;
  }
  g_counts = {};
  return g_list.get();
}

DifferenceList* CIItemDifference::GetPointer() { return g_list.get(); }

CIItemDifference* CIItemDifference::Add(int kind, const QString& item, const QString& mnemonic,
                                        const QString& localValue, const QString& controllerValue,
                                        const QString& description, int index, std::int16_t group,
                                        std::int32_t dataPosition, std::int16_t number2, std::int32_t number1,
                                        std::int32_t number3) {
  // Must precede the casts below, which would turn -1 into a huge slot number.
  if (index < 0) throw std::invalid_argument("CIItemDifference::Add - negative index");
  DifferenceList* list = GetList();
  if (!list) return nullptr;
  auto row = std::make_unique<CIItemDifference>();
  row->m_tabKind = kind;
  row->m_item = item;
  row->m_mnemonic = mnemonic;
  row->m_localValue = localValue;
  row->m_controllerValue = controllerValue;
  row->m_description = description;
  row->m_group = group;
  row->m_dataPosition = dataPosition;
  row->m_number2 = number2;
  row->m_number1 = number1;
  row->m_number3 = number3;
  try {
    // Grows just far enough: with 10 slots, index 12 gives 13, leaving 10 and 11 empty, so readers
    // must expect null slots.
    if (static_cast<std::size_t>(index) >= list->size()) list->resize(static_cast<std::size_t>(index) + 1);
  } catch (const std::bad_alloc&) {
    ShowDeveloperText(QStringLiteral("Unable to create Pointer array in IPromImage new"));
    return nullptr;
  }
  auto& slot = (*list)[static_cast<std::size_t>(index)];
  // A replaced row leaves its own tab's count before the new one is counted, as the two kinds may
  // differ. A kind outside the tabs is stored but not counted.
  if (slot && IsTab(slot->m_tabKind)) --g_counts[static_cast<std::size_t>(slot->m_tabKind)];
  slot = std::move(row);
  if (IsTab(kind)) ++g_counts[static_cast<std::size_t>(kind)];
  return slot.get();
}

void CIItemDifference::SetUpdateDirection(const QString& item, const QString& mnemonic,
                                          const QString& updateText, int updateCode) {
  if (!g_list) return;
  for (const auto& row : *g_list) {
    // Only the first match in slot order is updated; a later row with the same pair keeps its
    // direction.
    if (row && row->m_item == item && row->m_mnemonic == mnemonic) {
      row->m_updateText = updateText;
      row->m_updateCode = updateCode;
      return;
    }
  }
}

void CIItemDifference::DeleteAll() {
  // List pointers handed out earlier dangle from here on; the next GetList starts a new list.
  g_list.reset();
  g_counts = {};
}

int CIItemDifference::GetCount(int kind) {
  return IsTab(kind) ? g_counts[static_cast<std::size_t>(kind)] : 0;
}
