/*
 * Starts moving an input/output line, closes the configuration and opens it again, to show that no
 * move is carried over. The move source is read through a static call, so it does not go away
 * merely because a form does.
 */
#include <QPushButton>
#include <QRadioButton>

#include "FileCommandsTestSupport.h"
#include "facilities/InputsOutputs.h"
#include "forms/framework/EditMode.h"
#include "forms/io/InOut.h"

// A move begun on the Inputs and Outputs screen belongs to the configuration
// it was begun in.
TEST_F(FileCommandsTest, AMoveBegunOnTheIOScreenEndsWhenTheConfigurationCloses) {
  Open(Junction());
  ASSERT_NE(g_pEditMode, nullptr);
  g_pEditMode->GotoScreen(CVInOut::kFormType);
  auto* form = dynamic_cast<CVInOut*>(g_pEditMode->GetForm());
  ASSERT_NE(form, nullptr);
  ASSERT_TRUE(CDInputsOutputs::GetPointer()->GetIOLine(2)->SetName(QStringLiteral("MOVEME")));
  form->RefreshPage();
  qobject_cast<QRadioButton*>(form->Control(CVInOut::RadioId(2)))->click();
  qobject_cast<QPushButton*>(form->Control(CVInOut::kMoveId))->click();
  ASSERT_EQ(CVInOut::MoveSource(), 2);

  commands_->OnFileEditClose();
  EXPECT_EQ(CVInOut::MoveSource(), CVInOut::kNone);
  Open(Junction());
  g_pEditMode->GotoScreen(CVInOut::kFormType);
  // The earlier pointer came from the edit session that was closed, so the form is fetched again.
  form = dynamic_cast<CVInOut*>(g_pEditMode->GetForm());
  ASSERT_NE(form, nullptr);
  // With no move pending, selecting a line must leave Add enabled.
  qobject_cast<QRadioButton*>(form->Control(CVInOut::RadioId(5)))->click();
  EXPECT_TRUE(form->Control(CVInOut::kAddId)->isEnabled());
}
