/*
 * Keeps one tick value per box beside the boxes themselves. UpdateData copies between the two,
 * towards the boxes on show and back on OK; OnOK then gathers the selection and checks its size
 * against the limit.
 */
#include "forms/dialogs/TickPickerDialog.h"

#include <QAbstractButton>

#include "foundation/StringTable.h"
#include "foundation/UiServices.h"

TickPickerDialog::TickPickerDialog(QWidget* parent, const Layout& layout)
    : PickerDialog(parent, layout), m_ticks(layout.controlIds.size(), false) {
  for (int i = 0; i < Count(); ++i)
    connect(Button(i), &QAbstractButton::clicked, this, [this, i] { OnClicked(i); });
}

void TickPickerDialog::SetMaxSelection(unsigned count) {
  m_nMaxCount = std::min(count, static_cast<unsigned>(Count()));
}

void TickPickerDialog::SetSingleSelection(bool single) {
  m_nMaxCount = single ? 1 : static_cast<unsigned>(Count());
}

// Only adds ticks: a clear bit leaves an earlier tick standing. Mask 5 ticks indexes 0 and 2.
void TickPickerDialog::SetSelectedMask(int mask) {
  const auto bits = static_cast<unsigned>(mask);
  for (int i = 0; i < Count(); ++i)
    if (bits & (1u << i)) m_ticks[i] = true;
  if (isVisible()) UpdateData(false);
}

int TickPickerDialog::GetSelectedMask() {
  unsigned mask = 0;
  for (int i = GetFirstSelected(); i != NoneValue(); i = GetNextSelected()) mask |= 1u << i;
  return static_cast<int>(mask);
}

void TickPickerDialog::UpdateData(bool saving) {
  for (int i = 0; i < Count(); ++i) {
    if (saving)
      m_ticks[i] = Button(i)->isChecked();
    else
      Button(i)->setChecked(m_ticks[i]);
  }
}

void TickPickerDialog::OnShow() { UpdateData(false); }

// With a limit of one, clicking the ticked box ticks it again, so a click cannot leave none.
void TickPickerDialog::OnClicked(int index) {
  if (m_nMaxCount != 1) return;
  for (int i = 0; i < Count(); ++i) Button(i)->setChecked(i == index);
}

void TickPickerDialog::OnOK() {
  UpdateData(true);
  TakeSelectionFromButtons();
  // Over the limit the dialog stays open with the ticks as they are.
  if (m_selected.size() > m_nMaxCount) {
    ShowUserMessage(kTooManyItems, {}, MessageButtons::Ok, MessageIcon::Warning, 0,
                    LoadText(kWarningCaption));
    return;
  }
  accept();
}
