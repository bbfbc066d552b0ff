// View Differences and Update Controller as a new user meets them: the
// working folder the first run made from the installation beside the program,
// with its example rules file; the four-arm sample built with Compile > All;
// a simulated controller running the sample's image, which groups its
// handset timings as the example rules file says and keeps what Update
// Controller writes into it.
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTabBar>
#include <QTreeWidget>
#include <functional>

#include "ControllerCommandsTestSupport.h"
#include "app/PromIssue.h"
#include "forms/controls/GridContainer.h"
#include "forms/framework/ControlId.h"
#include "forms/framework/EditMode.h"
#include "forms/link/CPViewDifferences.h"
#include "forms/link/CSelectConfigDlg.h"
#include "forms/structure/PhaseIntergreenTimes.h"
#include "forms/structure/PhaseTimesMin.h"
#include "link/ControllerHandshake.h"
#include "link/ItemRecords.h"
#include "linksim/SimulatedRetrieveController.h"
#include "prom/ItemDifference.h"
#include "support/TestFiles.h"

namespace {

constexpr int kRefreshDone = 41900;
constexpr int kRefreshFailed = 41901;
constexpr int kUpdateDone = 41910;
constexpr int kPressLevel3 = 41918;
constexpr int kRulesOpenCaption = 42084;  // "Timings IDs File Open Error"

using Sim = SimulatedRetrieveController;

// A row of a tab as the list shows it: item, mnemonic, Jyx, Controller.
using ShownRow = std::vector<std::string>;

// The group of each timing item, as the second field of its line in the
// rules file names it: group item, then the items it carries.
QMap<int, QList<int>> GroupsOf(const QByteArray& rules) {
  QMap<int, QList<int>> groups;
  bool timingLines = false;
  for (const QByteArray& line : rules.split('\n')) {
    if (line.startsWith('[')) {
      timingLines = line.startsWith("[TimingItems]");
      continue;
    }
    const QList<QByteArray> fields = line.split(',');
    if (!timingLines || fields.size() < 6) continue;
    if (const int group = fields.at(1).trimmed().toInt(); group != 0)
      groups[group].append(fields.at(0).trimmed().toInt());
  }
  return groups;
}

}  // namespace

class ViewDifferencesFirstStepsTest : public LinkCommandsTest<SimulatedRetrieveController> {
 protected:
  void SetUp() override {
    LinkCommandsTest::SetUp();
    CPSerialPort::SetModemLineWatcher(
        [this](const SerialLineSettings& settings) { simulator_.WatchLines(settings); });
    ControllerHandshake::Waits waits;
    waits.pauseAfterSlashMs = 20;
    waits.promptTimeoutMs = 300;
    waits.pauseBetweenAttemptsMs = 10;
    waits.bannerLineTimeoutMs = 20;
    ControllerHandshake::SetWaits(waits);
    CPProgController::SetHandsetWindow([](CPSerialPort*) {});
    // The engineer types the level-2 access command when Update Controller asks.
    CPProgController::SetTextEntryDialog([](QString& text) {
      text = QStringLiteral("QTA=615");
      return true;
    });

    // A new user: no working folder chosen, none made yet. The first run
    // makes it from the installation's files beside the program.
    QSettings profile(QStringLiteral("Veltrix plc"), QStringLiteral("Jyx Vorn"));
    previousWorkingSetting_ = profile.value(QStringLiteral("ToolOptions2/WorkingPath"));
    profile.remove(QStringLiteral("ToolOptions2/WorkingPath"));
    CDToolOptions firstRun(QStringLiteral(JV_PROGRAM_FOLDER));
    ASSERT_FALSE(firstRun.GetWorkingPath().isEmpty());
    QDir(firstRun.GetWorkingPath()).removeRecursively();
    firstRun.Load();
    firstRunWorking_ = firstRun.GetWorkingPath();
    ASSERT_TRUE(QFileInfo(firstRunWorking_).isDir());
    CDToolOptions::GetInstance()->SetWorkingPath(firstRunWorking_);

    for (const char* name : {"FourArmJunction", "PelicanCrossing"})
      ASSERT_TRUE(QFile::copy(QDir(ExamplesFolder()).filePath(QLatin1String(name) + QStringLiteral(".QSD")),
                              DataFile(QLatin1String(name) + QStringLiteral(".QSD"))));
    Ui().ClearRecord();
  }
  void TearDown() override {
    ControllerCommands::SetSelectConfigRunner({});
    ControllerCommands::SetDifferencesRunner({});
    CPProgController::SetTextEntryDialog(nullptr);
    ControllerHandshake::SetWaits({});
    CPSerialPort::SetModemLineWatcher(nullptr);
    CIItemDifference::DeleteAll();
    LinkCommandsTest::TearDown();
    QDir(firstRunWorking_).removeRecursively();
    QSettings profile(QStringLiteral("Veltrix plc"), QStringLiteral("Jyx Vorn"));
    if (previousWorkingSetting_.isValid())
      profile.setValue(QStringLiteral("ToolOptions2/WorkingPath"), previousWorkingSetting_);
    else
      profile.remove(QStringLiteral("ToolOptions2/WorkingPath"));
  }

  QString Sample() const { return DataFile(sample_ + QStringLiteral(".QSD")); }
  QString Image() const { return DataFile(sample_ + QStringLiteral(".QBN")); }
  QString Rules() const { return firstRunWorking_ + QStringLiteral("TimingsIDs.txt"); }
  // The records of one item of the image as Compile > All left it.
  QByteArray ImageRecords(int item) const { return Sim::ItemsOfImage(ReadFile(Image()).mid(8)).value(item); }

  // Compile > All on the sample, open for editing, then closed.
  void CompileAll() {
    ASSERT_EQ(frame_->FrameMode(), 1);
    Ui().AnswerNext(kAskOptimise, kAnswerNo);
    Run(CommandId::kCompileAll);
    ASSERT_TRUE(QFile::exists(Image()));
    commands_->OnFileEditClose();
    ASSERT_EQ(frame_->FrameMode(), 0);
    Ui().ClearRecord();
  }

  // The controller runs the sample's image as it was built last.
  void LoadTheImageIntoTheController() {
    simulator_.SetItemRecords(Sim::ItemsOfImage(ReadFile(Image()).mid(8)));
    simulator_.SetGroups(GroupsOf(ReadFile(Rules())));
    simulator_.KeepWrittenItems(true);
    simulator_.SetReply("PIC", "PIC:KX512 ISS25");
    simulator_.SetReply("CIC", "CIC:" + PromIdentity(Image()).toLatin1());
  }

  // Controller > View Differences on the sample, with the window's steps.
  void ViewDifferences(const std::function<void(CPViewDifferences&)>& steps) {
    ControllerCommands::SetSelectConfigRunner([this](CSelectConfigDlg& dialog) {
      auto* list = FindControl<QListWidget>(dialog, CSelectConfigDlg::kListId);
      ASSERT_NE(list, nullptr);
      const QList<QListWidgetItem*> items = list->findItems(sample_ + u'.', Qt::MatchStartsWith);
      ASSERT_EQ(items.size(), 1);
      items.front()->setSelected(true);
      FindControl<QPushButton>(dialog, CSelectConfigDlg::kSelectId)->click();
    });
    bool shown = false;
    ControllerCommands::SetDifferencesRunner([&](CPViewDifferences& dialog) {
      shown = true;
      dialog.Initialise();
      steps(dialog);
      dialog.reject();
    });
    Run(CommandId::kViewDifferences);
    EXPECT_TRUE(shown);
  }

  template <typename T>
  static T& Control(CPViewDifferences& dialog, int id) {
    T* control = ::ControlId::Find<T>(&dialog, id);
    if (!control) throw std::runtime_error("no control " + std::to_string(id));
    return *control;
  }
  static void Click(CPViewDifferences& dialog, int id) {
    QPushButton& button = Control<QPushButton>(dialog, id);
    ASSERT_TRUE(button.isEnabled()) << id;
    button.click();
  }
  // The tab titles and, tab by tab, the rows the list shows.
  static QStringList Titles(CPViewDifferences& dialog) {
    QTabBar& tabs = Control<QTabBar>(dialog, CPViewDifferences::kTabsId);
    QStringList titles;
    for (int i = 0; i < tabs.count(); ++i) titles.append(tabs.tabText(i));
    return titles;
  }
  static std::vector<ShownRow> RowsOfTab(CPViewDifferences& dialog, int tab) {
    Control<QTabBar>(dialog, CPViewDifferences::kTabsId).setCurrentIndex(tab);
    QTreeWidget& list = Control<QTreeWidget>(dialog, CPViewDifferences::kListId);
    std::vector<ShownRow> rows;
    for (int i = 0; i < list.topLevelItemCount(); ++i) {
      ShownRow row;
      for (int column : {0, 1, 2, 3}) row.push_back(list.topLevelItem(i)->text(column).toStdString());
      rows.push_back(row);
    }
    return rows;
  }
  static const inline QStringList kNoDifferences = {"Jyx Handset Data (0)", "Jyx Junction Data (0)",
                                                    "Other Data (0)"};

  // A Refresh of the sample's comparison: the messages and the tab titles it leaves.
  void RefreshShowsNoDifferences() {
    ViewDifferences([&](CPViewDifferences& dialog) {
      Ui().ClearRecord();
      Click(dialog, CPViewDifferences::kRefreshId);
      EXPECT_EQ(Shown(), std::vector<int>{kRefreshDone});
      EXPECT_EQ(Titles(dialog), kNoDifferences);
    });
  }

  QString sample_ = QStringLiteral("FourArmJunction");
  QString firstRunWorking_;
  QVariant previousWorkingSetting_;
};

// The first run put the example rules file beside the example defaults files.
TEST_F(ViewDifferencesFirstStepsTest, TheFirstRunPutsTheExampleRulesFileIntoTheWorkingFolder) {
  EXPECT_EQ(ReadFile(Rules()), ReadFile(QDir(ExamplesFolder()).filePath(QStringLiteral("TimingsIDs.txt"))));
  EXPECT_TRUE(ReadFile(Rules()).startsWith("; TimingsIDs.txt - an EXAMPLE rules file"));
}

// The sample as built runs in the controller: no differences. Two timings
// changed on their screens and built again: exactly those two, with both
// values; Update Controller writes them and the Refresh after it finds none.
TEST_F(ViewDifferencesFirstStepsTest, TwoTimingsChangedOnTheScreensAreListedWrittenAndThenGone) {
  Open(Sample());
  CompileAll();
  LoadTheImageIntoTheController();
  RefreshShowsNoDifferences();
  ASSERT_FALSE(HasFailure());

  // North's minimum green from 7 to 8 seconds; the intergreen from North to
  // East from 5 to 6 seconds.
  Open(Sample());
  g_pEditMode->GotoScreen(CVPhaseTimesMin::kFormType);
  auto* times = dynamic_cast<CVPhaseTimesMin*>(g_pEditMode->GetForm());
  ASSERT_NE(times, nullptr);
  auto* minGreen = qobject_cast<QLineEdit*>(times->Control(CVPhaseTimesMin::MinGreenId(0)));
  ASSERT_EQ(minGreen->text(), QStringLiteral("7"));
  minGreen->setText(QStringLiteral("8"));
  g_pEditMode->GotoScreen(CVPhaseIntergreenTimes::kFormType);
  auto* intergreens = dynamic_cast<CVPhaseIntergreenTimes*>(g_pEditMode->GetForm());
  ASSERT_NE(intergreens, nullptr);
  CVGridContainer& grid = *intergreens->m_pGrid;
  constexpr int kNorth = 0;
  constexpr int kEast = 2;
  grid.OnLButtonUp(grid.CellWindowRect(kEast + 1, kNorth + 1).center(), false);
  ASSERT_NE(grid.m_pCurrentCell, nullptr);
  ASSERT_NE(grid.m_pCurrentCell->Editor(), nullptr);
  ASSERT_EQ(grid.m_pCurrentCell->Editor()->text(), QStringLiteral("5"));
  grid.m_pCurrentCell->Editor()->setText(QStringLiteral("6"));
  ASSERT_EQ(commands_->OnFileSave(), 1);
  CompileAll();

  ViewDifferences([&](CPViewDifferences& dialog) {
    Ui().ClearRecord();
    Click(dialog, CPViewDifferences::kRefreshId);
    EXPECT_EQ(Shown(), std::vector<int>{kRefreshDone});
    EXPECT_EQ(Titles(dialog),
              (QStringList{"Jyx Handset Data (2)", "Jyx Junction Data (0)", "Other Data (0)"}));
    EXPECT_EQ(RowsOfTab(dialog, 0),
              (std::vector<ShownRow>{{"41", "MIN A", "8", "7"}, {"418", "IGN A C", "6", "5"}}));

    // Both chosen to update the controller: it is written those two items,
    // one write for each of their groups, and then holds the new values.
    Control<QTreeWidget>(dialog, CPViewDifferences::kListId).selectAll();
    Control<QRadioButton>(dialog, CPViewDifferences::kChooseControllerId).setChecked(true);
    Click(dialog, CPViewDifferences::kSetSelectionId);
    Ui().ClearRecord();
    simulator_.ClearWrites();
    Click(dialog, CPViewDifferences::kUpdateControllerId);
    EXPECT_TRUE(Ui().WasShown(kUpdateDone));
    QList<QByteArray> written;
    for (const QByteArray& write : simulator_.Writes()) {
      if (write.size() >= 14 && ReadWord(write, 5) == 871) written.append(write.mid(12, write.size() - 14));
    }
    EXPECT_EQ(written, (QList<QByteArray>{ImageRecords(41), ImageRecords(418)}));
    EXPECT_EQ(simulator_.ItemRecords(41), ImageRecords(41));
    EXPECT_EQ(simulator_.ItemRecords(418), ImageRecords(418));
    // The Refresh that follows the update lists nothing, nor does another.
    EXPECT_EQ(Ui().CountShown(kRefreshDone), 1);
    EXPECT_EQ(Titles(dialog), kNoDifferences);
    Ui().ClearRecord();
    Click(dialog, CPViewDifferences::kRefreshId);
    EXPECT_EQ(Shown(), std::vector<int>{kRefreshDone});
    EXPECT_EQ(Titles(dialog), kNoDifferences);
  });
  EXPECT_EQ(frame_->FrameMode(), 0);
}

// The stand-alone crossing as built runs in the controller with no difference either.
TEST_F(ViewDifferencesFirstStepsTest, ThePelicanSampleAsBuiltShowsNoDifferences) {
  sample_ = QStringLiteral("PelicanCrossing");
  Open(Sample());
  CompileAll();
  LoadTheImageIntoTheController();
  RefreshShowsNoDifferences();
}

// Without the rules file neither the comparison nor a Refresh can run: the
// message names the file and its folder, and the controller is not spoken to.
TEST_F(ViewDifferencesFirstStepsTest, WithoutTheRulesFileTheMessageNamesItAndTheControllerIsLeftAsItWas) {
  Open(Sample());
  CompileAll();
  LoadTheImageIntoTheController();
  ASSERT_TRUE(QFile::remove(Rules()));
  const QByteArray held = simulator_.ItemRecords(41);

  ViewDifferences([&](CPViewDifferences& dialog) {
    for (const bool refresh : {false, true}) {
      SCOPED_TRACE(refresh ? "Refresh" : "the window opened");
      if (refresh) {
        Ui().ClearRecord();
        Click(dialog, CPViewDifferences::kRefreshId);
        EXPECT_TRUE(Ui().WasShown(kRefreshFailed));
      }
      ASSERT_FALSE(Ui().Messages().empty());
      const MessageRequest& message = Ui().Messages().front();
      EXPECT_EQ(message.caption.toStdString(), LoadText(kRulesOpenCaption).toStdString());
      EXPECT_EQ(message.text.toStdString(),
                (Rules() + QStringLiteral(": No such file or folder")).toStdString());
      EXPECT_EQ(Titles(dialog), kNoDifferences);
    }
  });
  EXPECT_TRUE(simulator_.Received().isEmpty()) << simulator_.Received().toStdString();
  EXPECT_TRUE(simulator_.Writes().isEmpty());
  EXPECT_EQ(simulator_.ItemRecords(41), held);
}

// A site whose name holds dots, end to end: a Refresh stores the controller's
// data under the site's whole name, and View Differences opened again, away
// from the controller, lists what that Refresh found (the image as long as the
// controller's items needed no default record of it) and writes it.
TEST_F(ViewDifferencesFirstStepsTest, ADottedSiteListsItsDifferencesAgainWhenOpenedAgainAndUpdatesFromThem) {
  sample_ = QStringLiteral("St. Johns Rd");
  ASSERT_TRUE(QFile::copy(DataFile(QStringLiteral("FourArmJunction.QSD")), Sample()));
  Open(Sample());
  CompileAll();
  LoadTheImageIntoTheController();
  Open(Sample());
  g_pEditMode->GotoScreen(CVPhaseTimesMin::kFormType);
  auto* times = dynamic_cast<CVPhaseTimesMin*>(g_pEditMode->GetForm());
  ASSERT_NE(times, nullptr);
  qobject_cast<QLineEdit*>(times->Control(CVPhaseTimesMin::MinGreenId(0)))->setText(QStringLiteral("8"));
  ASSERT_EQ(commands_->OnFileSave(), 1);
  CompileAll();
  const std::vector<ShownRow> changed{{"41", "MIN A", "8", "7"}};

  ViewDifferences([&](CPViewDifferences& dialog) {
    Ui().ClearRecord();
    Click(dialog, CPViewDifferences::kRefreshId);
    EXPECT_EQ(Shown(), std::vector<int>{kRefreshDone});
    EXPECT_EQ(RowsOfTab(dialog, 0), changed);
  });
  QStringList files = QDir(DataFile(QString())).entryList({QStringLiteral("St*")}, QDir::Files, QDir::Name);
  EXPECT_EQ(files,
            (QStringList{"St. Johns Rd.QBN", "St. Johns Rd.QBR", "St. Johns Rd.QDD", "St. Johns Rd.QIN",
                         "St. Johns Rd.QJD", "St. Johns Rd.QSD", "St. Johns Rd.QTD", "St. Johns Rd.QUD"}));

  Ui().ClearRecord();
  ViewDifferences([&](CPViewDifferences& dialog) {
    EXPECT_EQ(Shown(), std::vector<int>{});
    EXPECT_EQ(RowsOfTab(dialog, 0), changed);
    Control<QTreeWidget>(dialog, CPViewDifferences::kListId).selectAll();
    Control<QRadioButton>(dialog, CPViewDifferences::kChooseControllerId).setChecked(true);
    Click(dialog, CPViewDifferences::kSetSelectionId);
    Ui().ClearRecord();
    Click(dialog, CPViewDifferences::kUpdateControllerId);
    // The level-3 button asked for, the update done, the Refresh after it.
    EXPECT_EQ(Shown(), (std::vector<int>{kPressLevel3, kUpdateDone, kRefreshDone}));
    EXPECT_EQ(Titles(dialog), kNoDifferences);
  });
  EXPECT_EQ(simulator_.ItemRecords(41), ImageRecords(41));
}
