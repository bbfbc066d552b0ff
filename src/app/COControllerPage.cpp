/*
 * Edits the controller link's serial settings and three hidden numbers, and tries the port when
 * the values are taken. Serial settings travel as texts in line_ and are judged in OnOK, while the
 * hidden numbers are range-checked in DoDataExchange, which can therefore fail. OnOK puts the
 * values into the shared options first and saves them last, so a port warning leaves them in use
 * but unsaved.
 */
#include "app/COControllerPage.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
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
  line_.speed = QString::number(options_->GetControllerBaudRate());
  line_.stopBits = QString::number(options_->GetControllerStopBits());
  line_.startBits = QString::number(options_->GetControllerStartBits());
  line_.dataBits = QString::number(options_->GetControllerDataBits());
  line_.port = QString::number(options_->GetControllerComPort());
  connectRetries_ = options_->GetControllerConnectLimit();
  fileSize_ = options_->GetControllerFileBufSize();
  uploadRetries_ = options_->GetControllerViewDiffsRetryLimit();

  QFormLayout* form =
      AddSerialLine(line_, {kPort, kSpeed, kDataBits, kStartBits, kStopBits, kNone, kOdd, kEven},
                    {{"1200", "2400", "4800", "9600", "14400", "19200"}, {"7"}, {"1"}, {"1"}});
  // The controllers speak even parity only.
  line_.none->setEnabled(false);
  line_.odd->setEnabled(false);

  // Index 0, 1 and 2 mean connect retries, file size and upload retries here, in both branches of
  // DoDataExchange and in numberFields_; a change of order must be made in all of them.
  const int ids[3] = {kConnectRetries, kFileSize, kUploadRetries};
  const char* labels[3] = {"Connect Connection Retries", "Configuration File size",
                           "View Differences Upload Retries"};
  for (int i = 0; i < 3; ++i) {
    numberFields_[i] = MakeField(ids[i], true);
    numberLabels_[i] = new QLabel(QString::fromLatin1(labels[i]), this);
    form->addRow(numberLabels_[i], numberFields_[i]);
  }
  ShowHiddenFields(false);
}

void COControllerPage::OnInitDialog() {
  DoDataExchange(false);
  // Only a stored 1 selects Odd; 0 and other values select Even, because None is disabled on this
  // page. A disabled button can still be checked from code, so a stored odd parity shows and is
  // kept until Even is clicked.
  line_.CheckParity(options_->GetControllerParity() == 1 ? 1 : 2);
}

bool COControllerPage::DoDataExchange(bool save) {
  ExchangeSerialLine(line_, save);
  if (!save) {
    PutText(numberFields_[0], QString::number(connectRetries_));
    PutText(numberFields_[1], QString::number(fileSize_));
    PutText(numberFields_[2], QString::number(uploadRetries_));
    return true;
  }
  long long* values[3] = {&connectRetries_, &fileSize_, &uploadRetries_};
  // The connect retry limit is stored in 16 bits and the other two in 32, hence the different
  // upper limits; they let OnOK cast without loss. The first bad field stops the loop, with the
  // fields before it already taken.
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
  // Port numbers count from 1 and Open is given an index from 0, so port 3 is tried as 2.
  CPSerialPort* port =
      CPSerialPort::Open(portNumber - 1, kTestBaudRate, kTestParity, kTestDataBits, kTestStopBits);
  const bool opened = port->Status() == kSerialOk && port->HasDriver();
  port->Close();
  return opened;
}

void COControllerPage::OnOK() {
  if (const auto speed = NumberIn(line_.speed, 0, 0xFFFF))
    options_->SetControllerBaudRate(static_cast<std::uint16_t>(*speed));
  if (const auto bits = NumberIn(line_.dataBits, 0, 0xFF))
    options_->SetControllerDataBits(static_cast<std::uint8_t>(*bits));
  if (const auto bits = NumberIn(line_.stopBits, 0, 0xFF))
    options_->SetControllerStopBits(static_cast<std::uint8_t>(*bits));
  if (const auto bits = NumberIn(line_.startBits, 0, 0xFF))
    options_->SetControllerStartBits(static_cast<std::uint8_t>(*bits));
  StoreSerialDevice(line_);
  bool warned = false;
  if (const auto port = NumberIn(line_.port, 0, 0xFF)) {
    options_->SetControllerComPort(static_cast<std::uint8_t>(*port));
    // The port is tried for every programmer type; a USB programmer only silences the warning, and
    // the options are then saved as usual.
    if (!PortOpens(static_cast<int>(*port)) && options_->GetProgrammerType() != kUsbProgrammer) {
      ShowUserMessage(kPortMayBeInvalid, {}, MessageButtons::Ok, MessageIcon::Warning);
      warned = true;
    }
  }
  options_->SetControllerConnectLimit(static_cast<std::uint16_t>(connectRetries_));
  options_->SetControllerFileBufSize(static_cast<std::int32_t>(fileSize_));
  options_->SetControllerViewDiffsRetryLimit(static_cast<std::int32_t>(uploadRetries_));
  options_->SetControllerParity(line_.Parity());
  // After the warning the new values are used but not kept for the next start.
  if (warned) return;
  SaveOptions();
  SetModified(false);
}
