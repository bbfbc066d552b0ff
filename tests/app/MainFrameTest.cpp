/*
 * Drives the main frame without the rest of the program: title, menus, toolbars, command states,
 * closing, saved settings, help, shell files and the insert indicator. The fixture creates one
 * frame through OnCreate, and a case then sets the frame mode, connects commands or changes shared
 * settings and looks at what the frame shows. Command states depend on three things together:
 * whether a handler is connected, the frame mode and the static ShellSettings. The frame is not
 * told when static data changes, so cases call UpdateCommandUi before they look again. Handlers,
 * observers and openers record their calls in local variables, which lets a case check both order
 * and count.
 */
#include <QAction>
#include <QLineEdit>
#include <QMenuBar>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>

#include "AppTestSupport.h"
#include "app/AppMessageFilter.h"
#include "app/CommandIds.h"
#include "app/MenuResource.h"
#include "datamodel/ConfigGeneral.h"
#include "foundation/DebugFlags.h"
#include "support/ScriptedUiServices.h"

namespace {

// Gives a case a frame that has been created but not shown. Cases that need prepared settings or a
// frame made by the application drop this one first.
class MainFrameTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    frame_ = std::make_unique<CMainFrame>();
    ASSERT_EQ(frame_->OnCreate(), 0);
  }
  void TearDown() override {
    // The frame goes before the base class clears away what the frame may still use.
    frame_.reset();
    ShellTest::TearDown();
  }
  // Also false when the frame has no such action, so a false result alone does not prove that the
  // command exists.
  bool Enabled(int id) const { return frame_->Action(id) && frame_->Action(id)->isEnabled(); }
  std::unique_ptr<CMainFrame> frame_;
};

}  // namespace

TEST_F(MainFrameTest, TitleShowsDebugWordNameReadOnlyAndMode) {
  struct Case {
    unsigned debug;
    int mode;
    const char* file;
    bool readOnly;
    const char* title;
    const char* window = nullptr;  // the window's title when not title + " - Veltrix Jyx"
  };
  // The rows show these rules. Non-zero debug flags put their word in front. An empty name reads
  // Untitled in modes 1 to 5. Read-only is mentioned in Edit mode but not in Translation, mode 4.
  // Mode 0 drops the name and shows Main, while mode 10 puts the name directly before Main. In
  // mode 5 the title already ends in a dash, so the window title adds the program's name without a
  // second one.
  const Case cases[] = {
      {0, 0, "E1234", false, "Main"},
      {6, 0, "", false, "(Debug = 6) Main"},
      {0, 1, "E1234", true, "E1234 (Read Only) - Edit"},
      {0, 1, "E1234", false, "E1234 - Edit"},
      {0, 1, "", false, "Untitled - Edit"},
      {0, 2, "E1234", false, "E1234 - Compile Special Conditioning"},
      {0, 3, "", false, "Untitled - I/O Allocation"},
      {0, 4, "E1234", true, "E1234 - Translation"},
      {0, 5, "E1234", false, "E1234 - Undefined Mode -", "E1234 - Undefined Mode - Veltrix Jyx"},
      {0, 5, "t2_four", false, "t2_four - Undefined Mode -", "t2_four - Undefined Mode - Veltrix Jyx"},
      {0, 5, "", false, "Untitled - Undefined Mode -", "Untitled - Undefined Mode - Veltrix Jyx"},
      {0, 10, "", false, "Main"},
      {1, 10, "E1234", false, "(Debug = 1) E1234Main"},
  };
  for (const Case& c : cases) {
    DebugFlags::Set(c.debug);
    frame_->SetFileTitle(QString::fromLatin1(c.file));
    frame_->SetReadOnly(c.readOnly);
    // The mode comes last, so the title is checked with all four values of the row in force.
    frame_->SetFrameMode(c.mode);
    EXPECT_EQ(frame_->DocumentTitle(), QString::fromLatin1(c.title)) << c.mode;
    EXPECT_EQ(frame_->windowTitle(), c.window
                                         ? QString::fromLatin1(c.window)
                                         : QString::fromLatin1(c.title) + QStringLiteral(" - Veltrix Jyx"));
  }
  // Mode 0 gives up the file title.
  EXPECT_TRUE(frame_->FileTitle().isEmpty() || frame_->FrameMode() != 0);
  // The last row left mode 10 with a file name set, so this change has a name to drop.
  frame_->SetFrameMode(0);
  EXPECT_TRUE(frame_->FileTitle().isEmpty());
}

TEST_F(MainFrameTest, MenusCarryEveryCommandWithItsTextAndAccelerators) {
  const QStringList titles = [&] {
    QStringList t;
    for (QAction* a : frame_->menuBar()->actions()) t << a->text();
    return t;
  }();
  EXPECT_EQ(titles, (QStringList{"&File", "&Edit", "&View", "&Compile", "&Program", "C&ontroller", "&Data",
                                 "&Help"}));
  // The accelerator is part of the text, after a tab.
  EXPECT_EQ(frame_->Action(57600)->text(), QStringLiteral("&New\tCtrl+N"));
  EXPECT_EQ(frame_->Action(32884)->text(), QStringLiteral("&Convert qul File"));
  EXPECT_EQ(frame_->Action(32842)->text(), QStringLiteral("Save As &Template"));
  EXPECT_EQ(frame_->Action(32838)->toolTip(), QStringLiteral("Test Configuration"));
  EXPECT_EQ(frame_->Action(32838)->statusTip(), QStringLiteral("Run configuration on PC for testing"));
  // Some commands answer to two keys, such as 57643 to Ctrl+Z and Alt+Backspace. The check is
  // therefore that the key is among the shortcuts, not that it is the only one.
  const struct {
    const char* key;
    int id;
  } keys[] = {{"F10", 57665},      {"F2", 32799},
              {"F3", 32778},       {"F4", 32779},
              {"F5", 32780},       {"F7", 32781},
              {"F1", 57670},       {"Shift+F1", 57669},
              {"Ctrl+N", 57600},   {"Ctrl+O", 57601},
              {"Ctrl+S", 32823},   {"Ctrl+P", 32825},
              {"Ctrl+Z", 57643},   {"Alt+Backspace", 57643},
              {"Ctrl+C", 57634},   {"Ctrl+Ins", 57634},
              {"Ctrl+X", 57635},   {"Shift+Del", 57635},
              {"Shift+Ins", 57637}};
  for (const auto& k : keys)
    EXPECT_TRUE(frame_->Action(k.id)->shortcuts().contains(QKeySequence(QString::fromLatin1(k.key))))
        << k.key;
  // Insert reaches the frame through the application's filter, never as a shortcut.
  EXPECT_TRUE(frame_->Action(CommandId::kToggleInsert)->shortcuts().isEmpty());
}

TEST_F(MainFrameTest, CtrlPRunsTheMenusPrintWithOrWithoutAnOpenConfiguration) {
  int print = 0;
  int blankPage = 0;
  // Both print commands get a counter, so a key press that reaches the wrong one is seen as well.
  frame_->ConnectCommand(CommandId::kFilePrint, [&] { ++print; });
  frame_->ConnectCommand(CommandId::kFrameworkPrint, [&] { ++blankPage; });
  frame_->show();
  frame_->activateWindow();
  // Qt delivers a shortcut only in the active window; without this wait the key press could be
  // lost.
  ASSERT_TRUE(QTest::qWaitForWindowActive(frame_.get()));
  for (int mode : {0, 1}) {
    SCOPED_TRACE(mode);
    frame_->SetFrameMode(mode);
    // A disabled action ignores its shortcut, so the states must match the new mode before the key
    // is sent.
    frame_->UpdateCommandUi();
    QTest::keyClick(frame_.get(), Qt::Key_P, Qt::ControlModifier);
  }
  // One press in mode 0 and one in mode 1 make two.
  EXPECT_EQ(print, 2);
  EXPECT_EQ(blankPage, 0);
  // When two enabled actions share a key, Qt reports it as ambiguous and triggers neither. Ctrl+P
  // may therefore belong to this one command alone.
  for (const QAction* action : frame_->findChildren<QAction*>()) {
    if (action->shortcuts().contains(QKeySequence(QStringLiteral("Ctrl+P")))) {
      EXPECT_EQ(action->property("jvControlId").toInt(), CommandId::kFilePrint);
    }
  }
}

TEST_F(MainFrameTest, BothToolbarsHoldTheirButtonsInOrderAndTheEditToolbarStartsHidden) {
  // Lists the buttons by control id, with 0 for a separator, so one comparison covers order and
  // grouping.
  auto ids = [](QToolBar* bar) {
    std::vector<int> out;
    for (QAction* a : bar->actions())
      out.push_back(a->isSeparator() ? 0 : a->property("jvControlId").toInt());
    return out;
  };
  EXPECT_EQ(ids(frame_->MainToolbar()), (std::vector<int>{57600, 57601, 0, 32825, 32878, 57664, 57669, 0,
                                                          32778, 32779, 32780, 0, 32799, 32883, 0, 32838}));
  EXPECT_EQ(ids(frame_->EditToolbar()), (std::vector<int>{32823, 32824, 32822, 0, 32791, 0, 32775, 32830, 0,
                                                          32792, 0, 32828, 32834, 32863}));
  EXPECT_EQ(frame_->MainToolbar()->windowTitle(), QStringLiteral("Main Toolbar"));
  EXPECT_EQ(frame_->EditToolbar()->windowTitle(), QStringLiteral("Edit Toolbar"));
  // The frame has not been shown, so isVisible would be false for any child. isHidden tells
  // whether the toolbar itself was put away.
  EXPECT_TRUE(frame_->EditToolbar()->isHidden());
  frame_->SetFrameMode(1);
  EXPECT_FALSE(frame_->EditToolbar()->isHidden());
  // Toggles the toolbar off while the mode would show it, and the command's check mark follows.
  frame_->OnEditToolbar();
  EXPECT_TRUE(frame_->EditToolbar()->isHidden());
  EXPECT_FALSE(frame_->Action(32784)->isChecked());
  frame_->SetFrameMode(0);
  // Turns the toolbar on again, but in mode 0. The later refresh must not bring it up, because the
  // mode decides as well as the switch.
  frame_->OnEditToolbar();
  frame_->RefreshTitleBar();
  EXPECT_TRUE(frame_->EditToolbar()->isHidden()) << "shown only in the Edit mode";
}

TEST_F(MainFrameTest, CommandsOfLaterWorkStayDisabledUntilConnectedThenFollowTheirRule) {
  // Open is allowed in mode 0 but nothing does its work yet.
  EXPECT_FALSE(Enabled(CommandId::kFileOpen));
  EXPECT_FALSE(frame_->RunCommandId(CommandId::kFileOpen));
  int opened = 0;
  // Connecting a handler refreshes the command state by itself: the next line finds Open enabled
  // without a call to UpdateCommandUi.
  frame_->ConnectCommand(CommandId::kFileOpen, [&] { ++opened; });
  EXPECT_TRUE(Enabled(CommandId::kFileOpen));
  EXPECT_TRUE(frame_->RunCommandId(CommandId::kFileOpen));
  EXPECT_EQ(opened, 1);
  // The control mode is static data, so the change shows only after the update that follows.
  ShellSettings::controlMode = ControlModeBit::kNoNewOpen;
  frame_->UpdateCommandUi();
  EXPECT_FALSE(Enabled(CommandId::kFileOpen));
  // A connected handler is not enough: RunCommandId obeys the rule too, and the count stays at 1.
  EXPECT_FALSE(frame_->RunCommandId(CommandId::kFileOpen));
  EXPECT_EQ(opened, 1);
}

TEST_F(MainFrameTest, TheFramesOwnCommandsAreConnectedAndEveryOtherMenuCommandIsNot) {
  // The application connects 57664, and this fixture starts no application, so the loop leaves
  // that id out.
  const std::set<int> own = {57665, 59392, 59393, 32784, 32837, 32886, 32887, 32888,
                             57667, 32787, 32771, 32772, 32889, 32804, 57664 /* by the application */};
  for (const int id : MenuResource::BuiltIn().CommandIds()) {
    if (id == 57664) continue;
    // Works in both directions: a listed command without a handler fails, and so does a handler
    // for a menu command that is not listed. A new menu command has to be sorted into one of the
    // two groups.
    EXPECT_EQ(frame_->IsCommandConnected(id), own.count(id) != 0) << id;
  }
  EXPECT_TRUE(Enabled(CommandId::kAppExit));
  EXPECT_TRUE(Enabled(CommandId::kLanguageEnglish));
  EXPECT_FALSE(Enabled(CommandId::kLanguageAuto)) << "checked";
  EXPECT_TRUE(Enabled(CommandId::kPreviewIssue));
  EXPECT_FALSE(Enabled(CommandId::kEditToolbar)) << "mode 1 only";
}

TEST_F(MainFrameTest, CloseIsRefusedWhileAStepRunsAndWritesNothing) {
  for (const int mode : {2, 3, 4, 5, 10}) {
    frame_->SetFrameMode(mode);
    // Emptied for each mode, so that a Debug entry found afterwards could only come from the
    // refused close.
    Profile().clear();
    // Modes 5 and 10 run with a debug flag so that the developer message appears. Modes 2, 3 and 4
    // run without one and add nothing, which makes the count of 2 below.
    if (mode == 5 || mode == 10) DebugFlags::Set(1);
    EXPECT_FALSE(frame_->close()) << mode;
    EXPECT_FALSE(Profile().contains(QStringLiteral("Settings/Debug"))) << mode;
    // Back to 0, or the flag would carry over into the next mode of the loop.
    DebugFlags::Set(0);
  }
  EXPECT_EQ(Ui().CountShown(0), 2) << "developer message for modes 5 and 10 only";
  EXPECT_TRUE(Ui().WasShownText(QStringLiteral("Application shutdown request while in undefined mode")));
}

TEST_F(MainFrameTest, CloseInEditModeClosesTheConfigurationFirst) {
  // The handler and the observer write into the same list, so it shows that the configuration
  // closes before the first setting is written.
  std::vector<QString> steps;
  frame_->ConnectCommand(CommandId::kFileClose, [&] {
    steps.push_back(QStringLiteral("file close"));
    // Closing a configuration leads back to mode 0, and the handler has to do the same for the
    // frame to be in the state the close expects.
    frame_->SetFrameMode(0);
  });
  frame_->SetSettingsObserver([&](const QString& key) { steps.push_back(key); });
  frame_->SetFrameMode(1);
  EXPECT_TRUE(frame_->close());
  // These are the literal profile keys, spelling included. A changed spelling would lose the
  // settings already stored under them.
  EXPECT_EQ(steps, (std::vector<QString>{"file close", "Debug", "Stealth", "Test Time Enable",
                                         "Jyx Control Mode", "Text Editor", "Issue Visable"}));
  // The window placement and the toolbar state are written as well, but not reported to the
  // observer.
  EXPECT_TRUE(Profile().contains(QStringLiteral("Settings/WindowPos")));
  EXPECT_TRUE(Profile().contains(QStringLiteral("Toolbars/State")));
}

TEST_F(MainFrameTest, SettingsAreReadAtCreationAndWrittenBackAtClose) {
  // The fixture's frame has already read the profile. It goes before the new values are written,
  // and a second frame is created to read them.
  frame_.reset();
  QSettings profile = Profile();
  profile.setValue(QStringLiteral("Settings/Debug"), 6);
  profile.setValue(QStringLiteral("Settings/Stealth"), 1);
  profile.setValue(QStringLiteral("Settings/Test Time Enable"), 3);
  profile.setValue(QStringLiteral("Settings/Jyx Control Mode"), 24);
  profile.setValue(QStringLiteral("Settings/Text Editor"), QStringLiteral("gedit"));
  profile.setValue(QStringLiteral("Settings/Issue Visable"), 0);
  // The frame reads through a settings object of its own, so the values are written out first.
  profile.sync();
  frame_ = std::make_unique<CMainFrame>();
  ASSERT_EQ(frame_->OnCreate(), 0);
  EXPECT_EQ(DebugFlags::Get(), 6u);
  EXPECT_EQ(ShellSettings::stealth, 1);
  EXPECT_EQ(ShellSettings::testTimeEnable, 3);
  EXPECT_EQ(ShellSettings::controlMode, 24);
  EXPECT_EQ(ShellSettings::textEditor, QStringLiteral("gedit"));
  EXPECT_EQ(frame_->IssuePreviewSwitch(), 0);
  EXPECT_EQ(frame_->DocumentTitle(), QStringLiteral("(Debug = 6) Main"));

  // The options sheet changes them while the program runs; the close writes what they are then.
  ShellSettings::controlMode = 2;
  ShellSettings::textEditor = QStringLiteral("kate");
  DebugFlags::Set(0);
  // Toggles the switch that was read as 0, so the close must write 1.
  frame_->OnPreviewIssue();
  EXPECT_TRUE(frame_->close());
  // A new settings object reads what the close has stored.
  QSettings after = Profile();
  EXPECT_EQ(after.value(QStringLiteral("Settings/Jyx Control Mode")).toInt(), 2);
  EXPECT_EQ(after.value(QStringLiteral("Settings/Text Editor")).toString(), QStringLiteral("kate"));
  EXPECT_EQ(after.value(QStringLiteral("Settings/Debug")).toInt(), 0);
  EXPECT_EQ(after.value(QStringLiteral("Settings/Issue Visable")).toInt(), 1);
}

TEST_F(MainFrameTest, WindowPlacementRoundTripsAndABadTextIsIgnored) {
  frame_->setGeometry(QRect(40, 30, 800, 600));
  frame_->SaveWindowPlacement();
  // The last four numbers are edges, not a size: left 40, top 30, right 40 + 800 = 840 and bottom
  // 30 + 600 = 630.
  EXPECT_EQ(Profile().value(QStringLiteral("Settings/WindowPos")).toString(),
            QStringLiteral("0,1,-1,-1,-1,-1,40,30,840,630"));
  CMainFrame other;
  other.setGeometry(QRect(0, 0, 300, 200));
  EXPECT_TRUE(other.RestoreWindowPlacement());
  EXPECT_EQ(other.geometry(), QRect(40, 30, 800, 600));
  // One number too few, one too many, one that is not a number, and no text at all. A placement is
  // taken whole or not at all.
  for (const char* bad :
       {"0,1,-1,-1,-1,-1,40,30,840", "0,1,-1,-1,-1,-1,40,30,840,630,5", "0,1,x,-1,-1,-1,40,30,840,630", ""}) {
    Profile().setValue(QStringLiteral("Settings/WindowPos"), QString::fromLatin1(bad));
    QString text;
    EXPECT_FALSE(other.ReadWindowPlacement(&text)) << bad;
    EXPECT_FALSE(other.RestoreWindowPlacement()) << bad;
  }
  // The rejected texts have not moved the window; it keeps the placement restored before them.
  EXPECT_EQ(other.geometry(), QRect(40, 30, 800, 600));
}

TEST_F(MainFrameTest, InsertKeyReachesTheFrameWhateverHasTheFocus) {
  AppMessageFilter filter;
  qApp->installEventFilter(&filter);
  // The view owns the field, so it is destroyed with the frame.
  auto* edit = new QLineEdit(frame_->View());
  frame_->show();
  edit->setFocus();
  EXPECT_EQ(frame_->InsertState(), 1);
  // A key the field does not use is passed on to its parents, and the application filter sees each
  // of these deliveries. Two toggles for one press would end at 1 again and look like none.
  SendKey(edit, Qt::Key_Insert);
  EXPECT_EQ(frame_->InsertState(), 0) << "toggled once, though the key travels up the parents";
  SendKey(frame_->View(), Qt::Key_Insert);
  EXPECT_EQ(frame_->InsertState(), 1);
  SendKey(edit, Qt::Key_Insert, Qt::ShiftModifier);
  EXPECT_EQ(frame_->InsertState(), 1) << "Shift+Insert is paste";
  qApp->removeEventFilter(&filter);
}

TEST_F(MainFrameTest, OverwriteIndicatorShowsOnlyOnTheTextScreensInOverwriteState) {
  // Without a navigator the current screen is 0, which is how the loop below sets the facts.
  struct Case {
    bool navigator;
    int screen;
    int insertState;
    bool shown;
  };
  // Screens 4 and 5 are the text screens, and insert state 0 is overwrite. The pane needs both
  // together.
  const Case cases[] = {
      {true, 4, 0, true}, {true, 5, 0, true}, {true, 4, 1, false}, {true, 3, 0, false}, {false, 0, 0, false}};
  for (const Case& c : cases) {
    ConfigurationFacts facts;
    facts.currentScreen = c.navigator ? c.screen : 0;
    ShowFacts(facts);
    frame_->SetInsertState(c.insertState);
    EXPECT_EQ(frame_->IndicatorText(FrameId::kIndicatorOverwrite),
              c.shown ? QStringLiteral("OVR") : QString())
        << c.screen << " " << c.insertState;
  }
  // Insert on another screen still toggles; the pane stays off until a text screen is current.
  ConfigurationFacts facts;
  facts.currentScreen = 3;
  ShowFacts(facts);
  frame_->SetInsertState(1);
  // The state goes from 1 to 0 although screen 3 keeps the pane empty. The overwrite text then
  // appears when screen 4 becomes current, without another key press.
  frame_->OnToggleInsert();
  EXPECT_EQ(frame_->InsertState(), 0);
  EXPECT_EQ(frame_->IndicatorText(FrameId::kIndicatorOverwrite), QString());
  facts.currentScreen = 4;
  ShowFacts(facts);
  // Changing the facts alone does not refresh the pane; the update does.
  frame_->UpdateCommandUi();
  EXPECT_EQ(frame_->IndicatorText(FrameId::kIndicatorOverwrite), QStringLiteral("OVR"));
  EXPECT_EQ(frame_->statusBar()->currentMessage(), QStringLiteral("Ready"));
}

TEST_F(MainFrameTest, HelpOpensTheTopicOfTheMappedContextInTheLanguagesHelpFolder) {
  QStringList opened;
  // Takes the place of the real viewer. The return value tells the frame whether the topic opened;
  // the next case returns false and gets a message.
  CMainFrame::SetHelpOpener([&](const QString& path) {
    opened << path;
    return true;
  });
  const QString folder = CMultiLanguage::HelpPath();
  ConfigurationFacts::SetLastFormTemplateId(131);
  ConfigurationFacts facts;
  facts.currentScreen = 25;
  ShowFacts(facts);
  // Context 0 asks for the introduction. The other contexts are an id added to 0x20000 and are
  // mapped to numbered topics: 105 leads to 155.html and 170 to 359.html. An id such as 999 still
  // opens a topic.
  frame_->WinHelpInternal(0);
  frame_->WinHelpInternal(0x20000 + 105);
  frame_->WinHelpInternal(0x20000 + 170);
  frame_->WinHelpInternal(0x20000 + 999);
  EXPECT_EQ(opened, (QStringList{folder + "/jyx_introduction.html", folder + "/155.html",
                                 folder + "/359.html", folder + "/13.html"}));
}

TEST_F(MainFrameTest, MissingHelpSaysSoPlainly) {
  CMainFrame::SetHelpOpener([](const QString&) { return false; });
  frame_->WinHelpInternal(0);
  EXPECT_TRUE(Ui().WasShown(91001));
}

TEST_F(MainFrameTest, FilesFromTheShellWaitUntilTheDocumentIsConnected) {
  // No document is connected yet, so the path is kept instead of being dropped.
  frame_->OpenFromShell(QStringLiteral("/data/E1234.QSD"));
  EXPECT_EQ(frame_->PendingShellPath(), QStringLiteral("/data/E1234.QSD"));
  QStringList opened;
  // Connecting hands over the waiting path at once and clears it, so the same file is not opened a
  // second time.
  frame_->SetShellOpen([&](const QString& path) {
    opened << path;
    return true;
  });
  EXPECT_EQ(opened, QStringList{QStringLiteral("/data/E1234.QSD")});
  EXPECT_TRUE(frame_->PendingShellPath().isEmpty());
}

TEST_F(MainFrameTest, RecentFileListKeepsFourNewestFirstAndOpensThroughTheShell) {
  // After the first four names the list is D, C, B, A. The second B moves to the front instead of
  // being added again, giving B, D, C, A. E then pushes out A, the oldest.
  for (const char* name : {"/d/A.QSD", "/d/B.QSD", "/d/C.QSD", "/d/D.QSD", "/d/B.QSD", "/d/E.QSD"})
    frame_->AddToRecentFileList(QString::fromLatin1(name));
  EXPECT_EQ(frame_->RecentFiles(), (QStringList{"/d/E.QSD", "/d/B.QSD", "/d/D.QSD", "/d/C.QSD"}));
  QAction* newest = frame_->Action(CommandId::kRecentFileFirst);
  ASSERT_NE(newest, nullptr);
  // The entry shows its position as the access key and the file name without its folder.
  EXPECT_EQ(newest->text(), QStringLiteral("&1 E.QSD"));
  EXPECT_FALSE(newest->isEnabled()) << "nothing opens files yet";
  QStringList opened;
  frame_->SetShellOpen([&](const QString& path) {
    opened << path;
    return true;
  });
  // Control mode 2 keeps New and Open away but not the recent-file list.
  ShellSettings::controlMode = ControlModeBit::kNoNewOpen;
  frame_->UpdateCommandUi();
  EXPECT_TRUE(newest->isEnabled());
  // The ids of the list follow each other, so the first id plus 1 is the second entry, B.
  EXPECT_TRUE(frame_->RunCommandId(CommandId::kRecentFileFirst + 1));
  EXPECT_EQ(opened, QStringList{QStringLiteral("/d/B.QSD")});
}

TEST_F(MainFrameTest, CommandLineFileIsHandedToTheFrame) {
  // The application makes its own main frame, so the fixture's frame goes first.
  frame_.reset();
  CJyxApp app(
      QStringList{QStringLiteral("JyxVorn"), QStringLiteral("-Embedding"), QStringLiteral("/d/E1234.QSD")});
  ASSERT_TRUE(app.InitInstance());
  EXPECT_EQ(app.FileToOpen(), QStringLiteral("/d/E1234.QSD"));
  // Nothing has connected a document, so the file waits in the frame as one from the shell does.
  // The switch before it is not taken for a file name.
  EXPECT_EQ(app.MainFrame()->PendingShellPath(), QStringLiteral("/d/E1234.QSD"));
  EXPECT_EQ(CSplashWnd::Current(), nullptr) << "no splash when started for embedding";
}

TEST_F(MainFrameTest, AspectLabelsFollowTheOpenConfigurationsController) {
  // An empty handler is enough: the command counts as connected and only its rule decides.
  frame_->ConnectCommand(CommandId::kPrintAspectLabels, [] {});
  frame_->SetFrameMode(1);
  EXPECT_FALSE(Enabled(CommandId::kPrintAspectLabels)) << "no general data";
  // The first call makes the general data that was missing above. The rule then looks at the
  // hardware text: the form with ELV enables the command, the one without it does not.
  CDConfigGeneral::GetInstance()->SetConHardware(QStringLiteral("Vimbo ELV"));
  frame_->UpdateCommandUi();
  EXPECT_TRUE(Enabled(CommandId::kPrintAspectLabels));
  CDConfigGeneral::GetInstance()->SetConHardware(QStringLiteral("Vimbo"));
  frame_->UpdateCommandUi();
  EXPECT_FALSE(Enabled(CommandId::kPrintAspectLabels));
  // The data is shared by the whole process. Left in place, it would give later cases an open
  // configuration's controller.
  CDConfigGeneral::DeleteInstance();
}
