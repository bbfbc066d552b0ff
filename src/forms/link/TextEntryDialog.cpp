/*
 * Asks for one line of text and hands it to the controller link. Register installs a function that
 * opens a fresh dialog per request, so no earlier entry is shown again.
 */
#include "forms/link/TextEntryDialog.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "forms/dialogs/DialogControls.h"
#include "link/CPProgController.h"

CTextEntryDialog::CTextEntryDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Level 2 Handset Command:"));
  auto* layout = new QVBoxLayout(this);
  text_ = new QLineEdit(this);
  DialogControls::SetId(text_, kTextId, DialogControls::IdKind::Link);
  // An access command is seven characters; a little more room shows a typing slip.
  text_->setMaxLength(64);
  text_->setMinimumWidth(text_->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 16);
  layout->addWidget(text_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  DialogControls::SetId(buttons->button(QDialogButtonBox::Ok), kOkId, DialogControls::IdKind::Link);
  DialogControls::SetId(buttons->button(QDialogButtonBox::Cancel), kCancelId, DialogControls::IdKind::Link);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  // Ties the window to the size its layout asks for, so the user cannot resize it.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

CTextEntryDialog::~CTextEntryDialog() = default;

QString CTextEntryDialog::Text() const { return text_->text(); }

void CTextEntryDialog::SetText(const QString& text) { text_->setText(text); }

void CTextEntryDialog::Register(QWidget* mainWindow) {
  // Turns null if the main window is destroyed before the link asks, and the dialog then opens
  // without a parent.
  QPointer<QWidget> parent(mainWindow);
  CPProgController::SetTextEntryDialog([parent](QString& text) {
    CTextEntryDialog dialog(parent.data());
    // On Cancel the caller's text is left untouched and false is returned; text is assigned only
    // after OK.
    if (dialog.exec() != QDialog::Accepted) return false;
    text = dialog.Text();
    return true;
  });
}
