/*
 * Checks a dialog that moves LSLS outputs between card slots by hand and hands the arrangement
 * over on OK. The fixture switches automatic allocation off and opens the dialog on first access,
 * so cards, phases and gaps have to be in place before that. Tests that add phases call
 * GetNumCardsUsed before they open it. Results are read in three ways: as rows of the dialog, as
 * the outputs on the cards, and as the saved text of the LSLS section, which must stay the same
 * after Cancel.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include "forms/io/ElvFormTest.h"
#include "forms/io/ManageLslsOutputsDlg.h"
#include "support/SectionText.h"
#include "support/TestFiles.h"

// The "Manage Output Allocation" dialog of the manual LSLS output allocation.
namespace {

using D = CVManageLslsOutputsDlg;

class ManageLslsOutputsDlgTest : public ElvFormTest {
 protected:
  void SetUp() override {
    ElvFormTest::SetUp();
    site_->SetAutomaticAllocation(0);
  }
  void TearDown() override {
    dialog_.reset();
    ElvFormTest::TearDown();
  }
  // OnInitDialog is called by hand on first use, because most tests do not show the dialog. After
  // a change to the cards, dialog_ has to be reset to have them read again.
  D& Dialog() {
    if (!dialog_) {
      dialog_ = std::make_unique<D>();
      dialog_->OnInitDialog();
    }
    return *dialog_;
  }
  QTreeWidget& List() { return *ControlId::Find<QTreeWidget>(&Dialog(), D::kListId); }
  QPushButton& Button(int id) { return *ControlId::Find<QPushButton>(&Dialog(), id); }
  // "card/slot phase/colour usage" of a row.
  QString Row(int row) {
    // topLevelItem gives null for a row past the end, which comes out as "none".
    const QTreeWidgetItem* item = List().topLevelItem(row);
    return item ? item->text(0) + u' ' + item->text(1) + u' ' + item->text(2) : QStringLiteral("none");
  }
  // The allocation's outputs, laid out card after card as the manual allocator keeps them.
  QStringList Allocation(int cards) {
    QStringList outputs;
    for (int n = 0; n < cards; ++n) {
      const CDLslsCard* card = Lsls().GetCard(n);
      // Position k runs along the card in list order. A card that is not reversed starts at its
      // last output, so k = 0 reads index 31 of 32; a reversed one starts at index 0.
      for (int k = 0; k < CDLslsCard::kOutputs; ++k)
        outputs << Describe(card->GetOutput(card->GetReversed() ? k : CDLslsCard::kOutputs - 1 - k));
    }
    return outputs;
  }
  // Rearranges the manual allocation: entry "-" is a gap, "n" the allocation's nth output (0 first).
  void Arrange(const QStringList& order) {
    std::vector<CDLslsOutput*> current;
    for (int n = 0; n < CDLslsConfig::kCards; ++n) {
      const CDLslsCard* card = Lsls().GetCard(n);
      for (int k = 0; k < CDLslsCard::kOutputs; ++k) {
        CDLslsOutput* output = card->GetOutput(card->GetReversed() ? k : CDLslsCard::kOutputs - 1 - k);
        // Empty slots are skipped, so the numbers in an order count real outputs only.
        if (output && output->GetPhase() != 0) current.push_back(output);
      }
    }
    // Owns the blank outputs while list merely points to them; both live until SetManualOutputs
    // has returned.
    std::vector<std::unique_ptr<CDLslsOutput>> gaps;
    std::vector<CDLslsOutput*> list;
    for (const QString& entry : order) {
      if (entry == u"-") {
        gaps.push_back(std::make_unique<CDLslsOutput>());
        list.push_back(gaps.back().get());
      } else {
        list.push_back(current.at(static_cast<std::size_t>(entry.toInt())));
      }
    }
    Lsls().SetManualOutputs(list);
  }
  QStringList Repeat(const QString& entry, int n) {
    QStringList list;
    for (int i = 0; i < n; ++i) list << entry;
    return list;
  }

  std::unique_ptr<D> dialog_;
};

TEST_F(ManageLslsOutputsDlgTest, WithoutACardInUseTheListIsEmpty) {
  EXPECT_EQ(List().topLevelItemCount(), 0);
  Dialog().SelectRow(0);
  Dialog().UpdateButtonStates();
  EXPECT_FALSE(Button(D::kMoveUpId).isEnabled());
  EXPECT_FALSE(Button(D::kMoveDownId).isEnabled());
  // isVisibleTo tells whether the button itself is hidden; isVisible would be false anyway while
  // the dialog is not shown.
  EXPECT_FALSE(Button(D::kClearId).isVisibleTo(&Dialog()));
}

// Two phases with three colours fill rows 0 to 5 and the sign takes row 6. Slots count down on
// this card, so row 5 is 32 - 5 = 27. An empty slot leaves two blanks after its number.
TEST_F(ManageLslsOutputsDlgTest, RowsNameCardAndSlotWithThePhaseAspectOrSign) {
  AddPhases(2);
  SetSwitchedSigns(1);
  Lsls().GetNumCardsUsed();
  EXPECT_EQ(List().topLevelItemCount(), 32);
  EXPECT_EQ(List().headerItem()->text(0), "Card/Output");
  EXPECT_EQ(Row(0), "1/32 A/Red Phase");
  EXPECT_EQ(Row(5), "1/27 B/Green Phase");
  EXPECT_EQ(Row(6), "1/26 C/Amber S1");
  EXPECT_EQ(Row(7), "1/25  ");
  // Reversing changes the slot numbers to 1 upwards, while A/Red stays in the first row.
  Lsls().SetCardReversed(0, 1);
  dialog_.reset();
  EXPECT_EQ(Row(0), "1/1 A/Red Phase");
  EXPECT_EQ(Row(31), "1/32  ");
}

// Row 1 is the gap between A/Red and A/Amber. A/Green jumps from row 3 over row 2 into it, which
// frees row 3, and A/Red then goes down past rows 1 and 2 to that place.
TEST_F(ManageLslsOutputsDlgTest, MovesGoToTheNearestFreeRow) {
  AddPhases(2);
  Lsls().GetNumCardsUsed();
  Arrange({"0", "-", "1", "2", "3", "4", "5"});
  Dialog().SelectRow(0);
  Dialog().UpdateButtonStates();
  EXPECT_FALSE(Button(D::kMoveUpId).isEnabled());  // nothing free above
  EXPECT_TRUE(Button(D::kMoveDownId).isEnabled());
  Dialog().SelectRow(2);
  Dialog().UpdateButtonStates();
  EXPECT_TRUE(Button(D::kMoveUpId).isEnabled());
  Dialog().SelectRow(3);
  Button(D::kMoveUpId).click();  // over row 2 into row 1
  EXPECT_EQ(Row(1), "1/31 A/Green Phase");
  EXPECT_EQ(Row(3), "1/29  ");
  EXPECT_EQ(Dialog().SelectedRow(), 1);
  Dialog().SelectRow(0);
  Button(D::kMoveDownId).click();
  EXPECT_EQ(Row(3), "1/29 A/Red Phase");
  EXPECT_EQ(Row(0), "1/32  ");
}

// The six outputs fill rows 0 to 5, so the first free row below is 6. The selection follows the
// move, which is why OnClearOutput empties row 6.
TEST_F(ManageLslsOutputsDlgTest, CancelLeavesTheAllocationAsItWas) {
  AddPhases(2);
  Lsls().GetNumCardsUsed();
  const QString before = SectionRoundTrip::Save(Lsls());
  Dialog().SelectRow(0);
  Dialog().OnMoveDown();
  EXPECT_EQ(Row(6), "1/26 A/Red Phase");
  Dialog().OnClearOutput();
  EXPECT_EQ(Row(6), "1/26  ");
  Dialog().reject();
  dialog_.reset();
  EXPECT_EQ(SectionRoundTrip::Save(Lsls()), before);
}

TEST_F(ManageLslsOutputsDlgTest, OkWithoutAMoveHandsOverTheSameArrangement) {
  AddPhases(2);
  SetSwitchedSigns(1);
  Lsls().GetNumCardsUsed();
  const QString before = SectionRoundTrip::Save(Lsls());
  const QStringList layout = Allocation(1);
  Dialog().OnOK();
  EXPECT_EQ(Dialog().result(), QDialog::Accepted);
  dialog_.reset();
  EXPECT_EQ(Allocation(1), layout);
  EXPECT_EQ(SectionRoundTrip::Save(Lsls()), before);
}

// B/Green goes from row 5 to row 6, and the gap it leaves has to survive on the card as well.
TEST_F(ManageLslsOutputsDlgTest, OkHandsOverTheMovedOutputsInRowOrder) {
  AddPhases(2);
  Lsls().GetNumCardsUsed();
  Dialog().SelectRow(5);
  Dialog().OnMoveDown();
  Dialog().OnOK();
  dialog_.reset();
  EXPECT_EQ(Allocation(1).mid(0, 8),
            QStringList({"A/Red", "A/Amber", "A/Green", "B/Red", "B/Amber", "-", "B/Green", "-"}));
}

TEST_F(ManageLslsOutputsDlgTest, WithHardwareFailFlashNoOutputCrossesOutOfCardOne) {
  AddPhases(2);
  CDPhases::GetPhase(0)->SetFailFlash(1);  // A's red flashes: card 1
  site_->SetFailToFlashReqd(1);
  Lsls().GetNumCardsUsed();
  // 31 gaps put A/Red into row 31, the last of card 1. Row 32, the first of card 2, is free, so
  // only the fail flash rule can forbid the move down.
  QStringList order = Repeat(QStringLiteral("-"), 31);
  order << "0"
        << "-"
        << "1"
        << "2"
        << "3"
        << "4"
        << "5";
  Arrange(order);
  ASSERT_EQ(Row(31), "1/1 A/Red Phase");
  ASSERT_EQ(Row(32), "2/32  ");
  EXPECT_TRUE(Dialog().IsFailFlash());
  EXPECT_TRUE(ControlId::Find<QLabel>(&Dialog(), D::kFailFlashNoteId)->isVisibleTo(&Dialog()));
  Dialog().SelectRow(31);
  Dialog().UpdateButtonStates();
  EXPECT_FALSE(Button(D::kMoveDownId).isEnabled());
  EXPECT_TRUE(Button(D::kMoveUpId).isEnabled());
  // The call bypasses the disabled button: the move itself has to refuse too.
  Dialog().OnMoveDown();
  EXPECT_EQ(Row(31), "1/1 A/Red Phase");
  Dialog().SelectRow(33);
  Dialog().UpdateButtonStates();
  EXPECT_TRUE(Button(D::kMoveUpId).isEnabled());  // to row 32, on card 2
  Dialog().OnMoveUp();
  EXPECT_EQ(Row(32), "2/32 A/Amber Phase");
}

// Outputs on cards 1 and 3 with card 2 empty: all three cards are listed, and
// OK leaves card 3's outputs where they were.
TEST_F(ManageLslsOutputsDlgTest, ACardAfterAnEmptyOneIsListedAndKept) {
  AddPhases(2);
  Lsls().GetNumCardsUsed();
  QStringList order = {"0", "1", "2"};
  // 3 outputs and 61 gaps make 64 places, two full cards, so output 3 lands on the first place of
  // card 3.
  order << Repeat(QStringLiteral("-"), 61) << "3"
        << "4"
        << "5";
  Arrange(order);
  ASSERT_EQ(Allocation(3)[64], "B/Red");
  const QString before = SectionRoundTrip::Save(Lsls());
  EXPECT_EQ(List().topLevelItemCount(), 96);
  EXPECT_EQ(Row(64), "3/1 B/Red Phase");  // card 3 of a cabinet is reversed
  Dialog().OnOK();
  dialog_.reset();
  EXPECT_EQ(Allocation(3)[64], "B/Red");
  EXPECT_EQ(SectionRoundTrip::Save(Lsls()), before);
}

// A picture of the dialog for a look by eye, when JV_SCREENSHOT_DIR names a folder.
TEST_F(ManageLslsOutputsDlgTest, Screenshot) {
  const QString target = ScreenshotPath(QStringLiteral("manage-output-allocation.png"));
  if (target.isEmpty()) GTEST_SKIP() << "JV_SCREENSHOT_DIR not set";
  AddPhases(3);
  SetSwitchedSigns(1);
  CDPhases::GetPhase(1)->SetFailFlash(2);
  site_->SetFailToFlashReqd(1);
  Lsls().GetNumCardsUsed();
  Dialog().show();
  Dialog().SelectRow(2);
  Dialog().UpdateButtonStates();
  QApplication::processEvents();
  EXPECT_TRUE(Dialog().grab().save(target));
}

}  // namespace
