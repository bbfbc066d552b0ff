#pragma once

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

#include "foundation/ToolOptions.h"
#include "link/CPPromBlow.h"
#include "link/CPSerialPort.h"
#include "link/ProgrammingActivity.h"
#include "link/SerialClock.h"
#include "link/SerialPortDevices.h"
#include "linksim/PromImageFiles.h"
#include "linksim/RecordingProgrammingActivity.h"
#include "linksim/SimulatedDataMan.h"
#include "linksim/SimulatedElan.h"
#include "support/ScriptedUiServices.h"

// A test of the PROM programmers: a simulated Elan and a simulated DataMan
// on their pseudo-terminals, the programmer port (COM1) led to one of them,
// the options holding that programmer's command set, an image beside its
// source of the same time, and the recording programming dialog.

// The serial programmers' messages.
constexpr int kProgrammingSuccessful = 42153;  // "PROM Programming successful"
constexpr int kVerifyFailed = 42154;
constexpr int kProgramFailed = 42155;
constexpr int kBlankCheckFailed = 42156;
constexpr int kDownloadFailed = 42157;
constexpr int kClearRamFailed = 42158;
constexpr int kSelect512Failed = 42159;
constexpr int kSelectIntelFailed = 42160;  // "Could not select Intel std ear data format remotely"
constexpr int kNotResponding = 42161;
constexpr int kMayNotBeProgrammed = 42162;

class ProgrammerLinkTest : public ::testing::Test {
 public:
  static constexpr int kComPort = 1;

  // The programmers' waits shortened: the peers answer in tens of ms.
  static CPPromBlow::ProgrammerTimes FastTimes() {
    CPPromBlow::ProgrammerTimes t;
    t.replyMs = 10;
    t.midReplyMs = 20;
    t.longReplyMs = 100;
    t.briefReplyMs = 5;
    t.pauseMs = 5;
    t.shortPauseMs = 5;
    t.busySliceMs = 5;
    t.settleMs = 10;
    t.charWriteMs = 5;
    // A wrong answer fails its action only at the action's bound: bounds of
    // a second, still far past what the peers take.
    t.settingLimitMs = 1000;
    t.clearRamLimitMs = 1000;
    t.blankCheckLimitMs = 1000;
    t.verifyLimitMs = 1000;
    t.programLimitMs = 1000;
    return t;
  }

  void SetUp() override {
    ASSERT_TRUE(elan_.IsRunning() && dataMan_.IsRunning()) << "no pseudo-terminal";
    CDToolOptions::DeleteInstance();
    options_ = CDToolOptions::GetInstance();
    options_->SetComPort(kComPort);
    options_->SetBaudRate(9600);
    options_->SetDataBits(8);
    options_->SetStopBits(1);
    options_->SetParity(0);
    dialogs_ = RecordingProgrammingActivity::Register();
    dialogs_->cancelAfterAnimations = 2000;  // a driver that never ends fails instead of hanging
    imagePath_ = dir_.filePath(QStringLiteral("site.QBN"));
    sourcePath_ = dir_.filePath(QStringLiteral("site.QSD"));
  }

  void TearDown() override {
    CPSerialPort::CloseAll();
    CPSerialPort::SetModemLineSource(nullptr);
    ProgrammingActivity::SetFactory(nullptr);
    SerialPortDevices::ForgetAll();
    CDToolOptions::DeleteInstance();
  }

  // The Elan's command set, in the options and in the simulator.
  void UseElan(std::uint8_t type = CPPromBlow::kElan5000) {
    Attach(elan_);
    options_->SetProgrammerType(type);
    SetTexts("CR", "ELA", "F83", "F83", "", "", "D27C512", "DEVICE 27C512", "RF00", "RAM", "LH", "DONE", "BC",
             "BLANK OK", "PG", "PROG", "VF", "VERIFIED");
    // The carriage return is answered at once, twice: whichever of the first reads gets it, one is left.
    elan_.SetAnswer("CR", {"ELAN 5000 REMOTE\r\nELAN 5000 REMOTE"});
    elan_.SetCommandBusyMs("CR", 0);
    elan_.SetAnswer("F83", {"F83 INTEL"});
    elan_.SetAnswer("D27C512", {"DEV 27C512 SELECTED"});  // only the first three characters agree
    elan_.SetAnswer("RF00", {"RAM FILLED"});
    elan_.SetInputData("LH", "DONE 64 BYTES", "ERROR 07 CHECKSUM");
    elan_.SetAnswer("BC", {"BLANK OK"});
    elan_.SetAnswer("PG", {"PROGRAMMED"});
    elan_.SetAnswer("VF", {"VERIFIED"});
  }

  // The DataMan's command set, in the options and in the simulator.
  void UseDataMan() {
    Attach(dataMan_);
    options_->SetProgrammerType(CPPromBlow::kDataMan);
    SetTexts("H", "DAT", "FI", "INTEL", "SD", "DEV", "27C512", "27C512", "RF", "RAM", "LI", "OK", "BC", "BLA",
             "PG", "PRO", "VF", "VER");
    dataMan_.SetCommands({"H", "FI", "SD", "27C512", "RF", "LI", "BC", "PG", "VF"});
    dataMan_.SetFormats({"MOTOROLA S", "TEKHEX", "INTEL 80806"});
    dataMan_.SetAnswer("H", {"DATAMAN S4\r\nDATAMAN S4"});
    dataMan_.SetCommandBusyMs("H", 0);
    dataMan_.SetAnswer("SD", {"DEVICE?"});
    dataMan_.SetAnswer("27C512", {"27C512"});
    dataMan_.SetAnswer("RF", {"RAM FILLED FF"});
    dataMan_.SetInputData("LI", "OK", "ERR 07");
    dataMan_.SetAnswer("BC", {"BLANK OK"});
    dataMan_.SetAnswer("PG", {"PROGRAM OK"});
    dataMan_.SetAnswer("VF", {"VERIFY OK"});
  }

  // The nine actions' commands and responses in the order of the options page.
  void SetTexts(const char* crCmd, const char* crRes, const char* intelCmd, const char* intelRes,
                const char* deviceCmd, const char* deviceRes, const char* d512Cmd, const char* d512Res,
                const char* ramCmd, const char* ramRes, const char* inputCmd, const char* inputRes,
                const char* blankCmd, const char* blankRes, const char* progCmd, const char* progRes,
                const char* verifyCmd, const char* verifyRes) {
    CDToolOptions& o = *options_;
    o.SetCarriageReturnCmd(QString::fromLatin1(crCmd));
    o.SetCarriageReturnRes(QString::fromLatin1(crRes));
    o.SetSelectIntelCmd(QString::fromLatin1(intelCmd));
    o.SetSelectIntelRes(QString::fromLatin1(intelRes));
    o.SetSelectDeviceCmd(QString::fromLatin1(deviceCmd));
    o.SetSelectDeviceRes(QString::fromLatin1(deviceRes));
    o.Set512DeviceCmd(QString::fromLatin1(d512Cmd));
    o.Set512DeviceRes(QString::fromLatin1(d512Res));
    o.SetClearRamCmd(QString::fromLatin1(ramCmd));
    o.SetClearRamRes(QString::fromLatin1(ramRes));
    o.SetInputDataCmd(QString::fromLatin1(inputCmd));
    o.SetInputDataRes(QString::fromLatin1(inputRes));
    o.SetBlankCheckCmd(QString::fromLatin1(blankCmd));
    o.SetBlankCheckRes(QString::fromLatin1(blankRes));
    o.SetProgPromCmd(QString::fromLatin1(progCmd));
    o.SetProgPromRes(QString::fromLatin1(progRes));
    o.SetVerifyCmd(QString::fromLatin1(verifyCmd));
    o.SetVerifyRes(QString::fromLatin1(verifyRes));
  }

  // A driver stuck in a busy wait (its programmer answered before the wait
  // began) would wait for ever: after this long the line drops, so the test
  // fails instead. Measured on the serial clock, which runs on only while the
  // line is settled, so a busy machine does not pass for a stuck driver.
  static constexpr qint64 kStuckMs = 20000;

  void Attach(SimulatedProgrammer& programmer) {
    SerialPortDevices::Assign(kComPort - 1, programmer.DevicePath());
    const qint64 start = SerialClock::Current().NowMs();
    CPSerialPort::SetModemLineSource([&programmer, start] {
      const qint64 elapsed = SerialClock::Current().NowMs() - start;
      EXPECT_LT(elapsed, kStuckMs) << "the driver is stuck";
      return elapsed < kStuckMs ? programmer.ModemLines() : 0;
    });
  }

  // The image and its source with the same last-write time; returns the file's bytes.
  QByteArray WriteImage(int size = 64) {
    const QByteArray file = PromImageFile(PatternBytes(size));
    WriteAt(imagePath_, file, Stamp());
    WriteAt(sourcePath_, "[ConfigCrc]\r\n", Stamp());
    return file;
  }
  static QDateTime Stamp(int secondsLater = 0) {
    return QDateTime(QDate(2026, 3, 2), QTime(10, 0), QTimeZone::utc()).addSecs(secondsLater);
  }
  static void WriteAt(const QString& path, const QByteArray& bytes, const QDateTime& time) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(time, QFileDevice::FileModificationTime));
  }

  std::uint8_t ProgramProm() {
    CPPromBlow reader;
    reader.SetProgrammerTimes(FastTimes());
    const std::uint8_t result = reader.ProgramProm(imagePath_);
    EXPECT_EQ(CPSerialPort::OpenPortCount(), 0) << "the programmer port was left open";
    return result;
  }

  // Runs one driver on the loaded image and the open port: its own result.
  std::uint8_t RunDriver(const CPPromBlow::ProgrammerTimes& times = FastTimes()) {
    CPPromBlow reader;
    reader.SetProgrammerTimes(times);
    reader.SetToolOptions(options_);
    EXPECT_EQ(reader.Load(imagePath_), 0);
    SerialPortHandle port(CPSerialPort::Open(kComPort - 1, 9600, 'N', 8, 1));
    EXPECT_EQ(port->Status(), 0);
    return options_->GetProgrammerType() == CPPromBlow::kDataMan ? reader.ProgramDataMan(*port)
                                                                 : reader.ProgramElan(*port);
  }

  // What the programmer has read once it has read everything the program
  // sent (it reads on its own thread).
  static QByteArray ReceivedWhole(const SimulatedProgrammer& programmer) {
    EXPECT_TRUE(programmer.AwaitAllRead()) << "the programmer still reads";
    return programmer.Received();
  }

  // String numbers of the messages shown, in order.
  static std::vector<int> Shown() {
    std::vector<int> ids;
    for (const MessageRequest& m : Ui().Messages()) ids.push_back(m.stringId);
    return ids;
  }

  QTemporaryDir dir_;
  SimulatedElan elan_;
  SimulatedDataMan dataMan_;
  CDToolOptions* options_ = nullptr;
  std::shared_ptr<RecordingProgrammingActivity::Record> dialogs_;
  QString imagePath_;
  QString sourcePath_;
};
