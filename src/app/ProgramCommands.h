#pragma once

#include "app/BuildCommands.h"
#include "app/ControllerCommands.h"
#include "app/FileCommands.h"
#include "app/ImportCommands.h"
#include "app/PrintCommands.h"

class CJyxDoc;
class CJyxView;
class CMainFrame;

// The main window's view and every group of its commands, wired as the
// program runs them: the view in the frame; the file, print, build,
// controller and import commands; File > Open with its issue preview. Made
// once the frame exists, before a file named on the command line is opened.
class ProgramCommands {
 public:
  ProgramCommands(CMainFrame& frame, CJyxDoc& document);
  ~ProgramCommands();
  ProgramCommands(const ProgramCommands&) = delete;
  ProgramCommands& operator=(const ProgramCommands&) = delete;

  CJyxView& View() { return view_; }
  FileCommands& Files() { return files_; }

 private:
  CJyxView& view_;  // owned by the frame
  FileCommands files_;
  PrintCommands print_;
  BuildCommands build_;
  ControllerCommands controller_;
  ImportCommands import_;
};
