#include "app/FileCommands.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <QBuffer>
#include <QFileInfo>
#include <exception>
#include <memory>
#include <utility>

#include "app/CommandIds.h"
#include "app/JyxView.h"
#include "app/MainFrame.h"
#include "app/UnreadLinesGuard.h"
#include "datamodel/ConfigGeneral.h"
#include "datamodel/JyxDoc.h"
#include "datamodel/NameReason.h"
#include "datamodel/ScreenNav.h"
#include "forms/general/GeneralJunctionData.h"
#include "foundation/ConfigurationFiles.h"
#include "foundation/DiagnosticLog.h"
#include "foundation/DotQZPFile.h"
#include "foundation/FileFailure.h"
#include "foundation/StringTable.h"
#include "foundation/TextFormat.h"
#include "foundation/ToolOptions.h"
#include "foundation/UiServices.h"
#include "foundation/UnicodeFile.h"
#include "prom/PromDoc.h"

namespace {

constexpr int kOpenTitle = 40240;    // "Select Existing Site Source Data"
constexpr int kNewTitle = 40241;     // "Select Template/Default Site Source Data"
constexpr int kSaveAsTitle = 40242;  // "Save Site Source Data to Alternative Site"
constexpr int kSaveAsTemplateTitle = 40559;
constexpr int kSaveFailed = 40281;          // "... Please retry using Save As."
constexpr int kSaveAsFailed = 40282;        // "... alternative destination file or directory."
constexpr int kTemplateSaveFailed = 40560;  // "Error: Template save suspect. ..."
constexpr int kUnavailable = 40204;         // "Unavailable"
// "The E/M number or the creation date could not be put back ..."
constexpr int kTemplateResetsNotRestored = 91402;
constexpr int kSaveBeforeClosing = 91201;  // "... %s ... not been saved. Save them before closing?"

FileCommands::OpenChooser& Chooser() {
  static FileCommands::OpenChooser chooser;
  return chooser;
}

QString DataFolder(const char* handler) {
  const CDToolOptions* options = CDToolOptions::GetInstance();
  if (options) return options->GetDataPath();
  ShowDeveloperText(
      QStringLiteral("No DToolOptions object when in CMainFrame::%1").arg(QLatin1String(handler)));
  return {};
}

QString WorkingFolder() {
  const CDToolOptions* options = CDToolOptions::GetInstance();
  if (options) return options->GetWorkingPath();
  ShowDeveloperText(QStringLiteral("No DToolOptions object when in CMainFrame::OnFileNew"));
  return {};
}

// One filter entry: text (pattern)|pattern|, the text loaded once per process.
QString Entry(int stringId, const char* pattern) {
  const QString patternText = QString::fromLatin1(pattern);
  return LoadText(stringId) + QStringLiteral(" (") + patternText + QStringLiteral(")|") + patternText +
         QLatin1Char('|');
}

// Gives the file at path the last-write time of the reference file when its
// own is earlier, to the nanosecond, so that no comparison of the two times
// finds it older.
void KeepNotOlderThan(const QString& path, const QString& reference) {
  struct stat own {};
  struct stat other {};
  const QByteArray file = QFile::encodeName(path);
  if (::stat(file.constData(), &own) != 0 || ::stat(QFile::encodeName(reference).constData(), &other) != 0)
    return;
  const bool older =
      own.st_mtim.tv_sec < other.st_mtim.tv_sec ||
      (own.st_mtim.tv_sec == other.st_mtim.tv_sec && own.st_mtim.tv_nsec < other.st_mtim.tv_nsec);
  if (!older) return;
  const struct timespec times[2] = {{0, UTIME_OMIT}, other.st_mtim};
  if (::utimensat(AT_FDCWD, file.constData(), times, 0) != 0)
    Debug_Output(
        QStringLiteral("Unable to set the time of %1 to that of its source %2").arg(path, reference));
}

// "All Files (*.*)|*.*|" and one more "|": the last entry of the longer filters.
QString AllFilesFilter() { return Entry(42485, "*.*") + QLatin1Char('|'); }

// What Save As Template resets, kept so that a template that could not be
// written leaves the open configuration as it was.
class TemplateResets {
 public:
  TemplateResets() {
    if (const CDConfigGeneral* general = CDConfigGeneral::GetPointer()) {
      em_ = general->GetEM();
      answerFileIssue_ = general->GetAnswerFileIssue();
      promIssue_ = general->GetPromIssue();
      editIssue_ = general->GetEditIssue();
      lampPower_ = general->GetLampPower();
      creationDate_ = general->GetCreationDate();
      upIssuePending_ = general->IsUpIssuePending();
    }
    rebuiltAfterChange_ = CDConfigGeneral::IsRebuiltAfterChange();
    if (CDScreenNav* navigator = CDScreenNav::GetPointer()) {
      currentIndex_ = navigator->GetCurrentIndex();
      previousIndex_ = navigator->GetPreviousIndex();
      // Every entry, the headings of the screen list too.
      for (int index = 0; index < CDBaseScreenNav::GetEntryCount(); ++index) {
        const std::uint16_t id = navigator->GetEntry(index).screenId;
        visits_.push_back({id, navigator->IsScreenVisited(id), navigator->GetNotVisitedReason(id),
                           navigator->GetNotVisitedArguments(id)});
      }
    }
    // The issue records as their sections, to be read back.
    issues_.open(QIODevice::WriteOnly);
    CUnicodeFile file;
    if (CDNameReason::Array* records = CDNameReason::GetPointer();
        records && file.OpenDevice(&issues_, PlainTextFile::modeWrite)) {
      for (const auto& record : *records)
        if (record) record->Save(file);
      file.Close();
    }
    issues_.close();
  }

  void Apply() const {
    if (CDConfigGeneral* general = CDConfigGeneral::GetPointer()) {
      general->SetEM(QString());  // an empty text is always stored
      // The template starts with no issue: no later save of it raises one for
      // the edit before it (the raise pending is spent here, then reset).
      general->UpIssueAnswerFile();
      general->SetAnswerFileIssue(0);
      general->SetPromIssue(0);
      general->SetEditIssue(1);
      general->SetLampPower(0);
      general->SetCreationDate(QString());
    }
    CDConfigGeneral::SetRebuiltAfterChange(false);
    CDNameReason::DeleteAll();
    if (CDScreenNav* navigator = CDScreenNav::GetPointer()) {
      navigator->SetCurrentScreen(1);
      navigator->SetAllNotVisited();
    }
  }

  void Restore() {
    if (CDConfigGeneral* general = CDConfigGeneral::GetPointer()) {
      // A text read from a file may hold a character the setters refuse.
      const bool emRestored = general->SetEM(em_);
      const bool dateRestored = general->SetCreationDate(creationDate_);
      if (!emRestored || !dateRestored)
        ShowUserMessage(kTemplateResetsNotRestored, {}, MessageButtons::Ok, MessageIcon::Warning);
      general->SetAnswerFileIssue(answerFileIssue_);
      general->SetPromIssue(promIssue_);
      general->SetEditIssue(editIssue_);
      general->SetLampPower(lampPower_);
      if (upIssuePending_) general->SetUpIssuePending();
    }
    CDConfigGeneral::SetRebuiltAfterChange(rebuiltAfterChange_);
    if (CDScreenNav* navigator = CDScreenNav::GetPointer()) {
      // Every screen's visit as it was, and the place, without a screen being
      // left on the way: the opening screen made current for the template
      // was never seen by the engineer.
      for (const Visit& visit : visits_) {
        navigator->SetScreenVisited(visit.id);
        if (!visit.visited) navigator->SetScreenNotVisited(visit.id, visit.reason, visit.arguments);
      }
      navigator->SetPlace(currentIndex_, previousIndex_);
    }
    CDNameReason::DeleteAll();
    issues_.open(QIODevice::ReadOnly);
    CUnicodeFile file;
    if (!file.OpenDevice(&issues_, PlainTextFile::modeRead)) return;
    QString line;
    while (file.ReadString(line)) {
      if (line != CDNameReason::GetSectionHeader()) continue;
      if (CDNameReason* record = CDNameReason::New()) record->Load(file);
    }
    file.Close();
  }

 private:
  QString em_;
  std::uint16_t answerFileIssue_ = 0;
  std::uint16_t promIssue_ = 0;
  std::uint16_t editIssue_ = 1;
  std::uint16_t lampPower_ = 0;
  QString creationDate_;
  bool upIssuePending_ = false;
  bool rebuiltAfterChange_ = false;
  struct Visit {
    std::uint16_t id;
    bool visited;
    int reason;
    QStringList arguments;
  };
  std::uint16_t currentIndex_ = 0;
  std::uint16_t previousIndex_ = 0;
  std::vector<Visit> visits_;
  QBuffer issues_;
};

// The screens still to be visited, with why, as they were when taken.
class PendingVisits {
 public:
  PendingVisits() {
    const CDScreenNav* navigator = CDScreenNav::GetPointer();
    if (!navigator) return;
    for (std::uint16_t id = 1; id <= CDBaseScreenNav::kLastScreenId; ++id)
      if (!navigator->IsScreenVisited(id))
        pending_.push_back({id, navigator->GetNotVisitedReason(id), navigator->GetNotVisitedArguments(id)});
  }
  // Marks again, with their operands, the screens whose mark stands until they
  // are visited (the special conditioning's), whatever happened to them since.
  void KeepStandingMarks() const {
    CDScreenNav* navigator = CDScreenNav::GetPointer();
    if (!navigator) return;
    for (const Pending& screen : pending_)
      if (screen.reason == CDBaseScreenNav::kReasonConditioningMoved ||
          screen.reason == CDBaseScreenNav::kReasonConditioningUnread)
        navigator->SetScreenNotVisited(screen.id, screen.reason, screen.arguments);
  }
  // Marks them to be visited again where something marked them visited since.
  void Restore() const {
    CDScreenNav* navigator = CDScreenNav::GetPointer();
    if (!navigator) return;
    for (const Pending& screen : pending_)
      if (navigator->IsScreenVisited(screen.id))
        navigator->SetScreenNotVisited(screen.id, screen.reason, screen.arguments);
  }

 private:
  struct Pending {
    std::uint16_t id;
    int reason;
    QStringList arguments;
  };
  std::vector<Pending> pending_;
};

}  // namespace

// ---------------------------------------------------------------- filters

namespace FileFilters {

QString GetAllJyxFilesFilter() { return Entry(42486, "*.Q*"); }
QString GetMultiPrintFilter() { return Entry(42379, "E6*.*") + Entry(42380, "*.QSD"); }
QString GetSourceFilter() { return Entry(42380, "*.QSD") + AllFilesFilter(); }
QString GetOpenFilter() { return Entry(42380, "*.QSD") + Entry(42381, "*.QZP") + AllFilesFilter(); }
QString GetTemplateFilter() { return Entry(42382, "*.QTP") + GetSourceFilter(); }
QString GetQulFilter() { return Entry(42383, "*.QUL"); }
QString GetImportFilter() { return Entry(42384, "E*.ANS") + Entry(42385, "*.DAT") + GetQulFilter(); }
QString GetPromFilter() { return Entry(42386, "*.QBN"); }
QString GetEmulatorFilter() { return Entry(42387, "*.exe"); }

QString ToDialogFilter(const QString& filter) {
  const QStringList parts = filter.split(QLatin1Char('|'));
  QStringList entries;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    if (parts[i].isEmpty() || parts[i + 1].isEmpty()) break;
    QStringList patterns;
    for (const QString& pattern : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
      // "*.*" means every file, those without an extension too.
      if (pattern == QStringLiteral("*.*")) {
        patterns << QStringLiteral("*");
        continue;
      }
      patterns << pattern;
      if (pattern.toLower() != pattern) patterns << pattern.toLower();
    }
    const int open = parts[i].lastIndexOf(QStringLiteral(" ("));
    const QString text = open < 0 ? parts[i] : parts[i].left(open);
    entries << text + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
  }
  return entries.join(QStringLiteral(";;"));
}

}  // namespace FileFilters

// ---------------------------------------------------------------- commands

FileCommands::FileCommands(CMainFrame& frame, CJyxView& view, CJyxDoc& document)
    : frame_(frame), view_(view), document_(document) {}

FileCommands::~FileCommands() {
  CJyxDoc::SetShellHooks({});
  view_.SetFileTitleSource({});
  CVGeneralJunctionData::SetOpenTemplateSource({});
}

void FileCommands::SetOpenChooser(OpenChooser chooser) { Chooser() = std::move(chooser); }

void FileCommands::Connect() {
  view_.SetFileTitleSource([this] { return frame_.FileTitle(); });
  // A template saved by Save As Template stays open for editing; one opened from a
  // file is read-only and becomes a configuration when saved under a new name.
  CVGeneralJunctionData::SetOpenTemplateSource([this] {
    return !frame_.IsReadOnly() &&
           document_.GetSourceFileName().endsWith(QStringLiteral(".QTP"), Qt::CaseInsensitive);
  });
  frame_.ConnectCommand(CommandId::kFileNew, [this] { OnFileNew(); });
  frame_.ConnectCommand(CommandId::kFileOpen, [this] { OnFileOpen(); });
  frame_.ConnectCommand(CommandId::kFileSave, [this] { OnFileSave(); });
  frame_.ConnectCommand(CommandId::kFileSaveAs, [this] { OnFileSaveAs(); });
  frame_.ConnectCommand(CommandId::kFileSaveAsTemplate, [this] { OnFileSaveAsTemplate(); });
  frame_.ConnectCommand(CommandId::kFileClose, [this] { CloseAskingToSave(); });
  // The screen commands go to the view's edit mode; moving resets the insert state.
  const auto moving = [this](void (CJyxView::*step)()) {
    return [this, step] {
      frame_.SetInsertState(1);
      (view_.*step)();
    };
  };
  frame_.ConnectCommand(CommandId::kGoTo, moving(&CJyxView::ShowGotoDialog));
  frame_.ConnectCommand(CommandId::kNextScreen, moving(&CJyxView::NextScreen));
  frame_.ConnectCommand(CommandId::kPreviousScreen, moving(&CJyxView::PreviousScreen));
  frame_.ConnectCommand(CommandId::kLastScreen, moving(&CJyxView::LastVisitedScreen));
  frame_.ConnectCommand(CommandId::kViewImport, [this] { view_.ShowImportMessages(); });
  frame_.ConnectCommand(CommandId::kMergeLog, [this] { view_.ShowMergeMessages(); });
  frame_.ConnectCommand(CommandId::kViewErrors, [this] { view_.ShowErrors(); });
  frame_.ConnectCommand(CommandId::kEditUndo, [this] { view_.OnEditUndo(); });
  frame_.ConnectCommand(CommandId::kQuietInitialisation, [this] { view_.OnQuietInitialisation(); });

  CJyxDoc::ShellHooks hooks;
  hooks.frameMode = [this] { return frame_.FrameMode(); };
  hooks.editSource = [this](const QString& path, bool readOnly) { return EditSource(path, readOnly); };
  CJyxDoc::SetShellHooks(std::move(hooks));
  CDScreenNav::SetFrameModeSource(
      [] { return CMainFrame::Instance() ? CMainFrame::Instance()->FrameMode() : 0; });
  frame_.SetShellOpen([this](const QString& path) { return document_.OnOpenDocument(path) != 0; });
}

int FileCommands::EditSource(const QString& path, bool readOnly) {
  const int result = view_.LoadSource(path, false);
  if (result == CJyxView::kLoaded) return EditLoaded(path, readOnly);
  view_.UpdateBackground(frame_.FrameMode());
  frame_.RefreshTitleBar();
  frame_.UpdateCommandUi();
  return result;
}

int FileCommands::EditLoaded(const QString& path, bool readOnly) {
  // A package holds a built image beside its source: it is only ever read,
  // whatever the case of its extension.
  if (path.endsWith(QStringLiteral(".QZP"), Qt::CaseInsensitive)) readOnly = true;
  const int result = view_.OpenSource();
  if (result == CJyxView::kEditing) {
    savedText_.clear();
    ForgetImageBuilt();
    if (!readOnly) frame_.AddToRecentFileList(path);
    frame_.SetFileTitle(ConfigurationFiles::NameOf(path));
    frame_.SetReadOnly(readOnly);
    frame_.SetFrameMode(1);
  }
  view_.UpdateBackground(frame_.FrameMode());
  frame_.RefreshTitleBar();
  frame_.UpdateCommandUi();
  return result;
}

QString FileCommands::ChooseToOpen(const QString& title, const QString& folder, const QString& filter,
                                   bool preview) {
  const QString dialogFilter = FileFilters::ToDialogFilter(filter);
  if (preview && Chooser()) return Chooser()(title, folder, dialogFilter);
  FileDialogRequest request;
  request.title = title;
  request.folder = folder;
  request.filter = dialogFilter;
  const QStringList chosen = UiServices::Get().ChooseFiles(request);
  return chosen.isEmpty() ? QString() : chosen.first();
}

QString FileCommands::ChooseToSave(const QString& title, const QString& folder, const QString& filter,
                                   const QString& extension) {
  FileDialogRequest request;
  request.save = true;
  request.title = title;
  request.folder = folder;
  request.filter = FileFilters::ToDialogFilter(filter);
  request.defaultSuffix = extension;
  const QStringList chosen = UiServices::Get().ChooseFiles(request);
  return chosen.isEmpty() ? QString() : chosen.first();
}

void FileCommands::OnFileNew() {
  const QString path = ChooseToOpen(LoadText(kNewTitle), WorkingFolder(),
                                    FileFilters::GetTemplateFilter() + QLatin1Char('|'), false);
  // A template is only ever saved under a new name.
  if (!path.isEmpty()) EditSource(path, true);
  frame_.RefreshTitleBar();
}

void FileCommands::OnFileOpen() {
  const QString path =
      ChooseToOpen(LoadText(kOpenTitle), DataFolder("OnFileOpen"),
                   FileFilters::GetOpenFilter() + QLatin1Char('|'), frame_.IssuePreviewSwitch() != 0);
  if (!path.isEmpty()) {
    const bool readOnly = document_.CheckFileInUse(path) != 0;
    EditSource(path, readOnly);
  }
  frame_.RefreshTitleBar();
}

// The current form is validated and written back first; an invalid form
// shows the Errors window and nothing is saved.
bool FileCommands::SaveFormFirst() {
  if (view_.ValidateForm()) return true;
  view_.ShowErrors();
  return false;
}

int FileCommands::OnFileSave() {
  if (!SaveFormFirst() || !AgreeToWriteOverUnreadLines()) return 0;
  view_.CheckPromIssueIncrement();
  if (SaveDocument(QString()) == 0) {
    view_.RefreshPage();
    return 1;
  }
  ShowUserMessageWithCause(kSaveFailed, document_.LastFailureCause(), MessageButtons::Ok,
                           MessageIcon::Warning);
  return 0;
}

bool FileCommands::AgreeToWriteOverUnreadLines() {
  return UnreadLinesGuard::AgreeToSave(document_, view_.SourceOnDisk());
}

int FileCommands::SaveDocument(const QString& path) {
  const int result = view_.Save(path);
  if (result == 0) {
    // Every save is made with the engineer's word on the lines its load could
    // not read: they are written over now, and the screens are the configuration.
    UnreadLinesGuard::Settle(document_);
    savedText_ = document_.SavedText();
    AfterSourceSaved(savedText_);
  }
  return result;
}

// ---------------------------------------------------------------- built image

void FileCommands::NoteImageBuilt(const QString& name) {
  // An emulator build's image is not the configuration's own.
  if (g_bEmulatorBuild) return;
  view_.RecordWholeBuild(name);
  built_ = {CJyxView::PromFileName(name, CJyxView::PromFileUse::Load), document_.GetSourceFileName(),
            document_.SavedText()};
}

void FileCommands::AfterSourceSaved() {
  if (!built_.image.isEmpty()) AfterSourceSaved(document_.SavedText());
}

void FileCommands::AfterSourceSaved(const QByteArray& savedText) {
  if (built_.image.isEmpty()) return;
  if (document_.GetSourceFileName() != built_.source || savedText != built_.text) {
    ForgetImageBuilt();
    return;
  }
  KeepNotOlderThan(built_.image, built_.source);
}

void FileCommands::ForgetImageBuilt() { built_ = {}; }

void FileCommands::AfterSaveUnderNewName(const QString& path) {
  frame_.SetFileTitle(ConfigurationFiles::NameOf(path));
  frame_.AddToRecentFileList(path);
  frame_.SetReadOnly(false);
}

int FileCommands::OnFileSaveAs() {
  int result = 0;
  if (SaveFormFirst() && AgreeToWriteOverUnreadLines()) {
    view_.CheckPromIssueIncrement();
    const QString path =
        ChooseToSave(LoadText(kSaveAsTitle), DataFolder("OnFileSaveAs"),
                     FileFilters::GetSourceFilter() + QLatin1Char('|'), QStringLiteral("QSD"));
    if (!path.isEmpty()) {
      if (SaveDocument(path) == 0) {
        AfterSaveUnderNewName(path);
        result = 1;
      } else {
        ShowUserMessageWithCause(kSaveAsFailed, document_.LastFailureCause(), MessageButtons::Ok,
                                 MessageIcon::Warning);
      }
    }
  }
  frame_.RefreshTitleBar();
  frame_.UpdateCommandUi();
  return result;
}

int FileCommands::OnFileSaveAsTemplate() {
  int result = 0;
  // The current form is stored, but its screen is not left: a mark it holds
  // (the special conditioning's operands a structure change moved) goes into
  // the template with the text it is about, to be seen where it is opened.
  const PendingVisits pending;
  const bool stored = SaveFormFirst();
  pending.Restore();
  if (stored && AgreeToWriteOverUnreadLines()) {
    const QString path =
        ChooseToSave(LoadText(kSaveAsTemplateTitle), DataFolder("OnFileSaveAs"),
                     FileFilters::GetTemplateFilter() + QLatin1Char('|'), QStringLiteral("QTP"));
    if (!path.isEmpty()) {
      TemplateResets resets;
      resets.Apply();
      // The template opens at its first screen, the conditioning's mark with it.
      pending.KeepStandingMarks();
      if (SaveDocument(path) == 0) {
        AfterSaveUnderNewName(path);
        // The open configuration is now the template: its screens show the
        // resets, so that a later save stores what the template holds.
        view_.ShowCurrentScreenAfresh();
        result = 1;
      } else {
        resets.Restore();
        ShowUserMessageWithCause(kTemplateSaveFailed, document_.LastFailureCause(), MessageButtons::Ok,
                                 MessageIcon::Warning);
      }
    }
  }
  frame_.RefreshTitleBar();
  frame_.UpdateCommandUi();
  return result;
}

bool FileCommands::HasUnsavedWork() {
  // What the engineer typed into the current form counts too; a form that
  // cannot be stored is work that would be lost. Storing it marks its screen
  // visited, which is no work of the engineer's: the screen is left only when
  // the engineer moves on (the template Save As Template leaves open still
  // has its opening screen to visit).
  const PendingVisits pending;
  const bool stored = view_.ValidateForm();
  pending.Restore();
  if (!stored || savedText_.isEmpty()) return true;
  return document_.SavedText() != savedText_;
}

bool FileCommands::CloseAskingToSave() {
  if (frame_.FrameMode() == 1 && HasUnsavedWork()) {
    const int answer = ShowUserMessage(kSaveBeforeClosing, {frame_.FileTitle()}, MessageButtons::YesNoCancel,
                                       MessageIcon::Question);
    if (answer == kAnswerYes) {
      // A configuration opened read-only (a template, a package) is saved under a new name.
      const int saved = frame_.IsReadOnly() ? OnFileSaveAs() : OnFileSave();
      if (saved != 1) return false;
    } else if (answer != kAnswerNo) {
      return false;  // Cancel, or no box could be shown: everything stays open
    }
  }
  OnFileEditClose();
  return true;
}

void FileCommands::OnFileEditClose() {
  ForgetImageBuilt();
  frame_.SetFrameMode(0);
  frame_.SetFileTitle(QString());
  view_.DeletePromDoc();
  view_.CloseEdit();
  view_.UpdateBackground(0);
  frame_.RefreshTitleBar();
  frame_.UpdateCommandUi();
}

// ---------------------------------------------------------------- issue preview

FileCommands::IssuePreview FileCommands::PreviewIssue(const QString& path) {
  WaitCursor wait;
  IssuePreview preview{LoadText(kUnavailable), LoadText(kUnavailable)};
  {
    CJyxDoc reader;
    if (reader.LoadConfigIssue(path) == 0) {
      preview.configurationIssue =
          FormatText(QStringLiteral("%d.%d.%d"),
                     {CDNameReason::GetCurrentMajorIssue(), CDNameReason::GetCurrentMinorIssue(),
                      CDNameReason::GetCurrentPointIssue()});
    }
    CDNameReason::DeleteAll();
  }
  const QString upper = path.toUpper();
  if (!upper.endsWith(QStringLiteral(".QSD")) && !upper.endsWith(QStringLiteral(".QZP"))) return preview;
  CIPromDoc image;
  QString imagePath = ConfigurationFiles::FindSiblingOf(path, QStringLiteral("QBN"));
  std::unique_ptr<DotQZPFile> package;
  try {
    package = DotQZPFile::OpenOrCreate(ConfigurationFiles::FindSiblingOf(path, QStringLiteral("QZP")), false);
    if (package) imagePath = package->GetPromImageFilename();
  } catch (const std::exception& error) {
    ShowDeveloperText(QString::fromUtf8(error.what()));
  }
  if (image.Load(imagePath) == 0) {
    QString em;
    CIPromDoc::GetEMNumber(em);
    preview.promIssue = em;
    image.Reset();
  }
  if (package) package->CloseWithoutSave();
  return preview;
}
