#include "forms/framework/EditMode.h"

#include "datamodel/ConfigGeneral.h"
#include "datamodel/FieldModifications.h"
#include "datamodel/ImportErrors.h"
#include "datamodel/NameReason.h"
#include "datamodel/ScreenNav.h"
#include "forms/controls/SpecialEditControl.h"
#include "forms/dialogs/GotoDialog.h"
#include "forms/dialogs/NameReasonDlg.h"
#include "forms/framework/BaseFrm.h"
#include "forms/framework/FormHost.h"
#include "forms/framework/ScreenFactory.h"
#include "forms/framework/TextForm.h"
#include "foundation/StringTable.h"
#include "foundation/UiServices.h"

CVEditMode* g_pEditMode = nullptr;
CVTextForm* g_pErrorsWindow = nullptr;
CVTextForm* g_pImportMessagesWindow = nullptr;
CVTextForm* g_pIssueHistoryWindow = nullptr;
CVTextForm* g_pMergeMessagesWindow = nullptr;
bool g_bConditioningChanged = false;
bool g_bConfigDataChanged = false;

namespace {

constexpr std::uint16_t kConditioningScreen = 4;
constexpr std::uint16_t kSpecialInstructionsScreen = 5;

constexpr int kIssueIncrementImpossible = 40566;
constexpr int kErrorsTitle = 42282;
constexpr int kImportMessagesTitle = 42281;
constexpr int kMergeLogTitle = 42280;
constexpr int kIssueHistoryTitle = 42185;
constexpr int kIssueNameLabel = 42186;
constexpr int kIssueReasonLabel = 42187;
constexpr int kIssueIssueLabel = 42188;
constexpr int kIssueDateLabel = 42189;

const char kLineEnd[] = "\r\n";

std::function<void()> g_gotoDialogRunner;

void DestroyWindow(CVTextForm*& window) {
  delete window;
  window = nullptr;
}

// The main window owns the message windows, so that they stay above it and
// are not hidden behind it when a dialog over it closes; without a view
// (tests) they stand alone.
QWidget* MessageWindowOwner() {
  FormHost* host = FormHost::Get();
  QWidget* parent = host ? host->FormParent() : nullptr;
  return parent ? parent->window() : nullptr;
}

// A message window the edit mode keeps: its pointer follows it when its
// owner takes it away first.
CVTextForm* NewMessageWindow(CVTextForm*& pointer, const QString& section, int titleId) {
  pointer = new CVTextForm(MessageWindowOwner());
  QObject::connect(pointer, &QObject::destroyed, [&pointer] { pointer = nullptr; });
  pointer->SetSection(section);
  pointer->Create();
  pointer->SetTitle(LoadText(titleId));
  return pointer;
}

QString IssueHistoryText() {
  const auto line = [](int labelId, const QString& value) {
    return LoadText(labelId) + QStringLiteral("\t\t") + value + kLineEnd;
  };
  QString text;
  for (const CDNameReason* record : CDNameReason::GetNewestFirst()) {
    text += line(kIssueNameLabel, record->GetName());
    text += line(kIssueReasonLabel, record->GetReason());
    text += line(kIssueIssueLabel, record->GetIssue());
    text += line(kIssueDateLabel, record->GetDate());
    text += kLineEnd;
  }
  return text;
}

}  // namespace

void CVEditMode::SetGotoDialogRunner(std::function<void()> runner) { g_gotoDialogRunner = std::move(runner); }

CVEditMode::CVEditMode() {
  g_pErrorsWindow = nullptr;
  g_pImportMessagesWindow = nullptr;
  g_pIssueHistoryWindow = nullptr;
  g_pMergeMessagesWindow = nullptr;
  g_bConditioningChanged = false;
  g_bConfigDataChanged = false;
  CDConfigGeneral::SetRebuiltAfterChange(false);
  g_pEditMode = this;
}

CVEditMode::~CVEditMode() {
  DestroyWindow(g_pErrorsWindow);
  DestroyWindow(g_pImportMessagesWindow);
  DestroyWindow(g_pIssueHistoryWindow);
  DestroyWindow(g_pMergeMessagesWindow);
  // The owner closes the form first; one left open goes with the edit.
  DeleteForm();
  if (g_pEditMode == this) g_pEditMode = nullptr;
}

// ---------------------------------------------------------------- starting

int CVEditMode::StartEdit() {
  const int answer = AskNameAndReason();
  if (answer == kCancel) return kCancelled;
  m_pNav = CDScreenNav::GetPointer();
  if (!m_pNav) {
    ShowDeveloperText(QStringLiteral("No Navigator object in CVEditMode::StartEdit"));
    return kNoNavigator;
  }
  // No form is left on the way in: the screen the edit opens at keeps its
  // mark, and so does the one the game opens over.
  if (answer == kOk)
    ShowFirstScreen(m_pNav->GetCurrentScreen());  // the edit goes on where it stopped when last saved
  else if (answer == kOkWithShift)
    ShowFirstScreen(kHiddenGameFormType);
  return kEditing;
}

void CVEditMode::ShowFirstScreen(std::uint16_t formType) {
  m_pNav->MakeCurrent(formType);
  m_pForm = ScreenFactory::Create(formType);
  m_pForm->ShowForm(false, 1);
  if (g_pErrorsWindow) UpdateErrorsWindow(true);
}

int CVEditMode::AskNameAndReason() {
  CVNameReason dialog;
  const EngineerActionsScope engineer;  // each Up Issue is told its notices
  const int result = dialog.exec();
  if (result != QDialog::Accepted) return kCancel;
  return dialog.m_bShift ? kOkWithShift : kOk;
}

int CVEditMode::OpenScreen(std::uint16_t screen) { return CreateForm(screen); }

int CVEditMode::CreateForm(std::uint16_t formType) {
  if (m_pNav) m_pNav->SetCurrentScreen(formType);
  m_pForm = ScreenFactory::Create(formType);
  m_pForm->ShowForm(false, 1);
  if (g_pErrorsWindow) UpdateErrorsWindow(true);
  return 1;
}

// ---------------------------------------------------------------- moving between screens

std::uint16_t CVEditMode::CurrentScreen() const { return m_pNav ? m_pNav->GetCurrentScreen() : 0; }

void CVEditMode::RecordChangeKind() {
  if (!m_pForm || !m_pForm->m_bDataChanged) return;
  const std::uint16_t screen = CurrentScreen();
  if (screen == kConditioningScreen)
    g_bConditioningChanged = true;
  else if (screen != kSpecialInstructionsScreen)
    g_bConfigDataChanged = true;
}

void CVEditMode::GotoScreen(int screen) {
  if (!m_pForm) return;
  if (!m_pForm->CommitShownGrids() || !m_pForm->SaveFrmData()) {
    if (g_pErrorsWindow)
      UpdateErrorsWindow(false);
    else
      ShowErrorsWindow();
    return;
  }
  RecordChangeKind();
  if (screen < 0) screen = m_pNav ? m_pNav->GetNextScreen(true) : CurrentScreen();
  if (screen == CurrentScreen()) return;  // stays open, already stored

  if (FormHost* host = FormHost::Get()) host->ScrollToOrigin();
  DeleteForm();
  OpenScreen(static_cast<std::uint16_t>(screen));
}

void CVEditMode::ShowCurrentScreenAfresh() {
  if (!m_pNav) return;
  if (FormHost* host = FormHost::Get()) host->ScrollToOrigin();
  DeleteForm();
  // The navigator is left as it is: the screen is current already, and making
  // it current again would count as a change of the data.
  m_pForm = ScreenFactory::Create(CurrentScreen());
  m_pForm->ShowForm(false, 1);
  if (g_pErrorsWindow) UpdateErrorsWindow(true);
}

void CVEditMode::ShowDataAfresh(bool formChanged) {
  m_pNav = CDScreenNav::GetPointer();
  ShowCurrentScreenAfresh();
  if (m_pForm) m_pForm->m_bDataChanged = formChanged;
}

void CVEditMode::PreviousScreen() {
  if (m_pNav) GotoScreen(m_pNav->GetPrevScreen(true));
}

void CVEditMode::LastVisitedScreen() {
  if (!m_pNav) return;
  const std::uint16_t previous = m_pNav->GetPreviousScreen();
  if (previous != m_pNav->GetCurrentScreen()) GotoScreen(previous);
}

bool CVEditMode::ValidateForm() {
  if (!m_pForm) return true;
  const bool valid = m_pForm->CommitShownGrids() && m_pForm->SaveFrmData();
  if (valid && m_pNav) {
    if (const std::uint16_t screen = m_pForm->GetScreenId(); screen != 0) m_pNav->SetScreenVisited(screen);
  }
  if (g_pErrorsWindow)
    UpdateErrorsWindow(valid);
  else if (!valid)
    ShowErrorsWindow();
  RecordChangeKind();
  return valid;
}

void CVEditMode::DeleteForm() {
  if (!m_pForm) return;
  CVBaseFrm* form = m_pForm;
  m_pForm = nullptr;
  // The form may be on the call stack (a command of its own): it goes once its handling is over.
  form->hide();
  form->setParent(nullptr);
  form->deleteLater();
}

void CVEditMode::CloseForm() {
  DeleteForm();
  if (FormHost* host = FormHost::Get()) host->SetScaleToFitSize(QSize(1, 1));
}

void CVEditMode::ResetChangeFlags() {
  if (m_pForm) m_pForm->m_bDataChanged = false;
}

std::uint16_t CVEditMode::ClearFormChangeFlags(bool conditioning) {
  const std::uint16_t screen = CurrentScreen();
  const bool isConditioning = screen == kConditioningScreen;
  if (m_pForm && conditioning == isConditioning) m_pForm->m_bDataChanged = false;
  return screen;
}

void CVEditMode::CheckPromIssueIncrement() {
  if (!g_bConditioningChanged && !g_bConfigDataChanged) return;
  if (CDConfigGeneral* general = CDConfigGeneral::GetPointer())
    general->UpIssueAnswerFile();
  else
    ShowUserMessage(kIssueIncrementImpossible);
}

void CVEditMode::ShowGotoDialog() {
  if (g_gotoDialogRunner) {
    g_gotoDialogRunner();
    return;
  }
  CVGotoDialog dialog(true);
  dialog.DoModal();
}

// ---------------------------------------------------------------- message windows

void CVEditMode::CreateErrorsWindow() {
  if (g_pErrorsWindow) return;
  NewMessageWindow(g_pErrorsWindow, QStringLiteral("Errors"), kErrorsTitle);
}

void CVEditMode::UpdateErrorsWindow(bool noShow) {
  CreateErrorsWindow();
  g_pErrorsWindow->SetText(m_pForm ? m_pForm->GetErrorsText() : QString());
  if (noShow) return;
  // However it was closed or minimized, the window comes back in front.
  g_pErrorsWindow->showNormal();
  g_pErrorsWindow->raise();
  g_pErrorsWindow->activateWindow();
  if (g_pErrorsWindow->EditControl()) g_pErrorsWindow->EditControl()->setFocus();
}

void CVEditMode::ShowErrorsWindow() {
  CreateErrorsWindow();
  UpdateErrorsWindow(false);
}

bool CVEditMode::RestoreErrorsWindow() {
  if (!g_pErrorsWindow) return false;
  return g_pErrorsWindow->RestoreIfMinimized();
}

CVTextForm* CVEditMode::ShowTextWindow(CVTextForm*& window, const QString& section, int titleId,
                                       const QString* text) {
  if (!window) NewMessageWindow(window, section, titleId);
  if (text) window->SetText(*text);
  window->show();
  return window;
}

void CVEditMode::ShowImportMessages() {
  // The window shows the report's first lines and how many more it holds,
  // so that it opens at once whatever report the configuration holds.
  const CDImportErrors* report = CDImportErrors::GetInstance();
  const QString text = report ? StoredReport::ShownText(report->GetText()) : QString();
  ShowTextWindow(g_pImportMessagesWindow, QStringLiteral("Import Messages"), kImportMessagesTitle, &text);
}

void CVEditMode::ShowMergeMessages() {
  const CDFieldModifications* log = CDFieldModifications::GetPointer();
  QString text;
  if (log)
    for (const QString& line : log->GetLines()) text += line + kLineEnd;
  // Without a log the window keeps what it showed.
  ShowTextWindow(g_pMergeMessagesWindow, QStringLiteral("Merge Messages"), kMergeLogTitle,
                 log ? &text : nullptr);
}

void CVEditMode::ShowIssueHistory() {
  const QString text = IssueHistoryText();
  ShowTextWindow(g_pIssueHistoryWindow, QStringLiteral("Issue History"), kIssueHistoryTitle, &text);
}
