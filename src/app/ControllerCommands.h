#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class BuildCommands;
class CJyxView;
class CMainFrame;
class CPProgController;
class CPViewDifferences;
class CSelectConfigDlg;

// Controller > Send Configuration, Retrieve Configuration and View
// Differences, Data > Convert
// qul File, Compile > Emulate and Multi Emulator Build and the toolbar's Test
// Configuration. The controller commands make a controller link for the one
// command, let it do the work and delete it; the emulator commands build
// configurations with the emulator build flag set, so that the PROM image is
// written for the emulator, and can start the emulator program on it.
class ControllerCommands {
 public:
  ControllerCommands(CMainFrame& frame, CJyxView& view, BuildCommands& build);
  ControllerCommands(const ControllerCommands&) = delete;
  ControllerCommands& operator=(const ControllerCommands&) = delete;

  // Connects the commands to the frame.
  void Connect();

  void OnControllerSend();
  void OnControllerRetrieve();
  void OnConvertQulFile();
  void OnViewDifferences();
  // Builds the PROM image of a configuration source for View Differences,
  // beside the source, where the comparison reads it: 1 when the image is
  // usable, 0 when it could not be built (said why).
  int RebuildBinary(const QString& sourcePath);
  void OnEmulate();
  void OnMultiEmulatorBuild();
  void OnTestConfiguration();
  // The emulator build of the chosen configurations (frame mode 0) or of the
  // configuration being edited (frame mode 1).
  void OnCompileSimulate(bool runEmulator);
  // Starts the emulator on the current configuration.
  void RunEmulator();

  // The emulator program names for a "Con Type:" type and issue: the
  // versioned name and the plain name. A name is formed only from texts of
  // letters and digits alone; the other is empty.
  static QStringList EmulatorProgramNames(const QString& type, const QString& issue);

  // Run the configuration choice and the differences window of View
  // Differences in place of showing them modally (tests).
  using SelectConfigRunner = std::function<void(CSelectConfigDlg& dialog)>;
  static void SetSelectConfigRunner(SelectConfigRunner runner);
  using DifferencesRunner = std::function<void(CPViewDifferences& dialog)>;
  static void SetDifferencesRunner(DifferencesRunner runner);

 private:
  // The comparison with one chosen configuration source.
  void CompareWith(const QString& source, CPViewDifferences& differences, CPProgController& link);
  static SelectConfigRunner& SelectRunner();
  static DifferencesRunner& DiffRunner();
  void SimulateChosen(bool runEmulator);
  void SimulateOpen(bool runEmulator);
  // The emulator build of one loaded configuration.
  void SimulateOne(const QString& path, bool runEmulator);
  // The configurations chosen for an emulator build (full paths); empty when cancelled.
  QStringList ChooseConfigurations();

  CMainFrame& frame_;
  CJyxView& view_;
  BuildCommands& build_;
};
