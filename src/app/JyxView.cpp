#include "app/JyxView.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPalette>
#include <QResizeEvent>
#include <exception>
#include <utility>
#include <vector>

#include "allocation/HWAllocate.h"
#include "app/MainFrame.h"
#include "app/ShellSettings.h"
#include "app/UnreadLinesGuard.h"
#include "conditioning/Compile.h"
#include "conditioning/ConditioningStructureCheck.h"
#include "datamodel/BaseDoc.h"
#include "datamodel/ConfigGeneral.h"
#include "datamodel/JyxDoc.h"
#include "datamodel/ScreenNav.h"
#include "datamodel/SiteData.h"
#include "datamodel/TranslateErrors.h"
#include "facilities/ConditioningErrors.h"
#include "forms/controls/FormPalette.h"
#include "forms/framework/BaseFrm.h"
#include "forms/framework/CPrinting.h"
#include "forms/framework/EditMode.h"
#include "forms/framework/FormHost.h"
#include "forms/io/InOut.h"
#include "forms/judging/ScreenJudging.h"
#include "forms/structure/ModesAndFacilities.h"
#include "foundation/ConfigurationFiles.h"
#include "foundation/DiagnosticLog.h"
#include "foundation/DotQZPFile.h"
#include "foundation/FileError.h"
#include "foundation/FileFailure.h"
#include "foundation/StringTable.h"
#include "foundation/TextFormat.h"
#include "foundation/ToolOptions.h"
#include "foundation/UiServices.h"
#include "prom/ImageRecord.h"
#include "prom/PromDoc.h"
#include "translation/TestTime.h"
#include "translation/Translate.h"

bool g_bEmulatorBuild = false;

namespace {

CJyxView* g_pView = nullptr;

constexpr int kLoadFailedText = 40412;      // "Configuration data load failed."
constexpr int kErrorCaption = 40297;        // "ERROR!"
constexpr int kWarningCaption = 40292;      // "WARNING!"
constexpr int kLaterVersionText = 40568;    // made by a later version ... Continue anyway?
constexpr int kLoadSuspectText = 40270;     // "Configuration data load suspect.\n\nContinue anyway?"
constexpr int kPromLoadFailedText = 40144;  // "PROM data load failed."
constexpr int kPromLoadSuspectText = 40145;
// "Conditioning Compilation was abandoned due to problems reading the existing translate file. ..."
constexpr int kCompileAbandonedText = 41668;
// "Configuration Data Translation was abandoned due to problems reading the existing translate file. ..."
constexpr int kTranslateAbandonedText = 41669;
// "...sections that this version of Jyx does not read:\n%s\n\nThey are kept unchanged..."
constexpr int kUnreadSectionsText = 91101;
// At most this many headers of unread sections are named, each cut to this length.
constexpr int kUnreadHeadersShown = 12;
constexpr int kUnreadHeaderLength = 60;
// "CompatibilityNo:" from which a damaged file counts as made by a later version.
constexpr int kLaterCompatibility = 15;
// Firmware from which the PROM image is no longer saved with the source.
constexpr unsigned kSafetyFirmwarePart = 47514;
constexpr unsigned kSafetyFirmwareIssue = 1;
// Printing from the LMU sensors screen asks first when less memory than this is free.
constexpr unsigned long long kLowMemoryBytes = 3072000;
constexpr std::uint16_t kLmuSensorsScreen = 11;
constexpr int kLowMemoryQuestion = 40567;
constexpr int kPrintTimerMs = 200;
constexpr int kFurtherRefusedLines = 92414;  // "%d further lines are not named here."

CJyxView::MemorySource g_memorySource;

// The folder a command builds a configuration kept outside the data folder
// in; empty: the data folder.
QString g_promFolder;

QString PromFolder() {
  if (!g_promFolder.isEmpty()) return g_promFolder;
  // A configuration read from a package is built into that package, wherever
  // it lies; an emulator build's image goes where the emulator reads it.
  if (const CJyxView* view = CJyxView::Instance(); view && !g_bEmulatorBuild) {
    const QString package = view->SourcePackagePath();
    if (!package.isEmpty()) return QFileInfo(package).absolutePath() + QLatin1Char('/');
  }
  const CDToolOptions* options = CDToolOptions::GetInstance();
  return options ? options->GetDataPath() : QString();
}

// MemAvailable of /proc/meminfo; 0 when it cannot be read.
unsigned long long SystemAvailableMemory() {
  QFile meminfo(QStringLiteral("/proc/meminfo"));
  if (!meminfo.open(QIODevice::ReadOnly | QIODevice::Text)) return 0;
  while (!meminfo.atEnd()) {
    const QByteArray line = meminfo.readLine().simplified();
    if (!line.startsWith("MemAvailable:")) continue;
    const QList<QByteArray> parts = line.split(' ');
    return parts.size() >= 2 ? parts[1].toULongLong() * 1024 : 0;
  }
  return 0;
}

void Log(const QString& text) { Debug_Output(text); }

}  // namespace

CJyxView::CJyxView(CBaseDoc& document, QWidget* parent) : QScrollArea(parent), document_(document) {
  g_pView = this;
  setObjectName(QStringLiteral("JyxView"));
  setAutoFillBackground(true);
  host_ = std::make_unique<ScrollAreaFormHost>(this);
  FormHost::Install(host_.get());
  UpdateBackground(0);
  PromDocContext context;
  context.isEmulatorBuild = [] { return g_bEmulatorBuild; };
  context.sourceFileName = [] { return g_pView ? g_pView->SourceOnDisk() : QString(); };
  CIPromDoc::SetContext(std::move(context));
  CTestTime::SetTestTimeEnableReader([] { return ShellSettings::testTimeEnable; });
  CVModesAndFacilities::SetStealthReader([] { return ShellSettings::stealth; });
  CTTranslate::SetConditioningChangedReader([] { return g_bConditioningChanged; });
  CTTranslate::SetUnreadLinesReader([this] {
    QStringList lines;
    for (const UnreadLinesGuard::Line& line : UnreadLinesGuard::Of(document_))
      lines.append(UnreadLinesGuard::ErrorLine(line));
    return lines;
  });
  CTTranslate::SetScreenWarningsReader([this] { return std::exchange(judgedWarnings_, {}); });
  CPrinting::SetShellHooks({[] {
                              if (!g_pView) return false;
                              g_pView->CloseSource();
                              return true;
                            },
                            [] {
                              if (CMainFrame* frame = CMainFrame::Instance()) frame->StartMultiPrintTimer();
                            }});
}

CJyxView::~CJyxView() {
  printDriver_.reset();
  CPrinting::ReleasePrintDialog();
  CPrinting::SetShellHooks({});
  if (editMode_) CloseEdit();
  DeletePromDoc();
  if (FormHost::Get() == host_.get()) FormHost::Install(nullptr);
  CIPromDoc::SetContext({});
  CTestTime::SetTestTimeEnableReader({});
  CVModesAndFacilities::SetStealthReader({});
  CTTranslate::SetConditioningChangedReader({});
  CTTranslate::SetUnreadLinesReader({});
  CTTranslate::SetScreenWarningsReader({});
  if (g_pView == this) g_pView = nullptr;
}

CJyxView* CJyxView::Instance() { return g_pView; }

QString CJyxView::GetSourceFileName() const { return document_.GetSourceFileName(); }

QString CJyxView::SourceOnDisk() const {
  const QString source = document_.GetSourceFileName();
  if (!source.isEmpty() && QFile::exists(source)) return source;
  return package_ ? package_->GetSourceFilename() : source;
}

// ---------------------------------------------------------------- load, edit, close

int CJyxView::LoadSource(const QString& path, bool quiet) {
  WaitCursor wait;
  package_.reset();
  sourcePackagePath_.clear();
  const int status = document_.Load(path);
  if (!quiet && status != kLoadFailed) TellOfUnreadSections();
  int result = kLoaded;
  if (status == kLoadOk) {
    result = kLoaded;
  } else if (status == kLoadChecksumSuspect) {
    Log(QStringLiteral("Default return status from Load.\n"));
    result = AskAboutSuspectLoad(quiet);
  } else {
    // Failed, or the file could not be opened: nothing was read that could
    // be kept, so there is nothing to continue with.
    if (status != kLoadFailed) CloseSource();
    if (!quiet)
      ShowUserMessageWithCause(kLoadFailedText, document_.LastFailureCause(), MessageButtons::Ok,
                               MessageIcon::Error, 0, LoadText(kErrorCaption));
    result = kAborted;
  }
  if (result == kLoaded) {
    KeepPackageOf(path);
    AskForScreenChecks(status == kLoadOk);
  }
  Log(FormatText(QStringLiteral("return status from CJyxView::LoadSource= %d"), {result}));
  return result;
}

// Sections no object of this program reads are kept and saved unchanged;
// the engineer is told which, since their data is neither shown nor checked.
void CJyxView::TellOfUnreadSections() {
  const QStringList headers = document_.UnreadSectionHeaders();
  if (headers.isEmpty()) return;
  QStringList shown;
  for (const QString& header : headers.mid(0, kUnreadHeadersShown)) {
    shown.append(header.size() > kUnreadHeaderLength
                     ? header.left(kUnreadHeaderLength) + QStringLiteral("...")
                     : header);
  }
  if (headers.size() > kUnreadHeadersShown) shown.append(QStringLiteral("..."));
  ShowUserMessage(kUnreadSectionsText, {shown.join(u'\n')}, MessageButtons::Ok, MessageIcon::Warning, 0,
                  LoadText(kWarningCaption));
}

// Whatever a file holds, every build has the screens judge it first, so a
// file changed outside the program builds once its screens take what it
// holds. What the screens cannot judge is another matter: a file of a later
// version (never this program's own, whatever its checksum) or one whose
// changed checksum comes with sections this version does not read has every
// screen it offers to be visited, with the reason, as after an import.
void CJyxView::AskForScreenChecks(bool checksumMatched) {
  const CDConfigGeneral* general = CDConfigGeneral::GetPointer();
  CDScreenNav* navigator = CDScreenNav::GetPointer();
  if (!navigator) return;
  const bool later = general && general->GetCompatibilityNo() >= kLaterCompatibility;
  if (later) {
    navigator->SetAllOfferedNotVisited(CDScreenNav::kReasonLaterVersion);
  } else if (!checksumMatched && !document_.UnreadSections().empty()) {
    navigator->SetAllOfferedNotVisited(CDScreenNav::kReasonUnreadSections);
  }
}

int CJyxView::AskAboutSuspectLoad(bool quiet) {
  const auto ask = [quiet](int textId) {
    if (quiet) return kAborted;
    const int answer = ShowUserMessage(textId, {}, MessageButtons::OkCancel, MessageIcon::Warning, 0,
                                       LoadText(kWarningCaption));
    return answer == kAnswerOk ? kLoaded : (answer == kAnswerNone ? kAborted : answer);
  };
  CDConfigGeneral* general = CDConfigGeneral::GetPointer();
  if (general && general->GetCompatibilityNo() >= kLaterCompatibility) {
    const int compatibility = general->GetCompatibilityNo();
    const int result = ask(kLaterVersionText);
    if (result != kLoaded) CloseSource();
    Log(FormatText(QStringLiteral("Compat mismatch. stored compat = %d"), {compatibility}));
    return result;
  }
  const char* cancelled = general ? "JyxView: pGeneral ptr is valid, probably invalid crc, op cancelled.\n"
                                  : "JyxView: pGeneral invalid ptr, op cancelled.\n";
  const char* continued = general ? "JyxView: pGeneral ptr is valid, probably invalid crc, op continued.\n"
                                  : "JyxView: pGeneral invalid ptr, op continued.\n";
  const int result = ask(kLoadSuspectText);
  if (result != kLoaded) {
    CloseSource();
    Log(QString::fromLatin1(cancelled));
  } else {
    Log(QString::fromLatin1(continued));
  }
  return result;
}

// A package's source member stays unpacked while its configuration is open,
// so a PROM image saved later can still be packed with it.
void CJyxView::KeepPackageOf(const QString& path) {
  if (!path.endsWith(QStringLiteral(".QZP"), Qt::CaseInsensitive)) return;
  try {
    package_ = DotQZPFile::OpenOrCreate(path, false);
  } catch (const std::exception& error) {
    ShowDeveloperText(QString::fromUtf8(error.what()));
    package_.reset();
  }
  if (package_) sourcePackagePath_ = QFileInfo(path).absoluteFilePath();
}

void CJyxView::CloseSource() {
  document_.CloseSource();
  package_.reset();
  sourcePackagePath_.clear();
}

bool CJyxView::IsSourcePackage(const QString& path) const {
  if (sourcePackagePath_.isEmpty()) return false;
  const QFileInfo candidate(path);
  const QFileInfo source(sourcePackagePath_);
  if (candidate.exists() && source.exists())
    return candidate.canonicalFilePath() == source.canonicalFilePath();
  return candidate.absoluteFilePath() == source.absoluteFilePath();
}

int CJyxView::OpenSource() {
  editMode_ = new CVEditMode();
  const int result = editMode_->StartEdit();
  if (result == kEditing) {
    viewport()->update();
  } else {
    CloseSource();
    editMode_->CloseForm();
    delete editMode_;
    editMode_ = nullptr;
  }
  return result;
}

void CJyxView::CloseEdit() {
  if (editMode_) {
    editMode_->CloseForm();
    delete editMode_;
    editMode_ = nullptr;
  }
  // A move begun on the Inputs and Outputs screen names a line of this configuration only.
  CVInOut::ForgetMoveSource();
  CloseSource();
}

// ---------------------------------------------------------------- import

int CJyxView::Import(const QString& path) {
  WaitCursor wait;
  package_.reset();
  sourcePackagePath_.clear();
  auto* document = dynamic_cast<CJyxDoc*>(&document_);
  if (document == nullptr) {
    ShowDeveloperText(QStringLiteral("No CJyxDoc in CJyxView::Import"));
    return kLoadFailed;
  }
  const int status = document->LoadImportObjects(path);
  if (status == kLoadOk) return kImported;
  if (status == CJyxDoc::kImportWithErrors || status == CJyxDoc::kImportWithWarnings)
    return kImportedWithMessages;
  if (status == CJyxDoc::kImportAbandoned) {
    CloseSource();
    return kImportAbandoned;
  }
  if (status == kLoadFailed) {
    // A failed import keeps nothing it had made so far.
    const QString cause = document_.LastFailureCause();
    CloseSource();
    ShowUserMessageWithCause(kLoadFailedText, cause, MessageButtons::Ok, MessageIcon::Error, 0,
                             LoadText(kErrorCaption));
    return kLoadFailed;
  }
  const int answer = ShowUserMessage(kLoadSuspectText, {}, MessageButtons::OkCancel, MessageIcon::Warning, 0,
                                     LoadText(kWarningCaption));
  if (answer != kAnswerOk) CloseSource();
  return answer;
}

// ---------------------------------------------------------------- save

int CJyxView::SaveSource(const QString& path) {
  WaitCursor wait;
  if (path.isEmpty() && package_) return SaveIntoPackage();
  return document_.SaveAs(path);
}

int CJyxView::SaveIntoPackage() {
  // The document's own path is the member of the unpacking its load made,
  // gone since; the member kept unpacked takes the save.
  QString member;
  try {
    member = package_->GetSourceFilename();
  } catch (const std::exception& error) {
    ShowDeveloperText(QString::fromUtf8(error.what()));
    return FileError::Generic;
  }
  if (const int result = document_.SaveAs(member); result != 0) return result;
  try {
    // The package as it now is: a build may have put a new image into it.
    const std::unique_ptr<DotQZPFile> current = DotQZPFile::OpenOrCreate(sourcePackagePath_, false);
    if (!current) return FileError::FileNotFound;
    const QDir unpacked = QFileInfo(current->GetSourceFilename()).absoluteDir();
    struct Member {
      QString name;
      QByteArray bytes;
      QDateTime modified;
    };
    std::vector<Member> others;
    bool written = true;
    for (const QFileInfo& other : unpacked.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks)) {
      if (other.suffix().compare(QStringLiteral("QSD"), Qt::CaseInsensitive) == 0) continue;
      QFile file(other.absoluteFilePath());
      written = written && file.open(QIODevice::ReadOnly);
      others.push_back({other.fileName(), written ? file.readAll() : QByteArray(), other.lastModified()});
    }
    current->CloseWithoutSave();
    // A package that could not be written whole is not put in place: the old one stays.
    if (written) {
      const std::unique_ptr<DotQZPFile> package = DotQZPFile::OpenOrCreate(sourcePackagePath_, true);
      written = package && package->Compress(member);
      for (const Member& other : others)
        written = written && package->AddMember(other.name, other.bytes, other.modified);
      written = written && package->Close();
    }
    if (!written) {
      ShowDeveloperText(
          QStringLiteral("Unable to write the configuration into its package in CJyxView::SaveSource"));
      return FileError::Generic;
    }
  } catch (const std::exception& error) {
    ShowDeveloperText(QString::fromUtf8(error.what()));
    return FileError::Generic;
  }
  return 0;
}

int CJyxView::Save(const QString& path) {
  WaitCursor wait;
  int result = document_.SaveAs(path);
  if (result == 0 && editMode_) editMode_->ResetChangeFlags();
  const CDConfigGeneral* general = CDConfigGeneral::GetPointer();
  const bool safetyFirmware =
      general && general->IsFirmwareAtLeast(kSafetyFirmwarePart, kSafetyFirmwareIssue);
  if (!safetyFirmware && result == 0) {
    const QString title = fileTitle_ ? fileTitle_() : QString();
    if (SavePromData(title, true) != 0) result = 1;
  }
  return result;
}

// ---------------------------------------------------------------- PROM image

QString CJyxView::PromFileName(const QString& name, PromFileUse use) {
  const QString folder = PromFolder();
  const CDConfigGeneral* general = CDConfigGeneral::GetPointer();
  QString extension = QStringLiteral("QBN");
  if (g_bEmulatorBuild) {
    extension = QStringLiteral("QSM");
  } else if (general && general->IsAnyPelko()) {
    extension = use == PromFileUse::Save ? QStringLiteral("QSB") : QStringLiteral("QZP");
  }
  return ConfigurationFiles::FileOf(folder, name, extension);
}

CJyxView::PromFolderScope::PromFolderScope(const QString& folder) : previous_(g_promFolder) {
  g_promFolder = folder;
}

CJyxView::PromFolderScope::~PromFolderScope() { g_promFolder = previous_; }

int CJyxView::NewPromDoc() {
  if (!promDoc_) promDoc_ = std::make_unique<CIPromDoc>();
  return 0;
}

void CJyxView::DeletePromDoc() {
  if (!promDoc_) return;
  promDoc_->Reset();
  promDoc_.reset();
}

int CJyxView::LoadPromData(const QString& name) {
  WaitCursor wait;
  NewPromDoc();
  QString path = PromFileName(name, PromFileUse::Load);
  std::unique_ptr<DotQZPFile> package;
  const CDConfigGeneral* general = CDConfigGeneral::GetPointer();
  if (!g_bEmulatorBuild && general && general->IsAnyPelko()) {
    try {
      package = DotQZPFile::OpenOrCreate(path, false);
    } catch (const std::exception& error) {
      ShowDeveloperText(QString::fromUtf8(error.what()));
      return 1;
    }
    path = package ? package->GetPromImageFilename() : QString();
  }
  const int status = promDoc_->Load(path);
  if (package) package->CloseWithoutSave();
  if (status == 0) return 0;
  if (status == CIPromDoc::kLoadFailed) {
    ShowUserMessage(kPromLoadFailedText, {}, MessageButtons::Ok, MessageIcon::Error, 0,
                    LoadText(kErrorCaption));
    return 1;
  }
  const int answer = ShowUserMessage(kPromLoadSuspectText, {}, MessageButtons::OkCancel, MessageIcon::Warning,
                                     0, LoadText(kWarningCaption));
  if (answer == kAnswerOk) return 0;
  promDoc_->Reset();
  return 1;
}

int CJyxView::SavePromData(const QString& name, bool release) {
  if (!promDoc_) return 0;
  WaitCursor wait;
  const int result = promDoc_->SaveTo(PromFileName(name, PromFileUse::Save));
  if (release) DeletePromDoc();
  return result;
}

void CJyxView::DeletePromFile(const QString& name) {
  if (PromFolder().isEmpty()) return;
  const QString path = PromFileName(name, PromFileUse::Delete);
  // A package the open configuration was read from holds its only source
  // file besides the unpacked copy that goes at close: it stays.
  if (IsSourcePackage(path)) return;
  QFile::remove(path);
  // An emulator build's image has no record: the one of its name is the
  // configuration's own image's.
  if (!g_bEmulatorBuild) QFile::remove(ImageRecord::PathOf(path));
}

// What a build step that has just made its items built them from: the
// configuration as it stands, as saved.
void CJyxView::NoteStepBuilt(QByteArray ImageOrigin::*step) {
  if (!promDoc_ || g_bEmulatorBuild) return;
  ImageOrigin origin = promDoc_->Origin();
  ImageRecord::NoteStepBuilt(origin, step, document_.GetSourceFileName(), document_.SavedText());
  promDoc_->SetOrigin(origin);
}

void CJyxView::RecordWholeBuild(const QString& name) {
  if (!promDoc_ || g_bEmulatorBuild) return;
  ImageOrigin origin = promDoc_->Origin();
  origin.conditioning = origin.translation;
  promDoc_->SetOrigin(origin);
  if (SavePromData(name, false) != 0)
    Log(QStringLiteral("The record of the image of %1 could not be written after its build").arg(name));
}

// ---------------------------------------------------------------- build steps

int CJyxView::AllocateIo() {
  std::unique_ptr<CAHWAllocate> allocator = CAHWAllocate::Create();
  if (!allocator) {
    ShowDeveloperText(QStringLiteral("Unable to create Allocate object in CJyxView::AllocateIo"));
    return 1;
  }
  return allocator->Run();
}

// After a clean compile or translation: from the safety firmware on, a
// rebuild of data changed in this edit makes a new PROM issue due; the
// change is then built, except in an emulator build, whose image is not the
// configuration's own.
void CJyxView::AfterCleanBuild(bool& changedFlag) {
  const CDConfigGeneral* general = CDConfigGeneral::GetPointer();
  if (general && general->IsFirmwareAtLeast(kSafetyFirmwarePart, kSafetyFirmwareIssue) && changedFlag)
    CDConfigGeneral::SetRebuiltAfterChange(true);
  if (!g_bEmulatorBuild) changedFlag = false;
}

int CJyxView::StartCompile(const QString& name, bool quiet) {
  auto compiler = std::make_unique<CCCompile>();
  NewPromDoc();
  int result = LoadPromData(name);
  if (result != 0) {
    if (CDConditioningErrors* report = CDConditioningErrors::GetPointer())
      report->SetText(LoadText(kCompileAbandonedText));
  } else {
    result = compiler->DoCompile(quiet ? 1 : 0);
    if (result == 0) {
      CTestTime().Run();  // the complexity number, into the special instructions
      NoteStepBuilt(&ImageOrigin::conditioning);
      if (SavePromData(name, false) != 0) {
        CCCompile::WritePromSaveError(name);
        result = 1;
      }
    }
    // Only a compile whose image was saved has built the change.
    if (result == 0) AfterCleanBuild(g_bConditioningChanged);
  }
  compiler.reset();
  lastCompileResult_ = result;
  if (result != 0) {
    DeletePromDoc();
    DeletePromFile(name);
  }
  ShowCurrentReports();
  return result;
}

bool CJyxView::ScreensRefuse() {
  const ScreenVerdict verdict = ScreenJudging::Judge(document_);
  for (const QString& line : verdict.errors + verdict.warnings)
    Log(QStringLiteral("Screens judged: ") + line);
  judgedWarnings_ = verdict.warnings;
  refusedLines_ = verdict.errors;
  if (!verdict.IsRefused()) return false;
  judgedWarnings_.clear();
  CTTranslate::ClearReportTexts();
  for (const QString& line : verdict.errors) CTTranslate::AddScreenErrorText(line);
  for (const QString& line : verdict.warnings) CTTranslate::AddScreenWarningText(line);
  // The conditioning's mark stops every build, so the report gives it
  // beside the screens' lines as the translation would have given it.
  if (const QString mark = ConditioningStructureCheck::BuildErrorLine(); !mark.isEmpty())
    CTTranslate::AddErrorText(mark);
  if (CDTranslateErrors* report = CDTranslateErrors::GetInstance())
    report->SetText(CTTranslate::ReportText());
  lastTranslationFailed_ = 1;
  ShowCurrentReports();
  return true;
}

QString CJyxView::RefusedLinesListed() const {
  QStringList shown = refusedLines_.mid(0, kRefusedLinesNamed);
  if (refusedLines_.size() > kRefusedLinesNamed)
    shown.append(StringTable::Instance().Format(kFurtherRefusedLines,
                                                {int(refusedLines_.size()) - kRefusedLinesNamed}));
  return shown.join(u'\n');
}

int CJyxView::Translate(const QString& name) {
  auto translator = std::make_unique<CTTranslate>();
  NewPromDoc();
  int result = LoadPromData(name);
  if (result != 0) {
    if (CDTranslateErrors* report = CDTranslateErrors::GetPointer())
      report->SetText(LoadText(kTranslateAbandonedText));
  } else {
    result = translator->DoTranslate(name);
    if (result != CTTranslate::kErrors) {
      CTestTime().Run();
      NoteStepBuilt(&ImageOrigin::translation);
      if (SavePromData(name, false) != 0) {
        CTTranslate::WritePromSaveError(name);
        result = CTTranslate::kErrors;
      }
    }
    if (result != CTTranslate::kErrors) AfterCleanBuild(g_bConfigDataChanged);
  }
  translator.reset();
  lastTranslationFailed_ = result == CTTranslate::kErrors ? 1 : 0;
  if (result == CTTranslate::kErrors) {
    DeletePromDoc();
    DeletePromFile(name);
  }
  ShowCurrentReports();
  return result;
}

// An Errors window left open shows the reports as they now are, whatever the
// command goes on to ask: a line of an earlier run must not stand there as if
// it were still to be put right. The window stays where and as it is.
void CJyxView::ShowCurrentReports() {
  if (editMode_ && g_pErrorsWindow) editMode_->UpdateErrorsWindow(true);
}

// ---------------------------------------------------------------- printing

void CJyxView::SetAvailableMemorySource(MemorySource source) { g_memorySource = std::move(source); }

int CJyxView::Print(int kind) {
  printDriver_.reset();
  bool ok = true;
  if (editMode_) {
    ok = ValidateForm();
    CheckPromIssueIncrement();
  }
  if (!ok) return 0;
  const unsigned long long available = g_memorySource ? g_memorySource() : SystemAvailableMemory();
  CDScreenNav* navigator = CDScreenNav::GetPointer();
  const bool onSensors = navigator && navigator->GetCurrentScreen() == kLmuSensorsScreen;
  if (available / 1024 * 1024 < kLowMemoryBytes && onSensors &&
      ShowUserMessage(kLowMemoryQuestion, {}, MessageButtons::OkCancel) != kAnswerOk)
    return 0;
  printDriver_ = std::make_unique<CPrinting>(this, kind);
  if (!printDriver_->IsReady()) return editMode_ ? 0 : 1;
  printDriver_->adjustSize();
  const QWidget* owner = window();
  printDriver_->move(owner->mapToGlobal(owner->rect().center()) - printDriver_->rect().center());
  printDriver_->show();
  printDriver_->StartTimer(kind, kPrintTimerMs);
  return 0;
}

// ---------------------------------------------------------------- forwarders

bool CJyxView::ValidateForm() {
  const FormCheckScope check;
  return editMode_ ? editMode_->ValidateForm() : true;
}
void CJyxView::CheckPromIssueIncrement() {
  if (editMode_) editMode_->CheckPromIssueIncrement();
}
void CJyxView::RefreshPage() {
  if (editMode_ && editMode_->GetForm()) editMode_->GetForm()->RefreshPage();
}
void CJyxView::ShowErrors() {
  if (editMode_) editMode_->ShowErrorsWindow();
}
void CJyxView::ShowConditioningErrors() {
  if (!editMode_) return;
  editMode_->GotoScreen(4);
  editMode_->ShowErrorsWindow();
}
void CJyxView::ClearFormChangeFlags(bool onConditioningScreen) {
  if (editMode_) editMode_->ClearFormChangeFlags(onConditioningScreen);
}
void CJyxView::ShowGotoDialog() {
  if (editMode_) editMode_->ShowGotoDialog();
}
void CJyxView::NextScreen() {
  WaitCursor wait;
  if (editMode_) editMode_->GotoScreen(-1);
}
void CJyxView::PreviousScreen() {
  WaitCursor wait;
  if (editMode_) editMode_->PreviousScreen();
}
void CJyxView::LastVisitedScreen() {
  WaitCursor wait;
  if (editMode_) editMode_->LastVisitedScreen();
}
void CJyxView::ShowImportMessages() {
  if (editMode_) editMode_->ShowImportMessages();
}
void CJyxView::ShowMergeMessages() {
  if (editMode_) editMode_->ShowMergeMessages();
}
void CJyxView::ShowCurrentScreenAfresh() {
  if (editMode_) editMode_->ShowCurrentScreenAfresh();
}
void CJyxView::ShowIssueHistory() {
  if (editMode_) editMode_->ShowIssueHistory();
}
void CJyxView::ScrollToTop() {
  if (FormHost* host = FormHost::Get()) host->ScrollToOrigin();
}
void CJyxView::OnEditUndo() {
  if (editMode_ && editMode_->GetForm()) editMode_->GetForm()->Undo();
}

void CJyxView::OnQuietInitialisation() {
  CDSiteData* site = CDSiteData::GetPointer();
  if (!site) return;
  site->SetQuietInitialisation(site->GetQuietInitialisation() ? 0 : 1);
  if (editMode_ && editMode_->GetForm()) editMode_->GetForm()->ApplyQuietInitialisation();
}

// ---------------------------------------------------------------- window

void CJyxView::UpdateBackground(int frameMode) {
  // The forms take the view's palette: the edit mode's background and disabled text that reads on it.
  const QPalette colours = FormPalette::ForFrameMode(palette(), frameMode);
  setPalette(colours);
  viewport()->setPalette(colours);
  viewport()->setAutoFillBackground(true);
}

void CJyxView::resizeEvent(QResizeEvent* event) {
  QScrollArea::resizeEvent(event);
  if (editMode_ && editMode_->GetForm())
    editMode_->GetForm()->Resize(0, event->size().width(), event->size().height());
}

void CJyxView::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton && editMode_ && editMode_->GetForm())
    editMode_->GetForm()->ShowNavigationMenu(event->buttons(), event->position().toPoint());
  QScrollArea::mousePressEvent(event);
}
