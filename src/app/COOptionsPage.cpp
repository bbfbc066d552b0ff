/*
 * Gives the options pages their common machinery: one-time initialisation, the modified flag, the
 * mouse gesture for hidden fields, control factories, number checks and the block of serial line
 * controls. A page calls AddSerialLine in its constructor, whose change handler runs the page's
 * own DoDataExchange(true) and marks it modified. ExchangeSerialLine carries texts between
 * controls and SerialLine, and the pages turn them into numbers with NumberIn. Port numbers map to
 * device paths through SerialPortDevices, which StoreSerialDevice updates.
 */
#include "app/COOptionsPage.h"

#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSerialPortInfo>
#include <QVBoxLayout>

#include "forms/framework/ControlId.h"
#include "foundation/StringTable.h"
#include "foundation/ToolOptions.h"
#include "foundation/UiServices.h"
#include "link/SerialPortDevices.h"

namespace {

enum : int {
  kSaveFailed = 40271,
  kNumberOutsideLimits = 92151,
};

// Digits only, as the dialog's number fields take them; ten are enough for any 32-bit value.
constexpr int kDigitsLimit = 10;
// Width of a number field or list, in pixels.
constexpr int kNumberWidth = 120;

// Port numbers count from 1; the devices are kept by index from 0. -1 when the text is no port number.
int PortIndexOf(const QString& portText) {
  bool ok = false;
  const int number = portText.trimmed().toInt(&ok);
  // "1" gives 0 and "255" gives 254; "0", "256" and an empty text give -1.
  return ok && number >= 1 && number <= 0xFF ? number - 1 : -1;
}

QString DeviceOfPort(const QString& portText) { return SerialPortDevices::PathFor(PortIndexOf(portText)); }

}  // namespace

COOptionsPage::COOptionsPage(int templateId, const QString& caption, QWidget* parent)
    : QWidget(parent), caption_(caption) {
  ControlId::SetTemplate(this, templateId);
}

void COOptionsPage::SetSizedBySheet(bool sized) {
  if (sized == sizedBySheet_) return;
  sizedBySheet_ = sized;
  // The size hints depend on the flag, and layouts keep hints until told that they changed.
  updateGeometry();
}

QSize COOptionsPage::sizeHint() const { return sizedBySheet_ ? QWidget::sizeHint() : QSize(0, 0); }

QSize COOptionsPage::minimumSizeHint() const {
  return sizedBySheet_ ? QWidget::minimumSizeHint() : QSize(0, 0);
}

void COOptionsPage::Initialise() {
  if (initialised_) return;
  // Set before the call, so a nested Initialise returns at once. The work is not in the
  // constructor because a virtual call from there would not reach the derived page.
  initialised_ = true;
  OnInitDialog();
}

void COOptionsPage::SetModified(bool modified) {
  modified_ = modified;
  emit ModifiedChanged();
}

// ---------------------------------------------------------------- the gesture

void COOptionsPage::mousePressEvent(QMouseEvent* event) {
  // The gesture is a left double click with the right button held down; this remembers the first
  // half, and releasing the right button hides the fields again.
  if (event->button() == Qt::RightButton) rightButton_ = true;
  QWidget::mousePressEvent(event);
}

void COOptionsPage::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) {
    rightButton_ = false;
    hiddenShown_ = false;
    ShowHiddenFields(false);
  }
  QWidget::mouseReleaseEvent(event);
}

void COOptionsPage::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && rightButton_) {
    hiddenShown_ = true;
    ShowHiddenFields(true);
  }
  // By default Qt passes a double click on to mousePressEvent; being a left press, it leaves
  // rightButton_ alone.
  QWidget::mouseDoubleClickEvent(event);
}

// ---------------------------------------------------------------- controls

QLineEdit* COOptionsPage::MakeField(int controlId, bool digitsOnly) {
  auto* field = new QLineEdit(this);
  if (controlId != 0) ControlId::Set(field, controlId);
  if (digitsOnly) {
    // The pattern also accepts an empty text, so a field can be cleared; emptiness and range are
    // judged later by NumberIn. Ten nines exceed 32 bits but fit long long, so they fail on range,
    // not on parsing.
    static const QRegularExpression digits(QStringLiteral("[0-9]*"));
    field->setValidator(new QRegularExpressionValidator(digits, field));
    field->setMaxLength(kDigitsLimit);
    field->setMaximumWidth(kNumberWidth);
  }
  return field;
}

QComboBox* COOptionsPage::MakeCombo(int controlId, const QStringList& entries, bool editable) {
  auto* combo = new QComboBox(this);
  ControlId::Set(combo, controlId);
  combo->addItems(entries);
  combo->setEditable(editable);
  if (editable) combo->setMaximumWidth(kNumberWidth);
  // Only an editable combo box has a line edit; lineEdit() would be null otherwise. The entries
  // are suggestions: other digits can be typed.
  if (editable) {
    static const QRegularExpression digits(QStringLiteral("[0-9]*"));
    combo->setValidator(new QRegularExpressionValidator(digits, combo));
    combo->lineEdit()->setMaxLength(kDigitsLimit);
  }
  return combo;
}

QRadioButton* COOptionsPage::MakeRadio(int controlId, const QString& text) {
  auto* radio = new QRadioButton(text, this);
  ControlId::Set(radio, controlId);
  return radio;
}

void COOptionsPage::PutText(QLineEdit* field, const QString& text) {
  // Setting an equal text would still move the cursor, which would disturb someone typing.
  if (field->text() != text) field->setText(text);
}

void COOptionsPage::PutText(QComboBox* combo, const QString& text) {
  if (combo->isEditable()) {
    combo->setEditText(text);
    return;
  }
  // An unknown text gives index -1, which leaves nothing selected.
  combo->setCurrentIndex(combo->findText(text));
}

QString COOptionsPage::TextOf(const QComboBox* combo) { return combo->currentText(); }

std::optional<long long> COOptionsPage::NumberIn(const QString& text, long long low, long long high) {
  bool ok = false;
  const long long value = text.trimmed().toLongLong(&ok);
  // Both limits are inclusive: with 0 to 255, " 255 " passes, while "256" and an empty text give
  // no value.
  if (!ok || value < low || value > high) return std::nullopt;
  return value;
}

bool COOptionsPage::ReadNumber(QLineEdit* field, long long low, long long high, long long* value) {
  const std::optional<long long> number = NumberIn(field->text(), low, high);
  if (number) {
    *value = *number;
    return true;
  }
  ShowUserMessage(kNumberOutsideLimits, {low, high}, MessageButtons::Ok, MessageIcon::Warning);
  field->setFocus();
  field->selectAll();
  return false;
}

void COOptionsPage::SaveOptions() {
  // A true result from Save means failure, hence the message.
  if (CDToolOptions::GetInstance()->Save())
    ShowUserMessage(kSaveFailed, {}, MessageButtons::Ok, MessageIcon::Warning);
}

// Parity codes are 0 none, 1 odd and 2 even; CheckParity is the inverse and shows any other code
// as None.
int COOptionsPage::SerialLine::Parity() const { return odd->isChecked() ? 1 : even->isChecked() ? 2 : 0; }

void COOptionsPage::SerialLine::CheckParity(int parity) {
  (parity == 1 ? odd : parity == 2 ? even : none)->setChecked(true);
}

// Call it once per page: it installs the page's layout, and a widget takes only one. The port
// handler keeps a reference to line, which must live as long as the controls; the pages pass a
// member.
QFormLayout* COOptionsPage::AddSerialLine(SerialLine& line, const SerialLineIds& ids,
                                          const SerialLineChoices& choices) {
  line.portField = MakeField(ids.port, true);
  line.speedCombo = MakeCombo(ids.speed, choices.speeds, true);
  line.dataCombo = MakeCombo(ids.dataBits, choices.dataBits, true);
  line.startCombo = MakeCombo(ids.startBits, choices.startBits, true);
  line.stopCombo = MakeCombo(ids.stopBits, choices.stopBits, true);
  // The device each port number stands for, with the serial lines this machine has as the choices.
  line.deviceCombo = new QComboBox(this);
  line.deviceCombo->setObjectName(QStringLiteral("device"));
  line.deviceCombo->setEditable(true);
  line.deviceCombo->setInsertPolicy(QComboBox::NoInsert);
  for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
    line.deviceCombo->addItem(info.systemLocation());
  line.deviceCombo->setMinimumContentsLength(18);
  line.deviceCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  line.none = MakeRadio(ids.none, QStringLiteral("None"));
  line.odd = MakeRadio(ids.odd, QStringLiteral("Odd"));
  line.even = MakeRadio(ids.even, QStringLiteral("Even"));

  auto* page = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
  page->addLayout(form);
  page->addStretch(1);
  auto* portRow = new QHBoxLayout;
  portRow->addWidget(line.portField);
  portRow->addWidget(line.deviceCombo, 1);
  form->addRow(QStringLiteral("Port number"), portRow);
  form->addRow(QStringLiteral("Speed"), line.speedCombo);
  form->addRow(QStringLiteral("Data bits"), line.dataCombo);
  form->addRow(QStringLiteral("Start bits"), line.startCombo);
  form->addRow(QStringLiteral("Stop bits"), line.stopCombo);
  auto* parity = new QGroupBox(QStringLiteral("Parity"), this);
  parity->setMaximumWidth(320);
  auto* row = new QHBoxLayout(parity);
  for (QRadioButton* radio : {line.none, line.odd, line.even}) row->addWidget(radio);
  form->addRow(parity);

  // activated, textEdited and clicked come from the user only, so filling the controls from code
  // does not mark the page as modified. DoDataExchange is virtual, so a page's own fields are read
  // as well.
  const auto changed = [this] {
    DoDataExchange(true);
    SetModified();
  };
  for (QComboBox* combo : {line.speedCombo, line.dataCombo, line.stopCombo})
    connect(combo, &QComboBox::activated, this, changed);
  // A new port number shows its own device.
  connect(line.portField, &QLineEdit::textEdited, this,
          [&line](const QString& text) { line.deviceCombo->setEditText(DeviceOfPort(text)); });
  connect(line.deviceCombo, &QComboBox::activated, this, changed);
  connect(line.deviceCombo->lineEdit(), &QLineEdit::textEdited, this, changed);
  for (QRadioButton* radio : {line.none, line.odd, line.even})
    connect(radio, &QRadioButton::clicked, this, changed);
  return form;
}

void COOptionsPage::ExchangeSerialLine(SerialLine& line, bool save) {
  if (save) {
    line.speed = TextOf(line.speedCombo);
    line.port = line.portField->text();
    line.device = line.deviceCombo->currentText().trimmed();
    line.dataBits = TextOf(line.dataCombo);
    line.startBits = TextOf(line.startCombo);
    line.stopBits = TextOf(line.stopCombo);
    return;
  }
  PutText(line.speedCombo, line.speed);
  PutText(line.portField, line.port);
  // The device shown follows from the port number; line.device is not consulted.
  line.deviceCombo->setEditText(DeviceOfPort(line.port));
  PutText(line.dataCombo, line.dataBits);
  PutText(line.startCombo, line.startBits);
  PutText(line.stopCombo, line.stopBits);
}

void COOptionsPage::StoreSerialDevice(const SerialLine& line) {
  const int index = PortIndexOf(line.port);
  if (index < 0) return;
  // For port "2" the index is 1. An empty text passes on an empty choice, a relative one such as
  // "ttyS0" is ignored, and an absolute path is recorded only when it differs from the present
  // one.
  if (line.device.isEmpty()) {
    SerialPortDevices::Choose(index, QString());
  } else if (QDir::isAbsolutePath(line.device) && line.device != SerialPortDevices::PathFor(index)) {
    SerialPortDevices::Choose(index, line.device);
  }
}
