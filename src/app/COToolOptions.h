#pragma once

#include <QDialog>
#include <functional>
#include <vector>

class COOptionsPage;
class CODirectoriesPage;
class COCommsPage;
class COProgrammerPage;
class COControllerPage;
class QPushButton;
class QTabWidget;

// Tools > Options: the property sheet of the tool options with its four
// pages. A page is set up the first time it is shown; leaving a page takes
// its values; OK and Apply hand every page that was shown its values in page
// order, and a page that refuses keeps the sheet open on it.
class COToolOptions : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kCaption = 104;

  explicit COToolOptions(QWidget* parent = nullptr);
  ~COToolOptions() override;

  // The Options command: the sheet, run modally over the window that gave it.
  static void OnOptions(QWidget* parent = nullptr);
  // Runs the sheet in place of exec (tests, screenshots); an empty function goes back to exec.
  using Runner = std::function<void(COToolOptions& sheet)>;
  static void SetRunner(Runner runner);

  int PageCount() const { return static_cast<int>(pages_.size()); }
  COOptionsPage* Page(int index) const { return pages_[index]; }
  CODirectoriesPage* Directories() const { return directories_; }
  COCommsPage* Comms() const { return comms_; }
  COProgrammerPage* Programmer() const { return programmer_; }
  COControllerPage* Controller() const { return controller_; }
  int ActivePage() const;
  // Moves to a page as a click on its tab does: false when the page shown refused to be left.
  bool SetActivePage(int index);

  // The sheet's buttons. OK and Apply return false when a page kept the sheet open.
  bool PressOk();
  bool PressApply();
  void PressCancel();

 private:
  void FitToShownPage();
  bool ApplyPages();
  void UpdateApplyButton();

  QTabWidget* tabs_ = nullptr;
  QPushButton* apply_ = nullptr;
  std::vector<COOptionsPage*> pages_;
  CODirectoriesPage* directories_ = nullptr;
  COCommsPage* comms_ = nullptr;
  COProgrammerPage* programmer_ = nullptr;
  COControllerPage* controller_ = nullptr;
  int shown_ = 0;  // the page shown, as the tab change is checked
  bool changingPage_ = false;
};
