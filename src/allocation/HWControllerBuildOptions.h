#pragma once

#include <QString>
#include <cstdint>
#include <vector>

// A cabinet colour variant ("Kit Variant:"): 0 Automatic, 1 Black, 2 Grey.
using KIT_VARIANT = std::int32_t;
// An audible signal unit (cuckoo) option ("Extra Options:"): 0 None, then one
// value per maker and controller family.
using EXTRA_OPTION = std::int32_t;
using KitVariantArray = std::vector<KIT_VARIANT>;
using ExtraOptionArray = std::vector<EXTRA_OPTION>;

// How a controller of the card-based families is built: which cabinet colour
// variants and cuckoo options a model and kit choice allow, their names, and
// the classes of kit index that the items-list rules test. The general
// junction data form fills its "Cabinet/Rack Variant" and "Cuckoo Options"
// lists from here; the allocators use the kit classes.
class CAHWControllerBuildOptions {
 public:
  virtual ~CAHWControllerBuildOptions() = default;

  static QString GetKitVariantName(KIT_VARIANT variant);
  static QString GetExtraOptionName(EXTRA_OPTION option);

  // Kit indices as the card-based allocators number them (3 to 28); an index
  // outside that range is neither small nor large.
  static bool IsLargeKit(int index);
  static bool IsSmallKit(int index);
  static bool IsCabinetKit(int index);

  // Case-sensitive equality of two texts.
  static bool IsSameText(const QString& a, const QString& b);

  // Empty the list, then add what the model text ("Con Hardware:"), the Kit
  // Type (0 cabinet, 1 rack) and the Kit Type Options (0 UK-Std, 1 Non-UK,
  // 2 Small Non-UK, 3 Ped) allow, in the order the lists offer them.
  static void GetKitVariants(KitVariantArray& list, int kitType, const QString& model, int kitTypeOptions);
  static void GetExtraOptions(ExtraOptionArray& list, int kitType, const QString& model, int kitTypeOptions);
};
