#include "foundation/ToolOptions.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <optional>
#include <span>

#include "foundation/DiagnosticLog.h"
#include "foundation/ProfileFile.h"
#include "foundation/StringTable.h"
#include "foundation/UiServices.h"
#include "foundation/UserFolders.h"

namespace {

CDToolOptions* g_instance = nullptr;

const QString kOrganisation = QStringLiteral("Veltrix plc");
const QString kApplication = QStringLiteral("Jyx Vorn");
const QString kSection = QStringLiteral("ToolOptions");
const QString kWorkingPathKey = QStringLiteral("ToolOptions2/WorkingPath");
const QString kListsSection = QStringLiteral("DPPromLists");
const QString kListsFileName = QStringLiteral("a dataman pro usb.txt");

// Texts read from a profile-style file are cut to this many characters.
constexpr int kProfileTextLimit = 500;

constexpr int kMsgNoProgramFolder = 42059;
constexpr int kMsgFoldersNotCreated = 42500;
// Ours: "The working folder %s cannot be found ... For this run the program uses %s ..."
constexpr int kMsgWorkingFolderStandIn = 90010;
constexpr int kMsgDataFolderStandIn = 93650;
constexpr int kMsgArchiveFolderStandIn = 93651;
constexpr int kStrStandardConfigs = 42501;
constexpr int kStrDataFiles = 42510;

QString ProfileKey(const char* key) { return kSection + QLatin1Char('/') + QLatin1String(key); }

// A value written as a list by hand ("a,b" without quotes) still reads as one text.
QString ReadProfileText(const QSettings& profile, const QString& key, const QString& fallback) {
  const QVariant value = profile.value(key);
  if (!value.isValid()) return fallback;
  if (value.typeId() == QMetaType::QStringList) return value.toStringList().join(QLatin1Char(','));
  return value.toString();
}

qint64 ReadProfileNumber(const QSettings& profile, const QString& key, qint64 fallback) {
  const QVariant value = profile.value(key);
  if (!value.isValid()) return fallback;
  bool ok = false;
  const qint64 number = value.toLongLong(&ok);
  return ok ? number : fallback;
}

QString ProgramFolder() {
  if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
  const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
  return program.isEmpty() ? QString() : QFileInfo(program).absolutePath();
}

QString WithSeparator(const QString& folder) {
  if (folder.isEmpty() || folder.endsWith(QLatin1Char('/'))) return folder;
  return folder + QLatin1Char('/');
}

// Makes one folder; true when it exists afterwards.
bool MakeFolder(const QString& path) { return QDir().mkdir(path) || QFileInfo(path).isDir(); }

// The working folder of a user who has chosen none: a folder of the program's
// in the user's data folder. The program's own folder belongs to the
// installation (and a build folder to everyone who runs from it): the folder
// links and anything else the program writes never go there.
QString UserWorkingFolder() { return UserFolders::Working(); }

// The support files an installation has beside the program (the defaults
// files, one under each name the general junction data gives a
// configuration's defaults file for its firmware; the extended-identifier
// file, the items-list templates, the programmer lists, the rules file of View
// Differences and Update Controller), copied into the user's working folder
// when it is taken.
const char* const kSupportFiles[] = {
    "standard.QDF",         "standardKX513.QDF", "standard47514.QDF",    "EXT_IDDursa.TXT",
    "itmsmswi.prt",         "itmsmswiKelmo.prt", "itmsmswiKelmoELV.prt", "itmsmswiPelko.prt",
    "itmsmswiPelkoELV.prt", "itmsmswiVimbo.prt", "itmsmswiVimboELV.prt", "a dataman pro usb.txt",
    "TimingsIDs.txt",
};
// The sample configurations an installation has beside the program.
const char* const kSampleFiles[] = {"FourArmJunction.QSD", "PelicanCrossing.QSD"};

// The documents folder shared by all users: on this platform, the user's documents folder.
QString SharedDocumentsFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

std::optional<QString> FindProfileValue(const QString& text, const QString& section, const QString& key) {
  return FindProfileValue(text, section, key, kProfileTextLimit);
}

// A profile integer: optional sign and leading digits; anything else reads as 0.
qint64 ProfileInteger(const QString& value) {
  qint64 number = 0;
  qsizetype i = 0;
  const bool negative = value.startsWith(QLatin1Char('-'));
  if (negative || value.startsWith(QLatin1Char('+'))) ++i;
  for (; i < value.size() && value[i].isDigit() && number < (qint64(1) << 40); ++i)
    number = number * 10 + value[i].digitValue();
  return negative ? -number : number;
}

bool IsListKey(const char* key) { return QLatin1String(key).endsWith(QLatin1String("List")); }

}  // namespace

const std::vector<CDToolOptions::NumberField>& CDToolOptions::NumberFields() {
  static const std::vector<NumberField> fields = {
      {"ComPort", &CDToolOptions::comPort_},
      {"BaudRate", &CDToolOptions::baudRate_},
      {"StartBits", &CDToolOptions::startBits_},
      {"DataBits", &CDToolOptions::dataBits_},
      {"StopBits", &CDToolOptions::stopBits_},
      {"Parity", &CDToolOptions::parity_},
      {"ControllerComPort", &CDToolOptions::controllerComPort_},
      {"ControllerBaudRate", &CDToolOptions::controllerBaudRate_},
      {"ControllerStartBits", &CDToolOptions::controllerStartBits_},
      {"ControllerDataBits", &CDToolOptions::controllerDataBits_},
      {"ControllerStopBits", &CDToolOptions::controllerStopBits_},
      {"ControllerParity", &CDToolOptions::controllerParity_},
      {"ControllerConnectLimit", &CDToolOptions::controllerConnectLimit_},
      {"ControllerFileBufSize", &CDToolOptions::controllerFileBufSize_},
      {"ControllerViewDiffsRetryLimit", &CDToolOptions::controllerViewDiffsRetryLimit_},
      {"ProgrammerType", &CDToolOptions::programmerType_},

  };
  return fields;
}

const std::vector<CDToolOptions::TextField>& CDToolOptions::TextFields() {
  static const std::vector<TextField> fields = {
      {"SelectIntelCmd", &CDToolOptions::selectIntelCmd_},
      {"SelectDeviceCmd", &CDToolOptions::selectDeviceCmd_},
      {"256DeviceCmd", &CDToolOptions::device256Cmd_},
      {"512DeviceCmd", &CDToolOptions::device512Cmd_},
      {"010DeviceCmd", &CDToolOptions::device010Cmd_},
      {"020DeviceCmd", &CDToolOptions::device020Cmd_},
      {"040DeviceCmd", &CDToolOptions::device040Cmd_},
      {"ConfirmDeviceCmd", &CDToolOptions::confirmDeviceCmd_},
      {"InputDataCmd", &CDToolOptions::inputDataCmd_},
      {"BlankCheckCmd", &CDToolOptions::blankCheckCmd_},
      {"ProgPromCmd", &CDToolOptions::progPromCmd_},
      {"VerifyCmd", &CDToolOptions::verifyCmd_},
      {"CarriageReturnCmd", &CDToolOptions::carriageReturnCmd_},
      {"ClearRamCmd", &CDToolOptions::clearRamCmd_},
      {"SelectIntelRes", &CDToolOptions::selectIntelRes_},
      {"SelectDeviceRes", &CDToolOptions::selectDeviceRes_},
      {"256DeviceRes", &CDToolOptions::device256Res_},
      {"512DeviceRes", &CDToolOptions::device512Res_},
      {"010DeviceRes", &CDToolOptions::device010Res_},
      {"020DeviceRes", &CDToolOptions::device020Res_},
      {"040DeviceRes", &CDToolOptions::device040Res_},
      {"ConfirmDeviceRes", &CDToolOptions::confirmDeviceRes_},
      {"InputDataRes", &CDToolOptions::inputDataRes_},
      {"BlankCheckRes", &CDToolOptions::blankCheckRes_},
      {"ProgPromRes", &CDToolOptions::progPromRes_},
      {"VerifyRes", &CDToolOptions::verifyRes_},
      {"CarriageReturnRes", &CDToolOptions::carriageReturnRes_},
      {"ClearRamRes", &CDToolOptions::clearRamRes_},
      {"DPClientPath", &CDToolOptions::dpClientPath_},
      {"DPPromManuf", &CDToolOptions::dpPromManuf_},
      {"DPPromType", &CDToolOptions::dpPromType_},
      {"DPPromManufList", &CDToolOptions::dpPromManufList_},
      {"DPPromTypeList", &CDToolOptions::dpPromTypeList_},
  };
  return fields;
}

CDToolOptions* CDToolOptions::GetInstance() {
  if (!g_instance) g_instance = new CDToolOptions();
  return g_instance;
}

void CDToolOptions::DeleteInstance() {
  delete g_instance;
  g_instance = nullptr;
}

CDToolOptions::CDToolOptions() : CDToolOptions(ProgramFolder()) {}

CDToolOptions::CDToolOptions(const QString& programFolder)
    : workingPath_(UserWorkingFolder()), programFolder_(programFolder) {
  // Without its own folder the program cannot reach the support files it ships.
  if (programFolder.isEmpty()) ShowUserMessage(kMsgNoProgramFolder);
}

CDToolOptions::~CDToolOptions() = default;

void CDToolOptions::Load() {
  ReadFolders();
  PrepareSamplesFolder();
  const bool repaired = RepairFolders();
  ReadNumbers();
  ReadTexts();
  if (dpPromManufList_.isEmpty()) ReadProgrammerLists();
  if (repaired) Save();
  MakeShortcuts();
}

void CDToolOptions::ReadFolders() {
  QSettings profile(kOrganisation, kApplication);
  const QString stored = ReadProfileText(profile, kWorkingPathKey, QString());
  archivePath_ = ReadProfileText(profile, ProfileKey("ArchivePath"), archivePath_);
  dataPath_ = ReadProfileText(profile, ProfileKey("DataPath"), dataPath_);
  // An existing folder is kept as the user chose it. With none chosen the
  // user's own working folder is the working folder, made with the
  // installation's support files on the first run.
  const QString userFolder = UserWorkingFolder();
  workingPath_ = stored;
  missingWorkingPath_.clear();
  if ((!stored.isEmpty() && QFileInfo(stored).isDir()) || userFolder.isEmpty()) return;
  workingPath_ = userFolder;
  if (!QFileInfo(userFolder).isDir()) PrepareUserWorkingFolder();
  if (stored.isEmpty()) return;
  // A chosen folder that cannot be found now (a share not yet mounted, a
  // disk not plugged in) would leave the defaults files, templates and lists
  // out of reach: the user's own folder stands in for this run only, and
  // says so, since its defaults files may not be the ones the builds should
  // use. The choice stays stored for the next start.
  missingWorkingPath_ = stored;
  ShowUserMessage(kMsgWorkingFolderStandIn, {stored, userFolder}, MessageButtons::Ok, MessageIcon::Warning);
}

namespace {

// Copies the named files of the installation into the folder; a file of that name
// already there, the user's own, stays as it is.
void CopyInstallationFiles(const QString& programFolder, const QString& folder,
                           std::span<const char* const> names) {
  if (programFolder.isEmpty()) return;
  const QDir installation(programFolder);
  const QDir target(folder);
  for (const char* name : names) {
    const QString source = installation.filePath(QLatin1String(name));
    const QString copy = target.filePath(QLatin1String(name));
    const QFileInfo existing(copy);
    if (existing.exists() || existing.isSymLink() || !QFileInfo(source).isFile()) continue;
    // The copy is the user's to change or replace, whatever the installation's file allows.
    if (QFile::copy(source, copy))
      QFile::setPermissions(copy,
                            QFile::permissions(copy) | QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  }
}

}  // namespace

// Makes the folder and copies the installation's support files into it.
void CDToolOptions::PrepareUserWorkingFolder() {
  if (!QDir().mkpath(workingPath_)) {
    Debug_Output(QStringLiteral("Failed to create the working folder"));
    return;
  }
  CopyInstallationFiles(programFolder_, workingPath_, kSupportFiles);
}

// The samples folder that File > Open's side bar lists: made at the first start with
// copies of the installation's sample configurations, however the program was started.
// Once there it is the user's: nothing is copied into it again.
void CDToolOptions::PrepareSamplesFolder() const {
  const QString samples = UserFolders::Samples();
  if (samples.isEmpty() || QFileInfo(samples).exists() || QFileInfo(samples).isSymLink()) return;
  if (!QDir().mkpath(samples)) {
    Debug_Output(QStringLiteral("Failed to create the samples folder"));
    return;
  }
  CopyInstallationFiles(programFolder_, samples, kSampleFiles);
}

// Returns true when a folder setting was empty (the first start), whether or not it
// could be filled: that repair is saved. A stored folder that cannot be found now (a
// share not yet mounted, a disk not plugged in) is stood in for by the default one for
// this run only, with a message naming both; the choice stays stored for the next start.
bool CDToolOptions::RepairFolders() {
  missingDataPath_.clear();
  missingArchivePath_.clear();
  const bool firstStart = dataPath_.isEmpty() || archivePath_.isEmpty();
  if (!dataPath_.isEmpty() && !SetApplicationPath(dataPath_)) {
    missingDataPath_ = dataPath_;
    dataPath_.clear();
  }
  if (!archivePath_.isEmpty() && !SetApplicationPath(archivePath_)) {
    missingArchivePath_ = archivePath_;
    archivePath_.clear();
  }
  if (!dataPath_.isEmpty() && !archivePath_.isEmpty()) return false;
  const QString shared = SharedDocumentsFolder();
  if (shared.isEmpty()) return firstStart;

  bool failed = false;
  if (dataPath_.isEmpty()) {
    const QString top = shared + QStringLiteral("/Jyx Vorn");
    QDir().mkpath(top);  // a failure shows in the next step
    const QString data = top + QStringLiteral("/Data/");
    if (MakeFolder(data))
      dataPath_ = data;
    else
      failed = true;
  }
  if (archivePath_.isEmpty()) {
    // Without a data folder there is nowhere to put the archive (never a folder relative to wherever we run).
    const QString archive = GetDataPath() + QStringLiteral("Archive/");
    if (!dataPath_.isEmpty() && MakeFolder(archive))
      archivePath_ = archive;
    else
      failed = true;
  }
  if (!missingDataPath_.isEmpty() && !dataPath_.isEmpty())
    ShowUserMessage(kMsgDataFolderStandIn, {missingDataPath_, dataPath_}, MessageButtons::Ok,
                    MessageIcon::Warning);
  if (!missingArchivePath_.isEmpty() && !archivePath_.isEmpty())
    ShowUserMessage(kMsgArchiveFolderStandIn, {missingArchivePath_, archivePath_}, MessageButtons::Ok,
                    MessageIcon::Warning);
  if (failed) ShowUserMessage(kMsgFoldersNotCreated);
  return firstStart;
}

void CDToolOptions::ReadNumbers() {
  QSettings profile(kOrganisation, kApplication);
  for (const NumberField& field : NumberFields()) {
    std::visit(
        [&](auto member) {
          using Value = std::remove_reference_t<decltype(this->*member)>;
          // A missing programmer type means the first programmer, whatever was set before.
          const bool isType = qstrcmp(field.key, "ProgrammerType") == 0;
          const qint64 fallback = isType ? 0 : static_cast<qint64>(this->*member);
          // A value wider than the field is cut to its width.
          this->*member = static_cast<Value>(ReadProfileNumber(profile, ProfileKey(field.key), fallback));
        },
        field.member);
  }
}

void CDToolOptions::ReadTexts() {
  QSettings profile(kOrganisation, kApplication);
  for (const TextField& field : TextFields())
    this->*field.member = ReadProfileText(profile, ProfileKey(field.key), this->*field.member);
}

void CDToolOptions::ReadProgrammerLists() {
  if (workingPath_.isEmpty()) return;
  const QString text = ReadProfileFileText(GetWorkingPath() + kListsFileName);
  dpPromManufList_ =
      FindProfileValue(text, kListsSection, QStringLiteral("DPPromManufList")).value_or(dpPromManufList_);
  dpPromTypeList_ =
      FindProfileValue(text, kListsSection, QStringLiteral("DPPromTypeList")).value_or(dpPromTypeList_);
}

bool CDToolOptions::Save() {
  QSettings profile(kOrganisation, kApplication);
  // A folder standing in for a missing one is never stored in its place.
  profile.setValue(ProfileKey("ArchivePath"),
                   missingArchivePath_.isEmpty() ? archivePath_ : missingArchivePath_);
  profile.setValue(kWorkingPathKey, missingWorkingPath_.isEmpty() ? workingPath_ : missingWorkingPath_);
  profile.setValue(ProfileKey("DataPath"), missingDataPath_.isEmpty() ? dataPath_ : missingDataPath_);
  for (const NumberField& field : NumberFields())
    std::visit(
        [&](auto member) { profile.setValue(ProfileKey(field.key), static_cast<qint64>(this->*member)); },
        field.member);
  for (const TextField& field : TextFields()) profile.setValue(ProfileKey(field.key), this->*field.member);
  profile.sync();
  if (profile.status() == QSettings::NoError) return false;
  ShowDeveloperText(QStringLiteral("Unable to save some or all DToolOptions in CDToolOptions::Save"));
  return true;
}

void CDToolOptions::LoadProgrammerSettings(const QString& path) {
  const QString text = ReadProfileFileText(path);
  const std::optional<QString> type = FindProfileValue(text, kSection, QStringLiteral("ProgrammerType"));
  // A file without a programmer type means the first programmer.
  programmerType_ = static_cast<std::uint8_t>(type ? ProfileInteger(*type) : 0);
  for (const TextField& field : TextFields()) {
    const QString& section = IsListKey(field.key) ? kListsSection : kSection;
    if (const auto value = FindProfileValue(text, section, QLatin1String(field.key)))
      this->*field.member = *value;
  }
}

QString CDToolOptions::GetWorkingPath() const { return WithSeparator(workingPath_); }
QString CDToolOptions::GetDataPath() const { return WithSeparator(dataPath_); }
QString CDToolOptions::GetArchivePath() const { return WithSeparator(archivePath_); }
QString CDToolOptions::GetEmulatorPath() const { return WithSeparator(emulatorPath_); }

void CDToolOptions::SetWorkingPath(const QString& folder) {
  // The folder standing in for a missing one, given back unchanged (the
  // options sheet closed with OK), keeps the missing one as the choice.
  if (WithSeparator(folder) != GetWorkingPath()) missingWorkingPath_.clear();
  workingPath_ = folder;
  MakeShortcuts();
}

void CDToolOptions::SetDataPath(const QString& folder) {
  if (WithSeparator(folder) != GetDataPath()) missingDataPath_.clear();
  dataPath_ = folder;
  MakeShortcuts();
}

void CDToolOptions::SetArchivePath(const QString& folder) {
  if (WithSeparator(folder) != GetArchivePath()) missingArchivePath_.clear();
  archivePath_ = folder;
}

QString CDToolOptions::GetCurrentEdit() const {
  QSettings profile(kOrganisation, kApplication);
  profile.sync();  // another running copy may have written it
  return ReadProfileText(profile, ProfileKey("CurrentEdit"), QString());
}

bool CDToolOptions::SetCurrentEdit(const QString& path) {
  QSettings profile(kOrganisation, kApplication);
  profile.setValue(ProfileKey("CurrentEdit"), path);
  profile.sync();
  return profile.status() == QSettings::NoError;
}

void CDToolOptions::MakeShortcuts() {
  const QString data = GetDataPath();
  const QString working = GetWorkingPath();
  MakeShortcut(data, LoadText(kStrStandardConfigs) + QStringLiteral(" Vorn"), working);
  MakeShortcut(working, LoadText(kStrDataFiles), data);
}

// The link stands for the system's shell shortcut; one already there, even a
// broken one, is left alone. Without either folder there is nothing to link.
void CDToolOptions::MakeShortcut(const QString& folder, const QString& name, const QString& target) {
  if (folder.isEmpty() || target.isEmpty()) return;
  const QString linkPath = folder + name;
  const QFileInfo existing(linkPath);
  if (existing.exists() || existing.isSymLink()) return;
  QString targetFolder = target;
  if (targetFolder.size() > 1) targetFolder.chop(1);
  if (!QFile::link(targetFolder, linkPath))
    Debug_Output(QStringLiteral("Failed to save shortcut to data directory"));
}

bool CDToolOptions::SetApplicationPath(const QString& path) {
  QString folder = path;
  if (folder.size() > 1 && folder.endsWith(QLatin1Char('/'))) folder.chop(1);
  if (folder.isEmpty()) return false;
  return QFileInfo(folder).isDir();
}
