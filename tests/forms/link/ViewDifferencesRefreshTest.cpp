// The View Differences window's Refresh and Update Controller against a
// simulated controller.
#include <gtest/gtest.h>

#include <QPlainTextEdit>

#include "forms/framework/ControlId.h"
#include "forms/link/CPViewDifferences.h"
#include "link/DifferencesFiles.h"
#include "link/RefreshTestSupport.h"

namespace {

constexpr int kRefreshDone = 41900;
constexpr int kRefreshFailed = 41901;
constexpr int kUpdateFailed = 41911;
constexpr int kNothingToUpdate = 41914;

using Sim = SimulatedRetrieveController;

// Each test starts with the local image's own items loaded into the simulated controller, apart
// from items 900 and 901, which are replaced, and with a dialog already prepared on the E1234
// files.
class ViewDifferencesRefreshTest : public RefreshLinkTest {
 protected:
  void SetUp() override {
    RefreshLinkTest::SetUp();
    ASSERT_TRUE(PutFile(Path(QStringLiteral("E1234.QSD")), "source"));
    QMap<int, QByteArray> items = Sim::ItemsOfImage(LocalImage());
    items[900] = Rec(371, 0, Bytes({1, 5, 3, 4})) + Rec(372, 0, Bytes({6, 6}));
    items[901] = QByteArray("");
    controller_.SetItemRecords(items);
    dialog_ = std::make_unique<CPViewDifferences>();
    ASSERT_EQ(dialog_->Prepare(QStringLiteral("1234 3.2"), Path(QStringLiteral("E1234.QBN")), &Link(),
                               Path(QStringLiteral("E1234.QSD")), QString()),
              1);
    dialog_->Initialise();
    // Messages shown while preparing are dropped, so the counts in the tests cover only the button
    // under test.
    Ui().ClearRecord();
  }
  void TearDown() override {
    // The dialog was given a pointer to the fixture's link, so it goes before the base class takes
    // that down.
    dialog_.reset();
    RefreshLinkTest::TearDown();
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
  // Reading the file back from disk shows that the refresh was written out, not just held by the
  // dialog.
  const UpdateChoicesFile stored = UpdateChoicesFile::Read(Path(QStringLiteral("E1234.QUD")));
  EXPECT_EQ(stored.lastRefreshCic, QStringLiteral("1234"));
  EXPECT_NE(stored.lastRefreshTime, RefreshNotPerformedText());
  // The expected time comes from the stored file, so the test needs no fixed clock and also proves
  // that header and file agree.
  EXPECT_EQ(Header(),
            QStringLiteral("Comparison performed between Jyx config E1234.QBN and Controller config "
                           "1234\nLast Refresh performed at: ") +
                stored.lastRefreshTime);
}

TEST_F(ViewDifferencesRefreshTest, AFailedRefreshStoresNothing) {
  // This one changed reply is enough to make the whole refresh fail.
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
  // The empty choice is caught before a single command goes out to the controller.
  EXPECT_TRUE(controller_.Received().isEmpty());
}

}  // namespace
