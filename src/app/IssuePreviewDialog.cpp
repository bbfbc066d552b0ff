/*
 * An Open dialog with two read-only issue fields built into it. The fields are filled only when
 * the Preview button is clicked, by asking FileCommands about the selected file, and are emptied
 * when the current file changes. Choose runs the dialog once and returns a path, and
 * InstallAsOpenChooser registers that call with FileCommands.
 */
#include "app/IssuePreviewDialog.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "app/FileCommands.h"
#include "forms/framework/ControlId.h"
#include "forms/framework/QtUiServices.h"

IssuePreviewDialog::IssuePreviewDialog(QWidget* parent, const QString& title, const QString& folder,
                                       const QString& filter)
    : QFileDialog(parent, title, folder, filter) {
  // The preview sits in the dialog itself, so the dialog is Qt's own.
  setOption(QFileDialog::DontUseNativeDialog, true);
  // Set after the option above, since Qt wants the choice of native or own dialog made before
  // other properties change.
  setFileMode(QFileDialog::ExistingFile);
  setAcceptMode(QFileDialog::AcceptOpen);

  auto* box = new QGroupBox(this);
  auto* fields = new QFormLayout(box);
  configurationIssue_ = new QLineEdit(box);
  configurationIssue_->setReadOnly(true);
  promIssue_ = new QLineEdit(box);
  promIssue_->setReadOnly(true);
  auto* preview = new QPushButton(tr("Preview"), box);
  ControlId::Set(preview, kPreviewButtonId);
  fields->addRow(tr("Configuration File Issue:"), configurationIssue_);
  fields->addRow(tr("PROM File Issue:"), promIssue_);
  fields->addRow(QString(), preview);
  // Qt's own dialog lays itself out in a grid; the box goes in a new row below the existing ones,
  // and the span of -1 stretches it to the last column.
  if (auto* grid = qobject_cast<QGridLayout*>(layout())) grid->addWidget(box, grid->rowCount(), 0, 1, -1);

  // The side bar and the file list of every other file dialog of the program.
  QtUiServices::PrepareFileDialog(*this);

  connect(preview, &QPushButton::clicked, this, &IssuePreviewDialog::OnPreview);
  // Without this the fields would go on showing the issues of the file previewed before.
  connect(this, &QFileDialog::currentChanged, this, &IssuePreviewDialog::ClearFields);
}

void IssuePreviewDialog::ClearFields() {
  configurationIssue_->clear();
  promIssue_->clear();
}

void IssuePreviewDialog::OnPreview() {
  const QStringList selected = selectedFiles();
  // With nothing selected the fields stay as they are.
  if (selected.isEmpty() || selected.first().isEmpty()) return;
  const FileCommands::IssuePreview preview = FileCommands::PreviewIssue(selected.first());
  configurationIssue_->setText(preview.configurationIssue);
  promIssue_->setText(preview.promIssue);
}

QString IssuePreviewDialog::ConfigurationIssueText() const { return configurationIssue_->text(); }
QString IssuePreviewDialog::PromIssueText() const { return promIssue_->text(); }

// Blocks until the dialog closes; an empty string means that it was cancelled or gave no file.
QString IssuePreviewDialog::Choose(QWidget* parent, const QString& title, const QString& folder,
                                   const QString& filter) {
  IssuePreviewDialog dialog(parent, title, folder, filter);
  if (dialog.exec() != QDialog::Accepted) return {};
  const QStringList chosen = dialog.selectedFiles();
  return chosen.isEmpty() ? QString() : chosen.first();
}

void IssuePreviewDialog::InstallAsOpenChooser(QWidget* parent) {
  // The installed chooser can outlive the parent window; the guarded pointer then turns null and
  // the dialog opens without a parent instead of using a dangling one.
  const QPointer<QWidget> owner(parent);
  FileCommands::SetOpenChooser([owner](const QString& title, const QString& folder, const QString& filter) {
    return Choose(owner.data(), title, folder, filter);
  });
}
