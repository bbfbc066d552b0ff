#pragma once

#include <QString>

class CJyxView;
class CMainFrame;
class FileCommands;

// The Compile menu (I/O, Conditioning, Translation, All), Program > PROM and
// File > Print Aspect Labels. With nothing open (frame mode 0) a command asks
// for a configuration in the data folder, builds it and then either hands it
// to the edit mode or closes it again; with a configuration being edited
// (frame mode 1) it builds that one and leaves it open. The work is the
// view's steps; these commands fix their order, the questions between them
// and the frame mode the title shows meanwhile.
//
// The emulator and controller commands build on the steps below: the
// chooser, the source save with its message, the hand-over to the edit mode,
// the end of a build, and the frame-mode-1 compile and translation.
class BuildCommands {
 public:
  BuildCommands(CMainFrame& frame, CJyxView& view, FileCommands& files);
  BuildCommands(const BuildCommands&) = delete;
  BuildCommands& operator=(const BuildCommands&) = delete;

  // Connects the six commands to the frame.
  void Connect();

  void OnCompileIo();
  void OnCompileConditioning();
  void OnCompileTranslation();
  void OnCompileAll();
  // Compile All on the configuration being edited.
  void CompileAllOpen();
  void OnProgrammeProm();
  void OnPrintAspectLabels();

  // The configuration chooser of frame mode 0 and the load of the chosen
  // file: its path, or empty when the user cancelled or the load did not
  // keep it (the load has said why). `handler` names the command in the
  // developer message of missing tool options.
  QString ChooseAndLoad(const char* handler);
  // Saves the open configuration to its own file; a failure shows 40551
  // naming the configuration. True when saved.
  bool SaveSource(const QString& name);
  // Hands the loaded configuration to the edit mode (frame mode 1, not
  // read-only unless it is a package); true when it is being edited. On
  // failure it ends closed in frame mode 0.
  bool HandOverToEdit(const QString& path);
  // The end of a build of a chosen configuration that is not handed over:
  // the PROM image document goes, the configuration closes, frame mode 0.
  void EndBuild();
  // A configuration that holds lines its load could not read is neither
  // built nor written: the build stops before it writes, naming each line.
  // RefusedChosen, for a configuration chosen in frame mode 0, then offers to
  // edit it (the edit hand-over) or ends the build; RefusedOpen is for the
  // configuration being edited. True when the build stopped.
  bool RefusedChosen(const QString& path);
  bool RefusedOpen();
  // The screens judge the configuration being edited before a build writes
  // anything (CJyxView::ScreensRefuse); when they refuse, the command tells
  // as a translation with errors does (Compile All: with its failure message
  // when the errors are not looked at) and true is returned.
  bool ScreensRefuseOpen(bool buildAll);
  // The conditioning compile and the translation of the configuration being
  // edited, with their questions and messages; the frame mode is 1 after.
  void CompileConditioningOpen();
  void CompileTranslationOpen();

 private:
  void CompileIoChosen();
  void CompileIoOpen();
  void CompileConditioningChosen();
  void CompileTranslationChosen();
  void CompileAllChosen();
  // Leaves frame mode 0 for a build step and names the configuration in the title.
  void StartChosenBuild(int frameMode, const QString& name);
  // True when the Errors window is up: the frame-mode-1 builds refresh it instead of asking.
  static bool IsErrorsWindowOpen();

  CMainFrame& frame_;
  CJyxView& view_;
  FileCommands& files_;
};
