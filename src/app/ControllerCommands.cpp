#include "app/ControllerCommands.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <memory>
#include <optional>

#include "app/BuildCommands.h"
#include "app/CommandIds.h"
#include "app/FileCommands.h"
#include "app/JyxView.h"
#include "app/MainFrame.h"
#include "app/PromIssue.h"
#include "app/UnreadLinesGuard.h"
#include "datamodel/ConfigGeneral.h"
#include "datamodel/JyxDoc.h"
#include "datamodel/NameReason.h"
#include "forms/link/CPViewDifferences.h"
#include "forms/link/CSelectConfigDlg.h"
#include "foundation/ConfigurationFiles.h"
#include "foundation/DotQZPFile.h"
#include "foundation/StringTable.h"
#include "foundation/ToolOptions.h"
#include "foundation/UiServices.h"
#include "link/CPProgController.h"
#include "prom/PromDoc.h"
#include "translation/Translate.h"

namespace {

constexpr int kChooseSendTitle = 147;      // "Select Configuration Data to Download to Controller"
constexpr int kChooseSourceTitle = 40240;  // "Select Existing Site Source Data"
// "Confirm that the following information is as expected. ... Configuration source file issue is %d.%d.%d
// ..."
constexpr int kConfirmSend = 41857;
constexpr int kTooManyConfigurations = 42064;  // "Too many configurations selected. The maximum is 8. ..."
constexpr int kEmulatorBuildDone = 42065;      // "Build of configuration %s complete."
constexpr int kEmulatorCompileFailed =
    40557;  // "Conditioning Compilation Failure -\n\nEdit configuration %s ..."
constexpr int kEmulatorTranslateFailed = 40558;  // "Translation Failure.\n\nEdit configuration %s ..."
constexpr int kChooseEmulatorTitle = 42028;      // "Select Emulator"
constexpr int kEmulatorFailed =
    42067;  // "Emulator application has failed to run. ... Specified Path = %s ..."
constexpr int kMaxEmulatorConfigurations = 8;
constexpr int kNothingToCompare = 42068;  // "Please select a file to compare with."
// "The binary file (*.QBN, *.QZP) for the config you have chosen is ... Special Conditioning compile errors."
constexpr int kRebuildCompileFailed = 40662;
// "The binary file (*.QBN, *.QZP) for the config is ... there are Translate errors."
constexpr int kRebuildTranslateFailed = 40663;
// "The binary file ... It was not created, and nothing was written, as the configuration holds
// lines that could not be read ...\n\n%s"
constexpr int kRebuildUnreadLines = 93267;
// "Configuration %s was not built and nothing was written: it holds lines that could not be read ..."
constexpr int kEmulatorUnreadLines = 93269;
// "The binary file ... was not created, and nothing was written, as its screens refuse ...:\n\n%s"
constexpr int kRebuildRefused = 92411;
// "Configuration %s was not built and nothing was written: its screens refuse what it holds:\n\n%s"
constexpr int kEmulatorRefused = 92413;
// The firmware part from which a configuration's image is kept in its package.
constexpr unsigned kNewestFirmwarePart = 47514;

QString DataFolder(const char* handler) {
  if (const CDToolOptions* options = CDToolOptions::GetInstance()) return options->GetDataPath();
  ShowDeveloperText(
      QStringLiteral("No DToolOptions object when in CMainFrame::%1").arg(QLatin1String(handler)));
  return {};
}

bool IsPlainName(const QString& text) {
  static const QRegularExpression kLettersAndDigits(QStringLiteral("^[A-Za-z0-9]+$"));
  return kLettersAndDigits.match(text).hasMatch();
}

}  // namespace

ControllerCommands::ControllerCommands(CMainFrame& frame, CJyxView& view, BuildCommands& build)
    : frame_(frame), view_(view), build_(build) {}

void ControllerCommands::Connect() {
  frame_.ConnectCommand(CommandId::kControllerSend, [this] { OnControllerSend(); });
  frame_.ConnectCommand(CommandId::kControllerRetrieve, [this] { OnControllerRetrieve(); });
  frame_.ConnectCommand(CommandId::kConvertQulFile, [this] { OnConvertQulFile(); });
  frame_.ConnectCommand(CommandId::kViewDifferences, [this] { OnViewDifferences(); });
  frame_.ConnectCommand(CommandId::kEmulate, [this] { OnEmulate(); });
  frame_.ConnectCommand(CommandId::kMultiEmulatorBuild, [this] { OnMultiEmulatorBuild(); });
  frame_.ConnectCommand(CommandId::kTestConfiguration, [this] { OnTestConfiguration(); });
}

// ---------------------------------------------------------------- controller link

void ControllerCommands::OnControllerRetrieve() {
  auto link = std::make_unique<CPProgController>();
  link->ShowCommunicatingDialog(false);
  link->UploadController();
}

void ControllerCommands::OnConvertQulFile() {
  auto link = std::make_unique<CPProgController>();
  link->ConvertOutstationFile();
}

void ControllerCommands::OnControllerSend() {
  auto link = std::make_unique<CPProgController>();
  FileDialogRequest request;
  request.title = LoadText(kChooseSendTitle);
  request.folder = DataFolder("OnControllerSend");
  request.filter = FileFilters::ToDialogFilter(FileFilters::GetPromFilter() + QLatin1Char('|'));
  const QStringList chosen = UiServices::Get().ChooseFiles(request);
  if (chosen.isEmpty()) {
    frame_.RefreshTitleBar();
    return;
  }
  const QString imagePath = chosen.first();
  frame_.SetFileTitle(ConfigurationFiles::NameOf(imagePath));
  frame_.SetFrameMode(FrameMode::kTransfer);
  frame_.RefreshTitleBar();
  const QString identity = PromIdentity(imagePath);
  // The controller gets the image only as built from its configuration as it
  // now is, or as the engineer confirms it.
  const bool confirmed =
      ConfirmImageIssue(kConfirmSend, imagePath, identity) && ConfirmImageCurrent(imagePath);
  link->ShowCommunicatingDialog(false);
  if (confirmed && link->PrepareSend(identity, imagePath) != 0) link->SendConfiguration();
  frame_.SetFrameMode(FrameMode::kNone);
  frame_.RefreshTitleBar();
}

// ---------------------------------------------------------------- View Differences

void ControllerCommands::SetSelectConfigRunner(SelectConfigRunner runner) {
  SelectRunner() = std::move(runner);
}

void ControllerCommands::SetDifferencesRunner(DifferencesRunner runner) { DiffRunner() = std::move(runner); }

ControllerCommands::SelectConfigRunner& ControllerCommands::SelectRunner() {
  static SelectConfigRunner runner;
  return runner;
}

ControllerCommands::DifferencesRunner& ControllerCommands::DiffRunner() {
  static DifferencesRunner runner;
  return runner;
}

void ControllerCommands::OnViewDifferences() {
  // The engineer chooses the configuration until one is chosen, then works
  // in the View Differences window: each of their actions is told its notices.
  const EngineerActionsScope engineer;
  auto differences = std::make_unique<CPViewDifferences>();
  auto link = std::make_unique<CPProgController>();
  const QString dataFolder = DataFolder("OnViewDifferences");
  QString source;
  for (;;) {
    CSelectConfigDlg select(dataFolder, &frame_);
    if (SelectRunner())
      SelectRunner()(select);
    else
      select.exec();
    if (select.IsRetrieveChosen()) {
      OnControllerRetrieve();
      continue;
    }
    if (!select.IsSelectChosen()) break;
    frame_.SetFrameMode(FrameMode::kMain);
    source = select.GetSelectedPath();
    if (!source.isEmpty()) break;
    ShowUserMessage(kNothingToCompare, {}, MessageButtons::Ok, MessageIcon::Information);
  }
  if (!source.isEmpty()) CompareWith(source, *differences, *link);
  frame_.SetFrameMode(FrameMode::kNone);
  frame_.RefreshTitleBar();
}

void ControllerCommands::CompareWith(const QString& source, CPViewDifferences& differences,
                                     CPProgController& link) {
  std::optional<WaitCursor> wait(std::in_place);
  bool newest = false;
  if (view_.LoadSource(source, false) == CJyxView::kLoaded) {
    const CDConfigGeneral* general = CDConfigGeneral::GetPointer();
    newest = general && general->IsFirmwareAtLeast(kNewestFirmwarePart, 1);
    view_.CloseSource();
  }
  // The rebuild writes the image beside the source, under the same name.
  QString image = ConfigurationFiles::SiblingOf(source, QStringLiteral("QBN"));
  const QString packagePath = ConfigurationFiles::SiblingOf(source, QStringLiteral("QZP"));
  std::unique_ptr<DotQZPFile> package;
  bool abandoned = false;
  const auto openPackage = [&] {
    try {
      package = DotQZPFile::OpenOrCreate(packagePath, false);
      if (package) image = package->GetPromImageFilename();
    } catch (const std::exception& error) {
      package.reset();
      abandoned = true;
      ShowDeveloperText(QString::fromUtf8(error.what()));
    }
  };
  if (newest) openPackage();
  const int fresh = CPViewDifferences::CheckImageUpToDate(
      image, source, [this](const QString& path) { return RebuildBinary(path) != 0; });
  if (fresh == 0) {
    abandoned = true;
  } else if (fresh == 2) {
    if (package) package->CloseWithoutSave();
    package.reset();
    if (newest) openPackage();
  }
  if (!abandoned) {
    const QString identity = PromIdentity(image);
    const int prepared =
        differences.Prepare(identity, image, &link, source, package ? packagePath : QString());
    wait.reset();
    if (prepared != 0) {
      if (DiffRunner())
        DiffRunner()(differences);
      else
        differences.exec();
    }
  }
  if (package) package->CloseWithoutSave();
}

int ControllerCommands::RebuildBinary(const QString& sourcePath) {
  // A configuration that cannot be loaded has no image to compare with.
  int result = 0;
  WaitCursor wait;
  // View Differences reads the image beside the source: it is built there.
  const CJyxView::PromFolderScope imageFolder(QFileInfo(sourcePath).absolutePath() + QLatin1Char('/'));
  const bool loaded = view_.LoadSource(sourcePath, false) == CJyxView::kLoaded;
  // A configuration holding lines its load could not read is neither built
  // nor saved over them: there is no image to compare with.
  if (loaded && UnreadLinesGuard::Refuse(view_.Document(), kRebuildUnreadLines) != 0) {
    view_.CloseSource();
  } else if (loaded && view_.ScreensRefuse()) {
    ShowUserMessage(kRebuildRefused, {view_.RefusedLinesListed()}, MessageButtons::Ok, MessageIcon::Error);
    view_.CloseSource();
  } else if (loaded) {
    result = 1;
    const QString name = ConfigurationFiles::NameOf(sourcePath);
    frame_.SetFrameMode(FrameMode::kCompileConditioning);
    frame_.SetFileTitle(name);
    frame_.RefreshTitleBar();
    if (view_.StartCompile(name, true) != 0) {
      build_.SaveSource(name);
      ShowUserMessage(kRebuildCompileFailed, {}, MessageButtons::Ok, MessageIcon::Error);
      result = 0;
    } else {
      frame_.SetFrameMode(FrameMode::kTranslation);
      frame_.RefreshTitleBar();
      const int translated = view_.Translate(name);
      build_.SaveSource(name);
      if (translated == CTTranslate::kErrors) {
        ShowUserMessage(kRebuildTranslateFailed, {}, MessageButtons::Ok, MessageIcon::Error);
        result = 0;
      }
    }
    // Closed on every path: the next load must not read into this configuration.
    view_.DeletePromDoc();
    view_.CloseSource();
  }
  frame_.SetFrameMode(FrameMode::kMain);
  frame_.RefreshTitleBar();
  return result;
}

// ---------------------------------------------------------------- emulator

void ControllerCommands::OnEmulate() {
  frame_.SetEmulateFlag(1);
  OnTestConfiguration();
  frame_.SetEmulateFlag(0);
}

void ControllerCommands::OnMultiEmulatorBuild() { OnCompileSimulate(false); }

void ControllerCommands::OnTestConfiguration() { OnCompileSimulate(true); }

void ControllerCommands::OnCompileSimulate(bool runEmulator) {
  if (frame_.FrameMode() == FrameMode::kNone)
    SimulateChosen(runEmulator);
  else if (frame_.FrameMode() == FrameMode::kEdit)
    SimulateOpen(runEmulator);
  frame_.RefreshTitleBar();
}

QStringList ControllerCommands::ChooseConfigurations() {
  FileDialogRequest request;
  request.multiple = true;
  request.title = LoadText(kChooseSourceTitle);
  request.folder = DataFolder("OnCompileSimulate");
  request.filter = FileFilters::ToDialogFilter(FileFilters::GetSourceFilter() + QLatin1Char('|'));
  for (;;) {
    const QStringList chosen = UiServices::Get().ChooseFiles(request);
    if (chosen.size() <= kMaxEmulatorConfigurations) return chosen;
    if (ShowUserMessage(kTooManyConfigurations, {}, MessageButtons::OkCancel, MessageIcon::Warning) !=
        kAnswerOk)
      return {};
  }
}

void ControllerCommands::SimulateChosen(bool runEmulator) {
  for (const QString& path : ChooseConfigurations()) {
    if (view_.LoadSource(path, false) != CJyxView::kLoaded) continue;
    SimulateOne(path, runEmulator);
  }
}

void ControllerCommands::SimulateOne(const QString& path, bool runEmulator) {
  const QString name = ConfigurationFiles::NameOf(path);
  if (UnreadLinesGuard::Refuse(view_.Document(), kEmulatorUnreadLines, MessageButtons::Ok, {name}) != 0) {
    build_.EndBuild();
    return;
  }
  if (view_.ScreensRefuse()) {
    ShowUserMessage(kEmulatorRefused, {name, view_.RefusedLinesListed()}, MessageButtons::Ok,
                    MessageIcon::Error);
    build_.EndBuild();
    return;
  }
  frame_.SetFrameMode(FrameMode::kCompileConditioning);
  frame_.SetFileTitle(name);
  g_bEmulatorBuild = true;
  frame_.RefreshTitleBar();
  if (view_.StartCompile(name, false) != 0) {
    ShowUserMessage(kEmulatorCompileFailed, {name}, MessageButtons::Ok, MessageIcon::Error);
  } else {
    frame_.SetFrameMode(FrameMode::kTranslation);
    if (view_.Translate(name) == CTTranslate::kErrors)
      ShowUserMessage(kEmulatorTranslateFailed, {name}, MessageButtons::Ok, MessageIcon::Error);
    else if (runEmulator)
      RunEmulator();
    else
      ShowUserMessage(kEmulatorBuildDone, {name}, MessageButtons::Ok, MessageIcon::Information);
  }
  g_bEmulatorBuild = false;
  build_.EndBuild();
}

void ControllerCommands::SimulateOpen(bool runEmulator) {
  if (build_.RefusedOpen() || !view_.ValidateForm()) return;
  // Judged before the conditioning compile writes the emulator's image.
  if (build_.ScreensRefuseOpen(false)) return;
  g_bEmulatorBuild = true;
  build_.CompileConditioningOpen();
  frame_.RefreshTitleBar();
  if (view_.LastCompileResult() == 0) {
    build_.CompileTranslationOpen();
    frame_.RefreshTitleBar();
    if (view_.LastTranslationFailed() == 0 && runEmulator) {
      RunEmulator();
      frame_.SetEmulateFlag(0);
    }
  }
  g_bEmulatorBuild = false;
  view_.DeletePromDoc();
  // The configuration's own image again, in place of the emulator's.
  if (view_.NewPromDoc() == 0) view_.LoadPromData(frame_.FileTitle());
}

QStringList ControllerCommands::EmulatorProgramNames(const QString& type, const QString& issue) {
  QStringList names{QString(), QString()};
  if (!IsPlainName(type)) return names;
  if (IsPlainName(issue))
    names[0] = QStringLiteral("JyxSIM_") + type + QLatin1Char('_') + issue + QStringLiteral(".exe");
  names[1] = QStringLiteral("JyxSIM_") + type + QStringLiteral(".exe");
  return names;
}

void ControllerCommands::RunEmulator() {
  const CDToolOptions* options = CDToolOptions::GetInstance();
  if (!options) {
    ShowDeveloperText(QStringLiteral("No DToolOptions object when in CMainFrame::RunEmulator"));
    return;
  }
  const QString dataFolder = options->GetDataPath();
  const QString storedFolder = options->GetEmulatorPath();
  // No emulator folder: both names are looked for in the current folder,
  // never through the search path.
  const QString folder = storedFolder.isEmpty() ? QDir::currentPath() + QLatin1Char('/') : storedFolder;
  QString type;
  QString issue;
  if (const CDConfigGeneral* general = CDConfigGeneral::GetPointer())
    general->GetFirmwareTypeAndIssue(type, issue);
  const QStringList names = EmulatorProgramNames(type, issue);

  QString program;
  if (frame_.EmulateFlag() == 0) {
    for (const QString& name : names) {
      if (name.isEmpty()) continue;
      const QFileInfo candidate(folder + name);
      if (candidate.isFile()) {
        program = candidate.absoluteFilePath();
        break;
      }
    }
  }
  if (program.isEmpty()) {
    FileDialogRequest request;
    request.title = LoadText(kChooseEmulatorTitle);
    request.folder = folder;
    request.fileName = QStringLiteral("*.exe");
    request.filter = FileFilters::ToDialogFilter(FileFilters::GetEmulatorFilter() + QLatin1Char('|'));
    const QStringList chosen = UiServices::Get().ChooseFiles(request);
    if (chosen.isEmpty()) return;
    program = QFileInfo(chosen.first()).absoluteFilePath();
  }
  const QString argument = dataFolder + frame_.FileTitle();
  if (!QFileInfo(program).isExecutable() ||
      !QProcess::startDetached(program, {argument}, dataFolder.isEmpty() ? QString() : dataFolder))
    ShowUserMessage(kEmulatorFailed, {QDir::toNativeSeparators(program)}, MessageButtons::Ok,
                    MessageIcon::Error);
}
