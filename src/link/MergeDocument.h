#pragma once

#include <QString>

// The configuration that the merge of controller changes opens, fills and
// saves. The document's load and save steps with their messages belong to the
// application's view, above this library: the application installs an
// implementation at start-up; tests install their own.
class MergeDocument {
 public:
  virtual ~MergeDocument() = default;
  // Loads the configuration source file with its messages shown; true when
  // the configuration is open (a failed or declined load leaves none open).
  virtual bool LoadSource(const QString& path) = 0;
  // Saves the open configuration under the path, with its PROM image where
  // the firmware keeps one beside the source; 0 when saved.
  virtual int SaveSourceAs(const QString& path) = 0;
  // Closes the open configuration.
  virtual void CloseSource() = 0;

  // The installed implementation (not owned); null before one is installed.
  static MergeDocument* Installed();
  static void Install(MergeDocument* document);
};
