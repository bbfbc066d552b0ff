/*
 * Builds a small form with one date field and hands back what was typed. Nothing is checked here:
 * OK accepts any text, including a blank one, so parsing is left to the caller.
 */
#include "app/ArchiveDateDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "forms/framework/ControlId.h"

ArchiveDateDialog::ArchiveDateDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Archive Cut-off Date"));
  ControlId::SetTemplate(this, kTemplateId);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("Archive all files last modified before the specified date.\n"
                                              "A blank date allows manual file selection.\n"
                                              "The format for the date entered should be \n"
                                              "DD\\MM\\YY or DD\\MM\\YYYY"),
                               this));
  date_ = new QLineEdit(this);
  // Leaves ample room beyond the ten characters of DD\MM\YYYY.
  date_->setMaxLength(32);
  layout->addWidget(date_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

// The text stays readable after Cancel too, so the dialog's result tells whether it counts.
QString ArchiveDateDialog::DateText() const { return date_->text(); }
