#include "datamodel/JyxDoc.h"

#include <QFileInfo>
#include <cerrno>
#include <exception>

#include "datamodel/ConfigItem.h"
#include "foundation/ConfigurationFiles.h"
#include "foundation/DebugFlags.h"
#include "foundation/DiagnosticLog.h"
#include "foundation/DotQZPFile.h"
#include "foundation/FileError.h"
#include "foundation/FileFailure.h"
#include "foundation/PlainTextFile.h"
#include "foundation/StringTable.h"
#include "foundation/UiServices.h"
#include "foundation/UnicodeFile.h"

namespace {

constexpr int kFileInUseQuestion = 40181;
constexpr int kWarningCaption = 40292;  // "WARNING!"
constexpr int kNotInModeToReceive = 40392;
constexpr int kLoadFailedText = 40412;       // "Configuration data load failed."
constexpr int kImportObjectsFailed = 93064;  // "The configuration objects of the import could not be made."
constexpr int kErrorCaption = 40297;         // "ERROR!"
const QString kIssueHeader = QStringLiteral("[NameReason]");
const QString kFree = QStringLiteral("BLANK");

CJyxDoc::ShellHooks& Hooks() {
  static CJyxDoc::ShellHooks hooks;
  return hooks;
}

CJyxDoc::ImporterMaker& Maker() {
  static CJyxDoc::ImporterMaker maker;
  return maker;
}

void Developer(const char* text) { ShowDeveloperText(QString::fromLatin1(text)); }

// Why a file from the shell cannot be opened at all.
QString UnopenableCause(const QFileInfo& info, const QString& path) {
  if (!info.exists()) return FileFailureLine(path, FileError::FileNotFound, ENOENT);
  if (info.isDir()) return FileFailureLine(path, FileError::AccessDenied, EISDIR);
  return FileFailureLine(path, FileError::AccessDenied, EACCES);
}

}  // namespace

CJyxDoc::CJyxDoc() {
  inUse_ = 0;
  unicode_ = 1;
  headerMap_ = SectionRegistry::HeaderMap();
  deleteList_ = SectionRegistry::DeleteList();
  mandatoryList_ = SectionRegistry::MandatoryList();
  singletonList_ = SectionRegistry::SingletonList();
  collectionList_ = SectionRegistry::CollectionList();
  // Sections are read in the order they are saved.
  for (const SectionRow& row : SectionRegistry::Rows())
    readOrder_.insert(QLatin1String(row.header), int(&row - SectionRegistry::Rows().data()));
}

void CJyxDoc::SetShellHooks(ShellHooks hooks) { Hooks() = std::move(hooks); }

int CJyxDoc::CheckFileInUse(const QString& path) {
  const QString marker = GetInUseMarker();
  if (marker.isEmpty() || marker == kFree) {
    inUse_ = 1;
    SetInUseMarker(path);
    return 0;
  }
  if (marker != path) return 0;
  if (DebugFlags::Get() != 0) return 0;
  const int answer =
      ShowUserMessage(kFileInUseQuestion, {path}, MessageButtons::YesNo, MessageIcon::Question);
  if (answer == kAnswerYes) return 1;
  inUse_ = 1;
  SetInUseMarker(path);
  return 0;
}

int CJyxDoc::OnOpenDocument(const QString& path) {
  // The framework's own step only has to find the file readable.
  const QFileInfo info(path);
  if (!info.isFile() || !info.isReadable()) {
    // A missing file named on the command line or left in the recent-file
    // list says so, rather than doing nothing.
    ShowUserMessageWithCause(kLoadFailedText, UnopenableCause(info, path), MessageButtons::Ok,
                             MessageIcon::Error, 0, LoadText(kErrorCaption));
    return 0;
  }
  const int mode = Hooks().frameMode ? Hooks().frameMode() : 0;
  if (mode != 0) {
    ShowUserText(LoadText(kWarningCaption) + QStringLiteral(":\n") + LoadText(kNotInModeToReceive),
                 MessageButtons::Ok, MessageIcon::Warning);
    return 0;
  }
  const bool readOnly = CheckFileInUse(path) != 0;
  if (!Hooks().editSource) return 0;
  return Hooks().editSource(path, readOnly) == 1 ? 1 : 0;
}

int CJyxDoc::LoadConfigIssue(const QString& path) {
  std::unique_ptr<DotQZPFile> package;
  QString sourcePath = path;
  if (IsPackagePath(path)) {
    try {
      package = DotQZPFile::OpenOrCreate(path, false);
      if (package != nullptr) sourcePath = package->GetSourceFilename();
    } catch (const std::exception& error) {
      ShowDeveloperText(QString::fromUtf8(error.what()));
      package.reset();
    }
    // A package that does not open holds no issue record that could be read.
    if (package == nullptr) return kLoadFailed;
  }
  std::unique_ptr<PlainTextFile> file = MakeFile();
  int result = kLoadFailed;
  int cause = FileError::Generic;
  if (!file->Open(sourcePath, PlainTextFile::modeRead, &cause)) {
    Developer("Unable to open source file in CJyxDoc::LoadConfigIssue");
    result = cause;
  } else {
    // Issue records are read only once their class is part of the program.
    const CreateFunction create = headerMap_.value(kIssueHeader, nullptr);
    QString line;
    try {
      for (;;) {
        if (!file->ReadString(line)) {
          if (file->AtEndOfFile()) break;
          continue;
        }
        if (line != kIssueHeader || create == nullptr) continue;
        CDConfigItem* record = create();
        if (record == nullptr) {
          Developer("Unable to create Object in CJyxDoc::LoadConfigIssue");
          file->Close();
          CloseSource();
          result = kLoadFailed;
          break;
        }
        if (record->Load(*file) != 0) Developer("Unable to load Object in CJyxDoc::LoadConfigIssue");
        result = kLoadOk;
      }
    } catch (const FileError&) {
      Developer("CFileException in CJyxDoc::LoadConfigIssue");
    }
    file->Close();
  }
  if (package != nullptr) {
    try {
      package->CloseWithoutSave();
    } catch (const std::exception& error) {
      ShowDeveloperText(QString::fromUtf8(error.what()));
    }
  }
  return result;
}

// ---------------------------------------------------------------- import of a foreign file

void CJyxDoc::SetImporterMaker(ImporterMaker maker) { Maker() = std::move(maker); }

CJyxDoc::ImportFormat CJyxDoc::ImportFormatOf(const QString& path) {
  // The file's own extension decides, in any case; a folder whose name holds
  // ".dat" does not make a site file a junction-design export.
  return QFileInfo(path).suffix().compare(QStringLiteral("DAT"), Qt::CaseInsensitive) == 0
             ? ImportFormat::JunctionDesign
             : ImportFormat::PreviousGeneration;
}

QString CJyxDoc::ConditioningFileOf(const QString& path) {
  // Files copied from other systems often carry the extension in capitals.
  return ConfigurationFiles::FindSiblingOf(path, QStringLiteral("cc"));
}

int CJyxDoc::LoadImportObjects(const QString& path) {
  // An import fills a configuration of its own: nothing of an earlier one may remain.
  CloseSource();
  lastFailureCause_.clear();
  sourcePath_ = path;
  std::unique_ptr<ForeignImporter> importer = Maker() ? Maker()(ImportFormatOf(path)) : nullptr;
  if (importer == nullptr) {
    Developer("Unable to create file object in CJyxDoc::LoadImportObjects");
    return kLoadFailed;
  }
  int result = kLoadFailed;
  PlainTextFile file;
  int cause = FileError::Generic;
  if (!file.Open(path, PlainTextFile::modeRead, &cause)) {
    Developer("Unable to open source file in CJyxDoc::LoadImportObjects");
    // Nothing could be read: a failed import, whose cause the caller names.
    lastFailureCause_ = FileFailureLine(path, cause, file.OpenOsError());
    return kLoadFailed;
  }
  try {
    result = RunImport(*importer, file, path);
    file.Close();
  } catch (const FileError& error) {
    // A file that cannot be read to its end is no import of it.
    Developer("CFileException in CJyxDoc::LoadImportObjects");
    const QString failed = error.FileName().isEmpty() ? path : error.FileName();
    lastFailureCause_ = FileFailureLine(failed, error.Cause(), error.OsError());
    result = kLoadFailed;
  }
  return result;
}

int CJyxDoc::RunImport(ForeignImporter& importer, PlainTextFile& file, const QString& path) {
  PlainTextFile conditioning;
  QString conditioningPath;
  bool conditioningOpen = false;
  if (importer.TakesConditioning()) {
    conditioningPath = ConditioningFileOf(path);
    conditioningOpen = conditioning.Open(conditioningPath, PlainTextFile::modeRead);
  }
  if (CreateMandatoryObjects()) {
    Debug_Output(QStringLiteral("JyxDoc created mandatory objects with some failures"));
    lastFailureCause_ = LoadText(kImportObjectsFailed);
    return kLoadFailed;
  }
  Debug_Output(QStringLiteral("JyxDoc created mandatory objects successfully"));
  if (!importer.Prepare(file)) {
    lastFailureCause_ = importer.FailureCause();
    if (lastFailureCause_.isEmpty()) lastFailureCause_ = LoadText(kImportObjectsFailed);
    return kLoadFailed;
  }
  if (importer.Import(path, file) != 0) return kImportAbandoned;
  int result = kLoadOk;
  if (importer.TakesConditioning()) {
    if (!conditioningOpen)
      importer.ReportMissingConditioning(conditioningPath);
    else if (importer.ImportConditioning(conditioning) != 0)
      result = kImportAbandoned;
  }
  switch (importer.CheckforanyErrors()) {
    case 1: return kImportWithErrors;
    case 2: return kImportWithWarnings;
    default: return result;
  }
}
