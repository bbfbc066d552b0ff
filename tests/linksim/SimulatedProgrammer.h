#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QHash>
#include <QList>
#include <atomic>
#include <chrono>

#include "linksim/SimulatedController.h"

// A serial PROM programmer in remote mode, simulated over a pseudo-terminal.
// It holds clear-to-send on while connected (the test answers the port's
// modem lines from ModemLines), answers each action after a busy time, and
// takes the image as Intel-hex lines: it checks every line's checksum, the
// header record (8 bytes at address 0) and that the addresses follow on, and
// puts the file back together. The command texts and replies are the test's,
// as the options give them. SimulatedElan and SimulatedDataMan speak the two
// command styles.
class SimulatedProgrammer : public SimulatedController {
 public:
  SimulatedProgrammer();
  ~SimulatedProgrammer() override { StopThread(); }

  // The modem lines as the port should see them.
  int ModemLines() const;
  void SetCts(bool on) { cts_ = on; }
  // The programmer goes away (CTS off, silent) once this command text arrives;
  // setting it brings a programmer that went back.
  void DisconnectOn(const QByteArray& command);

  // The reply line to an action's command; several replies are given in
  // turn, the last one then stays. A null reply leaves the command unanswered.
  void SetAnswer(const QByteArray& command, const QList<QByteArray>& replies);
  // Sends each command it acts on back as a line as soon as it has come,
  // before it works on it and answers; with `only`, just those commands.
  void SetEchoCommands(bool echo, const QByteArrayList& only = {});
  // What ends every line it sends: CR LF (the default), LF or CR alone.
  void SendLinesEndingWith(const QByteArray& end);
  // What ends the lines it echoes, when not what ends its other lines.
  void SendEchoesEndingWith(const QByteArray& end);
  // A reply holding the character `mark` is sent in pieces, cut there: each
  // piece after the first pauseMs later (on the serial clock); the mark
  // itself is not sent. 0: replies go whole.
  void SplitRepliesAt(char mark, int pauseMs);
  // Its echoes are sent in pieces too, cut after their first two characters.
  void SplitEchoes(bool split);
  // Instead of answering the command it sends empty lines: one at once, then
  // one every everyMs for forMs.
  void SetBlankLines(const QByteArray& command, int everyMs, int forMs);
  // The command that starts the image, with the replies to a good and a bad
  // one; a null good reply leaves a good image unanswered.
  void SetInputData(const QByteArray& command, const QByteArray& good, const QByteArray& bad);
  void SetBusyMs(int ms);
  // One command's own busy time: how long after it came its answer follows.
  // The input-data command's is the time from the image's end line to the answer.
  void SetCommandBusyMs(const QByteArray& command, int ms);
  // Every reply is this text instead.
  void SetGarbled(bool garbled);
  // The data line of this number (1 = the first after the header) is damaged on the way.
  void CorruptDataLine(int number);

  // The file as it arrived (header's 8 bytes, then the data), the lines, and whether the end line came.
  QByteArray LoadedFile() const;
  QList<QByteArray> LinesReceived() const;
  bool EndLineArrived() const { return endArrived_.load(); }
  bool ImageFaulty() const;
  // How often each command came, and when it last came (serial clock, ms;
  // -1: never; the input-data command: when the image's end line came).
  int CommandCount(const QByteArray& command) const;
  // Every command that came, in the order it came.
  QByteArrayList CommandsHeard() const;
  qint64 CommandAtMs(const QByteArray& command) const;
  // Milliseconds from the header line to the end line.
  qint64 LoadMs() const;

 protected:
  void HandleByte(char byte) final;
  // One byte outside the image, with the lock held.
  virtual void TakeByte(char byte) = 0;
  // An action's command arrived: counted, answered after the busy time
  // (unless silent); the input-data command starts the image instead.
  void Act(const QByteArray& command, const QByteArray& prefix = {}, const QByteArray& suffix = "\r\n");
  // Sends the text after the busy time, line ends as set.
  void Reply(const QByteArray& text, int busyMs);
  // The command's line sent back, when commands are echoed.
  void Echo(const QByteArray& command);
  // The command came: counted, its time kept.
  void Heard(const QByteArray& command);
  int BusyMsOf(const QByteArray& command, int fallback) const {
    return commandBusy_.value(command, fallback);
  }
  bool IsInputData(const QByteArray& command) const { return !command.isEmpty() && command == inputCommand_; }
  void StartImage();
  int busyMs_ = 30;

 private:
  void TakeImageByte(char byte);
  void TakeRecord(QByteArray text);
  // Sends the text with its CR LF line ends made the ones set.
  void SendLines(const QByteArray& text);
  // The command is answered with empty lines only: they are sent (true).
  bool SendBlankLines(const QByteArray& command);

  std::atomic<bool> cts_{true};
  QByteArray disconnectOn_;
  QHash<QByteArray, QList<QByteArray>> answers_;
  QHash<QByteArray, int> counts_;
  // Under its own lock: a test may ask while the programmer still sends.
  mutable std::mutex heardLock_;
  QHash<QByteArray, qint64> heardAt_;
  QByteArrayList heard_;
  struct BlankLines {
    int everyMs = 0;
    int forMs = 0;
  };
  QHash<QByteArray, BlankLines> blankLines_;
  QByteArray lineEnd_ = "\r\n";
  QByteArray echoEnd_;
  QByteArrayList echoOnly_;
  char splitMark_ = 0;
  int splitMs_ = 0;
  bool splitEchoes_ = false;
  QHash<QByteArray, int> commandBusy_;
  QByteArray inputCommand_;
  QByteArray goodInput_;
  QByteArray badInput_;
  bool garbled_ = false;
  bool echo_ = false;
  bool gone_ = false;
  // The image.
  bool inImage_ = false;
  bool inRecord_ = false;
  QByteArray record_;
  QList<QByteArray> lines_;
  QByteArray file_;
  quint32 nextAddress_ = 0;
  bool faulty_ = false;
  int corruptLine_ = -1;
  std::atomic<bool> endArrived_{false};
  std::chrono::steady_clock::time_point headerAt_{};
  std::chrono::steady_clock::time_point endAt_{};
};
