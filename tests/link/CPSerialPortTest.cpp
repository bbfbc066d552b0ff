/*
 * Tests the serial port layer against a simulated controller: timed reads and writes, line
 * parameters, opening and closing, and the devices behind port numbers. SerialPortTest opens a
 * port for each test and silences the controller, so that the test alone decides what arrives
 * through Send and checks what was written through Received. Tests that open ports themselves use
 * SimulatedLinkTest directly, which leaves the controller's port free for them. Calls return their
 * result and most errors also stay in the port's Status, so the table tests call ClearError before
 * each case.
 */
#include "link/CPSerialPort.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "foundation/ToolOptions.h"
#include "link/SerialLinkSettings.h"

#include "linksim/SimulatedLinkTest.h"

namespace {

class SerialPortTest : public SimulatedLinkTest {
 protected:
  void SetUp() override {
    SimulatedLinkTest::SetUp();
    controller_.SetSilent(true);  // these tests drive the line by hand
    port_ = OpenControllerPort();
    ASSERT_EQ(port_->Status(), kSerialOk);
  }

  void TearDown() override {
    // The port is closed while the base fixture still stands, in the reverse order of SetUp.
    port_.reset();
    SimulatedLinkTest::TearDown();
  }

  CPSerialPort& Port() { return *port_; }

  SerialPortHandle port_;
};

struct ReadCase {
  const char* name;
  QByteArray line;
  // Counts one more than the text can hold: with size 3 and "ABCD" the text is "AB", the C is
  // taken off the line without being stored, and D is left waiting.
  int size;
  // Either a character code from 0 to 255 or one of the kTerminator constants. The terminator is
  // consumed but does not become part of the text.
  int terminator;
  int timeoutMs;
  QByteArray expectedText;
  int expectedResult;
  int nextChar;  // the byte left waiting, or kSerialNoData
};

TEST_F(SerialPortTest, ReadStringTimedEndsTextsAsTheTerminatorSays) {
  const ReadCase cases[] = {
      {"pair ends the text with no terminator", "AB\r\n", 100, kTerminatorNone, 1000, "AB", kSerialOk,
       kSerialNoData},
      {"pair ends the text with CR LF", "AB\r\n", 100, kTerminatorCrLf, 1000, "AB", kSerialOk, kSerialNoData},
      {"CR terminator leaves the LF", "AB\r\n", 100, 13, 1000, "AB", kSerialOk, '\n'},
      {"full buffer", "ABCD", 3, kTerminatorNone, 1000, "AB", kSerialBufferFull, 'D'},
      {"time-out keeps the CR for a character terminator", "AB\r", 100, '>', 200, "AB\r", kSerialNoData,
       kSerialNoData},
      {"time-out drops the CR for CR LF", "AB\r", 100, kTerminatorCrLf, 200, "AB", kSerialNoData,
       kSerialNoData},
      {"a CR not followed by LF is stored", "A\rB\r\n", 100, kTerminatorCrLf, 1000, "A\rB", kSerialOk,
       kSerialNoData},
      {"prompt ends the text", "VELTRIX>X", 100, '>', 1000, "VELTRIX", kSerialOk, 'X'},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Some cases end in an error, which must not be carried into the next one.
    Port().ClearError();
    controller_.Send(c.line);
    QByteArray text;
    EXPECT_EQ(CPSerialPort::ReadStringTimed(Port(), text, c.size, c.terminator, c.timeoutMs),
              c.expectedResult);
    EXPECT_EQ(text, c.expectedText);
    // Count leaves out the terminator: "AB" followed by CR LF counts as 2.
    EXPECT_EQ(Port().Count(), text.size());
    // Reading one more character shows exactly how far the read went, for example that a CR
    // terminator leaves the LF behind.
    EXPECT_EQ(CPSerialPort::ReadCharTimed(Port(), 100), c.nextChar);
    CPSerialPort::ClearRxBuffer(Port());
  }
}

TEST_F(SerialPortTest, ReadStringTimedRefusesBadArguments) {
  QByteArray text;
  // A size of 1 leaves no room for any text, and -3 and 256 lie outside the terminators that are
  // accepted.
  for (const auto& [size, terminator] : {std::pair{1, -1}, {100, -3}, {100, 256}}) {
    Port().ClearError();
    EXPECT_EQ(CPSerialPort::ReadStringTimed(Port(), text, size, terminator, 10), kSerialBadArgument);
    EXPECT_EQ(Port().Status(), kSerialBadArgument);
  }
}

TEST_F(SerialPortTest, AnIdleRoutineThatFailsStopsTheWaitWithoutStoringItsResult) {
  int rounds = 0;
  // The wait calls this routine on each round and goes on while it returns 0. The third round
  // returns -99, which becomes the result of the read.
  CPSerialPort::SetIdleFunction([&rounds](CPSerialPort*) { return ++rounds < 3 ? 0 : -99; });
  QByteArray text;
  EXPECT_EQ(CPSerialPort::ReadStringTimed(Port(), text, 100, kTerminatorCrLf, -1), -99);
  // The value belongs to the idle routine and is not an error of the port, so it is returned but
  // not kept.
  EXPECT_EQ(Port().Status(), kSerialOk);
  EXPECT_EQ(rounds, 3);
  // Counting starts again, so WaitMs also passes two rounds before it stops, long before its 10
  // seconds are over.
  rounds = 0;
  EXPECT_EQ(CPSerialPort::WaitMs(&Port(), 10000), -99);
}

TEST_F(SerialPortTest, WritesReachTheControllerWithTheirTerminator) {
  EXPECT_EQ(CPSerialPort::WriteStringTimed(Port(), "PIC", kTerminatorCrLf, 1000), kSerialOk);
  EXPECT_EQ(CPSerialPort::WriteString(Port(), "ab", '>'), kSerialOk);
  EXPECT_EQ(CPSerialPort::WriteCharTimed(Port(), '/', 1000), kSerialOk);
  EXPECT_EQ(CPSerialPort::WriteStringTimed(Port(), "x", kTerminatorNone, 1000), kSerialOk);
  const QByteArray block(600, 'h');  // more than half the transmit queue
  EXPECT_EQ(CPSerialPort::WriteBufferTimed(Port(), block.constData(), 600, 1000), kSerialOk);
  EXPECT_EQ(Port().Count(), 600);
  // Only the first two writes add something to their text, a CR LF and a '>'; the single
  // character, the "x" and the block go out as they are.
  const QByteArray expected = "PIC\r\nab>/x" + block;
  // A write returns before the controller has read the bytes, so this polls for up to 200 * 5 ms,
  // one second, and stops early once everything is there.
  for (int i = 0; i < 200 && controller_.Received().size() < expected.size(); ++i)
    CPSerialPort::WaitMs(&Port(), 5);
  EXPECT_EQ(controller_.Received(), expected);
  EXPECT_EQ(CPSerialPort::IsTxEmpty(Port()), 1);
  // With everything received, the whole transmit queue is free again.
  EXPECT_EQ(Port().TxFree(), CPSerialPort::TransmitQueueSize());
}

TEST_F(SerialPortTest, ReadBufferTimedKeepsWhatArrivedBeforeTheTimeOut) {
  controller_.Send("12345");
  QByteArray bytes;
  // Eight bytes are asked for and five come: the call reports the time-out, yet the five are
  // handed over and counted.
  EXPECT_EQ(CPSerialPort::ReadBufferTimed(Port(), bytes, 8, 200), kSerialNoData);
  EXPECT_EQ(bytes, "12345");
  EXPECT_EQ(Port().Count(), 5);
  controller_.Send("abc");
  bytes.clear();
  // ClearError is not called in between, so this also shows that an earlier time-out does not make
  // the next read fail.
  EXPECT_EQ(CPSerialPort::ReadBufferTimed(Port(), bytes, 3, 1000), kSerialOk);
  EXPECT_EQ(bytes, "abc");
}

TEST_F(SerialPortTest, ClearRxBufferEmptiesTheReceiveQueue) {
  controller_.Send(QByteArray(300, 'z'));
  QByteArray first;
  // Reading one byte proves that data has begun to arrive; the pause after it lets more follow, so
  // that there is something to clear.
  ASSERT_EQ(CPSerialPort::ReadBufferTimed(Port(), first, 1, 1000), kSerialOk);
  CPSerialPort::WaitMs(&Port(), 50);
  EXPECT_EQ(CPSerialPort::IsRxEmpty(Port()), 0);
  EXPECT_EQ(CPSerialPort::ClearRxBuffer(Port()), kSerialOk);
  EXPECT_EQ(CPSerialPort::IsRxEmpty(Port()), 1);
  EXPECT_EQ(Port().Status(), kSerialOk);
}

TEST_F(SerialPortTest, ModemLinesComeFromTheSourceTheTestDrives) {
  modemLines_ = kModemCts | kModemCd;
  // A line that is on answers with its own mask bit and not with 1, so callers should test for
  // nonzero.
  EXPECT_EQ(CPSerialPort::IsCtsOn(Port()), kModemCts);
  EXPECT_EQ(CPSerialPort::IsDsrOn(Port()), 0);
  EXPECT_EQ(CPSerialPort::IsRiOn(Port()), 0);
  EXPECT_EQ(CPSerialPort::IsCdOn(Port()), kModemCd);
  modemLines_ = 0;
  EXPECT_EQ(CPSerialPort::IsCtsOn(Port()), 0);
}

struct ParamsCase {
  long baud;
  char parity;
  int dataBits;
  int stopBits;
  int expected;
  // The letter the port stores, in capitals whatever was passed: 'e' is kept as 'E'. It is 0 and
  // not looked at where the call is refused.
  char keptParity;
};

TEST_F(SerialPortTest, SetParamsChecksRateParityAndStopBits) {
  // Each refused row has one bad value, so the expected code can come from that value alone. The
  // rates are a fixed set and not a range: 115200 is refused although 128000 is accepted.
  const ParamsCase cases[] = {
      {115200, 'N', 8, 1, kSerialBadBaud, 0},   {57600, 'N', 8, 1, kSerialOk, 'N'},
      {128000, 'O', 8, 1, kSerialOk, 'O'},      {9600, 'e', 7, 1, kSerialOk, 'E'},
      {9600, 'm', 7, 2, kSerialOk, 'M'},        {9600, 'x', 7, 1, kSerialBadParity, 0},
      {9600, 'N', 8, 3, kSerialBadStopBits, 0}, {9600, 'N', 9, 1, kSerialBadDataBits, 0},
      {0, 'N', 8, 1, kSerialBadBaud, 0},
  };
  for (const ParamsCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.baud << " " << c.parity << " " << c.dataBits << " " << c.stopBits);
    Port().ClearError();
    EXPECT_EQ(Port().SetParams(c.baud, c.parity, c.dataBits, c.stopBits), c.expected);
    EXPECT_EQ(Port().Status(), c.expected);
    if (c.expected == kSerialOk) {
      EXPECT_EQ(Port().LineSettings().parity, c.keptParity);
      EXPECT_EQ(Port().LineSettings().baudRate, c.baud);
      EXPECT_EQ(Port().LineSettings().stopBits, c.stopBits);
    }
  }
}

TEST_F(SimulatedLinkTest, OpenReportsAHeldPortAndAMissingDeviceInTheReturnedPort) {
  CPSerialPort* holder = CPSerialPort::Open(kPortIndex, 19200, 'E', 7, 1);
  ASSERT_EQ(holder->Status(), kSerialOk);
  // Open gives back a port object even when it fails, and the reason is in its Status.
  CPSerialPort* held = CPSerialPort::Open(kPortIndex, 19200, 'E', 7, 1);
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(held->Status(), kSerialInUse);
  EXPECT_EQ(held->PortIndex(), kPortIndex);

  QTemporaryDir folder;
  // The folder is new and empty, so the assigned path names no device.
  SerialPortDevices::Assign(5, folder.filePath(QStringLiteral("ttyNone")));
  CPSerialPort* missing = CPSerialPort::Open(5, 19200, 'E', 7, 1);
  ASSERT_NE(missing, nullptr);
  EXPECT_EQ(missing->Status(), kSerialNoSuchPort);

  CPSerialPort* bad = CPSerialPort::Open(-1, 19200, 'E', 7, 1);
  EXPECT_EQ(bad->Status(), kSerialBadPort);

  // A port that did not open answers "not supported" and still has to be closed.
  EXPECT_EQ(missing->ReadChar(), kSerialNotSupported);
  // The three ports that failed to open are counted together with the holder until each is closed.
  EXPECT_EQ(CPSerialPort::OpenPortCount(), 4);
  EXPECT_EQ(held->Close(), kSerialOk);
  EXPECT_EQ(missing->Close(), kSerialOk);
  EXPECT_EQ(bad->Close(), kSerialOk);
  EXPECT_EQ(holder->Close(), kSerialOk);
  EXPECT_EQ(CPSerialPort::OpenPortCount(), 0);

  // Closing released the device for the next user.
  SerialPortHandle again = OpenControllerPort();
  EXPECT_EQ(again->Status(), kSerialOk);
}

TEST(SerialPortDevices, PortNumbersMapToTheChosenDeviceOrTheConventionalLine) {
  SerialPortDevices::ForgetAll();
  EXPECT_EQ(SerialPortDevices::PathFor(0), QStringLiteral("/dev/ttyS0"));
  EXPECT_EQ(SerialPortDevices::PathFor(1), QStringLiteral("/dev/ttyS1"));
  SerialPortDevices::Choose(1, QStringLiteral("/dev/ttyUSB0"));
  EXPECT_EQ(SerialPortDevices::PathFor(1), QStringLiteral("/dev/ttyUSB0"));
  // A name without a folder leaves the port on its conventional line.
  SerialPortDevices::Choose(2, QStringLiteral("ttyUSB1"));  // not a path: ignored
  EXPECT_EQ(SerialPortDevices::PathFor(2), QStringLiteral("/dev/ttyS2"));
  // An assigned device takes the place of the one chosen before for the same port.
  SerialPortDevices::Assign(1, QStringLiteral("/dev/pts/9"));
  EXPECT_EQ(SerialPortDevices::PathFor(1), QStringLiteral("/dev/pts/9"));
  EXPECT_TRUE(SerialPortDevices::PathFor(-1).isEmpty());
  SerialPortDevices::ForgetAll();
  // An empty choice takes back the earlier one, which also keeps the choices made here from
  // reaching later tests.
  SerialPortDevices::Choose(1, QString());
  SerialPortDevices::Choose(2, QString());
  EXPECT_EQ(SerialPortDevices::PathFor(1), QStringLiteral("/dev/ttyS1"));
}

TEST_F(SimulatedLinkTest, TheToolOptionsGiveTheControllerLine) {
  CDToolOptions options(QDir::tempPath());
  // The options count ports from 1 and the port layer from 0, hence the + 1 here and the plain
  // kPortIndex below.
  options.SetControllerComPort(kPortIndex + 1);
  options.SetControllerBaudRate(9600);
  options.SetControllerParity(1);
  options.SetControllerDataBits(8);
  options.SetControllerStopBits(2);
  const SerialLinkSettings settings = SerialLinkSettings::ForController(options);
  EXPECT_EQ(settings.ParityLetter(), 'O');
  SerialPortHandle port(settings.Open());
  ASSERT_EQ(port->Status(), kSerialOk);
  EXPECT_EQ(port->PortIndex(), kPortIndex);
  const SerialLineSettings line = port->LineSettings();
  EXPECT_EQ(line.baudRate, 9600);
  EXPECT_EQ(line.parity, 'O');
  EXPECT_EQ(line.dataBits, 8);
  EXPECT_EQ(line.stopBits, 2);
  // Code 1 was checked above as 'O'. A code with no parity of its own, such as 7, falls back to
  // 'N'.
  for (const auto& [code, letter] : {std::pair{0, 'N'}, {2, 'E'}, {7, 'N'}}) {
    options.SetControllerParity(code);
    EXPECT_EQ(SerialLinkSettings::ForController(options).ParityLetter(), letter) << code;
  }
  options.SetControllerComPort(0);  // no port before the first
  // Port 0 in the options becomes index -1, which Open answers with kSerialBadPort in the returned
  // port.
  SerialPortHandle none(SerialLinkSettings::ForController(options).Open());
  EXPECT_EQ(none->Status(), kSerialBadPort);
}

}  // namespace
