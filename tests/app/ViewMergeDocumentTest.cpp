// The merge of controller changes through the program's view.
#include <gtest/gtest.h>

#include "FileCommandsTestSupport.h"
#include "app/ViewMergeDocument.h"
#include "datamodel/FieldModifications.h"
#include "facilities/CallCancel.h"
#include "link/CRMergeChanges.h"
#include "prom/ItemDifference.h"

namespace {

constexpr int kLoadFailed = 40412;  // "Configuration data load failed."

class MergeThroughTheView : public FileCommandsTest {
 protected:
  void SetUp() override {
    FileCommandsTest::SetUp();
    ViewMergeDocument::Install();
  }
  void TearDown() override {
    // The installed document and the difference list are reached through static calls, so both are
    // cleared here, before the base teardown, to keep them out of the next test.
    MergeDocument::Install(nullptr);
    CIItemDifference::DeleteAll();
    FileCommandsTest::TearDown();
  }
  CRMergeChanges merge_;
};

TEST_F(MergeThroughTheView, AConfigurationThatDoesNotLoadIsReportedAndNeverWrittenOver) {
  // The sample stays loaded while the package fails to open: a save would
  // write it over the package.
  ASSERT_EQ(view_->LoadSource(Junction(), true), CJyxView::kLoaded);
  const QString path = PathOf(QStringLiteral("Broken.QZP"));
  // Starts with the ZIP local header signature, but no archive follows it.
  const QByteArray bytes("PK\x03\x04 not a package");
  WriteFile(path, bytes);
  EXPECT_EQ(merge_.Open(path), 1);
  EXPECT_TRUE(Ui().WasShown(kLoadFailed));
  // Close has to report failure as well; the byte comparison after it shows that the file was left
  // alone.
  EXPECT_EQ(merge_.Close(path), 1);
  EXPECT_EQ(ReadFile(path), bytes);
}

TEST_F(MergeThroughTheView, TheMergedValueAndTheLogAreSavedWithTheConfiguration) {
  ASSERT_EQ(merge_.Open(Junction()), 0);
  // Item 87 goes from "0" to "6", the value the merge must bring into the configuration.
  CIItemDifference* row =
      CIItemDifference::Add(2, QStringLiteral("87"), QStringLiteral("CCT 2"), QStringLiteral("0"),
                            QStringLiteral("6"), QStringLiteral("Call/Cancel Call Times"), 0, 0, 0, 0, 0, 0);
  row->m_updateCode = CIItemDifference::kUpdateJyx;
  EXPECT_EQ(merge_.Merge(CIItemDifference::GetList()), 0);
  EXPECT_EQ(merge_.Close(Junction()), 0);

  // Loading again makes the checks below read what Close saved, not what Merge left in memory.
  ASSERT_EQ(view_->LoadSource(Junction(), true), CJyxView::kLoaded) << "the saved checksum holds";
  EXPECT_EQ(CDCallCancel::GetInstance()->m_callDelay[2], 6);
  // The log line combines the row's mnemonic, both values, item number and description.
  EXPECT_TRUE(CDFieldModifications::GetInstance()->GetLines().contains(
      QStringLiteral("= [CCT 2 (0 => 6)]  // Item 87: Call/Cancel Call Times")));
}

}  // namespace
