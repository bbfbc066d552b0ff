// A configuration file that the program did not save as it stands (its
// checksum does not match) builds as any other once the engineer continues
// with it: every build has the screens judge what it holds, so nothing waits
// for a visit. A file of a later version, or one whose changed checksum comes
// with sections this version does not read, still has every screen it offers
// to be visited. What the screens refuse of a configuration, whichever screen
// it opens at, is an error line of the build in the screen's words.
#include <QRegularExpression>
#include <functional>
#include <set>
#include <utility>

#include "BuildCommandsTestSupport.h"
#include "datamodel/ConfigGeneral.h"
#include "datamodel/ScreenNav.h"
#include "datamodel/SiteData.h"
#include "datamodel/Stage.h"
#include "datamodel/Stages.h"
#include "facilities/InOut.h"
#include "facilities/InputsOutputs.h"
#include "facilities/ManualMode.h"
#include "facilities/SpecialDays.h"
#include "facilities/SpecialWeeks.h"
#include "forms/framework/TextForm.h"
#include "support/ConfigurationChecksum.h"
#include "support/StandInUiServices.h"
#include "translation/Translate.h"

namespace {

constexpr int kLoadSuspect = 40270;     // "Configuration data load suspect.\n\nContinue anyway?"
constexpr int kLaterVersion = 40568;    // "This File has been produced on a later version of Jyx ..."
constexpr int kUnreadSections = 91101;  // the sections no object of the program reads
constexpr int kAllocationNotSavedAll = 40516;
constexpr int kTranslateFailedEdit = 40466;
constexpr int kTranslateFailedView = 40467;
constexpr int kTranslateWarningsEdit = 40514;
constexpr int kTranslateWarningsOpen = 40512;
constexpr int kBuildAllDone = 40517;
constexpr int kBuildAllFailed = 40518;
constexpr int kSaveBeforeClosing = 91201;

// The scripted services, with the questions of a load and a build answered
// as an engineer who wants the image does, and every question a screen asks
// on the way answered No (the screen left as it stands).
class EngineerAnswers : public StandInUiServices {
 public:
  int ShowMessage(const MessageRequest& request) override {
    Ui().ShowMessage(MessageRequest{request.stringId, request.text, MessageButtons::Ok, request.icon,
                                    request.caption, 0, request.developer});
    shown.push_back(request.stringId);
    if (!request.IsQuestion()) return kAnswerOk;
    switch (request.stringId) {
      case kLoadSuspect:
      case kLaterVersion: return kAnswerOk;
      case kAllocationNotSavedAll: return kAnswerYes;
      default: return kAnswerNo;
    }
  }

  bool Shown(int id) const { return std::find(shown.begin(), shown.end(), id) != shown.end(); }
  std::vector<int> shown;
};

// The screens the open configuration offers, each with why it is to be
// visited again (0: visited, or no reason).
std::vector<std::pair<std::uint16_t, int>> OfferedReasons() {
  std::vector<std::pair<std::uint16_t, int>> reasons;
  const CDScreenNav* nav = CDScreenNav::GetPointer();
  if (!nav) return reasons;
  for (int i = 0; i < CDScreenNav::GetEntryCount(); ++i) {
    const auto& entry = nav->GetEntry(i);
    if (entry.enabled && entry.available)
      reasons.emplace_back(entry.screenId, nav->GetNotVisitedReason(entry.screenId));
  }
  return reasons;
}

// The stored checksum changed as a text editor would leave it: the values as
// saved, the checksum no longer theirs.
void BreakChecksum(const QString& path) {
  QByteArray text = ReadFile(path);
  static const QRegularExpression line(QStringLiteral("Crc:(\\d+),(\\d+)"));
  const QRegularExpressionMatch match = line.match(QString::fromLatin1(text));
  ASSERT_TRUE(match.hasMatch());
  const int crc = (match.captured(1).toInt() + 1) % 256;
  text.replace(match.captured(0).toLatin1(),
               QByteArray("Crc:") + QByteArray::number(crc) + ',' + QByteArray::number(255 - crc));
  WriteFile(path, text);
}

void SetCompatibility(const QString& path, int number) {
  QByteArray text = ReadFile(path);
  static const QRegularExpression line(QStringLiteral("CompatibilityNo:\\d+"));
  const QRegularExpressionMatch match = line.match(QString::fromLatin1(text));
  ASSERT_TRUE(match.hasMatch());
  text.replace(match.captured(0).toLatin1(), QByteArray("CompatibilityNo:") + QByteArray::number(number));
  WriteFile(path, text);
}

// The file as an earlier version saved it with a screen still to be
// visited: its "Screen:" line says so with no reason after it, and its
// checksum counts the flag (a byte counts its value and 1) as that version
// did, worked out here by hand.
void MarkScreenAsAnEarlierVersionDid(const QString& path, int screenId) {
  QByteArray text = ReadFile(path);
  const QRegularExpression line(QStringLiteral("Screen:(\\d+),(\\d+),0,%1\r?\n").arg(screenId));
  const QRegularExpressionMatch screen = line.match(QString::fromLatin1(text));
  ASSERT_TRUE(screen.hasMatch());
  text.replace(screen.captured(0).toLatin1(),
               QStringLiteral("Screen:%1,%2,1,%3")
                       .arg(screen.captured(1), screen.captured(2))
                       .arg(screenId)
                       .toLatin1() +
                   (screen.captured(0).endsWith(QStringLiteral("\r\n")) ? "\r\n" : "\n"));
  static const QRegularExpression crcLine(QStringLiteral("Crc:(\\d+),(\\d+)"));
  const QRegularExpressionMatch match = crcLine.match(QString::fromLatin1(text));
  ASSERT_TRUE(match.hasMatch());
  const int crc = (match.captured(1).toInt() + 1) % 256;
  text.replace(match.captured(0).toLatin1(),
               QByteArray("Crc:") + QByteArray::number(crc) + ',' + QByteArray::number(255 - crc));
  WriteFile(path, text);
}

void AddUnreadSection(const QString& path) {
  QByteArray text = ReadFile(path);
  text.insert(text.indexOf("[ConfigCrc]"), "[Tram Priority Levels]\r\nLevel:3\r\n**EOO\r\n");
  WriteFile(path, text);
}

// The image's item records (after its length and checksum) but those of the
// compressed source and its CRC, which carry the file's every byte, its
// reports included.
QByteArray ItemsButSource(const QByteArray& image) {
  constexpr int kSourceItem = 836;
  constexpr int kSourceCrcItem = 837;
  const auto word = [&image](qsizetype at) {
    return int(std::uint8_t(image[at])) | int(std::uint8_t(image[at + 1])) << 8;
  };
  QByteArray items;
  for (qsizetype at = 8; at + 6 <= image.size();) {
    const int id = word(at);
    const qsizetype end = at + 6 + word(at + 4);
    if (id != kSourceItem && id != kSourceCrcItem) items += image.mid(at, end - at);
    at = end;
  }
  return items;
}

}  // namespace

class ChangedOutsideTest : public BuildCommandsTest {
 protected:
  QString Sample(const QString& fileName) const { return QDir(ExamplesFolder()).filePath(fileName); }
  // A copy of a file in the data folder, where its image lands.
  QString CopyToData(const QString& from, const QString& name) {
    const QString copy = DataFile(name + QStringLiteral(".QSD"));
    QFile::remove(copy);
    EXPECT_TRUE(QFile::copy(from, copy));
    QFile(copy).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return copy;
  }
  // Compile > All of a chosen file, as an engineer who wants the image
  // answers it; the image's bytes, empty when it made none.
  QByteArray CompileAllChosen(const QString& path, bool* done = nullptr) {
    EngineerAnswers answers;
    CTTranslate::ClearReportTexts();
    Ui().ChooseNextFiles({path});
    EXPECT_TRUE(frame_->RunCommandId(CommandId::kCompileAll));
    if (done) *done = answers.Shown(kBuildAllDone);
    return ReadFile(DataFile(QFileInfo(path).completeBaseName() + QStringLiteral(".QBN")));
  }
  // File > Open, the load's questions answered OK.
  void OpenContinuing(const QString& path) {
    EngineerAnswers answers;
    Ui().ChooseNextFiles({path});
    GiveNameAndReason();
    ASSERT_TRUE(frame_->RunCommandId(CommandId::kFileOpen));
    ASSERT_EQ(frame_->FrameMode(), 1);
  }
  // Every screen offered, visited with Next and left, as the engineer checks
  // them; false when a screen refused to be left.
  bool VisitEveryScreen() {
    EngineerAnswers answers;
    CDScreenNav* nav = CDScreenNav::GetPointer();
    // From the first screen offered, whichever screen the file was left on.
    for (int step = 0; step < CDScreenNav::GetEntryCount(); ++step) {
      const std::uint16_t here = nav->GetCurrentScreen();
      if (nav->GetPrevScreen(true) == here) break;
      EXPECT_TRUE(frame_->RunCommandId(CommandId::kPreviousScreen));
      if (nav->GetCurrentScreen() == here) return false;
    }
    for (int step = 0; step < CDScreenNav::GetEntryCount(); ++step) {
      const std::uint16_t here = nav->GetCurrentScreen();
      if (nav->GetNextScreen(true) == here) break;
      EXPECT_TRUE(frame_->RunCommandId(CommandId::kNextScreen));
      if (nav->GetCurrentScreen() == here) return false;
    }
    // The last screen is left too.
    const std::uint16_t last = nav->GetCurrentScreen();
    if (nav->GetPrevScreen(true) != last) {
      EXPECT_TRUE(frame_->RunCommandId(CommandId::kPreviousScreen));
      if (nav->GetCurrentScreen() == last) return false;
    }
    return view_->ValidateForm();
  }
  // File > Open, every screen visited and left, File > Save and Close: no
  // screen refused and none is still to be visited.
  void EditEveryScreenAndSave(const QString& path) {
    OpenContinuing(path);
    ASSERT_TRUE(VisitEveryScreen());
    for (const auto& [screen, reason] : OfferedReasons()) EXPECT_EQ(reason, 0) << screen;
    EngineerAnswers answers;
    ASSERT_EQ(view_->Save(QString()), 0);
    commands_->OnFileEditClose();
  }
};

// The samples, saved by the program, build; a copy changed in a text editor
// (one valid value, its checksum no longer the file's) asks the load's
// question, has no screen to visit, and Compile > All builds it at once, the
// image holding the change and otherwise the sample's items.
TEST_F(ChangedOutsideTest, AHandEditedSampleBuildsAtOnceAndItsImageHoldsTheChange) {
  struct Case {
    const char* fileName;
    const char* from;  // a line of the sample's phase A
    const char* to;    // the same line with one valid value changed
  };
  const Case cases[] = {{"FourArmJunction.QSD", "MinGreen:7", "MinGreen:9"},
                        {"PelicanCrossing.QSD", "MinGreen:20", "MinGreen:22"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fileName);
    const QString own = CopyToData(Sample(QString::fromLatin1(c.fileName)), QStringLiteral("Own"));
    bool done = false;
    const QByteArray image = CompileAllChosen(own, &done);
    EXPECT_TRUE(done) << CTTranslate::GetErrorText().toStdString();
    ASSERT_FALSE(image.isEmpty());

    const QString edited = CopyToData(Sample(QString::fromLatin1(c.fileName)), QStringLiteral("Own"));
    QByteArray text = ReadFile(edited);
    const qsizetype at = text.indexOf(QByteArray(c.from) + '\r');
    ASSERT_GE(at, 0);
    text.replace(at, qstrlen(c.from), c.to);
    WriteFile(edited, text);
    QFile::remove(DataFile(QStringLiteral("Own.QBN")));
    {
      EngineerAnswers answers;
      ASSERT_EQ(view_->LoadSource(edited, false), CJyxView::kLoaded);
      EXPECT_TRUE(answers.Shown(kLoadSuspect));
      for (const auto& [screen, reason] : OfferedReasons()) EXPECT_EQ(reason, 0) << screen;
      EXPECT_TRUE(CDScreenNav::GetPointer()->GetNotVisitedReport().isEmpty());
      view_->CloseSource();
    }
    const QByteArray changed = CompileAllChosen(edited, &done);
    EXPECT_TRUE(done) << CTTranslate::GetErrorText().toStdString();
    ASSERT_FALSE(changed.isEmpty());
    EXPECT_FALSE(ItemsButSource(changed) == ItemsButSource(image)) << "the image holds the change";
    // Only the items of the phase's minimum green differ.
    EXPECT_EQ(ItemsButSource(changed).size(), ItemsButSource(image).size());
  }
}

// Why the screens are asked for follows what the load found; a file the
// program saved (with sections it keeps unread) or converted is not affected.
TEST_F(ChangedOutsideTest, TheReasonNamesTheCaseAndFilesTheProgramSavedOrConvertedAreNotAffected) {
  struct Case {
    const char* what;
    std::function<void(const QString&)> change;
    int question;  // 0: none
    int reason;    // 0: no screen asked for
  };
  const Case cases[] = {
      {"saved by the program", [](const QString&) {}, 0, 0},
      {"its checksum changed", BreakChecksum, kLoadSuspect, 0},
      {"a later version",
       [](const QString& path) {
         SetCompatibility(path, 15);
         BreakChecksum(path);
       },
       kLaterVersion, CDScreenNav::kReasonLaterVersion},
      {"a later version whose checksum matches",
       [](const QString& path) {
         SetCompatibility(path, 15);
         ASSERT_GE(SetCorrectChecksum(path), 0);
       },
       0, CDScreenNav::kReasonLaterVersion},
      {"a section this version does not read",
       [](const QString& path) {
         AddUnreadSection(path);
         BreakChecksum(path);
       },
       kLoadSuspect, CDScreenNav::kReasonUnreadSections},
      {"a section kept unread, saved by the program",
       [](const QString& path) {
         AddUnreadSection(path);
         ASSERT_GE(SetCorrectChecksum(path), 0);
       },
       0, 0},
      {"an old file the load converts",
       [](const QString& path) {
         SetCompatibility(path, 3);
         ASSERT_GE(SetCorrectChecksum(path), 0);
       },
       0, 0},
      {"saved by an earlier version with a screen still to be visited",
       [](const QString& path) { MarkScreenAsAnEarlierVersionDid(path, 3); }, 0, 0},
      {"its line ends made LF alone",
       [](const QString& path) {
         QByteArray text = ReadFile(path);
         text.replace("\r\n", "\n");
         WriteFile(path, text);
       },
       0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QString path = CopyToData(Sample(QStringLiteral("FourArmJunction.QSD")), QStringLiteral("Case"));
    c.change(path);
    EngineerAnswers answers;
    ASSERT_EQ(view_->LoadSource(path, false), CJyxView::kLoaded);
    EXPECT_EQ(answers.Shown(kLoadSuspect), c.question == kLoadSuspect);
    EXPECT_EQ(answers.Shown(kLaterVersion), c.question == kLaterVersion);
    const auto reasons = OfferedReasons();
    ASSERT_FALSE(reasons.empty());
    for (const auto& [screen, reason] : reasons) EXPECT_EQ(reason, c.reason) << screen;
    view_->CloseSource();
  }
}

// What a screen refuses, held by a configuration that loads clean (saved by
// an earlier version that took it): Compile > All gives the screen's message
// naming the switch, entry, line, stage or mode, and no image.
TEST_F(ChangedOutsideTest, WhatTheScreensRefuseIsAnErrorLineOfTheBuildInTheirWords) {
  struct Case {
    const char* what;
    std::function<void()> adjust;
    const char* line;
  };
  const Case cases[] = {
      {"a switch for Dim Override and Remote Reconnect",
       [] {
         CDManualMode* panel = CDManualMode::GetInstance();
         panel->m_dimOverrideSws.at(0) = 1;
         panel->m_remoteReconnectSws.at(0) = 1;
       },
       "General button SW1 cannot be used for Dim Override and Remote Reconnect."},
      {"a special day on 31/02/2027",
       [] {
         CDSiteData::GetInstance()->SetMTCReqd(1);
         CDSiteData::GetInstance()->SetHolidayClockReqd(1);
         CDSpecialDays* days = CDSpecialDays::GetInstance();
         ASSERT_EQ(days->SetDate(3, QStringLiteral("31/02/2027")), 0);
         ASSERT_EQ(days->SetDayType(3, 1), 0);
       },
       "Entry number 3 - Invalid Date specified"},
      {"a special day with day type 150",
       [] {
         CDSiteData::GetInstance()->SetMTCReqd(1);
         CDSiteData::GetInstance()->SetHolidayClockReqd(1);
         CDSpecialDays* days = CDSpecialDays::GetInstance();
         ASSERT_EQ(days->SetDate(0, QStringLiteral("25/12/2027")), 0);
         ASSERT_EQ(days->SetDayType(0, 150), 0);
       },
       "Entry number 0 -  Day Type codes must be in the range 0 - 99"},
      {"a holiday period ending before it starts",
       [] {
         CDSiteData::GetInstance()->SetMTCReqd(1);
         CDSiteData::GetInstance()->SetHolidayClockReqd(1);
         CDSpecialWeeks* weeks = CDSpecialWeeks::GetInstance();
         ASSERT_EQ(weeks->SetDate(2, QStringLiteral("10/08/2027")), 0);
         ASSERT_EQ(weeks->SetDate2(2, QStringLiteral("01/08/2027")), 0);
       },
       "Entry number 2 - End date is before Start date"},
      {"a holiday period in 2070",
       [] {
         CDSiteData::GetInstance()->SetMTCReqd(1);
         CDSiteData::GetInstance()->SetHolidayClockReqd(1);
         CDSpecialWeeks* weeks = CDSpecialWeeks::GetInstance();
         ASSERT_EQ(weeks->SetDate(0, QStringLiteral("01/08/2070")), 0);
         ASSERT_EQ(weeks->SetDate2(0, QStringLiteral("10/08/2070")), 0);
       },
       "Entry number 0 - Dates with Years before 1999  or after 2069 are considered invalid"},
      {"a monitored line in no fault monitoring group",
       [] {
         CDInputsOutputs* io = CDInputsOutputs::GetInstance();
         for (int i = 0; i < io->GetNumIOLines(); ++i)
           if (CDInOut* line = io->GetIOLine(i); line && !line->GetName().isEmpty()) {
             line->SetDFM('Y');
             line->SetDFMGroup(255);
             return;
           }
         FAIL() << "no named line";
       },
       "You must specify a DFM Group for bit"},
      {"a Phases In Stage entry of 2", [] { ASSERT_EQ(CDStages::GetStage(1)->SetPhase(1, 2), 0); },
       "Stage 1, phase B: the configuration file holds 2, which neither puts the phase in the stage (1) nor "
       "leaves "
       "it out (0)."},
      {"a mode that is on with no priority level",
       [] {
         CDSiteData::GetInstance()->SetPTReqd(1);
         CDSiteData::GetInstance()->SetPTPriorityLevel(0);
       },
       "Priority for Part Time facility not set."},
  };
  int row = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The sample, changed through the data objects and saved by the program.
    const QString path =
        CopyToData(Sample(QStringLiteral("FourArmJunction.QSD")), QStringLiteral("Refused%1").arg(row++));
    {
      CJyxDoc& document = document_;
      ASSERT_EQ(document.Load(path), 0);
      c.adjust();
      if (::testing::Test::HasFatalFailure()) return;
      CDSiteData::GetInstance()->UpdateScreenNav();
      CDScreenNav* nav = CDScreenNav::GetInstance();
      for (int i = 0; i < CDScreenNav::GetEntryCount(); ++i) nav->SetScreenVisited(nav->GetEntry(i).screenId);
      ASSERT_EQ(document.SaveAs(path), 0);
      document.CloseSource();
    }
    {
      EngineerAnswers answers;
      ASSERT_EQ(view_->LoadSource(path, false), CJyxView::kLoaded);
      EXPECT_FALSE(answers.Shown(kLoadSuspect));
      view_->CloseSource();
    }
    bool done = true;
    EXPECT_TRUE(CompileAllChosen(path, &done).isEmpty());
    EXPECT_FALSE(done);
    EXPECT_TRUE(CTTranslate::GetErrorText().contains(QString::fromUtf8(c.line)))
        << CTTranslate::GetErrorText().toStdString();
  }
}

// A file an earlier version saved while its screens were marked for a
// changed checksum loads with the marks dropped: its checksum, which counts
// them, matches, nothing is unread, and no screen is to be visited.
TEST_F(ChangedOutsideTest, MarksOfAChangedChecksumSavedByAnEarlierVersionAreDroppedOnLoad) {
  const QString path = CopyToData(Sample(QStringLiteral("FourArmJunction.QSD")), QStringLiteral("Marked"));
  {
    EngineerAnswers answers;
    ASSERT_EQ(view_->LoadSource(path, false), CJyxView::kLoaded);
    CDScreenNav::GetPointer()->SetAllOfferedNotVisited(CDScreenNav::kReasonChangedOutside);
    ASSERT_EQ(view_->SaveSource(QString()), 0);
    view_->CloseSource();
  }
  ASSERT_TRUE(ReadFile(path).contains(",93300"));
  EngineerAnswers answers;
  ASSERT_EQ(view_->LoadSource(path, false), CJyxView::kLoaded);
  EXPECT_FALSE(answers.Shown(kLoadSuspect));
  EXPECT_TRUE(document_.UnreadLines().empty());
  for (const auto& [screen, reason] : OfferedReasons()) EXPECT_EQ(reason, 0) << screen;
  EXPECT_TRUE(CDScreenNav::GetPointer()->GetNotVisitedReport().isEmpty());
  view_->CloseSource();
}

// A Pelko configuration's package, made by a build of a file the program
// saved, opens with no question and no screen asked for.
TEST_F(ChangedOutsideTest, APackageTheProgramMadeOpensWithNoScreenAskedFor) {
  const QString own = CopyToData(Sample(QStringLiteral("PelicanCrossing.QSD")), QStringLiteral("Packed"));
  {
    EngineerAnswers answers;
    ASSERT_EQ(view_->LoadSource(own, false), CJyxView::kLoaded);
    CDConfigGeneral::GetPointer()->SetConHardware(QStringLiteral("Pelko"));
    ASSERT_EQ(view_->StartCompile(QStringLiteral("Packed"), true), 0);
    view_->DeletePromDoc();
    view_->CloseSource();
  }
  const QString package = DataFile(QStringLiteral("Packed.QZP"));
  ASSERT_TRUE(QFile::exists(package));
  EngineerAnswers answers;
  ASSERT_EQ(view_->LoadSource(package, false), CJyxView::kLoaded);
  EXPECT_FALSE(answers.Shown(kLoadSuspect));
  const auto reasons = OfferedReasons();
  ASSERT_FALSE(reasons.empty());
  for (const auto& [screen, reason] : reasons) EXPECT_EQ(reason, 0) << screen;
  view_->CloseSource();
}

// Close answered without saving leaves the configuration whatever its
// current screen holds: the screen's refusal is shown, and it closes.
TEST_F(ChangedOutsideTest, CloseAnsweredWithoutSavingShowsTheRefusalAndCloses) {
  constexpr std::uint16_t kManualPanel = 52;
  constexpr int kDimOverrideAndReconnectSw1 = 40626;
  const QString path = CopyToData(Sample(QStringLiteral("FourArmJunction.QSD")), QStringLiteral("Refused"));
  {
    EngineerAnswers answers;
    ASSERT_EQ(view_->LoadSource(path, false), CJyxView::kLoaded);
    CDSiteData::GetInstance()->SetMCReqd(1);
    CDManualMode* manual = CDManualMode::GetInstance();
    manual->m_dimOverrideSws[0] = 1;
    manual->m_remoteReconnectSws[0] = 1;
    CDSiteData::GetInstance()->UpdateScreenNav();
    CDScreenNav::GetInstance()->SetCurrentScreen(kManualPanel);
    ASSERT_EQ(view_->SaveSource(QString()), 0);
    view_->CloseSource();
  }
  OpenContinuing(path);
  ASSERT_EQ(CDScreenNav::GetPointer()->GetCurrentScreen(), kManualPanel);

  // What the Errors window shows when Close asks whether to save.
  class AtTheQuestion : public EngineerAnswers {
   public:
    int ShowMessage(const MessageRequest& request) override {
      if (request.stringId == kSaveBeforeClosing && g_pErrorsWindow && g_pErrorsWindow->isVisible())
        errors = g_pErrorsWindow->Text();
      return EngineerAnswers::ShowMessage(request);
    }
    QString errors;
  } answers;
  ASSERT_TRUE(frame_->RunCommandId(CommandId::kFileClose));
  EXPECT_TRUE(answers.Shown(kSaveBeforeClosing));
  EXPECT_TRUE(answers.errors.contains(LoadText(kDimOverrideAndReconnectSw1))) << answers.errors.toStdString();
  EXPECT_EQ(frame_->FrameMode(), 0);
  EXPECT_TRUE(document_.GetSourceFileName().isEmpty());
}
