/*
 * Tests the window for typing commands to the controller against a simulated controller on a
 * serial link. Text put into the command box is sent when it ends with a line end, and the replies
 * gather in the response box with the newest on top. The first fixture gives the window an open
 * port directly, while the second lets the controller link open the registered window itself
 * during PrepareSend. There a timer has to play the user, because the call blocks while the window
 * is shown.
 */
#include "forms/link/CVHandset.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include "foundation/StringTable.h"
#include "foundation/ToolOptions.h"
#include "link/CPProgController.h"
#include "linksim/PromImageFiles.h"
#include "linksim/SimulatedLinkTest.h"
#include "support/ScriptedUiServices.h"
#include "support/TestFiles.h"

namespace {

template <typename Widget>
Widget* FindControl(QWidget& parent, int id) {
  for (Widget* widget : parent.findChildren<Widget*>()) {
    if (widget->property("controlId").toInt() == id) return widget;
  }
  return nullptr;
}

class HandsetWindowTest : public SimulatedLinkTest {
 protected:
  void SetUp() override {
    SimulatedLinkTest::SetUp();
    controller_.UseStandardReplies();
    port_ = OpenControllerPort();
    ASSERT_EQ(port_->Status(), kSerialOk);
    // The window gets a plain pointer and the fixture keeps ownership, so the port must stay open
    // as long as commands are typed.
    window_.SetPort(port_.get());
    command_ = FindControl<QPlainTextEdit>(window_, CVHandset::kCommandEdit);
    response_ = FindControl<QPlainTextEdit>(window_, CVHandset::kResponseEdit);
    ASSERT_NE(command_, nullptr);
    ASSERT_NE(response_, nullptr);
  }
  void TearDown() override {
    // The port runs on the base fixture's simulated link, so it is released before that is torn
    // down.
    port_.reset();
    SimulatedLinkTest::TearDown();
  }

  // Replaces the whole text in one change, so each call must hold everything that should be in the
  // box, as in "PIC" followed by "PIC\n".
  void Type(const QString& text) { command_->setPlainText(text); }
  // Gives the simulated controller 100 ms to take in what was sent, so that a check for nothing
  // received means something.
  void Settle() { CPSerialPort::WaitMs(port_.get(), 100); }

  SerialPortHandle port_;
  CVHandset window_;
  QPlainTextEdit* command_ = nullptr;
  QPlainTextEdit* response_ = nullptr;
};

TEST_F(HandsetWindowTest, ATypedCommandIsSentAtItsLineEndAndTheNewestReplyComesFirst) {
  Type(QStringLiteral("PIC"));
  Settle();
  EXPECT_TRUE(controller_.Received().isEmpty());  // not ended yet

  Type(QStringLiteral("PIC\n"));  // what an edit gives for Enter
  EXPECT_EQ(window_.CommandText(), QString());
  // The reply is there as soon as Type returns, so the exchange is finished within the text change
  // itself.
  EXPECT_EQ(window_.ResponseText(), QStringLiteral("PIC:KX512 ISS31\r\n"));

  Type(QStringLiteral("CIC\r\n"));
  EXPECT_EQ(window_.ResponseText(), QStringLiteral("CIC:1234 2.1\r\nPIC:KX512 ISS31\r\n"));
  // QPlainTextEdit gives its lines back with a bare \n, while ResponseText keeps the \r\n of the
  // replies.
  EXPECT_EQ(response_->toPlainText(), QStringLiteral("CIC:1234 2.1\nPIC:KX512 ISS31\n"));
  Settle();
  // Each command goes out with a single \r, whether its line ended in \n or \r\n.
  EXPECT_EQ(controller_.Received(), "PIC\rCIC\r");
  EXPECT_TRUE(Ui().Messages().empty());
}

TEST_F(HandsetWindowTest, ARefusedCommandIsShownOnceWithoutRetry) {
  controller_.SetReply("ACC=7319", "ACC *A");
  Type(QStringLiteral("ACC=7319\n"));
  // One sending in all: a refusal counts as the answer and does not lead to another try.
  EXPECT_EQ(controller_.CountReceived("ACC=7319"), 1);
  ASSERT_EQ(Ui().Messages().size(), 1u);
  EXPECT_EQ(Ui().Messages().front().stringId, 41815);
  EXPECT_EQ(window_.ResponseText(), QStringLiteral("ACC *A\r\n"));
}

TEST_F(HandsetWindowTest, SeveralLinesGoOneAfterAnotherAndAnUnendedRestStays) {
  // PIC and CIC are complete lines, but the unended LO at the end holds back the whole text.
  Type(QStringLiteral("PIC\n\nCIC\nLO"));
  Settle();
  EXPECT_TRUE(controller_.Received().isEmpty());  // the text does not end with a line end
  Type(QStringLiteral("PIC\n\nCIC\n"));
  // The blank line between the commands gives no reply, so two come back for three line ends.
  EXPECT_EQ(window_.ResponseText(), QStringLiteral("CIC:1234 2.1\r\nPIC:KX512 ISS31\r\n"));
  EXPECT_EQ(window_.CommandText(), QString());
}

TEST_F(HandsetWindowTest, CloseEndsTheWindowAsOk) {
  auto* close = FindControl<QPushButton>(window_, CVHandset::kCloseButton);
  ASSERT_NE(close, nullptr);
  EXPECT_EQ(close->text(), QStringLiteral("Close"));
  window_.show();
  close->click();
  EXPECT_EQ(window_.result(), QDialog::Accepted);
  EXPECT_FALSE(window_.isVisible());
}

// Saves a picture of the window when JV_SCREENSHOT_DIR names a folder.
TEST_F(HandsetWindowTest, Screenshot) {
  const QString path = ScreenshotPath(QStringLiteral("handset-window.png"));
  if (path.isEmpty()) GTEST_SKIP() << "JV_SCREENSHOT_DIR not set";
  Type(QStringLiteral("PIC\n"));
  Type(QStringLiteral("CIC\n"));
  // Without a line end this stays in the command box, so the picture shows text in both boxes.
  command_->setPlainText(QStringLiteral("LOD"));
  window_.show();
  window_.adjustSize();
  EXPECT_TRUE(window_.grab().save(path));
}

}  // namespace

namespace {

// The window the forms register for the controller link: shown modally on the
// link's own port before the load starts, so the engineer's commands reach
// the controller.
class RegisteredHandsetTest : public SimulatedLinkTest {
 protected:
  void TearDown() override {
    // The registered window and the tool options are shared by the whole process, so both are
    // dropped before the next test.
    CPProgController::SetHandsetWindow(nullptr);
    CDToolOptions::DeleteInstance();
    SimulatedLinkTest::TearDown();
  }
};

TEST_F(RegisteredHandsetTest, TheLinkShowsItModallyOnItsPortBeforeTheLoad) {
  controller_.UseStandardReplies();
  controller_.SetReply("WEN", "WEN:1");
  // The option counts ports from one, while kPortIndex counts from zero.
  CDToolOptions::GetInstance()->SetControllerComPort(kPortIndex + 1);
  CDToolOptions::GetInstance()->SetControllerConnectLimit(2);
  QTemporaryDir dir;
  const QString image = dir.filePath(QStringLiteral("site.QBN"));
  // The image names the same firmware, KX512 issue 31, as the simulated controller's reply to PIC.
  WriteFile(image, PromImageFile(ImageWithFirmware("KX512", 31)));
  QWidget mainWindow;
  CVHandset::Register(&mainWindow);

  bool typed = false;
  QTimer typist;
  // PrepareSend does not return while the modal window is open, but the window's event loop still
  // runs timers, so the typing is done from here.
  QObject::connect(&typist, &QTimer::timeout, [&] {
    // The cast gives null while no handset window is up, and the next tick 50 ms later looks
    // again.
    auto* window = qobject_cast<CVHandset*>(QApplication::activeModalWidget());
    if (!window) return;
    if (!typed) {
      // Set before the text goes in, because sending may let events run and a nested tick must not
      // type the command twice.
      typed = true;
      FindControl<QPlainTextEdit>(*window, CVHandset::kCommandEdit)->setPlainText(QStringLiteral("WEN\n"));
    }
    FindControl<QPushButton>(*window, CVHandset::kCloseButton)->click();
  });
  typist.start(50);

  CPProgController link;
  // Shortens the pause before the load to 1 ms so that the test does not wait for it.
  link.SetLoadPreparationPauseMs(1);
  EXPECT_EQ(link.PrepareSend(QStringLiteral("1234 2.2"), image), 1);
  EXPECT_TRUE(typed);
  const QByteArray received = controller_.Received();
  const qsizetype typedAt = received.indexOf("WEN\r");
  ASSERT_GE(typedAt, 0);
  // Proves the order on the wire: the typed command left before the load began. If LOD= were
  // missing, indexOf would give -1 and this check would fail as well.
  EXPECT_LT(typedAt, received.indexOf("LOD="));
  EXPECT_TRUE(Ui().WasShown(41863));
}

}  // namespace
