#include <gtest/gtest.h>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "forms/FormTestSupport.h"
#include "forms/dialogs/ProgressDlg.h"

namespace {

class ProgressDlgTest : public ::testing::Test {
 protected:
  QString Percent() { return ControlId::Find<QLabel>(dialog_.get(), CProgressDlg::kPercentId)->text(); }
  QPushButton* Cancel() { return ControlId::Find<QPushButton>(dialog_.get(), CProgressDlg::kCancelId); }
  void Open() {
    dialog_ = std::make_unique<CProgressDlg>();
    ASSERT_TRUE(dialog_->Create(&main_));
  }
  void TearDown() override { dialog_.reset(); }

  QWidget main_;  // outlives the dialog it parents
  std::unique_ptr<CProgressDlg> dialog_;
};

TEST_F(ProgressDlgTest, StepsOfTheDefaultRangeShowTheirPercentage) {
  Open();
  EXPECT_EQ(dialog_->windowTitle(), "Progress");
  EXPECT_EQ(Percent(), " 0 %");
  for (int i = 0; i < 5; ++i) dialog_->StepIt();
  EXPECT_EQ(Percent(), "50%");
  for (int i = 0; i < 5; ++i) dialog_->StepIt();
  EXPECT_EQ(Percent(), "100%");
  EXPECT_EQ(dialog_->StepIt(), 100);  // past the end the bar and the text start over
  EXPECT_EQ(Percent(), "10%");
}

TEST_F(ProgressDlgTest, SetPosShowsThePercentageOfTheRange) {
  Open();
  dialog_->SetRange(200, 400);
  dialog_->SetPos(400);
  EXPECT_EQ(Percent(), "100%");
  dialog_->SetPos(300);
  EXPECT_EQ(Percent(), "50%");
  EXPECT_EQ(dialog_->SetPos(200), 300);
  EXPECT_EQ(Percent(), "0%");
  dialog_->SetRange(5, 5);  // an empty range is done once reached
  dialog_->SetPos(5);
  EXPECT_EQ(Percent(), "100%");
}

void Press(QWidget& widget, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(&widget, &press);
}

TEST_F(ProgressDlgTest, CancelStaysSetAndEnterDoesNothing) {
  Open();
  for (int key : {Qt::Key_Return, Qt::Key_Enter}) Press(*dialog_, key);
  EXPECT_TRUE(dialog_->isVisible());
  EXPECT_FALSE(dialog_->IsCancelled());
  Cancel()->click();
  EXPECT_TRUE(dialog_->IsCancelled());
  dialog_->StepIt();
  dialog_->PumpMessages();
  EXPECT_TRUE(dialog_->IsCancelled());
  EXPECT_TRUE(dialog_->isVisible());  // Cancel only reports
}

// In a wait of a programmer or the controller, Esc in the window, or on its
// button, is its Cancel: it only reports too. Elsewhere (an import, a
// compile) Esc does nothing.
TEST_F(ProgressDlgTest, EscDoesWhatCancelDoesWhereTheWaitLetsIt) {
  for (const bool letEscape : {false, true})
    for (const bool onTheButton : {false, true}) {
      SCOPED_TRACE(letEscape);
      SCOPED_TRACE(onTheButton);
      Open();
      if (letEscape) dialog_->LetEscapeCancel();
      if (onTheButton) Cancel()->setFocus();
      Press(onTheButton ? static_cast<QWidget&>(*Cancel()) : *dialog_, Qt::Key_Escape);
      EXPECT_EQ(dialog_->IsCancelled(), letEscape);
      EXPECT_TRUE(dialog_->isVisible());
    }
}

// Work that cannot be stopped part-way hides the button, before or after the window is made.
TEST_F(ProgressDlgTest, AHiddenCancelIsNeitherShownNorTaken) {
  for (const bool beforeCreate : {true, false}) {
    SCOPED_TRACE(beforeCreate);
    dialog_ = std::make_unique<CProgressDlg>();
    if (beforeCreate) dialog_->HideCancel();
    ASSERT_TRUE(dialog_->Create(&main_));
    if (!beforeCreate) dialog_->HideCancel();
    dialog_->PumpMessages();
    EXPECT_TRUE(dialog_->isVisible());
    EXPECT_FALSE(Cancel()->isVisible());
    dialog_->LetEscapeCancel();
    Cancel()->click();  // a click reaching the hidden button all the same
    Press(*dialog_, Qt::Key_Escape);
    EXPECT_FALSE(dialog_->IsCancelled());
  }
  // An Esc the window took before its button went is no cancel of that work either.
  Open();
  dialog_->LetEscapeCancel();
  Press(*dialog_, Qt::Key_Escape);
  dialog_->HideCancel();
  EXPECT_FALSE(dialog_->IsCancelled());
  Open();  // another window keeps its button
  EXPECT_TRUE(Cancel()->isVisible());
}

TEST_F(ProgressDlgTest, TheOwnerIsDisabledWhileUpAndEnabledOnlyWhenTheDialogDisabledIt) {
  Open();
  EXPECT_FALSE(main_.isEnabled());
  EXPECT_TRUE(dialog_->isEnabled());
  dialog_->DestroyWindow();
  EXPECT_TRUE(main_.isEnabled());
  EXPECT_FALSE(dialog_->isVisible());

  main_.setEnabled(false);
  Open();
  dialog_->DestroyWindow();
  EXPECT_FALSE(main_.isEnabled());
}

TEST_F(ProgressDlgTest, DeletingAnOpenDialogEnablesTheOwner) {
  Open();
  dialog_.reset();
  EXPECT_TRUE(main_.isEnabled());
}

}  // namespace
