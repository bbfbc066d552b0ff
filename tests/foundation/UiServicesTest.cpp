#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "foundation/StringTable.h"
#include "foundation/UiServices.h"
#include "support/ScriptedUiServices.h"

namespace {

TEST(ScriptedUi, AQuestionGetsTheScriptedAnswer) {
  Ui().AnswerNext(kAnswerNo);
  EXPECT_EQ(ShowUserText(QStringLiteral("Save changes?"), MessageButtons::YesNo), kAnswerNo);
  // ASSERT rather than EXPECT, because the next line indexes element 0 and must not run on an
  // empty record.
  ASSERT_EQ(Ui().Messages().size(), 1u);
  EXPECT_EQ(Ui().Messages()[0].text, QStringLiteral("Save changes?"));
}

TEST(ScriptedUi, AQuestionByNumberIsFilledAndChecked) {
  // One entry is number, tab, text; the %s is filled from the argument list, so 70010 with X.QSD
  // reads "Delete X.QSD?".
  StringTable::Instance().LoadFromText(QStringLiteral("70010\tDelete %s?\n"));
  Ui().AnswerNext(70010, kAnswerYes);
  EXPECT_EQ(ShowUserMessage(70010, {QStringLiteral("X.QSD")}, MessageButtons::YesNo), kAnswerYes);
  EXPECT_EQ(Ui().Messages()[0].text, QStringLiteral("Delete X.QSD?"));
  // The table is a shared instance, so the test entry must not outlive this test. EXPECT checks
  // don't return early, so this line is reached even after one fails.
  StringTable::Instance().ResetToBuiltIn();
}

TEST(ScriptedUi, AnUnscriptedQuestionFailsTheTest) {
  EXPECT_NONFATAL_FAILURE(ShowUserText(QStringLiteral("Really?"), MessageButtons::YesNo),
                          "unscripted question");
}

TEST(ScriptedUi, AnUnusedAnswerFailsTheTest) {
  Ui().AnswerNext(kAnswerYes);
  EXPECT_NONFATAL_FAILURE(Ui().CheckAllAnswersUsed(), "never asked for");
}

TEST(ScriptedUi, PlainMessagesNeedNoScript) {
  EXPECT_EQ(ShowUserText(QStringLiteral("Done.")), kAnswerOk);
  // The text shown was "Done." with a full stop, so part of the message is enough for a match.
  EXPECT_TRUE(Ui().WasShownText(QStringLiteral("Done")));
}

TEST(DeveloperMessages, AreGatedOnTheDebugFlagsWord) {
  struct Case {
    std::uint32_t flags;
    DebugFlags::Gate gate;
    bool shown;
  };
  // A gate can stay shut on a nonzero word: 0x10 opens PhaseStructure but not Matrix, and 0x30
  // still opens PhaseStructure although another bit is set.
  const Case cases[] = {
      {0x00, DebugFlags::Gate::AnyNonZero, false},     {0x01, DebugFlags::Gate::AnyNonZero, true},
      {0x01, DebugFlags::Gate::PhaseStructure, false}, {0x10, DebugFlags::Gate::PhaseStructure, true},
      {0x30, DebugFlags::Gate::PhaseStructure, true},  {0x10, DebugFlags::Gate::Matrix, false},
      {0x20, DebugFlags::Gate::Matrix, true},          {0x00, DebugFlags::Gate::Always, true},
  };
  for (const Case& c : cases) {
    // Cleared for each case, so the expected size is 0 or 1 and not a running total.
    Ui().ClearRecord();
    DebugFlags::Set(c.flags);
    ShowDeveloperText(QStringLiteral("developer"), c.gate);
    EXPECT_EQ(Ui().Messages().size(), c.shown ? 1u : 0u) << "flags " << c.flags;
    if (c.shown) {
      EXPECT_TRUE(Ui().Messages()[0].developer);
    }
  }
}

TEST(ScriptedUi, FileDialogsAreScripted) {
  Ui().ChooseNextFiles({QStringLiteral("/tmp/a.qsd")});
  FileDialogRequest request;
  request.title = QStringLiteral("Open");
  EXPECT_EQ(UiServices::Get().ChooseFiles(request), QStringList{QStringLiteral("/tmp/a.qsd")});
  EXPECT_NONFATAL_FAILURE(UiServices::Get().ChooseFiles(request), "unscripted file dialog");
}

TEST(ScriptedUi, ProgressCanBeCancelledAfterSomeSteps) {
  // With 2, the first StepIt leaves the progress running and the second makes IsCancelled true.
  Ui().CancelProgressAfter(2);
  auto progress = UiServices::Get().OpenProgress(QStringLiteral("Working"));
  progress->StepIt();
  EXPECT_FALSE(progress->IsCancelled());
  progress->StepIt();
  EXPECT_TRUE(progress->IsCancelled());
}

TEST(ScopedHelpers, WaitCursorAndBusyScopeBalance) {
  {
    WaitCursor wait;
    BusyScope busy;
    EXPECT_EQ(Ui().WaitCursorDepth(), 1);
    EXPECT_EQ(Ui().BusyDepth(), 1);
  }
  EXPECT_EQ(Ui().WaitCursorDepth(), 0);
  EXPECT_EQ(Ui().BusyDepth(), 0);
}

}  // namespace

// Within one command a notice (information, OK only) that a check of the
// current form tells is said once; any other box, a notice with other words,
// a notice told outside a form check (a dialog of the command telling each of
// its steps) and the same notice in the next command all show.
TEST(OneCommandScope, TellsAFormChecksNoticeOncePerCommand) {
  const QString notice = QStringLiteral("Select firmware issue 19 or later.");
  auto tell = [&notice] { ShowUserText(notice, MessageButtons::Ok, MessageIcon::Information); };
  auto check = [&tell] {
    // Must stay alive across tell(), since the notice counts as a form check's only inside this
    // scope.
    const FormCheckScope check;
    tell();
  };
  Ui().ClearRecord();
  {
    const OneCommandScope command;
    check();
    {
      const OneCommandScope inner;  // a step of the same command
      check();
    }
    check();
    {
      const FormCheckScope formCheck;
      ShowUserText(QStringLiteral("Another notice."), MessageButtons::Ok, MessageIcon::Information);
      ShowUserText(notice, MessageButtons::Ok, MessageIcon::Warning);
      ShowUserText(notice, MessageButtons::Ok, MessageIcon::Warning);
      // One answer for each of the two OkCancel boxes below; neither is held back as a repeat.
      Ui().AnswerNext(kAnswerCancel);
      Ui().AnswerNext(kAnswerCancel);
      ShowUserText(notice, MessageButtons::OkCancel, MessageIcon::Information);
      ShowUserText(notice, MessageButtons::OkCancel, MessageIcon::Information);
    }
  }
  // One from the three check() calls, one with other words, two warnings and two OkCancel boxes: 1
  // + 1 + 2 + 2 = 6.
  EXPECT_EQ(Ui().Messages().size(), 6u);
  {
    const OneCommandScope next;
    check();
    tell();  // the same words outside a form check: each time
    tell();
  }
  check();  // outside any command: as it comes
  check();
  // The second command adds 1 from check() and 2 from tell(), and the two checks outside a command
  // add 2: 6 + 3 + 2 = 11.
  EXPECT_EQ(Ui().Messages().size(), 11u);
  Ui().CheckAllAnswersUsed();
  Ui().ClearRecord();
}
