/*
 * Edits the programmer's serial settings as texts. The constructor copies the stored options into
 * line_, OnInitDialog shows them, and a saving exchange brings the controls' texts back. OnOK then
 * converts line_, not the controls, so an exchange must come first for the latest edits to count.
 */
#include "app/COCommsPage.h"

#include "foundation/ToolOptions.h"

COCommsPage::COCommsPage(QWidget* parent)
    : COOptionsPage(kTemplateId, QStringLiteral("PROM Programmer Communications"), parent),
      options_(CDToolOptions::GetInstance()) {
  line_.speed = QString::number(options_->GetBaudRate());
  line_.stopBits = QString::number(options_->GetStopBits());
  line_.startBits = QString::number(options_->GetStartBits());
  line_.dataBits = QString::number(options_->GetDataBits());
  line_.port = QString::number(options_->GetComPort());
  AddSerialLine(line_, {kPort, kSpeed, kDataBits, kStartBits, kStopBits, kNone, kOdd, kEven},
                {{"300", "1200", "2400", "4800", "9600", "14400", "19200", "28800", "38400"},
                 {"7", "8"},
                 {"1", "2"},
                 {"1", "2"}});
}

void COCommsPage::OnInitDialog() {
  DoDataExchange(false);
  line_.CheckParity(options_->GetParity());
}

bool COCommsPage::DoDataExchange(bool save) {
  ExchangeSerialLine(line_, save);
  // Texts are taken unchecked, so the exchange cannot fail; OnOK judges the numbers.
  return true;
}

void COCommsPage::OnOK() {
  // The limits match the width of each option, so the casts cannot cut a value: 70000 is refused
  // here, where a bare cast would store 4464.
  if (const auto speed = NumberIn(line_.speed, 0, 0xFFFF))
    options_->SetBaudRate(static_cast<std::uint16_t>(*speed));
  if (const auto bits = NumberIn(line_.dataBits, 0, 0xFF))
    options_->SetDataBits(static_cast<std::uint8_t>(*bits));
  if (const auto bits = NumberIn(line_.stopBits, 0, 0xFF))
    options_->SetStopBits(static_cast<std::uint8_t>(*bits));
  if (const auto bits = NumberIn(line_.startBits, 0, 0xFF))
    options_->SetStartBits(static_cast<std::uint8_t>(*bits));
  if (const auto port = NumberIn(line_.port, 0, 0xFF)) options_->SetComPort(static_cast<std::uint8_t>(*port));
  options_->SetParity(line_.Parity());
  StoreSerialDevice(line_);
  SaveOptions();
  SetModified(false);
}
