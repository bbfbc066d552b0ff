/*
 * Runs a small modal dialog that asks for one short name. The constructor builds the controls,
 * DoModal blocks until the dialog closes, and OnOK hands the entered text over in m_strName.
 * Cancelling leaves m_strName as it was.
 */
#include "forms/io/InOutPopupDlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "forms/dialogs/DialogControls.h"
#include "forms/framework/ControlId.h"

CVInOutPopupDlg::CVInOutPopupDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(tr("New IO Line"));
  setModal(true);
  ControlId::SetTemplate(this, kTemplateId);

  auto* prompt = new QLabel(tr("Enter the Name of the new IO Line :-"), this);
  ControlId::Set(prompt, kPromptId);
  name_ = new QLineEdit(this);
  ControlId::Set(name_, kNameId);
  // The edit box refuses a character past the limit as it is typed.
  name_->setMaxLength(kMaxNameLength);
  name_->setText(m_strName);

  const auto [ok, cancel] = DialogControls::AddOkCancel(this, kOkId, kCancelId);
  connect(ok, &QPushButton::clicked, this, &CVInOutPopupDlg::OnOK);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* entry = new QHBoxLayout;
  entry->addWidget(prompt);
  entry->addWidget(name_, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(entry);
  layout->addLayout(buttons);
  name_->setFocus();
}

int CVInOutPopupDlg::DoModal() { return exec() == QDialog::Accepted ? kIdOk : kIdCancel; }

void CVInOutPopupDlg::OnOK() {
  // The text is copied before accept() ends the loop in exec(), so m_strName is ready when DoModal
  // returns. An empty name is passed on too, for the caller to judge.
  m_strName = name_->text();
  accept();
}
