// The samples as a new user meets them: a copy opened, named and reasoned,
// every screen walked with Next, built with Compile > All against the
// example defaults file that ships with the program, and sent to a controller.
#include <QRegularExpression>
#include <QSet>

#include "ControllerCommandsTestSupport.h"
#include "datamodel/ConfigGeneral.h"
#include "datamodel/InterGreens.h"
#include "datamodel/LampSequence.h"
#include "datamodel/OppConPhases.h"
#include "datamodel/PhaseCommonItems.h"
#include "datamodel/Phases.h"
#include "datamodel/ScreenNav.h"
#include "datamodel/SiteData.h"
#include "datamodel/Streams.h"
#include "facilities/InOut.h"
#include "facilities/InputsOutputs.h"
#include "forms/framework/EditMode.h"
#include "forms/framework/TextForm.h"
#include "link/HandsetSession.h"
#include "linksim/SimulatedLoadController.h"
#include "translation/Defaults.h"
#include "translation/Translate.h"

namespace {

constexpr int kBuildAllDone = 40517;
constexpr int kOtherEmForDownload = 41859;  // the controller holds another EM number
constexpr int kSentAskUse = 41876;
constexpr int kSendSucceeded = 41886;

const char* const kSamples[] = {"FourArmJunction.QSD", "PelicanCrossing.QSD"};

// The lines of a saved configuration that tell what it holds: the issue
// history and the edit issue (each edit adds to them) and the checksum (which
// sums them) left out. Each line is prefixed with its section, so that a
// difference names it.
QStringList HeldLines(const QByteArray& text) {
  QStringList held;
  QString section;
  for (QString line : QString::fromUtf8(text).split(u'\n')) {
    if (line.endsWith(u'\r')) line.chop(1);
    if (line.startsWith(u'[')) section = line;
    if (section == QLatin1String("[NameReason]") || line.startsWith(QLatin1String("EDIT Issue:")) ||
        line.startsWith(QLatin1String("Crc:")))
      continue;
    held << section + QLatin1Char(' ') + line;
  }
  return held;
}

QString ShippedDefaults() { return QDir(ExamplesFolder()).filePath(QStringLiteral("standard.QDF")); }

// The files of the dialog's folder that its filter offers, as the file chooser lists them.
QStringList Offered(const FileDialogRequest& request) {
  QStringList patterns;
  const QRegularExpression inBrackets(QStringLiteral("\\(([^)]*)\\)"));
  for (auto match = inBrackets.globalMatch(request.filter); match.hasNext();)
    patterns += match.next().captured(1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
  return QDir(request.folder).entryList(patterns, QDir::Files);
}

}  // namespace

// A copy of each sample kept outside the data folder, as the run command
// keeps them; the working folder holds what a new user's working folder
// holds: the item list templates and the example defaults file. A simulated
// controller waits on the controller port.
class SampleFirstStepsTest : public LinkCommandsTest<SimulatedLoadController> {
 protected:
  void SetUp() override {
    LinkCommandsTest::SetUp();
    ASSERT_TRUE(samples_.isValid());
    const QString defaults = working_.filePath(QStringLiteral("standard.QDF"));
    ASSERT_TRUE(QFile::remove(defaults));
    ASSERT_TRUE(QFile::copy(ShippedDefaults(), defaults));
    for (const char* name : kSamples)
      ASSERT_TRUE(QFile::copy(QDir(ExamplesFolder()).filePath(QLatin1String(name)), Sample(name)));
    EngineerAllowsTheLoad();
    Ui().ClearRecord();
  }

  QString Sample(const char* name) const { return samples_.filePath(QLatin1String(name)); }
  static QString ImageName(const char* sample) {
    return QFileInfo(QLatin1String(sample)).completeBaseName() + ".QBN";
  }
  static bool ErrorsWindowShown() { return g_pErrorsWindow && g_pErrorsWindow->isVisible(); }

  // Compile > All on the open sample; the translation's error text stays for the caller.
  void CompileAll() {
    Ui().ClearRecord();
    Ui().AnswerNext(kAskOptimise, kAnswerNo);
    Run(CommandId::kCompileAll);
  }

  QTemporaryDir samples_;
};

// An engineer who opens a sample, looks at every screen in turn without
// typing anything and saves it finds the file as it was: each screen stores
// back what the sample holds, so nothing but the history of the edit and the
// checksum differs, and no new issue of the configuration is raised.
TEST_F(SampleFirstStepsTest, EachSampleWalkedWithNextAndSavedHoldsWhatItHeld) {
  for (const char* name : kSamples) {
    SCOPED_TRACE(name);
    const QByteArray before = ReadFile(Sample(name));
    Open(Sample(name));
    ASSERT_EQ(frame_->FrameMode(), 1);
    CDScreenNav* nav = CDScreenNav::GetPointer();
    ASSERT_NE(nav, nullptr);
    const std::uint16_t first = nav->GetCurrentScreen();
    const int answerIssue = CDConfigGeneral::GetPointer()->GetAnswerFileIssue();
    int walked = 0;
    for (; walked < CDScreenNav::GetEntryCount(); ++walked) {
      const std::uint16_t here = nav->GetCurrentScreen();
      if (nav->GetNextScreen(true) == here) break;
      Run(CommandId::kNextScreen);
      ASSERT_FALSE(ErrorsWindowShown()) << here << ":\n" << g_pErrorsWindow->Text().toStdString();
      ASSERT_NE(nav->GetCurrentScreen(), here);
    }
    EXPECT_GE(walked, 15);
    // Back where the sample opens, as the engineer found it.
    g_pEditMode->GotoScreen(first);
    ASSERT_EQ(nav->GetCurrentScreen(), first);
    Ui().ClearRecord();
    ASSERT_EQ(commands_->OnFileSave(), 1);
    EXPECT_TRUE(Ui().Messages().empty()) << Ui().Messages().front().text.toStdString();
    EXPECT_EQ(CDConfigGeneral::GetPointer()->GetAnswerFileIssue(), answerIssue);
    commands_->OnFileEditClose();
    ASSERT_EQ(frame_->FrameMode(), 0);
    const QByteArray after = ReadFile(Sample(name));
    EXPECT_EQ(HeldLines(after).join(u'\n').toStdString(), HeldLines(before).join(u'\n').toStdString());
  }
}

// The records the samples' build needs, with the values they must hold.
TEST_F(SampleFirstStepsTest, TheShippedDefaultsFileReadsCleanlyAndHoldsTheRecordsTheBuildNeeds) {
  CTTranslate::ClearReportTexts();
  CTDefaults::DeleteInstance();
  const CTDefaults& defaults = *CTDefaults::GetInstance();
  EXPECT_EQ(CTTranslate::GetErrorText(), QString());
  struct Record {
    unsigned item;
    WordArray words;
  };
  const Record records[] = {
      // The input base, then the UTC bases: I/O lines with a free-standing
      // OTU or none, control words at 163 with an integral OTU or serial UTC.
      {570, {12, 12, 163, 163}},
      {571, {12, 12, 163, 163}},
      {572, {12, 12, 163, 163}},
      {717, {0, 0}},
      {722, {12}},
      {564, {12}},
      {566, {12}},
      {698, {12}},
      {700, {12}},
      {702, {142}},
      {776, {65, 260, 40}},
      {782, {150}},
      {865, {12}},
  };
  for (const Record& record : records) {
    WordArray words;
    EXPECT_TRUE(defaults.GetDefaultWords(record.item, words)) << record.item;
    EXPECT_EQ(words, record.words) << record.item;
  }
  for (const auto& [item, size] : {std::pair{346u, 4u}, {574u, 10u}, {712u, 60u}}) {
    ByteArray bytes;
    EXPECT_TRUE(defaults.GetDefaultBytes(item, bytes)) << item;
    EXPECT_EQ(bytes, ByteArray(size, 0)) << item;
  }
  UIntArray fixed;
  EXPECT_TRUE(CTDefaults::GetInstance()->GetNextFixedRecord(fixed));  // no fixed data
  CTDefaults::DeleteInstance();
  EXPECT_EQ(CTTranslate::GetErrorText(), QString());
}

TEST_F(SampleFirstStepsTest, EachSampleWalkedWithNextStopsOnNoScreenWithErrors) {
  for (const char* name : kSamples) {
    SCOPED_TRACE(name);
    Open(Sample(name));
    ASSERT_EQ(frame_->FrameMode(), 1);
    CDScreenNav* nav = CDScreenNav::GetPointer();
    ASSERT_NE(nav, nullptr);
    QStringList walked;
    Ui().ClearRecord();
    for (int step = 0; step < CDScreenNav::GetEntryCount(); ++step) {
      const std::uint16_t here = nav->GetCurrentScreen();
      walked << nav->GetEntry(nav->GetScreenIndex(here)).title;
      const std::uint16_t next = nav->GetNextScreen(true);
      if (next == here) break;
      Run(CommandId::kNextScreen);
      ASSERT_FALSE(ErrorsWindowShown()) << walked.last().toStdString() << ":\n"
                                        << g_pErrorsWindow->Text().toStdString();
      // Nor a warning: every facility a screen asks for is there.
      for (const MessageRequest& message : Ui().Messages())
        ADD_FAILURE() << walked.last().toStdString() << " shows message " << message.stringId << ": "
                      << message.text.toStdString();
      Ui().ClearRecord();
      ASSERT_EQ(nav->GetCurrentScreen(), next) << walked.last().toStdString();
    }
    // The last screen passes its checks too.
    EXPECT_TRUE(view_->ValidateForm()) << walked.last().toStdString();
    EXPECT_FALSE(ErrorsWindowShown());
    EXPECT_GE(walked.size(), 15) << walked.join(QStringLiteral(", ")).toStdString();
    commands_->OnFileEditClose();
  }
}

// The lines of a configuration file but for those an edit always changes:
// the issue history (its records and the edit issue) and the checksum.
QStringList AllButHistoryAndChecksum(const QString& path) {
  QStringList kept;
  bool inHistory = false;
  for (QString line : QString::fromUtf8(ReadFile(path)).split(QStringLiteral("\r\n"))) {
    line.remove(QChar(0xFEFF));
    if (line == QStringLiteral("[NameReason]")) inHistory = true;
    const bool history = inHistory || line.startsWith(QStringLiteral("EDIT Issue:"));
    if (inHistory && line == QStringLiteral("**EOO")) inHistory = false;
    if (!history && !line.startsWith(QStringLiteral("Crc:"))) kept << line;
  }
  return kept;
}

// What a screen stores is what the sample holds: visiting each screen and
// saving changes nothing the engineer did not type, and raises no issue.
TEST_F(SampleFirstStepsTest, EachSampleVisitedScreenByScreenThenSavedIsUnchangedButItsHistory) {
  for (const char* name : kSamples) {
    SCOPED_TRACE(name);
    Open(Sample(name));
    ASSERT_EQ(frame_->FrameMode(), 1);
    CDScreenNav* nav = CDScreenNav::GetPointer();
    ASSERT_NE(nav, nullptr);
    const std::uint16_t start = nav->GetCurrentScreen();
    QStringList visited;
    for (int index = 0; index < CDScreenNav::GetEntryCount(); ++index) {
      const CDBaseScreenNav::SCREEN_ENTRY& entry = nav->GetEntry(index);
      if (!entry.enabled || !entry.available || entry.screenId > CDBaseScreenNav::kLastScreenId) continue;
      g_pEditMode->GotoScreen(entry.screenId);
      ASSERT_EQ(nav->GetCurrentScreen(), entry.screenId) << entry.title.toStdString();
      visited << entry.title;
    }
    g_pEditMode->GotoScreen(start);
    ASSERT_EQ(nav->GetCurrentScreen(), start);
    EXPECT_GE(visited.size(), 15);
    Ui().ClearRecord();
    Run(CommandId::kFileSave);
    EXPECT_EQ(Shown(), std::vector<int>{});
    const QStringList saved = AllButHistoryAndChecksum(Sample(name));
    const QStringList sample = AllButHistoryAndChecksum(QDir(ExamplesFolder()).filePath(QLatin1String(name)));
    EXPECT_EQ(saved.size(), sample.size());
    for (qsizetype i = 0; i < std::min(saved.size(), sample.size()); ++i)
      if (saved[i] != sample[i]) {
        ADD_FAILURE() << "line " << i << ": sample " << sample[i].toStdString() << ", saved "
                      << saved[i].toStdString();
      }
    commands_->OnFileEditClose();
  }
}

TEST_F(SampleFirstStepsTest, EachSampleBuildsWithCompileAllAndLoadsIntoAController) {
  for (const char* name : kSamples) {
    SCOPED_TRACE(name);
    const QString image = DataFile(ImageName(name));
    Open(Sample(name));
    ASSERT_EQ(frame_->FrameMode(), 1);
    CompileAll();
    // Neither errors nor warnings: the build is done at once.
    EXPECT_EQ(CTTranslate::GetErrorText(), QString()) << CTTranslate::GetErrorText().toStdString();
    EXPECT_EQ(CTTranslate::GetWarningText(), QString()) << CTTranslate::GetWarningText().toStdString();
    EXPECT_EQ(Shown(), (std::vector<int>{kAskOptimise, kBuildAllDone}));
    ASSERT_TRUE(QFile::exists(image));
    commands_->OnFileEditClose();
    ASSERT_EQ(frame_->FrameMode(), 0);

    // Program > PROM offers the image in its file chooser.
    Ui().ClearRecord();
    Ui().ChooseNextFiles({});
    Run(CommandId::kProgramProm);
    ASSERT_EQ(Ui().FileDialogs().size(), 1u);
    EXPECT_TRUE(Offered(Ui().FileDialogs().front()).contains(ImageName(name)))
        << Ui().FileDialogs().front().filter.toStdString();

    // Controller > Send Configuration loads exactly the image's bytes.
    Ui().ClearRecord();
    Ui().AnswerNext(kOtherEmForDownload, kAnswerYes);
    Ui().AnswerNext(kSentAskUse, kAnswerYes);
    RunOn(CommandId::kControllerSend, image);
    EXPECT_TRUE(Ui().WasShown(kSendSucceeded));
    EXPECT_EQ(simulator_.LoadedFile(), ReadFile(image));
    EXPECT_EQ(frame_->FrameMode(), 0);
  }
}

// The four-arm junction's crossing as a UK engineer sets up a Puffin: both
// crossing phases show the near-side red and green man with the clearance
// the on-crossing detectors extend, each has a push button and a kerbside
// detector on either kerb and an on-crossing detector, every one an input
// line, and the crossing times lie inside their handset ranges.
TEST_F(FileCommandsTest, TheFourArmSamplesCrossingPhasesArePuffinPhasesWithTheirDetectorsAndPushButtons) {
  ASSERT_EQ(document_.Load(Junction()), 0);
  EXPECT_NE(CDSiteData::GetPointer()->GetPuffinToucanReqd(), 0);
  const CDInputsOutputs& io = *CDInputsOutputs::GetPointer();
  const auto inputLine = [&io](const QString& name) {
    const CDInOut* line = io.FindIOLine(name);
    return line != nullptr && line->GetType() == 'I';
  };
  const CDPhaseCom& ranges = *CDPhaseCom::GetPointer();
  for (int p : {4, 5}) {
    SCOPED_TRACE(p);
    const CDPhase& phase = *CDPhases::GetPhase(p);
    EXPECT_TRUE(phase.GetTypeDesc().startsWith(QStringLiteral("Puffin crossing")))
        << phase.GetTypeDesc().toStdString();
    const CDLampSequence* sequence = CDLampSequence::GetSequence(phase.GetTypeNo());
    ASSERT_NE(sequence, nullptr);
    EXPECT_NE(sequence->IsPedestrian(), 0) << "type " << int{phase.GetTypeNo()};
    EXPECT_EQ(sequence->IsPelPedestrian(), 0);
    // The clearance after the green man runs until the crossing is clear, at most CMX.
    EXPECT_TRUE(sequence->GetActions(CDLampSequence::kNormTNROW).contains(QStringLiteral("CMX")));
    int pushButtons = 0, kerbside = 0, onCrossing = 0;
    for (std::uint8_t k = 0; k < 4; ++k) {
      for (const auto& [name, count] : {std::pair{phase.GetVADemInput(k), &pushButtons},
                                        {phase.GetKerbsideInput(k), &kerbside},
                                        {phase.GetOnCrossInput(k), &onCrossing}}) {
        if (name.isEmpty()) continue;
        EXPECT_TRUE(inputLine(name)) << name.toStdString();
        ++*count;
      }
    }
    EXPECT_EQ(pushButtons, 2);
    EXPECT_EQ(kerbside, 2);
    EXPECT_GE(onCrossing, 1);
    EXPECT_GT(phase.GetCMXTime(), 0);
    EXPECT_GE(phase.GetCMXTime(), ranges.GetMinCMX());
    EXPECT_LE(phase.GetCMXTime(), ranges.GetMaxCMX());
    EXPECT_GE(phase.GetCRDTime(), ranges.GetMinCRD());
    EXPECT_LE(phase.GetCRDTime(), ranges.GetMaxCRD());
    for (std::uint8_t cdy : {phase.GetCDY0Time(), phase.GetCDY1Time()}) {
      EXPECT_GE(cdy, ranges.GetMinCDY0());
      EXPECT_LE(cdy, ranges.GetMaxCDY0());
    }
  }
}

// Each sample is a site of its own: its own PROM number and EM number.
TEST_F(FileCommandsTest, EachSampleHasAPromNumberOfItsOwn) {
  QSet<std::uint16_t> promNumbers;
  QSet<QString> emNumbers;
  for (const ExampleConfiguration& example : ExampleConfigurations()) {
    ASSERT_EQ(document_.Load(QDir(ExamplesFolder()).filePath(QString::fromLatin1(example.fileName))), 0);
    const CDConfigGeneral& general = *CDConfigGeneral::GetPointer();
    EXPECT_NE(general.GetPromNum(), 0) << example.fileName;
    promNumbers.insert(general.GetPromNum());
    emNumbers.insert(general.GetEM());
    document_.CloseSource();
  }
  EXPECT_EQ(promNumbers.size(), qsizetype(ExampleConfigurations().size()));
  EXPECT_EQ(emNumbers.size(), qsizetype(ExampleConfigurations().size()));
}

// A stand-alone Pelican crossing as a UK engineer sets one up.
TEST_F(FileCommandsTest, ThePelicanSampleIsAStandAlonePelicanCrossingWithAPushButton) {
  ASSERT_EQ(document_.Load(PathOf(QStringLiteral("PelicanCrossing.QSD"))), 0);
  enum { kVehicles, kPedestrians };
  EXPECT_TRUE(CDLampSequence::GetSequence(CDPhases::GetPhase(kVehicles)->GetTypeNo())->IsPelVehicle());
  EXPECT_TRUE(CDLampSequence::GetSequence(CDPhases::GetPhase(kPedestrians)->GetTypeNo())->IsPelPedestrian());
  const CDOppConPhases& matrix = *CDOppConPhases::GetPointer();
  EXPECT_TRUE(matrix.IsConflicting(kVehicles, kPedestrians));
  EXPECT_TRUE(matrix.IsConflicting(kPedestrians, kVehicles));
  // Both intergreens are set: 0, the crossing's timings part the phases.
  EXPECT_EQ(CDInterGreens::GetPointer()->GetAt(kVehicles, kPedestrians), 0);
  EXPECT_EQ(CDInterGreens::GetPointer()->GetAt(kPedestrians, kVehicles), 0);
  const CDStream& stream = *CDStreams::GetStream(0);
  EXPECT_NE(stream.GetStandalonePedestrian(), 0);
  EXPECT_EQ(stream.GetPelicanMode(), 1);
  const CDPhaseCom& ranges = *CDPhaseCom::GetPointer();
  for (std::uint8_t n = 0; n < 4; ++n) {
    EXPECT_GE(stream.GetPedITTime(n), ranges.GetPitRangeMin(n)) << int{n};
    EXPECT_LE(stream.GetPedITTime(n), ranges.GetPitRangeMax(n)) << int{n};
  }
  EXPECT_GT(stream.GetPedITTime(1), 0);  // flashing amber with flashing green man
  // The push button demands the pedestrian phase from an input line.
  const QString pushButton = CDPhases::GetPhase(kPedestrians)->GetVADemInput(0);
  ASSERT_FALSE(pushButton.isEmpty());
  const CDInOut* line = CDInputsOutputs::GetPointer()->FindIOLine(pushButton);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->GetType(), 'I');
}
