// Plays bytes as a controller's side of the binary protocol: frames read
// whole, a ping expected, an item uploaded and a write acknowledged, on a
// port whose device is this input.
#include <cstddef>
#include <cstdint>

#include "link/CPProgController.h"
#include "link/CPSerialPort.h"
#include "link/ControllerActivity.h"

namespace {

// Plays the input forward once. Writes do not move position_, so the replies are the same whatever
// the link sends.
class ReplayDriver : public SerialDriver {
 public:
  explicit ReplayDriver(QByteArray input) : input_(std::move(input)) {}
  int ReadChar() override {
    if (position_ >= input_.size()) return kSerialNoData;
    // The cast keeps a byte in 0 to 255; as a signed char, 0xFF would come back as -1 and not as
    // data.
    return static_cast<unsigned char>(input_.at(position_++));
  }
  // Appends to what the caller holds and may give less than asked: with 3 bytes left and n of 10
  // it adds 3 and still reports kSerialOk. Only the next call reports no data.
  int ReadBuffer(QByteArray& into, int n) override {
    if (position_ >= input_.size() || n <= 0) return kSerialNoData;
    const qsizetype take = std::min<qsizetype>(n, input_.size() - position_);
    into.append(input_.mid(position_, take));
    position_ += take;
    return kSerialOk;
  }
  int WriteBuffer(const char*, int n, int& accepted) override {
    accepted = n;
    return kSerialOk;
  }
  // Constant room and nothing pending, so the sending side never looks full.
  int TxFree() override { return 1050; }
  int TxUsed() override { return 0; }
  int RxUsed() override { return static_cast<int>(input_.size() - position_); }
  int GetModemStatus() override { return kModemCts; }
  void WaitForInput(int) override {}

 private:
  QByteArray input_;
  qsizetype position_ = 0;
};

class QuietActivity : public ControllerActivity {
 public:
  void ShowProgress(const QString&, bool) override {}
  bool IsCancelled() const override { return false; }
  void SetRetryCount(int) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  // One byte steers everything: 82 gives 82 % 5 = 2, the upload, with item 480 + 5 = 485 and a
  // second argument of 10 % 4 = 2.
  const int choice = data[0];
  const QByteArray input(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
  // Waits end at once when the input is used up.
  CPSerialPort::SetIdleFunction([](CPSerialPort*) { return -1; });
  ControllerActivity::SetFactory([](bool) { return std::make_unique<QuietActivity>(); });
  // Answers the text prompt at once, so no run waits for a person.
  CPProgController::SetTextEntryDialog([](QString& text) {
    text = QStringLiteral("QTA=615");
    return true;
  });
  {
    // The inner block destroys the link while the hooks below are still set; they are cleared only
    // after it.
    CPProgController link;
    CPProgController::ProtocolTimings timings;
    timings.frameStartMs = 0;
    timings.frameRestMs = 0;
    link.SetProtocolTimings(timings);
    link.AttachPort(CPSerialPort::OpenOnDriver(0, std::make_unique<ReplayDriver>(input)));
    QByteArray area;
    switch (choice % 5) {
      case 0:
        while (link.ReadESPMsg(area) == 1) {
          // A frame reported as whole must fit the receive area, whatever length the input claims.
          if (area.size() > CPProgController::kReceiveAreaSize) __builtin_trap();
        }
        break;
      case 1: link.ExpectESPMsg({}, 0, 0, 0); break;
      case 2: {
        QByteArray request;
        CPProgController::BuildItemMessage(request, 480 + (choice >> 4), 6, true, CPProgController::kReadItem,
                                           0);
        link.RetrievedData().clear();
        link.UploadData(request, (choice >> 3) % 4);
        break;
      }
      case 3: link.WriteItem870(); break;
      case 4: link.CheckLevel2Command(); break;
    }
  }
  // The hooks are static and would otherwise outlive this run.
  CPProgController::SetTextEntryDialog(nullptr);
  ControllerActivity::SetFactory(nullptr);
  CPSerialPort::SetIdleFunction(nullptr);
  return 0;
}
