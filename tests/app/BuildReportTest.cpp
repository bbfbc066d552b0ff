// The build's report as the Errors window shows it and as the configuration
// keeps it: every line a screen gives reaches the window whole, a line that
// quotes the configuration file's end marker among them, and reads back line
// for line once the configuration is saved and opened again; the screens'
// lines stand under a heading of their own, with no "no errors" line above
// them; and the special conditioning's mark is a line of the report whether
// or not a screen refuses.
#include <QDir>
#include <QFile>
#include <functional>

#include "BuildCommandsTestSupport.h"
#include "conditioning/ConditioningStructureCheck.h"
#include "datamodel/Phase.h"
#include "datamodel/Phases.h"
#include "datamodel/ScreenNav.h"
#include "datamodel/ScreenTable.h"
#include "datamodel/SiteData.h"
#include "datamodel/TranslateErrors.h"
#include "facilities/Conditioning.h"
#include "facilities/TimeSwitchParams.h"
#include "forms/LeaveScreens.h"
#include "forms/framework/TextForm.h"
#include "foundation/StringTable.h"
#include "foundation/TextFormat.h"
#include "support/ConfigurationChecksum.h"

namespace {

constexpr int kTranslateFailedEdit = 40466;  // "Translation Failure.\n\nDo you wish to edit ...?"
constexpr int kTranslateFailedView = 40467;  // "Translation Failure.\n\nDo you wish to view the errors now ?"
constexpr int kNoValidationErrors = 40404;   // "No Validation Errors currently reported for this form."
constexpr int kTranslationErrorHeading = 41564;
constexpr int kScreenErrorHeading = 93070;
constexpr int kAppearanceOutOfRange = 40083;  // "Appearance Type out of range for Phase %s."

constexpr std::uint16_t kAdministration = 1;
constexpr std::uint16_t kPhaseTypeAndConditions = 14;
constexpr std::uint16_t kTimeSwitchEvents = 40;
constexpr std::uint16_t kManualPanel = 52;

// The Errors window and the report end their lines differently: both are read with line feeds.
QString WithLineFeeds(QString text) { return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }

QString Title(std::uint16_t screen) {
  for (const ScreenRow& row : kScreenTable)
    if (!row.heading && row.screenId == screen) return LoadText(row.titleId);
  return {};
}

QString Chopped(QString text) {
  while (text.endsWith(u'\n') || text.endsWith(u'\r')) text.chop(1);
  return text;
}

// The report's line that names the screen and ends with its message; empty when none does.
QString LineOf(const QString& report, std::uint16_t screen, const QString& message) {
  for (const QString& line : WithLineFeeds(report).split(u'\n'))
    if (line.startsWith(Title(screen)) && line.endsWith(message)) return line;
  return {};
}

// A value a text editor put in the file, where the program writes a name.
struct Row {
  const char* what;
  std::uint16_t screen;
  std::function<void()> configure;  // what the configuration holds before the edit
  QByteArray line;                  // the file's line as the program wrote it
  QByteArray edited;                // and as the editor left it
  QString message;                  // the screen's message
};

std::vector<Row> Rows() {
  return {
      {"a phase description holding a control character", kPhaseTypeAndConditions, [] {},
       "TypeDesc:North approach",
       "TypeDesc:North\x01"
       "approach",
       FormatText(LoadText(92390), {"A"})},
      {"a time switch event name holding a control character", kTimeSwitchEvents,
       [] {
         CDSiteData::GetInstance()->SetMTCReqd(1);
         CDTimeSwitchParams::GetInstance()->SetEventType(0, CDTimeSwitchParams::kAlternateMax);
         CDTimeSwitchParams::GetInstance()->SetEvent(0, QStringLiteral("Evening"));
       },
       "Event0:Evening", "Event0:Even\x02ing", FormatText(LoadText(92651), {0})},
      {"a manual panel button title holding a control character", kManualPanel, [] {},
       "Button 0 Title:All Red",
       "Button 0 Title:All\x1f"
       "Red",
       FormatText(LoadText(92602), {0})},
  };
}

}  // namespace

class BuildReportTest : public BuildCommandsTest {
 protected:
  // The four-arm sample at complexity Maximum, so that every screen it has
  // is offered, configured through the data objects, every screen left as
  // the engineer leaves it, saved by the program to open at Administration,
  // then the line changed in a text editor and the checksum made the file's.
  QString Write(const Row& row, const QString& name) {
    const QString path = DataFile(name + QStringLiteral(".QSD"));
    QFile::remove(path);
    EXPECT_TRUE(QFile::copy(QDir(ExamplesFolder()).filePath(QStringLiteral("FourArmJunction.QSD")), path));
    QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(document_.Load(path), 0);
    CDSiteData::GetInstance()->SetComplexity(3);
    row.configure();
    CDSiteData::GetInstance()->UpdateScreenNav();
    EXPECT_EQ(LeaveScreens([](std::uint16_t) { return true; }), QStringList());
    CDScreenNav* nav = CDScreenNav::GetInstance();
    for (int i = 0; i < CDScreenNav::GetEntryCount(); ++i) nav->SetScreenVisited(nav->GetEntry(i).screenId);
    nav->MakeCurrent(kAdministration);
    EXPECT_EQ(document_.SaveAs(path), 0);
    document_.CloseSource();
    QByteArray text = ReadFile(path);
    EXPECT_EQ(text.count(row.line + "\r\n"), 1) << row.line.toStdString();
    text.replace(row.line + "\r\n", row.edited + "\r\n");
    WriteFile(path, text);
    EXPECT_GE(SetCorrectChecksum(path), 0);
    return path;
  }

  // Compile > All on the configuration being edited, its errors asked to be seen.
  void CompileAllAndViewTheErrors() {
    Ui().ClearRecord();
    Ui().AnswerNext(kAskOptimise, kAnswerNo);
    Ui().AnswerNext(kTranslateFailedView, kAnswerYes);
    Run(CommandId::kCompileAll);
  }
  static QString ErrorsWindow() {
    return g_pErrorsWindow ? WithLineFeeds(g_pErrorsWindow->Text()) : QString();
  }
};

// A screen's message that quotes the end marker ("... or the text **EOO")
// reaches the Errors window whole, under the screens' own heading and with
// no "no errors" line above it; nothing is built. Saved and opened again,
// the report reads back line for line, and in the file no line but a
// section's end holds the marker.
TEST_F(BuildReportTest,
       AScreenMessageQuotingTheEndMarkerReachesTheErrorsWindowAndReadsBackAfterSaveAndReopen) {
  int n = 0;
  for (const Row& row : Rows()) {
    SCOPED_TRACE(row.what);
    const QString name = QStringLiteral("Quoting%1").arg(n++);
    const QString path = Write(row, name);
    if (::testing::Test::HasFatalFailure()) return;
    Open(path);
    ASSERT_EQ(frame_->FrameMode(), 1);
    CompileAllAndViewTheErrors();
    EXPECT_FALSE(QFile::exists(DataFile(name + QStringLiteral(".QBN")))) << "no image";

    const QString window = ErrorsWindow();
    const QString line = LineOf(window, row.screen, row.message);
    ASSERT_FALSE(line.isEmpty()) << row.message.toStdString() << "\nnot in the Errors window:\n"
                                 << window.toStdString();
    EXPECT_TRUE(window.contains(LoadText(kScreenErrorHeading) + QStringLiteral("\n\n") + line + u'\n'))
        << window.toStdString();
    EXPECT_FALSE(window.contains(LoadText(kNoValidationErrors))) << window.toStdString();
    EXPECT_FALSE(window.contains(LoadText(kTranslationErrorHeading))) << "the translation did not run";

    const QString report = CDTranslateErrors::GetPointer()->GetText();
    commands_->OnFileSave();
    commands_->OnFileEditClose();
    ASSERT_EQ(frame_->FrameMode(), 0);
    for (const QString& fileLine : QString::fromUtf8(ReadFile(path)).split(QStringLiteral("\r\n")))
      if (fileLine.contains(CDConfigItem::kEndOfObject)) EXPECT_EQ(fileLine, CDConfigItem::kEndOfObject);

    Open(path);
    ASSERT_EQ(frame_->FrameMode(), 1) << "opened again with a clean checksum";
    // As a stored report reads back: its lines, without the line ends after the last.
    EXPECT_EQ(CDTranslateErrors::GetPointer()->GetText().toStdString(), Chopped(report).toStdString());
    g_pEditMode->ShowErrorsWindow();
    EXPECT_FALSE(LineOf(ErrorsWindow(), row.screen, row.message).isEmpty()) << ErrorsWindow().toStdString();
    commands_->OnFileEditClose();
  }
}

// A screen that refuses and a conditioning mark that stands: the report
// gives both lines, the screen's under the screens' heading and the mark
// under the translation's, on a chosen configuration (whose edit the
// engineer then takes up) and on the one being edited.
TEST_F(BuildReportTest, AScreenRefusalAndTheConditioningMarkAreBothLinesOfTheReport) {
  const QString path = DataFile(QStringLiteral("Marked.QSD"));
  ASSERT_EQ(WriteBuildCase(BuildCase::Clean, path, {},
                           [] {
                             CDConditioning* conditioning = CDConditioning::GetInstance();
                             conditioning->GetPage(1);
                             conditioning->SetPage(1, QStringLiteral("PHASEC = SCRT0"));
                             CDPhases::GetPhase(0)->SetAppearance(4);
                           }),
            0);
  ASSERT_EQ(view_->LoadSource(path, false), CJyxView::kLoaded);
  CDScreenNav::GetPointer()->SetScreenNotVisited(ConditioningStructureCheck::kConditioningScreen,
                                                 CDScreenNav::kReasonConditioningMoved,
                                                 {QStringLiteral("PHASEC")});
  const QString mark = ConditioningStructureCheck::BuildErrorLine();
  ASSERT_FALSE(mark.isEmpty());
  ASSERT_EQ(view_->SaveSource(QString()), 0);
  view_->CloseSource();
  const QString refusal = FormatText(LoadText(kAppearanceOutOfRange), {"A"});
  const auto holdsBoth = [&](const QString& report) {
    const QString line = LineOf(report, kPhaseTypeAndConditions, refusal);
    EXPECT_FALSE(line.isEmpty()) << report.toStdString();
    EXPECT_TRUE(report.contains(LoadText(kScreenErrorHeading) + QStringLiteral("\n\n") + line + u'\n'))
        << report.toStdString();
    EXPECT_TRUE(report.contains(LoadText(kTranslationErrorHeading) + QStringLiteral("\n\n") + mark + u'\n'))
        << report.toStdString();
  };

  {
    SCOPED_TRACE("chosen");
    Ui().ClearRecord();
    Ui().AnswerNext(kAskOptimise, kAnswerNo);
    Ui().AnswerNext(kTranslateFailedEdit, kAnswerYes);
    GiveNameAndReason();
    RunOn(CommandId::kCompileAll, path);
    ASSERT_EQ(frame_->FrameMode(), 1);
    holdsBoth(WithLineFeeds(CDTranslateErrors::GetPointer()->GetText()));
    commands_->OnFileEditClose();
  }
  {
    SCOPED_TRACE("edited");
    Open(path);
    ASSERT_EQ(frame_->FrameMode(), 1);
    CompileAllAndViewTheErrors();
    holdsBoth(ErrorsWindow());
    EXPECT_FALSE(ErrorsWindow().contains(LoadText(kNoValidationErrors))) << ErrorsWindow().toStdString();
    commands_->OnFileEditClose();
  }
  EXPECT_FALSE(QFile::exists(DataFile(QStringLiteral("Marked.QBN"))));
}
