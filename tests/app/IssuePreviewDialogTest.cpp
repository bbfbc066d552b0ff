/*
 * Exercises the file dialog that shows a configuration's issue before it is opened. The first test
 * drives the dialog directly, the second replaces the open chooser to see when File > Open calls
 * it, and the third runs the installed dialog modally and inspects it from a timer. The fixture
 * supplies the sample files and removes the chooser again after each test.
 */
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>
#include <QUrl>

#include "FileCommandsTestSupport.h"
#include "app/IssuePreviewDialog.h"
#include "forms/framework/ControlId.h"
#include "foundation/UserFolders.h"

TEST_F(FileCommandsTest, OpenDialogPreviewShowsTheSelectedFilesIssueAndClearsOnNewSelection) {
  IssuePreviewDialog dialog(nullptr, QStringLiteral("Select Existing Site Source Data"), folder_.path(),
                            FileFilters::ToDialogFilter(FileFilters::GetOpenFilter() + QLatin1Char('|')));
  dialog.selectFile(Junction());
  // The selection may take effect only once events have run, so it is polled for up to two
  // seconds. value(0) gives an empty string while nothing is selected, where indexing would be out
  // of range.
  ASSERT_TRUE(WaitFor([&] { return dialog.selectedFiles().value(0) == Junction(); }, 2000));
  dialog.OnPreview();
  EXPECT_EQ(dialog.ConfigurationIssueText(), QStringLiteral("1.0.1"));
  EXPECT_EQ(dialog.PromIssueText(), QString()) << "no image beside the source: an empty EM number";
  // Emitting the signal by hand stands in for the user moving to another file. Both texts must go,
  // or the first file's issue would appear to belong to the second.
  emit dialog.currentChanged(PathOf(QStringLiteral("PelicanCrossing.QSD")));
  EXPECT_TRUE(dialog.ConfigurationIssueText().isEmpty());
  EXPECT_TRUE(dialog.PromIssueText().isEmpty());
}

TEST_F(FileCommandsTest, OpenUsesThePreviewDialogOnlyWhileThePreviewIsOn) {
  int previews = 0;
  // Returning an empty path acts as a cancelled choice, so the count is the only trace a call
  // leaves.
  FileCommands::SetOpenChooser([&](const QString&, const QString&, const QString&) {
    ++previews;
    return QString();
  });
  ASSERT_EQ(frame_->IssuePreviewSwitch(), 1);
  ASSERT_TRUE(frame_->RunCommandId(CommandId::kFileOpen));
  EXPECT_EQ(previews, 1);
  // This turns the preview off. The next open goes to the scripted file dialog, which is answered
  // with no file, and the count stays at 1.
  frame_->OnPreviewIssue();
  Ui().ChooseNextFiles({});
  ASSERT_TRUE(frame_->RunCommandId(CommandId::kFileOpen));
  EXPECT_EQ(previews, 1);
  EXPECT_EQ(frame_->FrameMode(), 0);
}

// File > Open as the program has it: the preview dialog that the program
// installs, with the side bar and the file list of every other file dialog.
TEST_F(FileCommandsTest, TheOpenDialogListsTheProgramsFoldersAndShowsItsColumnsWhole) {
  QTemporaryDir working;
  ASSERT_TRUE(working.isValid());
  const QString samples = UserFolders::Samples();
  ASSERT_TRUE(QDir().mkpath(samples));
  CDToolOptions& options = *CDToolOptions::GetInstance();
  const QString previousData = options.GetDataPath();
  const QString previousWorking = options.GetWorkingPath();
  options.SetDataPath(folder_.path() + QLatin1Char('/'));
  options.SetWorkingPath(working.path() + QLatin1Char('/'));
  // The long name puts pressure on the column widths: the name column must not push size, type and
  // date out of view.
  ASSERT_TRUE(QFile::copy(Junction(), PathOf(QStringLiteral("A long junction name at the north end.QSD"))));
  IssuePreviewDialog::InstallAsOpenChooser(frame_.get());
  ASSERT_EQ(frame_->IssuePreviewSwitch(), 1);

  bool shown = false;
  QStringList places;
  QString startedIn;
  QStringList cut;
  // Queued before the command runs, because the command does not return until the dialog closes.
  // The check therefore runs inside the dialog's own event loop, and the locals it captures by
  // reference are still alive.
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<IssuePreviewDialog*>(QApplication::activeModalWidget());
    if (!dialog) {
      WaitFor([&] { return (dialog = qobject_cast<IssuePreviewDialog*>(QApplication::activeModalWidget())); },
              5000);
    }
    // Leaving here keeps shown false, which the assertion after the command reports.
    if (!dialog) return;
    shown = true;
    for (const QUrl& place : dialog->sidebarUrls()) places << place.toLocalFile();
    startedIn = dialog->directory().absolutePath();
    auto* list = dialog->findChild<QTreeView*>();
    if (list) {
      // The folder read and the columns fitted to what it holds.
      WaitFor([&] { return list->model()->rowCount(list->rootIndex()) >= 3; }, 3000);
      // Lets pending layout work finish before the widths are measured.
      QApplication::processEvents();
      const QHeaderView* header = list->header();
      const QAbstractItemModel* model = list->model();
      for (int column = 0; column < std::min(4, header->count()); ++column) {
        // A column starting at 300 and 120 wide ends at 420, so it counts as out of sight in a
        // viewport 400 wide.
        if (header->isSectionHidden(column) ||
            header->sectionViewportPosition(column) + header->sectionSize(column) > list->viewport()->width())
          cut << QStringLiteral("column %1 out of sight").arg(column);
        if (column == 0) continue;  // the names may be long: the size, type and date must be whole
        for (int row = 0; row < model->rowCount(list->rootIndex()); ++row) {
          const QString text = model->index(row, column, list->rootIndex()).data().toString();
          if (header->sectionSize(column) < list->fontMetrics().horizontalAdvance(text)) cut << text;
        }
      }
    } else {
      cut << QStringLiteral("no file list");
    }
    // Closing the dialog lets the blocked command return, with nothing opened.
    dialog->reject();
  });
  ASSERT_TRUE(frame_->RunCommandId(CommandId::kFileOpen));
  options.SetDataPath(previousData);
  options.SetWorkingPath(previousWorking);
  ASSERT_TRUE(shown) << "File > Open showed no issue preview";
  EXPECT_EQ(frame_->FrameMode(), 0) << "cancelled";
  EXPECT_EQ(startedIn, QDir(folder_.path()).absolutePath());
  // Home, then the data folder, the samples beside it and the working folder.
  const QStringList wanted{QDir::homePath(), QDir::cleanPath(folder_.path()), QDir::cleanPath(samples),
                           QDir::cleanPath(working.path())};
  for (const QString& folder : wanted)
    EXPECT_TRUE(places.contains(folder))
        << folder.toStdString() << " not in " << places.join(QStringLiteral(", ")).toStdString();
  // indexOf gives -1 for a missing folder, which would pass as the smaller side, so these order
  // checks rely on the contains checks above.
  EXPECT_LT(places.indexOf(wanted[1]), places.indexOf(wanted[2]));
  EXPECT_LT(places.indexOf(wanted[2]), places.indexOf(wanted[3]));
  EXPECT_TRUE(cut.isEmpty()) << "cut: " << cut.join(QStringLiteral(" | ")).toStdString();
}
