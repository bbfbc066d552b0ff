/*
 * Sets up a picker of 16 numbered check boxes in two rows of eight. The prompt and the enabled
 * mask are only stored by their setters and take effect when the dialog is shown.
 */
#include "forms/dialogs/SelectLrtUnits.h"

#include <QAbstractButton>

#include "foundation/StringTable.h"

namespace {

PickerDialog::Layout UnitLayout() {
  PickerDialog::Layout layout{CVSelectLrtUnits::kTemplateId,
                              QObject::tr("Select LRT Unit(s)"),
                              {},
                              CVSelectLrtUnits::kFrameId,
                              8,
                              true,
                              {}};
  for (int unit = 0; unit < CVSelectLrtUnits::kUnitCount; ++unit) {
    layout.controlIds.push_back(CVSelectLrtUnits::kFirstBoxId + unit);
    layout.captions.append(QString::number(unit));
  }
  return layout;
}

}  // namespace

CVSelectLrtUnits::CVSelectLrtUnits(QWidget* parent) : TickPickerDialog(parent, UnitLayout()) {}

void CVSelectLrtUnits::SetPrompt(int formatId, int number) {
  m_strPrompt = StringTable::Instance().Format(formatId, {number});
}

void CVSelectLrtUnits::SetEnabledMask(int mask) { m_nEnabledMask = mask; }

// The base class runs first, so the selection read at the end sees the ticks it leaves. Mask 5
// enables units 0 and 2; disabling a box does not untick it.
void CVSelectLrtUnits::OnShow() {
  TickPickerDialog::OnShow();
  const auto enabled = static_cast<unsigned>(m_nEnabledMask);
  for (int unit = 0; unit < kUnitCount; ++unit) Button(unit)->setEnabled((enabled & (1u << unit)) != 0);
  TakeSelectionFromButtons();
}
