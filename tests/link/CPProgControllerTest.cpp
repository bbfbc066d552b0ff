/*
 * Checks the controller link's decisions by handing reply texts straight to its checks, and its
 * error path with a port that cannot be opened. Ui() plays the user: it records the messages shown
 * and gives answers queued beforehand, so an answer must be queued before the call that asks. The
 * two checks report in opposite senses: CheckControllerFirmware returns 0 to go on and 1 to
 * refuse, while CheckConfigurationIdentity returns 1 to go on and 0 to refuse.
 */
#include "link/CPProgController.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "foundation/StringTable.h"
#include "foundation/ToolOptions.h"
#include "link/CPPromBlow.h"
#include "link/SerialPortDevices.h"
#include "linksim/PromImageFiles.h"
#include "support/ScriptedUiServices.h"
#include "support/TestFiles.h"

namespace {

// String table numbers, compared with the stringId of each message shown.
constexpr int kCannotOpenPort = 93551;
constexpr int kFirmwareTooOld = 41856;
constexpr int kFamilyNotServed = 42371;
constexpr int kOtherFirmwareType = 41905;
constexpr int kInvalidCicReply = 41858;
constexpr int kOtherEmForDownload = 41859;
constexpr int kOtherEmForComparison = 41899;
constexpr int kSameIssue = 41861;
constexpr int kControllerLater = 41862;
constexpr int kCannotSeparateIssue = 41909;

TEST(ControllerLink, TheItemFormatMapHasFortyTwoNames) {
  EXPECT_EQ(CPProgController::ItemFormatCount(), 42);
  // The trailing blank is part of this name. Without it the lookup finds nothing and gives 0, so
  // names must not be trimmed; the codes themselves start at 1.
  EXPECT_EQ(CPProgController::ItemFormatCode(QStringLiteral("NX8AINT ")), 35);
  EXPECT_EQ(CPProgController::ItemFormatCode(QStringLiteral("NX8AINT")), 0);
  EXPECT_EQ(CPProgController::ItemFormatCode(QStringLiteral("FAZBIT")), 1);
  EXPECT_EQ(CPProgController::ItemFormatCode(QStringLiteral("LLFINTBIT")), 42);
}

TEST(ControllerLink, PublishesItsImageReaderWhileItExists) {
  // This holds only while no other link is alive, so a link left over from elsewhere would fail
  // the test here.
  EXPECT_EQ(CPPromBlow::Current(), nullptr);
  {
    CPProgController link;
    EXPECT_EQ(CPPromBlow::Current(), &link.Reader());
  }
  EXPECT_EQ(CPPromBlow::Current(), nullptr);
}

// The message names the port as the options do, by number and device, with
// the port layer's status, as the PROM command's does.
TEST(ControllerLink, APortThatCannotBeOpenedIsReportedByNameAndClosed) {
  CDToolOptions::GetInstance()->SetControllerComPort(77);  // no device chosen for it
  // The count is compared with its value before the call, not with 0, so ports held elsewhere do
  // not matter.
  const int openBefore = CPSerialPort::OpenPortCount();
  Ui().ClearRecord();
  CPProgController link;
  EXPECT_EQ(link.OpenPort(), 1);
  ASSERT_EQ(Ui().CountShown(kCannotOpenPort), 1);
  const QString text = Ui().Messages().front().text;
  // Port numbers in the options count from 1 and PathFor counts from 0, so port 77 is looked up as
  // 76.
  EXPECT_TRUE(text.startsWith(QStringLiteral("Failed to open the Serial Port 77 (") +
                              SerialPortDevices::PathFor(76) + QStringLiteral(")")))
      << text.toStdString();
  // Only the minus sign of the status is checked, not its value.
  EXPECT_TRUE(text.contains(QStringLiteral("Error: (-"))) << text.toStdString();
  EXPECT_EQ(link.Port(), nullptr);
  EXPECT_EQ(CPSerialPort::OpenPortCount(), openBefore);
  // Drops the options object so that port 77 does not stay chosen for later tests.
  CDToolOptions::DeleteInstance();
}

struct FirmwareCase {
  const char* reply;
  // The lowest issue accepted, itself included: with 5, ISS4 is refused and ISS5 passes.
  int lowestIssue;
  int result;
  int message;  // 0: none
};

TEST(ControllerFirmware, PartAndIssueDecide) {
  // A reply that cannot be read, with no colon, no issue or a damaged part name, is refused as too
  // old, even when it says ISS9. An issue too long for an integer counts as high and passes, while
  // -3 is below 5 and is refused.
  const FirmwareCase cases[] = {
      {"PIC:KX512 ISS4", 5, 1, kFirmwareTooOld},
      {"PIC:KX512 ISS5", 5, 0, 0},
      {"PIC:KX513 ISS1", 5, 0, 0},
      {"PIC:KX513 ISS1", 19, 0, 0},  // only KX512 is limited by issue
      {"PIC:47514 ISS1", 5, 1, kFamilyNotServed},
      {"PIC:47514ISS1", 5, 1, kFamilyNotServed},
      {"PIC:#X512 ISS9", 5, 1, kFirmwareTooOld},
      {"PIC:KX512", 5, 1, kFirmwareTooOld},
      {"PIC KX512 ISS9", 5, 1, kFirmwareTooOld},
      {"", 5, 1, kFirmwareTooOld},
      {"PIC:KX512 ISS99999999999999999999", 5, 0, 0},
      {"PIC:KX512 ISS-3", 5, 1, kFirmwareTooOld},
  };
  for (const FirmwareCase& c : cases) {
    SCOPED_TRACE(c.reply);
    Ui().ClearRecord();
    // A new link for each case, so no part or issue read from an earlier reply is carried over.
    CPProgController link;
    // The third argument is the message to show for a refusal by issue. The fourth makes the check
    // quiet and the fifth compares the reply with the loaded image.
    EXPECT_EQ(link.CheckControllerFirmware(QString::fromLatin1(c.reply), c.lowestIssue, kFirmwareTooOld,
                                           false, false),
              c.result);
    if (c.message == 0) {
      EXPECT_TRUE(Ui().Messages().empty());
    } else {
      ASSERT_EQ(Ui().Messages().size(), 1u);
      EXPECT_EQ(Ui().Messages().back().stringId, c.message);
    }
  }
}

TEST(ControllerFirmware, AQuietCheckShowsNothing) {
  CPProgController link;
  EXPECT_EQ(link.CheckControllerFirmware(QStringLiteral("PIC:KX512 ISS4"), 5, kFirmwareTooOld, true, false),
            1);
  EXPECT_TRUE(Ui().Messages().empty());
  // The part and issue are kept even when the check refuses, and the part is held without its KX.
  EXPECT_EQ(link.ControllerPart(), QStringLiteral("512"));
  EXPECT_EQ(link.ControllerIssue(), QStringLiteral("4"));
}

class FirmwareAgainstImage : public ::testing::Test {
 protected:
  // Writes the image to disk and loads it into this link's own reader, which has to happen before
  // a check that compares with the image.
  void Load(CPProgController& link, const QByteArray& image) {
    const QString path = dir_.filePath(QStringLiteral("image.QBN"));
    WriteFile(path, PromImageFile(image));
    ASSERT_EQ(link.Reader().Load(path), 0);
  }
  QTemporaryDir dir_;
};

TEST_F(FirmwareAgainstImage, AnotherPartInTheImageAsksAndNoRefuses) {
  CPProgController link;
  Load(link, ImageWithFirmware("KX513", 2));
  Ui().AnswerNext(kOtherFirmwareType, kAnswerNo);
  // ISS5 meets the lowest issue of 5, so the differing part is the only thing left to ask about.
  EXPECT_EQ(link.CheckControllerFirmware(QStringLiteral("PIC:KX512 ISS5"), 5, kFirmwareTooOld, false, true),
            1);
  // The controller's part is named first, then the image's.
  EXPECT_EQ(Ui().Messages().back().text, FormatText(LoadText(kOtherFirmwareType), {"KX512", "KX513"}));
  EXPECT_EQ(link.ImagePart(), QStringLiteral("513"));
  EXPECT_EQ(link.ImageIssue(), QStringLiteral("2"));

  Ui().AnswerNext(kOtherFirmwareType, kAnswerYes);
  EXPECT_EQ(link.CheckControllerFirmware(QStringLiteral("PIC:KX512 ISS5"), 5, kFirmwareTooOld, false, true),
            0);
}

TEST_F(FirmwareAgainstImage, TheSamePartOrAnImageWithoutItemOneGoesOn) {
  CPProgController same;
  // The image has issue 31 and the controller 5; with the same part, that difference raises no
  // question.
  Load(same, ImageWithFirmware("KX512", 31));
  EXPECT_EQ(same.CheckControllerFirmware(QStringLiteral("PIC:KX512 ISS5"), 5, kFirmwareTooOld, false, true),
            0);

  QByteArray otherFirst = ImageWithFirmware("KX513", 2);
  otherFirst[0] = 2;  // the first record is item 2
  CPProgController notItemOne;
  Load(notItemOne, otherFirst);
  EXPECT_EQ(
      notItemOne.CheckControllerFirmware(QStringLiteral("PIC:KX513 ISS1"), 5, kFirmwareTooOld, false, true),
      0);
  // With no item 1 to read, the image's part and issue stand at 512 and 0. The controller replied
  // KX513, yet no question was asked, so these stand-by values are not compared.
  EXPECT_EQ(notItemOne.ImagePart(), QStringLiteral("512"));
  EXPECT_EQ(notItemOne.ImageIssue(), QStringLiteral("0"));
  EXPECT_TRUE(Ui().Messages().empty());
}

struct IdentityCase {
  // The EM number, a blank and the issue, as the image holds them; the reply has the same form
  // after CIC:.
  const char* image;
  const char* reply;
  bool comparison;
  int answer;   // to the question asked, 0 when none is asked
  int message;  // 0: none
  int result;
};

TEST(ConfigurationIdentity, EmNumberAndIssueDecide) {
  // Issues are compared part by part as whole numbers: 2.10 is later than 2.1 because 10 > 1, and
  // 3 is later than 2.99 because 3 > 2. When a question is asked, Yes gives 1 and No gives 0. An
  // equal issue stops a download with a notice but lets a comparison go on.
  const IdentityCase cases[] = {
      {"1234 2.1", "CIC:1234 2.10", false, kAnswerYes, kControllerLater, 1},
      {"1234 2.1", "CIC:1234 2.10", false, kAnswerNo, kControllerLater, 0},
      {"1234 2.10", "CIC:1234 2.1", false, 0, 0, 1},
      {"1234 3", "CIC:1234 2.99", false, 0, 0, 1},
      {"1234 2.1", "CIC:1234 2.1", false, 0, kSameIssue, 0},
      {"1234 2.1", "CIC:1234 2.1", true, 0, 0, 1},
      {"1234 2.1", "CIC:1234", false, kAnswerYes, kCannotSeparateIssue, 1},
      {"1234", "CIC:1234 2.1", false, kAnswerNo, kCannotSeparateIssue, 0},
      {"1234 2.1", "CIC:9999 2.1", false, kAnswerNo, kOtherEmForDownload, 0},
      {"1234 2.1", "CIC:9999 2.1", false, kAnswerYes, kOtherEmForDownload, 1},
      {"1234 2.1", "CIC:9999 2.1", true, kAnswerNo, kOtherEmForComparison, 0},
      {"1234 2.1", "PIC:1234 2.1", false, 0, kInvalidCicReply, 0},
      {"1234 2.1", "", false, 0, kInvalidCicReply, 0},
      {"1234 99999999999999999999.1", "CIC:1234 2.1", false, 0, 0, 1},
  };
  for (const IdentityCase& c : cases) {
    SCOPED_TRACE(std::string(c.image) + " / " + c.reply);
    Ui().ClearRecord();
    // The answer is queued under the message expected to ask for it, and only for cases that ask.
    if (c.answer != 0) Ui().AnswerNext(c.message, c.answer);
    CPProgController link;
    EXPECT_EQ(link.CheckConfigurationIdentity(QString::fromLatin1(c.image), QString::fromLatin1(c.reply),
                                              c.comparison),
              c.result);
    if (c.message == 0) {
      EXPECT_TRUE(Ui().Messages().empty());
    } else {
      ASSERT_EQ(Ui().Messages().size(), 1u);
      EXPECT_EQ(Ui().Messages().back().stringId, c.message);
    }
  }
}

TEST(ConfigurationIdentity, TheLaterControllerQuestionNamesBothWholeTexts) {
  Ui().AnswerNext(kControllerLater, kAnswerNo);
  CPProgController link;
  link.CheckConfigurationIdentity(QStringLiteral("1234 2.1"), QStringLiteral("CIC:1234 2.10"), false);
  // The controller's text comes first and has lost its CIC: prefix; the image's text follows.
  EXPECT_EQ(Ui().Messages().back().text, FormatText(LoadText(kControllerLater), {"1234 2.10", "1234 2.1"}));
}

}  // namespace
