#pragma once

#include <QFileDialog>

class QLineEdit;

// The File > Open dialog with the issue preview: a "Preview" button and two
// read-only fields that show the configuration issue and the PROM issue of
// the file selected in the dialog.
class IssuePreviewDialog : public QFileDialog {
  Q_OBJECT
 public:
  // Control ids of the preview (those of the dialog template).
  static constexpr int kPreviewButtonId = 2427;

  IssuePreviewDialog(QWidget* parent, const QString& title, const QString& folder, const QString& filter);

  // Fills both fields for the file now selected.
  void OnPreview();
  QString ConfigurationIssueText() const;
  QString PromIssueText() const;

  // The chosen file, or empty when the user cancelled.
  static QString Choose(QWidget* parent, const QString& title, const QString& folder, const QString& filter);
  // Makes this dialog the one File > Open shows while the preview switch is on.
  static void InstallAsOpenChooser(QWidget* parent);

 private:
  void ClearFields();

  QLineEdit* configurationIssue_ = nullptr;
  QLineEdit* promIssue_ = nullptr;
};
