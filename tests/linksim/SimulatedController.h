#pragma once

#include <QByteArray>
#include <QHash>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "linksim/PseudoTerminal.h"

// A traffic signal controller's handset port, simulated on its own thread
// over a pseudo-terminal. It speaks the text handset protocol: it echoes each
// character of a command, waits for the CR and answers one line; a command
// with "+" or "-" acts at once, without CR; "/" on its own is answered with
// the prompt. Later link tests extend it by overriding HandleByte.
class SimulatedController {
 public:
  SimulatedController();
  virtual ~SimulatedController();
  SimulatedController(const SimulatedController&) = delete;
  SimulatedController& operator=(const SimulatedController&) = delete;

  // The device the program under test opens.
  QString DevicePath() const { return terminal_.SlavePath(); }
  bool IsRunning() const { return terminal_.IsOpen(); }

  // The answer line to a command (without line end).
  void SetReply(const QByteArray& command, const QByteArray& reply);
  // Answers of a controller as the link expects it: "PIC", "CIC" and the
  // guarded load, switch, retrieve and binary commands with the link's
  // guard arguments.
  void UseStandardReplies();
  // The bytes sent in answer to "/" (default the prompt ">"); empty: no answer.
  void SetHandshakeReply(const QByteArray& bytes);
  // A silent controller records what arrives and answers nothing.
  void SetSilent(bool silent);
  void SetEcho(bool echo);
  void SetReplyDelayMs(int ms);
  // What ends each answer line (default CR LF); empty: a line that never ends.
  void SetLineEnd(const QByteArray& end);
  // A slow line: every byte the controller sends waits this long first.
  void SetByteDelayMs(int ms);
  // A controller that goes away: after this many bytes of its next answer
  // line it closes its side of the line. Negative: never.
  void HangUpAfterReplyBytes(int bytes);
  // A machine too busy to run the controller: once the byte of this number
  // (1 = the first) of its next answer is on the line, its thread stops for
  // `ms` of wall time, which is no rest of its own.
  void StallAfterByte(int byte, int ms);

  // Everything received so far.
  QByteArray Received() const;
  // How many of the controller's answers had the program write to the line
  // before their last byte was out (seen between two of their bytes).
  int InputWhileAnswering() const { return inputWhileAnswering_.load(); }
  int CountReceived(const QByteArray& bytes) const;
  void ClearReceived();
  // Sends bytes as the controller, outside any exchange.
  void Send(const QByteArray& bytes);

  // True while nothing is on its way to or from the program and the peer
  // waits for input or rests on purpose (SettledLineClock). Called on the
  // program's thread, which alone drives the port.
  bool IsSettled() const;

 protected:
  // Called on the controller's thread with the lock held, once per byte.
  virtual void HandleByte(char byte);
  // The answer to a complete command; unknown commands are refused with "*M".
  virtual QByteArray ReplyTo(const QByteArray& command) const;
  // Writes to the line (the lock is held by the caller).
  void Write(const QByteArray& bytes);
  // The controller goes away: its side of the line closes.
  void HangUp();
  // A pause of the peer's own (a busy time, a slow line): the program's
  // time-outs run on meanwhile, but not once the peer has overslept it.
  void RestUntil(std::chrono::steady_clock::time_point until);
  void Rest(int ms) { RestUntil(std::chrono::steady_clock::now() + std::chrono::milliseconds(ms)); }
  // A busy time measured on the serial clock the program's time-outs run on,
  // so that a program starved by a busy machine still sees its shorter
  // time-outs run out before the peer answers. Should the program stop
  // looking at that clock, the peer answers after the stall time anyway.
  void RestOnLineClock(int ms);
  // Ends the controller's thread. Every derived simulator calls it first in
  // its own destructor: the thread calls HandleByte and ReplyTo, which must
  // not run once the derived part is gone.
  void StopThread();

  mutable std::mutex lock_;
  QByteArray line_;  // the command being typed

 private:
  void Run();
  void SetWorking(bool working);

  PseudoTerminal terminal_;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  QHash<QByteArray, QByteArray> replies_;
  QByteArray handshakeReply_ = ">";
  QByteArray received_;
  bool silent_ = false;
  bool echo_ = true;
  int replyDelayMs_ = 0;
  QByteArray lineEnd_ = "\r\n";
  int byteDelayMs_ = 0;
  int hangUpAfter_ = -1;
  int stallAfterByte_ = 0;
  int stallMs_ = 0;
  std::atomic<int> inputWhileAnswering_{0};

  // What the settled-line clock looks at, under its own lock: the peer's
  // lock is held through its busy times.
  mutable std::mutex trafficLock_;
  qint64 bytesIn_ = 0;   // read from the line
  qint64 bytesOut_ = 0;  // written to the line
  bool working_ = false;
  bool resting_ = false;
  std::chrono::steady_clock::time_point restUntil_{};
  qint64 restUntilLineMs_ = -1;  // a rest on the serial clock ends there; -1: none
};
