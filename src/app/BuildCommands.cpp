#include "app/BuildCommands.h"

#include <QApplication>
#include <memory>

#include "app/CommandIds.h"
#include "app/FileCommands.h"
#include "app/JyxView.h"
#include "app/MainFrame.h"
#include "app/PromIssue.h"
#include "app/UnreadLinesGuard.h"
#include "datamodel/ConfigGeneral.h"
#include "datamodel/JyxDoc.h"
#include "datamodel/NameReason.h"
#include "datamodel/ScreenNav.h"
#include "forms/framework/EditMode.h"
#include "forms/framework/TextForm.h"
#include "forms/io/AspectDrivePrinting.h"
#include "foundation/ConfigurationFiles.h"
#include "foundation/StringTable.h"
#include "foundation/ToolOptions.h"
#include "foundation/UiServices.h"
#include "link/CPPromBlow.h"
#include "prom/PromDoc.h"
#include "translation/Translate.h"

namespace {

constexpr int kChooseSourceTitle = 40240;  // "Select Existing Site Source Data"
constexpr int kChoosePromTitle = 146;      // "Select PROM Data"
// "Error:\nUnable to save config file  %s.\n\nProm/Configuration data will be invalid.\n..."
constexpr int kSourceNotSaved = 40551;
constexpr int kAllocationFailedEdit = 40474;  // "I/O Allocation Failure.\n\nDo you wish to edit ...?"
constexpr int kAllocationNotSaved =
    40515;                                // "Hardware allocation data just generated has not been saved. ..."
constexpr int kAllocationDone = 40532;    // "I/O Allocation Completed successfully."
constexpr int kAllocationFailed = 40475;  // "I/O Allocation has Failed OR has been Aborted ..."
constexpr int kCompileFailedEdit =
    40403;  // "Conditioning Compilation Failure. ... edit the conditioning now?"
constexpr int kCompileFailedView = 40415;    // "Conditioning Compilation Failure. ... view the errors now?"
constexpr int kCompileDone = 41569;          // "Special Conditioning compiled successfully."
constexpr int kTranslateDone = 40513;        // "Translate completed successfully "
constexpr int kTranslateFailedEdit = 40466;  // "Translation Failure. ... edit the configuration data now ?"
constexpr int kTranslateFailedView = 40467;  // "Translation Failure. ... view the errors now ?"
constexpr int kTranslateWarningsChosen = 40514;  // "Translation successful but warnings exist. ..."
constexpr int kTranslateWarningsOpen = 40512;    // "Warnings exist after translate. ..."
constexpr int kTranslateWarningsEdit = 40549;    // "Translation has generated some Warnings. ... edit ...?"
// "... has not been saved.\n\nDo you wish to save it now and continue with the 'compile all'."
constexpr int kAllocationNotSavedAll = 40516;
constexpr int kBuildAllDone = 40517;    // "Build All completed with no errors"
constexpr int kBuildAllFailed = 40518;  // "Build All has failed or been aborted"
// "Confirm that the following information is as expected. ... Configuration issue is %d.%d.%d ..."
constexpr int kConfirmProm = 40217;
// "As this is not an VimboELV configuration, printing cannot continue."
constexpr int kNotElvConfiguration = 41956;
// "Nothing was built and nothing was written: the configuration holds lines that could not be
// read ...\n\n%s\n\nDo you wish to edit the configuration data now ?"
constexpr int kUnreadLinesChosen = 93264;
// The same for the configuration being edited, without the question.
constexpr int kUnreadLinesOpen = 93265;
// The special conditioning screen.
constexpr std::uint16_t kConditioningScreen = 4;

QString DataFolder(const char* handler) {
  if (const CDToolOptions* options = CDToolOptions::GetInstance()) return options->GetDataPath();
  ShowDeveloperText(
      QStringLiteral("No DToolOptions object when in CMainFrame::%1").arg(QLatin1String(handler)));
  return {};
}

QString ChooseOne(int titleId, const QString& folder, const QString& filter) {
  FileDialogRequest request;
  request.title = LoadText(titleId);
  request.folder = folder;
  request.filter = FileFilters::ToDialogFilter(filter + QLatin1Char('|'));
  const QStringList chosen = UiServices::Get().ChooseFiles(request);
  return chosen.isEmpty() ? QString() : chosen.first();
}

bool Ask(int textId, MessageIcon icon) {
  return ShowUserMessage(textId, {}, MessageButtons::YesNo, icon) == kAnswerYes;
}

void Tell(int textId, MessageIcon icon) { ShowUserMessage(textId, {}, MessageButtons::Ok, icon); }

void MakeConditioningScreenCurrent() {
  if (CDScreenNav* navigator = CDScreenNav::GetPointer()) navigator->MakeCurrent(kConditioningScreen);
}

}  // namespace

BuildCommands::BuildCommands(CMainFrame& frame, CJyxView& view, FileCommands& files)
    : frame_(frame), view_(view), files_(files) {}

void BuildCommands::Connect() {
  frame_.ConnectCommand(CommandId::kCompileIo, [this] { OnCompileIo(); });
  frame_.ConnectCommand(CommandId::kCompileConditioning, [this] { OnCompileConditioning(); });
  frame_.ConnectCommand(CommandId::kCompileTranslation, [this] { OnCompileTranslation(); });
  frame_.ConnectCommand(CommandId::kCompileAll, [this] { OnCompileAll(); });
  frame_.ConnectCommand(CommandId::kProgramProm, [this] { OnProgrammeProm(); });
  frame_.ConnectCommand(CommandId::kPrintAspectLabels, [this] { OnPrintAspectLabels(); });
}

// ---------------------------------------------------------------- shared steps

QString BuildCommands::ChooseAndLoad(const char* handler) {
  const QString path = ChooseOne(kChooseSourceTitle, DataFolder(handler), FileFilters::GetSourceFilter());
  if (path.isEmpty()) return {};
  return view_.LoadSource(path, false) == CJyxView::kLoaded ? path : QString();
}

bool BuildCommands::SaveSource(const QString& name) {
  if (view_.SaveSource(QString()) == 0) {
    files_.AfterSourceSaved();
    return true;
  }
  ShowUserMessage(kSourceNotSaved, {name}, MessageButtons::Ok, MessageIcon::Warning);
  return false;
}

bool BuildCommands::HandOverToEdit(const QString& path) {
  if (files_.EditLoaded(path, false) == CJyxView::kEditing) return true;
  EndBuild();
  return false;
}

void BuildCommands::EndBuild() {
  files_.ForgetImageBuilt();
  view_.DeletePromDoc();
  view_.CloseSource();
  frame_.SetFrameMode(FrameMode::kNone);
  view_.UpdateBackground(FrameMode::kNone);
  frame_.RefreshTitleBar();
}

bool BuildCommands::RefusedChosen(const QString& path) {
  const int answer = UnreadLinesGuard::Refuse(view_.Document(), kUnreadLinesChosen, MessageButtons::YesNo);
  if (answer == 0) return false;
  // The lines are mended on their screens.
  if (answer == kAnswerYes)
    HandOverToEdit(path);
  else
    EndBuild();
  return true;
}

bool BuildCommands::RefusedOpen() {
  return UnreadLinesGuard::Refuse(view_.Document(), kUnreadLinesOpen) != 0;
}

bool BuildCommands::ScreensRefuseOpen(bool buildAll) {
  if (!view_.ScreensRefuse()) return false;
  view_.RefreshPage();
  if (IsErrorsWindowOpen())
    view_.ShowErrors();
  else if (Ask(kTranslateFailedView, buildAll ? MessageIcon::Question : MessageIcon::Error))
    view_.ShowErrors();
  else if (buildAll)
    Tell(kBuildAllFailed, MessageIcon::Warning);
  return true;
}

void BuildCommands::StartChosenBuild(int frameMode, const QString& name) {
  frame_.SetFrameMode(frameMode);
  frame_.SetFileTitle(name);
  frame_.RefreshTitleBar();
}

bool BuildCommands::IsErrorsWindowOpen() { return g_pErrorsWindow && g_pErrorsWindow->isVisible(); }

// ---------------------------------------------------------------- Compile I/O

void BuildCommands::OnCompileIo() {
  if (frame_.FrameMode() == FrameMode::kNone)
    CompileIoChosen();
  else if (frame_.FrameMode() == FrameMode::kEdit)
    CompileIoOpen();
  frame_.RefreshTitleBar();
}

void BuildCommands::CompileIoChosen() {
  const QString path = ChooseAndLoad("OnCompileIo");
  if (path.isEmpty() || RefusedChosen(path)) return;
  const QString name = ConfigurationFiles::NameOf(path);
  StartChosenBuild(FrameMode::kIoAllocation, name);
  if (view_.AllocateIo() != 0) {
    frame_.SetFrameMode(FrameMode::kNone);
    if (Ask(kAllocationFailedEdit, MessageIcon::Error))
      HandOverToEdit(path);
    else
      EndBuild();
    return;
  }
  if (Ask(kAllocationNotSaved, MessageIcon::Error) && SaveSource(name))
    Tell(kAllocationDone, MessageIcon::Information);
  EndBuild();
}

void BuildCommands::CompileIoOpen() {
  if (RefusedOpen()) return;
  frame_.SetFrameMode(FrameMode::kIoAllocation);
  if (view_.ValidateForm()) {
    const bool allocated = view_.AllocateIo() == 0;
    Tell(allocated ? kAllocationDone : kAllocationFailed,
         allocated ? MessageIcon::Information : MessageIcon::Error);
    view_.RefreshPage();
  }
  frame_.SetFrameMode(FrameMode::kEdit);
}

// ---------------------------------------------------------------- Compile Conditioning

void BuildCommands::OnCompileConditioning() {
  if (frame_.FrameMode() == FrameMode::kNone)
    CompileConditioningChosen();
  else if (frame_.FrameMode() == FrameMode::kEdit)
    CompileConditioningOpen();
  frame_.RefreshTitleBar();
}

void BuildCommands::CompileConditioningChosen() {
  const QString path = ChooseAndLoad("OnCompileConditioning");
  if (path.isEmpty() || RefusedChosen(path)) return;
  const QString name = ConfigurationFiles::NameOf(path);
  StartChosenBuild(FrameMode::kCompileConditioning, name);
  if (view_.StartCompile(name, false) != 0) {
    // The edit, if the user wants it, opens where the errors are.
    MakeConditioningScreenCurrent();
    SaveSource(name);
    frame_.SetFrameMode(FrameMode::kNone);
    if (Ask(kCompileFailedEdit, MessageIcon::Error))
      HandOverToEdit(path);
    else
      EndBuild();
    return;
  }
  if (SaveSource(name)) Tell(kCompileDone, MessageIcon::Information);
  EndBuild();
}

void BuildCommands::CompileConditioningOpen() {
  if (RefusedOpen()) return;
  frame_.SetFrameMode(FrameMode::kCompileConditioning);
  if (view_.ValidateForm()) {
    view_.ClearFormChangeFlags(true);
    const int result = view_.StartCompile(frame_.FileTitle(), false);
    if (result != 0) QApplication::beep();
    if (IsErrorsWindowOpen()) {
      view_.ShowErrors();
    } else if (result != 0) {
      if (Ask(kCompileFailedView, MessageIcon::Error)) view_.ShowConditioningErrors();
    } else {
      Tell(kCompileDone, MessageIcon::Information);
    }
  }
  frame_.SetFrameMode(FrameMode::kEdit);
}

// ---------------------------------------------------------------- Compile Translation

void BuildCommands::OnCompileTranslation() {
  if (frame_.FrameMode() == FrameMode::kNone)
    CompileTranslationChosen();
  else if (frame_.FrameMode() == FrameMode::kEdit)
    CompileTranslationOpen();
  frame_.RefreshTitleBar();
}

void BuildCommands::CompileTranslationChosen() {
  const QString path = ChooseAndLoad("OnCompileTranslation");
  if (path.isEmpty() || RefusedChosen(path)) return;
  const QString name = ConfigurationFiles::NameOf(path);
  StartChosenBuild(FrameMode::kTranslation, name);
  // What the screens refuse fails the build before anything is written.
  if (view_.ScreensRefuse()) {
    frame_.SetFrameMode(FrameMode::kNone);
    if (Ask(kTranslateFailedEdit, MessageIcon::Error))
      HandOverToEdit(path);
    else
      EndBuild();
    return;
  }
  const int result = view_.Translate(name);
  const bool saved = SaveSource(name);
  if (result == CTTranslate::kClean) {
    // The image is of no use with a source that was not saved: no success then.
    if (saved) Tell(kTranslateDone, MessageIcon::Information);
    EndBuild();
    return;
  }
  frame_.SetFrameMode(FrameMode::kNone);
  const bool edit = result == CTTranslate::kErrors ? Ask(kTranslateFailedEdit, MessageIcon::Error)
                                                   : Ask(kTranslateWarningsChosen, MessageIcon::Information);
  if (edit)
    HandOverToEdit(path);
  else
    EndBuild();
}

void BuildCommands::CompileTranslationOpen() {
  if (RefusedOpen()) return;
  frame_.SetFrameMode(FrameMode::kTranslation);
  if (view_.ValidateForm() && !ScreensRefuseOpen(false)) {
    view_.ClearFormChangeFlags(false);
    view_.CheckPromIssueIncrement();
    files_.OnFileSave();
    const int result = view_.Translate(frame_.FileTitle());
    view_.RefreshPage();
    if (IsErrorsWindowOpen()) {
      view_.ShowErrors();
    } else if (result == CTTranslate::kErrors) {
      if (Ask(kTranslateFailedView, MessageIcon::Error)) view_.ShowErrors();
    } else if (result == CTTranslate::kWarningsOnly) {
      if (Ask(kTranslateWarningsOpen, MessageIcon::Information)) view_.ShowErrors();
    } else {
      Tell(kTranslateDone, MessageIcon::Information);
    }
  }
  frame_.SetFrameMode(FrameMode::kEdit);
}

// ---------------------------------------------------------------- Compile All

void BuildCommands::OnCompileAll() {
  if (frame_.FrameMode() == FrameMode::kNone)
    CompileAllChosen();
  else if (frame_.FrameMode() == FrameMode::kEdit)
    CompileAllOpen();
  frame_.RefreshTitleBar();
}

void BuildCommands::CompileAllChosen() {
  const QString path = ChooseAndLoad("OnCompileAll");
  if (path.isEmpty() || RefusedChosen(path)) return;
  const QString name = ConfigurationFiles::NameOf(path);
  // The title shows the allocation until the translation starts.
  frame_.SetFrameMode(FrameMode::kCompileConditioning);
  StartChosenBuild(FrameMode::kIoAllocation, name);
  bool completed = false;
  // A source that could not be saved leaves a build the controller must not get.
  bool saveFailed = false;
  const bool allocated = view_.AllocateIo() == 0;
  if (!allocated && Ask(kAllocationFailedEdit, MessageIcon::Question)) {
    HandOverToEdit(path);
    return;
  }
  // The screens judge what the allocation left, before anything is written:
  // what they refuse fails the build as a translation with errors does.
  if (allocated && view_.ScreensRefuse()) {
    if (Ask(kTranslateFailedEdit, MessageIcon::Question)) {
      HandOverToEdit(path);
      return;
    }
    Tell(kBuildAllFailed, MessageIcon::Warning);
    EndBuild();
    return;
  }
  if (Ask(kAllocationNotSavedAll, MessageIcon::Question)) {
    saveFailed = !SaveSource(name);
    if (allocated) {
      frame_.RefreshTitleBar();
      if (view_.StartCompile(name, false) != 0) {
        saveFailed = !SaveSource(name) || saveFailed;
        if (Ask(kCompileFailedEdit, MessageIcon::Question)) {
          MakeConditioningScreenCurrent();
          HandOverToEdit(path);
          return;
        }
      } else {
        frame_.SetFrameMode(FrameMode::kTranslation);
        const int result = view_.Translate(name);
        // Only both steps make every item of the image from the configuration.
        if (result != CTTranslate::kErrors) files_.NoteImageBuilt(name);
        saveFailed = !SaveSource(name) || saveFailed;
        if (result == CTTranslate::kWarningsOnly && Ask(kTranslateWarningsEdit, MessageIcon::Question)) {
          HandOverToEdit(path);
          return;
        }
        if (result == CTTranslate::kErrors && Ask(kTranslateFailedEdit, MessageIcon::Question)) {
          HandOverToEdit(path);
          return;
        }
        completed = result != CTTranslate::kErrors;
      }
    }
  }
  if (completed && !saveFailed)
    Tell(kBuildAllDone, MessageIcon::Information);
  else
    Tell(kBuildAllFailed, MessageIcon::Warning);
  EndBuild();
}

void BuildCommands::CompileAllOpen() {
  if (RefusedOpen()) return;
  if (!view_.ValidateForm()) return;
  // The allocation comes before the first save, so that the screens judge
  // what it leaves before anything is written.
  frame_.SetFrameMode(FrameMode::kIoAllocation);
  if (view_.AllocateIo() != 0) {
    Tell(kAllocationFailed, MessageIcon::Warning);
    view_.RefreshPage();
    frame_.SetFrameMode(FrameMode::kEdit);
    return;
  }
  view_.RefreshPage();
  if (ScreensRefuseOpen(true)) {
    frame_.SetFrameMode(FrameMode::kEdit);
    return;
  }
  view_.CheckPromIssueIncrement();
  files_.OnFileSave();
  frame_.SetFrameMode(FrameMode::kCompileConditioning);
  view_.ClearFormChangeFlags(true);
  const bool compiled = view_.StartCompile(frame_.FileTitle(), false) == 0;
  if (!compiled && Ask(kCompileFailedView, MessageIcon::Question)) {
    view_.ShowConditioningErrors();
    frame_.SetFrameMode(FrameMode::kEdit);
    return;
  }
  view_.ClearFormChangeFlags(false);
  files_.OnFileSave();
  frame_.SetFrameMode(FrameMode::kTranslation);
  const int result = view_.Translate(frame_.FileTitle());
  // Only both steps make every item of the image from the configuration.
  if (compiled && result != CTTranslate::kErrors) files_.NoteImageBuilt(frame_.FileTitle());
  if (result == CTTranslate::kErrors) {
    if (Ask(kTranslateFailedView, MessageIcon::Question))
      view_.ShowErrors();
    else
      Tell(kBuildAllFailed, MessageIcon::Warning);
  } else if (result == CTTranslate::kWarningsOnly) {
    if (Ask(kTranslateWarningsOpen, MessageIcon::Question))
      view_.ShowErrors();
    else
      Tell(kBuildAllDone, MessageIcon::Information);
  } else {
    Tell(kBuildAllDone, MessageIcon::Information);
  }
  frame_.SetFrameMode(FrameMode::kEdit);
}

// ---------------------------------------------------------------- PROM

void BuildCommands::OnProgrammeProm() {
  const QString path =
      ChooseOne(kChoosePromTitle, DataFolder("OnProgrammeProm"), FileFilters::GetPromFilter());
  if (path.isEmpty()) {
    frame_.RefreshTitleBar();
    return;
  }
  StartChosenBuild(FrameMode::kTransfer, ConfigurationFiles::NameOf(path));
  {
    CPPromBlow programmer;
    if (ConfirmImageIssue(kConfirmProm, path, PromIdentity(path)) && ConfirmImageWhole(path))
      programmer.ProgramProm(path);
  }
  frame_.SetFrameMode(FrameMode::kNone);
  frame_.RefreshTitleBar();
}

// ---------------------------------------------------------------- Print Aspect Labels

void BuildCommands::OnPrintAspectLabels() {
  if (frame_.FrameMode() == FrameMode::kEdit) {
    CAspectDrivePrinting().AspectDriveLabelling();
    return;
  }
  if (frame_.FrameMode() != FrameMode::kNone) return;
  const QString path = ChooseAndLoad("OnPrintAspectLabels");
  if (path.isEmpty()) return;
  const CDConfigGeneral* general = CDConfigGeneral::GetPointer();
  if (general && general->IsAnyElv())
    CAspectDrivePrinting().AspectDriveLabelling();
  else
    Tell(kNotElvConfiguration, MessageIcon::Warning);
  view_.CloseSource();
}
