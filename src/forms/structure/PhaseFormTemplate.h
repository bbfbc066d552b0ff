#pragma once

#include <QRect>
#include <QString>

class CVBaseFrm;
class QWidget;

// The controls the per-phase forms build their templates from, placed in
// dialog units (DialogUnits.h).
namespace PhaseFormTemplate {

enum class Kind {
  Group,      // group box
  Label,      // static text
  Edit,       // edit box
  Digits,     // edit box that takes digits only
  RowLabel,   // read-only edit showing a phase letter
  List,       // drop-down list
  Check,      // check box
  LeftCheck,  // check box with its text on the left
  Radio,      // radio button
  Button,     // push button
};

// One control of a template: kind, control id (0 for none), caption and place in dialog units.
struct Control {
  Kind kind;
  int id;
  const char* caption;
  int x, y, w, h;
};

QWidget* Place(CVBaseFrm& form, Kind kind, int id, const QString& caption, const QRect& dialogUnits);
inline QWidget* Place(CVBaseFrm& form, const Control& control) {
  return Place(form, control.kind, control.id, QString::fromLatin1(control.caption),
               QRect(control.x, control.y, control.w, control.h));
}
// The frame group box behind everything else, and the form's size, both in dialog units.
void Frame(CVBaseFrm& form, int width, int height);

}  // namespace PhaseFormTemplate
