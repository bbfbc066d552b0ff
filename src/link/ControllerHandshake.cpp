/*
 * Makes contact with the controller over the serial port and reports progress to an activity
 * window. Connect repeats TryOnce until it succeeds, the attempts run out or the user cancels,
 * then reads away the banner. The waits are shared by every connection in the program, so SetWaits
 * affects later ones too.
 */
#include "link/ControllerHandshake.h"

#include "foundation/StringTable.h"
#include "foundation/UiServices.h"
#include "link/CPSerialPort.h"
#include "link/ControllerActivity.h"
#include "link/HandsetTrace.h"

namespace {
constexpr int kLineLength = 100;
constexpr int kCharTimeoutMs = 1000;
constexpr int kBannerLines = 2;
const QByteArray kBannerMark = "VELTRIX";
constexpr int kConnecting = 41855;  // "Please wait  - connecting to the controller"
// "Unable to successfully connect to the controller. Please check cable is plugged in correctly. ..."
constexpr int kCannotConnect = 41881;

ControllerHandshake::Waits& CurrentWaits() {
  static ControllerHandshake::Waits waits;
  return waits;
}
}  // namespace

void ControllerHandshake::SetWaits(const Waits& waits) { CurrentWaits() = waits; }

bool ControllerHandshake::TryOnce(CPSerialPort& port) {
  // Without CTS nothing is sent, so such an attempt costs just the pause between attempts.
  if (CPSerialPort::IsCtsOn(port) <= 0) return false;
  HandsetTrace::Step(QStringLiteral("Handset handshake: /"));
  CPSerialPort::WriteStringTimed(port, "/", kTerminatorNone, kCharTimeoutMs);
  CPSerialPort::WaitMs(&port, CurrentWaits().pauseAfterSlashMs);
  port.ClearError();
  QByteArray reply;
  const int result =
      CPSerialPort::ReadStringTimed(port, reply, kLineLength + 1, '>', CurrentWaits().promptTimeoutMs);
  if (result < 0) {
    ShowDeveloperText(
        QStringLiteral("CPProgController::ConnectController Error Reading controller response"));
  }
  HandsetTrace::Step(QStringLiteral("Handset handshake reply: ") + QString::fromLatin1(reply));
  // The read ends without error only on the prompt.
  return result == kSerialOk || reply.contains(kBannerMark);
}

int ControllerHandshake::Connect(CPSerialPort& port, int attempts, ControllerActivity& activity) {
  CPSerialPort::ClearRxBuffer(port);
  activity.ShowProgress(LoadText(kConnecting), false);
  bool connected = false;
  bool cancelled = false;
  // With 0 attempts the loop is skipped and the failure message is shown at once.
  for (int attempt = 0; attempt < attempts && !connected && !cancelled;) {
    connected = TryOnce(port);
    if (!connected) {
      CPSerialPort::WaitMs(&port, CurrentWaits().pauseBetweenAttemptsMs);
      ++attempt;
    }
    activity.ShowProgress(QString(), false);
    // Cancel is polled after a successful attempt too; the connected branch below still runs and
    // polls again after each banner line.
    cancelled = activity.IsCancelled();
  }
  CPSerialPort::ClearRxBuffer(port);
  if (connected) {
    // Drain the controller's banner.
    for (int line = 0; line < kBannerLines; ++line) {
      port.ClearError();
      QByteArray text;
      // The read's result is ignored: a missing banner line costs its time-out but does not undo
      // the connection.
      CPSerialPort::ReadStringTimed(port, text, kLineLength + 1, kTerminatorCrLf,
                                    CurrentWaits().bannerLineTimeoutMs);
      activity.ShowProgress(QString(), true);
      if (activity.IsCancelled()) return 1;
    }
    return 0;
  }
  if (!cancelled) ShowUserMessage(kCannotConnect);
  return 1;
}
