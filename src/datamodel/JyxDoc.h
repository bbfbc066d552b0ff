#pragma once

#include <QString>
#include <functional>

#include "datamodel/BaseDoc.h"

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
};
