// Data > Import: the foreign file chosen, imported through the view and handed to the edit mode.
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <algorithm>

#include "FileCommandsTestSupport.h"
#include "app/ImportCommands.h"
#include "datamodel/ConfigGeneral.h"
#include "datamodel/ImportErrors.h"
#include "datamodel/Phases.h"
#include "forms/framework/QtUiServices.h"
#include "import/DocumentImporters.h"
#include "support/ConfigurationNameCases.h"

namespace {

constexpr int kImportSuccessful = 41674;
constexpr int kImportWithMessages = 41675;
constexpr int kExportImportWithMessages = 91501;  // the same, naming the junction-design export
constexpr int kLoadFailedText = 40412;            // "Configuration data load failed."

using Ids = std::vector<int>;

QByteArray Lines(const QStringList& lines) {
  QByteArray bytes;
  for (const QString& line : lines) bytes += line.toLatin1() + "\r\n";
  return bytes;
}

// A previous-generation record: screen, three unread columns, keyword padded to ten, value.
QString Record(const char* screen, const char* keyword, const char* value) {
  return QString::fromLatin1(screen).leftJustified(4) + QStringLiteral("   ") +
         QString::fromLatin1(keyword).leftJustified(10) + QString::fromLatin1(value);
}

// The junction counts of a previous-generation site: two phases, two stages, a stream.
QStringList Site() {
  return {Record("0001", "REALPHAS", "2"), Record("0001", "DUMPHAS", "0"), Record("0001", "STAGES", "2"),
          Record("0001", "NUMSTRM", "1")};
}

}  // namespace

class ImportCommandsTest : public FileCommandsTest {
 protected:
  void SetUp() override {
    FileCommandsTest::SetUp();
    CDToolOptions* options = CDToolOptions::GetInstance();
    previousData_ = options->GetDataPath();
    options->SetDataPath(folder_.path() + QLatin1Char('/'));
    RegisterDocumentImporters();
    import_ = std::make_unique<ImportCommands>(*frame_, *view_, *commands_);
    import_->Connect();
  }
  void TearDown() override {
    import_.reset();
    CJyxDoc::SetImporterMaker({});
    CDToolOptions::GetInstance()->SetDataPath(previousData_);
    FileCommandsTest::TearDown();
  }

  // Writes the site file, and its conditioning file unless told not to.
  QString WriteSite(const QString& name, const QStringList& lines, bool conditioning = true) const {
    WriteFile(PathOf(name), Lines(lines));
    if (conditioning) {
      const QString stem = name.left(name.lastIndexOf(QLatin1Char('.')));
      WriteFile(PathOf(stem + QStringLiteral(".cc")), Lines({QStringLiteral("FIN")}));
    }
    return PathOf(name);
  }
  // Data > Import of the path, the name and reason given when asked for.
  void Import(const QString& path) {
    Ui().ChooseNextFiles({path});
    GiveNameAndReason();
    ASSERT_TRUE(frame_->RunCommandId(CommandId::kDataImport));
    QApplication::sendPostedEvents();
  }
  static Ids Shown() {
    Ids ids;
    for (const MessageRequest& message : Ui().Messages())
      if (!message.developer) ids.push_back(message.stringId);
    return ids;
  }
  bool NothingLoaded() const {
    return document_.GetSourceFileName().isEmpty() && CDConfigGeneral::GetPointer() == nullptr &&
           CDPhases::GetPointer() == nullptr;
  }
  static QString Report() {
    const CDImportErrors* report = CDImportErrors::GetPointer();
    return report ? report->GetText() : QString();
  }

  QString previousData_;
  std::unique_ptr<ImportCommands> import_;
};

TEST_F(ImportCommandsTest, APreviousGenerationFileWithWarningsIsEditedReadOnlyAndNotRemembered) {
  const QString path = WriteSite(QStringLiteral("E1001.ANS"), Site() << Record("0070", "SEQSET", "1"));
  const QByteArray before = ReadFile(path);
  Import(path);
  EXPECT_EQ(Shown(), Ids{kImportWithMessages});
  EXPECT_EQ(Ui().Messages().front().icon, MessageIcon::Information);
  EXPECT_EQ(frame_->FrameMode(), 1);
  EXPECT_TRUE(frame_->IsReadOnly());
  EXPECT_EQ(frame_->FileTitle(), QStringLiteral("E1001"));
  EXPECT_FALSE(frame_->RecentFiles().contains(path));
  EXPECT_EQ(CDPhases::GetPointer()->size(), 2u);
  // It is saved only under a name of its own, never over the foreign file.
  EXPECT_FALSE(Enabled(CommandId::kFileSave));
  EXPECT_TRUE(Enabled(CommandId::kFileSaveAs));
  EXPECT_EQ(ReadFile(path), before);
}

TEST_F(ImportCommandsTest, TheChoiceOffersTheForeignFilesOfTheDataFolder) {
  EXPECT_TRUE(Enabled(CommandId::kDataImport));
  Ui().ChooseNextFiles({});
  ASSERT_TRUE(frame_->RunCommandId(CommandId::kDataImport));
  ASSERT_EQ(Ui().FileDialogs().size(), 1u);
  const FileDialogRequest& request = Ui().FileDialogs().front();
  EXPECT_EQ(request.title, QStringLiteral("Select File to Import"));
  EXPECT_EQ(request.folder, folder_.path() + QLatin1Char('/'));
  EXPECT_EQ(request.fileName, QStringLiteral("E*.ANS"));
  for (const char* pattern : {"E*.ANS", "*.DAT", "*.QUL"})
    EXPECT_TRUE(request.filter.contains(QString::fromLatin1(pattern), Qt::CaseInsensitive)) << pattern;
  EXPECT_TRUE(Shown().empty());
  EXPECT_EQ(frame_->FrameMode(), 0);
}

// The import's file dialog as the program shows it: a path typed into it
// is offered to Open whatever type of file its filter shows (Return takes
// it in any case), the site file its name proposes or an export.
TEST_F(ImportCommandsTest, TheDialogOffersOpenForATypedPathWhateverTheFilterShows) {
  const QString site = WriteSite(QStringLiteral("SITE.PIM"), Site());
  WriteFile(PathOf(QStringLiteral("JUNCTION.DAT")), Lines({QStringLiteral("A002 1")}));
  QtUiServices qt;
  qt.SetMainWindow(frame_.get());
  const QString control = WriteSite(QStringLiteral("E5.ANS"), Site());
  for (const QString& typed :
       {control, site, PathOf(QStringLiteral("JUNCTION.DAT")), QStringLiteral("JUNCTION.DAT")}) {
    SCOPED_TRACE(typed.toStdString());
    bool shown = false;
    bool offered = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (!dialog || !dialog->isVisible()) return;
      poll.stop();
      shown = true;
      auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
      if (name && buttons) {
        name->setText(typed);
        QApplication::processEvents();
        const QPushButton* open = buttons->button(QDialogButtonBox::Open);
        offered = open && open->isEnabled();
      }
      dialog->reject();
    });
    poll.start(10);
    UiServices::Install(&qt);
    ASSERT_TRUE(frame_->RunCommandId(CommandId::kDataImport));
    UiServices::Install(&Ui());
    EXPECT_TRUE(shown);
    EXPECT_TRUE(offered);
  }
  EXPECT_EQ(frame_->FrameMode(), 0);
}

// Paths as an engineer types or pastes them into the import's dialog: with
// blanks, non-ASCII letters and an apostrophe in the folder and the name,
// relative to the folder shown, and a whole path in double quotes as a
// desktop's "copy as path" gives it. Each is offered to Open, whatever the
// filter shows, and Open hands the dialog's owner that file.
TEST_F(ImportCommandsTest, TheDialogOpensEveryTypedSpellingOfAPath) {
  // The program's own request, shown by the desktop's dialog, nothing imported.
  class ShowsTheDialog : public ScriptedUiServices {
   public:
    QStringList ChooseFiles(const FileDialogRequest& request) override {
      chosen = qt.ChooseFiles(request);
      return {};
    }
    QtUiServices qt;
    QStringList chosen;
  } ui;
  ui.qt.SetMainWindow(frame_.get());
  ASSERT_TRUE(QDir(folder_.path()).mkpath(QStringLiteral("Site files \u00e9t\u00e9 O'Neill")));
  const QString folder = PathOf(QStringLiteral("Site files \u00e9t\u00e9 O'Neill"));
  const QString spaced = folder + QStringLiteral("/Main road \u00c5.ANS");
  WriteFile(spaced, Lines(Site()));
  const QString export_ = folder + QStringLiteral("/Ring road.DAT");
  WriteFile(export_, Lines({QStringLiteral("A002 1")}));
  const struct {
    QString typed;
    QString opened;
  } cases[] = {
      {spaced, spaced},
      {export_, export_},
      {QStringLiteral("Site files \u00e9t\u00e9 O'Neill/Main road \u00c5.ANS"), spaced},
      {u'"' + spaced + u'"', spaced},
      {u'"' + export_ + u'"', export_},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    bool offered = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (!dialog || !dialog->isVisible()) return;
      poll.stop();
      auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
      QPushButton* open = buttons ? buttons->button(QDialogButtonBox::Open) : nullptr;
      if (name && open) {
        name->setText(c.typed);
        QApplication::processEvents();
        offered = open->isEnabled();
        if (offered) open->click();
      }
      if (dialog->isVisible()) dialog->reject();
    });
    poll.start(10);
    ui.chosen.clear();
    UiServices::Install(&ui);
    ASSERT_TRUE(frame_->RunCommandId(CommandId::kDataImport));
    UiServices::Install(&Ui());
    EXPECT_TRUE(offered);
    ASSERT_EQ(ui.chosen.size(), 1);
    EXPECT_EQ(QFileInfo(ui.chosen.front()).canonicalFilePath(), QFileInfo(c.opened).canonicalFilePath());
  }
  EXPECT_EQ(frame_->FrameMode(), 0);
}

TEST_F(ImportCommandsTest, EachImportSaysWhetherItsReportHoldsMessages) {
  const struct {
    const char* name;
    QString file;
    QStringList lines;
    bool conditioning;
    int message;
  } cases[] = {
      {"clean", QStringLiteral("E1001.ANS"), Site(), true, kImportSuccessful},
      {"no conditioning file", QStringLiteral("E1002.ANS"), Site(), false, kImportWithMessages},
      {"lower-case export",
       QStringLiteral("x.dat"),
       {QStringLiteral("A002 1"), QStringLiteral("A003 1"), QStringLiteral("A004 3"), QStringLiteral("EOF")},
       false,
       kImportSuccessful},
      {"export without its end line",
       QStringLiteral("y.DAT"),
       {QStringLiteral("A002 1"), QStringLiteral("A003 1"), QStringLiteral("A004 3")},
       false,
       kExportImportWithMessages},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Ui().ClearRecord();
    Import(WriteSite(c.file, c.lines, c.conditioning));
    EXPECT_EQ(Shown(), Ids{c.message});
    EXPECT_EQ(frame_->FrameMode(), 1);
    commands_->OnFileEditClose();
  }
  // The export went to the junction-design importer, in spite of its lower-case extension.
  const std::vector<QString>& captions = Ui().ProgressTexts();
  EXPECT_NE(std::find(captions.begin(), captions.end(), QStringLiteral("Importing Linsig data file")),
            captions.end());
}

// A site file named as engineers name sites: its conditioning file and the
// imported configuration's name are the whole name before the extension.
TEST_F(ImportCommandsTest, AnImportedSiteIsNamedAfterTheSiteFilesWholeName) {
  ASSERT_TRUE(QDir(folder_.path()).mkpath(QStringLiteral("x.y")));
  for (const ConfigurationNameCase& c : kConfigurationNameCases) {
    SCOPED_TRACE(c.file);
    QString file = QString::fromUtf8(c.file);
    file.replace(file.size() - 3, 3, QStringLiteral("ANS"));
    const QString path = WriteSite(file, Site());
    if (qstrcmp(c.firstDotName, c.name) != 0) {
      // Another site's conditioning under the first-dot name, which would not import.
      WriteFile(PathOf(QString::fromUtf8(c.firstDotName) + QStringLiteral(".cc")), "A OR B = C\r\n");
    }
    Ui().ClearRecord();
    Import(path);
    EXPECT_EQ(Shown(), Ids{kImportSuccessful}) << Report().toStdString();
    EXPECT_EQ(frame_->FileTitle(), QString::fromUtf8(c.name));
    commands_->OnFileEditClose();
  }
}

TEST_F(ImportCommandsTest, AMissingConditioningFileIsNamedInTheImportReport) {
  Import(WriteSite(QStringLiteral("E1001.ANS"), Site(), false));
  ASSERT_EQ(frame_->FrameMode(), 1);
  EXPECT_TRUE(Report().contains(QStringLiteral("Unable to import Special conditioning as file ") +
                                PathOf(QStringLiteral("E1001.cc")) + QStringLiteral(" does not exist")))
      << Report().toStdString();
}

TEST_F(ImportCommandsTest, AnAbandonedImportClosesWithoutAWord) {
  // Screen 100 steps the progress bar; the next screen notices the cancel.
  const QString path = WriteSite(QStringLiteral("E1001.ANS"), Site() << Record("0100", "DUMMYHDR", "0")
                                                                     << Record("0110", "DUMMYHDR", "0"));
  Ui().CancelProgressAfter(1);
  Ui().ChooseNextFiles({path});
  ASSERT_TRUE(frame_->RunCommandId(CommandId::kDataImport));
  EXPECT_TRUE(Shown().empty());
  EXPECT_EQ(frame_->FrameMode(), 0);
  EXPECT_TRUE(NothingLoaded());
}

TEST_F(ImportCommandsTest, AFileThatCannotBeImportedSaysLoadFailedAndLeavesNothingLoaded) {
  const struct {
    const char* name;
    QString path;
    bool causeNamed;
  } cases[] = {
      {"missing", PathOf(QStringLiteral("E9999.ANS")), true},
      // The cause line under the message names the file that holds no records.
      {"no junction", WriteSite(QStringLiteral("E1001.ANS"), {QStringLiteral("not a site file")}), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Ui().ClearRecord();
    Ui().ChooseNextFiles({c.path});
    ASSERT_TRUE(frame_->RunCommandId(CommandId::kDataImport));
    ASSERT_EQ(Shown(), Ids{kLoadFailedText});
    const MessageRequest& message = Ui().Messages().back();
    EXPECT_EQ(message.caption, QStringLiteral("ERROR!"));
    EXPECT_EQ(message.icon, MessageIcon::Error);
    EXPECT_EQ(message.text.contains(c.path), c.causeNamed) << message.text.toStdString();
    EXPECT_EQ(frame_->FrameMode(), 0);
    EXPECT_TRUE(NothingLoaded());
  }
}

TEST_F(ImportCommandsTest, DecliningTheNameAndReasonLeavesNothingLoaded) {
  const QString path = WriteSite(QStringLiteral("E1001.ANS"), Site());
  WhenNameReasonShows([](CVNameReason& dialog) { dialog.reject(); });
  EXPECT_EQ(import_->ImportAndEdit(path, true), CJyxView::kEditCancelled);
  EXPECT_EQ(frame_->FrameMode(), 0);
  EXPECT_TRUE(NothingLoaded());
}

TEST_F(ImportCommandsTest, AnImportEditedWithoutTheReadOnlyMarkIsRemembered) {
  const QString path = WriteSite(QStringLiteral("E1001.ANS"), Site());
  GiveNameAndReason();
  EXPECT_EQ(import_->ImportAndEdit(path, false), CJyxView::kEditing);
  EXPECT_FALSE(frame_->IsReadOnly());
  EXPECT_TRUE(frame_->RecentFiles().contains(path));
}

// The start-up lends the document its importers.
class ImportStartUpTest : public ShellTest {
 protected:
  void TearDown() override {
    document_.CloseSource();
    CJyxDoc::SetImporterMaker({});
    ShellTest::TearDown();
  }
  QTemporaryDir folder_;
  CJyxDoc document_;
};

TEST_F(ImportStartUpTest, AfterTheStartUpTheDocumentImportsAForeignFile) {
  ASSERT_TRUE(folder_.isValid());
  const QString path = folder_.filePath(QStringLiteral("E1001.ANS"));
  WriteFile(path, Lines(Site()));
  CJyxDoc::SetImporterMaker({});
  CJyxApp app(QStringList{QStringLiteral("JyxVorn"), QStringLiteral("-Embedding")});
  ASSERT_TRUE(app.InitInstance());
  EXPECT_EQ(document_.LoadImportObjects(path), CJyxDoc::kImportWithErrors);  // no conditioning file
  EXPECT_EQ(CDPhases::GetPointer()->size(), 2u);
}
