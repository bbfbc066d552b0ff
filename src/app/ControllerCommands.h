#pragma once

#include <QString>
#include <QStringList>

class BuildCommands;
class CJyxView;
class CMainFrame;

// Controller > Send Configuration and Retrieve Configuration, Data > Convert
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

 private:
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
