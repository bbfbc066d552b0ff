/*
 * Builds the programmer setup page and moves its values between the controls, the page's members
 * and the shared CDToolOptions object. LoadOptions fills the members from the options and then the
 * controls. Each edit by the user goes straight back into the members through
 * DoDataExchange(true), so later refreshes do not lose it. The options themselves are set in
 * OnKillActive, or by OnLoadFromFile, which changes them first and then reloads the page. The
 * maker and PROM type are the exception: their current choice lives in the combo boxes until the
 * page is left.
 */
#include "app/COProgrammerPage.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "forms/framework/ControlId.h"
#include "foundation/StringTable.h"
#include "foundation/ToolOptions.h"
#include "foundation/UiServices.h"

namespace {

// String table ids: the first two are dialog titles read with LoadText, the last is the message
// ShowUserMessage shows when the page refuses to be left.
enum : int {
  kSelectSharedFolder = 40221,
  kSelectProgrammerFile = 40268,
  kUsbDetailsMissing = 42272,
};

// One row of the command grid: what the step does, its command and the answer that means OK.
struct Row {
  // The accessors are pointers to members of CDToolOptions, so one loop can load or store the
  // whole grid with (options_->*pointer)().
  const char* label;
  QString (CDToolOptions::*getCommand)() const;
  void (CDToolOptions::*setCommand)(const QString&);
  QString (CDToolOptions::*getResponse)() const;
  void (CDToolOptions::*setResponse)(const QString&);
};

using O = CDToolOptions;
// The position in this table is also the row index in texts_ and fields_. A new step needs kRows
// raised with it: too many entries do not compile, while too few leave null accessors at the end
// that LoadOptions would call.
const Row kRowTable[COProgrammerPage::kRows] = {
    {"Select Intel Std & 80806", &O::GetSelectIntelCmd, &O::SetSelectIntelCmd, &O::GetSelectIntelRes,
     &O::SetSelectIntelRes},
    {"Select Device", &O::GetSelectDeviceCmd, &O::SetSelectDeviceCmd, &O::GetSelectDeviceRes,
     &O::SetSelectDeviceRes},
    {"256 Device", &O::Get256DeviceCmd, &O::Set256DeviceCmd, &O::Get256DeviceRes, &O::Set256DeviceRes},
    {"512 Device", &O::Get512DeviceCmd, &O::Set512DeviceCmd, &O::Get512DeviceRes, &O::Set512DeviceRes},
    {"010 Device", &O::Get010DeviceCmd, &O::Set010DeviceCmd, &O::Get010DeviceRes, &O::Set010DeviceRes},
    {"020 Device", &O::Get020DeviceCmd, &O::Set020DeviceCmd, &O::Get020DeviceRes, &O::Set020DeviceRes},
    {"040 Device", &O::Get040DeviceCmd, &O::Set040DeviceCmd, &O::Get040DeviceRes, &O::Set040DeviceRes},
    {"Confirm Device", &O::GetConfirmDeviceCmd, &O::SetConfirmDeviceCmd, &O::GetConfirmDeviceRes,
     &O::SetConfirmDeviceRes},
    {"Input Data", &O::GetInputDataCmd, &O::SetInputDataCmd, &O::GetInputDataRes, &O::SetInputDataRes},
    {"Blank Check", &O::GetBlankCheckCmd, &O::SetBlankCheckCmd, &O::GetBlankCheckRes, &O::SetBlankCheckRes},
    {"Program PROM", &O::GetProgPromCmd, &O::SetProgPromCmd, &O::GetProgPromRes, &O::SetProgPromRes},
    {"Verify", &O::GetVerifyCmd, &O::SetVerifyCmd, &O::GetVerifyRes, &O::SetVerifyRes},
    {"Carriage Return", &O::GetCarriageReturnCmd, &O::SetCarriageReturnCmd, &O::GetCarriageReturnRes,
     &O::SetCarriageReturnRes},
    {"Clear RAM", &O::GetClearRamCmd, &O::SetClearRamCmd, &O::GetClearRamRes, &O::SetClearRamRes},
};

// Gives a folder exactly one added slash when it has none at the end: "/data/prom" becomes
// "/data/prom/", and "/data/prom/" stays as it is. An empty folder stays empty, so it does not
// turn into the root folder and still counts as not given in OnKillActive.
QString WithSeparator(const QString& folder) {
  return folder.isEmpty() || folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

// Splits a comma-separated list and drops empty entries, so "A,,B" gives A and B. Blanks around an
// entry are kept and count when entries are compared.
QStringList Pieces(const QString& list) { return list.split(QLatin1Char(','), Qt::SkipEmptyParts); }

}  // namespace

// Only builds and connects the controls. Their values come later, when Initialise leads to
// OnInitDialog, so a page that is never shown reads no options.
COProgrammerPage::COProgrammerPage(QWidget* parent)
    : COOptionsPage(kTemplateId, QStringLiteral("PROM Programmer Setup"), parent),
      options_(CDToolOptions::GetInstance()) {
  auto* page = new QVBoxLayout(this);
  auto* typeRow = new QHBoxLayout;
  typeCombo_ = MakeCombo(kProgrammerType,
                         {QStringLiteral("Elan 5000"), QStringLiteral("DataMan"), QStringLiteral("Elan C41"),
                          QStringLiteral("Dataman Pro USB")},
                         false);
  typeRow->addWidget(new QLabel(QStringLiteral("Programmer type"), this));
  typeRow->addWidget(typeCombo_);
  typeRow->addStretch(1);
  page->addLayout(typeRow);

  grid_ = new QGroupBox(QStringLiteral("Commands/Responses"), this);
  auto* grid = new QGridLayout(grid_);
  grid->addWidget(new QLabel(QStringLiteral("Action"), grid_), 0, 0);
  grid->addWidget(new QLabel(QStringLiteral("Command"), grid_), 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("OK Response"), grid_), 0, 2);
  for (int row = 0; row < kRows; ++row) {
    grid->addWidget(new QLabel(QString::fromLatin1(kRowTable[row].label), grid_), row + 1, 0);
    for (int column = 0; column < 2; ++column) {
      auto* field = new QLineEdit(grid_);
      field->setMaxLength(255);
      fields_[row][column] = field;
      grid->addWidget(field, row + 1, column + 1);
      // textEdited comes from the user's typing and not from setText, so filling the fields from
      // the options does not mark the page modified.
      connect(field, &QLineEdit::textEdited, this, [this] {
        DoDataExchange(true);
        SetModified();
      });
    }
  }
  page->addWidget(grid_);
  loadFromFile_ = new QPushButton(QStringLiteral("Load From File"), this);
  connect(loadFromFile_, &QPushButton::clicked, this, &COProgrammerPage::OnLoadFromFile);
  page->addWidget(loadFromFile_, 0, Qt::AlignLeft);

  usb_ = new QGroupBox(QStringLiteral("Dataman Pro USB Options"), this);
  auto* usb = new QGridLayout(usb_);
  // Adding the field to the group's layout below makes it a child of usb_, so it is hidden and
  // shown together with the group.
  sharedField_ = MakeField(kSharedFolder);
  auto* browse = new QPushButton(QStringLiteral("Browse ..."), usb_);
  connect(browse, &QPushButton::clicked, this, &COProgrammerPage::OnBrowse);
  manufacturerCombo_ = MakeCombo(kManufacturer, {}, false);
  deviceTypeCombo_ = MakeCombo(kDeviceType, {}, false);
  usb->addWidget(new QLabel(QStringLiteral("Shared folder"), usb_), 0, 0);
  usb->addWidget(sharedField_, 0, 1);
  usb->addWidget(browse, 0, 2);
  usb->addWidget(new QLabel(QStringLiteral("PROM Manufacturer"), usb_), 1, 0);
  usb->addWidget(manufacturerCombo_, 1, 1, 1, 2);
  usb->addWidget(new QLabel(QStringLiteral("PROM Type"), usb_), 2, 0);
  usb->addWidget(deviceTypeCombo_, 2, 1, 1, 2);
  usb->setColumnStretch(1, 1);
  page->addWidget(usb_);
  page->addStretch(1);

  // activated is sent for a choice by the user only. The setCurrentIndex and clear calls in
  // LoadOptions and FillUsbProgrammerLists therefore do not come back into these handlers.
  connect(typeCombo_, &QComboBox::activated, this, [this] {
    DoDataExchange(true);
    ShowProgrammerControls();
  });
  // A new maker changes which PROM types are offered, so the lists are built again.
  connect(manufacturerCombo_, &QComboBox::activated, this, [this] {
    DoDataExchange(true);
    FillUsbProgrammerLists();
  });
  connect(deviceTypeCombo_, &QComboBox::activated, this, [this] {
    DoDataExchange(true);
    SetModified();
  });
  connect(sharedField_, &QLineEdit::textEdited, this, [this] {
    DoDataExchange(true);
    SetModified();
  });
}

// The base version would only copy the members to the controls; here the members must first be
// read from the options.
void COProgrammerPage::OnInitDialog() { LoadOptions(); }

// Both directions succeed for any text, so the result is always true. The maker and type combos
// are left out: FillUsbProgrammerLists sets them and OnKillActive reads them.
bool COProgrammerPage::DoDataExchange(bool save) {
  if (save) {
    type_ = typeCombo_->currentIndex();
    for (int row = 0; row < kRows; ++row)
      for (int column = 0; column < 2; ++column) texts_[row][column] = fields_[row][column]->text();
    sharedFolder_ = sharedField_->text();
    return true;
  }
  // A stored type outside the list, such as 4 with entries 0 to 3, shows as no selection. Saving
  // then reads -1 back into type_, which OnKillActive stores as 0.
  typeCombo_->setCurrentIndex(type_ >= 0 && type_ < typeCombo_->count() ? type_ : -1);
  for (int row = 0; row < kRows; ++row)
    for (int column = 0; column < 2; ++column) PutText(fields_[row][column], texts_[row][column]);
  PutText(sharedField_, sharedFolder_);
  return true;
}

// Replaces whatever the page held with the options' values. The members are set before
// DoDataExchange(false) shows them, and both lists are read before FillUsbProgrammerLists splits
// them.
void COProgrammerPage::LoadOptions() {
  type_ = options_->GetProgrammerType();
  for (int row = 0; row < kRows; ++row) {
    texts_[row][0] = (options_->*kRowTable[row].getCommand)();
    texts_[row][1] = (options_->*kRowTable[row].getResponse)();
  }
  sharedFolder_ = options_->GetDPClientPath();
  manufacturer_ = options_->GetDPPromManuf();
  deviceType_ = options_->GetDPPromType();
  DoDataExchange(false);
  manufacturerList_ = options_->GetDPPromManufList();
  deviceTypeList_ = options_->GetDPPromTypeList();
  // The stored choices, not whatever a previous list had selected.
  manufacturerCombo_->setCurrentIndex(-1);
  deviceTypeCombo_->setCurrentIndex(-1);
  FillUsbProgrammerLists();
  ShowProgrammerControls();
}

void COProgrammerPage::ShowProgrammerControls() {
  const bool usb = type_ == kUsbProgrammer;
  usb_->setVisible(usb);
  grid_->setVisible(!usb);
  loadFromFile_->setVisible(!usb);
}

// Rebuilds both combos while keeping the choices. A selection in a combo wins over the stored
// value, which is why LoadOptions clears the selections first.
void COProgrammerPage::FillUsbProgrammerLists() {
  // The current texts are copied before clear(), which would lose them.
  const QString manufacturer =
      manufacturerCombo_->currentIndex() >= 0 ? manufacturerCombo_->currentText() : manufacturer_;
  const QString deviceType =
      deviceTypeCombo_->currentIndex() >= 0 ? deviceTypeCombo_->currentText() : deviceType_;
  manufacturerCombo_->clear();
  manufacturerCombo_->addItems(Pieces(manufacturerList_));
  // findText gives -1 for a maker that is no longer listed, which leaves the combo without a
  // selection instead of on the first entry.
  manufacturerCombo_->setCurrentIndex(manufacturerCombo_->findText(manufacturer));
  deviceTypeCombo_->clear();
  // A type belongs to a maker when its text begins with the maker's name: for maker "M1", "M1 256"
  // is offered and "M2 512" is not. With no maker chosen or stored, every type is offered.
  for (const QString& type : Pieces(deviceTypeList_))
    if (type.startsWith(manufacturer)) deviceTypeCombo_->addItem(type);
  deviceTypeCombo_->setCurrentIndex(deviceTypeCombo_->findText(deviceType));
}

void COProgrammerPage::OnBrowse() {
  const QString chosen = UiServices::Get().ChooseFolder(LoadText(kSelectSharedFolder), sharedFolder_);
  if (chosen.isEmpty()) return;
  sharedFolder_ = WithSeparator(chosen);
  // Rewrites all fields from the members, which loses nothing because the edit handlers keep the
  // members up to date.
  DoDataExchange(false);
  FillUsbProgrammerLists();
}

// Loads into the options first, then refreshes the page from them, so edits on the page that were
// not yet stored are replaced. Only the first chosen file is used, and no choice leaves everything
// as it was.
void COProgrammerPage::OnLoadFromFile() {
  FileDialogRequest request;
  request.title = LoadText(kSelectProgrammerFile);
  request.folder = options_->GetWorkingPath();
  request.fileName = QStringLiteral("*.txt");
  const QStringList chosen = UiServices::Get().ChooseFiles(request);
  if (chosen.isEmpty()) return;
  options_->LoadProgrammerSettings(chosen.first());
  LoadOptions();
  SaveOptions();
}

// The place where this page's values reach the options; the inherited OnApply adds nothing, so
// Apply and OK rely on this call too. False keeps the sheet on this page.
bool COProgrammerPage::OnKillActive() {
  DoDataExchange(true);
  // Without the test, an unselected type of -1 would become 255 in the unsigned byte.
  options_->SetProgrammerType(static_cast<std::uint8_t>(type_ < 0 ? 0 : type_));
  for (int row = 0; row < kRows; ++row) {
    (options_->*kRowTable[row].setCommand)(texts_[row][0]);
    (options_->*kRowTable[row].setResponse)(texts_[row][1]);
  }
  if (type_ == kUsbProgrammer) {
    // The USB programmer needs a maker, a type and a folder. If one is absent the user is told and
    // the page stays, before SaveOptions is reached.
    if (manufacturerCombo_->currentIndex() < 0 || deviceTypeCombo_->currentIndex() < 0 ||
        sharedFolder_.isEmpty()) {
      ShowUserMessage(kUsbDetailsMissing, {}, MessageButtons::Ok, MessageIcon::Information);
      return false;
    }
    options_->SetDPClientPath(sharedFolder_);
    options_->SetDPPromManuf(manufacturerCombo_->currentText());
    options_->SetDPPromType(deviceTypeCombo_->currentText());
    options_->SetDPPromManufList(manufacturerList_);
    options_->SetDPPromTypeList(deviceTypeList_);
  }
  SaveOptions();
  SetModified(false);
  return true;
}
