// Compile > Emulate, Multi Emulator Build and Test Configuration, as the user runs them.
#include <QElapsedTimer>
#include <QThread>

#include "BuildCommandsTestSupport.h"
#include "app/ControllerCommands.h"

namespace {

constexpr int kTooMany = 42064;
constexpr int kBuildDone = 42065;
constexpr int kCompileFailed = 40557;
constexpr int kTranslateFailed = 40558;
// Used through LoadText as the title of the file dialog, not as the id of a shown message.
constexpr int kChooseEmulator = 42028;
constexpr int kEmulatorFailed = 42067;

using Ids = std::vector<int>;

// Reads a file an emulator stand-in writes once it has started; empty after a few seconds.
QString WaitForFile(const QString& path) {
  QElapsedTimer waited;
  waited.start();
  while (waited.elapsed() < 5000) {
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
      const QString text = QString::fromUtf8(file.readAll());
      // Only text ending in a newline counts as complete; anything else is read again on the next
      // round.
      if (text.endsWith(QLatin1Char('\n'))) return text;
    }
    QThread::msleep(20);
  }
  return {};
}

}  // namespace

class EmulatorCommandsTest : public BuildCommandsTest {
 protected:
  void SetUp() override {
    BuildCommandsTest::SetUp();
    ASSERT_TRUE(current_.isValid());
    previousCurrent_ = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(current_.path()));
    controller_ = std::make_unique<ControllerCommands>(*frame_, *view_, *build_);
    controller_->Connect();
  }
  // The controller commands hold references to the frame, view and build commands, so they go
  // before the base tears those down. The old current folder is restored before current_ is
  // removed with the fixture.
  void TearDown() override {
    controller_.reset();
    QDir::setCurrent(previousCurrent_);
    BuildCommandsTest::TearDown();
  }
  // An emulator stand-in in the current folder that records its first
  // argument, its working folder and how many arguments it was given.
  QString WriteEmulator(const QString& name, bool executable = true) {
    const QString path = current_.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    // A shell script despite its .exe name; the first line makes it runnable. It writes to a .part
    // file and then renames it, so a reader polling for the record never meets a half-written one.
    // The record has three lines: first argument, working folder, argument count.
    file.write("#!/bin/sh\nprintf '%s\\n%s\\n%s\\n' \"$1\" \"$PWD\" \"$#\" > \"" + Record().toUtf8() +
               ".part\"\nmv \"" + Record().toUtf8() + ".part\" \"" + Record().toUtf8() + "\"\n");
    file.close();
    // Without the owner's execute permission the file exists and can be chosen, but cannot be
    // started; the test of a failing program relies on this.
    QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner;
    if (executable) permissions |= QFile::ExeOwner;
    file.setPermissions(permissions);
    return path;
  }
  QString Record() const { return current_.filePath(QStringLiteral("started.txt")); }
  // Repeats one and the same path, since the tests using it need only the number of files chosen.
  QStringList Chosen(int count) const {
    QStringList paths;
    for (int i = 0; i < count; ++i) paths << CasePath(BuildCase::Clean);
    return paths;
  }

  QTemporaryDir current_;
  QString previousCurrent_;
  std::unique_ptr<ControllerCommands> controller_;
};

TEST(EmulatorProgramNamesTest, NamesAreFormedOnlyFromLettersAndDigits) {
  struct Case {
    const char* type;
    const char* issue;
    const char* versioned;
    const char* plain;
  };
  // An empty string means that no name could be formed. Issue "../x" loses only the versioned name
  // and leaves "JyxSIM_KX513.exe", while type "../KX" loses both, as each name contains the type.
  const Case cases[] = {
      {"KX513", "7", "JyxSIM_KX513_7.exe", "JyxSIM_KX513.exe"},
      {"KX513", "../x", "", "JyxSIM_KX513.exe"},
      {"KX513", "", "", "JyxSIM_KX513.exe"},
      {"../KX", "7", "", ""},
      {"", "7", "", ""},
  };
  for (const Case& c : cases) {
    const QStringList names =
        ControllerCommands::EmulatorProgramNames(QString::fromUtf8(c.type), QString::fromUtf8(c.issue));
    // The list has two entries even when a name is empty, so the versioned name stays at index 0
    // and the plain one at index 1.
    ASSERT_EQ(names.size(), 2);
    EXPECT_EQ(names[0], QString::fromUtf8(c.versioned)) << c.type << " " << c.issue;
    EXPECT_EQ(names[1], QString::fromUtf8(c.plain)) << c.type << " " << c.issue;
  }
}

TEST_F(EmulatorCommandsTest, NineConfigurationsAreRefusedAndCancelBuildsNone) {
  Ui().ChooseNextFiles(Chosen(9));
  Ui().AnswerNext(kTooMany, kAnswerCancel);
  Run(CommandId::kMultiEmulatorBuild);
  EXPECT_EQ(Shown(), Ids{kTooMany});
  EXPECT_FALSE(QFile::exists(DataFile(QStringLiteral("Clean.QSM"))));
  EXPECT_EQ(frame_->FrameMode(), 0);
}

TEST_F(EmulatorCommandsTest, OneConfigurationChosenAfterTheRefusalBuildsForTheEmulator) {
  // The refusal answered with OK opens the file choice again, so two sets of files are queued:
  // nine for the first dialog and one for the second.
  Ui().ChooseNextFiles(Chosen(9));
  Ui().AnswerNext(kTooMany, kAnswerOk);
  Ui().ChooseNextFiles({CasePath(BuildCase::Clean)});
  Run(CommandId::kMultiEmulatorBuild);
  // The extra parentheses keep the macro from splitting the braced list at its comma.
  EXPECT_EQ(Shown(), (Ids{kTooMany, kBuildDone}));
  EXPECT_TRUE(Ui().WasShownText(QStringLiteral("Build of configuration Clean complete.")));
  // A build for the emulator writes the .QSM image and leaves the .QBN image of an ordinary build
  // unwritten.
  EXPECT_TRUE(QFile::exists(DataFile(QStringLiteral("Clean.QSM"))));
  EXPECT_FALSE(QFile::exists(DataFile(QStringLiteral("Clean.QBN"))));
  // The emulator labels its panels from the I/O file the translation wrote beside the image.
  QFile ioFile(DataFile(QStringLiteral("Clean.QIN")));
  ASSERT_TRUE(ioFile.open(QIODevice::ReadOnly));
  const QByteArray ioText = ioFile.readAll();
  EXPECT_TRUE(ioText.startsWith("[I/O]\r\nPort : ")) << ioText.left(40).toStdString();
  EXPECT_TRUE(ioText.endsWith("\r\n***"));
  // The flag is global, so it must be down again when the command ends, or it would carry over
  // into later builds.
  EXPECT_FALSE(g_bEmulatorBuild);
  EXPECT_TRUE(DocumentIsEmpty());
  EXPECT_EQ(frame_->FrameMode(), 0);
}

TEST_F(EmulatorCommandsTest, AFailingConfigurationDoesNotStopTheNext) {
  // Two sources that fail at different stages, a file that isn't there and a good one last: the
  // final image can only appear if the command goes on after each failure.
  Ui().ChooseNextFiles({CasePath(BuildCase::ConditioningError), CasePath(BuildCase::TranslationError),
                        data_.filePath(QStringLiteral("Missing.QSD")), CasePath(BuildCase::Clean)});
  FrameWatch watch(*frame_);
  Run(CommandId::kMultiEmulatorBuild);
  Ids shown = Shown();
  // The missing file's load says why in its own words; the builds report in order.
  shown.erase(std::remove_if(
                  shown.begin(), shown.end(),
                  [](int id) { return id != kCompileFailed && id != kTranslateFailed && id != kBuildDone; }),
              shown.end());
  EXPECT_EQ(shown, (Ids{kCompileFailed, kTranslateFailed, kBuildDone}));
  // The frame mode tells the stage that failed: 2 while compiling, 4 while translating.
  EXPECT_EQ(watch.At(kCompileFailed).frameMode, 2);
  EXPECT_EQ(watch.At(kTranslateFailed).frameMode, 4);
  EXPECT_TRUE(QFile::exists(DataFile(QStringLiteral("Clean.QSM"))));
  EXPECT_FALSE(g_bEmulatorBuild);
  EXPECT_TRUE(DocumentIsEmpty());
}

TEST_F(EmulatorCommandsTest, TestConfigurationStartsTheVersionedEmulatorOnTheDataFolder) {
  WriteEmulator(QStringLiteral("JyxSIM_KX512_25.exe"));
  WriteEmulator(QStringLiteral("JyxSIM_KX512.exe"));
  RunOn(CommandId::kTestConfiguration, CasePath(BuildCase::TranslationWarning));
  const QString record = WaitForFile(Record());
  ASSERT_FALSE(record.isEmpty());
  const QStringList lines = record.split(QLatin1Char('\n'));
  // Splitting "a\nb\nc\n" gives four parts, the last one empty, so at least three are asked for
  // before indexing.
  ASSERT_GE(lines.size(), 3);
  // The argument is the path of the built configuration without its extension.
  EXPECT_EQ(lines[0], DataFile(QStringLiteral("Warning")));
  // The shell may report the temporary folder through a symbolic link, so both paths are resolved
  // before they are compared.
  EXPECT_EQ(QDir(lines[1]).canonicalPath(), QDir(data_.path()).canonicalPath());
  EXPECT_EQ(lines[2], QStringLiteral("1"));
  EXPECT_FALSE(Ui().WasShown(kEmulatorFailed));
  EXPECT_FALSE(Ui().WasShown(kBuildDone));
  EXPECT_FALSE(g_bEmulatorBuild);
  EXPECT_TRUE(DocumentIsEmpty());
}

TEST_F(EmulatorCommandsTest, ThePlainEmulatorServesWhenThereIsNoVersionedOne) {
  WriteEmulator(QStringLiteral("JyxSIM_KX512.exe"));
  RunOn(CommandId::kTestConfiguration, CasePath(BuildCase::Clean));
  EXPECT_FALSE(WaitForFile(Record()).isEmpty());
  // The one dialog is the choice of the configuration; the plain emulator was found without
  // asking.
  EXPECT_TRUE(Ui().FileDialogs().size() == 1);
}

TEST_F(EmulatorCommandsTest, EmulateAlwaysAsksForTheProgram) {
  WriteEmulator(QStringLiteral("JyxSIM_KX512_25.exe"));
  Ui().ChooseNextFiles({CasePath(BuildCase::Clean)});
  // An empty choice stands for cancelling the dialog, here the one asking for the program.
  Ui().ChooseNextFiles({});
  Run(CommandId::kEmulate);
  ASSERT_EQ(Ui().FileDialogs().size(), 2u);
  EXPECT_EQ(Ui().FileDialogs()[1].title, LoadText(kChooseEmulator));
  EXPECT_EQ(frame_->EmulateFlag(), 0);
  // A program started by mistake would need a moment to write its record, so the test waits before
  // checking that there is none.
  QThread::msleep(200);
  EXPECT_FALSE(QFile::exists(Record()));
}

TEST_F(EmulatorCommandsTest, WithNoEmulatorTheUserChoosesOneAndAProgramThatCannotRunIsReported) {
  const QString program = WriteEmulator(QStringLiteral("other.exe"), false);
  Ui().ChooseNextFiles({CasePath(BuildCase::Clean)});
  Ui().ChooseNextFiles({program});
  Run(CommandId::kTestConfiguration);
  ASSERT_EQ(Ui().FileDialogs().size(), 2u);
  EXPECT_EQ(Ui().FileDialogs()[1].title, LoadText(kChooseEmulator));
  EXPECT_EQ(Shown(), Ids{kEmulatorFailed});
  EXPECT_TRUE(Ui().WasShownText(program));
}

TEST_F(EmulatorCommandsTest, TestConfigurationOfTheEditedConfigurationReloadsItsOwnImage) {
  WriteEmulator(QStringLiteral("JyxSIM_KX512_25.exe"));
  // The configuration's own image, built before.
  ASSERT_EQ(view_->LoadSource(CasePath(BuildCase::TranslationWarning), false), CJyxView::kLoaded);
  ASSERT_EQ(view_->StartCompile(QStringLiteral("Warning"), true), 0);
  view_->DeletePromDoc();
  view_->CloseSource();
  const QByteArray ownImage = ReadFile(DataFile(QStringLiteral("Warning.QBN")));
  ASSERT_FALSE(ownImage.isEmpty());
  Edit(BuildCase::TranslationWarning);
  // Queued without an id, so it isn't tied to a particular message.
  Ui().AnswerNext(kAnswerNo);  // the warnings: not viewed now
  Run(CommandId::kTestConfiguration);
  EXPECT_FALSE(WaitForFile(Record()).isEmpty());
  EXPECT_FALSE(g_bEmulatorBuild);
  // The configuration is still being edited, so the mode is 1 and not the 0 that the runs with
  // nothing loaded end with.
  EXPECT_EQ(frame_->FrameMode(), 1);
  EXPECT_TRUE(QFile::exists(DataFile(QStringLiteral("Warning.QSM"))));
  // The earlier image document was deleted above, so this one was loaded since. It must be the
  // .QBN and not the .QSM just built for the emulator, and its bytes on disk must be unchanged.
  ASSERT_NE(view_->PromDoc(), nullptr);
  EXPECT_EQ(view_->PromDoc()->FilePath(), DataFile(QStringLiteral("Warning.QBN")));
  EXPECT_EQ(ReadFile(DataFile(QStringLiteral("Warning.QBN"))), ownImage);
}

TEST_F(EmulatorCommandsTest, AnIssueThatIsNoPlainNameTriesOnlyThePlainEmulator) {
  // "KX512 ISS ../x" would name "JyxSIM_KX512_../x.exe": a program in another folder.
  ASSERT_TRUE(QDir(current_.path()).mkdir(QStringLiteral("JyxSIM_KX512_..")));
  WriteEmulator(QStringLiteral("JyxSIM_KX512_../x.exe"));
  ASSERT_EQ(view_->LoadSource(CasePath(BuildCase::Clean), false), CJyxView::kLoaded);
  // Set after loading, so that it replaces the type the source brought with it.
  CDConfigGeneral::GetPointer()->SetConType(QStringLiteral("KX512 ISS ../x"));
  frame_->SetFileTitle(QStringLiteral("Clean"));
  Ui().ChooseNextFiles({});
  // Called directly and not through a command, so no build runs first and the only file dialog is
  // the one asking for the program.
  controller_->RunEmulator();
  view_->CloseSource();
  // Neither name served: the engineer was asked, and cancelled.
  ASSERT_EQ(Ui().FileDialogs().size(), 1u);
  EXPECT_EQ(Ui().FileDialogs()[0].title, LoadText(kChooseEmulator));
  QThread::msleep(200);
  EXPECT_FALSE(QFile::exists(Record()));
}
