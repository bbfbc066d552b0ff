// The serial device programmers' drivers of CPPromBlow: the command-and-reply
// driver of the Elan programmers and the DataMan driver. The commands and the
// beginnings of the OK responses come from the tool options, so one driver
// serves programmers with different command sets.
#include <initializer_list>

#include "foundation/ToolOptions.h"
#include "link/CPPromBlow.h"
#include "link/CPSerialPort.h"
#include "link/ProgrammerReplies.h"
#include "link/ProgrammerRun.h"

namespace {

constexpr int kVerifyFailed = 42154;  // "PROM Verify Failed\nClicking OK will allow you to try again ..."
constexpr int kProgramFailed =
    42155;  // "PROM Programming Failed\nClicking OK will allow you to try again ..."
constexpr int kBlankCheckFailed = 42156;  // "Blank Check Failed\nClicking OK will allow you to try again ..."
constexpr int kDownloadFailed = 42157;    // "Data Download Failed. Reset PROM Programmer. ..."
constexpr int kClearRamFailed = 42158;    // "RAM Clear Failed. Reset PROM Programmer. ..."
constexpr int kSelect512Failed = 42159;   // "Could not select 512 device remotely. ..."
constexpr int kSelectIntelFailed = 42160;   // "Could not select Intel std ear data format remotely. ..."
constexpr int kNotResponding = 42161;       // "Programmer not responding to remote commands. ..."
constexpr int kSelectDeviceFailed = 42163;  // "Could not obtain device selection mode remotely. ..."

// Busy waits of the preparation steps step the progress window towards these tenths of 100.
constexpr int kSelectIntelBusy = 20;
constexpr int kDeviceBusy = 40;
constexpr int kClearRamBusy = 80;
// The DataMan pages through its data formats with blanks, at most this many.
constexpr int kMaxFormatBlanks = 20;
const QByteArray kDataManReset("\x1b\r\x1b\r");
const QByteArray kDataManPrompt("RAM=");

// The C-string view the programmers' texts are compared in: up to a zero byte.
QByteArray AsText(const QByteArray& bytes) {
  const qsizetype zero = bytes.indexOf('\0');
  return zero < 0 ? bytes : bytes.left(zero);
}

using Action = ProgrammerRun::Action;
using Compare = ProgrammerReplies::Compare;

// --- The command-and-reply driver ------------------------------------------

class ElanDriver {
 public:
  ElanDriver(CPPromBlow& reader, CPSerialPort& port, const ProgrammerRun::Actions& actions)
      : run_(reader, port), actions_(actions) {}

  std::uint8_t Run() {
    if (!run_.HasEssentialCommands(actions_)) return run_.Finish();
    if (run_.Start() && Prepare() && !run_.IsCancelled()) ProgramDevices();
    return run_.Finish();
  }

 private:
  const CPPromBlow::ProgrammerTimes& T() const { return run_.Times(); }

  // Steps 1 to 5; false when one failed (shown).
  bool Prepare() {
    if (!CarriageReturn()) return Failed(kNotResponding);
    if (!PreparationStep(actions_.selectIntel, kSelectIntelBusy, T().replyMs, T().settingLimitMs))
      return Failed(kSelectIntelFailed);
    if (!PreparationStep(actions_.device512, kDeviceBusy, T().longReplyMs, T().settingLimitMs))
      return Failed(kSelect512Failed);
    if (!PreparationStep(actions_.clearRam, kClearRamBusy, T().longReplyMs, T().clearRamLimitMs))
      return Failed(kClearRamFailed);
    if (!InputData()) return Failed(kDownloadFailed);
    return true;
  }

  bool Failed(int message) {
    run_.Fail(message);
    return false;
  }

  // Every read of the action counts: an answer that came in the first read
  // is not lost to the later ones. Lines still coming when the reads are
  // over (a banner) are read on as long as the reads would have lasted.
  bool CarriageReturn() {
    const Action& action = actions_.carriageReturn;
    if (action.Skipped()) return true;
    ProgrammerReplies replies(action.response);
    run_.Command(replies, action.command, kTerminatorCrLf);
    const qint64 bound = ProgrammerRun::NowMs() + T().replyMs + T().pauseMs + T().replyMs + T().longReplyMs;
    run_.Read(replies, T().replyMs);
    run_.Pause(T().pauseMs);
    run_.Read(replies, T().replyMs);
    run_.Read(replies, T().longReplyMs);
    return run_.Verdict(replies, bound);
  }

  // Steps 2 to 4, and the device loop's actions with the dialog open.
  bool PreparationStep(const Action& action, int busy, int lastReadMs, int limitMs) {
    run_.Pause(T().pauseMs);
    return CommandAction(action, busy, lastReadMs, limitMs);
  }

  // The busy wait lasts until the programmer answers, at most limitMs; an
  // answer that came in the first read ends it at once. Lines still coming
  // after the reads are read on within the same limit.
  bool CommandAction(const Action& action, int busy, int lastReadMs, int limitMs) {
    if (action.Skipped()) return true;
    ProgrammerReplies replies(action.response);
    run_.Command(replies, action.command, kTerminatorCrLf);
    run_.Read(replies, T().replyMs);
    run_.BusyWait(replies, busy, limitMs);
    run_.Read(replies, T().replyMs);
    run_.Read(replies, lastReadMs);
    return run_.Verdict(replies, replies.LastSentMs() + limitMs, busy);
  }

  // Only what comes after the image answers for it. An image cancelled on
  // its way has nothing to answer: the run ends without waiting for it.
  bool InputData() {
    run_.Pause(T().pauseMs);
    const Action& action = actions_.inputData;
    if (action.Skipped()) return true;
    ProgrammerReplies ready(action.response);
    run_.Command(ready, action.command, kTerminatorCrLf);
    run_.Read(ready, T().replyMs);
    run_.Read(ready, T().replyMs);
    run_.Pause(T().pauseMs);
    if (!run_.TransferImage()) return true;
    ProgrammerReplies loaded(action.response);
    const qint64 bound = ProgrammerRun::NowMs() + T().replyMs + T().longReplyMs;
    run_.Read(loaded, T().replyMs);
    run_.Read(loaded, T().longReplyMs);
    const bool loadedWell = run_.Verdict(loaded, bound);
    run_.ShowDataReplies(loaded);
    return loadedWell;
  }

  // Blank check, programming and verification, device after device.
  void ProgramDevices() {
    run_.OpenDialog();
    while (!run_.IsCancelled()) {
      if (!LoopAction(actions_.blankCheck, T().blankCheckLimitMs)) {
        if (!run_.OfferRetry(kBlankCheckFailed)) break;
        continue;
      }
      if (!LoopAction(actions_.progProm, T().programLimitMs)) {
        if (!run_.OfferRetry(kProgramFailed)) break;
        continue;
      }
      if (!LoopAction(actions_.verify, T().verifyLimitMs)) {
        if (!run_.OfferRetry(kVerifyFailed)) break;
        continue;
      }
      run_.ShowSuccess();
      break;
    }
    run_.CloseDialog();
  }

  bool LoopAction(const Action& action, int limitMs) {
    run_.Pause(T().pauseMs);
    return CommandAction(action, 0, T().longReplyMs, limitMs) && !run_.IsCancelled();
  }

  ProgrammerRun run_;
  const ProgrammerRun::Actions& actions_;
};

// --- The DataMan driver ------------------------------------------------------

class DataManDriver {
 public:
  DataManDriver(CPPromBlow& reader, CPSerialPort& port, const ProgrammerRun::Actions& actions)
      : run_(reader, port), actions_(actions) {}

  std::uint8_t Run() {
    if (!run_.HasEssentialCommands(actions_)) return run_.Finish();
    if (run_.Start()) {
      run_.WriteChars(kDataManReset);
      run_.Pause(T().pauseMs);
      if (Prepare() && !run_.IsCancelled()) ProgramDevices();
    }
    return run_.Finish(kDataManReset);
  }

 private:
  const CPPromBlow::ProgrammerTimes& T() const { return run_.Times(); }

  bool Failed(int message) {
    run_.Fail(message);
    return false;
  }

  bool Prepare() {
    if (!CarriageReturn()) return Failed(kNotResponding);
    run_.Pause(T().pauseMs);
    if (!SelectIntel()) return Failed(kSelectIntelFailed);
    run_.Pause(T().pauseMs);
    if (!SelectDevice()) return Failed(kSelectDeviceFailed);
    run_.Pause(T().pauseMs);
    if (!Device512()) return Failed(kSelect512Failed);
    run_.WriteCharTimed('\r');
    run_.Pause(T().pauseMs);
    if (!ClearRam()) return Failed(kClearRamFailed);
    run_.Pause(T().pauseMs);
    if (!InputData()) return Failed(kDownloadFailed);
    return true;
  }

  void ReadEach(ProgrammerReplies& replies, std::initializer_list<int> timesMs) {
    for (const int ms : timesMs) run_.Read(replies, ms);
  }

  // Every read of the action counts: an answer that came in the first read
  // is not lost to the later ones.
  bool CarriageReturn() {
    const Action& action = actions_.carriageReturn;
    if (action.Skipped()) return true;
    ProgrammerReplies replies(action.response);
    run_.Command(replies, action.command, kTerminatorCrLf);
    const qint64 bound = ProgrammerRun::NowMs() + T().replyMs + T().pauseMs + T().replyMs + T().longReplyMs;
    run_.Read(replies, T().replyMs);
    run_.Pause(T().pauseMs);
    ReadEach(replies, {T().replyMs, T().longReplyMs});
    return run_.Verdict(replies, bound);
  }

  // The command opens the list of data formats; blanks page through it until
  // the wanted one shows, a carriage return takes it. Only the lines read
  // since the last key count: they show the format the carriage return takes,
  // however many lines a page holds, as long as the round's reads last.
  // What came before a blank, also the rest of a line the reads cut, belongs
  // to the page before: it goes, or a late page would be taken for the next.
  bool SelectIntel() {
    const Action& action = actions_.selectIntel;
    if (action.Skipped()) return true;
    ProgrammerReplies shown(action.response, Compare::kCleanedStart);
    run_.Command(shown, action.command, kTerminatorNone);
    ReadFormat(shown);
    run_.Pause(T().pauseMs);
    for (int blanks = 0;; ++blanks) {
      if (run_.Verdict(shown)) {
        run_.Command("\r", kTerminatorCrLf);
        return true;
      }
      if (blanks == kMaxFormatBlanks) return false;
      shown = ProgrammerReplies(action.response, Compare::kCleanedStart);
      run_.ClearReceived();
      run_.WriteChars(shown, " ");
      ReadFormat(shown);
      run_.Pause(T().shortPauseMs);
    }
  }

  void ReadFormat(ProgrammerReplies& shown) {
    const qint64 bound = ProgrammerRun::NowMs() + T().midReplyMs + T().replyMs;
    ReadEach(shown, {T().midReplyMs, T().replyMs});
    run_.ReadOn(shown, bound);
  }

  bool SelectDevice() {
    const Action& action = actions_.selectDevice;
    if (action.Skipped()) return true;
    ProgrammerReplies replies(action.response);
    run_.Command(replies, action.command.left(2), kTerminatorNone);
    if (run_.IsCtsOn()) run_.BusyWait(replies, kSelectIntelBusy, T().settingLimitMs);
    ReadEach(replies, {T().replyMs, T().replyMs, T().replyMs, T().longReplyMs});
    return run_.Verdict(replies, replies.LastSentMs() + T().settingLimitMs, kSelectIntelBusy);
  }

  // The device type must come back whole.
  bool Device512() {
    const Action& action = actions_.device512;
    if (action.Skipped()) return true;
    ProgrammerReplies replies(action.response, Compare::kCleanedWhole);
    run_.Command(replies, action.command, kTerminatorCrLf);
    run_.Read(replies, T().briefReplyMs);
    if (run_.IsCtsOn()) run_.BusyWait(replies, kDeviceBusy, T().settingLimitMs);
    ReadEach(replies, {T().midReplyMs, T().midReplyMs, T().midReplyMs, T().longReplyMs});
    return run_.Verdict(replies, replies.LastSentMs() + T().settingLimitMs, kDeviceBusy);
  }

  // The first two characters open the RAM fill; ten blanks and "FF" give the
  // fill byte, a carriage return starts it.
  bool ClearRam() {
    const Action& action = actions_.clearRam;
    if (action.Skipped()) return true;
    ProgrammerReplies replies(action.response, Compare::kCleanedStart);
    run_.Command(replies, action.command.left(2), kTerminatorNone);
    run_.Pause(T().pauseMs);
    run_.WriteChars(replies, QByteArray(10, ' ') + "FF");
    run_.Pause(T().pauseMs);
    run_.Command(replies, "\r", kTerminatorCrLf);
    ReadEach(replies, {T().replyMs, T().replyMs});
    if (run_.IsCtsOn()) run_.BusyWait(replies, kClearRamBusy, T().clearRamLimitMs);
    ReadEach(replies, {T().replyMs, T().replyMs, T().replyMs, T().longReplyMs});
    return run_.Verdict(replies, replies.LastSentMs() + T().clearRamLimitMs, kClearRamBusy);
  }

  // Only what comes after the image answers for it. An image cancelled on
  // its way has nothing to answer: the run ends without waiting for it.
  bool InputData() {
    const Action& action = actions_.inputData;
    if (action.Skipped()) return true;
    ProgrammerReplies ready(action.response);
    run_.Command(ready, action.command, kTerminatorNone);
    run_.WriteCharTimed('\r');
    ReadEach(ready, {T().replyMs, T().replyMs});
    run_.Pause(T().pauseMs);
    if (!run_.TransferImage()) return true;
    ProgrammerReplies loaded(action.response);
    const qint64 bound = ProgrammerRun::NowMs() + 4 * T().longReplyMs;
    ReadEach(loaded, {T().longReplyMs, T().longReplyMs, T().longReplyMs, T().longReplyMs});
    const bool loadedWell = run_.Verdict(loaded, bound);
    run_.ShowDataReplies(loaded);
    return loadedWell;
  }

  void ProgramDevices() {
    run_.OpenDialog();
    run_.Pause(T().settleMs);
    while (!run_.IsCancelled()) {
      const bool done = OnePass();
      run_.WriteChars(kDataManReset);
      if (done) break;
    }
    run_.AnimateDialog();
    run_.CloseDialog();
  }

  // Blank check, programming and verification of one device: true after success.
  bool OnePass() {
    run_.Pause(T().pauseMs);
    if (!BlankCheck()) {
      run_.OfferRetry(kBlankCheckFailed);
      return false;
    }
    run_.Pause(T().pauseMs);
    if (!ProgramPromAction()) {
      run_.OfferRetry(kProgramFailed);
      return false;
    }
    run_.Pause(T().pauseMs);
    if (!Verify()) {
      run_.OfferRetry(kVerifyFailed);
      return false;
    }
    run_.ShowSuccess();
    return true;
  }

  void ReadRest(ProgrammerReplies& replies) {
    ReadEach(replies,
             {T().replyMs, T().replyMs, T().midReplyMs, T().midReplyMs, T().midReplyMs, T().longReplyMs});
  }

  // Lines still coming after the reads are read on within the action's
  // limit from its last text sent, up to the prompt.
  bool Passed(ProgrammerReplies& replies, int limitMs) {
    const qint64 since = replies.LastSentMs() >= 0 ? replies.LastSentMs() : ProgrammerRun::NowMs();
    return run_.Verdict(replies, since + limitMs) && !run_.IsCancelled();
  }

  // The command goes once the programmer is ready; the check ends as soon as
  // the prompt "RAM=" shows, else once the programmer has answered.
  bool BlankCheck() {
    const Action& action = actions_.blankCheck;
    if (action.Skipped()) return !run_.IsCancelled();
    ProgrammerReplies replies(action.response);
    replies.ExpectPrompt(kDataManPrompt);
    run_.ClearReceived();
    if (run_.IsCtsOn() && !run_.HasReceived() && !run_.IsCancelled()) {
      run_.Pause(T().busySliceMs);
      run_.AnimateDialog();
      run_.Command(replies, action.command, kTerminatorCrLf);
      ReadEach(replies, {T().midReplyMs, T().midReplyMs, T().midReplyMs, T().midReplyMs});
      run_.TakeDialogCancel();
    }
    if (!replies.AnyHolds(kDataManPrompt)) {
      run_.BusyWait(replies, 0, T().blankCheckLimitMs);
      ReadRest(replies);
    }
    return Passed(replies, T().blankCheckLimitMs);
  }

  // As in the verification, the prompt read before the busy wait ends the action.
  bool ProgramPromAction() {
    const Action& action = actions_.progProm;
    if (action.Skipped()) return !run_.IsCancelled();
    ProgrammerReplies replies(action.response);
    replies.ExpectPrompt(kDataManPrompt);
    run_.Pause(T().pauseMs);
    run_.Command(replies, action.command, kTerminatorCrLf);
    ReadEach(replies, {T().replyMs, T().replyMs, T().replyMs, T().longReplyMs});
    if (!replies.AnyHolds(kDataManPrompt)) {
      if (run_.IsCtsOn()) run_.BusyWait(replies, 0, T().programLimitMs);
      ReadRest(replies);
    }
    return Passed(replies, T().programLimitMs);
  }

  bool Verify() {
    const Action& action = actions_.verify;
    if (action.Skipped()) return !run_.IsCancelled();
    ProgrammerReplies replies(action.response);
    replies.ExpectPrompt(kDataManPrompt);
    run_.Command(replies, action.command, kTerminatorCrLf);
    run_.Command(replies, "\r", kTerminatorCrLf);
    ReadEach(replies, {T().replyMs, T().replyMs, T().replyMs, T().longReplyMs});
    if (!replies.AnyHolds(kDataManPrompt)) {
      if (run_.IsCtsOn()) run_.BusyWait(replies, 0, T().verifyLimitMs);
      ReadRest(replies);
    }
    return Passed(replies, T().verifyLimitMs);
  }

  ProgrammerRun run_;
  const ProgrammerRun::Actions& actions_;
};

}  // namespace

std::uint8_t CPPromBlow::ProgramElan(CPSerialPort& port) {
  const CDToolOptions& options = toolOptions_ ? *toolOptions_ : *CDToolOptions::GetInstance();
  const ProgrammerRun::Actions actions = ProgrammerRun::Actions::From(options);
  return ElanDriver(*this, port, actions).Run();
}

std::uint8_t CPPromBlow::ProgramDataMan(CPSerialPort& port) {
  const CDToolOptions& options = toolOptions_ ? *toolOptions_ : *CDToolOptions::GetInstance();
  const ProgrammerRun::Actions actions = ProgrammerRun::Actions::From(options);
  return DataManDriver(*this, port, actions).Run();
}

void CPPromBlow::CleanReply(QByteArray& reply) {
  for (char& c : reply) {
    if (c == '\r' || c == '\n' || c == '\b') c = ' ';
  }
  qsizetype blanks = 0;
  while (blanks < reply.size() && reply.at(blanks) == ' ') ++blanks;
  reply.remove(0, blanks);
}

bool CPPromBlow::ReplyMatches(const ProgrammerReply& reply, const QByteArray& response) {
  return reply.received && AsText(reply.text).left(3) == AsText(response).left(3);
}

bool CPPromBlow::ReplyEquals(const ProgrammerReply& reply, const QByteArray& response) {
  return reply.received && AsText(reply.text) == AsText(response);
}
