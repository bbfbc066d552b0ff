#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <functional>

class CVBaseFrm;
class CVTextForm;
class CDBaseScreenNav;

// The state of one configuration being edited: the engineer's name and
// reason (recorded in the issue history), the one current form built for
// the navigator's current screen, the moves between screens, and the record
// of which kind of data changed. It keeps the four message windows.
class CVEditMode : public QObject {
  Q_OBJECT
 public:
  // Answers of the name and reason dialog.
  static constexpr int kOk = 1;
  static constexpr int kCancel = 2;
  static constexpr int kOkWithShift = 99;
  // StartEdit results.
  static constexpr int kEditing = 1;
  static constexpr int kCancelled = 2;
  static constexpr int kNoNavigator = 3;
  // Form type of the game opened by OK with Shift held.
  static constexpr std::uint16_t kHiddenGameFormType = 59;

  CVEditMode();
  ~CVEditMode() override;

  int StartEdit();
  int AskNameAndReason();
  int OpenScreen(std::uint16_t screen);
  // The screen factory: makes the screen current and builds its form.
  int CreateForm(std::uint16_t formType);
  // Leaves the current form for a screen (below 0: the next applicable one).
  void GotoScreen(int screen);
  void PreviousScreen();
  void LastVisitedScreen();
  // Builds the navigator's current screen afresh from the data; the form on
  // show goes without storing what it holds.
  void ShowCurrentScreenAfresh();
  // After the configuration's objects were made again from its text: the
  // navigator is the new one and the form on show is made afresh from the
  // data, its changed flag as it was.
  void ShowDataAfresh(bool formChanged);
  bool ValidateForm();
  void CloseForm();
  void ResetChangeFlags();
  std::uint16_t ClearFormChangeFlags(bool conditioning);
  void CheckPromIssueIncrement();
  void ShowGotoDialog();
  void CreateErrorsWindow();
  void UpdateErrorsWindow(bool noShow);
  void ShowErrorsWindow();
  bool RestoreErrorsWindow();
  void ShowImportMessages();
  void ShowMergeMessages();
  // Needs no edit mode: the file commands show a file's history without one.
  static void ShowIssueHistory();

  CVBaseFrm* GetForm() const { return m_pForm; }
  CDBaseScreenNav* Navigator() const { return m_pNav; }

  // Runs the Go To dialog in its "Go To Form" mode instead of CVGotoDialog
  // (tests); an empty function goes back to the dialog.
  static void SetGotoDialogRunner(std::function<void()> runner);

 private:
  // The screen an edit opens at, made current without leaving another.
  void ShowFirstScreen(std::uint16_t formType);
  void RecordChangeKind();
  std::uint16_t CurrentScreen() const;
  void DeleteForm();
  static CVTextForm* ShowTextWindow(CVTextForm*& window, const QString& section, int titleId,
                                    const QString* text);

  CVBaseFrm* m_pForm = nullptr;
  CDBaseScreenNav* m_pNav = nullptr;
};

// The current edit mode, null when nothing is being edited.
extern CVEditMode* g_pEditMode;
// The four message windows, created on first use.
extern CVTextForm* g_pErrorsWindow;
extern CVTextForm* g_pImportMessagesWindow;
extern CVTextForm* g_pIssueHistoryWindow;
extern CVTextForm* g_pMergeMessagesWindow;
// Data of the special conditioning screen (4) changed.
extern bool g_bConditioningChanged;
// Data of any other screen but the special instructions (5) changed.
extern bool g_bConfigDataChanged;
