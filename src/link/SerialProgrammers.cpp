// The serial device programmers' drivers of CPPromBlow: the command-and-reply
// driver of the Elan programmers and the DataMan driver. The commands and the
// beginnings of the OK responses come from the tool options, so one driver
// serves programmers with different command sets.
#include <array>
#include <initializer_list>

#include "foundation/ToolOptions.h"
#include "link/CPPromBlow.h"
#include "link/CPSerialPort.h"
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

using Action = ProgrammerRun::Action;
using Reply = ProgrammerRun::Reply;

bool AnyMatches(std::initializer_list<const Reply*> replies, const QByteArray& response) {
  for (const Reply* reply : replies) {
    if (CPPromBlow::ReplyMatches(*reply, response)) return true;
  }
  return false;
}

template <std::size_t N>
bool AnyMatches(const std::array<Reply, N>& replies, std::size_t count, const QByteArray& response) {
  for (std::size_t i = 0; i < count; ++i) {
    if (CPPromBlow::ReplyMatches(replies[i], response)) return true;
  }
  return false;
}

template <std::size_t N>
void CleanAll(std::array<Reply, N>& replies, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) CPPromBlow::CleanReply(replies[i].text);
}

template <std::size_t N>
bool AnyHoldsPrompt(const std::array<Reply, N>& replies, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    if (replies[i].text.contains(kDataManPrompt)) return true;
  }
  return false;
}

// The C-string view the programmers' texts are compared in: up to a zero byte.
QByteArray AsText(const QByteArray& bytes) {
  const qsizetype zero = bytes.indexOf('\0');
  return zero < 0 ? bytes : bytes.left(zero);
}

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
    if (!PreparationStep(actions_.selectIntel, kSelectIntelBusy, T().replyMs))
      return Failed(kSelectIntelFailed);
    if (!PreparationStep(actions_.device512, kDeviceBusy, T().longReplyMs)) return Failed(kSelect512Failed);
    if (!PreparationStep(actions_.clearRam, kClearRamBusy, T().longReplyMs)) return Failed(kClearRamFailed);
    if (!InputData()) return Failed(kDownloadFailed);
    return true;
  }

  bool Failed(int message) {
    run_.Fail(message);
    return false;
  }

  bool CarriageReturn() {
    const Action& action = actions_.carriageReturn;
    if (action.Skipped()) return true;
    run_.Command(action.command, kTerminatorCrLf);
    run_.Read(a_, T().replyMs);
    run_.Pause(T().pauseMs);
    run_.Read(a_, T().replyMs);
    run_.Read(b_, T().longReplyMs);
    return AnyMatches({&a_, &b_}, action.response);
  }

  // Steps 2 to 4, and the device loop's actions with the dialog open.
  bool PreparationStep(const Action& action, int busy, int lastReadMs) {
    run_.Pause(T().pauseMs);
    return CommandAction(action, busy, lastReadMs);
  }

  // The busy wait lasts until the programmer sends something. A short action
  // (or a late first read on a busy machine) can bring the whole answer in
  // the first read; the wait would then never end and the answer would be
  // lost. A whole line read first is the answer, good or bad: no wait, and a
  // good one counts with the later replies.
  bool CommandAction(const Action& action, int busy, int lastReadMs) {
    if (action.Skipped()) return true;
    run_.Command(action.command, kTerminatorCrLf);
    const bool lineCame = run_.Read(a_, T().replyMs);
    const bool answered = lineCame && CPPromBlow::ReplyMatches(a_, action.response);
    if (!lineCame) run_.BusyWait(busy);
    run_.Read(a_, T().replyMs);
    run_.Read(b_, lastReadMs);
    return answered || AnyMatches({&a_, &b_}, action.response);
  }

  bool InputData() {
    run_.Pause(T().pauseMs);
    const Action& action = actions_.inputData;
    if (action.Skipped()) return true;
    run_.Command(action.command, kTerminatorCrLf);
    run_.Read(a_, T().replyMs);
    run_.Read(b_, T().replyMs);
    run_.Pause(T().pauseMs);
    run_.TransferImage();
    run_.Read(a_, T().replyMs);
    run_.Read(b_, T().longReplyMs);
    run_.ShowDataReplies(a_, b_);
    return AnyMatches({&a_, &b_}, action.response);
  }

  // Blank check, programming and verification, device after device.
  void ProgramDevices() {
    run_.OpenDialog();
    while (!run_.IsCancelled()) {
      if (!LoopAction(actions_.blankCheck)) {
        if (!run_.OfferRetry(kBlankCheckFailed)) break;
        continue;
      }
      if (!LoopAction(actions_.progProm)) {
        if (!run_.OfferRetry(kProgramFailed)) break;
        continue;
      }
      if (!LoopAction(actions_.verify)) {
        if (!run_.OfferRetry(kVerifyFailed)) break;
        continue;
      }
      run_.ShowSuccess();
      break;
    }
    run_.CloseDialog();
  }

  bool LoopAction(const Action& action) {
    run_.Pause(T().pauseMs);
    return CommandAction(action, 0, T().longReplyMs) && !run_.IsCancelled();
  }

  ProgrammerRun run_;
  const ProgrammerRun::Actions& actions_;
  // Replies A and B; every action reads both.
  Reply a_, b_;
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
  using Replies = std::array<Reply, 6>;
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

  // Reads replies first..last (0 = A) with the given time-outs.
  void ReadInto(Replies& r, std::initializer_list<std::pair<int, int>> reads) {
    for (const auto& [index, ms] : reads) run_.Read(r[index], ms);
  }

  bool CarriageReturn() {
    const Action& action = actions_.carriageReturn;
    if (action.Skipped()) return true;
    Replies r;
    run_.Command(action.command, kTerminatorCrLf);
    run_.Read(r[0], T().replyMs);
    run_.Pause(T().pauseMs);
    ReadInto(r, {{0, T().replyMs}, {1, T().longReplyMs}});
    return AnyMatches(r, 2, action.response);
  }

  // The command opens the list of data formats; blanks page through it until
  // the wanted one shows, a carriage return takes it.
  bool SelectIntel() {
    const Action& action = actions_.selectIntel;
    if (action.Skipped()) return true;
    Replies r;
    run_.Command(action.command, kTerminatorNone);
    ReadFormat(r);
    run_.Pause(T().pauseMs);
    for (int blanks = 0;; ++blanks) {
      if (AnyMatches(r, 2, action.response)) {
        run_.Command("\r", kTerminatorCrLf);
        return true;
      }
      if (blanks == kMaxFormatBlanks) return false;
      run_.WriteChars(" ");
      ReadFormat(r);
      run_.Pause(T().shortPauseMs);
    }
  }

  void ReadFormat(Replies& r) {
    ReadInto(r, {{0, T().midReplyMs}, {1, T().replyMs}});
    CleanAll(r, 2);
  }

  bool SelectDevice() {
    const Action& action = actions_.selectDevice;
    if (action.Skipped()) return true;
    Replies r;
    run_.Command(action.command.left(2), kTerminatorNone);
    if (run_.IsCtsOn()) run_.BusyWait(kSelectIntelBusy);
    ReadInto(r, {{0, T().replyMs}, {1, T().replyMs}, {2, T().replyMs}, {3, T().longReplyMs}});
    return AnyMatches(r, 4, action.response);
  }

  // The device type must come back whole.
  bool Device512() {
    const Action& action = actions_.device512;
    if (action.Skipped()) return true;
    Replies r;
    run_.Command(action.command, kTerminatorCrLf);
    Reply early;
    const bool lineCame = run_.Read(early, T().briefReplyMs);
    CPPromBlow::CleanReply(early.text);
    // An answer read before the busy wait, good or bad, would leave it waiting for ever.
    const bool answered = CPPromBlow::ReplyEquals(early, action.response);
    if (!answered && !lineCame && run_.IsCtsOn()) run_.BusyWait(kDeviceBusy);
    ReadInto(r, {{0, T().midReplyMs}, {1, T().midReplyMs}, {2, T().midReplyMs}, {3, T().longReplyMs}});
    CleanAll(r, 4);
    for (int i = 0; i < 4; ++i) {
      if (CPPromBlow::ReplyEquals(r[i], action.response)) return true;
    }
    return answered;
  }

  // The first two characters open the RAM fill; ten blanks and "FF" give the
  // fill byte, a carriage return starts it.
  bool ClearRam() {
    const Action& action = actions_.clearRam;
    if (action.Skipped()) return true;
    Replies r;
    run_.Command(action.command.left(2), kTerminatorNone);
    run_.Pause(T().pauseMs);
    run_.WriteChars(QByteArray(10, ' ') + "FF");
    run_.Pause(T().pauseMs);
    run_.Command("\r", kTerminatorCrLf);
    const bool lineCame = run_.Read(r[0], T().replyMs);
    run_.Read(r[1], T().replyMs);
    CleanAll(r, 2);
    // An answer read before the busy wait, good or bad, would leave it waiting for ever.
    const bool answered = AnyMatches(r, 2, action.response);
    if (!answered && !lineCame && run_.IsCtsOn()) run_.BusyWait(kClearRamBusy);
    ReadInto(r, {{0, T().replyMs}, {1, T().replyMs}, {2, T().replyMs}, {3, T().longReplyMs}});
    CleanAll(r, 4);
    return answered || AnyMatches(r, 4, action.response);
  }

  bool InputData() {
    const Action& action = actions_.inputData;
    if (action.Skipped()) return true;
    Replies r;
    run_.Command(action.command, kTerminatorNone);
    run_.WriteCharTimed('\r');
    ReadInto(r, {{0, T().replyMs}, {1, T().replyMs}});
    run_.Pause(T().pauseMs);
    run_.TransferImage();
    ReadInto(r, {{0, T().longReplyMs}, {1, T().longReplyMs}, {2, T().longReplyMs}, {3, T().longReplyMs}});
    run_.ShowDataReplies(r[0], r[1]);
    return AnyMatches(r, 4, action.response);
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

  void ReadRest(Replies& r) {
    ReadInto(r, {{0, T().replyMs},
                 {1, T().replyMs},
                 {2, T().midReplyMs},
                 {3, T().midReplyMs},
                 {4, T().midReplyMs},
                 {5, T().longReplyMs}});
  }

  bool Passed(const Replies& r, const Action& action) {
    return AnyMatches(r, 6, action.response) && !run_.IsCancelled();
  }

  // The blank check ends as soon as the prompt "RAM=" shows.
  bool BlankCheck() {
    const Action& action = actions_.blankCheck;
    if (action.Skipped()) return !run_.IsCancelled();
    Replies r;
    run_.ClearReceived();
    bool promptSeen = false;
    bool first = true;
    while (run_.IsCtsOn()) {
      if (run_.HasReceived() || run_.IsCancelled() || promptSeen) break;
      run_.Pause(T().busySliceMs);
      run_.AnimateDialog();
      if (first) {
        first = false;
        run_.Command(action.command, kTerminatorCrLf);
        ReadInto(r, {{0, T().midReplyMs}, {1, T().midReplyMs}, {2, T().midReplyMs}, {3, T().midReplyMs}});
        promptSeen = AnyHoldsPrompt(r, 4);
      }
      run_.TakeDialogCancel();
    }
    if (!promptSeen) ReadRest(r);
    return Passed(r, action);
  }

  bool ProgramPromAction() {
    const Action& action = actions_.progProm;
    if (action.Skipped()) return !run_.IsCancelled();
    Replies r;
    run_.Pause(T().pauseMs);
    run_.Command(action.command, kTerminatorCrLf);
    ReadInto(r, {{0, T().replyMs}, {1, T().replyMs}, {2, T().replyMs}, {3, T().longReplyMs}});
    // As in the verification: an answer or the prompt read before the busy
    // wait ends the action (the wait would wait for ever).
    if (!AnyMatches(r, 4, action.response) && !AnyHoldsPrompt(r, 4)) {
      if (run_.IsCtsOn()) run_.BusyWait(0);
      ReadRest(r);
    }
    return Passed(r, action);
  }

  bool Verify() {
    const Action& action = actions_.verify;
    if (action.Skipped()) return !run_.IsCancelled();
    Replies r;
    run_.Command(action.command, kTerminatorCrLf);
    run_.Command("\r", kTerminatorCrLf);
    ReadInto(r, {{0, T().replyMs}, {1, T().replyMs}, {2, T().replyMs}, {3, T().longReplyMs}});
    if (!AnyHoldsPrompt(r, 4)) {
      if (run_.IsCtsOn()) run_.BusyWait(0);
      ReadRest(r);
    }
    return Passed(r, action);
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
