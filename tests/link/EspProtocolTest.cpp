/*
 * Tests the binary link to the controller, from the "UDP=" switch and the first ping through
 * writing and reading items to the level 2 access command. A test scripts the simulated
 * controller's replies or faults, brings the link up, usually with StartBinary(), and calls one
 * operation of Link(). It then compares the result with the frames the controller received and the
 * messages shown. Frames pile up over the whole test, so tests note the number received before an
 * operation and look only at later ones.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "foundation/DebugFlags.h"
#include "foundation/DiagnosticLog.h"
#include "link/HandsetGuardArguments.h"
#include "linksim/RetrieveLinkTest.h"
#include "support/TestEnvironment.h"

namespace {

// Text ids of the messages, as WasShown() and CountShown() take them.
constexpr int kValueOutOfLimits = 41919;
constexpr int kInvalidLevel2 = 41926;
constexpr int kTooMuchData = 41931;
constexpr int kReadOnly = 41932;
constexpr int kRetriesExceeded = 41933;
constexpr int kInvalidHandsetResponse = 42095;
constexpr int kNoBinaryLink = 41896;

using Sim = SimulatedRetrieveController;

QByteArray Bytes(std::initializer_list<int> values) {
  QByteArray bytes;
  for (const int v : values) bytes.append(static_cast<char>(v));
  return bytes;
}

// The length stands in bytes 1 and 2, low byte first. The casts matter where char is signed: a
// length of 463 is stored as CF 01, and CF taken as a signed char would be -49 and spoil the
// result.
int Length(const QByteArray& frame) {
  return static_cast<std::uint8_t>(frame.at(1)) | (static_cast<std::uint8_t>(frame.at(2)) << 8);
}

class EspProtocolTest : public RetrieveLinkTest {};

TEST_F(EspProtocolTest, TheLinkStartsWithAPingAndTheWriteOfItem870) {
  StartBinary();
  const QList<QByteArray> frames = controller_.FramesReceived();
  ASSERT_GE(frames.size(), 3);
  EXPECT_EQ(frames.at(0), Bytes({0xBB, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}));
  // The message has its own length and sum inside the frame. 0B 00 counts the 11 bytes between the
  // length and the sum, 66 03 is 870 with the low byte first, and 70 00 is the sum of those 11
  // bytes: 1 + 102 + 3 + 2 + 4 = 112.
  const QByteArray write870 =
      Bytes({0x0B, 0x00, 0x01, 0x00, 0x00, 0x66, 0x03, 0x00, 0x00, 0x02, 0x00, 0x00, 0x04, 0x70, 0x00});
  EXPECT_EQ(frames.at(1), Sim::Frame(1, 0, write870));
  // The acknowledgement carried no code: the next count asks for the outcome.
  EXPECT_EQ(frames.at(2), Sim::Frame(1, 1, {}));
  EXPECT_EQ(controller_.PingsAnswered(), 1);
  EXPECT_TRUE(
      controller_.Received().startsWith("UDP=" + HandsetGuardArguments::Load().binary.toLatin1() + "\r"));
}

TEST_F(EspProtocolTest, OnlyAPingAnswerOfType0Address0Count0IsTaken) {
  StartBinary();
  // The refused frames each differ from a good answer in one respect. The one with return address
  // 1 carries the matching checksum 01 00, so only its address can be the reason for refusing it.
  struct Case {
    QByteArray frame;
    int expected;
  } cases[] = {
      {Sim::Frame(0, 0, {}), 1},
      {Sim::Frame(0, 1, {}), 0},
      {Sim::Frame(1, 0, {}), 0},
      {Bytes({0xBB, 0x04, 0x00, 0x00, 0x01, 0x00, 0x00, 0x01, 0x00}), 0},  // return address 1
      {Bytes({0xBB, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00}), 0},  // checksum wrong
  };
  for (const Case& c : cases) {
    // Bytes left over from a refused frame would otherwise be read as the start of the next case.
    CPSerialPort::ClearRxBuffer(*Link().Port());
    controller_.Send(c.frame);
    EXPECT_EQ(Link().ExpectESPMsg({}, 0, 0, 0), c.expected) << c.frame.toHex().toStdString();
  }
}

TEST_F(EspProtocolTest, AFrameLongerThan1028IsRefusedWithoutReadingItsBody) {
  StartBinary();
  CPSerialPort::ClearRxBuffer(*Link().Port());
  // The length 1029 is one above the limit. The body is those 1,029 bytes and two for the
  // checksum, 1,031 in all.
  QByteArray frame = Bytes({0xBB, 1029 & 0xFF, 1029 >> 8}) + QByteArray(1031, '\x01');
  controller_.Send(frame);
  QByteArray area;
  EXPECT_EQ(Link().ReadESPMsg(area), 0);
  // Only the start byte and the two length bytes were taken.
  EXPECT_EQ(area.size(), 3);
  QByteArray rest;
  CPSerialPort::ReadBufferTimed(*Link().Port(), rest, 2000, 200);
  EXPECT_EQ(rest.size(), 1031) << "the body was left unread";
}

TEST_F(EspProtocolTest, A2500ByteMessageGoesOutAsThreeFrames) {
  StartBinary();
  QByteArray message;
  const int built =
      CPProgController::BuildItemMessage(message, 871, 2488, false, CPProgController::kWriteItem, 0);
  EXPECT_EQ(built, 12);
  for (int i = 0; i < 2488; ++i) message.append(static_cast<char>(i * 7));
  ASSERT_EQ(message.size(), 2500);
  Link().OutgoingMessage().clear();
  Link().AppendToESPMsg(message, CPProgController::kEspOutgoing, 0, 0, -1);
  // Frames from bringing the link up are left out of the comparison below.
  const qsizetype before = controller_.FramesReceived().size();
  EXPECT_EQ(Link().DownloadData(), 1);
  const QList<QByteArray> frames = controller_.FramesReceived().mid(before);
  ASSERT_GE(frames.size(), 3);
  // The 2,500 bytes and the two of the sum make 2,502, which is 1024 + 1019 + 459. The first frame
  // is full: 1,024 bytes and the four header bytes counted by its length reach the limit of 1,028.
  const int sizes[] = {1024, 1019, 459};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Length(frames.at(i)) - 4, sizes[i]);
    // Byte 6 is the frame's count, which runs on from 0 over the parts of one message.
    EXPECT_EQ(static_cast<int>(frames.at(i).at(6)), i);
  }
  QByteArray expected = message;
  unsigned sum = 0;
  // The sum starts at byte 2 because the message's own length is not part of it. Its lower 16 bits
  // follow the data, low byte first.
  for (qsizetype i = 2; i < message.size(); ++i) sum += static_cast<std::uint8_t>(message.at(i));
  expected.append(static_cast<char>(sum & 0xFF)).append(static_cast<char>((sum >> 8) & 0xFF));
  EXPECT_EQ(controller_.LastWrite(), expected);
}

TEST_F(EspProtocolTest, ReplyCodesOfAWriteGiveTheirMessages) {
  // A message of 0 stands for none: code 11 must succeed without showing anything, and the other
  // three must fail with their own text.
  struct Case {
    int code;
    int result;
    int message;
  } cases[] = {{11, 1, 0}, {14, 0, kValueOutOfLimits}, {15, 0, kTooMuchData}, {16, 0, kReadOnly}};
  StartBinary();
  for (const Case& c : cases) {
    // Without this, a message from an earlier case would still be on record and fail or falsely
    // pass a later one.
    Ui().ClearRecord();
    controller_.SetWriteReplyCode(c.code);
    EXPECT_EQ(Link().WriteItem870(), c.result) << c.code;
    if (c.message != 0) {
      EXPECT_TRUE(Ui().WasShown(c.message)) << c.code;
    } else {
      EXPECT_TRUE(Ui().Messages().empty());
    }
  }
}

TEST_F(EspProtocolTest, AcknowledgementsWithoutAReplyCodeGive41933AfterSixRounds) {
  StartBinary();
  // Here -1 makes the controller acknowledge the write without ever giving a code.
  controller_.SetWriteReplyCode(-1);
  const qsizetype before = controller_.FramesReceived().size();
  EXPECT_EQ(Link().WriteItem870(), 0);
  EXPECT_TRUE(Ui().WasShown(kRetriesExceeded));
  const QList<QByteArray> frames = controller_.FramesReceived().mid(before);
  ASSERT_EQ(frames.size(), 7) << "the write and six polls";
  // Frame 0 is the write itself. The polls carry no data and count from 1 to 6.
  for (int i = 1; i <= 6; ++i) EXPECT_EQ(frames.at(i), Sim::Frame(1, i, {}));
}

TEST_F(EspProtocolTest, AReadOfAnItemTheControllerDoesNotKnowAddsNothing) {
  controller_.SetItemRecords({{480, Sim::Record(480, 0, "abc")}});
  controller_.UnknownItem(481);
  StartBinary();
  QByteArray request;
  EXPECT_EQ(CPProgController::BuildItemMessage(request, 481, 6, true, CPProgController::kReadItem, 0), 9);
  Link().RetrievedData().clear();
  // An unknown item is no failure: the upload returns 1 and leaves the area empty.
  EXPECT_EQ(Link().UploadData(request, CPProgController::kRetrievedData), 1);
  EXPECT_TRUE(Link().RetrievedData().isEmpty());
  // A known item: its records, without the header and the sum.
  CPProgController::BuildItemMessage(request, 480, 6, true, CPProgController::kReadItem, 0);
  EXPECT_EQ(Link().UploadData(request, CPProgController::kRetrievedData), 1);
  EXPECT_EQ(Link().RetrievedData(), Sim::Record(480, 0, "abc"));
}

TEST_F(EspProtocolTest, AReplyOverSeveralFramesIsAssembledAndABadSumRefused) {
  // With at most 1,024 bytes of data in a frame, 3,000 bytes need three frames or more.
  const QByteArray big = QByteArray(3000, 'x');
  controller_.SetItemRecords({{480, Sim::Record(480, 0, big)}, {481, Sim::Record(481, 0, "y")}});
  controller_.BadSumForItem(481);
  StartBinary();
  QByteArray request;
  CPProgController::BuildItemMessage(request, 480, 6, true, CPProgController::kReadItem, 0);
  Link().RetrievedData().clear();
  EXPECT_EQ(Link().UploadData(request, CPProgController::kRetrievedData), 1);
  EXPECT_EQ(Link().RetrievedData(), Sim::Record(480, 0, big));
  CPProgController::BuildItemMessage(request, 481, 6, true, CPProgController::kReadItem, 0);
  EXPECT_EQ(Link().UploadData(request, CPProgController::kRetrievedData), 0);
}

TEST_F(EspProtocolTest, ADamagedReplyIsRetriedAndCounted) {
  controller_.SetItemRecords({{480, Sim::Record(480, 0, "abc")}});
  StartBinary();
  QByteArray request;
  CPProgController::BuildItemMessage(request, 480, 6, true, CPProgController::kReadItem, 0);
  for (const auto fault :
       {Sim::FrameFault::WrongStart, Sim::FrameFault::TooLong, Sim::FrameFault::BadChecksum}) {
    Link().RetrievedData().clear();
    // Only one frame is damaged, so the second attempt gets a good one.
    controller_.DamageReadFrames(fault, 1);
    EXPECT_EQ(Link().UploadData(request, CPProgController::kRetrievedData), 1);
    EXPECT_EQ(Link().RetrievedData(), Sim::Record(480, 0, "abc"));
  }
  // One retry for each of the three faults; the total runs on from one upload to the next.
  EXPECT_EQ(Link().RetryTotal(), 3);
  EXPECT_EQ(activity_.retryCount, 3);
  // Damaged on every attempt: the upload fails after the configured retries.
  controller_.DamageReadFrames(Sim::FrameFault::BadChecksum, -1);
  EXPECT_EQ(Link().UploadData(request, CPProgController::kRetrievedData), 0);
  // The failed upload added three retries to the 3 counted before.
  EXPECT_EQ(Link().RetryTotal(), 6);
}

TEST_F(EspProtocolTest, NoAnswerToTheSwitchGives41896) {
  controller_.SetBinaryAnswered(false);
  // OpenPort and StartBinaryLink return 0 for success, while the transfer calls return 1.
  ASSERT_EQ(Link().OpenPort(), 0);
  EXPECT_EQ(Link().StartBinaryLink(), 1);
  EXPECT_TRUE(Ui().WasShown(kNoBinaryLink));
  EXPECT_EQ(controller_.Received().count("UDP="), 2) << "one try per connect attempt";
}

// Line noise before the first ping's answer, byte by byte at 19,200 baud:
// the first ping fails on it, and the next goes out once the noise and the
// late answer have passed, so it is answered on a clean line.
TEST_F(EspProtocolTest, NoiseBeforeTheFirstPingAnswerIsOutwaitedBeforeTheNextPing) {
  controller_.SetLineRate(19200, 1);
  controller_.SetNoiseBeforeFirstPing(
      Bytes({0x00, 0x7F, 0x55, 0xFF, 0x0D, 0x0A, 0x3E, 0x00, 0x11, 0x13, 0x80, 0xFE, 0x2A, 0x01}));
  ASSERT_EQ(Link().OpenPort(), 0);
  EXPECT_EQ(Link().StartBinaryLink(), 0);
  // The controller answered both pings, but the first answer was lost to the noise, so 2 means a
  // single repeat.
  EXPECT_EQ(controller_.PingsAnswered(), 2);
}

// Slow: a controller sending one byte every 50 ms, with the link's own waits.
// The answer to "UDP=" is still coming when its read window ends: it is read
// on, and the binary link comes up at the first attempt.
TEST_F(EspProtocolTest, ASlowAnswerToTheSwitchIsReadOnNotSentForAgain) {
  controller_.SetByteDelayMs(50);
  CPProgController::ProtocolTimings timings = ShortTimings();
  timings.frameStartMs = 1000;
  timings.frameRestMs = 2500;
  timings.binaryAnswerPauseMs = 500;
  // At 50 ms a byte only about two bytes arrive within this window, so the answer is completed
  // only if reading goes on after it.
  timings.binaryAnswerMs = 100;
  timings.binaryRetryPauseMs = 1000;
  Link().SetProtocolTimings(timings);
  ASSERT_EQ(Link().OpenPort(), 0);
  EXPECT_EQ(Link().StartBinaryLink(), 0);
  EXPECT_EQ(controller_.Received().count("UDP="), 1);
  EXPECT_FALSE(Ui().WasShown(kNoBinaryLink));
}

TEST_F(EspProtocolTest, UnansweredPingsStopTheLink) {
  controller_.SetPingsAnswered(false);
  ASSERT_EQ(Link().OpenPort(), 0);
  EXPECT_EQ(Link().StartBinaryLink(), 1);
  // No ping was answered, so this is the number of frames sent before the link gave up.
  EXPECT_EQ(controller_.FramesReceived().size(), 8);
}

// --- Level 2 access ---------------------------------------------------------

TEST_F(EspProtocolTest, TheFirstSpellingGoesOutWhateverWasTyped) {
  const Level2AccessCodes codes = Level2AccessCodes::Load();
  StartBinary();
  // The entries differ in letter case and in the last digit. All are accepted, and the controller
  // gets the same loaded spelling each time.
  for (const char* typed : {"qta=615", "QTA=614", "Qta=614"}) {
    typed_ = {QString::fromLatin1(typed)};
    const qsizetype before = controller_.FramesReceived().size();
    EXPECT_EQ(Link().CheckLevel2Command(), 1) << typed;
    const QList<QByteArray> frames = controller_.FramesReceived().mid(before);
    ASSERT_EQ(frames.size(), 1);
    EXPECT_EQ(frames.at(0), Sim::Frame(4, 0, codes.first.toLatin1() + "\r"));
  }
  EXPECT_FALSE(Ui().WasShown(kInvalidLevel2));
  EXPECT_FALSE(Ui().WasShown(kInvalidHandsetResponse));
}

TEST_F(EspProtocolTest, AWrongEntryIsRefusedAndAskedAgain) {
  StartBinary();
  // The first three entries fail: one is too short, one has a wrong last digit and one ends in a
  // carriage return. The fourth differs only in letter case and is taken, which makes three
  // messages and four prompts.
  typed_ = {QStringLiteral("QTA=61"), QStringLiteral("QTA=616"), QStringLiteral("QTA=615\r"),
            QStringLiteral("qta=615")};
  EXPECT_EQ(Link().CheckLevel2Command(), 1);
  EXPECT_EQ(Ui().CountShown(kInvalidLevel2), 3);
  EXPECT_EQ(entriesShown_, 4);
  // Cancel: nothing is sent.
  const qsizetype before = controller_.FramesReceived().size();
  typed_.clear();
  EXPECT_EQ(Link().CheckLevel2Command(), 0);
  EXPECT_EQ(controller_.FramesReceived().size(), before);
}

TEST_F(EspProtocolTest, TheControllersAnswerToTheAccessCommandIsJudged) {
  // Type and count decide the result: only type 4 with count 1 gives 1. The text decides only
  // about the warning, so an unexpected text in a proper frame still gives 1.
  struct Case {
    int type;
    int count;
    QByteArray data;
    int result;
    bool warned;
  } cases[] = {
      {4, 1, "QTA:615\r\n", 1, false}, {4, 1, "QTA *A\r\n", 1, true},   {1, 1, "QTA:615\r\n", 0, false},
      {4, 0, "QTA:615\r\n", 0, false}, {4, 2, "QTA:615\r\n", 0, false},
  };
  StartBinary();
  for (const Case& c : cases) {
    Ui().ClearRecord();
    controller_.SetLevel2Reply(c.type, c.count, c.data);
    typed_ = {QStringLiteral("QTA=615")};
    EXPECT_EQ(Link().CheckLevel2Command(), c.result) << c.data.toStdString() << c.type << c.count;
    EXPECT_EQ(Ui().WasShown(kInvalidHandsetResponse), c.warned) << c.data.toStdString();
  }
}

TEST_F(EspProtocolTest, TheAccessCodeIsMaskedInTheLog) {
  const QString logName = QStringLiteral("k2-esp-trace.dbg");
  const QString logPath = TestEnvironment::HomeFolder() + QStringLiteral("/Documents/") + logName;
  QFile::remove(logPath);
  // The flag is set before the link starts, so that the switch to binary is traced too, and reset
  // below so that later tests do not trace.
  DebugFlags::Set(1);
  Debug_Initialise(logName, 1);
  StartBinary();
  typed_ = {QStringLiteral("QTA=615")};
  EXPECT_EQ(Link().CheckLevel2Command(), 1);
  Debug_Initialise(QString(), 0);
  DebugFlags::Set(0);
  QFile log(logPath);
  ASSERT_TRUE(log.open(QIODevice::ReadOnly)) << logPath.toStdString();
  const QString text = QString::fromUtf8(log.readAll());
  log.close();
  QFile::remove(logPath);
  EXPECT_TRUE(text.contains(QStringLiteral("Send ESP msg data byte 0 = 51")));  // "Q" stays
  // Byte 4 is the first one after the equals sign, where the code itself begins.
  EXPECT_TRUE(text.contains(QStringLiteral("Send ESP msg data byte 4 = ***")));
  // The code's digits as hexadecimal character values, the form in which the log would print them.
  for (const char* digit : {"= 36", "= 31", "= 35"}) {
    const QString line = QStringLiteral("Send ESP msg data byte 4 ") + QLatin1String(digit);
    EXPECT_FALSE(text.contains(line));
  }
  // The argument of the switch command must not show up in the log either.
  EXPECT_FALSE(text.contains(QStringLiteral("UDP=") + HandsetGuardArguments::Load().binary));
}

}  // namespace
