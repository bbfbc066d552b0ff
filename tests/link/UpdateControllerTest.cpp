// Update Controller: the marked differences written into a simulated
// controller, one item-871 write per group.
#include <gtest/gtest.h>

#include <QFile>
#include <functional>

#include "foundation/DebugFlags.h"
#include "link/CPProgController.h"
#include "link/DifferencesTestSupport.h"
#include "linksim/PromImageFiles.h"
#include "linksim/RetrieveLinkTest.h"

namespace {

// The scripted Ui() records messages and matches queued answers by these ids, so a run that shows
// the right words under another id still fails.
constexpr int kHandsetChanged = 41913;
constexpr int kNothingToUpdate = 41914;
constexpr int kPressLevel3 = 41918;
constexpr int kValueOutOfLimits = 41919;
constexpr int kOtherRowsMarked = 41920;
constexpr int kTooMuchData = 41931;
constexpr int kReadOnlyWrite = 41932;
constexpr int kRetriesExceeded = 41933;
constexpr int kGroupFailed = 41934;
constexpr int kDefaultsMissing = 41935;
constexpr int kFirmwareTooOld = 41894;
constexpr int kOtherEmForComparison = 41899;
constexpr int kFailedWithCode = 41922;

using Sim = SimulatedRetrieveController;

// The local image: structure items 10 and 11, the handset check items 377
// and 378, timing items 99, 371, 372, 374 and 375.
QByteArray LocalImage() {
  // The expected writes below repeat these bytes, so a changed record means changed expectations:
  // 371 and 372 together make up the data of slot 0, 374 and 375 that of slot 1.
  return Rec(10, 0, Bytes({4})) + Rec(11, 0, Bytes({2, 2})) + Rec(99, 0, Bytes({1, 2, 3, 4, 5})) +
         Rec(371, 0, Bytes({1, 2, 3, 4})) + Rec(372, 0, Bytes({6, 6})) + Rec(374, 0, Bytes({7, 7})) +
         Rec(375, 0, Bytes({8, 8, 8})) + Rec(377, 0, Bytes({1})) + Rec(378, 0, Bytes({2}));
}

int DataOffset(int item) {
  // The image built here is a temporary, which does no harm because only an offset into it is
  // kept. An item without a record gives 0.
  const std::optional<ItemRecord> record = FindItemRecord(LocalImage(), item);
  return record ? static_cast<int>(record->data) : 0;
}

// A difference row as the comparison leaves it, with its update choice.
void AddRow(int index, int item, const char* mnemonic, int slot, int length, int defaults, int code,
            int kind = CIItemDifference::kHandsetData) {
  CIItemDifference* row =
      CIItemDifference::Add(kind, QString::number(item), QString::fromLatin1(mnemonic), QStringLiteral("1"),
                            QStringLiteral("2"), QString(), index, static_cast<std::int16_t>(slot),
                            DataOffset(item), static_cast<std::int16_t>(length), 0, defaults);
  // A failed assertion leaves only this helper. The calling test runs on without the row, already
  // marked as failed.
  ASSERT_NE(row, nullptr);
  row->m_updateCode = code;
  row->m_updateText = LoadText(CIItemDifference::UpdateTextStringId(code));
}

// The codes come back in list order, without the empty entries, so a test can compare the marks a
// run leaves with the rows in the order it added them.
std::vector<int> Codes() {
  std::vector<int> codes;
  for (const auto& row : *CIItemDifference::GetPointer())
    if (row) codes.push_back(row->m_updateCode);
  return codes;
}

class UpdateControllerTest : public RetrieveLinkTest {
 protected:
  void SetUp() override {
    RetrieveLinkTest::SetUp();
    // The trailing slash is needed because file names are appended to this path as they stand, as
    // the NoRulesFile case does.
    CDToolOptions::GetInstance()->SetWorkingPath(dir_.path() + u'/');
    ASSERT_TRUE(PutFile(Path(QStringLiteral("TimingsIDs.txt")), StandardRules().toLatin1()));
    // The default data holds item 372 alone, and its four bytes are longer than the two local
    // ones. MissingDefaultDataWritesNothing relies on there being no record for 375.
    ASSERT_TRUE(PutFile(Path(QStringLiteral("E1234.QDD")), Rec(372, 0, Bytes({0, 0, 8, 8}))));
    // ISS19 is accepted, while the OlderFirmware cases answer ISS18 and are refused.
    controller_.SetReply("PIC", "PIC:KX512 ISS19");
    controller_.SetReply("CIC", "CIC:1234 3.1");
    controller_.SetItemRecords(Sim::ItemsOfImage(LocalImage()));
    // The difference rows live in one static list, so it is emptied before and after each test;
    // otherwise rows of one test would be written by the next.
    CIItemDifference::DeleteAll();
    typed_ = {QStringLiteral("QTA=615")};
    Link().SetSourcePath(Path(QStringLiteral("E1234.QSD")));
    Link().SetImageBytes(LocalImage());
    // The controller's data of the last Refresh: the handset check items as they are now.
    Link().SetGroup(0, 900,
                    Rec(377, 0, Bytes({1})) + Rec(378, 0, Bytes({2})) + Rec(371, 0, Bytes({1, 5, 3, 4})));
    Link().SetGroup(1, 901, Rec(374, 0, Bytes({7, 9})));
  }
  void TearDown() override {
    // The debug flags are global. Left set, they would add the error code message to the failures
    // of later tests.
    DebugFlags::Set(0);
    CIItemDifference::DeleteAll();
    RetrieveLinkTest::TearDown();
  }

  // The result is 1 when every group was written, and 0 when nothing was marked, a question
  // stopped the run or something failed. The text names 1234 as the controller's CIC reply does;
  // the differing 3.2 and 3.1 raise no question.
  int Update() { return Link().UpdateController(QStringLiteral("1234 3.2"), &view_); }

  // The group data of each item-871 write the controller took, in order.
  QList<QByteArray> Written() const {
    QList<QByteArray> groups;
    for (const QByteArray& write : controller_.Writes()) {
      // A write has 12 bytes before the group data and 2 after it, with the item number in the
      // word at offset 5, so a 20-byte write yields 6 bytes of data. The write that starts the
      // binary link is left out. A group the controller refuses still counts, as FailedGroup
      // shows.
      if (write.size() >= 14 && ReadWord(write, 5) == 871) groups.append(write.mid(12, write.size() - 14));
    }
    return groups;
  }

  RecordingView view_;
};

// What one marked row writes, built without a controller.
TEST_F(UpdateControllerTest, EachMarkedRowWritesItsRecord) {
  struct Case {
    const char* name;
    int item;
    int slot;
    int length;
    int defaults;
    QByteArray group;
  };
  // A shorter length cuts the row's own record, as 371 goes from four bytes to 1 2, but the
  // carried 372 stays whole. Item 99 keeps all five bytes although its length is 3. With defaults
  // set, 372 takes its first two bytes from the local record, 6 6, and fills up to length 4 with 8
  // 8 from the default data.
  const Case cases[] = {
      // 371 carries 372 as 374 carries 375.
      {"local record", 371, 0, 4, 0, Rec(371, 0, Bytes({1, 2, 3, 4})) + Rec(372, 0, Bytes({6, 6}))},
      {"controller keeps fewer bytes", 371, 0, 2, 0, Rec(371, 0, Bytes({1, 2})) + Rec(372, 0, Bytes({6, 6}))},
      {"99 longer locally", 99, 0, 3, 0, Rec(99, 0, Bytes({1, 2, 3, 4, 5}))},
      {"374 carries 375", 374, 1, 2, 0, Rec(374, 0, Bytes({7, 7})) + Rec(375, 0, Bytes({8, 8, 8}))},
      {"defaults under the local bytes", 372, 0, 4, 1, Rec(372, 0, Bytes({6, 6, 8, 8}))},
  };
  for (const Case& c : cases) {
    CIItemDifference::DeleteAll();
    // A group left from the previous case would break the check that the other slot is empty: the
    // 374 case fills slot 1, and the case after it expects 0 there.
    Link().ClearDownloadTable();
    ASSERT_EQ(Link().ReadTimingsIds(0, 0), 0);
    // The default data is set by hand because the test calls BuildDownloadData directly instead of
    // going through UpdateController.
    Link().DefaultData() = Rec(372, 0, Bytes({0, 0, 8, 8}));
    AddRow(0, c.item, "A", c.slot, c.length, c.defaults, CIItemDifference::kUpdateController);
    EXPECT_EQ(Link().BuildDownloadData(), 1) << c.name;
    EXPECT_EQ(Link().DownloadGroup(c.slot).group, c.slot == 0 ? 900 : 901) << c.name;
    EXPECT_EQ(Link().DownloadGroup(c.slot).bytes, c.group) << c.name;
    // The slots are 0 and 1, so 1 - slot is the one this row must leave alone.
    EXPECT_EQ(Link().DownloadGroup(1 - c.slot).group, 0) << c.name;
  }
  EXPECT_TRUE(Ui().Messages().empty());
}

TEST_F(UpdateControllerTest, TwoRowsOfOneItemWriteTheItemOnceAfterAsking) {
  // Rows 0 and 1 share item 371, and writing the item changes both, which is why the ignored row 1
  // brings up the question.
  AddRow(0, 371, "MAX A", 0, 4, 0, CIItemDifference::kUpdateController);
  AddRow(1, 371, "MAX B", 0, 4, 0, CIItemDifference::kIgnore);
  AddRow(2, 374, "PRE A", 1, 2, 0, CIItemDifference::kUpdateController);
  AddRow(3, 372, "EXT A", 0, 2, 0, CIItemDifference::kIgnore);
  Ui().AnswerNext(kOtherRowsMarked, kAnswerYes);
  EXPECT_EQ(Update(), 1);
  EXPECT_EQ(Written(), (QList<QByteArray>{Rec(371, 0, Bytes({1, 2, 3, 4})) + Rec(372, 0, Bytes({6, 6})),
                                          Rec(374, 0, Bytes({7, 7})) + Rec(375, 0, Bytes({8, 8, 8}))}));
  // After Yes, row 1 has the same code as the two marked rows. Row 3 keeps its own code although
  // 372 went out with 371: a carried item neither raises the question nor changes its row.
  EXPECT_EQ(Codes(), (std::vector<int>{1, 1, 1, 3}));
  EXPECT_EQ(Ui().CountShown(kOtherRowsMarked), 1);
  EXPECT_EQ(Ui().CountShown(kPressLevel3), 1);
  EXPECT_EQ(entriesShown_, 1);
  EXPECT_TRUE(view_.calls.contains(QStringLiteral("show 0")));
}

TEST_F(UpdateControllerTest, NoToTheQuestionWritesNothing) {
  AddRow(0, 371, "MAX A", 0, 4, 0, CIItemDifference::kUpdateController);
  // A sibling row marked kNotUpdated raises the question just as an ignored one does.
  AddRow(1, 371, "MAX B", 0, 4, 0, CIItemDifference::kNotUpdated);
  Ui().AnswerNext(kOtherRowsMarked, kAnswerNo);
  EXPECT_EQ(Update(), 0);
  EXPECT_TRUE(Written().isEmpty());
  EXPECT_EQ(entriesShown_, 0);
}

TEST_F(UpdateControllerTest, NothingMarkedNeverContactsTheController) {
  struct Case {
    int code;
    // The three cases are an ignored row, a row marked for the opposite direction, and a row
    // marked for the controller whose kind is junction data. None of them counts as something to
    // write.
    int kind;
  } cases[] = {{CIItemDifference::kIgnore, CIItemDifference::kHandsetData},
               {CIItemDifference::kUpdateJyx, CIItemDifference::kHandsetData},
               {CIItemDifference::kUpdateController, CIItemDifference::kJunctionData}};
  for (const Case& c : cases) {
    CIItemDifference::DeleteAll();
    // Without clearing the record, the message of the previous case would be counted again.
    Ui().ClearRecord();
    AddRow(0, 371, "MAX A", 0, 4, 0, c.code, c.kind);
    EXPECT_EQ(Update(), 0) << c.code;
    EXPECT_EQ(Ui().CountShown(kNothingToUpdate), 1) << c.code;
  }
  // The controller is shared by all the cases, so checking once after the loop covers the three
  // runs together.
  EXPECT_TRUE(controller_.FramesReceived().isEmpty());
  EXPECT_TRUE(controller_.Received().isEmpty());
}

struct FaultCase {
  const char* name;
  // The fault is injected after the rows are added and just before the run, and it may also queue
  // the answer to the question it provokes.
  std::function<void(Sim&)> inject;
  // These ids must have been shown, and other messages may appear as well. An empty list checks
  // only the result 0.
  std::vector<int> shown;
};

class UpdateFault : public UpdateControllerTest, public ::testing::WithParamInterface<FaultCase> {};

// Every fault ends in 0 with its message, and nothing or not all is written.
TEST_P(UpdateFault, EndsInFailure) {
  // The rows form two groups, 371 and 372 in slot 0 and 374 in slot 1, so a failure in the first
  // group still leaves one to ask about.
  AddRow(0, 371, "MAX A", 0, 4, 0, CIItemDifference::kUpdateController);
  AddRow(1, 372, "EXT A", 0, 4, 1, CIItemDifference::kUpdateController);
  AddRow(2, 374, "PRE A", 1, 2, 0, CIItemDifference::kUpdateController);
  GetParam().inject(controller_);
  EXPECT_EQ(Update(), 0);
  for (const int id : GetParam().shown) EXPECT_TRUE(Ui().WasShown(id)) << id;
}

// The first reply code answers the write that starts the binary link, so 11 lets that pass and the
// second code meets group 0. Codes 14, 15 and 16 each lead to their own message, and -1 ends in
// the message about exceeded retries; after each of them the user is asked about the failed group.
const FaultCase kFaults[] = {
    {"HandsetDataChanged",
     [](Sim& c) {
       QMap<int, QByteArray> items = Sim::ItemsOfImage(LocalImage());
       // Only item 378 changes, from 2 to 3, so it no longer matches the value stored by SetUp for
       // the last Refresh.
       items[378] = Rec(378, 0, Bytes({3}));
       c.SetItemRecords(items);
     },
     {kHandsetChanged}},
    {"SilenceDuringTheHandsetCheck", [](Sim& c) { c.SilentAfterReadFrames(3); }, {}},
    {"BadSumOfTheHandsetCheck", [](Sim& c) { c.BadSumForItem(378); }, {}},
    {"GarbledFrames", [](Sim& c) { c.DamageReadFrames(Sim::FrameFault::WrongStart, -1); }, {}},
    {"OlderFirmware", [](Sim& c) { c.SetReply("PIC", "PIC:KX512 ISS18"); }, {kFirmwareTooOld}},
    {"OtherEmNumber",
     [](Sim& c) {
       c.SetReply("CIC", "CIC:9999 3.1");
       Ui().AnswerNext(kOtherEmForComparison, kAnswerNo);
     },
     {kOtherEmForComparison}},
    {"OutOfLimits",
     [](Sim& c) {
       c.SetWriteReplyCodes({11, 14});
       Ui().AnswerNext(kGroupFailed, kAnswerNo);
     },
     {kValueOutOfLimits, kGroupFailed}},
    {"TooMuchData",
     [](Sim& c) {
       c.SetWriteReplyCodes({11, 15});
       Ui().AnswerNext(kGroupFailed, kAnswerNo);
     },
     {kTooMuchData, kGroupFailed}},
    {"ReadOnly",
     [](Sim& c) {
       c.SetWriteReplyCodes({11, 16});
       Ui().AnswerNext(kGroupFailed, kAnswerNo);
     },
     {kReadOnlyWrite, kGroupFailed}},
    {"NoFinalCode",
     [](Sim& c) {
       c.SetWriteReplyCodes({11, -1});
       Ui().AnswerNext(kGroupFailed, kAnswerNo);
     },
     {kRetriesExceeded, kGroupFailed}},
    // The first write starts the binary link; the second is group 0's.
    {"SilenceDuringAGroupWrite",
     [](Sim& c) {
       c.FailWrite(2, Sim::WriteFault::Silent);
       Ui().AnswerNext(kGroupFailed, kAnswerNo);
     },
     {kGroupFailed}},
    {"DisconnectDuringAGroupWrite",
     [](Sim& c) {
       c.FailWrite(2, Sim::WriteFault::HangUp);
       Ui().AnswerNext(kGroupFailed, kAnswerNo);
     },
     {kGroupFailed}},
};

// GoogleTest accepts only letters, digits and underscores in these names and needs each to be
// unique, so a new case must follow that.
INSTANTIATE_TEST_SUITE_P(Faults, UpdateFault, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UpdateControllerTest, FaultsBeforeTheWritesWriteNothing) {
  AddRow(0, 371, "MAX A", 0, 4, 0, CIItemDifference::kUpdateController);
  QMap<int, QByteArray> items = Sim::ItemsOfImage(LocalImage());
  // This time the other check item, 377, differs from the stored value, and the run must stop
  // before the first group write.
  items[377] = Rec(377, 0, Bytes({9}));
  controller_.SetItemRecords(items);
  EXPECT_EQ(Update(), 0);
  EXPECT_EQ(Ui().CountShown(kHandsetChanged), 1);
  EXPECT_TRUE(Written().isEmpty());
  EXPECT_EQ(entriesShown_, 0);
}

TEST_F(UpdateControllerTest, MissingDefaultDataWritesNothing) {
  AddRow(0, 371, "MAX A", 0, 4, 0, CIItemDifference::kUpdateController);
  // Item 375 needs default data that the file lacks. Row 0 needs none, yet it is not written
  // either: one missing default holds back both groups.
  AddRow(1, 375, "PST A", 1, 4, 1, CIItemDifference::kUpdateController);
  EXPECT_EQ(Update(), 0);
  EXPECT_EQ(Ui().CountShown(kDefaultsMissing), 1);
  EXPECT_TRUE(Written().isEmpty());
}

// A failed group is asked about: Yes writes the next group, yet the command fails.
class FailedGroup : public UpdateControllerTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(FailedGroup, IsAskedAboutAndFailsTheCommand) {
  // The pair holds the answer to the question and the number of group writes then expected.
  const auto [answer, writes] = GetParam();
  AddRow(0, 371, "MAX A", 0, 4, 0, CIItemDifference::kUpdateController);
  AddRow(1, 374, "PRE A", 1, 2, 0, CIItemDifference::kUpdateController);
  // The first write starts the binary link.
  controller_.SetWriteReplyCodes({11, 14, 11});
  Ui().AnswerNext(kGroupFailed, answer);
  EXPECT_EQ(Update(), 0);
  EXPECT_EQ(Ui().CountShown(kGroupFailed), 1);
  // The refused group 0 is itself one of the writes, so No gives 1 and Yes gives 2.
  EXPECT_EQ(Written().size(), writes);
}

// A controller that stops answering in the middle of a group: Yes goes on
// and writes the next group whole, yet the command fails.
TEST_F(UpdateControllerTest, SilenceInAGroupIsAskedAboutAndYesWritesTheNextGroup) {
  AddRow(0, 371, "MAX A", 0, 4, 0, CIItemDifference::kUpdateController);
  AddRow(1, 374, "PRE A", 1, 2, 0, CIItemDifference::kUpdateController);
  controller_.FailWrite(2, Sim::WriteFault::Silent);
  Ui().AnswerNext(kGroupFailed, kAnswerYes);
  EXPECT_EQ(Update(), 0);
  EXPECT_EQ(Ui().CountShown(kGroupFailed), 1);
  const QByteArray group1 = Rec(374, 0, Bytes({7, 7})) + Rec(375, 0, Bytes({8, 8, 8}));
  const QList<QByteArray> written = Written();
  ASSERT_FALSE(written.isEmpty());
  // How often group 0 reached the controller is left open. What matters is that group 1 comes
  // last, complete and exactly once.
  EXPECT_EQ(written.last(), group1);
  EXPECT_EQ(written.count(group1), 1);
}

INSTANTIATE_TEST_SUITE_P(Answers, FailedGroup,
                         ::testing::Values(std::make_pair(int(kAnswerYes), 2),
                                           std::make_pair(int(kAnswerNo), 1)));

// The error code of a failed update, shown only with the debug-flags word set.
struct ErrorCodeCase {
  const char* name;
  std::function<void(Sim&)> inject;
  int code;  // 0: none shown
};

class UpdateErrorCode : public UpdateControllerTest, public ::testing::WithParamInterface<ErrorCodeCase> {};

TEST_P(UpdateErrorCode, IsShownWithTheDebugFlagsSet) {
  // The flags must be set before the run, and TearDown clears them again.
  DebugFlags::Set(1);
  AddRow(0, 371, "MAX A", 0, 4, 0, CIItemDifference::kUpdateController);
  GetParam().inject(controller_);
  EXPECT_EQ(Update(), 0);
  // A changed handset item has code 0 because it shows its own message and no error code. The
  // assertion also stops the test here before back() could read some other message.
  ASSERT_EQ(Ui().CountShown(kFailedWithCode), GetParam().code != 0 ? 1 : 0);
  if (GetParam().code == 0) return;
  // The error code comes last, after any message that explains the failure.
  EXPECT_EQ(Ui().Messages().back().stringId, kFailedWithCode);
  EXPECT_EQ(Ui().Messages().back().text,
            QStringLiteral("Controller View Differences failed with error code %1.  ").arg(GetParam().code));
}

TEST_F(UpdateControllerTest, WithoutTheDebugFlagsNoErrorCodeIsShown) {
  // This is the same failure as the OlderFirmware case with code 11, so the flags alone decide
  // whether the code appears.
  AddRow(0, 371, "MAX A", 0, 4, 0, CIItemDifference::kUpdateController);
  controller_.SetReply("PIC", "PIC:KX512 ISS18");
  EXPECT_EQ(Update(), 0);
  EXPECT_TRUE(Ui().WasShown(kFirmwareTooOld));
  EXPECT_FALSE(Ui().WasShown(kFailedWithCode));
}

const ErrorCodeCase kErrorCodes[] = {
    {"OlderFirmware", [](Sim& c) { c.SetReply("PIC", "PIC:KX512 ISS18"); }, 11},
    {"OtherEmNumberDeclined",
     [](Sim& c) {
       c.SetReply("CIC", "CIC:9999 3.1");
       Ui().AnswerNext(kOtherEmForComparison, kAnswerNo);
     },
     4},
    {"NoRulesFile",
     [](Sim&) {
       // SetUp has written the rules file into the working folder, so it has to be removed here
       // for the run to miss it.
       QFile::remove(CDToolOptions::GetInstance()->GetWorkingPath() + QStringLiteral("TimingsIDs.txt"));
     },
     7},
    {"HandsetDataChanged",
     [](Sim& c) {
       QMap<int, QByteArray> items = Sim::ItemsOfImage(LocalImage());
       items[378] = Rec(378, 0, Bytes({3}));
       c.SetItemRecords(items);
     },
     0},
};

INSTANTIATE_TEST_SUITE_P(Failures, UpdateErrorCode, ::testing::ValuesIn(kErrorCodes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
