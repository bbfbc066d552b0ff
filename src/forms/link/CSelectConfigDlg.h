#pragma once

#include <QDialog>
#include <QString>
#include <vector>

#include "link/ConfigFileSearch.h"

class QListWidget;

// "Select Configuration File": the .QSD files of the data folder and of the
// folders listed in "config_files.ini", from which the engineer picks the
// configuration to compare a controller with, or asks to retrieve the
// controller's own configuration first.
class CSelectConfigDlg : public QDialog {
  Q_OBJECT

 public:
  using CONFIG_FILE = ConfigFileEntry;

  static constexpr int kTemplateId = 238;
  enum ControlId { kListId = 1000, kRetrieveId = 1001, kSelectId = 1002, kCancelId = 2656 };

  // `dataFolder` ends with a separator.
  explicit CSelectConfigDlg(const QString& dataFolder, QWidget* parent = nullptr);
  ~CSelectConfigDlg() override;

  bool IsRetrieveChosen() const { return retrieve_; }
  bool IsSelectChosen() const { return select_; }
  // The chosen entry's full path and file name; empty when none was chosen.
  QString GetSelectedPath() const;
  QString GetSelectedName() const;

  const std::vector<CONFIG_FILE>& Files() const { return files_; }

  // Cancel and closing the window: neither choice.
  void reject() override;

 private:
  void OnSelect();
  void OnRetrieve();
  bool HasChoice() const { return chosen_ >= 0 && chosen_ < static_cast<int>(files_.size()); }

  QListWidget* list_ = nullptr;
  std::vector<CONFIG_FILE> files_;
  int chosen_ = -1;
  bool retrieve_ = false;
  bool select_ = false;
};
