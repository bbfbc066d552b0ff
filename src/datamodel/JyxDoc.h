#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "datamodel/BaseDoc.h"

class PlainTextFile;

// The application's document: a CBaseDoc whose lists are those of the
// section registry, with the file-in-use check and the partial loaders.
class CJyxDoc : public CBaseDoc {
 public:
  CJyxDoc();

  // Called before a file is opened for editing: 1 when the user chose
  // read-only mode because the file is in use, else 0. Claims the in-use
  // marker when it is free.
  int CheckFileInUse(const QString& path);

  // Opening a file from the shell or the recent-file list: non-zero when the
  // file was taken into editing.
  int OnOpenDocument(const QString& path);

  // Reads only the issue records of a source file or package: 0 when it
  // holds at least one, 4096 when none, or the file-error cause from opening.
  int LoadConfigIssue(const QString& path);

  // What the main frame lends the document for opening from the shell.
  struct ShellHooks {
    std::function<int()> frameMode;                       // 0 none
    std::function<int(const QString&, bool)> editSource;  // 1 when taken into editing
  };
  static void SetShellHooks(ShellHooks hooks);

  // ---- import of a foreign file
  // Results of LoadImportObjects besides 0 (imported) and 4096 (failed).
  static constexpr int kImportAbandoned = 256;        // the user cancelled
  static constexpr int kImportWithErrors = 0x4000;    // the import report holds errors
  static constexpr int kImportWithWarnings = 0x8000;  // the import report holds warnings only

  // Makes a configuration from a foreign file: a junction-design export
  // (extension ".DAT" in any case) or a previous-generation site file (any
  // other), with the previous generation's special conditioning from the
  // ".cc" file beside it. The document starts empty and takes the path as
  // given as its source path. Returns 0, 256, 4096, 0x4000 or 0x8000; a file
  // that cannot be opened or read is a failed import (4096) whose cause
  // LastFailureCause gives. What was imported stays loaded whatever the
  // result: the caller decides whether to keep it.
  int LoadImportObjects(const QString& path);

  // An importer as the document's import drives it. The importers lie above
  // the document, so the import library registers a maker of them (in the
  // program at start-up, RegisterDocumentImporters). Destroying one releases
  // its importer.
  class ForeignImporter {
   public:
    virtual ~ForeignImporter() = default;
    // The header pass and the junction structure; false: the import fails.
    virtual bool Prepare(PlainTextFile& file) = 0;
    // Why Prepare failed, as a line for the user; empty when not known.
    virtual QString FailureCause() const { return {}; }
    // Every record of the file; 1 when the user cancelled, else 0.
    virtual int Import(const QString& path, PlainTextFile& file) = 0;
    // Whether the format keeps its special conditioning in a ".cc" file.
    virtual bool TakesConditioning() const = 0;
    // The special conditioning; 1 when the user cancelled, else 0.
    virtual int ImportConditioning(PlainTextFile& file) = 0;
    // Reports that the conditioning file at the path does not exist.
    virtual void ReportMissingConditioning(const QString& path) = 0;
    // Stores the import report: 0 clean, 1 errors, 2 warnings only.
    virtual int CheckforanyErrors() = 0;
  };
  enum class ImportFormat { PreviousGeneration, JunctionDesign };
  // Null when the importer cannot be made.
  using ImporterMaker = std::function<std::unique_ptr<ForeignImporter>(ImportFormat)>;
  static void SetImporterMaker(ImporterMaker maker);
  // The format a foreign file is imported as.
  static ImportFormat ImportFormatOf(const QString& path);
  // The previous generation's special conditioning file of a site file: the
  // site file's name up to its last "." followed by ".cc", in any case of
  // the extension when only such a file exists.
  static QString ConditioningFileOf(const QString& path);

 private:
  int RunImport(ForeignImporter& importer, PlainTextFile& file, const QString& path);
};
