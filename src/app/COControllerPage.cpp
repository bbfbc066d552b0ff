#include "app/COControllerPage.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>
#include <limits>

#include "foundation/ToolOptions.h"
#include "foundation/UiServices.h"
#include "link/CPSerialPort.h"

namespace {

constexpr int kPortMayBeInvalid = 41891;
// The programmer type whose USB link leaves the serial ports alone.
constexpr int kUsbProgrammer = 3;
// The line settings the port is tried with.
constexpr long kTestBaudRate = 19200;
constexpr char kTestParity = 'E';
constexpr int kTestDataBits = 7;
constexpr int kTestStopBits = 1;

constexpr long long kIntMax = std::numeric_limits<int>::max();

}  // namespace

COControllerPage::COControllerPage(QWidget* parent)
    : COOptionsPage(kTemplateId, QStringLiteral("Controller Communications"), parent),
      options_(CDToolOptions::GetInstance()) {
  speed_ = QString::number(options_->GetControllerBaudRate());
  stopBits_ = QString::number(options_->GetControllerStopBits());
  startBits_ = QString::number(options_->GetControllerStartBits());
  dataBits_ = QString::number(options_->GetControllerDataBits());
  port_ = QString::number(options_->GetControllerComPort());
  connectRetries_ = options_->GetControllerConnectLimit();
  fileSize_ = options_->GetControllerFileBufSize();
  uploadRetries_ = options_->GetControllerViewDiffsRetryLimit();

  portField_ = MakeField(kPort, true);
  speedCombo_ = MakeCombo(kSpeed, {"1200", "2400", "4800", "9600", "14400", "19200"}, true);
  dataCombo_ = MakeCombo(kDataBits, {"7"}, true);
  startCombo_ = MakeCombo(kStartBits, {"1"}, true);
  stopCombo_ = MakeCombo(kStopBits, {"1"}, true);
  none_ = MakeRadio(kNone, QStringLiteral("None"));
  odd_ = MakeRadio(kOdd, QStringLiteral("Odd"));
  even_ = MakeRadio(kEven, QStringLiteral("Even"));
  // The controllers speak even parity only.
  none_->setEnabled(false);
  odd_->setEnabled(false);

  auto* page = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
  page->addLayout(form);
  page->addStretch(1);
  form->addRow(QStringLiteral("Port number"), portField_);
  form->addRow(QStringLiteral("Speed"), speedCombo_);
  form->addRow(QStringLiteral("Data bits"), dataCombo_);
  form->addRow(QStringLiteral("Start bits"), startCombo_);
  form->addRow(QStringLiteral("Stop bits"), stopCombo_);
  auto* parity = new QGroupBox(QStringLiteral("Parity"), this);
  parity->setMaximumWidth(320);
  auto* row = new QHBoxLayout(parity);
  for (QRadioButton* radio : {none_, odd_, even_}) row->addWidget(radio);
  form->addRow(parity);

  const int ids[3] = {kConnectRetries, kFileSize, kUploadRetries};
  const char* labels[3] = {"Connect Connection Retries", "Configuration File size",
                           "View Differences Upload Retries"};
  for (int i = 0; i < 3; ++i) {
    numberFields_[i] = MakeField(ids[i], true);
    numberLabels_[i] = new QLabel(QString::fromLatin1(labels[i]), this);
    form->addRow(numberLabels_[i], numberFields_[i]);
  }
  ShowHiddenFields(false);

  const auto changed = [this] {
    DoDataExchange(true);
    SetModified();
  };
  for (QComboBox* combo : {speedCombo_, dataCombo_, stopCombo_})
    connect(combo, &QComboBox::activated, this, changed);
  for (QRadioButton* radio : {none_, odd_, even_}) connect(radio, &QRadioButton::clicked, this, changed);
}

void COControllerPage::OnInitDialog() {
  DoDataExchange(false);
  (options_->GetControllerParity() == 1 ? odd_ : even_)->setChecked(true);
}

bool COControllerPage::DoDataExchange(bool save) {
  if (!save) {
    PutText(speedCombo_, speed_);
    PutText(portField_, port_);
    PutText(dataCombo_, dataBits_);
    PutText(startCombo_, startBits_);
    PutText(stopCombo_, stopBits_);
    PutText(numberFields_[0], QString::number(connectRetries_));
    PutText(numberFields_[1], QString::number(fileSize_));
    PutText(numberFields_[2], QString::number(uploadRetries_));
    return true;
  }
  speed_ = TextOf(speedCombo_);
  port_ = portField_->text();
  dataBits_ = TextOf(dataCombo_);
  startBits_ = TextOf(startCombo_);
  stopBits_ = TextOf(stopCombo_);
  long long* values[3] = {&connectRetries_, &fileSize_, &uploadRetries_};
  const long long highs[3] = {0xFFFF, kIntMax, kIntMax};
  for (int i = 0; i < 3; ++i)
    if (!ReadNumber(numberFields_[i], 0, highs[i], values[i])) return false;
  return true;
}

void COControllerPage::ShowHiddenFields(bool show) {
  for (int i = 0; i < 3; ++i) {
    numberFields_[i]->setVisible(show);
    numberLabels_[i]->setVisible(show);
  }
}

bool COControllerPage::PortOpens(int portNumber) {
  CPSerialPort* port = CPSerialPort::Open(portNumber - 1, kTestBaudRate, kTestParity, kTestDataBits, kTestStopBits);
  const bool opened = port->Status() == kSerialOk && port->HasDriver();
  port->Close();
  return opened;
}

void COControllerPage::OnOK() {
  if (const auto speed = NumberIn(speed_, 0, 0xFFFF))
    options_->SetControllerBaudRate(static_cast<std::uint16_t>(*speed));
  if (const auto bits = NumberIn(dataBits_, 0, 0xFF)) options_->SetControllerDataBits(static_cast<std::uint8_t>(*bits));
  if (const auto bits = NumberIn(stopBits_, 0, 0xFF)) options_->SetControllerStopBits(static_cast<std::uint8_t>(*bits));
  if (const auto bits = NumberIn(startBits_, 0, 0xFF))
    options_->SetControllerStartBits(static_cast<std::uint8_t>(*bits));
  bool warned = false;
  if (const auto port = NumberIn(port_, 0, 0xFF)) {
    options_->SetControllerComPort(static_cast<std::uint8_t>(*port));
    if (!PortOpens(static_cast<int>(*port)) && options_->GetProgrammerType() != kUsbProgrammer) {
      ShowUserMessage(kPortMayBeInvalid, {}, MessageButtons::Ok, MessageIcon::Warning);
      warned = true;
    }
  }
  options_->SetControllerConnectLimit(static_cast<std::uint16_t>(connectRetries_));
  options_->SetControllerFileBufSize(static_cast<std::int32_t>(fileSize_));
  options_->SetControllerViewDiffsRetryLimit(static_cast<std::int32_t>(uploadRetries_));
  options_->SetControllerParity(odd_->isChecked() ? 1 : even_->isChecked() ? 2 : 0);
  // After the warning the new values are used but not kept for the next start.
  if (warned) return;
  SaveOptions();
  SetModified(false);
}
