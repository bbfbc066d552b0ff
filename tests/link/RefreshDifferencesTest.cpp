// The Refresh of View Differences against a simulated controller whose data
// are the local image with a few edits.
#include <gtest/gtest.h>

#include <QDir>
#include <algorithm>
#include <functional>

#include "foundation/DebugFlags.h"
#include "link/CPProgController.h"
#include "link/RefreshTestSupport.h"

namespace {

// These numbers must match the program's own text numbers. The first four are looked up as whole
// messages through Ui().
constexpr int kFirmwareTooOld = 41894;
constexpr int kOtherEmForComparison = 41899;
constexpr int kStructureDiffers = 41921;
constexpr int kFailedWithCode = 41922;
// The two captions identify a message by its title, because its text carries a file path or a
// system error.
constexpr int kRulesOpenCaption = 42084;
constexpr int kDefaultsWriteCaption = 42096;

using Sim = SimulatedRetrieveController;

// Each test sets up its fault or edits first and calls Refresh() last, then checks the return
// value, the error code, the rows, the messages and the files.
class RefreshTest : public RefreshLinkTest {
 protected:
  void SetUp() override {
    RefreshLinkTest::SetUp();
    // The controller: item 100 edited, one element of 371 changed, 372 longer.
    QMap<int, QByteArray> items = Sim::ItemsOfImage(LocalImage());
    // Item 100 is reported as a whole: its expected row has a number but no element name and no
    // values.
    items[100] = Rec(100, 0, Bytes({1, 9, 3}));
    // A group item holds its records end to end. The second element of 371 gives the row with 2
    // against 5. Record 372 ends in 8, 8 just as its default record does, and no row is expected
    // for it.
    items[900] = Rec(371, 0, Bytes({1, 5, 3, 4})) + Rec(372, 0, Bytes({6, 6, 8, 8}));
    items[901] = QByteArray("");
    controller_.SetItemRecords(items);
    controller_.SetDefaultRecords({{372, Rec(372, 0, Bytes({0, 0, 8, 8}))}});
  }
  // The flags are global, so a test that set them would otherwise change which messages the next
  // test sees.
  void TearDown() override {
    DebugFlags::Set(0);
    RefreshLinkTest::TearDown();
  }

  // Returns 1 when the run completes and 0 when it stops. The load is checked with EXPECT because
  // a fatal assertion cannot be used in a function that returns a value.
  int Refresh() {
    Link().SetSourcePath(Path(QStringLiteral("E1234.QSD")));
    EXPECT_EQ(Link().LoadPromImage(Path(QStringLiteral("E1234.QBN"))), 1);
    return Link().RefreshDifferences(QStringLiteral("1234 3.2"), &view_);
  }

  QString DataFile(const char* extension) const {
    return Path(QStringLiteral("E1234.") + QLatin1String(extension));
  }
  // The order here is the order of the `old` lists in the tests, which are compared with this
  // result as a whole.
  QList<QByteArray> DataFiles() const {
    return {FileBytes(DataFile("QJD")), FileBytes(DataFile("QDD")), FileBytes(DataFile("QTD"))};
  }

  // Orders by item alone, so that a test does not depend on the order in which rows were added.
  // Rows sharing an item would have no fixed order among themselves.
  static std::vector<Row> Sorted(std::vector<Row> rows) {
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.item < b.item; });
    return rows;
  }

  RecordingView view_;
};

TEST_F(RefreshTest, WritesTheThreeFilesAndGivesTheRowsTheStoredComparisonGivesAgain) {
  ASSERT_EQ(Refresh(), 1);
  EXPECT_EQ(Link().ErrorCode(), 0);
  const std::vector<Row> expected = {{1, "100", "", "", ""}, {0, "371", "MAX B", "2", "5"}};
  EXPECT_EQ(Sorted(Rows()), expected);
  EXPECT_EQ(CIItemDifference::GetCount(CIItemDifference::kHandsetData), 1);
  // The controller answers 3.1 while the caller asks with 3.2, and the run still completes: a
  // different issue does not stop it.
  EXPECT_EQ(view_.calls, (QStringList{QStringLiteral("id CIC:1234 3.1"), QStringLiteral("choices"),
                                      QStringLiteral("show 0")}));
  EXPECT_EQ(controller_.DefaultItemsRead(), (QList<int>{372}));
  // The timing items were read in their group only; the Pelican items, unknown to this controller, whole.
  EXPECT_EQ(controller_.ItemsRead(), (QList<int>{10, 11, 10, 11, 100, 101, 774, 775, 900, 901}));

  EXPECT_EQ(FileBytes(DataFile("QDD")), Rec(372, 0, Bytes({0, 0, 8, 8})));
  // Each group is written as its number followed by its records, so the empty group 901 leaves
  // only its number.
  EXPECT_EQ(FileBytes(DataFile("QTD")),
            Word(900) + Rec(371, 0, Bytes({1, 5, 3, 4})) + Rec(372, 0, Bytes({6, 6, 8, 8})) + Word(901));
  // Items 10 and 11 are read twice but stored once, and 774 and 775 are read but not stored.
  EXPECT_EQ(FileBytes(DataFile("QJD")), Rec(10, 0, Bytes({4})) + Rec(11, 0, Bytes({2, 2})) +
                                            Rec(100, 0, Bytes({1, 9, 3})) + Rec(101, 0, Bytes({7})));

  // A second controller object has only the files to work from. Equal rows show that the files
  // hold enough to repeat the comparison, and that its rows replaced the earlier ones rather than
  // joining them.
  CPProgController stored;
  stored.SetSourcePath(Path(QStringLiteral("E1234.QSD")));
  ASSERT_EQ(stored.LoadPromImage(Path(QStringLiteral("E1234.QBN"))), 1);
  RecordingView view;
  EXPECT_EQ(stored.CompareStoredData(QStringLiteral("1234 3.2"), &view), 1);
  EXPECT_EQ(Sorted(Rows()), expected);
  EXPECT_TRUE(Ui().Messages().empty());
}

TEST_F(RefreshTest, AStructureDifferenceStopsBeforeTheDataFilesAreTouched) {
  const QList<QByteArray> old = {"old junction", "old defaults", "old groups"};
  ASSERT_TRUE(PutFile(DataFile("QJD"), old[0]) && PutFile(DataFile("QDD"), old[1]) &&
              PutFile(DataFile("QTD"), old[2]));
  QMap<int, QByteArray> items = Sim::ItemsOfImage(LocalImage());
  // The image has 2, 2 in item 11, so one changed element here is enough to count as a different
  // structure.
  items[11] = Rec(11, 0, Bytes({2, 3}));
  controller_.SetItemRecords(items);
  // With the flags set a failure code would be shown, which gives the check that none was shown
  // its meaning.
  DebugFlags::Set(1);
  EXPECT_EQ(Refresh(), 0);
  EXPECT_EQ(Ui().CountShown(kStructureDiffers), 1);
  EXPECT_EQ(Rows(), (std::vector<Row>{{1, "11", "", "", ""}}));
  EXPECT_TRUE(view_.calls.contains(QStringLiteral("show 1")));
  EXPECT_EQ(Link().ErrorCode(), 0);
  EXPECT_FALSE(Ui().WasShown(kFailedWithCode));
  EXPECT_EQ(DataFiles(), old);
  // Nothing past the first pass over 10 and 11 is read; a full Refresh reads both again and then
  // goes on to the others.
  EXPECT_EQ(controller_.ItemsRead(), (QList<int>{10, 11}));
}

// One way to make Refresh fail. The name becomes part of the test's name, so it must be unique and
// free of spaces and punctuation. A code of 0 means the run stops without an error code.
struct FaultCase {
  const char* name;
  // Takes the base fixture because RefreshFault is declared later and itself needs this type; a
  // case that needs RefreshFault casts down to it.
  std::function<void(RefreshTest&, Sim&)> inject;
  int code;
};

class RefreshFault : public RefreshTest, public ::testing::WithParamInterface<FaultCase> {
 public:
  // Public because the lambdas in the fault table call it from outside the class.
  void RemoveRules() { QFile::remove(Path(QStringLiteral("TimingsIDs.txt"))); }
};

// Every fault leaves the data files of the last good Refresh as they were.
TEST_P(RefreshFault, FailsWithItsCodeAndLeavesTheDataFiles) {
  const QList<QByteArray> old = {"old junction", "old defaults", "old groups"};
  ASSERT_TRUE(PutFile(DataFile("QJD"), old[0]) && PutFile(DataFile("QDD"), old[1]) &&
              PutFile(DataFile("QTD"), old[2]));
  GetParam().inject(*this, controller_);
  DebugFlags::Set(1);
  EXPECT_EQ(Refresh(), 0);
  EXPECT_EQ(Link().ErrorCode(), GetParam().code);
  // The code message appears once for a nonzero code and not at all for 0, even with the flags
  // set.
  EXPECT_EQ(Ui().CountShown(kFailedWithCode), GetParam().code != 0 ? 1 : 0);
  EXPECT_EQ(DataFiles(), old);
  EXPECT_FALSE(view_.calls.contains(QStringLiteral("choices")));
}

const FaultCase kFaults[] = {
    {"OlderFirmware", [](RefreshTest&, Sim& c) { c.SetReply("PIC", "PIC:KX512 ISS18"); }, 11},
    {"OtherEmNumberDeclined",
     [](RefreshTest&, Sim& c) {
       // The image belongs to 1234, so 9999 brings up the question about another number, and the
       // No queued for it ends the run with code 8.
       c.SetReply("CIC", "CIC:9999 3.1");
       Ui().AnswerNext(kOtherEmForComparison, kAnswerNo);
     },
     8},
    {"NoRulesFile", [](RefreshTest& t, Sim&) { static_cast<RefreshFault&>(t).RemoveRules(); }, 5},
    {"JunctionItemWithABadSum", [](RefreshTest&, Sim& c) { c.BadSumForItem(100); }, 15},
    {"SilenceMidUpload", [](RefreshTest&, Sim& c) { c.SilentAfterReadFrames(3); }, 15},
    {"DisconnectMidUpload", [](RefreshTest&, Sim& c) { c.HangUpAfterReadFrames(5); }, 15},
    {"GroupWithABadSum", [](RefreshTest&, Sim& c) { c.BadSumForItem(900); }, 1},
    // A configuration check that could not read its items has checked nothing.
    {"GarbledFrames", [](RefreshTest&, Sim& c) { c.DamageReadFrames(Sim::FrameFault::WrongStart, -1); }, 0},
    {"BadChecksumFrames", [](RefreshTest&, Sim& c) { c.DamageReadFrames(Sim::FrameFault::BadChecksum, -1); },
     0},
};

INSTANTIATE_TEST_SUITE_P(Faults, RefreshFault, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

// Without its rules file neither command can compare or write anything: the
// engineer is told which file is missing from which folder before the
// controller is spoken to, and the controller keeps what it holds.
TEST_F(RefreshTest, WithoutTheRulesFileNothingReachesTheController) {
  const QString rules = Path(QStringLiteral("TimingsIDs.txt"));
  ASSERT_TRUE(QFile::remove(rules));
  Link().SetSourcePath(Path(QStringLiteral("E1234.QSD")));
  ASSERT_EQ(Link().LoadPromImage(Path(QStringLiteral("E1234.QBN"))), 1);
  // Both commands go through the same checks and differ only in their error code, 5 or 7.
  const struct {
    const char* name;
    std::function<int()> run;
    int code;
  } commands[] = {
      {"Refresh", [&] { return Link().RefreshDifferences(QStringLiteral("1234 3.2"), &view_); }, 5},
      {"Update Controller",
       [&] {
         // A difference marked to be written, as a Refresh with the rules left it.
         CIItemDifference* row = CIItemDifference::Add(CIItemDifference::kHandsetData, QStringLiteral("371"),
                                                       QStringLiteral("MAX B"), QStringLiteral("2"),
                                                       QStringLiteral("5"), QString(), 0, 0, 0, 4, 1, 0);
         // Without a row marked for writing, an empty list of writes would prove nothing about the
         // missing rules file.
         row->m_updateCode = CIItemDifference::kUpdateController;
         return Link().UpdateController(QStringLiteral("1234 3.2"), &view_);
       },
       7},
  };
  for (const auto& command : commands) {
    SCOPED_TRACE(command.name);
    Ui().ClearRecord();
    // The rows are shared by all controller objects, so each command starts from an empty list;
    // the update adds its own row inside run().
    CIItemDifference::DeleteAll();
    EXPECT_EQ(command.run(), 0);
    EXPECT_EQ(Link().ErrorCode(), command.code);
    // This has to be fatal, since front() on an empty list is undefined.
    ASSERT_EQ(Ui().Messages().size(), 1u);
    EXPECT_EQ(Ui().Messages().front().caption.toStdString(), LoadText(kRulesOpenCaption).toStdString());
    EXPECT_EQ(Ui().Messages().front().text.toStdString(),
              (rules + QStringLiteral(": No such file or folder")).toStdString());
    EXPECT_TRUE(controller_.Received().isEmpty()) << controller_.Received().toStdString();
    EXPECT_TRUE(controller_.Writes().isEmpty());
  }
}

// The same fault as the OlderFirmware case, but with the flags left at 0: the code is still set
// and the firmware message still shown, and only the message with the code stays away.
TEST_F(RefreshTest, TheFailureCodeIsShownOnlyWithTheDebugFlagsWordSet) {
  controller_.SetReply("PIC", "PIC:KX512 ISS18");
  EXPECT_EQ(Refresh(), 0);
  EXPECT_EQ(Link().ErrorCode(), 11);
  EXPECT_TRUE(Ui().WasShown(kFirmwareTooOld));
  EXPECT_FALSE(Ui().WasShown(kFailedWithCode));
  EXPECT_TRUE(WasShownWithCaption(kRulesOpenCaption) == false);
}

TEST_F(RefreshTest, ADefaultsFileThatCannotBeReplacedGivesCode3) {
  ASSERT_TRUE(PutFile(DataFile("QJD"), "old junction") && PutFile(DataFile("QTD"), "old groups"));
  // A directory under the file's name keeps the defaults file from being written, whatever rights
  // the test runs with.
  ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("E1234.QDD")));
  EXPECT_EQ(Refresh(), 0);
  EXPECT_EQ(Link().ErrorCode(), 3);
  EXPECT_TRUE(WasShownWithCaption(kDefaultsWriteCaption));
  // The other two files keep their old bytes, so a failure on the defaults file must not leave a
  // mix of old and new data.
  EXPECT_EQ(FileBytes(DataFile("QJD")), QByteArray("old junction"));
  EXPECT_EQ(FileBytes(DataFile("QTD")), QByteArray("old groups"));
}

}  // namespace
