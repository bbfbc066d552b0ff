/*
 * Drives the edit mode from outside, as a user would: scripted answers and dialog handlers are
 * queued first, then a dialog or CVEditMode method runs, and the tests read the shared data
 * objects, the global change flags and the global window pointers. Most screens are replaced by a
 * one-box number form from a test maker, so a test can make the current screen invalid or changed
 * with one text. The order matters throughout: StartEdit opens the name and reason dialog itself,
 * so its handler must be registered before the call, and a form exists only after the start has
 * succeeded. The groups follow one editing session: issue numbers, start, factory, moves between
 * screens, message windows.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <set>

#include "datamodel/ImportErrors.h"
#include "datamodel/TranslateErrors.h"
#include "forms/FormTestSupport.h"
#include "forms/dialogs/GotoDialog.h"
#include "forms/dialogs/Xtra.h"
#include "forms/framework/TextForm.h"
#include "foundation/DebugFlags.h"
#include "support/ScriptedUiServices.h"
#include "support/SectionText.h"

namespace {

QString BoxText(QWidget* dialog, int id) { return CVBaseFrm::ControlText(ControlId::Find(dialog, id)); }

// The order is PROM issue, answer file issue, edit issue. The edit box shows the stored number
// plus one: the fixture stores 3, 5 and 7, and an untouched dialog gives "3", "5", "8".
QStringList Numbers(CVNameReason& dialog) {
  return {BoxText(&dialog, CVNameReason::kIssueId), BoxText(&dialog, CVNameReason::kVersionId),
          BoxText(&dialog, CVNameReason::kEditId)};
}

// The three issue numbers differ, so a box that shows the wrong one is noticed. Automatic
// allocation starts at 0; the tests that need the question before an up-issue set it to 1
// themselves.
class EditModeTest : public ConfigurationTest {
 protected:
  void SetUp() override {
    ConfigurationTest::SetUp();
    general_->SetPromIssue(3);
    general_->SetAnswerFileIssue(5);
    general_->SetEditIssue(7);
    site_->SetAutomaticAllocation(0);
    // Every screen shows a number form, so that the tests can make it invalid or changed.
    ScreenFactory::SetTestMaker([this](std::uint16_t formType) -> CVBaseFrm* {
      // The type is recorded even when null is returned, so madeFormTypes_ lists each request in
      // order. Null hands the request back to the factory, which then makes its own form. The
      // lambda holds the fixture and is valid only while the fixture lives.
      madeFormTypes_.push_back(formType);
      return useNumberForms_ ? new NumberForm : nullptr;
    });
  }
  // The edit mode on a screen, as after the name and reason dialog.
  void EditOn(std::uint16_t screen) { StartEditOn(screen); }
  // Gives null when no form is open or when the open form is not a NumberForm. MakeInvalid and
  // MakeChanged use the result unchecked, so they need EditOn first, with useNumberForms_ still
  // true.
  NumberForm* Form() { return dynamic_cast<NumberForm*>(editMode_->GetForm()); }
  // The trailing letter makes the number unreadable, so the form's validation refuses it.
  void MakeInvalid() { Form()->SetBoxText("12a"); }
  // 4 is within the box's limits and differs from the stored value, so the form counts as both
  // valid and changed.
  void MakeChanged() { Form()->SetBoxText("4"); }

  bool useNumberForms_ = true;
  std::vector<std::uint16_t> madeFormTypes_;
};

// ---------------------------------------------------------------- name and reason

TEST_F(EditModeTest, TheDialogShowsTheIssueNumbersAndUpIssueRaisesThePromIssue) {
  // An up-issue raises 3 to 4 and sets the answer file issue back to 0, while the edit issue stays
  // at the 8 already shown.
  CVNameReason dialog;
  EXPECT_EQ(Numbers(dialog), QStringList({"3", "5", "8"}));
  dialog.OnUpIssue();
  EXPECT_EQ(Numbers(dialog), QStringList({"4", "0", "8"}));
  EXPECT_TRUE(dialog.m_bUpIssued);
}

TEST_F(EditModeTest, TheDialogIsWideEnoughForItsWholeTitle) {
  CVNameReason dialog;
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Enter Your Name and Reason for Edit"));
  // The text width alone would not do, because the title bar also holds its buttons; the 100
  // pixels are the room kept for them.
  EXPECT_GT(dialog.width(), dialog.fontMetrics().horizontalAdvance(dialog.windowTitle()) + 100);
  const QString folder = qEnvironmentVariable("JV_SCREENSHOT_DIR");
  if (!folder.isEmpty()) dialog.grab().save(folder + QStringLiteral("/NameReason.png"));
}

// Leaving PROM issue 0 is the one case here in which the edit issue restarts too: it goes from 8
// to 1 instead of staying at 8.
TEST_F(EditModeTest, UpIssueFromPromIssueZeroStartsTheEditIssueAtOne) {
  general_->SetPromIssue(0);
  CVNameReason dialog;
  EXPECT_EQ(Numbers(dialog), QStringList({"0", "5", "8"}));
  dialog.OnUpIssue();
  EXPECT_EQ(Numbers(dialog), QStringList({"1", "0", "1"}));
}

// The name and the reason are each left out once, and each refusal shows message 40409, so the
// count reaches 2. No record may exist until an OK is accepted, which is why GetPointer() is still
// null after both refusals.
TEST_F(EditModeTest, AnEmptyNameOrReasonKeepsTheDialogOpenWhenAnIssueExists) {
  CVNameReason dialog;
  dialog.show();
  Fill(dialog, "", "Reason");
  dialog.OnOK();
  EXPECT_TRUE(Ui().WasShown(40409));
  EXPECT_TRUE(dialog.isVisible());
  Fill(dialog, "Ann", "");
  dialog.OnOK();
  EXPECT_EQ(Ui().CountShown(40409), 2);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(CDNameReason::GetPointer(), nullptr);

  Fill(dialog, "Ann", "Reason");
  dialog.OnOK();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  ASSERT_EQ(CDNameReason::GetNewestFirst().size(), 1u);
  // The record joins the three numbers with dots as the dialog showed them, so the edit part is 8
  // and not the stored 7.
  EXPECT_EQ(CDNameReason::GetNewestFirst()[0]->GetIssue(), "3.5.8");
  EXPECT_EQ(CDNameReason::GetNewestFirst()[0]->GetName(), "Ann");
}

TEST_F(EditModeTest, NoNameIsNeededWithTheDebugWordOrAtPromIssueZero) {
  // Each exemption is tried without the other: first debug word 4 with PROM issue 3, then debug
  // word 0 with PROM issue 0. The second pass also leaves the debug word at 0.
  for (bool debug : {true, false}) {
    DebugFlags::Set(debug ? 4 : 0);
    general_->SetPromIssue(debug ? 3 : 0);
    CVNameReason dialog;
    dialog.show();
    dialog.OnOK();
    EXPECT_EQ(dialog.result(), QDialog::Accepted) << debug;
  }
  EXPECT_FALSE(Ui().WasShown(40409));
}

TEST_F(EditModeTest, ATextThatWouldEndTheSectionIsRefused) {
  CVNameReason dialog;
  dialog.show();
  // **EOO is the mark that closes a stored section, so a reason holding it would cut the section
  // short when read back. It is refused even in the middle of a line.
  Fill(dialog, "Ann", "split **EOO here");
  dialog.OnOK();
  EXPECT_TRUE(Ui().WasShown(92004));
  EXPECT_TRUE(dialog.isVisible());
}

TEST_F(EditModeTest, UpIssueAsksFirstWhenAllocationIsAutomaticAndFailToFlashIsSet) {
  site_->SetAutomaticAllocation(1);
  site_->SetFailToFlashReqd(1);
  // Only Yes raises the issue. No, Cancel and no answer at all leave the numbers as they were, and
  // each is followed by message 42040, hence the count of 3 after the loop.
  for (int answer : {kAnswerNo, kAnswerCancel, kAnswerNone}) {
    Ui().AnswerNext(42039, answer);
    CVNameReason dialog;
    dialog.OnUpIssue();
    EXPECT_EQ(Numbers(dialog), QStringList({"3", "5", "8"}));
    EXPECT_FALSE(dialog.m_bUpIssued);
  }
  EXPECT_EQ(Ui().CountShown(42040), 3);
  Ui().AnswerNext(42039, kAnswerYes);
  CVNameReason dialog;
  dialog.OnUpIssue();
  EXPECT_EQ(Numbers(dialog), QStringList({"4", "0", "8"}));
}

// The name and reason dialog of a command (File > Open): each Up Issue the
// engineer declines is answered that the issue stays.
TEST_F(EditModeTest, EachDeclinedUpIssueInTheDialogOfACommandIsAnswered) {
  // Both settings are needed for question 42039 to come up. One answer is queued for each of the
  // two presses in the handler below.
  site_->SetAutomaticAllocation(1);
  site_->SetFailToFlashReqd(1);
  Ui().AnswerNext(42039, kAnswerNo);
  Ui().AnswerNext(42039, kAnswerNo);
  WhenNameReasonShows([](CVNameReason& dialog) {
    dialog.OnUpIssue();
    dialog.OnUpIssue();
    Fill(dialog, "Ann", "New timings");
    dialog.OnOK();
  });
  // The scope covers the whole start. A notice given just once for a command would count 1 here,
  // but each declined press must be answered, so 2 is expected.
  const OneCommandScope command;
  editMode_ = std::make_unique<CVEditMode>();
  ASSERT_EQ(editMode_->StartEdit(), CVEditMode::kEditing);
  EXPECT_EQ(Ui().CountShown(42040), 2);
  // An answer left in the queue would mean that one of the two presses did not ask.
  Ui().CheckAllAnswersUsed();
}

TEST_F(EditModeTest, UpIssueWithoutSiteDataChangesNothing) {
  // The site data object is gone from here on, so site_ must not be used in the rest of this test.
  // The up-issue then counts as declined: 42040 is shown and the numbers stay.
  CDSiteData::DeleteInstance();
  CVNameReason dialog;
  dialog.OnUpIssue();
  EXPECT_TRUE(Ui().WasShown(42040));
  EXPECT_EQ(Numbers(dialog), QStringList({"3", "5", "8"}));
}

TEST_F(EditModeTest, UpIssueFixesTheAllocationOfAnElvAndTurnsOnQuietInitialisation) {
  general_->SetConHardware("Vimbo ELV");
  general_->SetConType("47514 ISS 2");
  // The fixture starts with allocation 0, so it is set to 1 here to make the change back to 0
  // visible.
  site_->SetAutomaticAllocation(1);
  CVNameReason dialog;
  dialog.OnUpIssue();
  EXPECT_EQ(site_->GetAutomaticAllocation(), 0);
  EXPECT_EQ(site_->GetQuietInitialisation(), 1);
}

// The counterpart of the test above: with this controller type the same up-issue must leave quiet
// initialisation at 0.
TEST_F(EditModeTest, UpIssueKeepsQuietInitialisationOffForOlderFirmware) {
  general_->SetConType("KX512 ISS 25");
  CVNameReason dialog;
  dialog.OnUpIssue();
  EXPECT_EQ(site_->GetQuietInitialisation(), 0);
}

// ---------------------------------------------------------------- starting the edit

TEST_F(EditModeTest, StartEditOpensTheScreenWhereTheEditStopped) {
  EditOn(14);
  // Exactly one form is made, of type 14. A start that opened another screen first and then moved
  // on would list two.
  EXPECT_EQ(madeFormTypes_, std::vector<std::uint16_t>({14}));
  EXPECT_EQ(nav_->GetCurrentScreen(), 14);
  ASSERT_EQ(CDNameReason::GetNewestFirst().size(), 1u);
  // The edit issue is stored when the edit starts: 7 becomes the 8 that the dialog had offered.
  EXPECT_EQ(general_->GetEditIssue(), 8);
}

// Shift counts from the first OK, although that OK is refused. The source is switched to false
// before the second OK, so the hidden game can open only if the first press was remembered. The
// navigator stays on screen 3, and no form of type 3 is made.
TEST_F(EditModeTest, OkWithShiftRecordsTheIssueAndOpensTheHiddenGame) {
  CVNameReason::SetShiftStateSource([] { return true; });
  nav_->SetCurrentScreen(3);
  WhenNameReasonShows([](CVNameReason& dialog) {
    dialog.OnOK();  // refused: no name yet, but Shift was held
    CVNameReason::SetShiftStateSource([] { return false; });
    Fill(dialog, "Ann", "Reason");
    dialog.OnOK();
  });
  editMode_ = std::make_unique<CVEditMode>();
  EXPECT_EQ(editMode_->StartEdit(), CVEditMode::kEditing);
  EXPECT_EQ(madeFormTypes_, std::vector<std::uint16_t>({59}));
  EXPECT_EQ(nav_->GetCurrentScreen(), 3);
  EXPECT_EQ(CDNameReason::GetNewestFirst().size(), 1u);
}

// The raised edit issue belongs to an accepted dialog only: after a cancel it is still 7, and
// there is neither a form nor a record.
TEST_F(EditModeTest, CancelEndsTheStartWithoutARecord) {
  WhenNameReasonShows([](CVNameReason& dialog) { dialog.reject(); });
  editMode_ = std::make_unique<CVEditMode>();
  EXPECT_EQ(editMode_->StartEdit(), CVEditMode::kCancelled);
  EXPECT_EQ(editMode_->GetForm(), nullptr);
  EXPECT_TRUE(CDNameReason::GetNewestFirst().empty());
  EXPECT_EQ(general_->GetEditIssue(), 7);
}

TEST_F(EditModeTest, WithoutANavigatorTheStartFails) {
  CDScreenNav::DeleteInstance();
  // The dialog is filled in as for a good start, so the missing navigator alone decides the
  // result.
  WhenNameReasonShows([](CVNameReason& dialog) {
    Fill(dialog, "Ann", "Reason");
    dialog.OnOK();
  });
  editMode_ = std::make_unique<CVEditMode>();
  EXPECT_EQ(editMode_->StartEdit(), CVEditMode::kNoNavigator);
}

// ---------------------------------------------------------------- the screen factory

TEST_F(EditModeTest, FormTypesWithoutAFormGiveTheTitledBaseForm) {
  EditOn(14);
  // The start still uses the number form. From here the maker returns null, and CreateForm shows
  // what the factory makes by itself.
  useNumberForms_ = false;
  // Read while screen 14 is current. None of the types below moves the navigator, so the base form
  // must carry this same title each time.
  const QString title = nav_->GetCurrentScreenTitle();
  // No navigator screen has these form types: the current screen stays.
  const struct {
    std::uint16_t formType;
    int templateId;
  } cases[] = {{0, CVBaseFrm::kBaseTemplateId},
               {43, CVBaseFrm::kBaseTemplateId},
               {85, CVBaseFrm::kBaseTemplateId},
               {59, CVXtra::kTemplateId}};  // the hidden game
  for (const auto& c : cases) {
    editMode_->CreateForm(c.formType);
    CVBaseFrm* form = editMode_->GetForm();
    ASSERT_NE(form, nullptr) << c.formType;
    EXPECT_EQ(form->TemplateId(), c.templateId) << c.formType;
    EXPECT_EQ(nav_->GetCurrentScreen(), 14) << c.formType;
    if (c.templateId == CVBaseFrm::kBaseTemplateId) {
      EXPECT_EQ(CVBaseFrm::ControlText(form->Control(CVBaseFrm::kFrameGroupBoxId)), title) << c.formType;
    }
    // isHidden() asks about the form alone. isVisible() would also be false when a parent window
    // is not on screen.
    EXPECT_FALSE(form->isHidden()) << c.formType;
    editMode_->CloseForm();
  }
}

// insert().second is false for a type already in the set, so a row listed twice is reported by its
// number. The total of 83 agrees with the navigator test below: 81 screens plus types 59 and 66.
TEST(ScreenFactoryTable, ListsEveryFormTypeButTheBaseFormOnce) {
  std::set<int> types;
  for (const FormTypeRow& row : ScreenFactory::Table()) {
    EXPECT_TRUE(types.insert(row.formType).second) << row.formType;
    EXPECT_GT(row.templateId, 0);
  }
  EXPECT_EQ(types.size(), 83u);
  EXPECT_EQ(ScreenFactory::Find(43), nullptr);
  EXPECT_EQ(ScreenFactory::Find(85), nullptr);
  ASSERT_NE(ScreenFactory::Find(20), nullptr);
  // Types 19 and 20 share one form class and are told apart by their rows. The names are C
  // strings, so EXPECT_STREQ compares the text and not the pointers.
  EXPECT_STREQ(ScreenFactory::Find(20)->className, ScreenFactory::Find(19)->className);
  EXPECT_EQ(ScreenFactory::Find(20)->templateId, 170);
}

// Checks both directions: each enabled screen must have a factory row, and the rows left over must
// be exactly the two types that no enabled entry leads to. A set is used, so an id listed twice
// counts once.
TEST_F(EditModeTest, EveryScreenOfTheNavigatorHasAFormType) {
  std::set<int> screens;
  for (int i = 0; i < CDBaseScreenNav::GetEntryCount(); ++i) {
    const auto& entry = nav_->GetEntry(i);
    if (!entry.enabled) continue;
    screens.insert(entry.screenId);
    EXPECT_NE(ScreenFactory::Find(entry.screenId), nullptr) << entry.screenId;
  }
  EXPECT_EQ(screens.size(), 81u);
  std::set<int> withoutScreen;
  for (const FormTypeRow& row : ScreenFactory::Table())
    if (!screens.count(row.formType)) withoutScreen.insert(row.formType);
  EXPECT_EQ(withoutScreen, std::set<int>({59, 66}));
}

// ---------------------------------------------------------------- moving between screens

TEST_F(EditModeTest, AnInvalidFormCannotBeLeftByAnyRoute) {
  EditOn(2);
  editMode_->GotoScreen(3);
  editMode_->GotoScreen(2);  // screen 3 is now the previous one
  // Taken after the moves, because each successful move replaces the form. The same pointer after
  // a route proves that the form was not made anew.
  NumberForm* form = Form();
  MakeInvalid();
  const std::function<void()> routes[] = {
      [&] { editMode_->GotoScreen(-1); },
      [&] { editMode_->PreviousScreen(); },
      [&] { editMode_->LastVisitedScreen(); },
      [&] { editMode_->GotoScreen(14); },
  };
  for (const auto& route : routes) {
    route();
    EXPECT_EQ(editMode_->GetForm(), form);
    EXPECT_EQ(nav_->GetCurrentScreen(), 2);
    ASSERT_NE(g_pErrorsWindow, nullptr);
    EXPECT_TRUE(g_pErrorsWindow->isVisible());
    EXPECT_TRUE(g_pErrorsWindow->Text().startsWith(LoadText(40310).trimmed()));
    // Closed so that the next route has to bring the window up itself.
    g_pErrorsWindow->close();
  }
}

// A screen counts as visited when it is left, not when it is entered: 3 is unvisited on arrival
// and visited once LastVisitedScreen has gone back to 2. That method follows the history, while
// PreviousScreen follows the screen order and so goes from 2 to 1 and not to 3.
TEST_F(EditModeTest, MovingOnMarksTheScreenLeftVisited) {
  EditOn(2);
  editMode_->GotoScreen(-1);
  EXPECT_EQ(nav_->GetCurrentScreen(), 3);
  EXPECT_EQ(madeFormTypes_.back(), 3);
  EXPECT_FALSE(nav_->IsScreenVisited(3));
  editMode_->LastVisitedScreen();
  EXPECT_EQ(nav_->GetCurrentScreen(), 2);
  EXPECT_TRUE(nav_->IsScreenVisited(3));
  editMode_->PreviousScreen();
  EXPECT_EQ(nav_->GetCurrentScreen(), 1);
}

TEST_F(EditModeTest, NextOnTheLastApplicableScreenStoresAndStays) {
  // Finds the last entry that is both enabled and available in this configuration, so the test
  // does not depend on a fixed screen number.
  std::uint16_t last = 1;
  for (int i = 0; i < CDBaseScreenNav::GetEntryCount(); ++i) {
    const auto& entry = nav_->GetEntry(i);
    if (entry.enabled && entry.available) last = entry.screenId;
  }
  EditOn(last);
  MakeChanged();
  NumberForm* form = Form();
  // There is no screen to move to, yet the form must still be saved: the typed 4 reaches stored
  // while the form and the screen stay.
  editMode_->GotoScreen(-1);
  EXPECT_EQ(editMode_->GetForm(), form);
  EXPECT_EQ(form->stored, 4);
  EXPECT_EQ(nav_->GetCurrentScreen(), last);
}

TEST_F(EditModeTest, ChangeFlagsFollowTheKindOfScreenLeft) {
  struct Case {
    std::uint16_t screen;
    bool conditioning;
    bool configData;
  };
  // Screen 4 sets the conditioning flag, screen 14 the configuration flag and screen 5 neither.
  // Each pass ends by dropping the edit mode, and the constructor of the next one clears the
  // flags, so no pass sees those of the pass before.
  for (const Case& c : {Case{4, true, false}, Case{5, false, false}, Case{14, false, true}}) {
    EditOn(c.screen);
    MakeChanged();
    editMode_->GotoScreen(2);
    EXPECT_EQ(g_bConditioningChanged, c.conditioning) << c.screen;
    EXPECT_EQ(g_bConfigDataChanged, c.configData) << c.screen;
    editMode_->CloseForm();
    editMode_.reset();
  }
}

// Screen 14 sets the configuration flag when its data changed, as the test above shows, so a clear
// flag here proves that the flag follows the data and not the visit.
TEST_F(EditModeTest, AnUnchangedFormSetsNoFlag) {
  EditOn(14);
  editMode_->GotoScreen(2);
  EXPECT_FALSE(g_bConfigDataChanged);
  EXPECT_FALSE(g_bConditioningChanged);
}

// Validating records a change at once, without leaving the screen. The errors window is not even
// created for a valid form.
TEST_F(EditModeTest, ValidateFormRecordsTheChangeAndShowsErrorsOnlyWhenInvalid) {
  EditOn(4);
  MakeChanged();
  EXPECT_TRUE(editMode_->ValidateForm());
  EXPECT_TRUE(g_bConditioningChanged);
  EXPECT_EQ(g_pErrorsWindow, nullptr);
  MakeInvalid();
  EXPECT_FALSE(editMode_->ValidateForm());
  ASSERT_NE(g_pErrorsWindow, nullptr);
  EXPECT_TRUE(g_pErrorsWindow->isVisible());
  // With false the form keeps its own change mark; only true clears it.
  editMode_->ClearFormChangeFlags(false);
  EXPECT_TRUE(Form()->IsDataChanged());
  EXPECT_EQ(editMode_->ClearFormChangeFlags(true), 4);
  EXPECT_FALSE(Form()->IsDataChanged());
}

// Three checks in a row: nothing has changed, so 5 stays; the change on screen 14 raises it to 6;
// the third finds the increment already used up and leaves 6.
TEST_F(EditModeTest, TheIssueCheckRaisesThePendingAnswerFileIssue) {
  EditOn(14);  // without an up-issue the configuration has one pending
  editMode_->CheckPromIssueIncrement();
  EXPECT_EQ(general_->GetAnswerFileIssue(), 5);
  MakeChanged();
  editMode_->GotoScreen(2);
  editMode_->CheckPromIssueIncrement();
  EXPECT_EQ(general_->GetAnswerFileIssue(), 6);
  editMode_->CheckPromIssueIncrement();
  EXPECT_EQ(general_->GetAnswerFileIssue(), 6);
}

TEST_F(EditModeTest, TheIssueCheckWithoutGeneralDataTellsTheUser) {
  EditOn(14);
  MakeChanged();
  editMode_->GotoScreen(2);
  // Removed only after the change is recorded, so that an increment is due and there is no object
  // to hold it. The check must then show 40566.
  CDConfigGeneral::DeleteInstance();
  editMode_->CheckPromIssueIncrement();
  EXPECT_TRUE(Ui().WasShown(40566));
}

// The flags are global and outlive an edit mode. If the constructor did not clear them, the
// changes of one edit would count for the next.
TEST_F(EditModeTest, TheConstructorClearsTheChangeFlags) {
  g_bConditioningChanged = g_bConfigDataChanged = true;
  CDConfigGeneral::SetRebuiltAfterChange(true);
  CVEditMode editMode;
  EXPECT_EQ(g_pEditMode, &editMode);
  EXPECT_FALSE(g_bConditioningChanged || g_bConfigDataChanged || CDConfigGeneral::IsRebuiltAfterChange());
}

// ---------------------------------------------------------------- message windows

TEST_F(EditModeTest, TheIssueHistoryListsTheNewestRecordFirstInOneWindow) {
  EditOn(2);
  QString reason = "Second";
  // EditOn has already recorded Ann's issue, so Bob's record is the newer and must come first.
  CDNameReason::AddIssue("Bob", reason, 3, 5, 9, false);
  editMode_->ShowIssueHistory();
  CVTextForm* window = g_pIssueHistoryWindow;
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->windowTitle(), "Issue History");
  const QString text = window->Text();
  // The comparison stops before the date, which differs from run to run.
  EXPECT_TRUE(text.startsWith("NAME\t\tBob\nREASON\t\tSecond\nISSUE\t\t3.5.9\nDATE\t\t"))
      << text.toStdString();
  // indexOf gives -1 when the text is absent and 0 at the very start, so a value above 0 means
  // present but not first.
  EXPECT_GT(text.indexOf("NAME\t\tAnn"), 0);
  editMode_->ShowIssueHistory();
  EXPECT_EQ(g_pIssueHistoryWindow, window);
}

TEST_F(EditModeTest, TheImportAndMergeWindowsShowTheirReports) {
  EditOn(2);
  CDImportErrors::GetInstance()->SetText("Line 1\r\nLine 2");
  editMode_->ShowImportMessages();
  ASSERT_NE(g_pImportMessagesWindow, nullptr);
  EXPECT_EQ(g_pImportMessagesWindow->Text(), "Line 1\nLine 2");
  EXPECT_EQ(g_pImportMessagesWindow->windowTitle(), "View Import Messages");
  editMode_->ShowMergeMessages();
  ASSERT_NE(g_pMergeMessagesWindow, nullptr);
  EXPECT_EQ(g_pMergeMessagesWindow->windowTitle(), "Merge Log");
  CDImportErrors::DeleteInstance();
  // The message windows end with the edit mode, and their global pointers must be null afterwards
  // so that nobody uses a closed window.
  editMode_.reset();
  EXPECT_EQ(g_pImportMessagesWindow, nullptr);
  EXPECT_EQ(g_pMergeMessagesWindow, nullptr);
}

// A report as a file holds it, larger than any this program writes: more
// lines than a window shows, one of them wider than a window shows.
QString LargeStoredReport(int lines, const QString& wide) {
  QString body;
  // Each line carries its index, so a test can tell which line was the last one shown. The wide
  // text stands at index 1, so it has a line before and after it.
  for (int n = 0; n < lines; ++n)
    body += (n == 1 ? wide : QStringLiteral("Unable to import for Pim screen [X%1]").arg(n)) + u'\n';
  return body;
}

TEST_F(EditModeTest, TheMessageWindowsShowTheFirstLinesOfALargeStoredReportAndLeaveItWhole) {
  EditOn(2);
  // The 100 lines beyond the limit give the number in the closing note. In the same way the 1500
  // characters of the wide line leave 500 for its note, which puts kMaxLineWidth at 1000.
  const int lines = static_cast<int>(StoredReport::kMaxLines) + 100;
  const QString wide(1500, u'w');
  const QString body = LargeStoredReport(lines, wide);
  const QString narrowed =
      wide.left(StoredReport::kMaxLineWidth) + QStringLiteral("[... 500 more characters]");
  const QString notShown = QStringLiteral("[... 100 further lines not shown]");
  // Indexes start at 0, so the last line shown is kMaxLines - 1 and the first one left out is
  // kMaxLines. The closing bracket in the search text keeps a short index from matching the start
  // of a longer one.
  const auto expectShownFirstLines = [&](const QString& shown) {
    EXPECT_TRUE(shown.contains(u'\n' + narrowed + u'\n'));
    EXPECT_FALSE(shown.contains(wide));
    EXPECT_TRUE(
        shown.contains(QStringLiteral("[X%1]\n").arg(StoredReport::kMaxLines - 1) + notShown + u'\n'));
    EXPECT_FALSE(shown.contains(QStringLiteral("[X%1]").arg(StoredReport::kMaxLines)));
  };

  ASSERT_EQ(SectionRoundTrip::Load(*CDImportErrors::GetInstance(), body + QStringLiteral("**EOO\n")), 0);
  editMode_->ShowImportMessages();
  ASSERT_NE(g_pImportMessagesWindow, nullptr);
  const QString imported = g_pImportMessagesWindow->Text();
  expectShownFirstLines(imported);
  EXPECT_TRUE(imported.trimmed().endsWith(notShown));
  // The text read back lacks the line break that stood before the end mark, hence chopped(1).
  EXPECT_EQ(CDImportErrors::GetInstance()->GetText(), body.chopped(1)) << "the report itself stays whole";

  // The Errors window shows the translation report so too, and still the
  // conditioning errors after it.
  CVBaseFrm::SetConditioningErrorsSource([] { return QStringLiteral("Cond error"); });
  ASSERT_EQ(SectionRoundTrip::Load(*CDTranslateErrors::GetInstance(), body + QStringLiteral("**EOO\n")), 0);
  editMode_->ShowErrorsWindow();
  ASSERT_NE(g_pErrorsWindow, nullptr);
  const QString errors = g_pErrorsWindow->Text();
  expectShownFirstLines(errors);
  EXPECT_TRUE(errors.endsWith(QStringLiteral("Cond error")));
  EXPECT_EQ(CDTranslateErrors::GetInstance()->GetText(), body.chopped(1));
  // The source is static, so it is taken away again; otherwise later tests would find this error
  // text in their windows.
  CVBaseFrm::SetConditioningErrorsSource({});
  CDImportErrors::DeleteInstance();
  CDTranslateErrors::DeleteInstance();
}

TEST_F(EditModeTest, TheErrorsWindowShowsTheFormsErrorsText) {
  EditOn(2);
  editMode_->ShowErrorsWindow();
  ASSERT_NE(g_pErrorsWindow, nullptr);
  EXPECT_EQ(g_pErrorsWindow->windowTitle(), "View Errors");
  QString expected = editMode_->GetForm()->GetErrorsText();
  // The form joins its lines with \r\n, while the window gives its text back with \n.
  expected.replace("\r\n", "\n");
  EXPECT_EQ(g_pErrorsWindow->Text(), expected);
  EXPECT_TRUE(editMode_->RestoreErrorsWindow());
  g_pErrorsWindow->close();
  // Closing the window is remembered: a restore brings back only one that was still open.
  EXPECT_FALSE(editMode_->RestoreErrorsWindow());
}

// The close box of the window manager reaches the native window, as a
// QCloseEvent, before the widget hears of it.
void CloseByWindowManager(QWidget* window) {
  // A widget has no native window until it has been shown. The assertion leaves only this helper,
  // not the test that calls it.
  ASSERT_NE(window->windowHandle(), nullptr);
  QCloseEvent close;
  // sendEvent delivers at once and does not take ownership, so the event may live on the stack.
  QCoreApplication::sendEvent(window->windowHandle(), &close);
}

void CloseByWidgetEvent(QWidget* window) {
  QCloseEvent close;
  QCoreApplication::sendEvent(window, &close);
}

TEST_F(EditModeTest, TheErrorsWindowComesBackAfterItsCloseBoxWhenALeaveIsRefused) {
  EditOn(2);
  NumberForm* form = Form();
  MakeInvalid();
  const QString refusal = LoadText(40310).trimmed();
  struct Route {
    const char* name;
    std::function<void()> leave;
  };
  const Route routes[] = {
      {"Next", [&] { editMode_->GotoScreen(-1); }},
      {"Go To",
       [&] {
         CVGotoDialog dialog(true);
         dialog.show();
         auto* list = ControlId::Find<QListWidget>(&dialog, CVGotoDialog::kListId);
         // A failure here ends only the lambda. The checks after the route then report that no
         // window came up.
         ASSERT_GT(list->count(), 0);
         list->setCurrentRow(0);
         dialog.OnOK();
       }},
  };
  // Two ways of closing times two routes make four runs on the same refused form.
  for (const auto close : {&CloseByWindowManager, &CloseByWidgetEvent}) {
    for (const Route& route : routes) {
      route.leave();
      ASSERT_NE(g_pErrorsWindow, nullptr) << route.name;
      ASSERT_TRUE(g_pErrorsWindow->isVisible()) << route.name;
      close(g_pErrorsWindow);
      // Lets whatever the close has queued run before the window's state is read.
      QApplication::processEvents();
      EXPECT_FALSE(g_pErrorsWindow->isVisible()) << route.name;
      // Emptied so that the refusal text found after the second attempt must have been written
      // anew.
      g_pErrorsWindow->SetText(QString());

      route.leave();
      EXPECT_EQ(editMode_->GetForm(), form) << route.name;
      EXPECT_EQ(nav_->GetCurrentScreen(), 2) << route.name;
      ASSERT_NE(g_pErrorsWindow, nullptr) << route.name;
      EXPECT_TRUE(g_pErrorsWindow->isVisible()) << route.name;
      // The window keeps its own shown state besides Qt's visibility, and both must agree once it
      // has come back.
      EXPECT_TRUE(g_pErrorsWindow->IsShown()) << route.name;
      EXPECT_TRUE(g_pErrorsWindow->Text().startsWith(refusal)) << route.name;
    }
  }
}

TEST_F(EditModeTest, GoToRunsTheRegisteredDialog) {
  EditOn(2);
  int runs = 0;
  // The counting function takes the place of the real dialog, so the test ends without anyone
  // answering it.
  CVEditMode::SetGotoDialogRunner([&] { ++runs; });
  editMode_->ShowGotoDialog();
  EXPECT_EQ(runs, 1);
}

}  // namespace
