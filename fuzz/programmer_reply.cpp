// Plays bytes as a serial PROM programmer's replies: they are read as the
// drivers read them, cleaned, and matched against a response option taken
// from the input, both by their beginning and whole.
#include <cstddef>
#include <cstdint>

#include "link/CPPromBlow.h"
#include "link/CPSerialPort.h"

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  // The first byte: the length of the response option (at most 19 characters are used).
  const qsizetype responseLength = std::min<qsizetype>(data[0] % 24, static_cast<qsizetype>(size - 1));
  const QByteArray response = QByteArray(reinterpret_cast<const char*>(data + 1), responseLength).left(19);
  const QByteArray replies(reinterpret_cast<const char*>(data + 1 + responseLength),
                           static_cast<qsizetype>(size - 1 - responseLength));

  // The input used up ends a read at once.
  CPSerialPort::SetIdleFunction([](CPSerialPort*) { return -1; });
  SerialPortHandle port(CPSerialPort::OpenOnDriver(0, std::make_unique<ReplayDriver>(replies)));
  for (int i = 0; i < 64; ++i) {
    CPPromBlow::ProgrammerReply reply;
    port->ClearError();
    const int status = CPSerialPort::ReadStringTimed(*port, reply.text, 50, kTerminatorCrLf, 0);
    if (reply.text.size() > 49) __builtin_trap();
    reply.received = !reply.text.isEmpty() || status == kSerialOk;
    (void)CPPromBlow::ReplyMatches(reply, response);
    CPPromBlow::CleanReply(reply.text);
    if (!reply.text.isEmpty() && reply.text.at(0) == ' ') __builtin_trap();
    if (reply.text.contains('\r') || reply.text.contains('\n') || reply.text.contains('\b')) __builtin_trap();
    const bool whole = CPPromBlow::ReplyEquals(reply, response);
    // A whole match of a reply with no leading blank also matches by its beginning.
    if (whole && !CPPromBlow::ReplyMatches(reply, response)) __builtin_trap();
    if (status == kSerialNoData && reply.text.isEmpty()) break;
  }
  port.reset();
  CPSerialPort::SetIdleFunction(nullptr);
  return 0;
}
