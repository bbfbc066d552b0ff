// Program > PROM against serial programmers that take the image at the line
// rate, as a real programmer does: the program must count a byte as queued
// until it can have left the wire, or it ends the transfer, and waits for the
// programmer's answer to it, while most of the image is still on its way.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "foundation/StringTable.h"
#include "link/SerialClock.h"
#include "linksim/ProgrammerLinkTest.h"
#include "support/StandInUiServices.h"

namespace {

// Larger than the transmit queue, and at either rate far
// longer on the wire than the reads that wait for the programmer's answer.
constexpr int kImageBytes = 512;

struct LineRateCase {
  bool dataMan;
  long baud;
};

void PrintTo(const LineRateCase& c, std::ostream* out) {
  *out << (c.dataMan ? "DataMan" : "Elan") << " at " << c.baud << " baud";
}

std::string CaseName(const ::testing::TestParamInfo<LineRateCase>& info) {
  return std::string(info.param.dataMan ? "DataMan" : "Elan") + "_" + std::to_string(info.param.baud);
}

class LineRateProgrammerTest : public ProgrammerLinkTest {
 protected:
  SimulatedProgrammer& Use(bool dataMan, long baud) {
    dataMan ? UseDataMan() : UseElan();
    options_->SetBaudRate(static_cast<int>(baud));
    SimulatedProgrammer& programmer = dataMan ? static_cast<SimulatedProgrammer&>(dataMan_) : elan_;
    programmer.ReadAtLineRate();
    return programmer;
  }
};

class LineRateRun : public LineRateProgrammerTest, public ::testing::WithParamInterface<LineRateCase> {};

TEST_P(LineRateRun, ProgramPromSucceedsAndTheProgrammerHoldsTheImage) {
  SimulatedProgrammer& programmer = Use(GetParam().dataMan, GetParam().baud);
  const QByteArray file = WriteImage(kImageBytes);
  EXPECT_EQ(ProgramProm(), 0);
  EXPECT_EQ(Shown(), std::vector<int>{kProgrammingSuccessful});
  EXPECT_TRUE(programmer.EndLineArrived());
  EXPECT_FALSE(programmer.ImageFaulty());
  EXPECT_TRUE(programmer.LoadedFile() == file)
      << programmer.LoadedFile().size() << " of " << file.size() << " bytes arrived";
}

INSTANTIATE_TEST_SUITE_P(Programmers, LineRateRun,
                         ::testing::Values(LineRateCase{false, 9600}, LineRateCase{false, 19200},
                                           LineRateCase{true, 9600}, LineRateCase{true, 19200}),
                         CaseName);

// The "Transferring data" window of the run: its Cancel (or Escape, which
// does the same in that window) is pressed once the programmer has taken
// `afterLines` lines of the image. Every other window is the scripted one's.
class CancelInTransfer : public StandInUiServices {
 public:
  CancelInTransfer(const SimulatedProgrammer& programmer, int afterLines)
      : programmer_(programmer), afterLines_(afterLines) {}

  std::unique_ptr<ProgressWindow> OpenProgress(const QString& caption) override {
    if (caption != LoadText(42152)) return StandInUiServices::OpenProgress(caption);  // "Transferring data"
    return std::make_unique<Window>(*this);
  }
  int ShowMessage(const MessageRequest& request) override {
    if (request.stringId == kMayNotBeProgrammed) endMs = SerialClock::Current().NowMs();
    return StandInUiServices::ShowMessage(request);
  }

  qint64 pressedMs = -1;  // serial clock
  qint64 endMs = -1;

 private:
  class Window : public ProgressWindow {
   public:
    explicit Window(CancelInTransfer& owner) : owner_(owner) {}
    void SetCaption(const QString&) override {}
    void SetText(const QString&) override {}
    void SetRange(int, int) override {}
    void SetStep(int) override {}
    void StepIt() override {}
    void SetPos(int) override {}
    void SetPercent(int) override {}
    bool IsCancelled() const override {
      if (owner_.pressedMs < 0 && owner_.programmer_.LinesReceived().size() >= owner_.afterLines_)
        owner_.pressedMs = SerialClock::Current().NowMs();
      return owner_.pressedMs >= 0;
    }

   private:
    CancelInTransfer& owner_;
  };

  const SimulatedProgrammer& programmer_;
  int afterLines_;
};

// At 9,600 baud the transmit queue holds more than a second of the image: a
// run that let it drain, or waited for the programmer's answer to an image it
// never finished, would take longer than half a second. Cancel comes while
// the lines go out, or once all are queued and the last of them drain.
TEST_F(LineRateProgrammerTest, CancelDuringTheTransferEndsTheRunAtOnceWithTheQueueDropped) {
  constexpr qint64 kAtOnceMs = 500;
  const int lines = 1 + (kImageBytes + 15) / 16 + 1;  // the header, the data and the end line
  // Some twenty lines fit the transmit queue: once the programmer has taken
  // all but those, the last line is queued and the image drains.
  const int queuedLines = CPSerialPort::TransmitQueueSize() / 45;
  for (const bool dataMan : {false, true}) {
    for (const int afterLines : {3, lines - queuedLines + 4}) {
      SCOPED_TRACE(std::string(dataMan ? "DataMan" : "Elan") + " after " + std::to_string(afterLines) +
                   " lines");
      SimulatedProgrammer& programmer = Use(dataMan, 9600);
      WriteImage(kImageBytes);
      Ui().ClearRecord();
      CancelInTransfer ui(programmer, afterLines);
      ProgramProm();
      ASSERT_GE(ui.pressedMs, 0) << "the transfer was never cancelled";
      EXPECT_EQ(Shown(), std::vector<int>{kMayNotBeProgrammed});
      ASSERT_GE(ui.endMs, 0);
      EXPECT_LE(ui.endMs - ui.pressedMs, kAtOnceMs);
      // What had left before the cancel still reaches the programmer; the next run starts after it.
      EXPECT_TRUE(programmer.AwaitAllRead());
    }
  }
}

}  // namespace
