#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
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

  // What the program makes of the main frame once it exists, before the file
  // named on the command line is opened: the view and the commands.
  using FrameSetUp = std::function<void(CMainFrame& frame)>;
  void SetFrameSetUp(FrameSetUp setUp) { frameSetUp_ = std::move(setUp); }

  // The start-up sequence; false ends the program: also when the file named
  // on the command line could not be opened (the document has said why).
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
  FrameSetUp frameSetUp_;
  std::unique_ptr<AppMessageFilter> filter_;
  std::unique_ptr<CMainFrame> frame_;
};
