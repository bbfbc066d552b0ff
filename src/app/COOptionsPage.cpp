#include "app/COOptionsPage.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "forms/framework/ControlId.h"
#include "foundation/StringTable.h"
#include "foundation/ToolOptions.h"
#include "foundation/UiServices.h"

namespace {

enum : int {
  kSaveFailed = 40271,
  kNumberOutsideLimits = 92151,
};

// Digits only, as the dialog's number fields take them; ten are enough for any 32-bit value.
constexpr int kDigitsLimit = 10;
// Width of a number field or list, in pixels.
constexpr int kNumberWidth = 120;

}  // namespace

COOptionsPage::COOptionsPage(int templateId, const QString& caption, QWidget* parent)
    : QWidget(parent), caption_(caption) {
  ControlId::SetTemplate(this, templateId);
}

void COOptionsPage::Initialise() {
  if (initialised_) return;
  initialised_ = true;
  OnInitDialog();
}

void COOptionsPage::SetModified(bool modified) {
  modified_ = modified;
  emit ModifiedChanged();
}

// ---------------------------------------------------------------- the gesture

void COOptionsPage::mousePressEvent(QMouseEvent* event) {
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
  QWidget::mouseDoubleClickEvent(event);
}

// ---------------------------------------------------------------- controls

QLineEdit* COOptionsPage::MakeField(int controlId, bool digitsOnly) {
  auto* field = new QLineEdit(this);
  if (controlId != 0) ControlId::Set(field, controlId);
  if (digitsOnly) {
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
  if (field->text() != text) field->setText(text);
}

void COOptionsPage::PutText(QComboBox* combo, const QString& text) {
  if (combo->isEditable()) {
    combo->setEditText(text);
    return;
  }
  combo->setCurrentIndex(combo->findText(text));
}

QString COOptionsPage::TextOf(const QComboBox* combo) { return combo->currentText(); }

std::optional<long long> COOptionsPage::NumberIn(const QString& text, long long low, long long high) {
  bool ok = false;
  const long long value = text.trimmed().toLongLong(&ok);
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
  if (CDToolOptions::GetInstance()->Save())
    ShowUserMessage(kSaveFailed, {}, MessageButtons::Ok, MessageIcon::Warning);
}

int COOptionsPage::SerialLine::Parity() const { return odd->isChecked() ? 1 : even->isChecked() ? 2 : 0; }

void COOptionsPage::SerialLine::CheckParity(int parity) {
  (parity == 1 ? odd : parity == 2 ? even : none)->setChecked(true);
}

QFormLayout* COOptionsPage::AddSerialLine(SerialLine& line, const SerialLineIds& ids,
                                          const SerialLineChoices& choices) {
  line.portField = MakeField(ids.port, true);
  line.speedCombo = MakeCombo(ids.speed, choices.speeds, true);
  line.dataCombo = MakeCombo(ids.dataBits, choices.dataBits, true);
  line.startCombo = MakeCombo(ids.startBits, choices.startBits, true);
  line.stopCombo = MakeCombo(ids.stopBits, choices.stopBits, true);
  line.none = MakeRadio(ids.none, QStringLiteral("None"));
  line.odd = MakeRadio(ids.odd, QStringLiteral("Odd"));
  line.even = MakeRadio(ids.even, QStringLiteral("Even"));

  auto* page = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
  page->addLayout(form);
  page->addStretch(1);
  form->addRow(QStringLiteral("Port number"), line.portField);
  form->addRow(QStringLiteral("Speed"), line.speedCombo);
  form->addRow(QStringLiteral("Data bits"), line.dataCombo);
  form->addRow(QStringLiteral("Start bits"), line.startCombo);
  form->addRow(QStringLiteral("Stop bits"), line.stopCombo);
  auto* parity = new QGroupBox(QStringLiteral("Parity"), this);
  parity->setMaximumWidth(320);
  auto* row = new QHBoxLayout(parity);
  for (QRadioButton* radio : {line.none, line.odd, line.even}) row->addWidget(radio);
  form->addRow(parity);

  const auto changed = [this] {
    DoDataExchange(true);
    SetModified();
  };
  for (QComboBox* combo : {line.speedCombo, line.dataCombo, line.stopCombo})
    connect(combo, &QComboBox::activated, this, changed);
  for (QRadioButton* radio : {line.none, line.odd, line.even})
    connect(radio, &QRadioButton::clicked, this, changed);
  return form;
}

void COOptionsPage::ExchangeSerialLine(SerialLine& line, bool save) {
  if (save) {
    line.speed = TextOf(line.speedCombo);
    line.port = line.portField->text();
    line.dataBits = TextOf(line.dataCombo);
    line.startBits = TextOf(line.startCombo);
    line.stopBits = TextOf(line.stopCombo);
    return;
  }
  PutText(line.speedCombo, line.speed);
  PutText(line.portField, line.port);
  PutText(line.dataCombo, line.dataBits);
  PutText(line.startCombo, line.startBits);
  PutText(line.stopCombo, line.stopBits);
}
