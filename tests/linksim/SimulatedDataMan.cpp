/*
 * Plays a programmer's menu as a state machine fed one byte at a time. TakeByte gathers bytes in
 * pending_ and compares its tail with the known commands; a match is fired or switches to a mode
 * in which the next bytes mean something else, until the take sequence or a reset leads back to
 * the menu. A command left empty never matches, so SetCommands has to come before the exchange.
 */
#include "linksim/SimulatedDataMan.h"

namespace {
const QByteArray kReset("\x1b\r\x1b\r");
const QByteArray kTake("\r\r\n");  // a carriage return, then CR LF
const QByteArray kPrompt("RAM=");
}  // namespace

void SimulatedDataMan::SetCommands(const Commands& commands) {
  // Set under two characters, because the clear command is fired with just those.
  SetCommandBusyMs(commands.clearRam.left(2), 60);
  SetCommandBusyMs(commands.blankCheck, 0);
  SetCommandBusyMs(commands.progProm, 250);
  SetCommandBusyMs(commands.verify, 250);
  std::lock_guard<PeerLock> hold(lock_);
  commands_ = commands;
}

void SimulatedDataMan::SetFormats(const QByteArrayList& formats) {
  std::lock_guard<PeerLock> hold(lock_);
  formats_ = formats;
}

QByteArray SimulatedDataMan::ClearRamFill() const {
  std::lock_guard<PeerLock> hold(lock_);
  return clearRamFill_;
}

int SimulatedDataMan::FormatBlanks() const {
  std::lock_guard<PeerLock> hold(lock_);
  return formatBlanks_;
}

bool SimulatedDataMan::FormatTaken() const {
  std::lock_guard<PeerLock> hold(lock_);
  return formatTaken_;
}

QByteArray SimulatedDataMan::TakenFormat() const {
  std::lock_guard<PeerLock> hold(lock_);
  return takenFormat_;
}

void SimulatedDataMan::Fire(const QByteArray& command, const QByteArray& prefix, const QByteArray& suffix) {
  pending_.clear();
  Act(command, prefix, suffix);
}

void SimulatedDataMan::TakeByte(char byte) {
  pending_.append(byte);
  // Tested before the mode, so a reset also works in the middle of a format list or a RAM fill.
  if (pending_.endsWith(kReset)) {
    pending_.clear();
    mode_ = Mode::Menu;
    return;
  }
  const Commands& c = commands_;
  switch (mode_) {
    case Mode::Formats:
      if (byte == ' ') {
        ++formatBlanks_;
        pending_.clear();
        if (!formats_.isEmpty())
          Reply(formats_.at(++format_ % formats_.size()) + "\r\n", BusyMsOf(c.selectIntel, 0));
      } else if (Ends(kTake)) {
        pending_.clear();
        formatTaken_ = true;
        // format_ counts on without wrapping: with three formats, four blanks give 4 % 3 = 1, the
        // second one.
        if (!formats_.isEmpty()) takenFormat_ = formats_.at(format_ % formats_.size());
        mode_ = Mode::Menu;
      }
      return;
    case Mode::ClearRam:
      if (Ends(kTake)) {
        // Copied before Fire empties pending_; the kept text includes the closing take bytes.
        clearRamFill_ = pending_;
        mode_ = Mode::Menu;
        Fire(c.clearRam.left(2), "\r\n\b");
      }
      return;
    case Mode::Menu: break;
  }
  // Only the tail is compared, so where two commands fit, the earlier branch wins.
  if (Ends(c.verify, "\r\n" + kTake)) {
    Fire(c.verify, {}, "\r\n" + kPrompt);
  } else if (Ends(c.progProm, "\r\n")) {
    Fire(c.progProm, {}, "\r\n" + kPrompt);
  } else if (Ends(c.blankCheck, "\r\n")) {
    Fire(c.blankCheck, {}, "\r\n" + kPrompt);
  } else if (Ends(c.inputData, "\r")) {
    Fire(c.inputData);
  } else if (Ends(c.device512, "\r\n")) {
    Fire(c.device512, "\r\n\b");
  } else if (Ends(c.carriageReturn, "\r\n")) {
    Fire(c.carriageReturn);
  } else if (Ends(c.selectIntel)) {
    pending_.clear();
    formatBlanks_ = 0;
    takenFormat_.clear();
    mode_ = Mode::Formats;
    format_ = 0;
    Heard(c.selectIntel);
    Echo(c.selectIntel);
    if (!formats_.isEmpty()) Reply(formats_.first() + "\r\n", BusyMsOf(c.selectIntel, 0));
  } else if (Ends(c.clearRam.left(2))) {
    pending_.clear();
    mode_ = Mode::ClearRam;
  } else if (Ends(c.selectDevice.left(2))) {
    Fire(c.selectDevice.left(2));
  }
  // Bounds text that matched nothing: at 257 bytes the last 64 stay, for a command still being
  // typed. The other modes return earlier, so a long fill is not cut.
  if (pending_.size() > 256) pending_ = pending_.right(64);
}
