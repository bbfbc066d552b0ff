/*
 * Builds the grid of check boxes or radio buttons from a Layout and keeps the chosen indexes for
 * the caller. A button's position in buttons_ is its index everywhere: in the grid, in the
 * selection and in the walk. A derived class sets the prompt before the dialog is shown, and
 * decides through OnShow and OnOK when the selection is read.
 */
#include "forms/dialogs/PickerDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "forms/dialogs/DialogControls.h"
#include "forms/framework/ControlId.h"
#include "forms/framework/FormHost.h"

namespace {

// Callers pass no parent: the main view's window owns the picker.
QWidget* OwnerOf(QWidget* parent) {
  if (parent) return parent;
  FormHost* host = FormHost::Get();
  return host && host->FormParent() ? host->FormParent()->window() : nullptr;
}

}  // namespace

PickerDialog::PickerDialog(QWidget* parent, const Layout& layout)
    : QDialog(OwnerOf(parent)), m_controlIds(layout.controlIds) {
  setWindowTitle(layout.title);
  setModal(true);
  ControlId::SetTemplate(this, layout.templateId);

  frame_ = new QGroupBox(this);
  ControlId::Set(frame_, layout.frameId);
  auto* grid = new QGridLayout(frame_);
  for (int i = 0; i < static_cast<int>(m_controlIds.size()); ++i) {
    QAbstractButton* button = nullptr;
    if (layout.checkBoxes)
      button = new QCheckBox(layout.captions.value(i), frame_);
    else
      button = new QRadioButton(layout.captions.value(i), frame_);  // one group: they share the frame
    ControlId::Set(button, m_controlIds[i]);
    // Fills row by row: with 8 per row, index 10 goes to row 1, column 2.
    grid->addWidget(button, i / layout.perRow, i % layout.perRow);
    buttons_.push_back(button);
  }

  const auto [ok, cancel] = DialogControls::AddOkCancel(this, kOkId, kCancelId);
  // The lambda calls the virtual OnOK, so the derived picker decides what OK does.
  connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* main = new QVBoxLayout(this);
  main->addWidget(frame_);
  main->addLayout(buttons);
}

void PickerDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (event->spontaneous()) return;  // a restore by the window system, not the showing
  // The prompt is copied at each showing, so a change made while the dialog is open waits for the
  // next one.
  frame_->setTitle(m_strPrompt);
  OnShow();
}

QAbstractButton* PickerDialog::Button(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return buttons_[index];
}

// Only takes buttons away: those inside the range keep the state they had, and ticks are not
// cleared.
void PickerDialog::DisableOutside(int first, int last) {
  for (int i = 0; i < Count(); ++i)
    if (i < first || i > last) buttons_[i]->setEnabled(false);
}

// Reads ticks whether or not the button is enabled, so a ticked but greyed button counts as
// chosen.
void PickerDialog::TakeSelectionFromButtons() {
  m_selected.clear();
  for (int i = 0; i < Count(); ++i)
    if (buttons_[i]->isChecked()) m_selected.push_back(static_cast<std::uint8_t>(i));
}

// Restarts the walk. With 3 and 7 chosen out of 16, the calls give 3, 7, then 16 however often
// GetNextSelected is repeated. 16 is the button count, which no index can equal.
int PickerDialog::GetFirstSelected() {
  m_nWalkPos = 0;
  return m_selected.empty() ? NoneValue() : m_selected.front();
}

int PickerDialog::GetNextSelected() {
  if (m_nWalkPos >= static_cast<int>(m_selected.size())) return NoneValue();
  ++m_nWalkPos;
  return m_nWalkPos < static_cast<int>(m_selected.size()) ? m_selected[m_nWalkPos] : NoneValue();
}
