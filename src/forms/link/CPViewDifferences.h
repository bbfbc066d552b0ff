#pragma once

#include <QDialog>
#include <QString>
#include <array>
#include <functional>
#include <optional>

#include "link/DifferencesView.h"

class CPProgController;
class QAbstractButton;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabBar;
class QTreeWidget;

// "View Differences": the differences between a configuration and the
// controller running it, in three tabs, with the engineer's choice per row
// (update the controller, update the configuration, ignore), Refresh, Update
// Controller, Update Jyx and the report file. The choices and the last
// Refresh are kept in the update-choice file (.QUD) beside the configuration.
class CPViewDifferences : public QDialog, public DifferencesView {
  Q_OBJECT

 public:
  static constexpr int kTemplateId = 237;
  enum ControlId {
    kUpdateJyxId = 2650,
    kUpdateControllerId = 2651,
    kPrintId = 2652,
    kRefreshId = 2653,
    kListId = 2654,
    kTabsId = 2655,
    kSetSelectionId = 2657,
    kHeaderId = 1277,
    kChooseControllerId = 1345,
    kChooseJyxId = 1346,
    kChooseIgnoreId = 1347,
    kCancelId = 2,
  };

  // Rebuilds the PROM image of a configuration source without screens: true when it did.
  using RebuildFunction = std::function<bool(const QString& source)>;
  // Asks where the report goes, proposing a path: the chosen path, or nothing.
  using ReportPathFunction = std::function<std::optional<QString>(const QString& proposed)>;

  explicit CPViewDifferences(QWidget* parent = nullptr);
  ~CPViewDifferences() override;

  // 1 when the image is up to date, 2 when it was rebuilt, 0 to end the command.
  static int CheckImageUpToDate(const QString& image, const QString& source, const RebuildFunction& rebuild);
  // Keeps the texts and the link (not owned) and loads the image: its result.
  int Prepare(const QString& identity, const QString& image, CPProgController* link, const QString& source,
              const QString& package);
  // The dialog's start: the comparison from the data files of the last Refresh.
  void Initialise();
  int exec() override;

  // DifferencesView.
  void SetControllerId(const QString& cicReply) override;
  void LoadUpdateChoices() override;
  int ShowDifferences(int tab) override;

  // The handlers of the buttons, for the buttons and for tests.
  void OnRefresh();
  void OnUpdateController();
  void OnUpdateJyx();
  void OnSetUpdateSelection();
  void OnPrintToFile();
  void OnTabSelChange(int tab);
  void reject() override;
  // Loads the image again and reruns the comparison without a controller.
  int Reload();

  int SaveUpdateChoices();
  QString UpdateChoicesPath() const;
  QString ReportPath() const;
  QString ControllerId() const { return controllerId_; }
  void SetReportPathFunction(ReportPathFunction choose) { chooseReportPath_ = std::move(choose); }

 private:
  void UpdateHeader(bool quiet);
  void UpdateTabTitles();
  void SetBusy(bool busy);
  bool WriteReport(const QString& path);

  QString identity_;
  QString image_;
  QString source_;
  QString package_;
  CPProgController* link_ = nullptr;
  QString controllerId_;
  int currentTab_ = 0;
  bool readOnlySource_ = false;
  std::array<int, 3> shown_{};
  ReportPathFunction chooseReportPath_;

  QPlainTextEdit* header_ = nullptr;
  QTabBar* tabs_ = nullptr;
  QTreeWidget* list_ = nullptr;
  QRadioButton* chooseController_ = nullptr;
  QRadioButton* chooseJyx_ = nullptr;
  QRadioButton* chooseIgnore_ = nullptr;
  QPushButton* setSelection_ = nullptr;
  QPushButton* refresh_ = nullptr;
  QPushButton* updateController_ = nullptr;
  QPushButton* updateJyx_ = nullptr;
  QPushButton* print_ = nullptr;
};

// "Save Differences to File": the report's file name and full path, with a
// folder picker.
class ViewDiffsSavetoFile : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kTemplateId = 247;
  enum ControlId { kNameId = 1277, kPathId = 1278, kBrowseId = 2659 };

  ViewDiffsSavetoFile(const QString& path, const QString& name, QWidget* parent = nullptr);
  QString Path() const;

 private:
  void OnBrowse();
  void OnNameChanged(const QString& name);

  QLineEdit* name_ = nullptr;
  QLineEdit* path_ = nullptr;
};
