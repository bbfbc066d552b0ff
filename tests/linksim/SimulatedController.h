#pragma once

#include <QByteArray>
#include <QHash>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "linksim/PseudoTerminal.h"
#include "linksim/SettledLineClock.h"

// The lock of a simulated peer, held through each of its answers. A test
// that asks the peer something while it answers waits for the answer to
// end: the program's thread is not waiting on the line then, so the peer's
// pauses end by the machine's clock meanwhile. (Locked as a plain std::mutex
// it works as well, but the pauses end only once the program has been away
// for SettledLineClock::kAwayMs.)
class PeerLock : public std::mutex {
 public:
  void lock() {
    if (try_lock()) return;
    if (SettledLineClock::OnProgramThread()) SettledLineClock::ProgramLeaves();
    std::mutex::lock();
  }
};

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
  // Reads no faster than the line brings the bytes: a character every
  // character time at the speed and settings the program set on its port,
  // taken as a UART's FIFO gives them, in chunks of `chunk` bytes, each when
  // its last byte is due. The pace is kept on the serial clock.
  void ReadAtLineRate(int chunk = 16);
  // The same at a rate of its own, ten bit times a character, whatever the
  // port's speed; 0: reads every byte the moment it comes (the default).
  void SetReadBaud(long baud, int chunk = 16);
  // Whether it takes every byte the moment it comes: then the line has no
  // wire time to count (SettledLineClock::WireTakesTime).
  bool ReadsAtOnce() const { return readPace_.load() == ReadPace::kAtOnce; }
  // A machine too busy to run the controller: once the byte of this number
  // (1 = the first) of its next answer is on the line, its thread stops for
  // `ms` of wall time, which is no rest of its own.
  void StallAfterByte(int byte, int ms);

  // Everything received so far.
  QByteArray Received() const;
  // How many of the controller's answers had the program write to the line
  // while they were incomplete: seen just before one of their later bytes
  // went out, so however late the machine ran the controller. An answer
  // line is complete at its CR (the program takes it there and may send its
  // next command while the LF is still on its way).
  int InputWhileAnswering() const { return inputWhileAnswering_.load(); }
  int CountReceived(const QByteArray& bytes) const;
  void ClearReceived();
  // Sends bytes as the controller, outside any exchange.
  void Send(const QByteArray& bytes);
  // Waits until the controller has read and handled every byte the program
  // sent (it reads on its own thread), at most `limitMs` of the machine's
  // clock (a controller that hangs); false if it has not.
  bool AwaitAllRead(int limitMs = 10000) const;

  // What the settled-line clock sees of this peer's line. Asked on the
  // program's thread, which alone drives the port.
  struct LineState {
    // Nothing is on its way to or from the program, and the peer waits for
    // input or pauses on purpose.
    bool settled = true;
    // The end of the peer's pause on the serial clock; -1: not pausing.
    qint64 pauseEndUs = -1;
    // Unsettled only by bytes that wait in neither end of the line while
    // the peer is idle: bytes the kernel discarded.
    bool bytesLost = false;
  };
  LineState Line() const;
  // The program's port discarded its output queue (QtSerialDriver's discard
  // watcher, on the program's thread): what the device dropped will never
  // come, so it is on its way no longer.
  void OutputDiscarded();

 protected:
  // Called on the controller's thread with the lock held, once per byte.
  virtual void HandleByte(char byte);
  // The answer to a complete command; unknown commands are refused with "*M".
  virtual QByteArray ReplyTo(const QByteArray& command) const;
  // Writes to the line (the lock is held by the caller).
  void Write(const QByteArray& bytes);
  // The controller goes away: its side of the line closes.
  void HangUp();
  // A pause of the peer's own (a busy time, a slow line), kept on the serial
  // clock the program's time-outs read: the clock stops at the pause's end
  // until the peer has gone on, so a peer the busy machine wakes late makes
  // the line neither quieter nor slower for the program, and a program it
  // runs late does not see the peer speed up. While the program is not
  // waiting on the line at all (SettledLineClock::ProgramAway), the pause
  // ends by the machine's clock.
  void Rest(int ms) { PauseUntilUs(SettledLineClock::LastUs() + ms * 1000LL); }
  void PauseUntilUs(qint64 endUs);
  // Ends the controller's thread. Every derived simulator calls it first in
  // its own destructor: the thread calls HandleByte and ReplyTo, which must
  // not run once the derived part is gone.
  void StopThread();

  mutable PeerLock lock_;
  QByteArray line_;  // the command being typed

 private:
  enum class ReadPace { kAtOnce, kLineRate, kFixedBaud };
  void Run();
  void SetWorking(bool working);
  // The time one character takes as this peer reads; 0: at once.
  qint64 ReadCharacterNs() const;
  // Waits until the last of n bytes just read is due.
  void PaceRead(qsizetype n, qint64 characterNs);
  // The bytes the program handed to the device that reach this end, read or not.
  qint64 BytesComing() const;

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
  std::atomic<ReadPace> readPace_{ReadPace::kAtOnce};
  std::atomic<long> readBaud_{0};
  std::atomic<int> readChunk_{16};
  qint64 lineDueNs_ = 0;   // serial clock: when the last byte read so far was due
  bool lineBusy_ = false;  // more bytes waited when the last ones had been taken

  // What the settled-line clock looks at, under its own lock: the peer's
  // lock is held through its busy times.
  mutable std::mutex trafficLock_;
  qint64 bytesIn_ = 0;    // read from the line
  qint64 discarded_ = 0;  // handed to the device by the program, dropped by it
  qint64 bytesOut_ = 0;   // written to the line
  bool working_ = false;
  qint64 pauseEndUs_ = -1;  // a pause on the serial clock ends there; -1: none
};
