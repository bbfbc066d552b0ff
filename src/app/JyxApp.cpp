#include "app/JyxApp.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QSettings>

#include "app/AboutDlg.h"
#include "app/AppMessageFilter.h"
#include "app/AppVersion.h"
#include "app/CommandIds.h"
#include "app/MainFrame.h"
#include "app/MultiLanguage.h"
#include "app/ShellSettings.h"
#include "app/SplashWnd.h"
#include "app/ViewMergeDocument.h"
#include "facilities/ConditioningErrors.h"
#include "forms/framework/BaseFrm.h"
#include "forms/general/SpecialTextBaseFrm.h"
#include "forms/link/CPControllerDlg.h"
#include "forms/link/CPProgrammingDlg.h"
#include "forms/link/CVHandset.h"
#include "forms/link/TextEntryDialog.h"
#include "foundation/DotQZPFile.h"
#include "foundation/SavesInProgress.h"
#include "foundation/StringTable.h"
#include "foundation/ToolOptions.h"
#include "foundation/UiServices.h"
#include "import/DocumentImporters.h"

namespace {

std::uint16_t g_applicationLanguage = 1024;

// Fixed English texts: they must read even when no language could be loaded.
const char kLocaleLanguageMissing[] =
    "The required language DLL could not be loaded for the current system locale settings. ";
const char kSelectedLanguageMissing[] =
    "The required language DLL could not be loaded for the previously selected language. ";
const char kRevertToEnglish[] =
    "The language will therefore revert to English. Reinstalling Jyx may resolve this problem.";

QSettings Profile() { return QSettings(QStringLiteral("Veltrix plc"), QStringLiteral("Jyx Vorn")); }

}  // namespace

CJyxApp::CJyxApp(const QStringList& arguments) : arguments_(arguments) {}

CJyxApp::~CJyxApp() {
  if (filter_) qApp->removeEventFilter(filter_.get());
  frame_.reset();
}

std::uint16_t CJyxApp::ApplicationLanguage() { return g_applicationLanguage; }

void CJyxApp::SetApplicationLanguage(std::uint16_t language) { g_applicationLanguage = language; }

void CJyxApp::LoadSavedLanguage() {
  QSettings profile = Profile();
  const int saved = profile.value(QStringLiteral("Settings/Language"), 1024).toInt();
  g_applicationLanguage = static_cast<std::uint16_t>(saved);
  if (TheLanguage().LoadLanguage(g_applicationLanguage)) return;
  const QString text =
      QString::fromLatin1(g_applicationLanguage == 1024 ? kLocaleLanguageMissing : kSelectedLanguageMissing) +
      QString::fromLatin1(kRevertToEnglish);
  ShowUserText(text, MessageButtons::Ok, MessageIcon::Information, 0, QStringLiteral("Jyx"));
  g_applicationLanguage = 2057;
}

void CJyxApp::ParseCommandLine() {
  QCommandLineParser parser;
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  // A start by embedding or automation shows no splash window.
  const QCommandLineOption embedding(QStringList{QStringLiteral("Embedding"), QStringLiteral("embedding")});
  const QCommandLineOption automation(
      QStringList{QStringLiteral("Automation"), QStringLiteral("automation")});
  parser.addOption(embedding);
  parser.addOption(automation);
  parser.addPositionalArgument(QStringLiteral("file"),
                               QStringLiteral("A configuration to open (.QSD or .QZP)"));
  parser.parse(arguments_);
  CSplashWnd::EnableSplashScreen(!parser.isSet(embedding) && !parser.isSet(automation));
  const QStringList files = parser.positionalArguments();
  fileToOpen_ = files.isEmpty() ? QString() : files.first();
}

bool CJyxApp::InitInstance() {
  QCoreApplication::setOrganizationName(QStringLiteral("Veltrix plc"));
  QCoreApplication::setApplicationName(QStringLiteral("Jyx Vorn"));
  QCoreApplication::setApplicationVersion(AppVersion::VersionText());
  LoadSavedLanguage();
  ParseCommandLine();
  // A run of the program that was killed left the unpacked copies of the packages
  // it had open, and the temporary file of a save it was making.
  DotQZPFile::RemoveFoldersOfEndedProcesses();
  SavesInProgress::RemoveLeftoversOfEndedRuns();

  filter_ = std::make_unique<AppMessageFilter>();
  qApp->installEventFilter(filter_.get());
  frame_ = std::make_unique<CMainFrame>();
  CPControllerDlg::Register(frame_.get());
  CPProgrammingDlg::Register(frame_.get());
  CVHandset::Register(frame_.get());
  CTextEntryDialog::Register(frame_.get());
  ViewMergeDocument::Install();
  RegisterDocumentImporters();
  CVSpecialTextBaseFrm::SetTextEditorSource([] { return ShellSettings::textEditor; });
  // Every form's error text ends with the last conditioning compile report.
  CVBaseFrm::SetConditioningErrorsSource([] {
    const CDConditioningErrors* report = CDConditioningErrors::GetInstance();
    return report ? report->GetText() : QString();
  });
  frame_->ConnectCommand(CommandId::kAppAbout, [this] { OnAppAbout(); });
  if (frame_->OnCreate() != 0) return false;
  if (frameSetUp_) frameSetUp_(*frame_);

  CDToolOptions* options = CDToolOptions::GetInstance();
  if (options)
    options->Load();
  else
    ShowDeveloperText(QStringLiteral("Unable to create DToolOptions object in CJyxApp::InitInstance"));
  // The file named on the command line opens once the options it reads
  // (folders, the file-in-use marker) are loaded; without the document's
  // commands connected it waits for them. A file that cannot be opened ends
  // the program: the engineer asked for that file, and the document has
  // said why it did not open.
  return frame_->OpenFromShell(fileToOpen_);
}

int CJyxApp::ExitInstance(int exitCode) {
  QSettings profile = Profile();
  profile.setValue(QStringLiteral("Settings/Language"), static_cast<int>(g_applicationLanguage));
  return exitCode;
}

void CJyxApp::OnAppAbout() {
  CAboutDlg about(frame_.get());
  about.exec();
}
