#pragma once

#include <QString>

class CPSerialPort;

// The handset exchange with a controller: a command of a three-letter
// mnemonic with optional "=" and data is sent, the controller echoes it and,
// after the CR, answers one line. A reply holding "*" is the controller's
// refusal; the letter after it gives the reason. Results: 0 accepted or
// sent, 1 failed (the failure has been shown unless quiet).
class HandsetSession {
 public:
  // Not owned; null or a port that is not open gives empty replies.
  void SetPort(CPSerialPort* port) {
    port_ = port;
    DiscardPartLine();
  }
  CPSerialPort* Port() const { return port_; }

  // Sends a command and judges the reply. Level 3 or more asks the engineer to
  // press the level 3 access button first; a negative retry count sends nothing.
  int SendCommand(const QString& command, QString& reply, int level, int retries, bool quiet);
  // Sends the text and a CR (the lines of an Intel-hex transfer).
  int SendLine(const QString& text);
  // One reply line up to CR LF, read within one window of the character
  // time-out; empty on error. A line still coming when the window ends is
  // kept, and the next ReadLine goes on with it, so a slow line's reply is
  // read whole over several windows and never taken in pieces. Sending a
  // command or a line drops what was kept.
  QString ReadLine();

  // Commands typed by the engineer: their data is masked in the log, as
  // access codes are typed there.
  void SetTypedByEngineer(bool typed) { typed_ = typed; }

  // How long one character may take to come or go (1 s on a real line; tests of
  // a silent controller shorten it).
  void SetCharTimeoutMs(int ms) { charTimeoutMs_ = ms; }

  // The string number of the reason letter after a "*".
  static int RefusalMessage(const QString& reply);
  // The marker that stands in for the echo of an increment or decrement command.
  static QString PlusOrMinusMarker() { return QStringLiteral("PlusOrMinus"); }

 private:
  QString ReadEcho(const QString& command);
  // lineEnded: the CR that ends the reply arrived. The rest of the line after
  // its first letter may take as long as the whole reply may: the windows of
  // the first letter and the one of the rest together.
  QString ReadReply(bool& lineEnded);
  void DiscardPartLine() {
    partLine_.clear();
    partLineCrHeld_ = false;
  }
  void ShowErrorReply(const QString& command, const QString& reply) const;
  // 41833, or our own message when the device hung up.
  void ShowNoResponse(const QString& command) const;
  bool IsLinkLost() const;
  bool IsCtsOn() const;
  // Waits for room for `length` bytes in the transmit queue.
  bool WaitForTransmitRoom(int length, int pauseMs, int limitMs);

  CPSerialPort* port_ = nullptr;
  bool typed_ = false;
  // The start of a line that ReadLine's last window cut, and whether its CR
  // came and waits for the LF.
  QByteArray partLine_;
  bool partLineCrHeld_ = false;
  int charTimeoutMs_ = kCharTimeoutMs;
  static constexpr int kCharTimeoutMs = 1000;
};
