// Plays bytes as a controller's answers to handset commands, the connection
// handshake and plain line reads, on a port whose device is this input.
#include <cstddef>
#include <cstdint>

#include "link/CPSerialPort.h"
#include "link/ControllerActivity.h"
#include "link/ControllerHandshake.h"
#include "link/HandsetSession.h"
#include "link/HandsetTrace.h"

namespace {

class ReplayDriver : public SerialDriver {
 public:
  explicit ReplayDriver(QByteArray input) : input_(std::move(input)) {}

  int ReadChar() override {
    if (Exhausted()) return kSerialNoData;
    return static_cast<unsigned char>(input_.at(position_++));
  }
  // The read is cut to what is left, so position_ never passes the end and RxUsed never goes
  // negative. A short read still counts as kSerialOk.
  int ReadBuffer(QByteArray& into, int n) override {
    if (Exhausted() || n <= 0) return kSerialNoData;
    const qsizetype take = std::min<qsizetype>(n, input_.size() - position_);
    into.append(input_.mid(position_, take));
    position_ += take;
    return kSerialOk;
  }
  int WriteBuffer(const char*, int n, int& accepted) override {
    accepted = n;
    return kSerialOk;
  }
  int TxFree() override { return 1050; }
  int TxUsed() override { return 0; }
  int RxUsed() override { return static_cast<int>(input_.size() - position_); }
  int GetModemStatus() override { return kModemCts; }
  void WaitForInput(int) override {}

  bool Exhausted() const { return position_ >= input_.size(); }

 private:
  QByteArray input_;
  qsizetype position_ = 0;
};

// Never reports a cancel, so a handshake has to end by its own rules or by the input running out.
class QuietActivity : public ControllerActivity {
 public:
  void ShowProgress(const QString&, bool) override {}
  bool IsCancelled() const override { return false; }
  void SetRetryCount(int) override {}
};

const char* const kCommands[] = {"PIC", "CIC", "LOD=111", "USE=222", "+", "TIM+", "AB-", "UDP=444"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Three bytes are settings; the replayed line after them may be empty.
  if (size < 3) return 0;
  const int choice = data[0];
  // Sign-extended, so the terminator covers -128 to 127: 0x0A gives 10 and 0xFF gives -1.
  const int terminator = static_cast<signed char>(data[1]);
  const int bufferSize = data[2];
  const QByteArray line(reinterpret_cast<const char*>(data + 3), static_cast<qsizetype>(size - 3));

  // A wait only comes when the input is used up, or is a pause: both end at
  // once, so time-outs and pauses cost nothing.
  CPSerialPort::SetIdleFunction([](CPSerialPort*) { return -1; });
  // Each body gets a new port that replays the whole line from its first byte, so what one
  // exchange consumes does not change the next.
  auto play = [&](auto&& body) {
    SerialPortHandle port(CPSerialPort::OpenOnDriver(0, std::make_unique<ReplayDriver>(line)));
    body(*port);
  };

  // With eight commands the low three bits choose. For 0xD1 that is 1, "CIC"; bit 7 marks it as
  // typed by the engineer, and bits 4 and 6 set the last two arguments of SendCommand.
  const QString command = QString::fromLatin1(kCommands[choice % std::size(kCommands)]);
  play([&](CPSerialPort& port) {
    HandsetSession session;
    session.SetPort(&port);
    session.SetTypedByEngineer((choice & 0x80) != 0);
    QString reply;
    session.SendCommand(command, reply, 0, (choice >> 4) & 1, (choice & 0x40) != 0);
    (void)HandsetSession::RefusalMessage(reply);
    (void)HandsetTrace::MaskReply(reply, command, true);
    (void)session.ReadLine();
  });
  play([&](CPSerialPort& port) {
    QByteArray text;
    CPSerialPort::ReadStringTimed(port, text, bufferSize, terminator, 0);
    // The text must stay shorter than the buffer size: a size of 10 allows nine characters. Sizes
    // 0 and 1 both demand an empty text, which is why the limit is raised to at least 1.
    if (text.size() >= std::max(bufferSize, 1)) __builtin_trap();
  });
  play([&](CPSerialPort& port) {
    QuietActivity activity;
    // Bit 0 of the choice makes the second argument 1 or 2.
    ControllerHandshake::Connect(port, 1 + (choice & 1), activity);
  });
  CPSerialPort::SetIdleFunction(nullptr);
  return 0;
}
