/*
 * Drives a text-edit control and its find and replace dialog the way a user would, by sending Qt
 * mouse and key events, and checks the text, selection, messages and form callbacks that result.
 * The tests build a recording form through ShownForm, act on its m_pEdit, then read the call list
 * or the message counts kept by Ui(). Popup menus go through a replaceable runner, so no real menu
 * has to be answered. The runner is static state shared by all controls, and the fixture clears it
 * after each test.
 */
#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QRadioButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>

#include "forms/FormTestSupport.h"
#include "forms/controls/SpecialEditViewControl.h"
#include "forms/dialogs/FindReplaceDialog.h"
#include "forms/general/SpecialTextBaseFrm.h"
#include "support/ScriptedUiServices.h"

namespace {

// A text form that writes down what its control reports.
class RecordingTextForm : public CVSpecialTextBaseFrm {
 public:
  // The reports go into one list as plain strings, so a test can check their order as well as
  // their content. Keys are written as decimal key codes.
  void OnEditClick(unsigned, int x, int y) override { calls << QString("click %1,%2").arg(x).arg(y); }
  void OnEditKeyDown(unsigned key, unsigned, unsigned) override { calls << QString("key %1").arg(key); }
  void OnEditUpdate() override { calls << "update"; }
  void OnEditSetFocus() override { calls << "focus"; }
  QStringList calls;
};

class SpecialEditViewControlTest : public ConfigurationTest {
 protected:
  // The runner is static and the tests' lambdas capture locals by reference, so one left in place
  // would refer to dead variables in the next test.
  void TearDown() override {
    CVSpecialEditViewControl::SetPopupRunner({});
    ConfigurationTest::TearDown();
  }
  // A form whose control is shown at a workable size, with a text in it.
  std::unique_ptr<RecordingTextForm> ShownForm(const QString& text) {
    area_->resize(900, 600);
    area_->show();
    auto form = std::make_unique<RecordingTextForm>();
    form->resize(800, 500);
    form->m_pEdit->setGeometry(8, 51, 780, 400);
    form->m_pEdit->show();
    form->show();
    form->m_pEdit->SetText(text);
    // Pending show, resize and text events run first. The list is then cleared, so a test sees
    // just the calls its own actions cause.
    QApplication::processEvents();
    form->calls.clear();
    return form;
  }
  // Sends the event straight to the target, normally the viewport, since a text edit gets its
  // mouse input there. The point is in the target's own coordinates, and no release follows.
  static void Press(QWidget* target, QEvent::Type type, Qt::MouseButton button, const QPoint& at) {
    QMouseEvent event(type, at, target->mapToGlobal(at), button, button, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
  }
  static void Key(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                  const QString& text = {}) {
    QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &event);
  }
  static int Dpi(const CVSpecialEditViewControl& control) { return control.logicalDpiX(); }
};

TEST_F(SpecialEditViewControlTest, TheWrappingWidthIsFixedInTwipsByTheScreen) {
  const struct {
    int screen;  // 0: no navigator
    int twips;
  } cases[] = {{4, 13400}, {5, 16000}, {14, 16000}, {0, 16000}};
  for (const auto& c : cases) {
    // Messages recorded for the previous row would otherwise satisfy or spoil this row's check.
    Ui().ClearRecord();
    DebugFlags::Set(1);
    if (c.screen == 0)
      CDScreenNav::DeleteInstance();
    else
      CDScreenNav::GetInstance()->SetCurrentScreen(static_cast<std::uint16_t>(c.screen));
    // The form is built after the screen is chosen because the width is checked on a fresh
    // control, with no later call to refresh it.
    CVSpecialTextBaseFrm form;
    EXPECT_EQ(form.m_pEdit->WrapWidthTwips(), c.twips) << c.screen;
    EXPECT_EQ(form.m_pEdit->lineWrapMode(), QTextEdit::FixedPixelWidth);
    // A twip is 1/1440 inch, so pixels are twips times dpi over 1440, rounded down. At 96 dpi,
    // 13400 gives 893 and 16000 gives 1066.
    EXPECT_EQ(form.m_pEdit->lineWrapColumnOrWidth(), c.twips * Dpi(*form.m_pEdit) / 1440) << c.screen;
    EXPECT_EQ(Ui().WasShownText("No Screen Navigator pointer in CMainFrame::OnUpdateInsert"), c.screen == 0);
  }
  // The flag is global, so it is put back for the tests that follow.
  DebugFlags::Set(0);
}

TEST_F(SpecialEditViewControlTest, ALongLineWrapsAtTheSamePlaceWhateverTheWindowWidth) {
  nav_->SetCurrentScreen(5);
  auto form = ShownForm(QString(400, 'x') + " " + QString(400, 'y'));
  auto linesOfFirstBlock = [&] {
    QApplication::processEvents();
    // Qt lays text out lazily. Asking for the document size completes the layout, so the line
    // count that follows is not a partial one.
    form->m_pEdit->document()->documentLayout()->documentSize();
    return form->m_pEdit->document()->firstBlock().layout()->lineCount();
  };
  const int wide = linesOfFirstBlock();
  form->m_pEdit->resize(300, 400);
  EXPECT_EQ(linesOfFirstBlock(), wide);
  // Guards the comparison above: with one unwrapped line, the equality would hold without showing
  // anything.
  EXPECT_GT(wide, 1);
  const QTextLine first = form->m_pEdit->document()->firstBlock().layout()->lineAt(0);
  EXPECT_LE(first.naturalTextWidth(), 16000 * Dpi(*form->m_pEdit) / 1440);
}

TEST_F(SpecialEditViewControlTest, TabsStopEvery480Twips) {
  auto form = ShownForm("\tA\na\tB\n\t\tC");
  CVSpecialEditViewControl& edit = *form->m_pEdit;
  auto xOf = [&](int position) {
    QTextCursor cursor(edit.document());
    cursor.setPosition(position);
    return edit.cursorRect(cursor).x();
  };
  // At 96 dpi this is 480 * 96 / 1440 = 32 pixels. The checks allow one pixel for rounding.
  const int stop = 480 * Dpi(edit) / 1440;
  // Position 0 is the left edge of the text, so document margins drop out of the differences.
  // Positions 1, 5 and 9 stand just before A, B and C.
  const int left = xOf(0);
  EXPECT_NEAR(xOf(1) - left, stop, 1);      // after one tab
  EXPECT_NEAR(xOf(5) - left, stop, 1);      // "a" then a tab: the same stop
  EXPECT_NEAR(xOf(9) - left, 2 * stop, 1);  // two tabs
}

TEST_F(SpecialEditViewControlTest, ATabKeyInsertsATabInsteadOfMovingTheFocus) {
  auto form = ShownForm("ab");
  form->m_pEdit->setFocus();
  Key(form->m_pEdit, Qt::Key_Tab, Qt::NoModifier, "\t");
  EXPECT_EQ(form->m_pEdit->toPlainText(), "\tab");
  // When the window is not active, no widget has the focus. That is accepted too; what must not
  // happen is another widget taking it.
  EXPECT_TRUE(form->m_pEdit->hasFocus() || !QApplication::focusWidget());
}

TEST_F(SpecialEditViewControlTest, AnInsertionPastTheLimitIsCutAndSaysSo) {
  auto form = ShownForm("12345678");
  CVSpecialEditViewControl& edit = *form->m_pEdit;
  edit.SetLimitText(10);
  edit.moveCursor(QTextCursor::End);
  QApplication::clipboard()->setText("abcdef");
  // Eight characters are present and ten allowed, so "ab" goes in and "cdef" is dropped, with
  // message 40284 shown once.
  edit.paste();
  EXPECT_EQ(edit.toPlainText(), "12345678ab");
  EXPECT_EQ(Ui().CountShown(40284), 1);

  Key(&edit, Qt::Key_Z, Qt::NoModifier, "z");  // typing at the limit adds nothing
  EXPECT_EQ(edit.toPlainText(), "12345678ab");
  // The count runs on from the paste: one message for that and one for the refused key.
  EXPECT_EQ(Ui().CountShown(40284), 2);

  edit.undo();  // the cut insertion goes back in one step
  EXPECT_EQ(edit.toPlainText(), "12345678");

  edit.SetText(QString(20, 'p'));  // the program's own text is never cut
  EXPECT_EQ(edit.TextLength(), 20);
  EXPECT_EQ(Ui().CountShown(40284), 2);
}

// A key the full control refuses still reaches the form, after the control's
// message; Shift+F10 opens the menu before any key handling and is not passed on.
TEST_F(SpecialEditViewControlTest, AKeyRefusedAtTheLimitIsStillReportedToTheForm) {
  auto form = ShownForm("1234");
  CVSpecialEditViewControl& edit = *form->m_pEdit;
  edit.SetLimitText(4);
  edit.moveCursor(QTextCursor::End);
  int menus = 0;
  // Returning null stands for a menu closed without a choice, so nothing is carried out.
  CVSpecialEditViewControl::SetPopupRunner([&](QMenu&, const QPoint&) {
    ++menus;
    return static_cast<QAction*>(nullptr);
  });
  form->calls.clear();
  Key(&edit, Qt::Key_Z, Qt::NoModifier, "z");
  EXPECT_EQ(edit.toPlainText(), "1234");
  EXPECT_EQ(Ui().CountShown(40284), 1);
  Key(&edit, Qt::Key_F10, Qt::ShiftModifier);
  EXPECT_EQ(menus, 1);
  EXPECT_EQ(form->calls, QStringList{QString("key %1").arg(Qt::Key_Z)});
}

TEST_F(SpecialEditViewControlTest, TheControlReportsClicksKeysUpdatesAndFocusToItsForm) {
  auto form = ShownForm("one\ntwo");
  CVSpecialEditViewControl& edit = *form->m_pEdit;
  Press(edit.viewport(), QEvent::MouseButtonPress, Qt::LeftButton, QPoint(3, 4));
  Key(&edit, Qt::Key_X, Qt::NoModifier, "x");
  form->activateWindow();
  edit.clearFocus();
  // The focus event is delivered by hand, so the report does not depend on the window system
  // activating the window.
  QFocusEvent focus(QEvent::FocusIn, Qt::OtherFocusReason);
  QApplication::sendEvent(&edit, &focus);
  // The update comes before the key: the control changes its text first and reports the key
  // afterwards.
  EXPECT_EQ(form->calls, QStringList({"click 3,4", "update", QString("key %1").arg(Qt::Key_X), "focus"}));
}

TEST_F(SpecialEditViewControlTest, ADoubleClickHandsTheLineCutAt256ToTheCurrentForm) {
  NumberForm* current = nullptr;
  // The maker stores the form it creates in current, which the test just observes. StartEditOn
  // must run before current is used.
  ScreenFactory::SetTestMaker([&](std::uint16_t) { return current = new NumberForm; });
  StartEditOn(14);
  ASSERT_NE(current, nullptr);
  const QString longLine = QString(150, 'a') + " " + QString(150, 'b');
  auto form = ShownForm("short\n" + longLine);
  // Without wrapping, the 301-character second paragraph is a single row.
  form->m_pEdit->setLineWrapMode(QTextEdit::NoWrap);
  const QRect second = form->m_pEdit->cursorRect(QTextCursor(form->m_pEdit->document()->lastBlock()));
  // The caret rectangle is thin and sits at the paragraph start, so four pixels to the right lands
  // on the first word.
  Press(form->m_pEdit->viewport(), QEvent::MouseButtonDblClick, Qt::LeftButton,
        second.center() + QPoint(4, 0));
  ASSERT_EQ(current->shownLocations.size(), 1);
  // The first 256 characters are 150 a's, the space and 105 b's.
  EXPECT_EQ(current->shownLocations.first(), longLine.left(256));
  EXPECT_TRUE(form->m_pEdit->textCursor().hasSelection());  // the word is selected first
}

// StartEditOn is not called here, so the double click has just its ordinary effect on the
// selection.
TEST_F(SpecialEditViewControlTest, ADoubleClickWithoutTheEditModeOnlySelectsTheWord) {
  auto form = ShownForm("alpha beta");
  Press(form->m_pEdit->viewport(), QEvent::MouseButtonDblClick, Qt::LeftButton,
        form->m_pEdit->cursorRect(QTextCursor(form->m_pEdit->document())).center() + QPoint(4, 0));
  EXPECT_EQ(form->m_pEdit->textCursor().selectedText(), "alpha");
}

TEST_F(SpecialEditViewControlTest, TheContextMenuOffersCutCopyPasteAtThePointerWithoutMovingTheCaret) {
  auto form = ShownForm("alpha beta");
  CVSpecialEditViewControl& edit = *form->m_pEdit;
  QTextCursor selection(edit.document());
  selection.setPosition(6);
  selection.setPosition(10, QTextCursor::KeepAnchor);
  edit.setTextCursor(selection);

  QStringList shown;
  QPoint at;
  CVSpecialEditViewControl::SetPopupRunner([&](QMenu& menu, const QPoint& point) -> QAction* {
    for (QAction* action : menu.actions()) shown << action->text() + (action->isEnabled() ? "" : " (off)");
    at = point;
    // The control carries out the action the runner returns, which is why "beta" turns up on the
    // clipboard below.
    return menu.actions().at(1);  // Copy
  });
  // An empty clipboard is what makes Paste appear disabled in the expected list.
  QApplication::clipboard()->clear();
  // The point lies over "alpha", outside the selected "beta", so a press that moved the caret
  // would lose the selection.
  Press(edit.viewport(), QEvent::MouseButtonPress, Qt::RightButton, QPoint(2, 2));
  EXPECT_EQ(shown, QStringList({"Cu&t", "&Copy", "&Paste (off)"}));
  EXPECT_EQ(at, edit.viewport()->mapToGlobal(QPoint(2, 2)));
  EXPECT_EQ(edit.textCursor().selectedText(), "beta");  // the caret stayed
  EXPECT_EQ(QApplication::clipboard()->text(), "beta");

  Key(&edit, Qt::Key_F10, Qt::ShiftModifier);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier);  // Shift is not left held
  QApplication::sendEvent(&edit, &release);
  // Opened from the keyboard, the menu has no pointer position to use and appears at (5, 5) in the
  // viewport.
  EXPECT_EQ(at, edit.viewport()->mapToGlobal(QPoint(5, 5)));
  EXPECT_EQ(edit.toPlainText(), "alpha beta");  // the key itself does nothing else
}

class FindReplaceTest : public SpecialEditViewControlTest {
 protected:
  // The base set-up must come first, since ShownForm uses area_. The matches start at 0, 8, 16 and
  // 21 for "one", and at 4 and 12 for "two".
  void SetUp() override {
    SpecialEditViewControlTest::SetUp();
    form_ = ShownForm("one two One two\nones one");
  }
  void TearDown() override {
    // Members outlive TearDown, so the form is destroyed here, before the base fixture is taken
    // down.
    form_.reset();
    SpecialEditViewControlTest::TearDown();
  }
  CVFindReplaceDialog* Open(bool findOnly, const QString& what) {
    form_->m_pEdit->DoFindReplace(findOnly);
    CVFindReplaceDialog* dialog = form_->m_pEdit->FindDialog();
    dialog->FindEdit()->setText(what);
    return dialog;
  }
  QTextCursor Selection() const { return form_->m_pEdit->textCursor(); }
  std::unique_ptr<RecordingTextForm> form_;
};

TEST_F(FindReplaceTest, FindNextGoesThroughTheMatchesAndRoundTheText) {
  // Matching case drops "One" at 8, and whole words drop "ones" at 16. The closing 0 in each row
  // shows the search wrapping round to the start.
  const struct {
    bool matchCase;
    bool wholeWord;
    std::vector<int> starts;  // where successive finds select
  } cases[] = {
      {false, false, {0, 8, 16, 21, 0}},
      {true, false, {0, 16, 21, 0}},
      {false, true, {0, 8, 21, 0}},
  };
  for (const auto& c : cases) {
    // The previous row ends with the match at 0 selected. Moving to the start drops that
    // selection, so the first find gives 0 again.
    form_->m_pEdit->moveCursor(QTextCursor::Start);
    CVFindReplaceDialog* dialog = Open(true, "one");
    dialog->MatchCaseBox()->setChecked(c.matchCase);
    dialog->WholeWordBox()->setChecked(c.wholeWord);
    for (int start : c.starts) {
      ASSERT_TRUE(dialog->FindNext());
      EXPECT_EQ(Selection().selectionStart(), start) << c.matchCase << c.wholeWord;
    }
  }
}

TEST_F(FindReplaceTest, FindUpSearchesBackwardAndNothingFoundSelectsNothingNew) {
  form_->m_pEdit->moveCursor(QTextCursor::End);
  CVFindReplaceDialog* dialog = Open(true, "two");
  dialog->UpButton()->setChecked(true);
  ASSERT_TRUE(dialog->FindNext());
  EXPECT_EQ(Selection().selectionStart(), 12);
  ASSERT_TRUE(dialog->FindNext());
  EXPECT_EQ(Selection().selectionStart(), 4);
  dialog->FindEdit()->setText("three");
  EXPECT_FALSE(dialog->FindNext());
  // A failed search leaves the earlier match selected.
  EXPECT_EQ(Selection().selectionStart(), 4);
}

TEST_F(FindReplaceTest, ReplaceAndReplaceAll) {
  form_->m_pEdit->moveCursor(QTextCursor::Start);
  CVFindReplaceDialog* dialog = Open(false, "two");
  // The replace form of the dialog has no direction buttons, so callers must expect null here.
  EXPECT_EQ(dialog->UpButton(), nullptr);
  dialog->ReplaceEdit()->setText("2");
  ASSERT_TRUE(dialog->FindNext());
  dialog->Replace();  // replaces the selected match and selects the next
  EXPECT_EQ(form_->m_pEdit->toPlainText(), "one 2 One two\nones one");
  EXPECT_EQ(Selection().selectedText(), "two");

  dialog->FindEdit()->setText("one");
  dialog->WholeWordBox()->setChecked(true);
  dialog->ReplaceEdit()->setText("1");
  // The selection stands at the second "two", yet matches before it are replaced too: the whole
  // text is covered. "One" counts because case is not matched, while "ones" is not a whole word.
  EXPECT_EQ(dialog->ReplaceAll(), 3);
  EXPECT_EQ(form_->m_pEdit->toPlainText(), "1 2 1 two\nones 1");
  form_->m_pEdit->undo();  // all of it in one step
  EXPECT_EQ(form_->m_pEdit->toPlainText(), "one 2 One two\nones one");
}

TEST_F(FindReplaceTest, ReplacingStopsAtTheLimit) {
  // Room for two more characters lets the matches at 0 and 8 grow by one each. The third would
  // exceed the limit, so it stays, and the message appears once.
  form_->m_pEdit->SetLimitText(form_->m_pEdit->TextLength() + 2);
  CVFindReplaceDialog* dialog = Open(false, "one");
  dialog->WholeWordBox()->setChecked(true);
  dialog->ReplaceEdit()->setText("uno!");  // one character longer each time
  EXPECT_EQ(dialog->ReplaceAll(), 2);
  EXPECT_EQ(form_->m_pEdit->toPlainText(), "uno! two uno! two\nones one");
  EXPECT_EQ(Ui().CountShown(40284), 1);
}

}  // namespace
