/*
 * Edits the working, data and archive folders, plus hidden numbers that belong to the running
 * program. The constructor copies both groups into members, DoDataExchange moves them between
 * members and controls, and OnOK checks and stores only the folders. The hidden numbers take
 * another way out: the destructor writes them to the running settings, so Cancel does not undo
 * them. OnBrowse changes a member first and then refreshes the controls, whereas typing goes from
 * the control to the member.
 */
#include "app/CODirectoriesPage.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <limits>
#include <tuple>
#include <utility>

#include "app/ShellSettings.h"
#include "forms/framework/ControlId.h"
#include "foundation/DebugFlags.h"
#include "foundation/StringTable.h"
#include "foundation/ToolOptions.h"
#include "foundation/UiServices.h"

namespace {

enum : int {
  kInvalidArchivePath = 40272,
  kInvalidWorkingPath = 40531,
  kInvalidDataPath = 40561,
  kSelectWorkingFolder = 40220,
  kSelectDataFolder = 40221,
  kSelectArchiveFolder = 40194,
  kSelectEmulatorFolder = 42003,
  kSelectTextEditor = 40143,
  kApplications = 42388,
};

constexpr long long kIntMax = std::numeric_limits<int>::max();

// An empty folder stays empty, since adding a slash would turn it into the root; "/data" becomes
// "/data/" and "/data/" is kept.
QString WithSeparator(const QString& folder) {
  return folder.isEmpty() || folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

}  // namespace

CODirectoriesPage::CODirectoriesPage(QWidget* parent)
    : COOptionsPage(kTemplateId, QStringLiteral("Directories"), parent),
      options_(CDToolOptions::GetInstance()) {
  debugFlags_ = DebugFlags::Get();
  stealth_ = ShellSettings::stealth;
  testTimeEnable_ = ShellSettings::testTimeEnable;
  controlMode_ = ShellSettings::controlMode;
  working_ = options_->GetWorkingPath();
  archive_ = options_->GetArchivePath();
  data_ = options_->GetDataPath();

  auto* grid = new QGridLayout(this);
  // Builds one row of label, field and button. The click handler copies fieldId, as it runs long
  // after this call has ended. A buttonId of 0 leaves the button without a control id, known by
  // its object name alone.
  const auto folderRow = [&](int row, const QString& label, int fieldId, const QString& button,
                             int buttonId) {
    QLineEdit* field = MakeField(fieldId);
    field->setMinimumWidth(360);
    auto* browse = new QPushButton(button, this);
    if (buttonId != 0) ControlId::Set(browse, buttonId);
    browse->setObjectName(button);
    connect(browse, &QPushButton::clicked, this, [this, fieldId] { OnBrowse(fieldId); });
    grid->addWidget(new QLabel(label, this), row, 0);
    grid->addWidget(field, row, 1);
    grid->addWidget(browse, row, 2);
    return std::pair{field, browse};
  };
  QPushButton* unused = nullptr;
  std::tie(workingField_, installPath_) = folderRow(0, QStringLiteral("Working folder"), kWorkingFolder,
                                                    QStringLiteral("Install Path"), kInstallPath);
  std::tie(dataField_, unused) =
      folderRow(1, QStringLiteral("Data folder"), kDataFolder, QStringLiteral("Data Path"), 0);
  std::tie(archiveField_, unused) =
      folderRow(2, QStringLiteral("Archive folder"), kArchiveFolder, QStringLiteral("Archive Path"), 0);
  std::tie(emulatorField_, emulatorPath_) = folderRow(3, QStringLiteral("Emulator folder"), kEmulatorFolder,
                                                      QStringLiteral("Emulator Path"), kEmulatorPath);
  // OnInitDialog finds the label by this name to hide it; the two must match.
  grid->itemAtPosition(3, 0)->widget()->setObjectName(QStringLiteral("EmulatorLabel"));
  // The working folder is the program's own: changed only behind the gesture.
  workingField_->setEnabled(false);
  installPath_->setEnabled(false);

  setEditor_ = new QPushButton(QStringLiteral("Set Editor"), this);
  ControlId::Set(setEditor_, kSetEditor);
  connect(setEditor_, &QPushButton::clicked, this, &CODirectoriesPage::OnSetEditor);
  grid->addWidget(setEditor_, 4, 2);

  // The order debug flags, stealth, test time, control mode is shared with numberTexts and with
  // both branches of DoDataExchange, which address the fields by index.
  const int numberIds[4] = {kDebugFlags, kStealth, kTestTimeEnable, kControlMode};
  const QString numberTexts[4] = {
      QStringLiteral("Debug"), QStringLiteral("Stealth"), QStringLiteral("Test Time Enable"),
      QStringLiteral(
          "Demo Mode\n0 = Normal\nbit 0 = ReadOnly\nbit 1 = Disable Edit\nbit 2 = Disable Compile\n"
          "bit 3 = Disable program\nbit 4 = Disable Data")};
  for (int i = 0; i < 4; ++i) {
    numberLabels_[i] = new QLabel(numberTexts[i], this);
    numberFields_[i] = MakeField(numberIds[i], true);
    numberFields_[i]->setMaximumWidth(120);
    grid->addWidget(numberLabels_[i], 5 + i, 0, Qt::AlignTop);
    grid->addWidget(numberFields_[i], 5 + i, 1, Qt::AlignLeft | Qt::AlignTop);
  }
  grid->setRowStretch(9, 1);
  grid->setColumnStretch(1, 1);
  ShowHiddenFields(false);

  // textEdited fires for typing only, so the setText calls behind DoDataExchange(false) do not
  // mark the page as modified.
  for (QLineEdit* field : {workingField_, archiveField_})
    connect(field, &QLineEdit::textEdited, this, [this] {
      DoDataExchange(true);
      SetModified();
    });
}

CODirectoriesPage::~CODirectoriesPage() {
  // The hidden values as last exchanged, whether the sheet ended with OK or Cancel.
  DebugFlags::Set(debugFlags_);
  ShellSettings::stealth = stealth_;
  ShellSettings::testTimeEnable = testTimeEnable_;
  ShellSettings::controlMode = controlMode_;
}

void CODirectoriesPage::OnInitDialog() {
  // The gesture does not bring the emulator row back: ShowHiddenFields only enables its field and
  // button and does not make them visible.
  emulatorPath_->hide();
  emulatorField_->hide();
  if (QWidget* label = findChild<QWidget*>(QStringLiteral("EmulatorLabel"))) label->hide();
  DoDataExchange(false);
}

bool CODirectoriesPage::DoDataExchange(bool save) {
  if (!save) {
    PutText(workingField_, working_);
    PutText(archiveField_, archive_);
    PutText(dataField_, data_);
    PutText(emulatorField_, emulator_);
    PutText(numberFields_[0], QString::number(debugFlags_));
    PutText(numberFields_[1], QString::number(stealth_));
    PutText(numberFields_[2], QString::number(testTimeEnable_));
    PutText(numberFields_[3], QString::number(controlMode_));
    return true;
  }
  working_ = workingField_->text();
  archive_ = archiveField_->text();
  data_ = dataField_->text();
  emulator_ = emulatorField_->text();
  // Numbers are gathered in locals and copied after all four have passed, so one bad field leaves
  // all four members as they were. The folder texts above have been taken by then.
  long long values[4] = {};
  const long long highs[4] = {std::numeric_limits<std::uint32_t>::max(), kIntMax, kIntMax, kIntMax};
  for (int i = 0; i < 4; ++i)
    if (!ReadNumber(numberFields_[i], 0, highs[i], &values[i])) return false;
  debugFlags_ = static_cast<std::uint32_t>(values[0]);
  stealth_ = static_cast<int>(values[1]);
  testTimeEnable_ = static_cast<int>(values[2]);
  controlMode_ = static_cast<int>(values[3]);
  return true;
}

QLineEdit* CODirectoriesPage::FieldFor(int id) const {
  switch (id) {
    case kWorkingFolder: return workingField_;
    case kArchiveFolder: return archiveField_;
    case kDataFolder: return dataField_;
    default: return emulatorField_;
  }
}

void CODirectoriesPage::OnBrowse(int fieldId) {
  struct Browse {
    int fieldId;
    int titleId;
    QString CODirectoriesPage::*folder;
  };
  // Each entry ties a field to its dialog title and, by member pointer, to the folder the dialog
  // starts from and writes back. An empty answer leaves everything as it was; an id not in the
  // table does nothing.
  static const Browse browses[] = {
      {kWorkingFolder, kSelectWorkingFolder, &CODirectoriesPage::working_},
      {kDataFolder, kSelectDataFolder, &CODirectoriesPage::data_},
      {kArchiveFolder, kSelectArchiveFolder, &CODirectoriesPage::archive_},
      {kEmulatorFolder, kSelectEmulatorFolder, &CODirectoriesPage::emulator_},
  };
  for (const Browse& browse : browses) {
    if (browse.fieldId != fieldId) continue;
    const QString chosen = UiServices::Get().ChooseFolder(LoadText(browse.titleId), this->*browse.folder);
    if (chosen.isEmpty()) return;
    this->*browse.folder = WithSeparator(chosen);
    DoDataExchange(false);
    if (fieldId == kWorkingFolder || fieldId == kArchiveFolder) SetModified();
    return;
  }
}

void CODirectoriesPage::OnSetEditor() {
  FileDialogRequest request;
  request.title = LoadText(kSelectTextEditor);
  request.folder = working_;
  // Programs on this system carry no extension.
  request.filter = LoadText(kApplications) + QStringLiteral(" (*)");
  const QStringList chosen = UiServices::Get().ChooseFiles(request);
  // Takes effect at once, whether the sheet ends with OK or Cancel; an empty selection keeps the
  // editor set before.
  if (!chosen.isEmpty()) ShellSettings::textEditor = chosen.first();
}

// Two kinds of hiding: the numbers and Set Editor disappear, while the folder controls only become
// disabled. The constructor calls this with false to set the starting state.
void CODirectoriesPage::ShowHiddenFields(bool show) {
  for (int i = 0; i < 4; ++i) {
    numberFields_[i]->setVisible(show);
    numberLabels_[i]->setVisible(show);
  }
  setEditor_->setVisible(show);
  for (QWidget* widget : {static_cast<QWidget*>(installPath_), static_cast<QWidget*>(workingField_),
                          static_cast<QWidget*>(emulatorPath_), static_cast<QWidget*>(emulatorField_)})
    widget->setEnabled(show);
}

void CODirectoriesPage::CheckFolder(QString& folder, int fieldId, int messageId,
                                    QString (CDToolOptions::*get)() const,
                                    void (CDToolOptions::*set)(const QString&)) {
  if (CDToolOptions::SetApplicationPath(folder)) {
    (options_->*set)(folder);
    return;
  }
  // A refused folder falls back to the stored path in both member and field, so a second OK does
  // not meet the same bad text.
  ShowUserMessage(messageId, {}, MessageButtons::Ok, MessageIcon::Warning);
  folder = (options_->*get)();
  PutText(FieldFor(fieldId), folder);
  failed_ = true;
  FieldFor(fieldId)->setFocus();
}

void CODirectoriesPage::OnOK() {
  failed_ = false;
  // All three folders are checked even after a refusal, so each bad one gets its message. Focus is
  // last set for the last one refused: with archive and data both bad, that is the data field.
  CheckFolder(archive_, kArchiveFolder, kInvalidArchivePath, &CDToolOptions::GetArchivePath,
              &CDToolOptions::SetArchivePath);
  CheckFolder(working_, kWorkingFolder, kInvalidWorkingPath, &CDToolOptions::GetWorkingPath,
              &CDToolOptions::SetWorkingPath);
  CheckFolder(data_, kDataFolder, kInvalidDataPath, &CDToolOptions::GetDataPath, &CDToolOptions::SetDataPath);
  // Accepted folders are already in the options by now; a refusal only skips the write and keeps
  // the modified mark.
  if (failed_) return;
  SaveOptions();
  SetModified(false);
}

bool CODirectoriesPage::OnApply() {
  // OnOK returns nothing, so failed_, reset at its start, carries the result.
  OnOK();
  return !failed_;
}
