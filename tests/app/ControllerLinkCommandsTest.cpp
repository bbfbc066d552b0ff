// Send Configuration, Retrieve Configuration and Convert qul File as the user
// runs them, against simulated controllers on a pseudo-terminal.
#include <QDir>
#include <QListWidget>
#include <QPushButton>

#include "ControllerCommandsTestSupport.h"
#include "forms/link/CSelectConfigDlg.h"
#include "link/CPProgController.h"
#include "link/CPSerialPort.h"
#include "link/ControllerHandshake.h"
#include "link/HandsetSession.h"
#include "link/SerialPortDevices.h"
#include "linksim/SimulatedLoadController.h"
#include "linksim/SimulatedRetrieveController.h"

namespace {

// These numbers are message string ids: the tests queue answers under them, compare them with the
// stringId of recorded messages and look up the frame mode seen at them, so they must match what
// the commands show.
constexpr int kConfirmSend = 41857;
constexpr int kOtherEmForDownload = 41859;  // the controller holds another EM number
constexpr int kSentAskUse = 41876;
constexpr int kSendSucceeded = 41886;
constexpr int kRetrieved = 41884;

using Ids = std::vector<int>;

}  // namespace

// ---------------------------------------------------------------- Send

class SendToControllerTest : public LinkCommandsTest<SimulatedLoadController> {
 protected:
  // The base fixture has to come first, because it starts the simulated controller and makes the
  // data folder current. The record is cleared last, so messages from building the image don't
  // turn up in Shown().
  void SetUp() override {
    LinkCommandsTest::SetUp();
    BuildCleanImage();
    EngineerAllowsTheLoad();
    Ui().ClearRecord();
  }
  // Gives the ids in the order shown, leaving out developer messages, so a test can compare the
  // exact sequence the user saw.
  static Ids Shown() {
    Ids ids;
    for (const MessageRequest& message : Ui().Messages())
      if (!message.developer) ids.push_back(message.stringId);
    return ids;
  }
};

TEST_F(SendToControllerTest, AConfirmedSendLoadsTheImageIntoTheControllerInFrameModeFive) {
  ASSERT_TRUE(QFile::copy(CasePath(BuildCase::Clean), DataFile(QStringLiteral("Clean.QSD"))));
  FrameWatch watch(*frame_);
  Ui().AnswerNext(kConfirmSend, kAnswerOk);
  // Yes lets the load go on although the EM numbers differ; the test further down answers No and
  // expects no loaded file.
  Ui().AnswerNext(kOtherEmForDownload, kAnswerYes);
  Ui().AnswerNext(kSentAskUse, kAnswerYes);
  RunOn(CommandId::kControllerSend, Image());
  EXPECT_EQ(simulator_.LoadedFile(), ReadFile(Image()));
  EXPECT_TRUE(Ui().WasShown(kSendSucceeded));
  // The watch holds the frame mode as it was when each message appeared: 5 from the question to
  // the success message, and back to 0 once the command has returned.
  EXPECT_EQ(watch.At(kConfirmSend).frameMode, 5);
  EXPECT_EQ(watch.At(kSendSucceeded).frameMode, 5);
  EXPECT_EQ(windows_, 1);
  EXPECT_EQ(windowsClosed_, 1);
  EXPECT_EQ(frame_->FrameMode(), 0);
}

TEST_F(SendToControllerTest, CancelAtTheIssueQuestionSendsNothingToTheController) {
  ASSERT_TRUE(QFile::copy(CasePath(BuildCase::Clean), DataFile(QStringLiteral("Clean.QSD"))));
  Ui().AnswerNext(kConfirmSend, kAnswerCancel);
  RunOn(CommandId::kControllerSend, Image());
  EXPECT_EQ(Shown(), Ids{kConfirmSend});
  EXPECT_TRUE(simulator_.Received().isEmpty());
  // The communicating window is counted even though nothing was received: it opens before the
  // cancel ends the command.
  EXPECT_EQ(windows_, 1);
  EXPECT_EQ(frame_->FrameMode(), 0);
}

TEST_F(SendToControllerTest, WithoutASourceBesideTheImageTheSendGoesStraightToTheController) {
  // The first question comes from the link, which has read the controller's identity.
  Ui().AnswerNext(kOtherEmForDownload, kAnswerNo);
  RunOn(CommandId::kControllerSend, Image());
  EXPECT_FALSE(Ui().WasShown(kConfirmSend));
  // CIC reached the controller, so the link was already talking when it asked; the No then ends
  // the command before any of the image is loaded.
  EXPECT_TRUE(simulator_.Received().contains("CIC\r"));
  EXPECT_TRUE(simulator_.LoadedFile().isEmpty());
  EXPECT_EQ(frame_->FrameMode(), 0);
}

// ---------------------------------------------------------------- Retrieve, Convert

class RetrieveFromControllerTest : public LinkCommandsTest<SimulatedRetrieveController> {
 protected:
  using Sim = SimulatedRetrieveController;

  // The watcher, waits and handset window are set through static calls and outlast the fixture
  // object, so TearDown has to undo them.
  void SetUp() override {
    LinkCommandsTest::SetUp();
    CPSerialPort::SetModemLineWatcher(
        [this](const SerialLineSettings& settings) { simulator_.WatchLines(settings); });
    // All waits are in milliseconds and kept short, so handshake attempts against the simulator
    // don't slow the tests down.
    ControllerHandshake::Waits waits;
    waits.pauseAfterSlashMs = 20;
    waits.promptTimeoutMs = 300;
    waits.pauseBetweenAttemptsMs = 10;
    waits.bannerLineTimeoutMs = 20;
    ControllerHandshake::SetWaits(waits);
    CPProgController::SetHandsetWindow([](CPSerialPort*) {});
    // Pack must run before the two calls below: crc_ starts at 0 and nothing else in the fixture
    // sets it, and both take the packed bytes together with it.
    packed_ = Sim::Pack(source_, crc_);
    simulator_.SetItemRecords(Sim::SourceItems(packed_, crc_));
    simulator_.SetDumpStream(Sim::OutstationStream(packed_, crc_));
    // Firmware before issue 19 gives its source up as a hex dump.
    simulator_.SetReply("PIC", "PIC:KX512 ISS5");
    simulator_.SetReply("CIC", "CIC:1234 3.2");
  }
  // The runner and the watcher capture the test's locals and this, so they are dropped before
  // those go out of scope.
  void TearDown() override {
    ControllerCommands::SetSelectConfigRunner({});
    ControllerHandshake::SetWaits({});
    CPSerialPort::SetModemLineWatcher(nullptr);
    LinkCommandsTest::TearDown();
  }

  // Retrieve and convert must both give back exactly these bytes, CRLF line ends included, after
  // SetUp has packed them.
  QByteArray source_ = "[ConfigCrc]\r\nCrc:12,243\r\n[Phase]\r\nPhaseRef:0\r\nText:site\r\n**EOO\r\n";
  QByteArray packed_;
  std::uint32_t crc_ = 0;
};

TEST_F(RetrieveFromControllerTest, RetrieveSavesTheControllersSourceAndKeepsFrameModeNone) {
  const QString saved = DataFile(QStringLiteral("E1234.QSD"));
  FrameWatch watch(*frame_);
  Ui().ChooseNextFiles({saved});
  Run(CommandId::kControllerRetrieve);
  EXPECT_EQ(ReadFile(saved), source_);
  EXPECT_EQ(watch.At(kRetrieved).frameMode, 0);
  EXPECT_EQ(windows_, 1);
  // The link is gone with the command: its window closed, its port too.
  EXPECT_EQ(windowsClosed_, 1);
  EXPECT_EQ(CPSerialPort::OpenPortCount(), 0);
  EXPECT_EQ(frame_->FrameMode(), 0);
  EXPECT_TRUE(DocumentIsEmpty());
}

TEST_F(RetrieveFromControllerTest, ConvertQulFileTurnsAnOutstationFileIntoASourceWithoutTheController) {
  const QString qul = DataFile(QStringLiteral("E1234.QUL"));
  // The file holds the same stream the simulator would dump, so the expected source is the same,
  // but no controller is needed.
  WriteFile(qul, Sim::OutstationStream(packed_, crc_));
  const QString saved = DataFile(QStringLiteral("Converted.QSD"));
  FrameWatch watch(*frame_);
  // Choices are used in the order queued: first the file to read, then the name to save under.
  Ui().ChooseNextFiles({qul});
  Ui().ChooseNextFiles({saved});
  Run(CommandId::kConvertQulFile);
  EXPECT_EQ(ReadFile(saved), source_);
  EXPECT_TRUE(simulator_.Received().isEmpty());
  EXPECT_EQ(windows_, 0);
  EXPECT_TRUE(watch.Sights().empty());
  EXPECT_EQ(frame_->FrameMode(), 0);
}

TEST_F(RetrieveFromControllerTest, RetrieveConfigInViewDifferencesRetrievesAndOffersTheChoiceAgain) {
  const QString saved = DataFile(QStringLiteral("E1234.QSD"));
  int shown = 0;
  bool listedAfterwards = false;
  // Stands in for the user at the dialog: the first showing clicks Retrieve, the second looks for
  // the new file and rejects. A failed ASSERT in here leaves only the lambda, so the checks after
  // Run still execute.
  ControllerCommands::SetSelectConfigRunner([&](CSelectConfigDlg& dialog) {
    if (++shown == 1) {
      auto* retrieve = FindControl<QPushButton>(dialog, CSelectConfigDlg::kRetrieveId);
      ASSERT_NE(retrieve, nullptr);
      retrieve->click();
      return;
    }
    auto* list = FindControl<QListWidget>(dialog, CSelectConfigDlg::kListId);
    // A missing list counts as not listed, so the test fails on its expectation instead of on a
    // null pointer.
    listedAfterwards = list && !list->findItems(QStringLiteral("E1234"), Qt::MatchStartsWith).isEmpty();
    dialog.reject();
  });
  Ui().ChooseNextFiles({saved});
  Run(CommandId::kViewDifferences);
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(ReadFile(saved), source_);
  EXPECT_TRUE(listedAfterwards);
  EXPECT_EQ(windows_, 1);
  EXPECT_EQ(frame_->FrameMode(), 0);
}
