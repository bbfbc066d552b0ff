/*
 * Exercises the eight detector fault monitoring groups and the single object with the handset
 * limits. The groups form one static list: New creates it when needed and gives the first group
 * that no section has been loaded into, and a completed load then moves that group to the place
 * named by its number. Loading is thus a repeated pair of New and Load, and where a group ends up
 * depends on its number and on which groups are already taken. The fixture deletes the list and
 * the limits around each test, so each starts without groups.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "facilities/DFMGroup.h"
#include "facilities/GroupDFM.h"
#include "support/ScriptedUiServices.h"
#include "support/SectionText.h"

// The detector fault monitoring groups, sections "[DFMGroup]", and the
// handset limits, section "[GroupDFM]".
namespace {

using SectionRoundTrip::Crc;
using SectionRoundTrip::Load;
using SectionRoundTrip::Save;

// The body of a group section: its number and one active time (set A).
QString GroupBody(int number, int activeA) {
  // There is no line for the inactive times, and just one active time is given, so the remaining
  // times keep their defaults.
  return QStringLiteral("GroupNo:%1\nActiveTimes: %2,\n**EOO\n").arg(number).arg(activeA);
}

QString DefaultGroupSection(int number) {
  return QStringLiteral(
             "[DFMGroup]\nGroupNo:%1\nActiveTimes: 30, 30, 30, 30,\nInactiveTimes: 18, 18, 18, 18,\n**EOO\n")
      .arg(number);
}

class DFMGroupTest : public ::testing::Test {
 protected:
  void SetUp() override { Release(); }
  void TearDown() override { Release(); }
  static void Release() {
    CDDFMGroup::DeleteAll();
    CDGroupDFM::DeleteInstance();
  }
  // Reads each body into the group the document's create function gives.
  static void LoadSections(const QStringList& bodies) {
    for (const QString& body : bodies) {
      // New must be called again for each body, since the group filled last is now taken and may
      // have moved.
      CDDFMGroup* group = CDDFMGroup::New();
      ASSERT_NE(group, nullptr);
      ASSERT_EQ(Load(*group, body), 0);
    }
  }
  // Set A's active time of every group, in list order.
  static std::vector<int> ActiveTimesA() {
    std::vector<int> times;
    // GetAt gives null until New has made the list, so a test has to call New or load a section
    // before using this.
    for (int i = 0; i < CDDFMGroup::kGroups; ++i) times.push_back(CDDFMGroup::GetAt(i)->GetActiveTime(0));
    return times;
  }
  static QString SaveAll() {
    QString text;
    for (int i = 0; i < CDDFMGroup::kGroups; ++i) text += Save(*CDDFMGroup::GetAt(i));
    return text;
  }
};

TEST_F(DFMGroupTest, TheFirstNewMakesEightDefaultGroups) {
  EXPECT_EQ(CDDFMGroup::GetPointer(), nullptr);
  EXPECT_EQ(CDDFMGroup::GetAt(0), nullptr);
  CDDFMGroup* first = CDDFMGroup::New();
  ASSERT_NE(CDDFMGroup::GetPointer(), nullptr);
  EXPECT_EQ(CDDFMGroup::GetPointer()->size(), 8u);
  EXPECT_EQ(first, CDDFMGroup::GetAt(0));
  // Asking for a group doesn't take it; that happens when a load completes. Two calls in a row
  // therefore return the same one.
  EXPECT_EQ(CDDFMGroup::New(), first) << "no group is taken yet";
  EXPECT_EQ(CDDFMGroup::GetAt(8), nullptr);
  EXPECT_THROW(CDDFMGroup::GetAt(-1), std::invalid_argument);
  EXPECT_EQ(Save(*CDDFMGroup::GetAt(2)), DefaultGroupSection(2));
  // Number 2, then four times 30 + 1 and four times 18 + 1.
  EXPECT_EQ(Crc(*CDDFMGroup::GetAt(2)), 3 + 4 * 31 + 4 * 19);
}

TEST_F(DFMGroupTest, SectionsInAnyOrderLoadIntoTheOrderOfTheirNumbers) {
  // Group 3 comes first and is read into place 0, so the groups have to be moved to end in order.
  // The active time 100 + number shows which section each place finally holds.
  const int order[] = {3, 0, 7, 1, 2, 4, 5, 6};
  QStringList bodies;
  for (int number : order) bodies << GroupBody(number, 100 + number);
  LoadSections(bodies);
  // The parentheses are needed: the macro would otherwise take the commas between the braces as
  // separators of its arguments.
  EXPECT_EQ(ActiveTimesA(), (std::vector<int>{100, 101, 102, 103, 104, 105, 106, 107}));
  const QString saved = SaveAll();
  for (int number = 0; number < 8; ++number)
    EXPECT_EQ(
        saved.indexOf(QStringLiteral("GroupNo:%1\nActiveTimes: %2,").arg(number).arg(100 + number)) >= 0,
        true)
        << number;
  EXPECT_LT(saved.indexOf(QStringLiteral("GroupNo:3")), saved.indexOf(QStringLiteral("GroupNo:4")));
}

TEST_F(DFMGroupTest, ASingleGroupTakesItsPlaceAmongDefaultGroups) {
  // The section is read into the group at place 0 and then moved to place 5. The untouched groups
  // around it are saved with the numbers of their places.
  LoadSections({GroupBody(5, 9)});
  EXPECT_EQ(ActiveTimesA(), (std::vector<int>{30, 30, 30, 30, 30, 9, 30, 30}));
  QString expected;
  for (int number = 0; number < 8; ++number) expected += DefaultGroupSection(number);
  expected.replace(QStringLiteral("GroupNo:5\nActiveTimes: 30,"),
                   QStringLiteral("GroupNo:5\nActiveTimes: 9,"));
  EXPECT_EQ(SaveAll(), expected);
}

TEST_F(DFMGroupTest, ANumberPastTheLastPlaceLeavesTheListUnsortedAndIsSavedAsItsPlace) {
  LoadSections({GroupBody(2, 12), GroupBody(9, 19)});
  // Group 2 went to place 2; group 9 was read into the first free group, at place 0.
  EXPECT_EQ(ActiveTimesA(), (std::vector<int>{19, 30, 12, 30, 30, 30, 30, 30}));
  // This has to be checked before the save, because saving writes the place as the number and also
  // stores it in the group, turning 9 into 0.
  EXPECT_EQ(CDDFMGroup::GetAt(0)->GetGroupNo(), 9);
  EXPECT_TRUE(Save(*CDDFMGroup::GetAt(0)).startsWith(QStringLiteral("[DFMGroup]\nGroupNo:0\n")));
  EXPECT_EQ(CDDFMGroup::GetAt(0)->GetGroupNo(), 0);
}

TEST_F(DFMGroupTest, ANinthSectionReplacesTheTimesOfTheLastGroup) {
  QStringList bodies;
  for (int number = 0; number < 8; ++number) bodies << GroupBody(number, 50 + number);
  // By now all eight groups are taken, so New falls back on the last one. The section's number 3
  // doesn't lead it to group 3, which keeps 53; the 99 overwrites the 57 at place 7.
  bodies << GroupBody(3, 99);
  LoadSections(bodies);
  EXPECT_EQ(ActiveTimesA(), (std::vector<int>{50, 51, 52, 53, 54, 55, 56, 99}));
}

TEST_F(DFMGroupTest, ArrayLinesOfOtherLengths) {
  CDDFMGroup* group = CDDFMGroup::New();
  // Items replace times from the front and the rest stay, giving 1, 2, 30, 30. A line without
  // items changes nothing.
  ASSERT_EQ(Load(*group, QStringLiteral("ActiveTimes: 1, 2,\nInactiveTimes:\n**EOO\n")), 0);
  EXPECT_EQ(group->GetActiveTimes(), (ByteArray{1, 2, 30, 30}));
  EXPECT_EQ(group->GetInactiveTimes(), (ByteArray{18, 18, 18, 18}));
  QString forty = QStringLiteral("InactiveTimes:");
  // The values are index + 1, so 32 at index 31 is the last one kept, and items 33 to 40 are
  // dropped. Reading index 32 gives 0 and doesn't throw.
  for (int i = 0; i < 40; ++i) forty += QStringLiteral(" %1,").arg(i + 1);
  ASSERT_EQ(Load(*group, forty + QStringLiteral("\n**EOO\n")), 0);
  ASSERT_EQ(group->GetInactiveTimes().size(), 32u);
  EXPECT_EQ(group->GetInactiveTime(31), 32);
  EXPECT_EQ(group->GetInactiveTime(32), 0);
  QString saved32 = QStringLiteral("InactiveTimes:");
  for (int i = 0; i < 32; ++i) saved32 += QStringLiteral(" %1,").arg(i + 1);
  EXPECT_TRUE(Save(*group).contains(saved32 + u'\n'));
}

TEST_F(DFMGroupTest, AGroupCutShortByTheEndOfTheFileIsNeitherTakenNorSorted) {
  CDDFMGroup* group = CDDFMGroup::New();
  // Taking and sorting both wait for the end marker. As it is missing, New offers this same group
  // again for the next section.
  EXPECT_EQ(Load(*group, QStringLiteral("GroupNo:5\nActiveTimes: 7,\n")), 1);
  EXPECT_FALSE(group->IsLoaded());
  EXPECT_EQ(CDDFMGroup::GetAt(0), group) << "not moved to place 5";
  EXPECT_EQ(CDDFMGroup::New(), group);
}

TEST_F(DFMGroupTest, AnUnknownLineIsReportedAndTheRestStillLoads) {
  CDDFMGroup* group = CDDFMGroup::New();
  ASSERT_EQ(Load(*group, QStringLiteral("Colour:red\nActiveTimes: 4,\n**EOO\n")), 0);
  ASSERT_FALSE(Ui().Messages().empty());
  EXPECT_EQ(Ui().Messages().back().text,
            QStringLiteral(
                "CDDFMGroup::Load failed to find match for (or failed to load) the following: Colour:red"));
  EXPECT_EQ(group->GetActiveTime(0), 4);
}

// A time set past the 32nd would be saved but not read back, and the
// reloaded file would fail its checksum.
TEST_F(DFMGroupTest, StoredTimesStayWithinWhatAFileGivesBack) {
  CDDFMGroup* group = CDDFMGroup::New();
  EXPECT_TRUE(group->SetActiveTime(1, 200));
  // The array has four entries at first and grows to 32 so that index 31 exists; index 30 lies in
  // the part filled with zeros.
  EXPECT_TRUE(group->SetInactiveTime(31, 7));
  EXPECT_EQ(group->GetInactiveTimes().size(), 32u);
  EXPECT_EQ(group->GetInactiveTime(30), 0) << "the array grows with zeros";
  for (int k : {32, 100, -1}) {
    EXPECT_FALSE(group->SetActiveTime(k, 1)) << k;
    EXPECT_FALSE(group->SetInactiveTime(k, 1)) << k;
  }
  // The refused calls must not have lengthened the array on their way to returning false.
  EXPECT_EQ(group->GetActiveTimes().size(), 4u);
  const std::uint8_t crc = Crc(*group);
  const QString saved = Save(*group);
  // The old list has to go first, or New would still offer a group that holds the times set above.
  CDDFMGroup::DeleteAll();
  CDDFMGroup* reloaded = CDDFMGroup::New();
  ASSERT_EQ(Load(*reloaded, saved.mid(saved.indexOf(u'\n') + 1)), 0);
  EXPECT_EQ(reloaded->GetActiveTime(1), 200);
  EXPECT_EQ(Crc(*reloaded), crc);
}

TEST_F(DFMGroupTest, TheHandsetLimitsSaveTheirDefaultsAndRoundTrip) {
  CDGroupDFM& limits = *CDGroupDFM::GetInstance();
  EXPECT_EQ(
      Save(limits),
      QStringLiteral("[GroupDFM]\nHSetMinAct:0\nHSetMinInact:0\nHSetMaxAct:254\nHSetMaxInact:254\n**EOO\n"));
  // Each limit adds its value plus one. The total of 512 is cut to 0, and the second set of limits
  // below gives 315, cut to 59.
  EXPECT_EQ(Crc(limits), std::uint8_t(1 + 1 + 255 + 255));
  const QString text =
      QStringLiteral("[GroupDFM]\nHSetMinAct:5\nHSetMinInact:6\nHSetMaxAct:200\nHSetMaxInact:100\n**EOO\n");
  // The header "[GroupDFM]" and its line feed are 11 characters, so the body starts there.
  ASSERT_EQ(Load(limits, text.mid(11)), 0);
  EXPECT_EQ(Save(limits), text);
  EXPECT_EQ(limits.GetHSetMinInact(), 6);
  EXPECT_EQ(limits.GetHSetMaxAct(), 200);
  EXPECT_EQ(Crc(limits), std::uint8_t(6 + 7 + 201 + 101));
  ASSERT_EQ(Load(limits, QStringLiteral("HSetLimit:3\n**EOO\n")), 0);
  ASSERT_FALSE(Ui().Messages().empty());
  EXPECT_EQ(Ui().Messages().back().text,
            QStringLiteral(
                "CDGroupDFM::Load failed to find match for (or failed to load) the following: HSetLimit:3"));
  limits.SetHSetMaxInact(9);
  EXPECT_EQ(limits.GetHSetMaxInact(), 9);
  // Without the end marker the load returns 1, as it does for the groups.
  EXPECT_EQ(Load(limits, QStringLiteral("HSetMinAct:1\n")), 1);
}

}  // namespace
