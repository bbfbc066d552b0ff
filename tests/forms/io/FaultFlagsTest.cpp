/*
 * Checks the fault flags form, which shows two tick boxes for each fault, one per flag array of
 * CDFaultFlags, and a clearance box that depends on the firmware. Tests prepare the data, call
 * Open to load a new form from it, tick boxes and save, then read the arrays back. Changing the
 * data after Open does not touch the loaded boxes, so such a test opens the form again.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>

#include "facilities/FaultFlags.h"
#include "forms/FormTestSupport.h"
#include "forms/io/FaultFlags.h"
#include "support/TestFiles.h"

namespace {

using T = CVFaultFlags;

class FaultFlagsTest : public ConfigurationTest {
 protected:
  void SetUp() override {
    ConfigurationTest::SetUp();
    data_ = CDFaultFlags::GetInstance();
  }
  void TearDown() override {
    form_.reset();
    CDFaultFlags::DeleteInstance();
    ConfigurationTest::TearDown();
  }
  T& Open() {
    form_.reset(dynamic_cast<T*>(ScreenFactory::Create(T::kFormType)));
    EXPECT_NE(form_, nullptr);
    form_->LoadFrmData();
    return *form_;
  }
  QCheckBox& Box(int id) { return *qobject_cast<QCheckBox*>(form_->Control(id)); }

  std::unique_ptr<T> form_;
  CDFaultFlags* data_ = nullptr;
};

// Box ids run in pairs: 1350 + 2 * fault for the flag to set and the next id for the flag to
// activate. Fault 5 has 1360 and 1361; fault 63 has 1476 and 1477.
TEST_F(FaultFlagsTest, EachFlagHasItsTwoBoxesAndTicksReachOnlyTheirArray) {
  ASSERT_TRUE(data_->SetFlagToSet(5, 1));
  Open();
  EXPECT_TRUE(Box(1350 + 2 * 5).isChecked());
  EXPECT_FALSE(Box(1351 + 2 * 5).isChecked());
  Box(1477).setChecked(true);  // Act Flag of fault 63
  // Copied before the save, so the comparison below covers the whole array and shows that a tick
  // in one column leaves the other alone.
  const ByteArray condBefore = data_->GetFlagsToSet();
  ASSERT_TRUE(form_->SaveFrmData());
  EXPECT_EQ(data_->IsFlagToActivate(63), 1);
  EXPECT_EQ(data_->IsFlagToActivate(62), 0);
  EXPECT_EQ(data_->GetFlagsToSet(), condBefore);
  EXPECT_TRUE(form_->m_bDataChanged);
  EXPECT_EQ(form_->m_strErrorText, LoadText(40404));
}

TEST_F(FaultFlagsTest, SavingUnchangedFlagsLeavesTheFormUnchanged) {
  ASSERT_TRUE(data_->SetFlagToActivate(0, 1));
  Open();
  ASSERT_TRUE(form_->SaveFrmData());
  EXPECT_FALSE(form_->m_bDataChanged);
  // The same form is saved a second time, now with one real edit, so the change mark must follow
  // from comparing boxes with data.
  Box(1350).setChecked(true);
  ASSERT_TRUE(form_->SaveFrmData());
  EXPECT_TRUE(form_->m_bDataChanged);
  EXPECT_EQ(data_->IsFlagToSet(0), 1);
}

TEST_F(FaultFlagsTest, TheClearanceBoxFollowsTheFirmware) {
  struct Case {
    const char* firmware;
    bool shown;
    std::uint8_t storedAfterSave;
  };
  // The stored flag starts as 1 both times. Where the firmware lacks the box, it is hidden and
  // left unticked, and the save clears the stored flag to 0.
  for (const Case& c : {Case{"47514 ISS 1", true, 1}, Case{"KX513 ISS 12", false, 0}}) {
    SCOPED_TRACE(c.firmware);
    general_->SetConType(QString::fromLatin1(c.firmware));
    data_->m_autoSCClearance = 1;
    Open();
    EXPECT_EQ(form_->Control(T::kClearanceId)->isVisibleTo(form_.get()), c.shown);
    EXPECT_EQ(Box(T::kClearanceId).isChecked(), c.shown);
    ASSERT_TRUE(form_->SaveFrmData());
    EXPECT_EQ(data_->m_autoSCClearance, c.storedAfterSave);
  }
  // The opposite direction: a stored 0 becomes 1 through a tick while the box is shown.
  general_->SetConType(QStringLiteral("47514 ISS 1"));
  data_->m_autoSCClearance = 0;
  Open();
  Box(T::kClearanceId).setChecked(true);
  ASSERT_TRUE(form_->SaveFrmData());
  EXPECT_EQ(data_->m_autoSCClearance, 1);
}

TEST_F(FaultFlagsTest, AFormWithoutTickedFlagsIsLeftOutOfAUsedPagesPrint) {
  Open();
  // With no box ticked, page 0 is skipped in a print of used pages (1), page 1 does not exist (0),
  // and a full print still takes page 0 (2).
  EXPECT_EQ(form_->PreparePrintPage(0, true), 1);
  EXPECT_EQ(form_->PreparePrintPage(1, true), 0);
  EXPECT_EQ(form_->PreparePrintPage(0, false), 2);
  ASSERT_TRUE(data_->SetFlagToSet(40, 1));
  Open();
  EXPECT_EQ(form_->PreparePrintPage(0, true), 2);
}

TEST_F(FaultFlagsTest, Screenshot) {
  const QString target = ScreenshotPath(QStringLiteral("fault-log-flags.png"));
  if (target.isEmpty()) GTEST_SKIP() << "JV_SCREENSHOT_DIR not set";
  general_->SetConType(QStringLiteral("47514 ISS 2"));
  // Set before Open, since the boxes are filled by the load.
  data_->SetFlagToSet(3, 1);
  data_->SetFlagToActivate(20, 1);
  area_->resize(900, 700);
  area_->show();
  Open();
  form_->show();
  QApplication::processEvents();
  EXPECT_TRUE(area_->grab().save(target));
}

}  // namespace
