#include "link/HandsetSession.h"

#include <gtest/gtest.h>

#include <QSettings>

#include "foundation/StringTable.h"
#include "link/HandsetGuardArguments.h"
#include "link/HandsetTrace.h"
#include "link/SerialClock.h"
#include "linksim/SimulatedLinkTest.h"
#include "support/ScriptedUiServices.h"

namespace {

class HandsetTest : public SimulatedLinkTest {
 protected:
  void SetUp() override {
    SimulatedLinkTest::SetUp();
    controller_.UseStandardReplies();
    port_ = OpenControllerPort();
    ASSERT_EQ(port_->Status(), kSerialOk);
    session_.SetPort(port_.get());
  }

  void TearDown() override {
    port_.reset();
    SimulatedLinkTest::TearDown();
  }

  int Send(const QString& command, int retries = 0, bool quiet = false, int level = 0) {
    return session_.SendCommand(command, reply_, level, retries, quiet);
  }

  // Lets bytes still on their way reach the controller.
  void Settle() { CPSerialPort::WaitMs(port_.get(), 100); }

  const MessageRequest& OnlyMessage() {
    EXPECT_EQ(Ui().Messages().size(), 1u);
    // With no message at all the test has failed already; an empty one keeps it from reading past the list.
    static const MessageRequest kNone{};
    return Ui().Messages().empty() ? kNone : Ui().Messages().back();
  }

  SerialPortHandle port_;
  HandsetSession session_;
  QString reply_;
};

TEST_F(HandsetTest, AnAcceptedCommandIsEchoedEnteredAndAnswered) {
  EXPECT_EQ(Send(QStringLiteral("PIC")), 0);
  EXPECT_EQ(reply_, QStringLiteral("PIC:KX512 ISS31"));
  EXPECT_TRUE(Ui().Messages().empty());
  // The reply's LF is skipped by the next exchange.
  EXPECT_EQ(Send(QStringLiteral("CIC")), 0);
  EXPECT_EQ(reply_, QStringLiteral("CIC:1234 2.1"));
  Settle();
  EXPECT_EQ(controller_.Received(), "PIC\rCIC\r");
}

TEST_F(HandsetTest, ARefusalShowsTheCommandTheReplyAndTheReason) {
  controller_.SetReply("PIC", "PIC *M");
  EXPECT_EQ(Send(QStringLiteral("PIC")), 1);
  const MessageRequest& message = OnlyMessage();
  EXPECT_EQ(message.stringId, 41821);
  EXPECT_EQ(message.text, QStringLiteral("Command Transmitted : PIC\r\nController Response  : PIC *M\r\n") +
                              LoadText(41821));

  Ui().ClearRecord();
  EXPECT_EQ(Send(QStringLiteral("PIC"), 0, true), 1);
  EXPECT_TRUE(Ui().Messages().empty());
}

TEST_F(HandsetTest, AReplyWithoutTheMnemonicIsInvalidAndAnOutstationUnitIsNamed) {
  struct Case {
    QByteArray reply;
    int message;
  };
  for (const Case& c : {Case{"XYZ 12", 41834}, Case{"OMU KX36 ISS2", 41893}}) {
    SCOPED_TRACE(c.reply.constData());
    Ui().ClearRecord();
    controller_.SetReply("TIM", c.reply);
    EXPECT_EQ(Send(QStringLiteral("TIM")), 1);
    EXPECT_EQ(OnlyMessage().stringId, c.message);
  }
  EXPECT_EQ(Ui().Messages().back().text, LoadText(41893));
  Ui().ClearRecord();
  controller_.SetReply("TIM", "XYZ 12");
  Send(QStringLiteral("TIM"));
  EXPECT_EQ(
      OnlyMessage().text,
      LoadText(41834) + QStringLiteral("\r\nCommand Transmitted : TIM\r\nController Response  : XYZ 12\r\n"));
}

TEST_F(HandsetTest, PlusAndMinusCommandsGoWithoutEnter) {
  struct Case {
    const char* command;
    bool echo;  // an echoed mnemonic would be read as the reply, so some cases go without
    QByteArray reply;
    int result;
  };
  // Among the first three characters any reply without "*" will do; further on
  // the mnemonic must come back.
  const Case cases[] = {
      {"+", true, "SPD 12", 0},    {"AB-", false, "XYZ 3", 0},  {"+", true, "SPD *F", 1},
      {"TIM+", false, "TIM 5", 0}, {"TIM+", false, "XYZ 5", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    controller_.ClearReceived();
    controller_.SetEcho(c.echo);
    controller_.SetReply(c.command, c.reply);
    EXPECT_EQ(Send(QString::fromLatin1(c.command), 0, true), c.result);
    EXPECT_EQ(reply_, QString::fromLatin1(c.reply));
    Settle();
    EXPECT_EQ(controller_.Received(), QByteArray(c.command));
  }
}

TEST_F(HandsetTest, NegativeRetriesSendNothing) {
  EXPECT_EQ(Send(QStringLiteral("PIC"), -1), 0);
  EXPECT_TRUE(reply_.isEmpty());
  Settle();
  EXPECT_TRUE(controller_.Received().isEmpty());
  EXPECT_TRUE(Ui().Messages().empty());
}

TEST_F(HandsetTest, WithCtsOffNothingIsSentAndTheControllerCountsAsSilent) {
  modemLines_ = 0;
  EXPECT_EQ(Send(QStringLiteral("PIC"), 2), 1);
  EXPECT_EQ(OnlyMessage().stringId, 41833);
  EXPECT_EQ(OnlyMessage().text, LoadText(41833) + QStringLiteral("PIC"));
  Settle();
  EXPECT_TRUE(controller_.Received().isEmpty());
  EXPECT_EQ(session_.SendLine(QStringLiteral(":00000001FF")), 1);
}

TEST_F(HandsetTest, ALevelThreeCommandAsksForTheAccessButtonFirst) {
  EXPECT_EQ(Send(QStringLiteral("PIC"), 0, false, 3), 0);
  EXPECT_EQ(OnlyMessage().stringId, 41835);
}

TEST_F(HandsetTest, GuardedCommandsUseTheLinkSettings) {
  HandsetGuardArguments guards;
  guards.use = QStringLiteral("077");
  guards.Save();
  controller_.UseStandardReplies();
  const HandsetGuardArguments loaded = HandsetGuardArguments::Load();
  EXPECT_EQ(loaded.UseCommand(), QStringLiteral("USE=077"));
  EXPECT_EQ(Send(loaded.UseCommand()), 0);
  EXPECT_EQ(reply_, QStringLiteral("USE:077"));
  EXPECT_EQ(Send(loaded.LoadCommand()), 0);
  QSettings(QStringLiteral("Veltrix plc"), QStringLiteral("Jyx Vorn"))
      .remove(QStringLiteral("ControllerLink"));
}

TEST_F(HandsetTest, LinesGoOutWithCrAndComeBackWithoutCrLf) {
  controller_.SetSilent(true);
  EXPECT_EQ(session_.SendLine(QStringLiteral(":0400000001020304F2")), 0);
  Settle();
  EXPECT_EQ(controller_.Received(), ":0400000001020304F2\r");
  controller_.Send("KX512 ISS31\r\nnext");
  EXPECT_EQ(session_.ReadLine(), QStringLiteral("KX512 ISS31"));
  EXPECT_TRUE(session_.ReadLine().isEmpty());  // "next" never ends
}

// Slow: a silent controller takes ten one-second misses per attempt.
TEST_F(HandsetTest, ASilentControllerGetsTheCommandOncePerRetryThenNoResponse) {
  controller_.SetSilent(true);
  session_.SetCharTimeoutMs(100);
  EXPECT_EQ(Send(QStringLiteral("PIC"), 1), 1);
  EXPECT_EQ(controller_.CountReceived("PIC"), 2);
  EXPECT_EQ(OnlyMessage().stringId, 41833);
  EXPECT_TRUE(OnlyMessage().text.endsWith(QStringLiteral("PIC")));
}

// A controller that goes away part-way through its answer: the cut reply
// (which may hold the mnemonic) is never accepted, the hang-up is told as a
// lost link, and the port fails at once from then on.
TEST_F(HandsetTest, AControllerThatHangsUpMidReplyIsALostLinkNeverAnAcceptedReply) {
  for (int bytes : {4, 9, 15}) {
    SCOPED_TRACE(bytes);
    SimulatedController controller;
    controller.UseStandardReplies();
    SerialPortDevices::Assign(kPortIndex, controller.DevicePath());
    SerialPortHandle port(CPSerialPort::Open(kPortIndex, 19200, 'E', 7, 1));
    ASSERT_EQ(port->Status(), kSerialOk);
    HandsetSession session;
    session.SetPort(port.get());
    Ui().ClearRecord();
    controller.HangUpAfterReplyBytes(bytes);
    QString reply;
    EXPECT_EQ(session.SendCommand(QStringLiteral("PIC"), reply, 0, 3, false), 1);
    EXPECT_EQ(port->Status(), kSerialLinkLost);
    ASSERT_EQ(Ui().Messages().size(), 1u);
    EXPECT_EQ(Ui().Messages().back().stringId, 90301);
    EXPECT_EQ(controller.CountReceived("PIC"), 1) << "a lost link is not retried";

    // On the serial clock: a busy machine is no time-out waited out.
    const qint64 start = SerialClock::Current().NowMs();
    EXPECT_EQ(session.SendCommand(QStringLiteral("CIC"), reply, 0, 3, true), 1);
    EXPECT_EQ(CPSerialPort::ReadCharTimed(*port, 1000), kSerialLinkLost);
    EXPECT_EQ(CPSerialPort::WriteStringTimed(*port, "CIC", 13, 1000), kSerialLinkLost);
    EXPECT_TRUE(session.ReadLine().isEmpty());
    EXPECT_LT(SerialClock::Current().NowMs() - start, 900) << "every later read or write fails at once";
  }
}

// Slow: a controller sending one byte every 50 ms. A reply longer than one
// read window (an identity of 30 characters takes 1.5 s) is read whole, never
// judged on the part that came within the first second; a reply that never
// ends is refused, although it holds the mnemonic.
TEST_F(HandsetTest, ASlowReplyIsReadWholeAndOneThatNeverEndsIsInvalid) {
  struct Case {
    const char* command;
    QByteArray reply;
    QByteArray lineEnd;
    int charTimeoutMs;
    int result;
  };
  const Case cases[] = {
      {"PIC", "PIC:1", "\r\n", 1000, 0},
      {"CIC", "CIC:1234 2.1 SITE NORTH ROAD 7", "\r\n", 1000, 0},
      {"PIC", "PIC:KX512 ISS31 BUILD 2026-12-14 VARIANT 7", "\r\n", 1000, 0},
      {"PIC", "PIC:KX512 ISS31", "", 100, 1},
  };
  controller_.SetByteDelayMs(50);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply.constData());
    Ui().ClearRecord();
    controller_.SetReply(c.command, c.reply);
    controller_.SetLineEnd(c.lineEnd);
    session_.SetCharTimeoutMs(c.charTimeoutMs);
    EXPECT_EQ(Send(QString::fromLatin1(c.command)), c.result);
    if (c.result == 0) {
      EXPECT_EQ(reply_, QString::fromLatin1(c.reply));
      EXPECT_TRUE(Ui().Messages().empty());
    } else {
      EXPECT_EQ(OnlyMessage().stringId, 41834);
      EXPECT_TRUE(OnlyMessage().text.contains(QStringLiteral("Controller Response  : PIC:KX512")));
    }
    // What is still on its way (the LF) is drained before the next case.
    CPSerialPort::WaitMs(port_.get(), 500);
    CPSerialPort::ClearRxBuffer(*port_);
  }
}

// A line read over several windows: a window's end keeps what came of the
// line, however the line is cut (even between its CR and LF), and the next
// read goes on with it; a command sent in between drops it.
TEST_F(HandsetTest, ALineCutByTheReadWindowIsKeptForTheNextRead) {
  controller_.SetSilent(true);
  session_.SetCharTimeoutMs(100);
  struct Case {
    QByteArray first;
    QByteArray second;
  };
  const Case cases[] = {{"0000000", "1\r\n"}, {"00000001\r", "\n"}, {"0", "0000001\r\n"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first.constData());
    controller_.Send(c.first);
    EXPECT_TRUE(session_.ReadLine().isEmpty());
    controller_.Send(c.second);
    EXPECT_EQ(session_.ReadLine(), QStringLiteral("00000001"));
  }
  controller_.Send("LOD");
  EXPECT_TRUE(session_.ReadLine().isEmpty());
  EXPECT_EQ(session_.SendLine(QStringLiteral(":00000001FF")), 0);
  controller_.Send("00000001\r\n");
  EXPECT_EQ(session_.ReadLine(), QStringLiteral("00000001")) << "the line before the send was dropped";
}

TEST(HandsetRefusal, TheLetterAfterTheStarGivesTheReason) {
  struct Case {
    const char* reply;
    int message;
  };
  const Case cases[] = {
      {"ACC *A", 41815}, {"*B", 41816}, {"*C", 41817}, {"*F", 41818},    {"*I", 41819}, {"*L", 41820},
      {"*M", 41821},     {"*N", 41822}, {"*P", 41823}, {"*R", 41824},    {"*S", 41825}, {"*V", 41826},
      {"*W", 41827},     {"*X", 41828}, {"*Q", 41829}, {"PIC *", 41829}, {"*m", 41829},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HandsetSession::RefusalMessage(QString::fromLatin1(c.reply)), c.message) << c.reply;
  }
}

TEST(HandsetTraceMask, GuardArgumentsAndTypedDataNeverReachTheLog) {
  struct Case {
    const char* command;
    bool typed;
    const char* reply;
    const char* maskedCommand;
    const char* maskedReply;
  };
  const Case cases[] = {
      {"LOD=111", false, "LOD", "LOD=***", "LOD"},
      {"USE=222", false, "USE:222", "USE=***", "USE:***"},
      {"UDP=444", false, "UDP:444", "UDP=***", "UDP:***"},
      {"PIC", false, "PIC:KX512 ISS31", "PIC", "PIC:KX512 ISS31"},
      {"ACC=7319", true, "ACC:7319", "ACC=***", "ACC:***"},
      {"ACC7319", true, "ACC 7319", "ACC***", "ACC ***"},
      {"PIC", true, "PIC:KX512 ISS31", "PIC", "PIC:KX512 ISS31"},
  };
  for (const Case& c : cases) {
    const QString command = QString::fromLatin1(c.command);
    EXPECT_EQ(HandsetTrace::MaskCommand(command, c.typed), QString::fromLatin1(c.maskedCommand)) << c.command;
    EXPECT_EQ(HandsetTrace::MaskReply(QString::fromLatin1(c.reply), command, c.typed),
              QString::fromLatin1(c.maskedReply))
        << c.command;
  }
}

TEST(HandsetGuards, ASettingThatIsNotThreeDigitsKeepsTheDefault) {
  QSettings settings(QStringLiteral("Veltrix plc"), QStringLiteral("Jyx Vorn"));
  settings.setValue(QStringLiteral("ControllerLink/LoadArgument"), QStringLiteral("12\r"));
  settings.setValue(QStringLiteral("ControllerLink/RetrieveArgument"), QStringLiteral("905"));
  settings.sync();
  const HandsetGuardArguments guards = HandsetGuardArguments::Load();
  EXPECT_EQ(guards.load, HandsetGuardArguments().load);
  EXPECT_EQ(guards.retrieve, QStringLiteral("905"));
  settings.remove(QStringLiteral("ControllerLink"));
}

}  // namespace
