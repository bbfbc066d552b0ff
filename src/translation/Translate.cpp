#include "translation/Translate.h"

#include <QDateTime>
#include <QLocale>

#include "conditioning/ConditioningStructureCheck.h"
#include "datamodel/BaseDoc.h"
#include "datamodel/ConfigDocText.h"
#include "datamodel/ConfigGeneral.h"
#include "datamodel/ScreenNav.h"
#include "datamodel/SiteData.h"
#include "datamodel/TranslateErrors.h"
#include "foundation/StringTable.h"
#include "foundation/UiServices.h"
#include "prom/PromDoc.h"
#include "translation/BusandEv.h"
#include "translation/Defaults.h"
#include "translation/General.h"
#include "translation/HurryandCallCan.h"
#include "translation/InputOutput.h"
#include "translation/LRT.h"
#include "translation/LampMon.h"
#include "translation/Phase.h"
#include "translation/SWandCLF.h"
#include "translation/Sde.h"
#include "translation/Stage.h"
#include "translation/UtcMova.h"
#include "translation/Utills.h"
#include "translation/ZipConfiguration.h"

namespace {

const QString kLineEnd = QStringLiteral("\r\n");

constexpr int kPhaseWord = 41537;         // "Phase "
constexpr int kFirstPhaseLetter = 40321;  // "A"; 40352 is "F2"
constexpr int kStageNumber = 41538;       // "Stage %d,"
constexpr int kStreamNumber = 41562;      // "Stream %d,"

constexpr int kReportHeader = 41557;    // "Last configuration translation performed at %s on %s"
constexpr int kTimeFormat = 41807;      // "%X"
constexpr int kLongDateFormat = 42165;  // "%#x"
constexpr int kErrorHeading = 41564;    // "Translation error Messages"
constexpr int kWarningHeading = 41560;  // "Translation warning Messages"
// "Screen error Messages", "Screen warning Messages" (ours)
constexpr int kScreenErrorHeading = 93070;
constexpr int kScreenWarningHeading = 93071;
// "The Binary file produced is Larger than the %dK limit for a %s. Try and reduce ..."
constexpr int kImageTooLarge = 41622;
constexpr int kSaveFailed = 40552;  // "Error Saving PROM data file %s."
constexpr int kScreensNotVisited =
    41544;  // "facility configured but the screen(s) has/have not been visited during Edit"
// "Could not be read when the configuration was opened: %s. ..."
constexpr int kUnreadLine = 93266;
// "facility configured, but the %s screen is offered only at configuration complexity %s, ..."
constexpr int kOfferedOnlyAt = 92960;
// "facility configured, but the %s screen is not offered for this configuration, ..."
constexpr int kNotOffered = 92961;
// The complexities from Low (0), Medium, High or Maximum (3) up, as 92960 names them.
constexpr std::array<int, 4> kComplexitiesFrom = {92962, 92963, 92964, 92965};

// The image file adds its total-size and checksum words to the items.
constexpr std::uint64_t kImageFileHeader = CIPromDoc::kHeaderSize;
constexpr std::uint64_t kDownloadLimit = 49152;
constexpr std::uint64_t kPromLimit = 65536;

bool FirmwareFrom47514Issue1() {
  const CDConfigGeneral* general = CDConfigGeneral::GetPointer();
  return general && general->IsFirmwareAtLeast(CDConfigGeneral::kPart47514, 1);
}

// The report is stored with the configuration, so its time and date take
// the project's fixed forms whatever the locale: "HH:mm:ss" and the long
// date day first ("5 March 2026").
QString ReportHeader(const QDateTime& now) {
  const QString time =
      LoadText(kTimeFormat).replace(QStringLiteral("%X"), now.time().toString(QStringLiteral("HH:mm:ss")));
  const QString date =
      LoadText(kLongDateFormat)
          .replace(QStringLiteral("%#x"), QLocale::c().toString(now.date(), QStringLiteral("d MMMM yyyy")));
  return StringTable::Instance().Format(kReportHeader, {time, date});
}

std::function<bool()>& ConditioningChangedReader() {
  static std::function<bool()> reader;
  return reader;
}

std::function<QStringList()>& UnreadLinesReader() {
  static std::function<QStringList()> reader;
  return reader;
}

std::function<QStringList()>& ScreenWarningsReader() {
  static std::function<QStringList()> reader;
  return reader;
}

}  // namespace

CTTranslate::~CTTranslate() { DeleteTranslators(); }

void CTTranslate::DeleteTranslators() {
  CTPhase::DeleteInstance();
  CTStage::DeleteInstance();
  CTUtills::DeleteInstance();
  CTGeneral::DeleteInstance();
  CTSWandCLF::DeleteInstance();
  CTDefaults::DeleteInstance();
  CTBusandEv::DeleteInstance();
  CTLampMon::DeleteInstance();
  CTInputOutput::DeleteInstance();
  CTSde::DeleteInstance();
  CTUtcMova::DeleteInstance();
  CTHurryandCallCan::DeleteInstance();
  CTZipConfiguration::DeleteInstance();
  CTLRT::DeleteInstance();
}

int CTTranslate::DoTranslate(const QString& name) {
  const CDBaseScreenNav* navigator = CDScreenNav::GetPointer();
  ClearReportTexts();
  // A line the load could not read would build as what the screens show in its place.
  // Without the program's view (a build run on its own) the record kept by the
  // document that holds the configuration is read.
  if (const std::function<QStringList()>& unread = UnreadLinesReader()) {
    for (const QString& line : unread()) s_errors.Add(line);
  } else if (const CBaseDoc* document = CBaseDoc::Current()) {
    for (const UnreadLine& line : document->UnreadLines())
      s_errors.Add(StringTable::Instance().Format(kUnreadLine, {line.Description()}));
  }
  if (const std::function<QStringList()>& screens = ScreenWarningsReader())
    for (const QString& line : screens()) s_screenWarnings.Add(line);
  TranslateSwitchControl();
  OverwriteDefaults();
  CalculateSafetyChecksum();
  CreateSimulatorTextFile(name);
  if (!FirmwareFrom47514Issue1()) AddSizeWarnings();
  // The conditioning's mark stops the build whether or not its screen is
  // offered, told with the way to the screen in place of the report's lines.
  const QString conditioningMark = ConditioningStructureCheck::BuildErrorLine();
  if (!conditioningMark.isEmpty()) s_errors.Add(conditioningMark);
  if (navigator)
    s_errors.AddText(navigator->GetNotVisitedReport(
        conditioningMark.isEmpty() ? 0 : ConditioningStructureCheck::kConditioningScreen));

  const int result = !GetErrorText().isEmpty()     ? kErrors
                     : !GetWarningText().isEmpty() ? kWarningsOnly
                                                   : kClean;
  CDTranslateErrors* errors = CDTranslateErrors::GetInstance();
  if (!errors) {
    ShowDeveloperText(QStringLiteral("No Translate error data object available in TTranslate::DoTranslate"));
    return result;
  }
  errors->SetText(ReportText());
  return result;
}

QString CTTranslate::ReportText() {
  QString report = ReportHeader(QDateTime::currentDateTime()) + kLineEnd + kLineEnd;
  const std::pair<int, const ReportLines*> lists[] = {{kScreenErrorHeading, &s_screenErrors},
                                                      {kScreenWarningHeading, &s_screenWarnings},
                                                      {kErrorHeading, &s_errors},
                                                      {kWarningHeading, &s_warnings}};
  bool first = true;
  for (const auto& [heading, lines] : lists) {
    if (lines->IsEmpty()) continue;
    // An empty line parts one list from the next.
    if (!first) report += kLineEnd;
    report += LoadText(heading) + kLineEnd + kLineEnd + lines->Text();
    first = false;
  }
  return report;
}

void CTTranslate::AddSizeWarnings() const {
  const std::uint64_t total = std::uint64_t{GetPromImageSize()} + kImageFileHeader;
  const CDConfigGeneral* general = CDConfigGeneral::GetPointer();
  const std::uint64_t downloadLimit = general && general->IsFirmwareKX513() ? kPromLimit : kDownloadLimit;
  const StringTable& strings = StringTable::Instance();
  if (total > downloadLimit)
    AddWarningText(strings.Format(kImageTooLarge, {unsigned(downloadLimit / 1024), "DOWNLOAD"}));
  if (total > kPromLimit)
    AddWarningText(strings.Format(kImageTooLarge, {unsigned(kPromLimit / 1024), "PROM"}));
}

std::uint32_t CTTranslate::GetPromImageSize() { return CIPromDoc::GetTotalSize(); }

void CTTranslate::WritePromSaveError(const QString& name) {
  CDTranslateErrors* errors = CDTranslateErrors::GetInstance();
  if (!errors) {
    ShowDeveloperText(QStringLiteral("Unable to open Translate errors - CTTranslate::WritePromSaveError"),
                      DebugFlags::Gate::Always);
    return;
  }
  errors->SetText(errors->GetText() + kLineEnd + StringTable::Instance().Format(kSaveFailed, {name}));
}

void CTTranslate::SetConditioningChangedReader(std::function<bool()> reader) {
  ConditioningChangedReader() = std::move(reader);
}

void CTTranslate::SetUnreadLinesReader(std::function<QStringList()> reader) {
  UnreadLinesReader() = std::move(reader);
}

void CTTranslate::SetScreenWarningsReader(std::function<QStringList()> reader) {
  ScreenWarningsReader() = std::move(reader);
}

bool CTTranslate::ConditioningChanged() {
  const std::function<bool()>& reader = ConditioningChangedReader();
  return reader && reader();
}

void CTTranslate::AddErrorText(const QString& text) { s_errors.Add(text); }

void CTTranslate::AddWarningText(const QString& text) { s_warnings.Add(text); }

void CTTranslate::AddScreenErrorText(const QString& text) { s_screenErrors.Add(text); }

void CTTranslate::AddScreenWarningText(const QString& text) { s_screenWarnings.Add(text); }

void CTTranslate::ReportError(unsigned itemId, std::uint8_t subject, int messageId) {
  s_errors.Add(ItemLine(itemId, subject, messageId));
}

void CTTranslate::ReportWarning(unsigned itemId, std::uint8_t subject, int messageId) {
  s_warnings.Add(ItemLine(itemId, subject, messageId));
}

void CTTranslate::ReportItemWarning(unsigned itemId, int messageId) {
  QString line = GetItemIdDescription(itemId);
  if (messageId != 0) line += u' ' + LoadText(messageId);
  s_warnings.Add(line);
}

void CTTranslate::ReportScreensNotVisited(unsigned itemId, std::initializer_list<std::uint16_t> screens) {
  const CDScreenNav* navigator = CDScreenNav::GetPointer();
  const CDSiteData* site = CDSiteData::GetPointer();
  if (!navigator || !site || screens.size() == 0) {
    ReportItemWarning(itemId, kScreensNotVisited);
    return;
  }
  const std::uint32_t features = site->FeatureMask();
  const int level = site->ComplexityLevel();
  std::uint16_t named = *screens.begin();
  auto lowest = static_cast<int>(kComplexitiesFrom.size());  // no complexity offers one
  for (const std::uint16_t screen : screens) {
    const int threshold = navigator->LowestLevelOffering(screen, features);
    if (threshold < 0) continue;
    if (level >= threshold) {
      ReportItemWarning(itemId, kScreensNotVisited);
      return;
    }
    for (int complexity = 0; complexity < lowest; ++complexity) {
      if (CDSiteData::LevelOfComplexity(complexity) < threshold) continue;
      lowest = complexity;
      named = screen;
      break;
    }
  }
  const std::uint16_t index = navigator->GetScreenIndex(named);
  if (index >= CDScreenNav::GetEntryCount()) {
    ReportItemWarning(itemId, kScreensNotVisited);
    return;
  }
  const QString title = navigator->GetScreenTitle(index);
  const StringTable& strings = StringTable::Instance();
  const QString message =
      lowest < static_cast<int>(kComplexitiesFrom.size())
          ? strings.Format(kOfferedOnlyAt, {title, strings.Text(kComplexitiesFrom[std::size_t(lowest)])})
          : strings.Format(kNotOffered, {title});
  s_warnings.Add(GetItemIdDescription(itemId) + u' ' + message);
}

void CTTranslate::ClearReportTexts() {
  s_errors.Clear();
  s_warnings.Clear();
  s_screenErrors.Clear();
  s_screenWarnings.Clear();
}

QString CTTranslate::ItemLine(unsigned itemId, std::uint8_t subject, int messageId) {
  return GetItemIdDescription(itemId) + QStringLiteral(" - ") + SubjectPrefix(subject) + LoadText(messageId);
}

QString CTTranslate::SubjectPrefix(std::uint8_t subject) {
  if (subject < kFirstStageSubject)
    return LoadText(kPhaseWord) + LoadText(kFirstPhaseLetter + subject) + QStringLiteral(", ");
  if (subject < kFirstStreamSubject)
    return StringTable::Instance().Format(kStageNumber, {int(subject - kFirstStageSubject)}) + u' ';
  if (subject < kPastStreamSubjects)
    return StringTable::Instance().Format(kStreamNumber, {int(subject - kFirstStreamSubject)}) + u' ';
  return {};
}
