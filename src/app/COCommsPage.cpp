#include "app/COCommsPage.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "foundation/ToolOptions.h"

COCommsPage::COCommsPage(QWidget* parent)
    : COOptionsPage(kTemplateId, QStringLiteral("PROM Programmer Communications"), parent),
      options_(CDToolOptions::GetInstance()) {
  speed_ = QString::number(options_->GetBaudRate());
  stopBits_ = QString::number(options_->GetStopBits());
  startBits_ = QString::number(options_->GetStartBits());
  dataBits_ = QString::number(options_->GetDataBits());
  port_ = QString::number(options_->GetComPort());

  portField_ = MakeField(kPort, true);
  speedCombo_ = MakeCombo(kSpeed, {"300", "1200", "2400", "4800", "9600", "14400", "19200", "28800", "38400"}, true);
  dataCombo_ = MakeCombo(kDataBits, {"7", "8"}, true);
  startCombo_ = MakeCombo(kStartBits, {"1", "2"}, true);
  stopCombo_ = MakeCombo(kStopBits, {"1", "2"}, true);
  none_ = MakeRadio(kNone, QStringLiteral("None"));
  odd_ = MakeRadio(kOdd, QStringLiteral("Odd"));
  even_ = MakeRadio(kEven, QStringLiteral("Even"));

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

  const auto changed = [this] {
    DoDataExchange(true);
    SetModified();
  };
  for (QComboBox* combo : {speedCombo_, dataCombo_, stopCombo_})
    connect(combo, &QComboBox::activated, this, changed);
  for (QRadioButton* radio : {none_, odd_, even_}) connect(radio, &QRadioButton::clicked, this, changed);
}

void COCommsPage::OnInitDialog() {
  DoDataExchange(false);
  const int parity = options_->GetParity();
  (parity == 1 ? odd_ : parity == 2 ? even_ : none_)->setChecked(true);
}

bool COCommsPage::DoDataExchange(bool save) {
  if (save) {
    speed_ = TextOf(speedCombo_);
    port_ = portField_->text();
    dataBits_ = TextOf(dataCombo_);
    startBits_ = TextOf(startCombo_);
    stopBits_ = TextOf(stopCombo_);
    return true;
  }
  PutText(speedCombo_, speed_);
  PutText(portField_, port_);
  PutText(dataCombo_, dataBits_);
  PutText(startCombo_, startBits_);
  PutText(stopCombo_, stopBits_);
  return true;
}

void COCommsPage::OnOK() {
  if (const auto speed = NumberIn(speed_, 0, 0xFFFF)) options_->SetBaudRate(static_cast<std::uint16_t>(*speed));
  if (const auto bits = NumberIn(dataBits_, 0, 0xFF)) options_->SetDataBits(static_cast<std::uint8_t>(*bits));
  if (const auto bits = NumberIn(stopBits_, 0, 0xFF)) options_->SetStopBits(static_cast<std::uint8_t>(*bits));
  if (const auto bits = NumberIn(startBits_, 0, 0xFF)) options_->SetStartBits(static_cast<std::uint8_t>(*bits));
  if (const auto port = NumberIn(port_, 0, 0xFF)) options_->SetComPort(static_cast<std::uint8_t>(*port));
  options_->SetParity(odd_->isChecked() ? 1 : even_->isChecked() ? 2 : 0);
  SaveOptions();
  SetModified(false);
}
