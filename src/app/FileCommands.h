#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

class CJyxDoc;
class CJyxView;
class CMainFrame;

// The File menu's New, Open, Save, Save As, Save As Template and Close, the
// hand-over of a chosen file into editing (also used for files from the shell
// and the recent-file list), the Open dialog's issue preview and the file
// filters that every file-choosing command of the shell uses. They work on
// the frame's file title, read-only flag and mode, through the view.
class FileCommands {
 public:
  FileCommands(CMainFrame& frame, CJyxView& view, CJyxDoc& document);
  ~FileCommands();

  // Connects the commands to the frame and the shell hooks to the document.
  void Connect();

  // 1 when the file is open for editing; else the failing step's result.
  int EditSource(const QString& path, bool readOnly);
  // Hands the configuration the view has loaded from the path to the edit
  // mode: 1 editing (frame mode 1, the path in the recent-file list unless
  // read-only); otherwise the view's OpenSource result, the configuration closed.
  int EditLoaded(const QString& path, bool readOnly);
  void OnFileNew();
  void OnFileOpen();
  int OnFileSave();
  int OnFileSaveAs();
  int OnFileSaveAsTemplate();
  void OnFileEditClose();
  // File > Close as the user gives it (also the window's close): a
  // configuration holding work not yet saved asks first whether to save it.
  // False when it stays open (Cancel, or the save failed).
  bool CloseAskingToSave();
  // True while the open configuration differs from what was last saved; an
  // edit started since then always does, as it holds a new issue record.
  bool HasUnsavedWork();

  // The two fields of the Open dialog's issue preview for a chosen file.
  struct IssuePreview {
    QString configurationIssue;
    QString promIssue;
  };
  static IssuePreview PreviewIssue(const QString& path);

  // The Open dialog with the issue preview, used while the preview switch is
  // on; the program installs it. Otherwise the user-interface services' dialog is used.
  using OpenChooser =
      std::function<QString(const QString& title, const QString& folder, const QString& filter)>;
  static void SetOpenChooser(OpenChooser chooser);

  // Compile All has just written the PROM image of the open configuration
  // (named as the frame names it) from the configuration as it stands: both
  // steps, for one step alone leaves the other's items as an earlier build
  // made them, perhaps from an older source. A save of the configuration to
  // its own file while it is still what the image was made from gives the
  // image the source's time when it is older: an image is never older than
  // the source it was made from. Once an edit is saved the image keeps its
  // time, so it reads as older than its source.
  void NoteImageBuilt(const QString& name);
  // After the open configuration was saved: the step above.
  void AfterSourceSaved();
  // The configuration the image was made from is closed.
  void ForgetImageBuilt();

 private:
  bool SaveFormFirst();
  // Before a save: true when the configuration holds no line its load could
  // not read, or the engineer agreed to write over them (OK).
  bool AgreeToWriteOverUnreadLines();
  // The view's save; a saved configuration's text is kept to compare with.
  int SaveDocument(const QString& path);
  void AfterSaveUnderNewName(const QString& path);
  static QString ChooseToOpen(const QString& title, const QString& folder, const QString& filter,
                              bool preview);
  static QString ChooseToSave(const QString& title, const QString& folder, const QString& filter,
                              const QString& extension);

  void AfterSourceSaved(const QByteArray& savedText);

  CMainFrame& frame_;
  CJyxView& view_;
  CJyxDoc& document_;
  // The text of the last save of this edit; empty until the edit is saved.
  QByteArray savedText_;
  // The image the build wrote last, the source it was made from and that
  // configuration's text; empty when no build is noted.
  struct BuiltImage {
    QString image;
    QString source;
    QByteArray text;
  } built_;
};

// File-dialog filters, in the system's "text (pattern)|pattern|" form.
namespace FileFilters {
QString GetAllJyxFilesFilter();
QString GetMultiPrintFilter();
QString GetSourceFilter();
QString GetOpenFilter();
QString GetTemplateFilter();
QString GetQulFilter();
QString GetImportFilter();
QString GetPromFilter();
QString GetEmulatorFilter();
// A filter text in the system's form turned into the file dialog's; every
// pattern matches its extension in either case.
QString ToDialogFilter(const QString& filter);
}  // namespace FileFilters
