#pragma once

#include <QByteArray>
#include <QScrollArea>
#include <QString>
#include <functional>
#include <memory>

class CBaseDoc;
class CIPromDoc;
class CPrinting;
class CVEditMode;
class DotQZPFile;
class FormHost;
struct ImageOrigin;

// Set by the emulator builds from the start of a configuration's conditioning
// compile to the end of its translation: the PROM image is then kept as ".QSM".
extern bool g_bEmulatorBuild;

// The program's one view: a scrolling area in the main frame in which the
// edit mode shows the configuration screens. It owns the steps that the file
// commands chain together: loading a source file with the user's decision on
// damaged or newer files, starting and ending the edit mode, saving, and the
// PROM image document of the open configuration. Each step reports through
// its result; the commands decide what follows.
class CJyxView : public QScrollArea {
  Q_OBJECT
 public:
  // LoadSource results (the message-box answers the callers compare with).
  static constexpr int kLoaded = 1;    // IDOK
  static constexpr int kDeclined = 2;  // IDCANCEL: the user declined a damaged file
  static constexpr int kAborted = 3;   // IDABORT: failed, or damaged in quiet mode
  // Import results besides 4096 (failed) and the user's answer to a suspect import.
  static constexpr int kImported = 1;
  static constexpr int kImportAbandoned = 256;
  static constexpr int kImportedWithMessages = 0x4000;
  // OpenSource results.
  static constexpr int kEditing = 1;
  static constexpr int kEditCancelled = 2;
  static constexpr int kNoEditMode = 3;

  // The configuration's file title, which names the PROM image files; the
  // frame's file title in the program.
  using FileTitleSource = std::function<QString()>;

  CJyxView(CBaseDoc& document, QWidget* parent = nullptr);
  ~CJyxView() override;

  // The one view of the process, null when none exists.
  static CJyxView* Instance();

  int LoadSource(const QString& path, bool quiet);
  int OpenSource();
  void CloseEdit();
  // Closes the configuration loaded without editing it (for a print or a build).
  void CloseSource();
  int Save(const QString& path);
  // Saves the configuration, an empty path in place: one read from a package
  // goes back into that package (SaveIntoPackage).
  int SaveSource(const QString& path);
  QString GetSourceFileName() const;
  // The file the open configuration stands in on disk: the document's source
  // file, or, for a configuration read from a package, its member kept
  // unpacked (the source the PROM image is packed with).
  QString SourceOnDisk() const;
  // The package the open configuration was read from; empty when it was read from a source file.
  QString SourcePackagePath() const { return sourcePackagePath_; }
  CBaseDoc& Document() const { return document_; }

  // Makes a configuration from a foreign file (CJyxDoc::LoadImportObjects):
  // 1 imported; 0x4000 imported with errors or warnings in its import
  // report; 256 abandoned by the user; 4096 failed, said why. Any other
  // outcome asks whether to continue and returns the answer. Whatever was
  // not imported (every result but 1 and 0x4000, and a declined question)
  // leaves nothing loaded. Wait cursor.
  int Import(const QString& path);
  CVEditMode* EditMode() const { return editMode_; }

  // The build steps of the open configuration; `name` is the configuration's
  // name, which names its PROM image file. AllocateIo: 0, else the
  // allocator's failure or abandon code (1 when there is no allocator for
  // the model). StartCompile: 0 clean, else errors. Translate: 0 clean, 1
  // errors, 2 warnings only. A compile or translation with errors ends the
  // PROM image document and deletes its file; a clean one saves the image.
  int AllocateIo();
  // Before a build writes anything, the screens the configuration offers
  // judge it (ScreenJudging). When they refuse, their lines are the
  // translation's report, as a translation with errors leaves it (the Errors
  // window shows them), and the result is true: the command builds and writes
  // nothing. Otherwise their warnings go into the next translation's report.
  bool ScreensRefuse();
  // The error lines of the last judging that refused.
  const QStringList& RefusedLines() const { return refusedLines_; }
  // Those lines for a message: the first ones, then a count of the rest.
  QString RefusedLinesListed() const;
  // How many lines such a message names.
  static constexpr int kRefusedLinesNamed = 10;
  int StartCompile(const QString& name, bool quiet);
  int Translate(const QString& name);
  // Both steps were built clean in one command, with nothing edited between
  // them: the image held is recorded as built wholly from the configuration as
  // the translation saw it (the build's own up-issue between the steps does
  // not count as an edit) and saved again with that record. Should that save
  // fail, the record stays as the steps left it, and the image asks to be
  // confirmed where it is used.
  void RecordWholeBuild(const QString& name);
  // 1 when the last Translate ended with errors (the emulator build reads it).
  int LastTranslationFailed() const { return lastTranslationFailed_; }
  int LastCompileResult() const { return lastCompileResult_; }

  // The PROM image document of the open configuration.
  int NewPromDoc();
  void DeletePromDoc();
  CIPromDoc* PromDoc() const { return promDoc_.get(); }
  int LoadPromData(const QString& name);
  int SavePromData(const QString& name, bool release);
  void DeletePromFile(const QString& name);
  // The image file of a configuration name for loading, saving or deleting.
  enum class PromFileUse { Load, Save, Delete };
  static QString PromFileName(const QString& name, PromFileUse use);
  // The image files of a configuration kept outside the data folder are
  // named in its own folder (ending in "/") while one of these lives: a
  // rebuild for View Differences writes the image beside the source, where
  // the comparison reads it, and never over the data folder's image of
  // another configuration of the same name.
  class PromFolderScope {
   public:
    explicit PromFolderScope(const QString& folder);
    ~PromFolderScope();
    PromFolderScope(const PromFolderScope&) = delete;
    PromFolderScope& operator=(const PromFolderScope&) = delete;

   private:
    QString previous_;
  };

  void SetFileTitleSource(FileTitleSource source) { fileTitle_ = std::move(source); }
  const FileTitleSource& GetFileTitleSource() const { return fileTitle_; }

  // Starts a print job of a kind (1 the configuration being edited, 2 one
  // loaded only for printing, 3 and 4 the first and later files of a Multi
  // Print); the job runs on its timer. 0, or 1 when nothing was started and
  // no configuration is being edited.
  int Print(int kind);
  CPrinting* PrintDriver() const { return printDriver_.get(); }
  // The available physical memory in bytes; tests replace it (empty: the system's).
  using MemorySource = std::function<unsigned long long()>;
  static void SetAvailableMemorySource(MemorySource source);

  // Forwarders to the edit mode, used while one exists.
  bool ValidateForm();
  void CheckPromIssueIncrement();
  void RefreshPage();
  void ShowErrors();
  void ShowConditioningErrors();
  void ClearFormChangeFlags(bool onConditioningScreen);
  void ShowGotoDialog();
  void NextScreen();
  void PreviousScreen();
  void LastVisitedScreen();
  void ShowImportMessages();
  void ShowMergeMessages();
  void ShowIssueHistory();
  // The navigator's current screen built afresh from the data, dropping what
  // the form on show holds (already stored, or overtaken by the data).
  void ShowCurrentScreenAfresh();
  void ScrollToTop();
  void OnEditUndo();
  void OnQuietInitialisation();

  // Called by the frame when its mode changes: the background follows the edit mode.
  void UpdateBackground(int frameMode);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  int AskAboutSuspectLoad(bool quiet);
  // Marks every screen offered to be visited when the loaded file is not
  // known to be this program's own (checksum not matched, later version).
  void AskForScreenChecks(bool checksumMatched);
  void TellOfUnreadSections();
  void KeepPackageOf(const QString& path);
  // Writes the configuration read from a package back into it: its source
  // member where the package is kept unpacked, then the package again, whole,
  // with that member and what else it holds now (the image and its record as
  // the last build put them in). 0, or the cause of the failure.
  int SaveIntoPackage();
  void AfterCleanBuild(bool& changedFlag);
  void NoteStepBuilt(QByteArray ImageOrigin::*step);
  void ShowCurrentReports();
  bool IsSourcePackage(const QString& path) const;

  CBaseDoc& document_;
  std::unique_ptr<FormHost> host_;
  CVEditMode* editMode_ = nullptr;
  std::unique_ptr<CIPromDoc> promDoc_;
  std::unique_ptr<CPrinting> printDriver_;  // the print dialog of the last print job
  // A package's unpacked members, kept while the configuration read from it is open.
  std::unique_ptr<DotQZPFile> package_;
  // The package the open configuration was read from; empty for a plain source
  // file. Its image is built into it, in its own folder.
  QString sourcePackagePath_;
  FileTitleSource fileTitle_;
  int lastTranslationFailed_ = 0;
  // The screens' warnings, for the next translation; their refusals, for the command.
  QStringList judgedWarnings_;
  QStringList refusedLines_;
  int lastCompileResult_ = 0;
};
