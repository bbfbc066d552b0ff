/*
 * Runs the differences window against a folder of small made-up files: a local image, a source
 * file and, when a test writes them, the data files of a Refresh. The fixture's Open prepares and
 * initialises a dialog, tests then act through its slots and controls, and the results are read
 * from the list columns, the files on disk and the messages the scripted UI recorded. What a test
 * wants the dialog to notice on opening has to be in the folder before Open. The difference rows
 * and the installed merge document are static state, so tests that change them directly also clear
 * them.
 */
#include "forms/link/CPViewDifferences.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTreeWidget>

#include "datamodel/JyxDoc.h"
#include "datamodel/StructureChanger.h"
#include "facilities/CallCancel.h"
#include "forms/framework/ControlId.h"
#include "link/CPProgController.h"
#include "link/DifferencesFiles.h"
#include "link/DifferencesTestSupport.h"
#include "link/MergeDocument.h"
#include "linksim/PromImageFiles.h"

namespace {

// String ids of messages: tests count them in the UI's record or script an answer to them, so
// wording can change freely.
constexpr int kJunctionDiffers = 41912;
constexpr int kSelectARow = 41916;
constexpr int kNoDataFiles = 41925;
constexpr int kUpdateJyxDisabled = 42104;
constexpr int kNoUpdateJyxRows = 42106;
constexpr int kAppendOrOverwrite = 42109;
constexpr int kReadOnlyMarked = 42120;
constexpr int kSourceNotFound = 42081;
constexpr int kUpdateJyxFailed = 41937;
constexpr int kUpdateJyxDone = 41936;
constexpr int kUpdateJyxPartly = 42119;

// The local image: structure items 10 and 11, junction items 100 and 101,
// timing items 371 and 372.
QByteArray LocalImage() {
  return Rec(10, 0, Bytes({4})) + Rec(11, 0, Bytes({2, 2})) + Rec(100, 0, Bytes({1, 2, 3})) +
         Rec(101, 0, Bytes({7})) + Rec(371, 0, Bytes({1, 2, 3, 4})) + Rec(372, 0, Bytes({6, 6}));
}

// The source is just the word "source", not a configuration. Tests that need a loadable one must
// save it over this file; the failed load test depends on it being unloadable.
class CPViewDifferencesTest : public DifferencesFolderTest {
 protected:
  void SetUp() override {
    DifferencesFolderTest::SetUp();
    ASSERT_TRUE(PutFile(Image(), PromImageFile(LocalImage())));
    ASSERT_TRUE(PutFile(Source(), "source"));
  }
  QString Image() const { return DataFile("QBN"); }

  // The data files of a Refresh: item 100 differs (a Junction row), one
  // element of 371 differs (a Handset row).
  void WriteDataFiles(bool junctionDiffers) {
    // Item 371 holds 1, 5, 3, 9 here against 1, 2, 3, 4 in the local image. The second and fourth
    // elements differ, which gives two handset rows, MAX B (2 against 5) and MAX D (4 against 9).
    // Item 372 equals the image here.
    ASSERT_TRUE(PutFile(DataFile("QTD"), Word(900) + Rec(371, 0, Bytes({1, 5, 3, 9})) +
                                             Rec(372, 0, Bytes({6, 6})) + Word(901)));
    // These records repeat the local image except for the second byte of item 100, which becomes 9
    // instead of 2 when the flag is set. Without the flag the junction tab stays empty.
    ASSERT_TRUE(PutFile(DataFile("QJD"), Rec(10, 0, Bytes({4})) + Rec(11, 0, Bytes({2, 2})) +
                                             Rec(100, 0, Bytes({1, junctionDiffers ? 9 : 2, 3})) +
                                             Rec(101, 0, Bytes({7}))));
    ASSERT_TRUE(PutFile(DataFile("QDD"), Rec(372, 0, Bytes({0, 0, 8, 8}))));
  }

  // Prepare has to come before Initialise, and 1 is its result for going on. The dialog is handed
  // the address of link_, a fixture member, so the link outlives every dialog a test body holds.
  std::unique_ptr<CPViewDifferences> Open() {
    auto dialog = std::make_unique<CPViewDifferences>();
    EXPECT_EQ(dialog->Prepare(QStringLiteral("1234 3.2"), Image(), &link_, Source(), QString()), 1);
    dialog->Initialise();
    return dialog;
  }

  // A missing control is recorded as a failure with its id, but null is still returned, because a
  // function with a return value cannot use ASSERT.
  template <typename T>
  static T* Control(CPViewDifferences& dialog, int id) {
    T* control = ::ControlId::Find<T>(&dialog, id);
    EXPECT_NE(control, nullptr) << id;
    return control;
  }
  // Each title ends with its tab's row count, so comparing titles also checks how many differences
  // were found.
  static QStringList Titles(CPViewDifferences& dialog) {
    QTabBar* tabs = Control<QTabBar>(dialog, CPViewDifferences::kTabsId);
    QStringList titles;
    for (int i = 0; i < tabs->count(); ++i) titles.append(tabs->tabText(i));
    return titles;
  }
  // Texts come in the order of the rows on the current tab. The tests use column 0 for the item, 1
  // for the mnemonic and 5 for the chosen update.
  static QStringList Column(CPViewDifferences& dialog, int column) {
    QTreeWidget* list = Control<QTreeWidget>(dialog, CPViewDifferences::kListId);
    QStringList texts;
    for (int i = 0; i < list->topLevelItemCount(); ++i) texts.append(list->topLevelItem(i)->text(column));
    return texts;
  }

  CPProgController link_;
};

// The folder holds just the image and the source, so all three tabs count zero and the header says
// that nothing has been extracted.
TEST_F(CPViewDifferencesTest, StartsWithoutDataFiles) {
  auto dialog = Open();
  EXPECT_EQ(Ui().CountShown(kNoDataFiles), 1);
  EXPECT_EQ(Titles(*dialog),
            (QStringList{"Jyx Handset Data (0)", "Jyx Junction Data (0)", "Other Data (0)"}));
  EXPECT_EQ(Control<QPlainTextEdit>(*dialog, CPViewDifferences::kHeaderId)->toPlainText(),
            Image() + QStringLiteral(" - Controller data has not yet been extracted."));
  EXPECT_TRUE(Control<QRadioButton>(*dialog, CPViewDifferences::kChooseIgnoreId)->isChecked());
  EXPECT_FALSE(Ui().WasShown(kUpdateJyxDisabled));
  // Nothing chosen to merge.
  dialog->OnUpdateJyx();
  EXPECT_EQ(Ui().CountShown(kNoUpdateJyxRows), 1);
}

TEST_F(CPViewDifferencesTest, AReadOnlySourceDisablesUpdateJyx) {
  // The permission has to change before Open, because the message is expected from opening the
  // dialog.
  ASSERT_TRUE(QFile::setPermissions(Source(), QFileDevice::ReadOwner | QFileDevice::ReadGroup));
  auto dialog = Open();
  EXPECT_EQ(Ui().CountShown(kUpdateJyxDisabled), 1);
  EXPECT_FALSE(Control<QPushButton>(*dialog, CPViewDifferences::kUpdateJyxId)->isEnabled());
  // Changing tabs sets the buttons anew, so going away and back proves that the read-only source
  // still keeps Update Jyx disabled.
  dialog->ShowDifferences(2);
  dialog->ShowDifferences(0);
  EXPECT_FALSE(Control<QPushButton>(*dialog, CPViewDifferences::kUpdateJyxId)->isEnabled());
}

TEST_F(CPViewDifferencesTest, AJunctionRowDisablesUpdateController) {
  WriteDataFiles(true);
  auto dialog = Open();
  EXPECT_EQ(Ui().CountShown(kJunctionDiffers), 1);
  EXPECT_EQ(Titles(*dialog),
            (QStringList{"Jyx Handset Data (2)", "Jyx Junction Data (1)", "Other Data (0)"}));
  // One junction difference blocks Update Controller on every tab checked here, even on the
  // handset tab, which has rows of its own.
  EXPECT_FALSE(Control<QPushButton>(*dialog, CPViewDifferences::kUpdateControllerId)->isEnabled());
  dialog->ShowDifferences(1);
  EXPECT_EQ(Column(*dialog, 0), QStringList{"100"});
  // A junction row cannot be merged into the source either, so on its tab both the Jyx choice and
  // Update Jyx are off. Back on the handset tab Update Jyx returns, while Update Controller stays
  // off.
  EXPECT_FALSE(Control<QRadioButton>(*dialog, CPViewDifferences::kChooseJyxId)->isEnabled());
  EXPECT_FALSE(Control<QPushButton>(*dialog, CPViewDifferences::kUpdateJyxId)->isEnabled());
  dialog->ShowDifferences(0);
  EXPECT_TRUE(Control<QPushButton>(*dialog, CPViewDifferences::kUpdateJyxId)->isEnabled());
  EXPECT_FALSE(Control<QPushButton>(*dialog, CPViewDifferences::kUpdateControllerId)->isEnabled());
  if (const QString keep = qEnvironmentVariable("JV_SCREENSHOT_DIR"); !keep.isEmpty()) {
    dialog->ShowDifferences(0);
    dialog->show();
    dialog->grab().save(keep + QStringLiteral("/view_differences.png"));
  }
}

TEST_F(CPViewDifferencesTest, ChoicesAreKeptInTheUpdateChoiceFile) {
  WriteDataFiles(false);
  {
    // This dialog is rejected and destroyed before the choice file is read, so what the second
    // dialog shows can come from the file alone.
    auto dialog = Open();
    EXPECT_FALSE(Ui().WasShown(kJunctionDiffers));
    EXPECT_TRUE(Control<QPushButton>(*dialog, CPViewDifferences::kUpdateControllerId)->isEnabled());
    ASSERT_EQ(Column(*dialog, 1), (QStringList{"MAX B", "MAX D"}));
    QTreeWidget* list = Control<QTreeWidget>(*dialog, CPViewDifferences::kListId);
    // Nothing selected.
    dialog->OnSetUpdateSelection();
    EXPECT_EQ(Ui().CountShown(kSelectARow), 1);
    // Just the first row is selected, so MAX B takes the new choice and MAX D keeps Ignore.
    list->topLevelItem(0)->setSelected(true);
    Control<QRadioButton>(*dialog, CPViewDifferences::kChooseControllerId)->setChecked(true);
    dialog->OnSetUpdateSelection();
    EXPECT_EQ(Column(*dialog, 5), (QStringList{"Update Controller", "Ignore"}));
    dialog->reject();
  }
  const UpdateChoicesFile stored = UpdateChoicesFile::Read(DataFile("QUD"));
  // Rows left at Ignore are not stored: MAX D is absent, and MAX B is kept by its mnemonic with
  // code 1, which reads back as Update Controller.
  EXPECT_EQ(stored.choices, (QList<std::pair<QString, int>>{{"MAX B", 1}}));
  auto again = Open();
  EXPECT_EQ(Column(*again, 5), (QStringList{"Update Controller", "Ignore"}));
}

TEST_F(CPViewDifferencesTest, ReadOnlyItemsAreMarkedAndToldOnce) {
  // Makes 371 read-only in place of 372, so that both handset rows fall under the rule. A pattern
  // that is not found would leave the rules unchanged without an error, so this text must match
  // the standard rules exactly.
  WriteRules(StandardRules().replace(QStringLiteral("[ReadOnlyItems]\n372,"),
                                     QStringLiteral("[ReadOnlyItems]\n371,")));
  WriteDataFiles(false);
  auto dialog = Open();
  QTreeWidget* list = Control<QTreeWidget>(*dialog, CPViewDifferences::kListId);
  ASSERT_EQ(list->topLevelItemCount(), 2);
  list->selectAll();
  Control<QRadioButton>(*dialog, CPViewDifferences::kChooseControllerId)->setChecked(true);
  dialog->OnSetUpdateSelection();
  EXPECT_EQ(Column(*dialog, 5), (QStringList{"Read Only", "Read Only"}));
  // Two rows were refused in one go, yet the message comes once for the whole selection and not
  // once per row.
  EXPECT_EQ(Ui().CountShown(kReadOnlyMarked), 1);
}

TEST_F(CPViewDifferencesTest, TheReportHoldsEveryTab) {
  WriteDataFiles(true);
  auto dialog = Open();
  // The junction tab is current while printing, which shows that the report does not depend on the
  // tab in view.
  dialog->ShowDifferences(1);
  const QString report = folder_.filePath(QStringLiteral("out.QTX"));
  // Takes the place of asking the user for a path: it receives the proposed name, here the QTX
  // data file, and returns another file so that the test knows where to look.
  dialog->SetReportPathFunction([&](const QString& proposed) -> std::optional<QString> {
    EXPECT_EQ(proposed, DataFile("QTX"));
    return report;
  });
  dialog->OnPrintToFile();
  const QByteArray once = FileBytes(report);
  const QByteArray heading = "Item  Mnemonic Jyx Data          Controller Data     Description\r\n\r\n";
  // Item 100 has neither mnemonic nor values in its row. The 3 characters of its number and 50
  // spaces put its description at offset 53, the same as in the heading. A tab without rows still
  // gets its title and heading.
  const QByteArray expected = QByteArray(29, ' ') + "Jyx View Differences Report\r\n\r\n" +
                              "\r\nJyx Handset Data\r\n\r\n" + heading +
                              "371   MAX B    2                  5                  Maximum green\r\n"
                              "371   MAX D    4                  9                  Maximum green\r\n" +
                              "\r\nJyx Junction Data\r\n\r\n" + heading + "100" + QByteArray(50, ' ') +
                              "Spare Translate ID\r\n" + "\r\nOther Data\r\n\r\n" + heading + "\r\n";
  // The report did not exist before this first print, so no answer had to be scripted for it.
  EXPECT_EQ(once, expected);
  // Yes appends, No overwrites.
  Ui().AnswerNext(kAppendOrOverwrite, kAnswerYes);
  dialog->OnPrintToFile();
  // Appending writes a complete second report, title included, behind the first.
  EXPECT_EQ(FileBytes(report), once + once);
  Ui().AnswerNext(kAppendOrOverwrite, kAnswerNo);
  dialog->OnPrintToFile();
  EXPECT_EQ(FileBytes(report), once);
}

// A configuration that does not load is never saved over its source.
TEST_F(CPViewDifferencesTest, UpdateJyxAfterAFailedLoadLeavesTheSource) {
  WriteDataFiles(false);
  auto dialog = Open();
  QTreeWidget* list = Control<QTreeWidget>(*dialog, CPViewDifferences::kListId);
  ASSERT_GE(list->topLevelItemCount(), 1);
  list->topLevelItem(0)->setSelected(true);
  Control<QRadioButton>(*dialog, CPViewDifferences::kChooseJyxId)->setChecked(true);
  dialog->OnSetUpdateSelection();
  // Drops the messages from opening and choosing, so the counts below belong to Update Jyx alone.
  Ui().ClearRecord();
  dialog->OnUpdateJyx();
  EXPECT_EQ(Ui().CountShown(kUpdateJyxFailed), 1);
  EXPECT_FALSE(Ui().WasShown(kNoUpdateJyxRows));
  // Comparing the bytes proves that no save took place, not even one that left a valid but empty
  // configuration.
  EXPECT_EQ(FileBytes(Source()), QByteArray("source"));
}

// The merge's document steps on a configuration of the test's own.
class DocumentForMerge : public MergeDocument {
 public:
  // Keeps a reference, so the document must outlive this object.
  explicit DocumentForMerge(CJyxDoc& doc) : doc_(doc) {}
  bool LoadSource(const QString& path) override {
    const int status = doc_.Load(path);
    // The caller learns just true or false and cannot tell a plain failed load from another
    // status. The source is therefore closed here for every status except 0 and kLoadFailed.
    if (status != 0 && status != kLoadFailed) doc_.CloseSource();
    return status == 0;
  }
  int SaveSourceAs(const QString& path) override { return doc_.SaveAs(path); }
  void CloseSource() override { doc_.CloseSource(); }

 private:
  CJyxDoc& doc_;
};

// Update Jyx tells whether every chosen row merged; what merged is saved either way.
TEST_F(CPViewDifferencesTest, UpdateJyxTellsWhetherEveryRowMerged) {
  struct Case {
    const char* name;
    bool stopped;  // a read-only row stops the merge after the call/cancel row
    int shown;
  };
  // Both cases merge the CCT 3 row. The second adds a read-only row behind it, so the merge stops
  // halfway and the partly done message is due.
  const Case cases[] = {{"every row", false, kUpdateJyxDone}, {"stopped", true, kUpdateJyxPartly}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CJyxDoc doc;
    // False is the good result here, unlike the Append calls below, which return true on success.
    ASSERT_FALSE(doc.CreateMandatoryObjects());
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(StructureChanger::AppendRealPhase());
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(StructureChanger::AppendStage());
    ASSERT_TRUE(StructureChanger::AppendStream());
    CDCallCancel::GetInstance();
    // Replaces the fixture's "source" text with a real configuration, so this time the merge can
    // load it.
    ASSERT_EQ(doc.SaveAs(Source()), 0);
    doc.CloseSource();
    DocumentForMerge steps(doc);
    // Install takes a plain pointer to a local object, so it is set back to null at the end of
    // each round, before that object is destroyed.
    MergeDocument::Install(&steps);
    auto dialog = Open();
    // The rows are a static list rather than part of the dialog. Clearing it after Open leaves
    // exactly the rows added below.
    CIItemDifference::DeleteAll();
    // A failed ASSERT inside this lambda leaves the lambda, not the test.
    const auto addRow = [](int index, int item, const char* mnemonic, const char* local,
                           const char* controller) {
      CIItemDifference* row = CIItemDifference::Add(CIItemDifference::kHandsetData, QString::number(item),
                                                    QString::fromLatin1(mnemonic), QString::fromLatin1(local),
                                                    QString::fromLatin1(controller), QStringLiteral("Title"),
                                                    index, 0, 0, 0, 0, 0);
      ASSERT_NE(row, nullptr);
      // Sets the code directly, in place of selecting the row and pressing the buttons.
      row->m_updateCode = CIItemDifference::kUpdateJyx;
    };
    // The controller's value 5 for CCT 3 must arrive in m_callDelay[3], which is checked after the
    // file is loaded again.
    addRow(0, 87, "CCT 3", "0", "5");
    // Index 1 places this row after the call/cancel row, so that one has already merged when the
    // merge stops.
    if (c.stopped) addRow(1, 352, "R 1", "8", "7");
    Ui().ClearRecord();
    dialog->OnUpdateJyx();
    EXPECT_EQ(Ui().CountShown(c.shown), 1);
    EXPECT_FALSE(Ui().WasShown(kUpdateJyxFailed));
    // Loading again from disk shows that the merged value was saved and not just held in memory,
    // in the stopped case too.
    ASSERT_EQ(doc.Load(Source()), 0);
    EXPECT_EQ(CDCallCancel::GetInstance()->m_callDelay[3], 5);
    doc.CloseSource();
    MergeDocument::Install(nullptr);
  }
}

// A report path that cannot be opened is told with the system's text and left as it was.
TEST_F(CPViewDifferencesTest, AReportPathThatCannotBeOpenedIsToldAndLeftAlone) {
  WriteDataFiles(false);
  auto dialog = Open();
  const QString report = folder_.filePath(QStringLiteral("taken.QTX"));
  ASSERT_TRUE(QDir().mkpath(report));  // a folder of that name
  dialog->SetReportPathFunction([&](const QString&) -> std::optional<QString> { return report; });
  // Appending and overwriting are both tried, since either answer must end in the same error.
  for (const int answer : {kAnswerYes, kAnswerNo}) {
    SCOPED_TRACE(answer);
    Ui().ClearRecord();
    Ui().AnswerNext(kAppendOrOverwrite, answer);
    dialog->OnPrintToFile();
    // The path exists, so the append or overwrite question comes first and the open error second;
    // back() is therefore the error.
    ASSERT_EQ(Ui().Messages().size(), 2u);
    EXPECT_EQ(Ui().Messages().back().caption, QStringLiteral("View Differences File (QTX) Open Error"));
    EXPECT_FALSE(Ui().Messages().back().text.isEmpty());
  }
  EXPECT_TRUE(QFileInfo(report).isDir());
  EXPECT_TRUE(QDir(report).isEmpty());
}

// Browse puts the chosen folder before the file name; a new name replaces the path's last part.
TEST_F(CPViewDifferencesTest, TheReportDialogBrowsesForAFolderAndFollowsTheName) {
  ViewDiffsSavetoFile dialog(QStringLiteral("/data/E1234.QTX"), QStringLiteral("E1234.QTX"));
  auto* browse = ::ControlId::Find<QPushButton>(&dialog, ViewDiffsSavetoFile::kBrowseId);
  auto* name = ::ControlId::Find<QLineEdit>(&dialog, ViewDiffsSavetoFile::kNameId);
  ASSERT_NE(browse, nullptr);
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(browse->text(), QStringLiteral("Browse..."));
  Ui().ChooseNextFolder(folder_.path());
  browse->click();
  EXPECT_EQ(dialog.Path(), folder_.path() + QStringLiteral("/E1234.QTX"));
  Ui().ChooseNextFolder(QStringLiteral("/"));  // a folder ending with its separator gets no second one
  browse->click();
  EXPECT_EQ(dialog.Path(), QStringLiteral("/E1234.QTX"));
  Ui().ChooseNextFolder(QString());  // cancelled: the path stays
  browse->click();
  EXPECT_EQ(dialog.Path(), QStringLiteral("/E1234.QTX"));
  name->setText(QStringLiteral("Report.QTX"));
  // Qt emits textEdited for typing but not for setText, so the signal is sent by hand to act as
  // the user's edit.
  emit name->textEdited(name->text());
  EXPECT_EQ(dialog.Path(), QStringLiteral("/Report.QTX"));
}

TEST_F(CPViewDifferencesTest, TheImageCheckGoesByWholeMinutes) {
  const auto setTime = [](const QString& path, const QDateTime& when) {
    // Setting a file time needs an open file, and ReadWrite keeps the content while it is open.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
  };
  const QDateTime minute(QDate(2026, 1, 5), QTime(10, 20, 0));
  struct Case {
    int sourceSeconds;
    bool rebuilt;
    // The image is always dated 10:20:01. A source at 10:20:59 is later but in the same minute, so
    // the image counts as current and the result is 1. At 10:21:00 a rebuild is due, giving 2 when
    // it succeeds and 0 when it fails. A source at 10:20:00 is older and gives 1 again.
    int result;
  } cases[] = {{59, true, 1}, {60, true, 2}, {60, false, 0}, {0, true, 1}};
  for (const Case& c : cases) {
    setTime(Image(), minute.addSecs(1));
    setTime(Source(), minute.addSecs(c.sourceSeconds));
    int rebuilds = 0;
    EXPECT_EQ(CPViewDifferences::CheckImageUpToDate(Image(), Source(),
                                                    [&](const QString&) {
                                                      ++rebuilds;
                                                      return c.rebuilt;
                                                    }),
              c.result)
        << c.sourceSeconds;
  }
  Ui().AnswerNext(kSourceNotFound, kAnswerOk);
  // With the source missing, the message is shown and the result is still 1. No rebuild function
  // is given, so this path has to manage without one.
  EXPECT_EQ(CPViewDifferences::CheckImageUpToDate(Image(), DataFile("none"), nullptr), 1);
  EXPECT_EQ(Ui().CountShown(kSourceNotFound), 1);
}

}  // namespace
