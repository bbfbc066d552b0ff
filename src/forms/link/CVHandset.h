#pragma once

#include <QDialog>
#include <QString>

#include "link/HandsetSession.h"

class QPlainTextEdit;
class QPushButton;
class CPSerialPort;

// The "Controller Handset" window: the engineer types handset commands by
// hand (for instance the write-enable and access commands before a Send);
// each command goes to the controller when its line is ended, and the
// newest reply is shown first. The link sends its own commands through the
// same window.
class CVHandset : public QDialog {
  Q_OBJECT

 public:
  // Control ids of the window.
  enum ControlId { kCommandEdit = 2460, kResponseEdit = 2461, kCloseButton = 2462 };

  explicit CVHandset(QWidget* parent = nullptr);
  ~CVHandset() override;

  // The open port; not owned.
  void SetPort(CPSerialPort* port) { session_.SetPort(port); }
  HandsetSession& Session() { return session_; }

  int SendCommand(const QString& command, QString& reply, int level, int retries, bool quiet) {
    return session_.SendCommand(command, reply, level, retries, quiet);
  }
  int SendLine(const QString& text) { return session_.SendLine(text); }
  QString ReadLine() { return session_.ReadLine(); }
  // Shows the window until Close.
  int DoModal() { return exec(); }

  // Makes this window, above the main window, the one a controller link
  // shows modally where the engineer types commands by hand.
  static void Register(QWidget* mainWindow);

  // The texts as the window holds them; the response keeps its CR LF line ends.
  QString ResponseText() const { return response_; }
  QString CommandText() const;

 private:
  void OnCommandChanged();
  void ShowResponse();

  HandsetSession session_;
  QString response_;
  QPlainTextEdit* responseEdit_ = nullptr;
  QPlainTextEdit* commandEdit_ = nullptr;
  QPushButton* closeButton_ = nullptr;
  bool sending_ = false;
};
