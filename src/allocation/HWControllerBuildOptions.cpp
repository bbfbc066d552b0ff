#include "allocation/HWControllerBuildOptions.h"

#include <algorithm>
#include <array>
#include <iterator>

#include <QStringList>

#include "foundation/StringTable.h"

namespace {

constexpr int kKitAutomatic = 0;
constexpr int kKitBlack = 1;
constexpr int kKitGrey = 2;

constexpr int kUnknownText = 42072;  // "Unknown"

struct NamedValue {
  int value;
  int stringId;
};

constexpr std::array<NamedValue, 3> kKitVariantNames{{
    {kKitAutomatic, 42004},  // "Automatic"
    {kKitBlack, 42026},      // "Black"
    {kKitGrey, 42025},       // "Grey"
}};

// Several values share a name: each controller family has its own value for
// the same maker's unit. 8 has no name.
constexpr std::array<NamedValue, 22> kExtraOptionNames{{
    {0, 42005},   // "None"
    {1, 41987},   // "Cuckoo - Jolv"
    {6, 41987},   //
    {2, 41988},   // "Cuckoo - Qurn"
    {7, 41988},   //
    {3, 41989},   // "Cuckoo - Murv"
    {18, 41989},  //
    {4, 41990},   // "Cuckoo - Microsense"
    {13, 41990},  //
    {5, 41991},   // "Cuckoo - Peek"
    {9, 41991},   //
    {10, 41994},  // "Cuckoo - GEC3000/GEC25"
    {11, 41995},  // "Cuckoo - Ferranti Mk 1"
    {12, 41996},  // "Cuckoo - Ferranti Mk 2"
    {14, 41998},  // "Cuckoo - Kov/Kaz"
    {15, 41999},  // "Cuckoo - GEC CX"
    {16, 42000},  // "Cuckoo - Qurn TCUG"
    {17, 42477},  // "Cuckoo - QurnL"
    {19, 42478},  // "Cuckoo - Microsense MTC"
    {20, 42479},  // "Cuckoo - Microsense Sentinel"
    {21, 42480},  // "Cuckoo - Peek TSC3"
    {22, 42481},  // "Cuckoo - Peek TRX"
}};

template <std::size_t N>
QString NameOf(const std::array<NamedValue, N>& table, int value) {
  const auto row =
      std::find_if(table.begin(), table.end(), [value](const NamedValue& r) { return r.value == value; });
  return LoadText(row == table.end() ? kUnknownText : row->stringId);
}

constexpr int kFirstKitIndex = 3;
constexpr int kLastKitIndex = 28;
constexpr std::array<int, 10> kLargeKits{4, 6, 10, 14, 16, 18, 20, 22, 25, 27};

bool Contains(const auto& values, int value) {
  return std::find(std::begin(values), std::end(values), value) != std::end(values);
}

// The models whose cabinets come in colour variants.
bool HasKitVariants(const QString& model) {
  static const QStringList kModels{QStringLiteral("Vimbo"), QStringLiteral("Pelko"),
                                   QStringLiteral("Pelko LED"), QStringLiteral("Vimbo ELV"),
                                   QStringLiteral("Pelko ELV")};
  return std::any_of(kModels.begin(), kModels.end(),
                     [&model](const QString& m) { return CAHWControllerBuildOptions::IsSameText(model, m); });
}

}  // namespace

QString CAHWControllerBuildOptions::GetKitVariantName(KIT_VARIANT variant) {
  return NameOf(kKitVariantNames, variant);
}

QString CAHWControllerBuildOptions::GetExtraOptionName(EXTRA_OPTION option) {
  return NameOf(kExtraOptionNames, option);
}

bool CAHWControllerBuildOptions::IsLargeKit(int index) { return Contains(kLargeKits, index); }

bool CAHWControllerBuildOptions::IsSmallKit(int index) {
  return index >= kFirstKitIndex && index <= kLastKitIndex && !IsLargeKit(index);
}

bool CAHWControllerBuildOptions::IsCabinetKit(int index) {
  return (index >= 3 && index <= 10) || (index >= 13 && index <= 16) || index == 19 || index == 20 ||
         index == 24 || index == 25;
}

bool CAHWControllerBuildOptions::IsSameText(const QString& a, const QString& b) {
  return a.compare(b, Qt::CaseSensitive) == 0;
}

void CAHWControllerBuildOptions::GetKitVariants(KitVariantArray& list, int kitType, const QString& model,
                                                int kitTypeOptions) {
  list.clear();
  if (!HasKitVariants(model)) return;
  if (kitType != 0) {
    if (kitTypeOptions >= 0 && kitTypeOptions <= 2) list.push_back(kKitAutomatic);
    return;
  }
  switch (kitTypeOptions) {
    case 0:  // UK-Std
      list = {kKitGrey, kKitBlack};
      break;
    case 1:  // Non-UK
      list = {kKitGrey};
      break;
    case 2:  // Small Non-UK
      list = {kKitAutomatic};
      break;
    default:  // Ped and anything else: no variant
      break;
  }
}

void CAHWControllerBuildOptions::GetExtraOptions(ExtraOptionArray& list, int kitType, const QString& model,
                                                 int kitTypeOptions) {
  list.assign(1, 0);  // "None"
  if (kitType == 0 || kitTypeOptions != 0) return;
  if (IsSameText(model, QStringLiteral("Vimbo"))) {
    list.insert(list.end(), {6, 7, 13, 9});
  } else if (IsSameText(model, QStringLiteral("Vimbo ELV"))) {
    list.insert(list.end(), {1, 2, 3, 4, 5});
  } else if (model.contains(u"Pelko", Qt::CaseSensitive)) {
    list.insert(list.end(), {17, 18, 19, 20, 21, 22});
  }
}
