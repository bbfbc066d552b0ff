// The View Differences window's Refresh and Update Controller against a
// simulated controller.
#include <gtest/gtest.h>

#include <QPlainTextEdit>

#include "forms/framework/ControlId.h"
#include "forms/link/CPViewDifferences.h"
#include "link/DifferencesFiles.h"
#include "link/DifferencesTestSupport.h"
#include "linksim/PromImageFiles.h"
#include "linksim/RetrieveLinkTest.h"

namespace {

constexpr int kRefreshDone = 41900;
constexpr int kRefreshFailed = 41901;
constexpr int kUpdateFailed = 41911;
constexpr int kNothingToUpdate = 41914;

using Sim = SimulatedRetrieveController;

QByteArray LocalImage() {
  return Rec(10, 0, Bytes({4})) + Rec(11, 0, Bytes({2, 2})) + Rec(100, 0, Bytes({1, 2, 3})) +
         Rec(101, 0, Bytes({7})) + Rec(371, 0, Bytes({1, 2, 3, 4})) + Rec(372, 0, Bytes({6, 6}));
}

class ViewDifferencesRefreshTest : public RetrieveLinkTest {
 protected:
  void SetUp() override {
    RetrieveLinkTest::SetUp();
    CDToolOptions::GetInstance()->SetWorkingPath(dir_.path() + u'/');
    ASSERT_TRUE(PutFile(Path(QStringLiteral("TimingsIDs.txt")), StandardRules().toLatin1()));
    ASSERT_TRUE(PutFile(Path(QStringLiteral("E1234.QBN")), PromImageFile(LocalImage())));
    ASSERT_TRUE(PutFile(Path(QStringLiteral("E1234.QSD")), "source"));
    controller_.SetReply("PIC", "PIC:KX512 ISS19");
    controller_.SetReply("CIC", "CIC:1234 3.1");
    QMap<int, QByteArray> items = Sim::ItemsOfImage(LocalImage());
    items[900] = Rec(371, 0, Bytes({1, 5, 3, 4})) + Rec(372, 0, Bytes({6, 6}));
    items[901] = QByteArray("");
    controller_.SetItemRecords(items);
    CIItemDifference::DeleteAll();
    dialog_ = std::make_unique<CPViewDifferences>();
    ASSERT_EQ(dialog_->Prepare(QStringLiteral("1234 3.2"), Path(QStringLiteral("E1234.QBN")), &Link(),
                               Path(QStringLiteral("E1234.QSD")), QString()),
              1);
    dialog_->Initialise();
    Ui().ClearRecord();
  }
  void TearDown() override {
    dialog_.reset();
    CIItemDifference::DeleteAll();
    RetrieveLinkTest::TearDown();
  }
  // The header as shown: its line break as the edit keeps it.
  QString Header() const {
    return ::ControlId::Find<QPlainTextEdit>(dialog_.get(), CPViewDifferences::kHeaderId)->toPlainText();
  }

  std::unique_ptr<CPViewDifferences> dialog_;
};

TEST_F(ViewDifferencesRefreshTest, AGoodRefreshIsStoredAndShownInTheHeader) {
  dialog_->OnRefresh();
  EXPECT_EQ(Ui().CountShown(kRefreshDone), 1);
  const UpdateChoicesFile stored = UpdateChoicesFile::Read(Path(QStringLiteral("E1234.QUD")));
  EXPECT_EQ(stored.lastRefreshCic, QStringLiteral("1234"));
  EXPECT_NE(stored.lastRefreshTime, RefreshNotPerformedText());
  EXPECT_EQ(Header(),
            QStringLiteral("Comparison performed between Jyx config E1234.QBN and Controller config "
                           "1234\nLast Refresh performed at: ") +
                stored.lastRefreshTime);
}

TEST_F(ViewDifferencesRefreshTest, AFailedRefreshStoresNothing) {
  controller_.SetReply("PIC", "PIC:KX512 ISS18");
  const QString before = Header();
  dialog_->OnRefresh();
  EXPECT_EQ(Ui().CountShown(kRefreshFailed), 1);
  EXPECT_FALSE(Ui().WasShown(kRefreshDone));
  EXPECT_EQ(UpdateChoicesFile::Read(Path(QStringLiteral("E1234.QUD"))).lastRefreshCic,
            RefreshNotPerformedText());
  EXPECT_EQ(Header(), before);
}

TEST_F(ViewDifferencesRefreshTest, UpdateControllerWithNothingMarkedFails) {
  dialog_->OnUpdateController();
  EXPECT_EQ(Ui().CountShown(kNothingToUpdate), 1);
  EXPECT_EQ(Ui().CountShown(kUpdateFailed), 1);
  EXPECT_TRUE(controller_.Received().isEmpty());
}

}  // namespace
