// Configurations whose file names hold dots, as engineers name their sites
// ("St. Johns Rd.QSD"): every file made for one, and every file looked for
// beside one, is named after the whole name before its extension.
#include <QListWidget>
#include <QPushButton>

#include "ControllerCommandsTestSupport.h"
#include "app/PromIssue.h"
#include "datamodel/NameReason.h"
#include "forms/link/CPViewDifferences.h"
#include "forms/link/CSelectConfigDlg.h"
#include "foundation/DotQZPFile.h"
#include "foundation/TextFormat.h"
#include "prom/PromImage.h"
#include "support/ConfigurationNameCases.h"

namespace {

constexpr int kAllocationNotSavedAll = 40516;
constexpr int kBuildAllDone = 40517;
constexpr int kBuildAllFailed = 40518;
constexpr int kTranslateFailedEdit = 40466;
constexpr int kConfirmProm = 40217;
constexpr int kConfirmSend = 41857;
constexpr int kEmulatorBuildDone = 42065;

using Ids = std::vector<int>;

}  // namespace

// Two sites of one town in the data folder, each with its own EM number, and
// the image an earlier version built for both under "St.QBN".
class DottedNamesTest : public ControllerCommandsTest {
 protected:
  void SetUp() override {
    ControllerCommandsTest::SetUp();
    WriteSite(JohnsRd(), BuildCase::Clean, QStringLiteral("E1001"));
    WriteSite(Peters(), BuildCase::Clean, QStringLiteral("E2002"));
    WriteFile(DataFile(QStringLiteral("St.QBN")), kEarlierImage);
    Ui().ClearRecord();
  }

  QString JohnsRd() const { return DataFile(QStringLiteral("St. Johns Rd.QSD")); }
  QString Peters() const { return DataFile(QStringLiteral("St. Peters.QSD")); }

  // A build case saved under the path with its own EM number.
  void WriteSite(const QString& path, BuildCase kind, const QString& em) {
    ASSERT_EQ(WriteBuildCase(kind, path), 0);
    ASSERT_EQ(document_.Load(path), 0);
    ASSERT_TRUE(CDConfigGeneral::GetPointer()->SetEM(em));
    ASSERT_EQ(document_.SaveAs(path), 0);
    document_.CloseSource();
  }
  // Compile > All of a chosen file, answered as the engineer answers it.
  Ids CompileAll(const QString& path, bool fails = false) {
    Ui().ClearRecord();
    Ui().AnswerNext(kAskOptimise, kAnswerNo);
    Ui().AnswerNext(kAllocationNotSavedAll, kAnswerYes);
    if (fails) Ui().AnswerNext(kTranslateFailedEdit, kAnswerNo);
    RunOn(CommandId::kCompileAll, path);
    return Shown();
  }
  static QString Identity(const QString& image) { return PromIdentity(image); }

  static inline const QByteArray kEarlierImage = "built by an earlier version";
};

TEST_F(DottedNamesTest, EachSiteKeepsItsOwnImageAndAFailedBuildDeletesOnlyItsOwn) {
  FrameWatch watch(*frame_);
  ASSERT_EQ(CompileAll(JohnsRd()), (Ids{kAskOptimise, kAllocationNotSavedAll, kBuildAllDone}));
  EXPECT_EQ(watch.At(kAskOptimise).title, QStringLiteral("St. Johns Rd - I/O Allocation"));
  const QString johnsImage = DataFile(QStringLiteral("St. Johns Rd.QBN"));
  const QByteArray johnsBuilt = ReadFile(johnsImage);
  ASSERT_FALSE(johnsBuilt.isEmpty());
  EXPECT_TRUE(QFile::exists(DataFile(QStringLiteral("St. Johns Rd.QIN"))));

  ASSERT_EQ(CompileAll(Peters()), (Ids{kAskOptimise, kAllocationNotSavedAll, kBuildAllDone}));
  const QString petersImage = DataFile(QStringLiteral("St. Peters.QBN"));
  const QByteArray petersBuilt = ReadFile(petersImage);
  ASSERT_FALSE(petersBuilt.isEmpty());

  // Two images, each the one its own build wrote, each of its own site.
  EXPECT_EQ(ReadFile(johnsImage), johnsBuilt);
  EXPECT_NE(johnsBuilt, petersBuilt);
  EXPECT_TRUE(Identity(johnsImage).startsWith(QStringLiteral("E1001 ")))
      << Identity(johnsImage).toStdString();
  EXPECT_TRUE(Identity(petersImage).startsWith(QStringLiteral("E2002 ")))
      << Identity(petersImage).toStdString();

  // St. Peters breaks: its build fails and takes its own image only.
  WriteSite(Peters(), BuildCase::TranslationError, QStringLiteral("E2002"));
  EXPECT_EQ(CompileAll(Peters(), true),
            (Ids{kAskOptimise, kAllocationNotSavedAll, kTranslateFailedEdit, kBuildAllFailed}));
  EXPECT_FALSE(QFile::exists(petersImage));
  EXPECT_EQ(ReadFile(johnsImage), johnsBuilt);
  // What an earlier version left under the first-dot name stays as it was.
  EXPECT_EQ(ReadFile(DataFile(QStringLiteral("St.QBN"))), kEarlierImage);
  EXPECT_FALSE(QFile::exists(DataFile(QStringLiteral("St.QIN"))));
}

TEST_F(DottedNamesTest, ProgramPromOfADottedImageFindsItsSourceAndAsksItsIssue) {
  ASSERT_EQ(CompileAll(JohnsRd()), (Ids{kAskOptimise, kAllocationNotSavedAll, kBuildAllDone}));
  Ui().ClearRecord();
  Ui().AnswerNext(kConfirmProm, kAnswerCancel);
  RunOn(CommandId::kProgramProm, DataFile(QStringLiteral("St. Johns Rd.QBN")));
  ASSERT_EQ(Shown(), (Ids{kConfirmProm}));
  // The issue of "St. Johns Rd.QSD" beside the image, and the image's own identity.
  CJyxDoc reader;
  ASSERT_EQ(reader.LoadConfigIssue(JohnsRd()), 0);
  const QString issue = FormatText(QStringLiteral("%d.%d.%d"), {int{CDNameReason::GetCurrentMajorIssue()},
                                                                int{CDNameReason::GetCurrentMinorIssue()},
                                                                int{CDNameReason::GetCurrentPointIssue()}});
  CDNameReason::DeleteAll();
  const QString text = Ui().Messages().front().text;
  EXPECT_TRUE(text.contains(QStringLiteral("Configuration issue is ") + issue +
                            QStringLiteral(" \n\nPROM identity number is E1001")))
      << text.toStdString();
}

// ---------------------------------------------------------------- every place, every name

// The configurations of the name table, each written where the test wants it;
// "x.y" is a folder of the test's folder and of the data folder.
class NamedConfigurationsTest : public ControllerCommandsTest {
 protected:
  void SetUp() override {
    ControllerCommandsTest::SetUp();
    for (const char* folder : {"x.y", "saved/x.y", "templates/x.y"})
      ASSERT_TRUE(QDir(folder_.path()).mkpath(QString::fromLatin1(folder)));
    ASSERT_TRUE(QDir(data_.path()).mkpath(QStringLiteral("x.y")));
    Ui().ClearRecord();
  }
  void TearDown() override {
    if (!previousCurrent_.isEmpty()) QDir::setCurrent(previousCurrent_);
    ControllerCommands::SetSelectConfigRunner({});
    ControllerCommands::SetDifferencesRunner({});
    ControllerCommandsTest::TearDown();
  }

  static QString File(const ConfigurationNameCase& c) { return QString::fromUtf8(c.file); }
  static QString Name(const ConfigurationNameCase& c) { return QString::fromUtf8(c.name); }
  static bool CutDiffers(const ConfigurationNameCase& c) { return qstrcmp(c.firstDotName, c.name) != 0; }
  // The folder of a path, with its "/".
  static QString FolderOf(const QString& path) { return path.left(path.lastIndexOf(QLatin1Char('/')) + 1); }
  // The file of the case's name (or its first-dot name) beside the path.
  static QString Beside(const QString& path, const char* name, const char* extension) {
    return FolderOf(path) + QString::fromUtf8(name) + QLatin1Char('.') + QLatin1String(extension);
  }
  // The same relative path with another extension.
  static QString WithExtension(const QString& file, const char* extension) {
    return file.left(file.lastIndexOf(QLatin1Char('.')) + 1) + QLatin1String(extension);
  }

  Ids CompileAll(const QString& path, bool fails = false) {
    Ui().ClearRecord();
    Ui().AnswerNext(kAskOptimise, kAnswerNo);
    Ui().AnswerNext(kAllocationNotSavedAll, kAnswerYes);
    if (fails) Ui().AnswerNext(kTranslateFailedEdit, kAnswerNo);
    RunOn(CommandId::kCompileAll, path);
    return Shown();
  }

  QString previousCurrent_;  // the current folder a test changed, put back after it
};

// File > Open titles the window with the whole name; Save As and Save As
// Template name it after the file chosen.
TEST_F(NamedConfigurationsTest, TheTitleAndTheNamesSaveAsGivesAreTheWholeName) {
  for (const ConfigurationNameCase& c : kConfigurationNameCases) {
    SCOPED_TRACE(c.file);
    ASSERT_EQ(WriteBuildCase(BuildCase::Clean, PathOf(File(c))), 0);
    Open(PathOf(File(c)));
    ASSERT_EQ(frame_->FrameMode(), 1);
    EXPECT_EQ(frame_->DocumentTitle(), Name(c) + QStringLiteral(" - Edit"));

    Ui().ChooseNextFiles({PathOf(QStringLiteral("saved/") + File(c))});
    ASSERT_EQ(commands_->OnFileSaveAs(), 1);
    EXPECT_EQ(frame_->FileTitle(), Name(c));
    EXPECT_EQ(frame_->DocumentTitle(), Name(c) + QStringLiteral(" - Edit"));

    Ui().ChooseNextFiles({PathOf(QStringLiteral("templates/") + WithExtension(File(c), "QTP"))});
    ASSERT_EQ(commands_->OnFileSaveAsTemplate(), 1);
    EXPECT_EQ(frame_->FileTitle(), Name(c));
    commands_->OnFileEditClose();
  }
}

// Compile > All writes the image and the emulator file of the whole name into
// the data folder; a failed build deletes that image, and only that one.
TEST_F(NamedConfigurationsTest, BuildsWriteAndFailedBuildsDeleteTheFilesOfTheWholeName) {
  for (const ConfigurationNameCase& c : kConfigurationNameCases) {
    SCOPED_TRACE(c.file);
    const QString source = PathOf(File(c));
    const QString image = DataFile(Name(c) + QStringLiteral(".QBN"));
    const QString earlier = DataFile(QString::fromUtf8(c.firstDotName) + QStringLiteral(".QBN"));
    if (CutDiffers(c)) WriteFile(earlier, "built by an earlier version");
    ASSERT_EQ(WriteBuildCase(BuildCase::Clean, source), 0);
    EXPECT_EQ(CompileAll(source), (Ids{kAskOptimise, kAllocationNotSavedAll, kBuildAllDone}));
    EXPECT_TRUE(QFile::exists(image));
    EXPECT_TRUE(QFile::exists(DataFile(Name(c) + QStringLiteral(".QIN"))));

    ASSERT_EQ(WriteBuildCase(BuildCase::TranslationError, source), 0);
    EXPECT_EQ(CompileAll(source, true),
              (Ids{kAskOptimise, kAllocationNotSavedAll, kTranslateFailedEdit, kBuildAllFailed}));
    EXPECT_FALSE(QFile::exists(image));
    if (CutDiffers(c)) {
      EXPECT_EQ(ReadFile(earlier), "built by an earlier version");
      EXPECT_FALSE(QFile::exists(DataFile(QString::fromUtf8(c.firstDotName) + QStringLiteral(".QIN"))));
    }
  }
}

// The emulator's image (".QSM") and a Pelko model's package (".QZP", holding
// the ".QSB") are named after the whole name too.
TEST_F(NamedConfigurationsTest, EmulatorImagesAndPackagesAreNamedAfterTheWholeName) {
  for (const ConfigurationNameCase& c : kConfigurationNameCases) {
    SCOPED_TRACE(c.file);
    const QString source = PathOf(File(c));
    ASSERT_EQ(WriteBuildCase(BuildCase::Clean, source), 0);
    Ui().ClearRecord();
    Ui().ChooseNextFiles({source});
    Run(CommandId::kMultiEmulatorBuild);
    EXPECT_EQ(Shown(), Ids{kEmulatorBuildDone});
    EXPECT_TRUE(Ui().WasShownText(QStringLiteral("Build of configuration ") + Name(c) +
                                  QStringLiteral(" complete.")));
    EXPECT_TRUE(QFile::exists(DataFile(Name(c) + QStringLiteral(".QSM"))));

    // The configuration open for editing, built under the name the frame gave
    // it once its model is Pelko (a screen stored by a command would set the
    // model the screen shows).
    Open(source);
    ASSERT_EQ(frame_->FrameMode(), 1);
    ASSERT_TRUE(CDConfigGeneral::GetPointer()->SetConHardware(QStringLiteral("Pelko")));
    EXPECT_EQ(view_->StartCompile(frame_->FileTitle(), true), 0);
    commands_->OnFileEditClose();
    auto package = DotQZPFile::OpenOrCreate(DataFile(Name(c) + QStringLiteral(".QZP")), false);
    ASSERT_TRUE(package);
    EXPECT_EQ(QFileInfo(package->GetPromImageFilename()).fileName(), Name(c) + QStringLiteral(".QSB"));
    package->CloseWithoutSave();
  }
}

// Program > PROM and Send confirm the issue of the source of the image's whole
// name beside it; a first-dot file there is another site's (here no
// configuration at all, so finding it would ask nothing).
TEST_F(NamedConfigurationsTest, ProgramPromAndSendConfirmTheIssueOfTheSourceOfTheWholeName) {
  BuildCleanImage();
  CDToolOptions::GetInstance()->SetProgrammerType(3);
  for (const ConfigurationNameCase& c : kConfigurationNameCases) {
    SCOPED_TRACE(c.file);
    const QString source = DataFile(File(c));
    ASSERT_EQ(WriteBuildCase(BuildCase::Clean, source), 0);
    const QString image = Beside(source, c.name, "QBN");
    QFile::remove(image);
    ASSERT_TRUE(QFile::copy(Image(), image));
    if (CutDiffers(c)) WriteFile(Beside(source, c.firstDotName, "QSD"), "not a configuration");

    Ui().ClearRecord();
    Ui().AnswerNext(kConfirmProm, kAnswerCancel);
    RunOn(CommandId::kProgramProm, image);
    EXPECT_EQ(Shown(), Ids{kConfirmProm});

    Ui().ClearRecord();
    Ui().AnswerNext(kConfirmSend, kAnswerCancel);
    RunOn(CommandId::kControllerSend, image);
    EXPECT_EQ(Shown(), Ids{kConfirmSend});
    EXPECT_EQ(frame_->FrameMode(), 0);
  }
}

// View Differences compares with the image of the whole name beside the
// source (rebuilt there when missing) and keeps its choices and report under
// that name too.
TEST_F(NamedConfigurationsTest, ViewDifferencesNamesTheImageTheChoicesAndTheReportAfterTheWholeName) {
  // The folder "x.y" is listed from "config_files.ini" in the current folder.
  QTemporaryDir current;
  ASSERT_TRUE(current.isValid());
  previousCurrent_ = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(current.path()));
  WriteFile(current.filePath(QStringLiteral("config_files.ini")),
            "[CONFIG_FILES]\r\nPATH_LIST=" + QFile::encodeName(data_.path()) + "/x.y/\r\n");
  for (const ConfigurationNameCase& c : kConfigurationNameCases) {
    SCOPED_TRACE(c.file);
    const QString source = DataFile(File(c));
    ASSERT_EQ(WriteBuildCase(BuildCase::Clean, source), 0);
    const QString fileName = QFileInfo(source).fileName();
    ControllerCommands::SetSelectConfigRunner([fileName](CSelectConfigDlg& dialog) {
      auto* list = FindControl<QListWidget>(dialog, CSelectConfigDlg::kListId);
      ASSERT_NE(list, nullptr);
      const QList<QListWidgetItem*> items = list->findItems(fileName, Qt::MatchExactly);
      ASSERT_EQ(items.size(), 1);
      items.front()->setSelected(true);
      FindControl<QPushButton>(dialog, CSelectConfigDlg::kSelectId)->click();
    });
    QStringList files;
    ControllerCommands::SetDifferencesRunner([&files](CPViewDifferences& differences) {
      files << differences.UpdateChoicesPath() << differences.ReportPath();
    });
    Ui().ClearRecord();
    Run(CommandId::kViewDifferences);
    EXPECT_TRUE(QFile::exists(Beside(source, c.name, "QBN")));
    EXPECT_EQ(files, (QStringList{Beside(source, c.name, "QUD"), Beside(source, c.name, "QTX")}));
  }
}

// The File > Open preview reads the EM number of the image of the whole name
// beside the source.
TEST_F(NamedConfigurationsTest, TheOpenPreviewReadsTheImageOfTheWholeName) {
  const auto writeImage = [](const QString& path, const QString& em) {
    CIPromImage::GetOrCreateItem(513)->WriteBytes(513, 0, em.toLatin1());
    CIPromDoc image;
    ASSERT_EQ(image.SaveTo(path), 0);
    image.Reset();
  };
  int number = 1001;
  for (const ConfigurationNameCase& c : kConfigurationNameCases) {
    SCOPED_TRACE(c.file);
    const QString source = PathOf(File(c));
    ASSERT_EQ(WriteBuildCase(BuildCase::Clean, source), 0);
    const QString em = QStringLiteral("E%1").arg(number++);
    writeImage(Beside(source, c.name, "QBN"), em);
    if (CutDiffers(c)) writeImage(Beside(source, c.firstDotName, "QBN"), QStringLiteral("E9999"));
    const FileCommands::IssuePreview preview = FileCommands::PreviewIssue(source);
    EXPECT_EQ(preview.configurationIssue, QStringLiteral("1.0.1"));
    EXPECT_EQ(preview.promIssue, em);
  }
}
