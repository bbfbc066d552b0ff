/*
 * Builds the view and the command groups around one frame and document, then connects each group
 * to the frame.
 */
#include "app/ProgramCommands.h"

#include "app/IssuePreviewDialog.h"
#include "app/JyxView.h"
#include "app/MainFrame.h"
#include "datamodel/JyxDoc.h"

namespace {

// Runs before the groups are built because view_ is declared first, so each receives a finished
// view; the frame owns it.
CJyxView& MakeView(CMainFrame& frame, CJyxDoc& document) {
  auto* view = new CJyxView(document);
  frame.SetView(view);
  return *view;
}

}  // namespace

ProgramCommands::ProgramCommands(CMainFrame& frame, CJyxDoc& document)
    : view_(MakeView(frame, document)),
      files_(frame, view_, document),
      print_(frame, view_),
      build_(frame, view_, files_),
      controller_(frame, view_, build_),
      import_(frame, view_, files_) {
  files_.Connect();
  print_.Connect();
  build_.Connect();
  controller_.Connect();
  import_.Connect();
  IssuePreviewDialog::InstallAsOpenChooser(&frame);
}

// The open dialog's chooser knows the frame; the groups undo their own hooks.
ProgramCommands::~ProgramCommands() { FileCommands::SetOpenChooser({}); }
