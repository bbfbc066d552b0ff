#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class CIItemDifference;

// The View Differences list: one slot per row index, an empty slot holding no row.
using DifferenceList = std::vector<std::unique_ptr<CIItemDifference>>;

// One row of the View Differences list: an item whose controller value differs from
// the local image, on one of three tabs, with the update direction chosen for it.
// The comparison fills the rows; the dialog, the controller update and the merge
// read the fields directly.
class CIItemDifference {
 public:
  // The tabs; each shows its title as "%s (%d)" with its row count.
  enum TabKind { kHandsetData = 0, kJunctionData = 1, kOtherData = 2, kTabCount = 3 };
  // Update directions, 1 to 5.
  enum UpdateCode {
    kUpdateController = 1,
    kUpdateJyx = 2,
    kIgnore = 3,  // the default when the update-choice file names no direction
    kReadOnly = 4,
    kNotUpdated = 5,  // set by the merge for an item it cannot update
  };
  static constexpr int kInitialSlots = 256;

  // String number of a tab's title; 0 for a kind that has no tab.
  static int TabTitleStringId(int kind);
  // String number of an update direction's text; 0 for an unknown code.
  static int UpdateTextStringId(int code);

  virtual ~CIItemDifference() = default;

  // The list, created with 256 empty slots (and the counters zeroed) when there is none;
  // null when it cannot be allocated.
  static DifferenceList* GetList();
  // The list, or null when it does not exist (nothing is created).
  static DifferenceList* GetPointer();
  // Stores a new row at the index (growing the list) and counts it on its tab; a row
  // already at that index is replaced and no longer counted. Returns the row, or null
  // when the list cannot be allocated. A negative index is an invalid argument.
  static CIItemDifference* Add(int kind, const QString& item, const QString& mnemonic,
                               const QString& localValue, const QString& controllerValue,
                               const QString& description, int index, std::int16_t group,
                               std::int32_t dataPosition, std::int16_t number2, std::int32_t number1,
                               std::int32_t number3);
  // Sets the direction of the first row (in list order) with exactly that item and mnemonic.
  static void SetUpdateDirection(const QString& item, const QString& mnemonic, const QString& updateText,
                                 int updateCode);
  // Deletes every row and the list, and zeroes the counters.
  static void DeleteAll();
  // The number of rows added on a tab (0 for a kind that has no tab).
  static int GetCount(int kind);

  // Values recorded by the comparison for the controller update.
  std::int32_t m_number1 = 0;
  std::int16_t m_number2 = 0;
  // Where the item's data start in the uploaded data of its group.
  std::int32_t m_dataPosition = 0;
  QString m_updateText;  // the Update column
  std::int32_t m_updateCode = 0;
  QString m_spare1;
  QString m_item;  // the item number as decimal text
  QString m_mnemonic;
  QString m_localValue;  // the "Jyx" column
  QString m_controllerValue;
  QString m_description;
  std::int32_t m_tabKind = 0;
  QString m_spare2;
  std::int16_t m_group = 0;  // the upload group of the item
  QString m_spare3;
  std::int32_t m_number3 = 0;
};
