/*
 * Drives a configuration send from CPProgController against a simulated load controller on a
 * pseudo-terminal and checks the return codes, the messages shown, the lines that arrived and the
 * download.dmp copy. Send runs PrepareSend and then SendConfiguration on a fresh link. The fixture
 * supplies port, options, handset window and activity window through process-wide hooks, which
 * SetUp installs and TearDown removes. cancelOn_, charTimeoutMs_ and ctsDropAfterLine_ take effect
 * during a send, so a test sets them before calling it. The LoadResult tests use no controller and
 * hand reply texts straight to ShowLoadResult.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <functional>

#include "foundation/StringTable.h"
#include "foundation/ToolOptions.h"
#include "link/CPProgController.h"
#include "link/CPPromBlow.h"
#include "link/ControllerActivity.h"
#include "link/HandsetGuardArguments.h"
#include "link/SerialPortDevices.h"
#include "linksim/PromImageFiles.h"
#include "linksim/SimulatedLoadController.h"
#include "support/ScriptedUiServices.h"
#include "support/TestFiles.h"

namespace {

constexpr int kFirmwareTooOld = 41856;
constexpr int kFamilyNotServed = 42371;
constexpr int kOtherEmForDownload = 41859;
constexpr int kHandsetDialogue = 41863;
constexpr int kNoLoadStart = 41864;
constexpr int kRecordNumber = 41866;
constexpr int kChecksumLine = 41872;
constexpr int kUnknownLoadFailure = 41875;
constexpr int kSentAskUse = 41876;
constexpr int kNowInUse = 41877;
constexpr int kUseFailed = 41878;
constexpr int kNoValidData = 41879;
constexpr int kUnknownUseReply = 41880;
constexpr int kSendSucceeded = 41886;
constexpr int kSendFailed = 41887;
constexpr int kIncompatible = 41904;
constexpr int kIncompatibleNoIssue = 42027;

// The communicating window of the link under test: it records the texts and
// presses Cancel once a text beginning with `cancelOn` has been shown.
class WatchedActivity : public ControllerActivity {
 public:
  explicit WatchedActivity(QStringList* texts, QString cancelOn)
      : texts_(texts), cancelOn_(std::move(cancelOn)) {}
  void ShowProgress(const QString& text, bool) override {
    if (text.isEmpty()) return;
    texts_->append(text);
    // Every string starts with the empty string, so without the isEmpty check a test that wants no
    // Cancel would be cancelled by its first text. Once set, cancelled_ stays set for the life of
    // the window.
    if (!cancelOn_.isEmpty() && text.startsWith(cancelOn_)) cancelled_ = true;
  }
  bool IsCancelled() const override { return cancelled_; }
  void SetRetryCount(int) override {}

 private:
  // Not owned: the list belongs to the fixture, so the texts can still be read after the link has
  // destroyed its window.
  QStringList* texts_;
  QString cancelOn_;
  bool cancelled_ = false;
};

class SendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(controller_.IsRunning()) << "no pseudo-terminal";
    SerialPortDevices::Assign(0, controller_.DevicePath());
    // Clear-to-send is derived from the simulator's line count: with ctsDropAfterLine_ at 3 it
    // stays on through three lines and is off from the fourth. At -1 the count is not looked at
    // and both lines stay on.
    CPSerialPort::SetModemLineSource([this] {
      return ctsDropAfterLine_ >= 0 && controller_.LineCount() > ctsDropAfterLine_ ? kModemDsr
                                                                                   : kModemCts | kModemDsr;
    });
    CDToolOptions& options = *CDToolOptions::GetInstance();
    options.SetControllerComPort(1);
    options.SetControllerBaudRate(19200);
    options.SetControllerParity(2);
    options.SetControllerDataBits(7);
    options.SetControllerStopBits(1);
    options.SetControllerConnectLimit(2);
    ASSERT_TRUE(dir_.isValid());
    oldFolder_ = QDir::currentPath();
    // The dump is written under a relative name, so the temporary folder becomes the current one;
    // DumpLines looks for download.dmp there.
    QDir::setCurrent(dir_.path());
    controller_.SetReply("WEN", "WEN:1");
    // Stands in for the engineer at the handset window: it sends WEN over the link's own open
    // port, and the simulator answers WEN:1 as set above. The count lets tests tell how far a send
    // got.
    CPProgController::SetHandsetWindow([this](CPSerialPort* port) {
      ++handsetShown_;
      HandsetSession engineer;
      engineer.SetPort(port);
      engineer.SetTypedByEngineer(true);
      QString reply;
      engineer.SendCommand(QStringLiteral("WEN"), reply, 0, 0, true);
    });
    ControllerActivity::SetFactory(
        [this](bool) { return std::make_unique<WatchedActivity>(&texts_, cancelOn_); });
    guards_ = HandsetGuardArguments::Load();
  }

  void TearDown() override {
    // The hooks are process-wide and their lambdas capture this fixture, so they must be gone
    // before it is destroyed, or a later test would call into a dead object.
    ControllerActivity::SetFactory(nullptr);
    CPProgController::SetHandsetWindow(nullptr);
    // Counted before CloseAll, which would otherwise hide a port that a send left open. CloseAll
    // then keeps such a leak from spoiling the next test.
    EXPECT_EQ(CPSerialPort::OpenPortCount(), 0) << "a path left the port open";
    CPSerialPort::CloseAll();
    CPSerialPort::SetModemLineSource(nullptr);
    SerialPortDevices::ForgetAll();
    CDToolOptions::DeleteInstance();
    // Leaves the temporary folder before dir_ is destroyed and deletes it.
    QDir::setCurrent(oldFolder_);
  }

  QString WriteImage(const QByteArray& file) {
    const QString path = dir_.filePath(QStringLiteral("site.QBN"));
    WriteFile(path, file);
    return path;
  }

  // Both halves of a send, as the main frame's command runs them.
  int Send(const QByteArray& file, const QString& emText = QStringLiteral("1234 2.2")) {
    // The result tells which half ended the send: -1 is a PrepareSend that did not return 1, while
    // 0 and 1 come from SendConfiguration. A test expecting -1 therefore also checks that the send
    // never got to its second half.
    CPProgController link;
    link.SetLoadPreparationPauseMs(10);
    if (charTimeoutMs_ > 0) link.Session().SetCharTimeoutMs(charTimeoutMs_);
    link.ShowCommunicatingDialog(false);
    if (link.PrepareSend(emText, WriteImage(file)) != 1) return -1;
    return link.SendConfiguration();
  }

  QStringList DumpLines() const {
    QString text = QString::fromLatin1(ReadFile(dir_.filePath(QStringLiteral("download.dmp"))));
    // An empty dump fails here too, since it has no closing line end. The split below then drops
    // the empty piece after the last CR LF.
    EXPECT_TRUE(text.endsWith(QStringLiteral("\r\n")));
    return text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  }

  // String id of the newest message, or 0 if none was shown, so that an empty record fails a
  // comparison instead of reading past it.
  int LastMessage() const { return Ui().Messages().empty() ? 0 : Ui().Messages().back().stringId; }

  QTemporaryDir dir_;
  QString oldFolder_;
  SimulatedLoadController controller_;
  HandsetGuardArguments guards_;
  int handsetShown_ = 0;
  // Set by the tests of a silent controller, which would otherwise wait a second a character.
  int charTimeoutMs_ = 0;
  int ctsDropAfterLine_ = -1;
  QStringList texts_;
  QString cancelOn_;
};

TEST_F(SendTest, AGoodSendLoadsTheImageByteForByteAndTakesItIntoUse) {
  const QByteArray file = PromImageFile(ImageWithFirmware("KX512", 31, 300));
  Ui().AnswerNext(kSentAskUse, kAnswerYes);
  EXPECT_EQ(Send(file), 0);
  EXPECT_EQ(controller_.LoadedFile(), file);
  EXPECT_EQ(Ui().CountShown(kNowInUse), 1);
  EXPECT_EQ(LastMessage(), kSendSucceeded);
  // One handset window belongs to the load and one to taking it into use: a declined use, tested
  // below, shows just one.
  EXPECT_EQ(Ui().CountShown(kHandsetDialogue), 2);
  EXPECT_EQ(handsetShown_, 2);
  EXPECT_EQ(controller_.CountReceived(guards_.LoadCommand().toLatin1() + "\r"), 1);
  EXPECT_EQ(controller_.CountReceived(guards_.UseCommand().toLatin1() + "\r"), 1);

  QStringList sent;
  for (const QByteArray& line : controller_.LinesReceived()) sent.append(QString::fromLatin1(line));
  const QStringList dump = DumpLines();
  EXPECT_EQ(dump, sent);
  ASSERT_FALSE(dump.isEmpty());
  EXPECT_EQ(dump.last(), QStringLiteral(":00000001FF"));
  // One line before the data, 16 data bytes a line rounded up, and the end line: 300 bytes give 1
  // + 19 + 1 = 21.
  EXPECT_EQ(dump.size(), 1 + (300 + 15) / 16 + 1);
  // The record count shows on every eighth line.
  EXPECT_TRUE(texts_.contains(FormatText(LoadText(kRecordNumber), {7})));
  EXPECT_TRUE(texts_.contains(FormatText(LoadText(kRecordNumber), {15})));
  EXPECT_FALSE(texts_.contains(FormatText(LoadText(kRecordNumber), {8})));
}

// A controller that takes the lines at the line rate. Send paces its lines by
// its own timing (nine bit times a character), a little faster than the wire
// takes them: with a small transmit queue it fills, and the lines wait for room.
TEST_F(SendTest, AControllerReadingAtTheLineRateTakesTheWholeImage) {
  struct QueueSizes {
    // The member initialisers run before this body, so receive and transmit already hold the old
    // sizes when the queue is shrunk, and the destructor can put them back even if the test fails.
    // Inside the body, transmit is the parameter (128), not the member.
    explicit QueueSizes(int transmit) {
      CPSerialPort::SetQueueSizes(CPSerialPort::ReceiveQueueSize(), transmit);
    }
    ~QueueSizes() { CPSerialPort::SetQueueSizes(receive, transmit); }
    int receive = CPSerialPort::ReceiveQueueSize();
    int transmit = CPSerialPort::TransmitQueueSize();
  } queue(128);
  controller_.ReadAtLineRate();
  const QByteArray file = PromImageFile(ImageWithFirmware("KX512", 31, 1024));
  Ui().AnswerNext(kSentAskUse, kAnswerYes);
  EXPECT_EQ(Send(file), 0);
  // Compared inside EXPECT_TRUE so that a failure prints the two sizes and not the whole image.
  EXPECT_TRUE(controller_.LoadedFile() == file)
      << controller_.LoadedFile().size() << " of " << file.size() << " bytes arrived";
  EXPECT_EQ(Ui().CountShown(kNowInUse), 1);
  EXPECT_EQ(LastMessage(), kSendSucceeded);
}

TEST_F(SendTest, AFailureReplyStillLeavesTheWholeCopyAndEndsWithNoneLoaded) {
  controller_.SetLoadReply("FFFFFFF8");
  const QByteArray file = PromImageFile(ImageWithFirmware("KX512", 31, 100));
  EXPECT_EQ(Send(file), 1);
  EXPECT_EQ(Ui().CountShown(kUnknownLoadFailure), 1);
  EXPECT_EQ(LastMessage(), kSendFailed);
  EXPECT_FALSE(Ui().WasShown(kSendSucceeded));
  const QStringList dump = DumpLines();
  // 100 data bytes fill six lines of 16 and part of a seventh. The end line is in the dump
  // although the load was refused.
  ASSERT_EQ(dump.size(), 1 + 7 + 1);
  EXPECT_EQ(dump.last(), QStringLiteral(":00000001FF"));
  EXPECT_EQ(controller_.CountReceived(guards_.UseCommand().toLatin1()), 0);
}

// Slow: a load reply at 50 ms a character that straddles the end of the
// first one-second read window, cut at several points (one of them between
// its CR and LF), is read whole: the controller's success is never taken for
// an unknown failure.
TEST_F(SendTest, ASlowLoadReplyAcrossTheReadWindowIsReadWhole) {
  const QByteArray file = PromImageFile(ImageWithFirmware("KX512", 31, 40));
  // If the first character comes at startMs, 560 puts the ninth at 960 ms and the tenth at 1010,
  // either side of the one-second mark; 720 gets six characters in before it, and 940 two.
  for (const int startMs : {560, 720, 940}) {
    SCOPED_TRACE(startMs);
    // Without this the count of kSentAskUse would add up over the three runs.
    Ui().ClearRecord();
    controller_.SetLoadReplyPace(startMs, 50);
    Ui().AnswerNext(kSentAskUse, kAnswerYes);
    EXPECT_EQ(Send(file), 0);
    EXPECT_EQ(Ui().CountShown(kSentAskUse), 1);
    EXPECT_FALSE(Ui().WasShown(kUnknownLoadFailure));
    EXPECT_EQ(LastMessage(), kSendSucceeded);
  }
}

TEST_F(SendTest, DecliningToUseTheLoadEndsWithNoneLoaded) {
  Ui().AnswerNext(kSentAskUse, kAnswerNo);
  EXPECT_EQ(Send(PromImageFile(ImageWithFirmware("KX512", 31, 100))), 1);
  EXPECT_EQ(LastMessage(), kSendFailed);
  EXPECT_EQ(controller_.CountReceived(guards_.UseCommand().toLatin1()), 0);
  EXPECT_EQ(handsetShown_, 1);
}

TEST_F(SendTest, ALineDamagedOnTheWayIsReportedByTheController) {
  controller_.CorruptDataLine(3);
  EXPECT_EQ(Send(PromImageFile(ImageWithFirmware("KX512", 31, 100))), 1);
  EXPECT_EQ(Ui().CountShown(kChecksumLine), 1);
  EXPECT_EQ(LastMessage(), kSendFailed);
}

TEST_F(SendTest, ClearToSendDroppedMidwayEndsWithNoneLoaded) {
  ctsDropAfterLine_ = 3;
  // A hundred paced lines leave the controller's side ample time to drop the line.
  EXPECT_EQ(Send(PromImageFile(ImageWithFirmware("KX512", 31, 1600))), 1);
  EXPECT_FALSE(controller_.EndLineArrived());
  EXPECT_FALSE(Ui().WasShown(kSentAskUse));
  EXPECT_EQ(LastMessage(), kSendFailed);
}

TEST_F(SendTest, SilenceAfterTheLastLineEndsWithNoneLoaded) {
  controller_.SetSilentAfterLastLine(true);
  charTimeoutMs_ = 100;
  EXPECT_EQ(Send(PromImageFile(ImageWithFirmware("KX512", 31, 40))), 1);
  EXPECT_TRUE(controller_.EndLineArrived());
  EXPECT_EQ(Ui().CountShown(kUnknownLoadFailure), 1);
  EXPECT_EQ(LastMessage(), kSendFailed);
}

TEST_F(SendTest, SilenceAfterLoadSendsNoLine) {
  controller_.SetSilentToLoad(true);
  charTimeoutMs_ = 100;
  EXPECT_EQ(Send(PromImageFile(ImageWithFirmware("KX512", 31, 40))), -1);
  EXPECT_EQ(Ui().CountShown(kNoLoadStart), 1);
  EXPECT_EQ(LastMessage(), kSendFailed);
  EXPECT_EQ(controller_.LineCount(), 0);
}

TEST_F(SendTest, CancelDuringThePreparationWaitSendsNoLine) {
  // Cancel is pressed as soon as this text is shown. The result -1 places the stop in PrepareSend,
  // before any line.
  cancelOn_ = LoadText(41889);
  EXPECT_EQ(Send(PromImageFile(ImageWithFirmware("KX512", 31, 40))), -1);
  EXPECT_EQ(LastMessage(), kSendFailed);
  EXPECT_EQ(controller_.LineCount(), 0);
}

TEST_F(SendTest, CancelWhileLinesGoOutStopsAndReadsNoLoadReply) {
  // 800 bytes make 52 lines, so the cancel falls well inside the send. This text appears with
  // fifteen lines out, and the count below shows that no sixteenth follows.
  cancelOn_ = FormatText(LoadText(kRecordNumber), {15});
  EXPECT_EQ(Send(PromImageFile(ImageWithFirmware("KX512", 31, 800))), 1);
  // The controller reads on its own thread.
  EXPECT_TRUE(controller_.AwaitAllRead());
  EXPECT_EQ(controller_.LineCount(), 15);
  EXPECT_FALSE(Ui().WasShown(kSentAskUse));
  EXPECT_FALSE(Ui().WasShown(kUnknownLoadFailure));
  EXPECT_EQ(LastMessage(), kSendFailed);
}

struct RefusedIdentity {
  const char* pic;
  const char* cic;
  int message;
  // For a question, the reply queued before the send; kAnswerNo in the last case refuses the other
  // EM, 4321 against the 1234 that Send passes.
  int answer;  // 0: not a question
};

TEST_F(SendTest, AWrongIdentityStopsBeforeAnyLine) {
  const RefusedIdentity cases[] = {
      {"PIC:47514 ISS1", "CIC:1234 2.1", kFamilyNotServed, 0},
      {"PIC:KX512 ISS4", "CIC:1234 2.1", kFirmwareTooOld, 0},
      {"PIC:K?~", "CIC:1234 2.1", kFirmwareTooOld, 0},
      {"PIC:KX512 ISS31", "CIC:4321 2.1", kOtherEmForDownload, kAnswerNo},
  };
  for (const RefusedIdentity& c : cases) {
    SCOPED_TRACE(c.pic);
    Ui().ClearRecord();
    controller_.SetIdentity(c.pic, c.cic);
    if (c.answer != 0) Ui().AnswerNext(c.message, c.answer);
    EXPECT_EQ(Send(PromImageFile(ImageWithFirmware("KX512", 31, 40))), -1);
    // The reason is looked for anywhere in the record, because the closing kSendFailed comes after
    // it.
    EXPECT_TRUE(Ui().WasShown(c.message));
    EXPECT_EQ(LastMessage(), kSendFailed);
    EXPECT_EQ(controller_.CountReceived(guards_.LoadCommand().toLatin1()), 0);
    EXPECT_EQ(handsetShown_, 0);
    EXPECT_EQ(CPSerialPort::OpenPortCount(), 0);
  }
}

TEST_F(SendTest, LinesArePacedToTheLineSpeed) {
  // 100 lines of 43 characters at 19,200 baud: 20.625 ms each at least.
  Ui().AnswerNext(kSentAskUse, kAnswerNo);
  EXPECT_EQ(Send(PromImageFile(ImageWithFirmware("KX512", 31, 1600))), 1);
  EXPECT_EQ(controller_.LineCount(), 1 + 100 + 1);
  EXPECT_GE(controller_.LoadMs(), 100 * 20625 / 1000);
}

// The reply to "USE=" decides; the controller answers with the guard's own digits.
TEST_F(SendTest, TheUseReplyDecides) {
  struct UseCase {
    QByteArray reply;
    int message;
    int result;
  };
  const QByteArray digits = guards_.use.toLatin1();
  const UseCase cases[] = {
      {"USE:" + digits, kNowInUse, 0},
      {"USE:255", kUseFailed, 1},
      {"USE:254", kNoValidData, 1},
      {"USE:9", kUnknownUseReply, 1},
  };
  for (const UseCase& c : cases) {
    SCOPED_TRACE(c.reply.constData());
    Ui().ClearRecord();
    controller_.SetUseReply(c.reply);
    CPProgController link;
    ASSERT_EQ(link.OpenPort(), 0);
    // Called directly and not through Send, so the last message is the one the reply chose, with
    // no closing kSendSucceeded or kSendFailed behind it.
    EXPECT_EQ(link.UseNewConfiguration(true), c.result);
    EXPECT_EQ(LastMessage(), c.message);
  }
  // Checks the text left by the last row, so USE:9 must stay at the end of the table.
  EXPECT_TRUE(Ui().Messages().back().text.endsWith(QStringLiteral("Controller Response  : USE:9")));
}

TEST(LoadResult, TheReplyCodeChoosesTheMessage) {
  struct ResultCase {
    const char* reply;
    int answer;
    int message;
    int result;
  };
  // In the sixteen-digit reply the last eight digits decide: FFFFFFFA followed by 00000001 counts
  // as success. Message numbers do not follow the codes evenly: FFFFFFFA gives 41872 but FFFFFFF9
  // gives 41883, and an empty reply is an unknown failure.
  const ResultCase cases[] = {
      {"00000001", kAnswerYes, kSentAskUse, 0},
      {"00000001", kAnswerNo, kSentAskUse, 1},
      {"FFFFFFFA00000001", kAnswerYes, kSentAskUse, 0},
      {"FFFFFFFF", 0, 41867, 1},
      {"FFFFFFFE", 0, 41868, 1},
      {"FFFFFFFD", 0, 41869, 1},
      {"FFFFFFFC", 0, 41870, 1},
      {"FFFFFFFB", 0, 41871, 1},
      {"FFFFFFFA", 0, 41872, 1},
      {"FFFFFFF9", 0, 41883, 1},
      {"FFFFFFF8", 0, kUnknownLoadFailure, 1},
      {"FFFFFFF7", 0, kUnknownLoadFailure, 1},
      {"FFFFFFF6", 0, 41873, 1},
      {"FFFFFFF5", 0, 41874, 1},
      {"", 0, kUnknownLoadFailure, 1},
  };
  for (const ResultCase& c : cases) {
    SCOPED_TRACE(c.reply);
    Ui().ClearRecord();
    if (c.answer != 0) Ui().AnswerNext(c.message, c.answer);
    CPProgController link;
    EXPECT_EQ(link.ShowLoadResult(QString::fromLatin1(c.reply)), c.result);
    // An assertion, not an expectation, because back() on an empty record would be undefined.
    ASSERT_EQ(Ui().Messages().size(), 1u);
    EXPECT_EQ(Ui().Messages().back().stringId, c.message);
  }
}

TEST(LoadResult, IncompatibleFirmwareNamesTheKeptPartsAndIssues) {
  QTemporaryDir dir;
  const QString withIssue = dir.filePath(QStringLiteral("a.QBN"));
  WriteFile(withIssue, PromImageFile(ImageWithFirmware("KX512", 7)));
  CPProgController link;
  ASSERT_EQ(link.Reader().Load(withIssue), 0);
  // Must run before ShowLoadResult: the message for FFFFFFF4 names the part and issue kept from
  // this identity (512 and 31) beside those of the loaded image (512 and 7).
  ASSERT_EQ(link.CheckControllerFirmware(QStringLiteral("PIC:KX512 ISS31"), 5, kFirmwareTooOld, false, true),
            0);
  EXPECT_EQ(link.ShowLoadResult(QStringLiteral("FFFFFFF4")), 1);
  EXPECT_EQ(Ui().Messages().back().text, FormatText(LoadText(kIncompatible), {"512", "31", "512", "7"}));

  // An image without item 1 first has issue "0": the short form.
  QByteArray image = ImageWithFirmware("KX512", 7);
  image[0] = 3;
  const QString noIssue = dir.filePath(QStringLiteral("b.QBN"));
  WriteFile(noIssue, PromImageFile(image));
  // A second link, so that nothing kept from the first identity or image can reach the short
  // message.
  CPProgController other;
  ASSERT_EQ(other.Reader().Load(noIssue), 0);
  ASSERT_EQ(other.CheckControllerFirmware(QStringLiteral("PIC:KX513 ISS2"), 5, kFirmwareTooOld, false, true),
            0);
  EXPECT_EQ(other.ShowLoadResult(QStringLiteral("FFFFFFF4")), 1);
  EXPECT_EQ(Ui().Messages().back().stringId, kIncompatibleNoIssue);
  EXPECT_EQ(Ui().Messages().back().text, FormatText(LoadText(kIncompatibleNoIssue), {"513", "2", "512"}));
}

}  // namespace
