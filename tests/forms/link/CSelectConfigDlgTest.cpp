/*
 * Checks which configuration files the selection dialog lists and what it reports after each way
 * of ending it. The fixture builds a temporary root with two folders and makes it the current
 * directory, since the dialog looks there for an optional file naming more folders. Tests
 * construct the dialog on the data folder, pick rows or press buttons found by controlId, and then
 * read the flags, the result and the selected name and path.
 */
#include "forms/link/CSelectConfigDlg.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

template <typename Widget>
Widget* FindControl(QWidget& parent, int id) {
  for (Widget* widget : parent.findChildren<Widget*>()) {
    if (widget->property("controlId").toInt() == id) return widget;
  }
  return nullptr;
}

// A failed ASSERT returns from this helper alone; the calling test goes on with the failure
// recorded.
void Write(const QString& path, const QByteArray& bytes = {}) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
  file.write(bytes);
}

// Runs in a folder of its own, which holds "config_files.ini" when given.
class CSelectConfigDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(root_.isValid());
    // Saved before the change further down, because the current directory belongs to the whole
    // process and TearDown has to restore it.
    previous_ = QDir::currentPath();
    ASSERT_TRUE(QDir(root_.path()).mkpath(QStringLiteral("data")));
    ASSERT_TRUE(QDir(root_.path()).mkpath(QStringLiteral("more")));
    // Both folder paths end with a slash, so file names are appended to them directly.
    data_ = root_.path() + QStringLiteral("/data/");
    more_ = root_.path() + QStringLiteral("/more/");
    Write(data_ + QStringLiteral("Zeta.QSD"));
    Write(data_ + QStringLiteral("Alpha.QSD"));
    Write(more_ + QStringLiteral("Alpha.QSD"));
    QDir::setCurrent(root_.path());
  }
  void TearDown() override { QDir::setCurrent(previous_); }

  QTemporaryDir root_;
  QString previous_;
  QString data_;
  QString more_;
};

QStringList Names(QListWidget& list) {
  QStringList names;
  for (int i = 0; i < list.count(); ++i) names.append(list.item(i)->text());
  return names;
}

TEST_F(CSelectConfigDlgTest, WithoutTheFolderFileOnlyTheDataFolderIsListed) {
  CSelectConfigDlg dialog(data_);
  QListWidget* list = FindControl<QListWidget>(dialog, CSelectConfigDlg::kListId);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(Names(*list), (QStringList{"Alpha.QSD", "Zeta.QSD"}));
}

TEST_F(CSelectConfigDlgTest, ThePickedRowGivesItsOwnPath) {
  // Lists one real folder and one that does not exist. The missing one must add no rows and not
  // spoil the rest of the list.
  Write(root_.path() + QStringLiteral("/config_files.ini"),
        "[CONFIG_FILES]\r\nPATH_LIST=" + more_.toUtf8() + ";" + root_.path().toUtf8() + "/missing/\r\n");
  CSelectConfigDlg dialog(data_);
  QListWidget* list = FindControl<QListWidget>(dialog, CSelectConfigDlg::kListId);
  ASSERT_NE(list, nullptr);
  // Two files from the data folder and one from the other are sorted together by name, and the
  // equal names are not merged into one row.
  ASSERT_EQ(Names(*list), (QStringList{"Alpha.QSD", "Alpha.QSD", "Zeta.QSD"}));
  if (const QString keep = qEnvironmentVariable("JV_SCREENSHOT_DIR"); !keep.isEmpty()) {
    dialog.show();
    dialog.grab().save(keep + QStringLiteral("/select_config.png"));
  }

  // Each of the two rows of one name keeps the path of its own folder.
  QStringList picked;
  for (int row : {0, 1}) {
    list->setCurrentRow(row);
    FindControl<QPushButton>(dialog, CSelectConfigDlg::kSelectId)->click();
    EXPECT_TRUE(dialog.IsSelectChosen());
    EXPECT_FALSE(dialog.IsRetrieveChosen());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.GetSelectedName(), QStringLiteral("Alpha.QSD"));
    picked.append(dialog.GetSelectedPath());
  }
  // Which of the two equal names comes first is left open, so the paths are sorted before they are
  // compared.
  picked.sort();
  EXPECT_EQ(picked, (QStringList{data_ + "Alpha.QSD", more_ + "Alpha.QSD"}));
}

TEST_F(CSelectConfigDlgTest, ButtonsSetTheFlags) {
  struct Case {
    int button;  // 0: the window closed
    bool select;
    bool retrieve;
    int result;
  };
  const std::vector<Case> cases = {
      {CSelectConfigDlg::kSelectId, true, false, QDialog::Accepted},
      {CSelectConfigDlg::kRetrieveId, false, true, QDialog::Accepted},
      {CSelectConfigDlg::kCancelId, false, false, QDialog::Rejected},
      {0, false, false, QDialog::Rejected},
  };
  for (const Case& c : cases) {
    // A new dialog for each case keeps a flag or a result from carrying over from the case before.
    CSelectConfigDlg dialog(data_);
    dialog.show();
    // Id 0 stands for no button, and this case closes the window, which must count as Cancel.
    if (c.button)
      FindControl<QPushButton>(dialog, c.button)->click();
    else
      dialog.close();
    EXPECT_EQ(dialog.IsSelectChosen(), c.select) << c.button;
    EXPECT_EQ(dialog.IsRetrieveChosen(), c.retrieve) << c.button;
    EXPECT_EQ(dialog.result(), c.result) << c.button;
    // Nothing was picked: no path, whatever was pressed.
    EXPECT_TRUE(dialog.GetSelectedPath().isEmpty()) << c.button;
    EXPECT_TRUE(dialog.GetSelectedName().isEmpty()) << c.button;
  }
}

}  // namespace
