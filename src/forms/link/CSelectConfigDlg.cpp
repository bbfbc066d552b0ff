/*
 * Fills a list with the configuration files found on disk and reports which one the engineer
 * picked, or that a retrieval from the controller was asked for. The constructor builds the
 * window, then turns the data folder and the folder-list file into folders and searches them into
 * files_. A list item carries an index into files_, which OnSelect copies to chosen_ and the two
 * getters resolve later. OnSelect and OnRetrieve both end the dialog as accepted, so the caller
 * has to read IsSelectChosen and IsRetrieveChosen to tell them apart.
 */
#include "forms/link/CSelectConfigDlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "forms/dialogs/DialogControls.h"
#include "foundation/ProfileFile.h"

namespace {

QLabel* AddText(QWidget* parent, QBoxLayout* layout, const QString& text) {
  auto* label = new QLabel(text, parent);
  label->setWordWrap(true);
  layout->addWidget(label);
  return label;
}

}  // namespace

CSelectConfigDlg::CSelectConfigDlg(const QString& dataFolder, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Select Configuration File"));
  auto* layout = new QVBoxLayout(this);
  AddText(
      this, layout,
      QStringLiteral("Select a configuration file (.QSD) that is already in the data folder, or that was "
                     "retrieved from the controller for viewing differences, and press \"Select Config\"."));
  AddText(this, layout,
          QStringLiteral("Press \"Retrieve Config\" if the configuration has not been retrieved from the "
                         "controller yet, or if the latest one is wanted."));
  list_ = new QListWidget(this);
  DialogControls::SetId(list_, kListId, DialogControls::IdKind::Link);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  // Sorting can put the rows in another order than files_, so a row number must not be used as an
  // index into it.
  list_->setSortingEnabled(true);
  list_->setMinimumWidth(list_->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 28);
  layout->addWidget(list_);
  auto* buttons = new QHBoxLayout;
  layout->addLayout(buttons);
  QPushButton* select = DialogControls::AddButton(this, kSelectId, QStringLiteral("Select Config"), buttons,
                                                  DialogControls::IdKind::Link);
  QPushButton* retrieve = DialogControls::AddButton(this, kRetrieveId, QStringLiteral("Retrieve Config"),
                                                    buttons, DialogControls::IdKind::Link);
  QPushButton* cancel = DialogControls::AddButton(this, kCancelId, QStringLiteral("Cancel"), buttons,
                                                  DialogControls::IdKind::Link);
  connect(select, &QPushButton::clicked, this, &CSelectConfigDlg::OnSelect);
  connect(retrieve, &QPushButton::clicked, this, &CSelectConfigDlg::OnRetrieve);
  connect(cancel, &QPushButton::clicked, this, &CSelectConfigDlg::reject);
  connect(list_, &QListWidget::itemDoubleClicked, this, &CSelectConfigDlg::OnSelect);

  const QStringList folders = ReadConfigFolders(dataFolder, ReadProfileFileText(ConfigFoldersFilePath()));
  files_ = FindConfigFiles(folders);
  for (int i = 0; i < static_cast<int>(files_.size()); ++i) {
    auto* item = new QListWidgetItem(files_[static_cast<size_t>(i)].name);
    // The position in files_ travels with the item wherever sorting places it: the third file
    // found keeps 2 even as the top row.
    item->setData(Qt::UserRole, i);
    list_->addItem(item);
  }
}

CSelectConfigDlg::~CSelectConfigDlg() = default;

QString CSelectConfigDlg::GetSelectedPath() const {
  return HasChoice() ? files_[static_cast<size_t>(chosen_)].path : QString();
}

QString CSelectConfigDlg::GetSelectedName() const {
  return HasChoice() ? files_[static_cast<size_t>(chosen_)].name : QString();
}

void CSelectConfigDlg::OnSelect() {
  const QList<QListWidgetItem*> selected = list_->selectedItems();
  // With no row selected chosen_ becomes -1, so HasChoice fails and both getters return an empty
  // string, although the dialog still ends as accepted.
  chosen_ = selected.isEmpty() ? -1 : selected.front()->data(Qt::UserRole).toInt();
  select_ = true;
  retrieve_ = false;
  accept();
}

void CSelectConfigDlg::OnRetrieve() {
  retrieve_ = true;
  select_ = false;
  accept();
}

// Clears both flags before closing, so that a cancelled dialog is not read as a choice.
void CSelectConfigDlg::reject() {
  retrieve_ = false;
  select_ = false;
  QDialog::reject();
}
