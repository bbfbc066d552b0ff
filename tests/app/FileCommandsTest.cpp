/*
 * Runs the open, new, save and close commands through the frame, the view and the document, then
 * checks the file on disk, the configuration objects, the messages shown and the frame's title and
 * state. A test queues its answers, file choices and name and reason first, since the command
 * takes them while it runs, and clears the message record where a later check must see new
 * messages alone. Tests that type a value install a small lamp power form before opening, so that
 * the edit screen is built with it. The configuration objects are shared and reached through
 * static accessors, so a test closes one configuration before it loads the file again to see what
 * was stored.
 */
#include <QRegularExpression>
#include <functional>

#include "FileCommandsTestSupport.h"
#include "datamodel/ConfigGeneral.h"
#include "datamodel/InterGreens.h"
#include "datamodel/NameReason.h"
#include "datamodel/OppConPhases.h"
#include "datamodel/Phases.h"
#include "datamodel/ScreenNav.h"
#include "datamodel/SectionRegistry.h"
#include "datamodel/SiteData.h"
#include "datamodel/Stages.h"
#include "forms/framework/TextForm.h"
#include "foundation/DotQZPFile.h"
#include "prom/PromDoc.h"
#include "prom/PromImage.h"

namespace {

// The same file with its stored checksum spoiled, and optionally another format number.
QByteArray Damaged(QByteArray text, int compatibility) {
  // The pattern finds the stored pair whatever its digits are, so the helper works on a freshly
  // saved sample as well as on a committed one.
  text.replace(
      QRegularExpression(QStringLiteral("Crc:\\d+,\\d+")).match(QString::fromUtf8(text)).captured().toUtf8(),
      "Crc:1,254");
  // The samples carry format number 14. Called with 14, only the checksum is off and the load asks
  // 40270; called with 15, the text becomes "CompatibilityNo:15" and the load asks 40568 instead.
  if (compatibility != 14)
    text.replace("CompatibilityNo:14", "CompatibilityNo:" + QByteArray::number(compatibility));
  return text;
}

// A package holding a source file.
void Pack(const QString& source, const QString& package) {
  // A failing ASSERT leaves this helper but not the test that called it, and it compiles only
  // because the helper returns void.
  std::unique_ptr<DotQZPFile> zip = DotQZPFile::OpenOrCreate(package, true);
  ASSERT_NE(zip, nullptr);
  ASSERT_TRUE(zip->Compress(source));
  ASSERT_TRUE(zip->Close());
}

// A form on the general data's lamp power: the value a GUI test changes.
class LampPowerForm : public NumberForm {
 public:
  // The value is fetched before the base class runs, because the base fills the box from `stored`.
  void LoadFrmData() override {
    stored = CDConfigGeneral::GetInstance()->GetLampPower();
    NumberForm::LoadFrmData();
  }
  bool SaveFrmData() override {
    // The base takes the typed text into `stored` and refuses a value out of its range, such as
    // the 99 one test types. On a refusal the configuration keeps its earlier lamp power.
    if (!NumberForm::SaveFrmData()) return false;
    CDConfigGeneral::GetInstance()->SetLampPower(static_cast<std::uint16_t>(stored));
    return true;
  }
};

// The same on the Administration screen, the opening one.
class AdministrationLampPowerForm : public LampPowerForm {
 public:
  // With id 1, storing this form counts as a visit to the opening screen, which the test of the
  // close question's own check depends on.
  std::uint16_t GetScreenId() override { return 1; }
};

// A lamp monitoring section of 90 rows, which the program does not read yet.
// The header of a registry section whose class is not part of the program
// yet, or empty when every section is read.
QByteArray NotBuiltHeader() {
  // The first such row in registry order is enough. An empty result tells the calling test to skip
  // itself.
  for (const SectionRow& row : SectionRegistry::Rows())
    if (!row.binding.IsBuilt()) return row.header;
  return QByteArray();
}

// The 92 lines are the header, 90 rows and the "**EOO" end mark. Row 17 reads "IOLine17:2,1,I,Det
// 17,,0," since 17 / 8 is 2 and 17 % 8 is 1. The header must not be empty, or the section would
// begin with a blank line; the caller checks that first.
QByteArray UnreadSectionOf92Lines() {
  QByteArray section = NotBuiltHeader() + "\r\n";
  for (int line = 0; line < 90; ++line)
    section += "IOLine" + QByteArray::number(line) + ":" + QByteArray::number(line / 8) + "," +
               QByteArray::number(line % 8) + ",I,Det " + QByteArray::number(line) + ",,0,\r\n";
  return section + "**EOO\r\n";
}

}  // namespace

// Each sample is loaded twice: by the document from the examples folder, to compare structure and
// bytes, and by the view from the test's own folder, where a question or warning would be
// recorded. The message check after the loop therefore covers both samples.
TEST_F(FileCommandsTest, ExamplesLoadCleanlyWithTheirStructure) {
  for (const ExampleConfiguration& example : ExampleConfigurations()) {
    SCOPED_TRACE(example.fileName);
    const QString committed = QDir(ExamplesFolder()).filePath(QString::fromLatin1(example.fileName));
    ASSERT_TRUE(QFile::exists(committed)) << "write them with JV_WRITE_EXAMPLES=1";
    EXPECT_EQ(document_.Load(committed), 0);
    EXPECT_EQ(CDPhases::NumPhases(), example.phases);
    EXPECT_EQ(CDStages::NumStages(), example.stages);
    EXPECT_EQ(CDNameReason::GetCurrentMajorIssue(), 1);
    // A load followed by a save gives the same bytes: nothing in the sample is stale.
    const QString resaved = PathOf(QStringLiteral("Resaved.QSD"));
    // Saved under another name, so the committed file stays as it was and can be compared byte for
    // byte.
    ASSERT_EQ(document_.SaveAs(resaved), 0);
    EXPECT_EQ(ReadFile(resaved), ReadFile(committed)) << "write them again with JV_WRITE_EXAMPLES=1";
    document_.CloseSource();
    EXPECT_EQ(view_->LoadSource(PathOf(example.fileName), false), CJyxView::kLoaded);
    document_.CloseSource();
  }
  EXPECT_TRUE(Ui().Messages().empty());
}

TEST_F(FileCommandsTest, TheFourArmSampleIsAJunctionWithConflictsIntergreensAndSpecialInstructions) {
  ASSERT_EQ(document_.Load(Junction()), 0);
  const CDOppConPhases& matrix = *CDOppConPhases::GetPointer();
  const CDInterGreens& intergreens = *CDInterGreens::GetPointer();
  int conflicts = 0;
  for (int a = 0; a < CDPhases::NumPhases(); ++a) {
    for (int b = 0; b < CDPhases::NumPhases(); ++b) {
      // Opposing pairs such as north and south, which are marked 1 rather than 2, are passed over
      // here and need no intergreen.
      if (!matrix.IsConflicting(a, b)) continue;
      ++conflicts;
      EXPECT_TRUE(matrix.IsConflicting(b, a));
      // 255 stands for no intergreen time, so a conflicting pair that still holds it was never
      // given one.
      EXPECT_NE(intergreens.GetAt(a, b), 255) << a << " to " << b;
    }
  }
  // Two north-south phases against two east-west phases make 4 pairs, and four traffic phases
  // against two crossings make 8. The loops meet each pair from both sides, which gives 24.
  EXPECT_EQ(conflicts, 2 * (4 + 8));
  EXPECT_GE(CDSiteData::GetPointer()->ComplexityLevel(), 1);
  constexpr std::uint16_t kSpecialInstructions = 5;
  const CDScreenNav& nav = *CDScreenNav::GetPointer();
  // Entries are addressed by position in the screen list, not by screen id, so the id has to be
  // turned into an index first.
  EXPECT_EQ(nav.GetEntry(nav.GetScreenIndex(kSpecialInstructions)).available, 1);
}

// Writes the examples again from the objects (JV_WRITE_EXAMPLES=1).
TEST_F(FileCommandsTest, WriteExamplesWhenAsked) {
  // A normal run must skip this, as it overwrites the committed samples that the structure test
  // compares against. An empty value of the variable counts as not set.
  if (qEnvironmentVariableIsEmpty("JV_WRITE_EXAMPLES")) GTEST_SKIP() << "JV_WRITE_EXAMPLES not set";
  for (const ExampleConfiguration& example : ExampleConfigurations())
    EXPECT_EQ(WriteExample(example, QDir(ExamplesFolder()).filePath(QString::fromLatin1(example.fileName))),
              0);
}

// Each kind of damage goes through three loads of the same file: asked and cancelled, quiet, and
// asked and accepted. The first two must leave no configuration behind, or the load after them
// would not start from an empty state.
TEST_F(FileCommandsTest, DamagedFileAsksAndCancelLeavesNothingOpen) {
  struct Case {
    int compatibility;
    int question;
  };
  for (const Case& c : {Case{14, 40270}, Case{15, 40568}}) {
    SCOPED_TRACE(c.compatibility);
    const QString path = PathOf(QStringLiteral("Damaged.QSD"));
    WriteFile(path, Damaged(ReadFile(Junction()), c.compatibility));
    Ui().ClearRecord();
    Ui().AnswerNext(c.question, kAnswerCancel);
    EXPECT_EQ(view_->LoadSource(path, false), CJyxView::kDeclined);
    EXPECT_TRUE(document_.GetSourceFileName().isEmpty());
    // GetPointer only looks the object up, so a null result shows that the declined load left no
    // general data in memory.
    EXPECT_EQ(CDConfigGeneral::GetPointer(), nullptr);
    ASSERT_FALSE(Ui().Messages().empty());
    EXPECT_EQ(Ui().Messages().back().caption, QStringLiteral("WARNING!"));

    Ui().ClearRecord();
    // A quiet load cannot ask, so it gives up with kAborted; kDeclined is kept for a question the
    // user answered with Cancel.
    EXPECT_EQ(view_->LoadSource(path, true), CJyxView::kAborted);
    EXPECT_TRUE(Ui().Messages().empty()) << "a quiet load asks nothing";
    EXPECT_EQ(CDConfigGeneral::GetPointer(), nullptr);

    Ui().AnswerNext(c.question, kAnswerOk);
    EXPECT_EQ(view_->LoadSource(path, false), CJyxView::kLoaded);
    EXPECT_NE(CDConfigGeneral::GetPointer(), nullptr);
    document_.CloseSource();
  }
}

TEST_F(FileCommandsTest, ASectionTheProgramDoesNotReadSurvivesLoadSaveAndReload) {
  const QByteArray header = NotBuiltHeader();
  if (header.isEmpty()) GTEST_SKIP() << "every section of the registry is read";
  const QByteArray io = UnreadSectionOf92Lines();
  ASSERT_EQ(io.count("\r\n"), 92);
  // As a program that reads the section wrote it: its checksum counts the section.
  QByteArray text = Damaged(ReadFile(Junction()), 14);
  // The section goes into the middle of the file, but the save is expected to write it back at the
  // end, directly before [ConfigCrc]. The checksum was spoiled beforehand, so the quiet load must
  // abort and the other one must ask 40270.
  text.insert(text.indexOf("[PhaseCommonItems]"), io);
  const QString path = PathOf(QStringLiteral("WithIo.QSD"));
  WriteFile(path, text);

  EXPECT_EQ(view_->LoadSource(path, true), CJyxView::kAborted);
  EXPECT_TRUE(Ui().Messages().empty()) << "a quiet load tells nothing";

  Ui().AnswerNext(40270, kAnswerOk);
  ASSERT_EQ(view_->LoadSource(path, false), CJyxView::kLoaded);
  // One warning for the section, naming its header, tells the user that the data is carried along
  // without being read.
  EXPECT_EQ(Ui().CountShown(91101), 1);
  EXPECT_TRUE(Ui().WasShownText(QString::fromLatin1(header)));
  ASSERT_EQ(document_.Save(), 0);
  const QByteArray saved = ReadFile(path);
  EXPECT_TRUE(saved.contains(io + "[ConfigCrc]\r\n"));
  EXPECT_EQ(saved.count(header), 1);
  document_.CloseSource();

  // The second load returns 0 because the checksum written by the save counts the carried section
  // too. Saving once more must give the same bytes, so the section neither moves nor doubles from
  // one round to the next.
  EXPECT_EQ(document_.Load(path), 0);
  ASSERT_EQ(document_.Save(), 0);
  EXPECT_EQ(ReadFile(path), saved);
}

TEST_F(FileCommandsTest, FailedLoadSaysSoUnlessQuiet) {
  const QString path = PathOf(QStringLiteral("NotAPackage.QZP"));
  WriteFile(path, "this is no zip archive");
  EXPECT_EQ(view_->LoadSource(path, true), CJyxView::kAborted);
  EXPECT_TRUE(Ui().Messages().empty());
  EXPECT_EQ(view_->LoadSource(path, false), CJyxView::kAborted);
  ASSERT_TRUE(Ui().WasShown(40412));
  EXPECT_EQ(Ui().Messages().back().caption, QStringLiteral("ERROR!"));
  EXPECT_EQ(Ui().Messages().back().icon, MessageIcon::Error);
}

// Both spellings of the suffix must be taken as a package. The six phases show that the source
// inside was really loaded, while the title comes from the package's own name and not from the
// file packed in it.
TEST_F(FileCommandsTest, PackageOpensReadOnlyWhateverTheCaseAndStaysOffTheRecentList) {
  for (const char* name : {"E1001.QZP", "e1002.qzp"}) {
    SCOPED_TRACE(name);
    const QString package = PathOf(QString::fromLatin1(name));
    Pack(Junction(), package);
    Open(package);
    EXPECT_EQ(frame_->FrameMode(), 1);
    EXPECT_TRUE(frame_->IsReadOnly());
    EXPECT_TRUE(frame_->RecentFiles().isEmpty());
    EXPECT_EQ(frame_->FileTitle(), QFileInfo(package).completeBaseName());
    EXPECT_TRUE(frame_->DocumentTitle().contains(QStringLiteral(" (Read Only) - Edit")));
    EXPECT_FALSE(Enabled(CommandId::kFileSave));
    EXPECT_EQ(CDPhases::NumPhases(), 6);
    Ui().AnswerNext(91201, kAnswerNo);  // the new issue record is not kept
    ASSERT_TRUE(frame_->RunCommandId(CommandId::kFileClose));
    EXPECT_EQ(frame_->FrameMode(), 0);
    EXPECT_EQ(frame_->DocumentTitle(), QStringLiteral("Main"));
  }
}

TEST_F(FileCommandsTest, OpenClaimsTheFileAndAddsItToTheRecentList) {
  Open(Junction());
  EXPECT_FALSE(frame_->IsReadOnly());
  // The tool options hold the path of the configuration being edited and "BLANK" when there is
  // none. The claim is made at opening and given up at closing, which is what lets another running
  // copy notice that the file is in use.
  EXPECT_EQ(CDToolOptions::GetInstance()->GetCurrentEdit(), Junction());
  EXPECT_EQ(frame_->RecentFiles().value(0), Junction());
  EXPECT_EQ(frame_->FileTitle(), QStringLiteral("FourArmJunction"));
  EXPECT_TRUE(Enabled(CommandId::kFileSave));
  EXPECT_FALSE(Enabled(CommandId::kFileOpen));
  Ui().AnswerNext(91201, kAnswerNo);
  ASSERT_TRUE(frame_->RunCommandId(CommandId::kFileClose));
  EXPECT_EQ(CDToolOptions::GetInstance()->GetCurrentEdit(), QStringLiteral("BLANK"));
}

TEST_F(FileCommandsTest, FileInUseElsewhereOffersReadOnlyEdit) {
  struct Case {
    int answer;
    bool readOnly;
  };
  for (const Case& c : {Case{kAnswerYes, true}, Case{kAnswerNo, false}}) {
    // The claim is set by hand before the open, as another copy would have left it. It is set
    // again in each round, so that a round does not depend on what the previous close did to it.
    CDToolOptions::GetInstance()->SetCurrentEdit(Junction());  // another running copy edits it
    Ui().AnswerNext(40181, c.answer);
    Open(Junction());
    // Yes opens the file read-only and No opens it for normal editing. In both cases the claim
    // must still name the file afterwards.
    EXPECT_EQ(frame_->IsReadOnly(), c.readOnly);
    EXPECT_EQ(frame_->FrameMode(), 1);
    EXPECT_EQ(CDToolOptions::GetInstance()->GetCurrentEdit(), Junction());
    Ui().AnswerNext(91201, kAnswerNo);
    ASSERT_TRUE(frame_->RunCommandId(CommandId::kFileClose));
  }
}

TEST_F(FileCommandsTest, NewFromTemplateNeedsSaveAsBeforeSave) {
  const QString templatePath = PathOf(QStringLiteral("Default.QTP"));
  ASSERT_TRUE(QFile::copy(Junction(), templatePath));
  Ui().ChooseNextFiles({templatePath});
  GiveNameAndReason();
  ASSERT_TRUE(frame_->RunCommandId(CommandId::kFileNew));
  // A configuration made from a template has no file of its own yet. It is treated as read-only so
  // that Save cannot write over the template; Save As gives it a path and lifts this.
  EXPECT_TRUE(frame_->IsReadOnly());
  EXPECT_FALSE(Enabled(CommandId::kFileSave));
  EXPECT_TRUE(frame_->RecentFiles().isEmpty());

  const QString newPath = PathOf(QStringLiteral("E2000.QSD"));
  Ui().ChooseNextFiles({newPath});
  EXPECT_EQ(commands_->OnFileSaveAs(), 1);
  EXPECT_TRUE(QFile::exists(newPath));
  EXPECT_FALSE(frame_->IsReadOnly());
  EXPECT_TRUE(Enabled(CommandId::kFileSave));
  EXPECT_EQ(frame_->FileTitle(), QStringLiteral("E2000"));
  EXPECT_EQ(document_.GetSourceFileName(), newPath);
  EXPECT_EQ(frame_->RecentFiles().value(0), newPath);
}

TEST_F(FileCommandsTest, SaveAsTemplateResetsIssueData) {
  // The template's resets, not the checks of the screen on show.
  ScreenFactory::SetTestMaker([](std::uint16_t) { return new LampPowerForm; });
  Open(Junction());
  CDConfigGeneral* general = CDConfigGeneral::GetPointer();
  general->SetLampPower(1200);
  general->SetCreationDate(QStringLiteral("14/12/2026"));
  // The date and the current screen are moved away from the values the template should hold, so
  // that the resets can be seen: the date comes back empty and the screen goes from 3 to 1.
  CDScreenNav::GetPointer()->SetCurrentScreen(3);
  const QString templatePath = PathOf(QStringLiteral("Junction.QTP"));
  Ui().ChooseNextFiles({templatePath});
  ASSERT_EQ(commands_->OnFileSaveAsTemplate(), 1);
  EXPECT_EQ(Ui().FileDialogs().back().defaultSuffix, QStringLiteral("QTP"));
  const QByteArray text = ReadFile(templatePath);
  EXPECT_FALSE(text.contains("[NameReason]"));
  EXPECT_EQ(frame_->FileTitle(), QStringLiteral("Junction"));
  ASSERT_TRUE(frame_->RunCommandId(CommandId::kFileClose));

  ASSERT_EQ(document_.Load(templatePath), 0);
  // Fetched again after the close and the load, because the earlier pointer belonged to the
  // configuration that was closed.
  general = CDConfigGeneral::GetPointer();
  EXPECT_EQ(general->GetEM(), QString());
  EXPECT_EQ(general->GetAnswerFileIssue(), 0);
  EXPECT_EQ(general->GetPromIssue(), 0);
  EXPECT_EQ(general->GetEditIssue(), 1);
  EXPECT_EQ(general->GetLampPower(), 0);
  EXPECT_EQ(general->GetCreationDate(), QString());
  EXPECT_EQ(CDScreenNav::GetPointer()->GetCurrentScreen(), 1);
  EXPECT_TRUE(CDNameReason::GetNewestFirst().empty());
}

// Once saved as a template, the open configuration is the template: its
// screen shows the resets, and a later save, by File > Save or at Close,
// stores what the template holds, not the old site's values, and raises no
// issue for the edit before the template was made.
TEST_F(FileCommandsTest, ASaveAfterSaveAsTemplateKeepsTheResets) {
  ScreenFactory::SetTestMaker([](std::uint16_t) { return new LampPowerForm; });
  // The form is looked up at each use, since saving as a template may put a new form on the screen
  // and a kept pointer would then be stale. It gives null when another kind of form is shown.
  const auto shownForm = [this] { return dynamic_cast<LampPowerForm*>(view_->EditMode()->GetForm()); };
  struct Row {
    const char* name;
    std::function<void()> save;
    int lampPower;  // what the template then holds
  };
  const Row rows[] = {
      {"File > Save", [this] { ASSERT_EQ(commands_->OnFileSave(), 1); }, 0},
      {"Close answered Yes after a new edit",
       [&] {
         ASSERT_NE(shownForm(), nullptr);
         // An edit made after the template was saved is real work on the template, so this row
         // expects 3 on disk where the plain File > Save expects 0.
         shownForm()->SetBoxText(QStringLiteral("3"));
         Ui().AnswerNext(91201, kAnswerYes);
         ASSERT_TRUE(frame_->RunCommandId(CommandId::kFileClose));
       },
       3},
  };
  const QString templatePath = PathOf(QStringLiteral("Junction.QTP"));
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Open(Junction());
    CDConfigGeneral::GetPointer()->SetCreationDate(QStringLiteral("14/12/2026"));
    ASSERT_NE(shownForm(), nullptr);
    // This 7 stands for the old site's value. It is typed before the template is made and must
    // turn up neither on the screen afterwards nor in the file.
    shownForm()->SetBoxText(QStringLiteral("7"));
    Ui().ChooseNextFiles({templatePath});
    ASSERT_EQ(commands_->OnFileSaveAsTemplate(), 1);
    ASSERT_NE(shownForm(), nullptr);
    EXPECT_EQ(shownForm()->stored, 0) << "the screen shows the template's lamp power";

    row.save();
    // The File > Save row leaves the configuration open, while the other row has already closed
    // it, so the close is run only for the first.
    if (frame_->FrameMode() == 1) commands_->OnFileEditClose();
    ASSERT_EQ(document_.Load(templatePath), 0);
    const CDConfigGeneral* general = CDConfigGeneral::GetPointer();
    EXPECT_EQ(general->GetLampPower(), row.lampPower);
    EXPECT_EQ(general->GetEM(), QString());
    EXPECT_EQ(general->GetCreationDate(), QString());
    EXPECT_EQ(general->GetAnswerFileIssue(), 0);
    EXPECT_EQ(general->GetPromIssue(), 0);
    EXPECT_EQ(general->GetEditIssue(), 1);
    EXPECT_TRUE(CDNameReason::GetNewestFirst().empty());
    document_.CloseSource();
    // Removed so that the next row writes a new template and cannot pass on what this one left.
    QFile::remove(templatePath);
  }
}

// The same on the program's own screens: after Save As Template the open
// configuration is the template, whose first screen shows the E/M number emptied
// and today's date as the creation date. Neither is a fault nor a change there: a
// File > Save writes the template as it is, never the old site's values, and a
// Close with nothing typed asks nothing.
TEST_F(FileCommandsTest, TheTemplateLeftOpenBySaveAsTemplateSavesAsItIsAndClosesWithoutAsking) {
  const QString templatePath = PathOf(QStringLiteral("Junction.QTP"));
  Open(Junction());
  ASSERT_EQ(frame_->FrameMode(), 1);
  CDConfigGeneral* general = CDConfigGeneral::GetPointer();
  general->SetCreationDate(QStringLiteral("14/12/2026"));
  general->SetLampPower(1200);
  view_->EditMode()->GotoScreen(3);
  Ui().ChooseNextFiles({templatePath});
  ASSERT_EQ(commands_->OnFileSaveAsTemplate(), 1);
  const QByteArray saved = ReadFile(templatePath);
  EXPECT_EQ(CDScreenNav::GetPointer()->GetCurrentScreen(), 1);
  if (const QString picture = ScreenshotPath(QStringLiteral("after-save-as-template.png"));
      !picture.isEmpty()) {
    // The picture is taken only when a screenshot path is given. The events must be processed
    // after show(), or the grab could come before the window has been laid out and painted.
    frame_->show();
    QApplication::processEvents();
    EXPECT_TRUE(frame_->grab().save(picture));
  }

  EXPECT_EQ(commands_->OnFileSave(), 1);
  // The same data; only the screens the save's check visited and the file checksum move.
  const auto data = [](const QByteArray& text) {
    QList<QByteArray> lines = text.split('\n');
    // Dropping the lines in place keeps the order of the rest, so the comparison still notices
    // data that moved and not just data that changed.
    lines.removeIf(
        [](const QByteArray& line) { return line.startsWith("Screen:") || line.startsWith("Crc:"); });
    return lines;
  };
  EXPECT_EQ(data(ReadFile(templatePath)), data(saved));
  ASSERT_TRUE(frame_->RunCommandId(CommandId::kFileClose));
  EXPECT_EQ(Ui().CountShown(91201), 0);
  ASSERT_EQ(frame_->FrameMode(), 0);

  ASSERT_EQ(document_.Load(templatePath), 0);
  general = CDConfigGeneral::GetPointer();
  EXPECT_EQ(general->GetEM(), QString());
  EXPECT_EQ(general->GetCreationDate(), QString());
  EXPECT_EQ(general->GetLampPower(), 0);
  EXPECT_TRUE(CDNameReason::GetNewestFirst().empty());
}

// Only the template left open is spared the E/M number: the configuration saved
// under a new name from it asks for one again, as does any other configuration.
TEST_F(FileCommandsTest, AConfigurationSavedFromTheOpenTemplateAsksForTheEmNumberAgain) {
  const QString templatePath = PathOf(QStringLiteral("Junction.QTP"));
  const QString other = PathOf(QStringLiteral("FromTemplate.QSD"));
  Open(Junction());
  Ui().ChooseNextFiles({templatePath});
  ASSERT_EQ(commands_->OnFileSaveAsTemplate(), 1);
  Ui().ChooseNextFiles({other});
  ASSERT_EQ(commands_->OnFileSaveAs(), 1);
  // The Save As before this is let through without an E/M number, as it still starts from the open
  // template. Once the new name is in place the exemption has ended, so a plain Save is refused
  // and the errors window names the missing number.
  EXPECT_EQ(commands_->OnFileSave(), 0);
  ASSERT_NE(g_pErrorsWindow, nullptr);
  EXPECT_TRUE(g_pErrorsWindow->Text().contains(QStringLiteral("EM Number not specified")))
      << g_pErrorsWindow->Text().toStdString();
}

// The three save commands check the form on show before they do anything else. With 99 refused,
// each returns 0 before it opens a file dialog, and the file keeps its bytes.
TEST_F(FileCommandsTest, InvalidFormShowsErrorsAndWritesNothing) {
  ScreenFactory::SetTestMaker([](std::uint16_t) { return new LampPowerForm; });
  Open(Junction());
  const QByteArray before = ReadFile(Junction());
  auto* form = dynamic_cast<LampPowerForm*>(view_->EditMode()->GetForm());
  ASSERT_NE(form, nullptr);
  form->SetBoxText(QStringLiteral("99"));
  const QString other = PathOf(QStringLiteral("Other.QSD"));
  EXPECT_EQ(commands_->OnFileSave(), 0);
  EXPECT_EQ(commands_->OnFileSaveAs(), 0);
  EXPECT_EQ(commands_->OnFileSaveAsTemplate(), 0);
  // The one recorded dialog is that of the open, so a save dialog shown too early would raise the
  // count to 2.
  EXPECT_TRUE(Ui().FileDialogs().size() == 1) << "no save dialog after the open dialog";
  EXPECT_EQ(ReadFile(Junction()), before);
  ASSERT_NE(g_pErrorsWindow, nullptr);
  EXPECT_TRUE(g_pErrorsWindow->isVisible());
}

TEST_F(FileCommandsTest, FailedWriteReportsAndKeepsPathAndTitle) {
  Open(Junction());
  const QString title = frame_->DocumentTitle();
  const QString missingFolder = PathOf(QStringLiteral("no/such/folder/"));
  Ui().ChooseNextFiles({missingFolder + QStringLiteral("X.QSD")});
  EXPECT_EQ(commands_->OnFileSaveAs(), 0);
  EXPECT_TRUE(Ui().WasShown(40282));
  EXPECT_TRUE(Ui().Messages().back().text.endsWith(QStringLiteral("\n\n") + missingFolder +
                                                   QStringLiteral("X.QSD: No such file or folder")));
  CDScreenNav::GetPointer()->SetCurrentScreen(3);
  // The issue count and the E/M number are noted before the attempt, because the template's resets
  // change both in memory ahead of the write and a failed write has to put them back.
  const std::size_t issues = CDNameReason::GetNewestFirst().size();
  const QString em = CDConfigGeneral::GetPointer()->GetEM();
  Ui().ChooseNextFiles({missingFolder + QStringLiteral("X.QTP")});
  EXPECT_EQ(commands_->OnFileSaveAsTemplate(), 0);
  EXPECT_TRUE(Ui().WasShown(40560));
  EXPECT_TRUE(Ui().Messages().back().text.contains(QStringLiteral("X.QTP: No such file or folder")));
  // The template's resets are undone when it could not be written.
  EXPECT_EQ(CDNameReason::GetNewestFirst().size(), issues);
  EXPECT_EQ(CDNameReason::GetNewestFirst().front()->GetName(), QStringLiteral("Ann"));
  EXPECT_EQ(CDConfigGeneral::GetPointer()->GetEM(), em);
  EXPECT_EQ(CDScreenNav::GetPointer()->GetCurrentScreen(), 3);
  EXPECT_EQ(document_.GetSourceFileName(), Junction());
  EXPECT_EQ(frame_->DocumentTitle(), title);

  // The file's own folder gone: Save in place fails.
  ASSERT_TRUE(QFile::remove(Junction()));
  // Renaming the whole folder makes the path of the open configuration unreachable, so the save in
  // place fails although nothing about the configuration itself is wrong.
  ASSERT_TRUE(QDir(folder_.path()).rename(folder_.path(), folder_.path() + QStringLiteral("-moved")));
  EXPECT_EQ(commands_->OnFileSave(), 0);
  EXPECT_TRUE(Ui().WasShown(40281));
  EXPECT_TRUE(Ui().Messages().back().text.startsWith(LoadText(40281) + QStringLiteral("\n\n")));
  EXPECT_TRUE(Ui().Messages().back().text.endsWith(QStringLiteral(": No such file or folder")));
  EXPECT_EQ(frame_->DocumentTitle(), title);
  // The folder gets its old name back because `folder_` still refers to that path.
  QDir().rename(folder_.path() + QStringLiteral("-moved"), folder_.path());
}

// A template that could not be written leaves every screen's visit as it
// was: the opening screen, which the template's resets made current for the
// save, is not taken as visited when the engineer never saw it (a
// configuration made from a template has every screen still to visit), and
// a conditioning mark keeps its operands, and the headings of the screen
// list keep theirs. Nothing the configuration would save has changed.
TEST_F(FileCommandsTest, AFailedTemplateSaveLeavesEveryScreensVisitAsItWas) {
  constexpr std::uint16_t kOpeningScreen = 1;
  constexpr std::uint16_t kEngineersScreen = 3;
  constexpr std::uint16_t kConditioningScreen = 4;
  Open(Junction());
  view_->EditMode()->GotoScreen(kEngineersScreen);
  CDScreenNav* navigator = CDScreenNav::GetPointer();
  ASSERT_EQ(navigator->GetCurrentScreen(), kEngineersScreen);
  // The opening screen is marked not visited on purpose: the resets make it current during the
  // save, and counting that as a visit is what must not happen. The conditioning mark carries an
  // operand, which would be lost if the undo restored the flags alone.
  navigator->SetScreenNotVisited(kOpeningScreen);
  navigator->SetScreenNotVisited(kConditioningScreen, CDScreenNav::kReasonConditioningMoved,
                                 {QStringLiteral("PHASEC")});
  // Taken after the marks are set, so the comparison at the end covers them as well.
  const QByteArray before = document_.SavedText();
  Ui().ChooseNextFiles({PathOf(QStringLiteral("no/such/folder/X.QTP"))});
  EXPECT_EQ(commands_->OnFileSaveAsTemplate(), 0);
  EXPECT_TRUE(Ui().WasShown(40560));
  // Fetched again in case undoing the resets put another navigator in place of the first.
  navigator = CDScreenNav::GetPointer();
  EXPECT_EQ(navigator->GetCurrentScreen(), kEngineersScreen);
  EXPECT_FALSE(navigator->IsScreenVisited(kOpeningScreen));
  EXPECT_EQ(navigator->GetNotVisitedArguments(kConditioningScreen), QStringList{QStringLiteral("PHASEC")});
  // Every line as it was: the entries of the screen list's headings too.
  EXPECT_EQ(document_.SavedText().toStdString(), before.toStdString());
}

TEST_F(FileCommandsTest, AnEMNumberThatCannotBePutBackAfterAFailedTemplateSaveIsReported) {
  // A file may hold a control character in a text that the setters refuse.
  QByteArray text = ReadFile(Junction());
  // Without this check a sample with another E/M number would pass through the replacement
  // unchanged, and the test would go on with an ordinary text.
  ASSERT_TRUE(text.contains("\nEM:E1001\r"));
  // The literal is split after \x01 because a hex escape takes in as many hex digits as follow it.
  // Written in one piece, the digits 001 would become part of the escape.
  text.replace("\nEM:E1001\r",
               "\nEM:E1\x01"
               "001\r");
  const QString path = PathOf(QStringLiteral("Odd.QSD"));
  // The changed text no longer fits its stored checksum in any case; spoiling that outright makes
  // sure question 40270 comes, whose answer is queued next.
  WriteFile(path, Damaged(text, 14));
  Ui().AnswerNext(40270, kAnswerOk);
  // The general junction data screen would refuse the EM number before the template is written.
  ScreenFactory::SetTestMaker([](std::uint16_t) { return new LampPowerForm; });
  Open(path);
  ASSERT_EQ(CDConfigGeneral::GetPointer()->GetEM(), QStringLiteral("E1\x01"
                                                                   "001"));
  Ui().ChooseNextFiles({PathOf(QStringLiteral("no/such/folder/X.QTP"))});
  EXPECT_EQ(commands_->OnFileSaveAsTemplate(), 0);
  EXPECT_TRUE(Ui().WasShown(40560));
  // The reset has emptied the E/M number, and the setter refuses the old text with its control
  // character, so it cannot be put back. The user is told this in a second message after the one
  // about the failed write.
  EXPECT_TRUE(Ui().WasShown(91402));
  EXPECT_EQ(CDConfigGeneral::GetPointer()->GetEM(), QString());  // left as the reset made it
}

TEST_F(FileCommandsTest, PreviewShowsIssueAndTheImagesEMNumber) {
  // An image beside the source.
  CIPromImage::GetOrCreateItem(513)->WriteBytes(513, 0, QByteArray("E1001"));
  CIPromDoc image;
  ASSERT_EQ(image.SaveTo(PathOf(QStringLiteral("FourArmJunction.QBN"))), 0);
  // The image is cleared from memory before the preview, so the number shown has to come from the
  // file beside the source.
  image.Reset();
  FileCommands::IssuePreview preview = FileCommands::PreviewIssue(Junction());
  // The sample's single issue record was added with the numbers 1, 0 and 1, which the preview
  // joins with dots.
  EXPECT_EQ(preview.configurationIssue, QStringLiteral("1.0.1"));
  EXPECT_EQ(preview.promIssue, QStringLiteral("E1001"));
  EXPECT_TRUE(CDNameReason::GetNewestFirst().empty()) << "the preview leaves no issue records";

  // No image: an empty EM number.
  preview = FileCommands::PreviewIssue(PathOf(QStringLiteral("PelicanCrossing.QSD")));
  EXPECT_EQ(preview.promIssue, QString());

  const QString notConfiguration = PathOf(QStringLiteral("notes.txt"));
  WriteFile(notConfiguration, "shopping list\n");
  preview = FileCommands::PreviewIssue(notConfiguration);
  // "Unavailable" marks a file that is no configuration at all, unlike the empty text for a
  // configuration that merely has no image beside it.
  EXPECT_EQ(preview.configurationIssue, QStringLiteral("Unavailable"));
  EXPECT_EQ(preview.promIssue, QStringLiteral("Unavailable"));
}

TEST_F(FileCommandsTest, FiltersListTheirEntriesInOrder) {
  EXPECT_EQ(FileFilters::GetOpenFilter().toStdString(),
            std::string("Source Data Files (*.QSD)|*.QSD|Zipped Translate Files (*.QZP)|*.QZP|"
                        "All Files (*.*)|*.*||"));
  EXPECT_EQ(FileFilters::GetTemplateFilter().toStdString(),
            std::string("Source Template Files (*.QTP)|*.QTP|Source Data Files (*.QSD)|*.QSD|"
                        "All Files (*.*)|*.*||"));
  EXPECT_EQ(FileFilters::GetImportFilter().toStdString(),
            std::string("Pim Import Files (E*.ANS)|E*.ANS|Linsig Import Files (*.DAT)|*.DAT|"
                        "QV27 Compressed Files (*.QUL)|*.QUL|"));
  // The extra bar gives the filter three at its end, and the conversion must not make an empty
  // entry of them. Each pattern is listed in upper and lower case, because file names may be
  // case-sensitive, and "*.*" becomes "*" so that names without a dot match too.
  EXPECT_EQ(FileFilters::ToDialogFilter(FileFilters::GetOpenFilter() + QLatin1Char('|')).toStdString(),
            std::string("Source Data Files (*.QSD *.qsd);;Zipped Translate Files (*.QZP *.qzp);;"
                        "All Files (*)"));
}

TEST_F(FileCommandsTest, EditedValueAndChecksumHoldThroughSaveAndReload) {
  ScreenFactory::SetTestMaker([](std::uint16_t) { return new LampPowerForm; });
  const std::size_t issuesBefore = 1;
  Ui().ChooseNextFiles({Junction()});
  GiveNameAndReason(QStringLiteral("Ann Engineer"), QStringLiteral("Longer lamp power"));
  ASSERT_TRUE(frame_->RunCommandId(CommandId::kFileOpen));
  ASSERT_EQ(frame_->FrameMode(), 1);
  // The sample holds one issue and the open adds the one for this edit, giving 2. The same 2 are
  // expected after the reload, so the save itself must not add another.
  ASSERT_EQ(CDNameReason::GetNewestFirst().size(), issuesBefore + 1);
  EXPECT_EQ(CDNameReason::GetNewestFirst().front()->GetName(), QStringLiteral("Ann Engineer"));
  auto* form = dynamic_cast<LampPowerForm*>(view_->EditMode()->GetForm());
  ASSERT_NE(form, nullptr);
  form->SetBoxText(QStringLiteral("7"));
  ASSERT_TRUE(frame_->RunCommandId(CommandId::kFileSave));
  ASSERT_TRUE(frame_->RunCommandId(CommandId::kFileClose));

  EXPECT_EQ(view_->LoadSource(Junction(), false), CJyxView::kLoaded) << "the checksum holds";
  EXPECT_EQ(CDConfigGeneral::GetPointer()->GetLampPower(), 7);
  EXPECT_EQ(CDNameReason::GetNewestFirst().size(), issuesBefore + 1);
  EXPECT_TRUE(Ui().Messages().empty());
  document_.CloseSource();
}

// Save As Template leaves the template open on its opening screen with every
// screen still to visit, the opening one too, as it was saved: a Close with
// nothing typed asks nothing, and the template stays as saved.
TEST_F(FileCommandsTest, AfterSaveAsTemplateACloseWithNothingTypedAsksNothingForEachSample) {
  for (const ExampleConfiguration& example : ExampleConfigurations()) {
    SCOPED_TRACE(example.fileName);
    const QString sample = PathOf(QStringLiteral("Sample.QSD"));
    const QString templatePath = PathOf(QStringLiteral("FourTemplate.QTP"));
    // QFile::copy refuses to overwrite, so the file of the previous round has to go first or the
    // second sample would never be copied.
    QFile::remove(sample);
    QFile::remove(templatePath);
    ASSERT_TRUE(QFile::copy(QDir(ExamplesFolder()).filePath(QString::fromLatin1(example.fileName)), sample));
    Open(sample);
    ASSERT_EQ(frame_->FrameMode(), 1);
    Ui().ChooseNextFiles({templatePath});
    ASSERT_EQ(commands_->OnFileSaveAsTemplate(), 1);
    const QByteArray saved = ReadFile(templatePath);
    EXPECT_TRUE(saved.contains("Screen:2,1,1,1")) << "the opening screen is saved still to visit";
    // Cleared after the save, so that the check for question 91201 below sees only what the close
    // shows.
    Ui().ClearRecord();
    ASSERT_TRUE(frame_->RunCommandId(CommandId::kFileClose));
    EXPECT_FALSE(Ui().WasShown(91201));
    EXPECT_EQ(frame_->FrameMode(), 0);
    EXPECT_EQ(ReadFile(templatePath), saved);
  }
}

// The check a Close makes stores the current form, which marks its screen
// visited; that alone is no change, and a Cancel leaves the screen to visit.
TEST_F(FileCommandsTest, TheCloseQuestionsOwnCheckLeavesTheOpeningScreenOfATemplateToVisit) {
  ScreenFactory::SetTestMaker([](std::uint16_t) { return new AdministrationLampPowerForm; });
  const QString templatePath = PathOf(QStringLiteral("Junction.QTP"));
  Open(Junction());
  Ui().ChooseNextFiles({templatePath});
  ASSERT_EQ(commands_->OnFileSaveAsTemplate(), 1);
  auto* form = dynamic_cast<LampPowerForm*>(view_->EditMode()->GetForm());
  ASSERT_NE(form, nullptr);
  ASSERT_FALSE(CDScreenNav::GetPointer()->IsScreenVisited(1));
  form->SetBoxText(QStringLiteral("9"));
  Ui().AnswerNext(91201, kAnswerCancel);
  ASSERT_TRUE(frame_->RunCommandId(CommandId::kFileClose));
  EXPECT_EQ(frame_->FrameMode(), 1);
  // To ask its question the close has already stored the form, which marks the screen visited.
  // Cancel must take that mark back, or the template would lose a screen that is still to visit.
  EXPECT_FALSE(CDScreenNav::GetPointer()->IsScreenVisited(1));
  Ui().AnswerNext(91201, kAnswerNo);
  ASSERT_TRUE(frame_->RunCommandId(CommandId::kFileClose));
  EXPECT_EQ(frame_->FrameMode(), 0);
}

TEST_F(FileCommandsTest, ClosingChangedWorkAsksWhetherToSaveIt) {
  ScreenFactory::SetTestMaker([](std::uint16_t) { return new LampPowerForm; });
  struct Case {
    int answer;
    int frameModeAfter;
    std::uint16_t lampPowerOnDisk;
  };
  // The value on disk is read before any edit, as the expected result of Cancel and No. The lambda
  // returns a value, so it can use EXPECT but not ASSERT.
  const std::uint16_t stored = [this] {
    EXPECT_EQ(document_.Load(Junction()), 0);
    const std::uint16_t value = CDConfigGeneral::GetPointer()->GetLampPower();
    document_.CloseSource();
    return value;
  }();
  // Yes has to come last: it writes 9 to the file, and after that the noted value would no longer
  // be right for the other two answers.
  for (const Case& c : {Case{kAnswerCancel, 1, stored}, Case{kAnswerNo, 0, stored}, Case{kAnswerYes, 0, 9}}) {
    SCOPED_TRACE(c.answer);
    Open(Junction());
    auto* form = dynamic_cast<LampPowerForm*>(view_->EditMode()->GetForm());
    ASSERT_NE(form, nullptr);
    form->SetBoxText(QStringLiteral("9"));
    Ui().ClearRecord();
    Ui().AnswerNext(91201, c.answer);
    ASSERT_TRUE(frame_->RunCommandId(CommandId::kFileClose));
    ASSERT_TRUE(Ui().WasShown(91201));
    EXPECT_EQ(Ui().Messages().front().buttons, MessageButtons::YesNoCancel);
    EXPECT_TRUE(Ui().Messages().front().text.contains(QStringLiteral("FourArmJunction")));
    EXPECT_EQ(frame_->FrameMode(), c.frameModeAfter);
    // Cancel leaves the configuration open, so a second close answered No ends the round. It
    // writes nothing, and the disk check that follows still applies to the Cancel case.
    if (c.frameModeAfter == 1) {
      EXPECT_EQ(form->stored, 9) << "Cancel keeps what was typed";
      Ui().AnswerNext(91201, kAnswerNo);
      ASSERT_TRUE(frame_->RunCommandId(CommandId::kFileClose));
    }
    ASSERT_EQ(document_.Load(Junction()), 0);
    EXPECT_EQ(CDConfigGeneral::GetPointer()->GetLampPower(), c.lampPowerOnDisk);
    document_.CloseSource();
  }
}

TEST_F(FileCommandsTest, ClosingAfterSaveAsksOnlyWhenSomethingChangedSince) {
  ScreenFactory::SetTestMaker([](std::uint16_t) { return new LampPowerForm; });
  Open(Junction());
  ASSERT_EQ(commands_->OnFileSave(), 1);
  Ui().ClearRecord();
  EXPECT_FALSE(commands_->HasUnsavedWork());
  const QString saved = QString::number(CDConfigGeneral::GetPointer()->GetLampPower());
  auto* form = dynamic_cast<LampPowerForm*>(view_->EditMode()->GetForm());
  ASSERT_NE(form, nullptr);
  form->SetBoxText(QStringLiteral("11"));
  // Unsaved work is judged by comparing values and not by noting that something was typed, so
  // typing the saved number back makes the work clean again.
  EXPECT_TRUE(commands_->HasUnsavedWork());
  form->SetBoxText(saved);
  EXPECT_FALSE(commands_->HasUnsavedWork()) << "the value typed back is no change";
  ASSERT_TRUE(frame_->RunCommandId(CommandId::kFileClose));
  EXPECT_FALSE(Ui().WasShown(91201));
  EXPECT_EQ(frame_->FrameMode(), 0);
}

TEST_F(FileCommandsTest, WindowCloseWithUnsavedWorkCanBeCancelled) {
  Open(Junction());
  // Nothing is typed here; the issue record added by the open is what counts as unsaved work.
  // Cancel makes the window refuse to close, which close() reports as false.
  Ui().AnswerNext(91201, kAnswerCancel);
  EXPECT_FALSE(frame_->close());
  EXPECT_EQ(frame_->FrameMode(), 1);
  EXPECT_EQ(document_.GetSourceFileName(), Junction());
}

TEST_F(FileCommandsTest, UnsavedNewConfigurationIsSavedUnderANewName) {
  const QString templatePath = PathOf(QStringLiteral("Default.QTP"));
  ASSERT_TRUE(QFile::copy(Junction(), templatePath));
  Ui().ChooseNextFiles({templatePath});
  GiveNameAndReason();
  ASSERT_TRUE(frame_->RunCommandId(CommandId::kFileNew));
  ASSERT_TRUE(frame_->IsReadOnly());
  const QByteArray templateText = ReadFile(templatePath);

  // Yes, then Cancel in the Save As dialog: nothing is written, nothing closes.
  Ui().AnswerNext(91201, kAnswerYes);
  // An empty choice plays Cancel in the dialog. The Yes given before it must not count as saved,
  // so the configuration stays open and can be closed properly in the second try.
  Ui().ChooseNextFiles({});
  ASSERT_TRUE(frame_->RunCommandId(CommandId::kFileClose));
  EXPECT_EQ(Ui().FileDialogs().back().title, LoadText(40242));
  EXPECT_EQ(frame_->FrameMode(), 1);

  const QString newPath = PathOf(QStringLiteral("E3000.QSD"));
  Ui().AnswerNext(91201, kAnswerYes);
  Ui().ChooseNextFiles({newPath});
  ASSERT_TRUE(frame_->RunCommandId(CommandId::kFileClose));
  EXPECT_EQ(frame_->FrameMode(), 0);
  // The work goes to the new path alone, and the template it was made from keeps its bytes.
  EXPECT_EQ(ReadFile(templatePath), templateText);
  ASSERT_EQ(document_.Load(newPath), 0);
  ASSERT_FALSE(CDNameReason::GetNewestFirst().empty());
  EXPECT_EQ(CDNameReason::GetNewestFirst().front()->GetName(), QStringLiteral("Ann"));
  document_.CloseSource();
}

TEST_F(FileCommandsTest, SaveIntoAFolderThatCannotBeWrittenNamesTheCause) {
  Open(Junction());
  struct Case {
    QString path;
    const char* cause;
  };
  const QString readOnlyFolder = PathOf(QStringLiteral("ReadOnly"));
  ASSERT_TRUE(QDir().mkdir(readOnlyFolder));
  ASSERT_TRUE(QFile::setPermissions(readOnlyFolder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
  // Whoever may write anywhere (the superuser) cannot show the read-only case.
  const bool folderRefuses = !QFileInfo(readOnlyFolder).isWritable();
  // The first case uses the sample file itself as if it were a folder, which fails for every user.
  // The second depends on permissions and is added only where the folder really refuses writing.
  std::vector<Case> cases = {{Junction() + QStringLiteral("/X.QSD"), "A part of the path is not a folder"}};
  if (folderRefuses) cases.push_back({readOnlyFolder + QStringLiteral("/X.QSD"), "Permission denied"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.toStdString());
    Ui().ClearRecord();
    Ui().ChooseNextFiles({c.path});
    EXPECT_EQ(commands_->OnFileSaveAs(), 0);
    ASSERT_TRUE(Ui().WasShown(40282));
    EXPECT_EQ(Ui().Messages().back().text, LoadText(40282) + QStringLiteral("\n\n") + c.path +
                                               QStringLiteral(": ") + QString::fromLatin1(c.cause));
    EXPECT_EQ(document_.GetSourceFileName(), Junction());
  }
  // Write permission is given back so that the folder can be removed after the test.
  QFile::setPermissions(readOnlyFolder,
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST_F(FileCommandsTest, FileThatIsNotAConfigurationNeverOpens) {
  QByteArray binary;
  // As 37 is odd, the formula runs through all 256 byte values before it repeats, starting 11, 48,
  // 85. The 4096 bytes are 16 such rounds, so zero bytes and control characters are included.
  for (int i = 0; i < 4096; ++i) binary.append(static_cast<char>((i * 37 + 11) % 256));
  struct Case {
    const char* name;
    QByteArray bytes;
    const char* cause;
  };
  // "Words" has the outline of a section but no known header, so brackets alone do not make a
  // configuration. "Marked" holds a UTF-8 byte order mark and blank lines, which counts as empty
  // although the file has bytes.
  const Case cases[] = {
      {"Binary.QSD", binary, " is not a configuration file."},
      {"Words.QSD", "[Not a section]\r\nsome: text\r\n**EOO\r\n", " is not a configuration file."},
      {"Empty.QSD", QByteArray(), " is empty."},
      {"Marked.QSD", QByteArray("\xEF\xBB\xBF\r\n  \r\n"), " is empty."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = PathOf(QString::fromLatin1(c.name));
    WriteFile(path, c.bytes);
    Ui().ClearRecord();
    Ui().ChooseNextFiles({path});
    ASSERT_TRUE(frame_->RunCommandId(CommandId::kFileOpen));
    ASSERT_TRUE(Ui().WasShown(40412));
    EXPECT_EQ(Ui().Messages().back().caption, QStringLiteral("ERROR!"));
    EXPECT_EQ(Ui().Messages().back().text,
              LoadText(40412) + QStringLiteral("\n\n") + path + QString::fromLatin1(c.cause));
    EXPECT_EQ(Ui().Messages().size(), 1u) << "no question that could open it";
    EXPECT_EQ(frame_->FrameMode(), 0);
    EXPECT_EQ(CDConfigGeneral::GetPointer(), nullptr);
    EXPECT_TRUE(document_.GetSourceFileName().isEmpty());
    EXPECT_EQ(ReadFile(path), c.bytes);
  }

  // A configuration cut short is still one: the suspect question stays.
  const QString cut = PathOf(QStringLiteral("Cut.QSD"));
  const QByteArray whole = ReadFile(Junction());
  // The first half still begins with known sections, so the load asks the checksum question,
  // 40270, and does not refuse the file with 40412.
  WriteFile(cut, whole.left(whole.size() / 2));
  Ui().ClearRecord();
  Ui().AnswerNext(40270, kAnswerCancel);
  EXPECT_EQ(view_->LoadSource(cut, false), CJyxView::kDeclined);
  EXPECT_FALSE(Ui().WasShown(40412));
}

TEST_F(FileCommandsTest, MissingFileSaysSoAndLeavesTheRecentList) {
  const QString gone = PathOf(QStringLiteral("Gone.QSD"));
  ASSERT_TRUE(QFile::copy(Junction(), gone));
  frame_->AddToRecentFileList(Junction());
  // The entry added last comes first in the list, so the missing file is the one that
  // kRecentFileFirst opens below.
  frame_->AddToRecentFileList(gone);
  ASSERT_TRUE(QFile::remove(gone));
  const QString expected =
      LoadText(40412) + QStringLiteral("\n\n") + gone + QStringLiteral(": No such file or folder");

  // The recent-file entry.
  ASSERT_EQ(frame_->RecentFiles().value(0), gone);
  ASSERT_TRUE(frame_->RunCommandId(CommandId::kRecentFileFirst));
  ASSERT_TRUE(Ui().WasShown(40412));
  EXPECT_EQ(Ui().Messages().back().text, expected);
  // The failed open drops just the missing entry and leaves the sample in the list.
  EXPECT_EQ(frame_->RecentFiles(), QStringList{Junction()});
  EXPECT_EQ(frame_->FrameMode(), 0);

  // The command line, and File > Open of a name typed into the dialog.
  Ui().ClearRecord();
  frame_->OpenFromShell(gone);
  ASSERT_EQ(Ui().Messages().size(), 1u);
  EXPECT_EQ(Ui().Messages().back().text, expected);
  Ui().ClearRecord();
  EXPECT_EQ(view_->LoadSource(gone, false), CJyxView::kAborted);
  ASSERT_EQ(Ui().Messages().size(), 1u) << "no question that could open an empty configuration";
  EXPECT_EQ(Ui().Messages().back().text, expected);
  EXPECT_TRUE(document_.GetSourceFileName().isEmpty());
  EXPECT_EQ(CDConfigGeneral::GetPointer(), nullptr);
}
