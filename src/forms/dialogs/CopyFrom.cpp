/*
 * Runs a modal dialog that asks for the source to copy from, either as a number within limits or
 * as an entry of a list. SetNumberRange or SetChoices picks the mode and has to come before the
 * dialog is shown, because showEvent fits the controls to it. OK reads the controls through
 * UpdateData, checks a number against its limits and leaves the answer in m_nSource. AskSource
 * wraps the whole sequence for the list case.
 */
#include "forms/dialogs/CopyFrom.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "forms/controls/UpDownControl.h"
#include "forms/dialogs/DialogControls.h"
#include "forms/framework/ControlId.h"
#include "forms/framework/FormHost.h"
#include "foundation/StringTable.h"
#include "foundation/UiServices.h"

namespace {

// The framework's own "Please enter an integer." (our wording).
constexpr int kEnterAnInteger = 92001;
// A number outside the set numbers the screen offers (our wording).
constexpr int kNumberOutsideLimits = 92151;

// Without a parent the dialog belongs to the window holding the current forms, or to none if there
// is no host or form parent.
QWidget* OwnerOf(QWidget* parent) {
  if (parent) return parent;
  FormHost* host = FormHost::Get();
  return host && host->FormParent() ? host->FormParent()->window() : nullptr;
}

// A whole number with optional blanks around it that fits an int.
bool ReadInt(const QString& text, int* value) {
  bool ok = false;
  const int read = text.trimmed().toInt(&ok, 10);
  // On failure the caller's value is left as it was.
  if (ok) *value = read;
  return ok;
}

}  // namespace

CVCopyFrom::CVCopyFrom(QWidget* parent) : QDialog(OwnerOf(parent)) {
  setWindowTitle(tr("Copy From"));
  setModal(true);
  ControlId::SetTemplate(this, kTemplateId);

  group_ = new QGroupBox(tr("Source"), this);
  ControlId::Set(group_, kGroupId);
  number_ = new QLineEdit(group_);
  ControlId::Set(number_, kNumberId);
  upDown_ = new UpDownControl(group_);
  ControlId::Set(upDown_, kUpDownId);
  upDown_->SetBuddy(number_);
  list_ = new QComboBox(group_);
  ControlId::Set(list_, kListId);
  auto* groupLayout = new QHBoxLayout(group_);
  groupLayout->addWidget(number_);
  groupLayout->addWidget(upDown_);
  groupLayout->addWidget(list_, 1);

  const auto [ok, cancel] = DialogControls::AddOkCancel(this, kOkId, kCancelId);
  connect(ok, &QPushButton::clicked, this, &CVCopyFrom::OnOK);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group_);
  layout->addLayout(buttons);
  // Fills the number box at once. UpdateData(true) reads that box in list mode too, where it is
  // hidden, so it must already hold a valid integer for OK to work.
  UpdateData(false);
}

void CVCopyFrom::SetSourceLabel(int stringId) { m_strLabel = LoadText(stringId); }

void CVCopyFrom::SetNumberRange(int lower, int upper) {
  m_nLower = lower;
  m_nUpper = upper;
  m_bNumberMode = true;
  m_bListMode = false;
}

// Gives the index of the chosen entry, or -1 when there is nothing to copy: the dialog was
// cancelled, no entry was picked, or the pick is the current one. With three choices and current
// 1, only 0 and 2 can come back. A runner, if given, takes the place of exec.
int CVCopyFrom::AskSource(QWidget* parent, int labelId, const QStringList& choices, int current,
                          const Runner& runner) {
  CVCopyFrom dialog(parent);
  dialog.SetSourceLabel(labelId);
  dialog.SetChoices(choices);
  const int result = runner ? runner(dialog) : dialog.exec();
  const int source = dialog.m_nSource;
  if (result != QDialog::Accepted || source < 0 || source >= choices.size() || source == current) return -1;
  return source;
}

// The two modes exclude each other, so the last of SetChoices and SetNumberRange to be called
// wins.
void CVCopyFrom::SetChoices(const QStringList& choices) {
  m_choices = choices;
  m_bListMode = true;
  m_bNumberMode = false;
}

bool CVCopyFrom::UpdateData(bool saving) {
  if (!saving) {
    number_->setText(QString::number(m_nNumber));
    list_->setCurrentIndex(m_nListIndex);
    return true;
  }
  m_nListIndex = list_->currentIndex();
  // A text that is not an integer keeps the dialog open, with the focus back on the box and
  // m_nNumber unchanged.
  if (!ReadInt(number_->text(), &m_nNumber)) {
    ShowUserMessage(kEnterAnInteger);
    number_->setFocus();
    return false;
  }
  return true;
}

void CVCopyFrom::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A spontaneous show comes from the window system, such as a restore after minimising. Filling
  // the list again then would lose the entry already picked.
  if (event->spontaneous()) return;
  group_->setTitle(m_strLabel);
  if (m_bListMode) {
    number_->hide();
    upDown_->hide();
    list_->clear();
    list_->addItems(m_choices);
    list_->setCurrentIndex(-1);  // no choice until the engineer makes one
  } else if (m_bNumberMode) {
    list_->hide();
    upDown_->SetRange(m_nLower, m_nUpper);
  }
}

void CVCopyFrom::OnOK() {
  if (!UpdateData(true)) return;
  if (m_bListMode) {
    // This is -1 if no entry was picked; the dialog still closes as accepted, and AskSource sorts
    // that case out.
    m_nSource = m_nListIndex;
  } else if (m_bNumberMode) {
    // The screens index their sets with the number: one outside the limits is refused.
    if (m_nNumber < std::min(m_nLower, m_nUpper) || m_nNumber > std::max(m_nLower, m_nUpper)) {
      ShowUserMessage(kNumberOutsideLimits, {std::min(m_nLower, m_nUpper), std::max(m_nLower, m_nUpper)});
      number_->setFocus();
      return;
    }
    m_nSource = m_nNumber;
  }
  accept();
}
