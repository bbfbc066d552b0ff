#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "linksim/ProgrammerLinkTest.h"
#include "prom/ImageRecord.h"
#include "support/ConfigurationNameCases.h"
#include "support/TestFiles.h"

namespace {

constexpr int kNoSourceFile = 42081;
constexpr int kNoImageFile = 42082;
constexpr int kSourceNewer = 42083;
constexpr int kNotBuiltFromSource = 93550;
constexpr int kChecksumMismatch = 42089;
constexpr int kCannotOpenPort = 90312;
constexpr int kUnknownProgrammer = 42149;
constexpr int kUsbNotSupported = 90311;
constexpr std::uint8_t kUnknownType = 5;

class ProgramPromTest : public ProgrammerLinkTest {};

// Type 5 opens the port and stops at once, so these cases run no programmer.
TEST_F(ProgramPromTest, ImageTimeAgainstItsSource) {
  struct Case {
    const char* name;
    bool source;
    bool image;
    int imageLater;  // seconds the image was written after its source
    int question;    // 0: none
    int answer;
    std::uint8_t result;
  };
  const Case cases[] = {
      {"equal times ask nothing", true, true, 0, 0, 0, 0},
      {"a newer image asks nothing", true, true, 60, 0, 0, 0},
      {"no source, OK programs the image", false, true, 0, kNoSourceFile, kAnswerOk, 0},
      {"no source, Cancel", false, true, 0, kNoSourceFile, kAnswerCancel, 255},
      {"an older image, OK", true, true, -60, kSourceNewer, kAnswerOk, 0},
      {"an older image, Cancel", true, true, -60, kSourceNewer, kAnswerCancel, 255},
      {"an older image, no box", true, true, -60, kSourceNewer, kAnswerNone, 255},
      {"no image beside its source", true, false, 0, 0, 0, 255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UseElan(kUnknownType);
    WriteImage();
    if (!c.source) QFile::remove(sourcePath_);
    if (!c.image) QFile::remove(imagePath_);
    if (c.image && c.imageLater != 0) WriteAt(imagePath_, ReadFile(imagePath_), Stamp(c.imageLater));
    Ui().ClearRecord();
    if (c.question != 0) Ui().AnswerNext(c.question, c.answer);

    EXPECT_EQ(ProgramProm(), c.result);
    const bool programmed = c.result == 0;
    EXPECT_EQ(Ui().WasShown(kUnknownProgrammer), programmed);
    if (!c.image) {
      EXPECT_EQ(Shown(), std::vector<int>{kNoImageFile});
      EXPECT_TRUE(Ui().Messages().front().text.contains(imagePath_));
    } else if (c.question == 0) {
      EXPECT_EQ(Shown(), std::vector<int>{kUnknownProgrammer});
    }
    Ui().CheckAllAnswersUsed();
  }
}

// Beside an image this program built lies the record of what it was built
// from; that decides, whatever the times. Without one (the cases above) the
// times do.
TEST_F(ProgramPromTest, TheRecordOfWhatTheImageWasBuiltFromDecidesOverTheTimes) {
  struct Case {
    const char* name;
    bool fromThisSource;
    int imageLater;  // seconds the image was written after its source
    int question;    // 0: none
  };
  const Case cases[] = {
      {"built from its source, older", true, -60, 0},
      {"built from other data, newer", false, 60, kNotBuiltFromSource},
      {"built from other data, older", false, -60, kNotBuiltFromSource},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UseElan(kUnknownType);
    const QByteArray image = WriteImage();
    const QByteArray source = ImageRecord::FingerprintOfFile(sourcePath_);
    const QByteArray data = c.fromThisSource ? source : ImageRecord::Fingerprint("other data");
    ASSERT_TRUE(
        ImageRecord::Write(ImageRecord::PathOf(imagePath_), ImageRecord::DigestOf(image), {data, data}));
    WriteAt(imagePath_, image, Stamp(c.imageLater));
    Ui().ClearRecord();
    if (c.question != 0) Ui().AnswerNext(c.question, kAnswerCancel);
    EXPECT_EQ(ProgramProm(), c.question != 0 ? 255 : 0);
    EXPECT_EQ(Shown(), std::vector<int>{c.question != 0 ? c.question : kUnknownProgrammer});
    QFile::remove(ImageRecord::PathOf(imagePath_));
  }
}

// A configuration and its image copied together, record and all, to another
// folder: Program > PROM asks nothing there, whatever the copies' times; after
// an edit there it asks with a text that says the image was not built from
// the configuration as it now is, naming both files.
TEST_F(ProgramPromTest, APairCopiedTogetherAsksNothingUntilItIsEdited) {
  UseElan(kUnknownType);
  const QByteArray image = WriteImage();
  const QByteArray data = ImageRecord::FingerprintOfFile(sourcePath_);
  ASSERT_TRUE(
      ImageRecord::Write(ImageRecord::PathOf(imagePath_), ImageRecord::DigestOf(image), {data, data}));
  ASSERT_TRUE(QDir(dir_.path()).mkpath(QStringLiteral("renamed share")));
  const QString folder = dir_.filePath(QStringLiteral("renamed share/"));
  for (const QString& path : {sourcePath_, imagePath_, ImageRecord::PathOf(imagePath_)})
    ASSERT_TRUE(QFile::copy(path, folder + QFileInfo(path).fileName()));
  sourcePath_ = folder + QFileInfo(sourcePath_).fileName();
  imagePath_ = folder + QFileInfo(imagePath_).fileName();
  WriteAt(sourcePath_, ReadFile(sourcePath_), Stamp(60));  // the source copied last

  Ui().ClearRecord();
  EXPECT_EQ(ProgramProm(), 0);
  EXPECT_EQ(Shown(), std::vector<int>{kUnknownProgrammer});

  WriteAt(sourcePath_, "[ConfigGeneral]\r\nLamp Power:5\r\n**EOO\r\n[ConfigCrc]\r\n", Stamp(-60));
  Ui().ClearRecord();
  Ui().AnswerNext(kNotBuiltFromSource, kAnswerCancel);
  EXPECT_EQ(ProgramProm(), 255);
  ASSERT_EQ(Shown(), std::vector<int>{kNotBuiltFromSource});
  EXPECT_EQ(Ui().Messages().front().text,
            QStringLiteral("The Translated Data File - ") + imagePath_ +
                QStringLiteral(" - was not built from the Source File - ") + sourcePath_ +
                QStringLiteral(" - as it now is.\n\nChanges may have been made to the Source Data which will "
                               "not be in the Translated Data."));
}

TEST_F(ProgramPromTest, TheOlderImageQuestionNamesBothFiles) {
  UseElan(kUnknownType);
  WriteImage();
  WriteAt(sourcePath_, "[ConfigCrc]\r\n", Stamp(5));
  Ui().AnswerNext(kSourceNewer, kAnswerCancel);
  EXPECT_EQ(ProgramProm(), 255);
  const QString text = Ui().Messages().front().text;
  EXPECT_TRUE(text.contains(sourcePath_) && text.contains(imagePath_)) << text.toStdString();
}

// A source saved with a lower-case ".qsd" is the image's source all the same.
TEST_F(ProgramPromTest, ASourceSavedInLowerCaseIsFoundBesideItsImage) {
  UseElan(kUnknownType);
  WriteImage();
  QString lowerCase = sourcePath_;
  lowerCase.replace(lowerCase.size() - 3, 3, QStringLiteral("qsd"));
  ASSERT_NE(lowerCase, sourcePath_);
  ASSERT_TRUE(QFile::rename(sourcePath_, lowerCase));
  WriteAt(imagePath_, ReadFile(imagePath_), Stamp(60));
  Ui().ClearRecord();
  EXPECT_EQ(ProgramProm(), 0);
  EXPECT_EQ(Shown(), std::vector<int>{kUnknownProgrammer}) << "a newer image asks nothing";

  WriteAt(imagePath_, ReadFile(imagePath_), Stamp(-60));
  Ui().ClearRecord();
  Ui().AnswerNext(kSourceNewer, kAnswerCancel);
  EXPECT_EQ(ProgramProm(), 255);
  EXPECT_TRUE(Ui().Messages().front().text.contains(lowerCase));
  QFile::rename(lowerCase, sourcePath_);
}

// The source of "St. Johns Rd.QBN" is "St. Johns Rd.QSD" beside it: its time
// is what the image is checked against, never that of a first-dot "St.QSD".
TEST_F(ProgramPromTest, TheSourceOfAnImageIsTheFileOfItsWholeNameBesideIt) {
  ASSERT_TRUE(QDir(dir_.path()).mkpath(QStringLiteral("x.y")));
  for (const ConfigurationNameCase& c : kConfigurationNameCases) {
    SCOPED_TRACE(c.file);
    UseElan(kUnknownType);
    sourcePath_ = dir_.filePath(QString::fromUtf8(c.file));
    const QString folder = sourcePath_.left(sourcePath_.lastIndexOf(QLatin1Char('/')) + 1);
    imagePath_ = folder + QString::fromUtf8(c.name) + QStringLiteral(".QBN");
    WriteImage();
    // The source was saved after the image; a first-dot file is older.
    WriteAt(sourcePath_, "[ConfigCrc]\r\n", Stamp(60));
    if (qstrcmp(c.firstDotName, c.name) != 0)
      WriteAt(folder + QString::fromUtf8(c.firstDotName) + QStringLiteral(".QSD"), "[ConfigCrc]\r\n",
              Stamp(-60));
    Ui().ClearRecord();
    Ui().AnswerNext(kSourceNewer, kAnswerCancel);
    EXPECT_EQ(ProgramProm(), 255);
    ASSERT_EQ(Shown(), std::vector<int>{kSourceNewer});
    EXPECT_TRUE(
        Ui().Messages().front().text.contains(QStringLiteral(" - ") + sourcePath_ + QStringLiteral(" - ")))
        << Ui().Messages().front().text.toStdString();
  }
}

TEST_F(ProgramPromTest, AnImageThatFailsToLoadOpensNoPort) {
  UseElan();
  QByteArray file = WriteImage();
  file[20] = static_cast<char>(file[20] ^ 0x01);
  WriteAt(imagePath_, file, Stamp());
  EXPECT_EQ(ProgramProm(), 255);
  EXPECT_EQ(Shown(), std::vector<int>{kChecksumMismatch});
  EXPECT_TRUE(elan_.Received().isEmpty());
}

TEST_F(ProgramPromTest, APortThatCannotBeOpenedIsNamedWithItsStatusAndClosed) {
  for (const std::uint8_t type : {std::uint8_t{CPPromBlow::kElan5000}, kUnknownType}) {
    SCOPED_TRACE(type);
    UseElan(type);
    options_->SetComPort(3);
    SerialPortDevices::Assign(2, dir_.filePath(QStringLiteral("no-such-device")));
    WriteImage();
    Ui().ClearRecord();
    EXPECT_EQ(ProgramProm(), 255);
    // The port is opened before the type is looked at: an unknown type meets the failed open first.
    ASSERT_EQ(Shown(), std::vector<int>{kCannotOpenPort});
    const QString text = Ui().Messages().front().text;
    // As the options name it: the port number and the device it stands for.
    EXPECT_TRUE(text.contains(QStringLiteral("Serial Port 3 (") +
                              dir_.filePath(QStringLiteral("no-such-device")) + ")"))
        << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("COM"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Error: (-"))) << text.toStdString();
  }
}

TEST_F(ProgramPromTest, AnUnknownTypeOpensThePortShowsItsMessageAndClosesIt) {
  UseElan(kUnknownType);
  WriteImage();
  EXPECT_EQ(ProgramProm(), 0);
  EXPECT_EQ(Shown(), std::vector<int>{kUnknownProgrammer});
  EXPECT_TRUE(elan_.Received().isEmpty());
}

TEST_F(ProgramPromTest, TheUsbProgrammerIsRefusedOnThisSystem) {
  UseElan(CPPromBlow::kDatamanProUsb);
  WriteImage();
  EXPECT_EQ(ProgramProm(), 255);
  EXPECT_EQ(Shown(), std::vector<int>{kUsbNotSupported});
}

TEST_F(ProgramPromTest, AGoodRunEndsInSuccessAndTheDriversOwnResultIsNotPassedOn) {
  UseElan(CPPromBlow::kElanC41);
  const QByteArray file = WriteImage();
  EXPECT_EQ(ProgramProm(), 0);
  EXPECT_EQ(Shown(), std::vector<int>{kProgrammingSuccessful});
  EXPECT_EQ(elan_.LoadedFile(), file);
  EXPECT_EQ(Ui().ProgressTexts().front(), QStringLiteral("Loading PROM file"));

  // A driver failure (no answer to the first command) still returns 0.
  Ui().ClearRecord();
  elan_.SetSilent(true);
  EXPECT_EQ(ProgramProm(), 0);
  EXPECT_FALSE(Ui().WasShown(kProgrammingSuccessful));
  EXPECT_TRUE(std::find(Ui().ProgressTexts().begin(), Ui().ProgressTexts().end(),
                        QStringLiteral("Checking programmer")) != Ui().ProgressTexts().end());
}

}  // namespace
