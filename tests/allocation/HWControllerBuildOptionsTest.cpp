/*
 * Checks the static lookups of CAHWControllerBuildOptions against tables of inputs and expected
 * results. The two list tests hand over a list that already holds values and compare the whole
 * result, so leftovers and a changed order both fail. The name tests turn numbers into texts, and
 * the kit index test asks three yes-or-no questions of each index. The loops use EXPECT and print
 * the input, so one bad row does not hide the rest.
 */
#include <gtest/gtest.h>

#include <QString>

#include "allocation/HWControllerBuildOptions.h"

namespace {

using Options = CAHWControllerBuildOptions;

// Rows give the model first, but the tested calls take the kit type before it.
struct ListCase {
  const char* model;
  int kitType;
  int kitTypeOptions;
  std::vector<int> expected;
};

TEST(HWControllerBuildOptionsTest, KitVariantsFollowModelKitTypeAndOptions) {
  // For Vimbo with kit type 0, options 0 offers Grey (2) and then Black (1), 1 leaves Grey, 2
  // leaves Automatic (0), and 3 or -1 leave nothing. The last two rows pin exact matching: a
  // lower-case v or a trailing space finds no model.
  const ListCase cases[] = {
      {"Vimbo", 0, 0, {2, 1}}, {"Vimbo", 0, 1, {2}},     {"Vimbo", 0, 2, {0}},     {"Vimbo", 0, 3, {}},
      {"Vimbo", 0, -1, {}},    {"Pelko ELV", 1, 0, {0}}, {"Pelko LED", 1, 1, {0}}, {"Vimbo ELV", 1, 2, {0}},
      {"Pelko", 1, 3, {}},     {"Pelko", 1, -1, {}},     {"Kelmo", 0, 0, {}},      {"Kelmo", 1, 0, {}},
      {"Kelmo ELV", 0, 0, {}}, {"Rask", 1, 0, {}},       {"vimbo", 0, 0, {}},      {"Vimbo ", 0, 0, {}},
  };
  for (const ListCase& c : cases) {
    KitVariantArray list{99, 98};  // the list is emptied first
    Options::GetKitVariants(list, c.kitType, QString::fromLatin1(c.model), c.kitTypeOptions);
    EXPECT_EQ(list, c.expected) << c.model << " kit type " << c.kitType << " options " << c.kitTypeOptions;
  }
}

TEST(HWControllerBuildOptionsTest, ExtraOptionsOnlyForARackWithUkStandardOptions) {
  // Every row starts with 0 (None), so an unmatched model still gets one entry here, where the kit
  // variants give an empty list. The ELV suffix changes the list for Vimbo but not for Pelko.
  const ListCase cases[] = {
      {"Vimbo", 1, 0, {0, 6, 7, 13, 9}},
      {"Vimbo ELV", 1, 0, {0, 1, 2, 3, 4, 5}},
      {"Pelko", 1, 0, {0, 17, 18, 19, 20, 21, 22}},
      {"Pelko LED", 1, 0, {0, 17, 18, 19, 20, 21, 22}},
      {"Pelko ELV", 1, 0, {0, 17, 18, 19, 20, 21, 22}},
      {"Pelko LED", 1, 1, {0}},
      {"Vimbo", 0, 0, {0}},
      {"Vimbo", 2, 0, {0, 6, 7, 13, 9}},
      {"Vimbo", 1, -1, {0}},
      {"Kelmo", 1, 0, {0}},
      {"Kelmo ELV", 1, 0, {0}},
      {"Murv", 1, 0, {0}},
  };
  for (const ListCase& c : cases) {
    ExtraOptionArray list{42};
    Options::GetExtraOptions(list, c.kitType, QString::fromLatin1(c.model), c.kitTypeOptions);
    EXPECT_EQ(list, c.expected) << c.model << " kit type " << c.kitType << " options " << c.kitTypeOptions;
  }
}

TEST(HWControllerBuildOptionsTest, NamesOfKitVariants) {
  const std::pair<int, const char*> cases[] = {{0, "Automatic"}, {1, "Black"},    {2, "Grey"},
                                               {3, "Unknown"},   {-1, "Unknown"}, {255, "Unknown"}};
  for (const auto& [value, name] : cases) EXPECT_EQ(Options::GetKitVariantName(value), name) << value;
}

TEST(HWControllerBuildOptionsTest, NamesOfExtraOptionsSharedAcrossFamilies) {
  // Texts repeat: 1 from the Vimbo ELV list and 6 from the Vimbo list both read Cuckoo - Jolv, so
  // a text cannot be turned back into one number. 8 is a gap inside the range and 23 lies just
  // past its end.
  const std::pair<int, const char*> cases[] = {
      {0, "None"},
      {1, "Cuckoo - Jolv"},
      {6, "Cuckoo - Jolv"},
      {2, "Cuckoo - Qurn"},
      {7, "Cuckoo - Qurn"},
      {3, "Cuckoo - Murv"},
      {18, "Cuckoo - Murv"},
      {4, "Cuckoo - Microsense"},
      {13, "Cuckoo - Microsense"},
      {5, "Cuckoo - Peek"},
      {9, "Cuckoo - Peek"},
      {8, "Unknown"},
      {10, "Cuckoo - GEC3000/GEC25"},
      {11, "Cuckoo - Ferranti Mk 1"},
      {12, "Cuckoo - Ferranti Mk 2"},
      {14, "Cuckoo - Kov/Kaz"},
      {15, "Cuckoo - GEC CX"},
      {16, "Cuckoo - Qurn TCUG"},
      {17, "Cuckoo - QurnL"},
      {19, "Cuckoo - Microsense MTC"},
      {20, "Cuckoo - Microsense Sentinel"},
      {21, "Cuckoo - Peek TSC3"},
      {22, "Cuckoo - Peek TRX"},
      {23, "Unknown"},
      {-1, "Unknown"},
  };
  for (const auto& [value, name] : cases) EXPECT_EQ(Options::GetExtraOptionName(value), name) << value;
}

TEST(HWControllerBuildOptionsTest, KitIndexClasses) {
  struct Case {
    int index;
    bool small;
    bool large;
    bool cabinet;
  };
  // No row is both small and large, and cabinet does not follow from size: 4 is large with it, 27
  // large without. Rows 2 and 3, and 28 and 29, bracket the ends.
  const Case cases[] = {
      {2, false, false, false}, {3, true, false, true},    {4, false, true, true},
      {10, false, true, true},  {11, true, false, false},  {12, true, false, false},
      {13, true, false, true},  {14, false, true, true},   {17, true, false, false},
      {19, true, false, true},  {20, false, true, true},   {21, true, false, false},
      {24, true, false, true},  {25, false, true, true},   {27, false, true, false},
      {28, true, false, false}, {29, false, false, false}, {-4, false, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Options::IsSmallKit(c.index), c.small) << c.index;
    EXPECT_EQ(Options::IsLargeKit(c.index), c.large) << c.index;
    EXPECT_EQ(Options::IsCabinetKit(c.index), c.cabinet) << c.index;
  }
}

TEST(HWControllerBuildOptionsTest, SameTextIsCaseSensitive) {
  EXPECT_TRUE(Options::IsSameText("Vimbo", "Vimbo"));
  EXPECT_TRUE(Options::IsSameText("", ""));
  EXPECT_FALSE(Options::IsSameText("Vimbo", "vimbo"));
  EXPECT_FALSE(Options::IsSameText("Vimbo", "Vimbo "));
  EXPECT_FALSE(Options::IsSameText("Pelko", "Pelko LED"));
}

}  // namespace
