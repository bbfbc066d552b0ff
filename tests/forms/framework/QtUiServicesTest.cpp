#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <QUrl>
#include <functional>

#include "forms/dialogs/ProgressDlg.h"
#include "forms/framework/ControlId.h"
#include "forms/framework/QtUiServices.h"
#include "foundation/ToolOptions.h"
#include "foundation/UserFolders.h"
#include "support/TestFiles.h"

// The Qt side of the user-interface services: where its boxes and dialogs open.
namespace {

// Runs check on the first top-level window of type W once the event loop shows
// it, then closes it; fails when none shows within a few seconds.
template <typename W>
void WhenShown(const std::function<void(W&)>& check) {
  auto* poll = new QTimer;
  auto* tries = new int(0);
  QObject::connect(poll, &QTimer::timeout, poll, [poll, tries, check] {
    for (QWidget* window : QApplication::topLevelWidgets()) {
      auto* wanted = qobject_cast<W*>(window);
      if (!wanted || !wanted->isVisible()) continue;
      QApplication::processEvents();
      check(*wanted);
      wanted->reject();
      poll->deleteLater();
      delete tries;
      return;
    }
    if (++*tries > 300) {
      ADD_FAILURE() << "the window never showed";
      poll->deleteLater();
      delete tries;
    }
  });
  poll->start(10);
}

class QtUiServicesTest : public ::testing::Test {
 protected:
  void SetUp() override { services_.SetMainWindow(&main_); }
  QMainWindow main_;
  QtUiServices services_;
};

TEST_F(QtUiServicesTest, AMessageBelongsToTheModalDialogThatRaisedIt) {
  main_.show();
  QDialog sheet(&main_);  // e.g. the options sheet warning about its port
  sheet.setModal(true);
  sheet.show();
  if (QApplication::activeModalWidget() != &sheet) GTEST_SKIP() << "no modal window on this platform";
  QWidget* owner = nullptr;
  WhenShown<QMessageBox>([&owner](QMessageBox& box) { owner = box.parentWidget(); });
  MessageRequest request;
  request.text = QStringLiteral("Warning");
  services_.ShowMessage(request);
  EXPECT_EQ(owner, &sheet) << "the box stays above the sheet, which stays above the main window";
  sheet.hide();

  WhenShown<QMessageBox>([&owner](QMessageBox& box) { owner = box.parentWidget(); });
  services_.ShowMessage(request);
  EXPECT_EQ(owner, &main_);
}

TEST_F(QtUiServicesTest, AProgressWindowCanHideItsCancelButton) {
  auto cancelShown = [] {
    for (QWidget* window : QApplication::topLevelWidgets()) {
      auto* dialog = qobject_cast<CProgressDlg*>(window);
      if (dialog && dialog->isVisible())
        return ControlId::Find<QPushButton>(dialog, CProgressDlg::kCancelId)->isVisible();
    }
    ADD_FAILURE() << "no progress window";
    return false;
  };
  main_.show();
  std::unique_ptr<ProgressWindow> progress = services_.OpenProgress(QStringLiteral("Copying"));
  ASSERT_TRUE(progress);
  EXPECT_TRUE(cancelShown());
  progress->HideCancel();
  EXPECT_FALSE(cancelShown());
  EXPECT_FALSE(progress->IsCancelled());
}

TEST_F(QtUiServicesTest, TheFileListShowsItsSizeTypeAndDateColumnsWhole) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  for (const char* name : {"A long junction name at the north end.QSD", "B.QSD", "C.QZP"}) {
    QFile file(folder.filePath(QString::fromLatin1(name)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[ConfigCrc]\r\n**EOO\r\n");
  }
  bool checked = false;
  WhenShown<QFileDialog>([&checked](QFileDialog& dialog) {
    auto* list = dialog.findChild<QTreeView*>();
    if (!list) return;  // a desktop's own dialog
    // Let the folder be read and the columns fitted.
    for (int i = 0; i < 50 && list->model()->rowCount(list->rootIndex()) < 3; ++i) {
      QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    QApplication::processEvents();
    const QHeaderView* header = list->header();
    ASSERT_GE(header->count(), 4);
    for (int column = 0; column < 4; ++column) {
      EXPECT_FALSE(header->isSectionHidden(column)) << column;
      EXPECT_LE(header->sectionViewportPosition(column) + header->sectionSize(column),
                list->viewport()->width())
          << "column " << column << " runs past the list";
    }
    const QAbstractItemModel* model = list->model();
    for (int column = 1; column < 4; ++column) {  // size, type and date: every entry whole
      for (int row = 0; row < model->rowCount(list->rootIndex()); ++row) {
        const QString text = model->index(row, column, list->rootIndex()).data().toString();
        EXPECT_GE(header->sectionSize(column), list->fontMetrics().horizontalAdvance(text))
            << "column " << column << " cuts \"" << text.toStdString() << '"';
      }
    }
    checked = true;
  });
  FileDialogRequest request;
  request.title = QStringLiteral("Archive");
  request.folder = folder.path();
  request.filter = QStringLiteral("Configurations (*.QSD *.QZP)");
  request.multiple = true;
  EXPECT_TRUE(services_.ChooseFiles(request).isEmpty()) << "cancelled";
  EXPECT_TRUE(checked);
}

// File > Open starts in the data folder; its side bar leads to the samples
// the run command keeps and to the working folder as well, without typing a path.
TEST_F(QtUiServicesTest, TheFileDialogsSideBarListsTheDataSamplesAndWorkingFolders) {
  QTemporaryDir data;
  QTemporaryDir working;
  ASSERT_TRUE(data.isValid() && working.isValid());
  const QString samples = UserFolders::Samples();
  ASSERT_FALSE(samples.isEmpty());
  const bool samplesWereThere = QFileInfo(samples).isDir();
  ASSERT_TRUE(QDir().mkpath(samples));
  CDToolOptions& options = *CDToolOptions::GetInstance();
  const QString previousData = options.GetDataPath();
  const QString previousWorking = options.GetWorkingPath();
  options.SetDataPath(data.path() + QLatin1Char('/'));
  options.SetWorkingPath(working.path() + QLatin1Char('/'));

  for (bool save : {false, true}) {
    SCOPED_TRACE(save ? "save" : "open");
    QList<QUrl> places;
    QString startedIn;
    bool shown = false;
    WhenShown<QFileDialog>([&](QFileDialog& dialog) {
      places = dialog.sidebarUrls();
      startedIn = dialog.directory().absolutePath();
      shown = true;
    });
    FileDialogRequest request;
    request.save = save;
    request.title = QStringLiteral("Select Existing Site Source Data");
    request.folder = data.path();
    request.filter = QStringLiteral("Site Source Data (*.QSD)");
    EXPECT_TRUE(services_.ChooseFiles(request).isEmpty()) << "cancelled";
    ASSERT_TRUE(shown);
    EXPECT_EQ(startedIn, QDir(data.path()).absolutePath());
    QStringList folders;
    for (const QUrl& place : places) folders << place.toLocalFile();
    const QStringList wanted{QDir::homePath(), data.path(), samples, working.path()};
    for (const QString& folder : wanted)
      EXPECT_TRUE(folders.contains(QDir::cleanPath(folder)))
          << folder.toStdString() << " not in " << folders.join(QStringLiteral(", ")).toStdString();
    // Data folder, then samples beside it, then the working folder; each once.
    EXPECT_EQ(folders.indexOf(data.path()) + 1, folders.indexOf(samples));
    EXPECT_EQ(folders.indexOf(samples) + 1, folders.indexOf(working.path()));
    EXPECT_EQ(folders.count(working.path()), 1);
  }

  // A samples folder the run command has not made is no place to go.
  if (!samplesWereThere) {
    ASSERT_TRUE(QDir(samples).removeRecursively());
    QStringList folders;
    WhenShown<QFileDialog>([&](QFileDialog& dialog) {
      for (const QUrl& place : dialog.sidebarUrls()) folders << place.toLocalFile();
    });
    FileDialogRequest request;
    request.folder = data.path();
    services_.ChooseFiles(request);
    EXPECT_FALSE(folders.contains(samples));
    EXPECT_TRUE(folders.contains(data.path()));
  }
  options.SetDataPath(previousData);
  options.SetWorkingPath(previousWorking);
}

// A save dialog given the configuration's extension saves the name typed with
// it unless the name is already one of the chosen type: Qt alone would add it
// only to names without a ".", and "St. Johns Rd" would lose its ".QSD".
TEST_F(QtUiServicesTest, ASavedNameGetsTheExtensionOfItsTypeWhateverDotsItHolds) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  struct Case {
    const char* typed;
    bool allFiles;  // the type "All Files" chosen
    const char* saved;
  } cases[] = {
      {"St. Johns Rd", false, "St. Johns Rd.QSD"},
      {"a.b.c", false, "a.b.c.QSD"},
      {"plain", false, "plain.QSD"},
      {"x.qsd", false, "x.qsd"},
      {"a.b.c.QSD", false, "a.b.c.QSD"},
      {"notes.txt", true, "notes.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    bool typed = false;
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [&, poll] {
      for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QFileDialog*>(window);
        if (!dialog || !dialog->isVisible()) continue;
        poll->deleteLater();
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!edit) {
          dialog->reject();
          return;
        }
        if (c.allFiles) dialog->selectNameFilter(QStringLiteral("All Files (*)"));
        edit->setFocus();
        edit->setText(QString::fromUtf8(c.typed));
        typed = true;
        // The Save button, as the engineer presses it.
        auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        QPushButton* save = buttons ? buttons->button(QDialogButtonBox::Save) : nullptr;
        if (save && save->isEnabled())
          save->click();
        else
          dialog->reject();
        return;
      }
    });
    poll->start(10);
    FileDialogRequest request;
    request.save = true;
    request.folder = folder.path();
    request.filter = QStringLiteral("Source Data Files (*.QSD *.qsd);;All Files (*)");
    request.defaultSuffix = QStringLiteral("QSD");
    const QStringList chosen = services_.ChooseFiles(request);
    ASSERT_TRUE(typed) << "no file name to type into";
    EXPECT_EQ(chosen, QStringList{folder.filePath(QString::fromUtf8(c.saved))});
  }
}

// The side bar of the Open, Save As and New dialogs shows each place's name
// whole, with no scrolling sideways, however long the name of a folder.
TEST_F(QtUiServicesTest, TheFileDialogsSideBarShowsEveryNameWhole) {
  QTemporaryDir top;
  ASSERT_TRUE(top.isValid());
  const QString data = top.filePath(QStringLiteral("Configurations of the County Council"));
  const QString working = top.filePath(QStringLiteral("Working"));
  ASSERT_TRUE(QDir().mkpath(data) && QDir().mkpath(working));
  const QString samples = UserFolders::Samples();
  const bool samplesWereThere = QFileInfo(samples).isDir();
  ASSERT_TRUE(QDir().mkpath(samples));
  CDToolOptions& options = *CDToolOptions::GetInstance();
  const QString previousData = options.GetDataPath();
  const QString previousWorking = options.GetWorkingPath();
  options.SetDataPath(data + QLatin1Char('/'));
  options.SetWorkingPath(working + QLatin1Char('/'));

  for (bool save : {false, true}) {
    SCOPED_TRACE(save ? "save" : "open");
    int entries = 0;
    WhenShown<QFileDialog>([&entries](QFileDialog& dialog) {
      auto* sidebar = dialog.findChild<QListView*>(QStringLiteral("sidebar"));
      if (!sidebar) return;  // a desktop's own dialog
      QApplication::processEvents();
      const QAbstractItemModel* model = sidebar->model();
      entries = model->rowCount();
      for (int row = 0; row < entries; ++row) {
        const QModelIndex place = model->index(row, 0);
        EXPECT_LE(sidebar->sizeHintForIndex(place).width(), sidebar->viewport()->width())
            << "\"" << place.data().toString().toStdString() << "\" is cut";
      }
      EXPECT_FALSE(sidebar->horizontalScrollBar()->isVisible());
      EXPECT_EQ(sidebar->horizontalScrollBar()->maximum(), 0);
      if (const QString path = ScreenshotPath(QStringLiteral("FileDialogSideBar.png")); !path.isEmpty()) {
        EXPECT_TRUE(dialog.grab().save(path));
      }
    });
    FileDialogRequest request;
    request.save = save;
    request.folder = data;
    request.filter = QStringLiteral("Site Source Data (*.QSD)");
    EXPECT_TRUE(services_.ChooseFiles(request).isEmpty()) << "cancelled";
    EXPECT_GE(entries, 4);
  }
  if (!samplesWereThere) {
    ASSERT_TRUE(QDir(samples).removeRecursively());
  }
  options.SetDataPath(previousData);
  options.SetWorkingPath(previousWorking);
}

// The template dialog offers templates and source files. A name typed with an
// offered type's extension is saved as typed; a name of neither takes the
// extension of the type chosen; changing the type changes only an offered
// type's extension, never the end of a name after one of its own dots (Qt's
// own rule makes "St. Johns Rd" "St.QSD", another site's file).
TEST_F(QtUiServicesTest, ASavedNameIsOfTheTypeChosenAndChangingTheTypeKeepsItsDots) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString sources = QStringLiteral("Source Data Files (*.QSD *.qsd)");
  struct Case {
    const char* typed;
    bool sourcesFirst;  // the source file type chosen before the name is typed
    bool sourcesAfter;  // and after it
    const char* saved;
  } cases[] = {
      {"site.QSD", false, false, "site.QSD"},
      {"St. Johns Rd", false, false, "St. Johns Rd.QTP"},
      {"St. Johns Rd", true, false, "St. Johns Rd.QSD"},
      {"St. Johns Rd", false, true, "St. Johns Rd.QSD"},
      {"St. Johns Rd.qtp", false, true, "St. Johns Rd.QSD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.typed << (c.sourcesFirst ? " sources first" : "")
                                    << (c.sourcesAfter ? " sources after" : ""));
    bool typed = false;
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [&, poll] {
      for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QFileDialog*>(window);
        if (!dialog || !dialog->isVisible()) continue;
        poll->deleteLater();
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        QPushButton* save = buttons ? buttons->button(QDialogButtonBox::Save) : nullptr;
        if (!edit || !types || !save) {
          dialog->reject();
          return;
        }
        // The type chosen from the list, as the engineer chooses it.
        const auto chooseSources = [types, &sources] {
          const int index = types->findText(sources);
          types->setCurrentIndex(index);
          emit types->activated(index);
        };
        if (c.sourcesFirst) chooseSources();
        edit->setFocus();
        edit->setText(QString::fromUtf8(c.typed));
        if (c.sourcesAfter) chooseSources();
        typed = true;
        if (save->isEnabled())
          save->click();
        else
          dialog->reject();
        return;
      }
    });
    poll->start(10);
    FileDialogRequest request;
    request.save = true;
    request.folder = folder.path();
    request.filter =
        QStringLiteral("Source Template Files (*.QTP *.qtp);;") + sources + QStringLiteral(";;All Files (*)");
    request.defaultSuffix = QStringLiteral("QTP");
    const QStringList chosen = services_.ChooseFiles(request);
    ASSERT_TRUE(typed) << "no file name to type into";
    EXPECT_EQ(chosen, QStringList{folder.filePath(QString::fromUtf8(c.saved))});
  }
}

}  // namespace
