#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>

#include "link/CPPromBlow.h"
#include "link/ProgrammerReplies.h"

class CDToolOptions;
class CPSerialPort;
class ProgrammingActivity;
class ProgressWindow;

// One run of a serial device programmer's driver: the port, the windows
// (the "Checking programmer" progress window up to the image transfer, the
// programming dialog during the device loop), the cancelled flag and the
// result, and the steps both drivers share: commands, timed reply reads,
// busy waits, pauses and the image transfer.
class ProgrammerRun {
 public:
  using Reply = CPPromBlow::ProgrammerReply;

  // One action of the programmer: its command and the beginning of its OK
  // response, as the options give them (8-bit, at most 19 characters). An
  // empty command skips the action, which then counts as passed.
  struct Action {
    QString label;  // the options page's name of the action
    QByteArray command;
    QByteArray response;
    bool Skipped() const { return command.isEmpty(); }
  };
  struct Actions {
    Action carriageReturn, selectIntel, selectDevice, device512, clearRam, inputData, blankCheck, progProm,
        verify;
    static Actions From(const CDToolOptions& options);
  };

  ProgrammerRun(CPPromBlow& reader, CPSerialPort& port);
  ~ProgrammerRun();
  ProgrammerRun(const ProgrammerRun&) = delete;
  ProgrammerRun& operator=(const ProgrammerRun&) = delete;

  // False (with our message, result 255) when an action without which no
  // device can be programmed has no command: nothing has been sent then.
  bool HasEssentialCommands(const Actions& actions);
  // Opens "Checking programmer" and waits for the programmer's clear-to-send
  // line, asking the engineer; false when it never came (cancelled).
  bool Start();

  void Pause(int ms);
  // Empties the receive queue and writes the text and the terminator.
  void Command(const QByteArray& text, int terminator);
  // The same within an action: the text is one the programmer may echo.
  void Command(ProgrammerReplies& step, const QByteArray& text, int terminator);
  // Writes each byte on its own.
  void WriteChars(const QByteArray& bytes);
  void WriteChars(ProgrammerReplies& step, const QByteArray& bytes);
  void WriteCharTimed(char c);
  // Empties the receive queue; a line begun before is forgotten with it.
  void ClearReceived();
  // One read of the action's: the next line the programmer sends within the
  // time-out (whatever ends it), or what came of it before the time-out.
  // Lines that echo what was sent, and empty lines, are kept and read past
  // within the same time-out, so an echoing programmer is read as one that
  // does not echo. The lines are kept in `step`.
  void Read(ProgrammerReplies& step, int ms);
  // Waits while the programmer works: until its answer is in `step`, it
  // drops clear-to-send, the run is cancelled or limitMs have passed since
  // the action's last text went (then the programmer is not at work on it).
  // Lines that come meanwhile are read into `step`; an echo or a blank line
  // does not end the wait. Each round steps the progress window towards n
  // (before the device loop) or animates the programming dialog, and takes
  // their Cancel.
  void BusyWait(ProgrammerReplies& step, int n, int limitMs);
  // After an action's own reads, where none of its lines has answered yet:
  // the programmer is read on until a line answers, however many came
  // before it and however long it was quiet in between, up to untilMs
  // (serial clock: the action's bound), its prompt, a cancel, or its
  // clear-to-send line dropping (it is gone). No line is known to mean a
  // failure, and a programmer that has gone quiet may still be at work, so
  // a wrong answer fails the action at its bound. Each slice of the wait steps
  // the progress window towards n, or animates the programming dialog, and
  // takes their Cancel.
  void ReadOn(ProgrammerReplies& step, qint64 untilMs, int n = 0);
  // Whether the action was done, once its reads are over: a line of the
  // action begins like its response (see ProgrammerReplies::Passed). Where
  // none does yet and the last read cut a line, that line is read on to its
  // end first, for at most an action's last read: it may be the answer.
  // Nothing is read after an answer.
  bool Verdict(ProgrammerReplies& step);
  // The same after reading on (ReadOn) up to the action's bound.
  bool Verdict(ProgrammerReplies& step, qint64 untilMs, int n = 0);
  // The serial clock's time now, from which an action's bound is counted.
  static qint64 NowMs();
  bool IsCtsOn();
  // Something waits in the receive queue.
  bool HasReceived();
  // Sends the image under a "Transferring data" window: true when it went
  // whole. A cancel there cancels the run.
  bool TransferImage();
  // The developer box with the replies of the first two reads after the image.
  void ShowDataReplies(const ProgrammerReplies& step);

  void OpenDialog();
  void AnimateDialog();
  // The programming dialog's Cancel cancels the run.
  void TakeDialogCancel();
  void CloseDialog();

  // A preparation step failed: its message, result 255.
  void Fail(int message);
  // A device-loop action failed: its message with OK (try another device)
  // and Cancel; false when the run ends.
  bool OfferRetry(int message);
  void ShowSuccess();
  // The end of a driver: 42162 after a cancel, the progress window closed.
  std::uint8_t Finish(const QByteArray& farewell = {});

  bool IsCancelled() const { return cancelled_; }
  void Cancel() { cancelled_ = true; }
  const CPPromBlow::ProgrammerTimes& Times() const { return times_; }

 private:
  void OpenProgress(int captionId);
  void CloseProgress();

  CPPromBlow& reader_;
  CPSerialPort& port_;
  ProgrammerLines lines_;
  // Takes what the action's lines show of whether the programmer echoes:
  // the latest action that shows it either way counts.
  void Learn(const ProgrammerReplies& step);
  // One round of a wait: the progress window stepped towards n, or the
  // programming dialog animated; their Cancel taken.
  void KeepWindowsAlive(int n);

  // What the actions so far have shown of whether the programmer sends back
  // what it is sent.
  ProgrammerReplies::Echoes echoes_ = ProgrammerReplies::Echoes::kUnknown;
  CPPromBlow::ProgrammerTimes times_;
  std::unique_ptr<ProgressWindow> progress_;
  std::unique_ptr<ProgrammingActivity> dialog_;
  bool cancelled_ = false;
  std::uint8_t result_ = 0;
};
