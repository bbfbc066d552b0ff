#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

class AppMessageFilter;
class CMainFrame;

// The application: what happens between the start of the process and the
// first display of the main window (profile, saved user-interface language,
// splash switch, command line, main frame, tool options), the application's
// message filter, the About command and what it writes back when it ends.
class CJyxApp : public QObject {
  Q_OBJECT
 public:
  // The arguments of the command line, the program's name first.
  explicit CJyxApp(const QStringList& arguments);
  ~CJyxApp() override;

  // The start-up sequence; false ends the program.
  bool InitInstance();
  // Writes the chosen language; returns the exit code.
  int ExitInstance(int exitCode);
  // Help > About.
  void OnAppAbout();

  CMainFrame* MainFrame() const { return frame_.get(); }
  // The file named on the command line; empty when none.
  QString FileToOpen() const { return fileToOpen_; }

  // The user-interface language chosen by the user: 1024 automatic, 2057 English, 2052 Chinese.
  static std::uint16_t ApplicationLanguage();
  static void SetApplicationLanguage(std::uint16_t language);

 private:
  void ParseCommandLine();
  void LoadSavedLanguage();

  QStringList arguments_;
  QString fileToOpen_;
  std::unique_ptr<AppMessageFilter> filter_;
  std::unique_ptr<CMainFrame> frame_;
};
