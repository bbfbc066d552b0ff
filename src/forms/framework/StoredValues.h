#pragma once

#include <QString>

#include "forms/framework/ExchangeTable.h"

class CVBaseFrm;
class QWidget;

// A stored value can lie outside what its control can show (a text longer
// than the box takes, a name a drop-down list does not hold, a number with
// more digits than the box): imported and hand-edited files reach them.
// Loading remembers, on each exchanged control, the value it put in and what
// the control then showed; while the control still shows that, saving keeps
// the stored value instead of what the control reads, and does not check it.
// Once the control changes (by the user or by the form's own rules), it is
// read as it stands.
namespace StoredValues {

// After loading field `field` into `control`.
void RememberLoaded(const ExchangeField& field, QWidget* control);
// Before saving: true when the field keeps its stored value (the member then holds it).
bool KeepStoredValue(const ExchangeField& field, QWidget* control);
// True while the control shows something else than the value loaded into it
// and nobody has changed it.
bool KeepsStoredValue(const CVBaseFrm& form, int controlId);

}  // namespace StoredValues

// A box that only shows a value: it takes neither typing nor the focus and
// looks like a box that takes none.
void MakeDisplayOnly(QWidget* control);
