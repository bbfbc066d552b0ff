#pragma once

#include <QString>

class CJyxView;
class CMainFrame;
class FileCommands;

// Data > Import: a previous-generation site file or a junction-design data
// export becomes a configuration through the view's import, which is then
// edited read-only, so that it is saved under a name of its own and never
// over the foreign file.
class ImportCommands {
 public:
  ImportCommands(CMainFrame& frame, CJyxView& view, FileCommands& files);
  ImportCommands(const ImportCommands&) = delete;
  ImportCommands& operator=(const ImportCommands&) = delete;

  // Connects Data > Import to the frame.
  void Connect();

  void OnDataImport();
  // Imports the file and hands the configuration to the edit mode: 1 when
  // it is being edited (frame mode 1, named after the file, the read-only
  // mark as given, in the recent-file list only when not read-only);
  // otherwise the import's or the edit start's result, nothing loaded.
  int ImportAndEdit(const QString& path, bool readOnly);

 private:
  CMainFrame& frame_;
  CJyxView& view_;
  FileCommands& files_;
};
