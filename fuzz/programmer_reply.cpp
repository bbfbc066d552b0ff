// Plays bytes as a serial PROM programmer's replies to one action: they are
// read line by line as the drivers read them, whatever ends the lines, and
// held against a response option and a command text taken from the input,
// which the programmer may have sent back. Input: a byte giving the
// response's length, the response, a byte of flags (the way of comparing, the
// programmer known to echo), a byte giving the command's length, the
// command, then the replies.
#include <cstddef>
#include <cstdint>

#include "link/CPPromBlow.h"
#include "link/CPSerialPort.h"
#include "link/ProgrammerReplies.h"

namespace {

class ReplayDriver : public SerialDriver {
 public:
  explicit ReplayDriver(QByteArray input) : input_(std::move(input)) {}
  int ReadChar() override {
    if (position_ >= input_.size()) return kSerialNoData;
    return static_cast<unsigned char>(input_.at(position_++));
  }
  int RxUsed() override { return static_cast<int>(input_.size() - position_); }
  void WaitForInput(int) override {}

 private:
  QByteArray input_;
  qsizetype position_ = 0;
};

// The next field of the input: a length byte (taken modulo 24, at most 19
// characters used) and that many bytes.
QByteArray TakeText(const std::uint8_t*& data, std::size_t& size) {
  if (size < 1) return {};
  const std::size_t length = std::min<std::size_t>(data[0] % 24, size - 1);
  const QByteArray text(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(length));
  data += 1 + length;
  size -= 1 + length;
  return text.left(19);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const QByteArray response = TakeText(data, size);
  const std::uint8_t flags = size > 0 ? data[0] : 0;
  if (size > 0) ++data, --size;
  const QByteArray command = TakeText(data, size);
  const QByteArray replies(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

  using Compare = ProgrammerReplies::Compare;
  const Compare compares[] = {Compare::kStart, Compare::kCleanedStart, Compare::kCleanedWhole};
  ProgrammerReplies action(response, compares[(flags & 3) % 3]);
  action.Sent(command);
  if (flags & 4) action.AssumeEchoing();

  // The input used up ends a read at once.
  CPSerialPort::SetIdleFunction([](CPSerialPort*) { return -1; });
  SerialPortHandle port(CPSerialPort::OpenOnDriver(0, std::make_unique<ReplayDriver>(replies)));
  ProgrammerLines lines(*port);
  bool anyReceived = false;
  for (int i = 0; i < 64; ++i) {
    CPPromBlow::ProgrammerReply reply = lines.Next(0);
    if (reply.text.size() > ProgrammerLines::kMaxReply) __builtin_trap();
    if (reply.text.contains('\r') || reply.text.contains('\n')) __builtin_trap();
    if (!reply.received && !reply.text.isEmpty()) __builtin_trap();
    anyReceived = anyReceived || reply.received;
    action.Add(reply);
    (void)action.LastSaysNothing();
    (void)CPPromBlow::ReplyMatches(reply, response);
    CPPromBlow::CleanReply(reply.text);
    if (!reply.text.isEmpty() && reply.text.at(0) == ' ') __builtin_trap();
    if (reply.text.contains('\b')) __builtin_trap();
    const bool whole = CPPromBlow::ReplyEquals(reply, response);
    // A whole match of a reply with no leading blank also matches by its beginning.
    if (whole && !CPPromBlow::ReplyMatches(reply, response)) __builtin_trap();
    if (!reply.received) break;
  }
  // An action passes only on something the programmer sent, and what passes
  // it also ends a busy wait.
  if (action.Passed() && (!anyReceived || !action.HasAnswer())) __builtin_trap();
  (void)action.ShowsEchoing();
  port.reset();
  CPSerialPort::SetIdleFunction(nullptr);
  return 0;
}
