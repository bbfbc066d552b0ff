#pragma once

#include <QRect>
#include <QString>
#include <QStringList>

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

// One column of a table: its heading, its left and width, the kind of its
// boxes and the id of its box in each row.
struct Column {
  const char* heading;
  int x, w;
  Kind kind;
  int (*id)(int row);
};

QWidget* Place(CVBaseFrm& form, Kind kind, int id, const QString& caption, const QRect& dialogUnits);
// A column's heading, `headingHeight` high at `headingTop`, then the boxes of
// `rows` rows from `firstRow` on, one every `rowPitch` from `rowsTop`, each 12
// high; `left` is added to the column's x. All in dialog units.
void PlaceColumn(CVBaseFrm& form, const Column& column, int left, int headingTop, int headingHeight,
                 int rowsTop, int rowPitch, int firstRow, int rows);
inline QWidget* Place(CVBaseFrm& form, const Control& control) {
  return Place(form, control.kind, control.id, QString::fromLatin1(control.caption),
               QRect(control.x, control.y, control.w, control.h));
}
// The entries of a phase drop-down list: " " (no phase), then the names of the phases in use, "A" onwards.
QStringList PhaseEntries();
// The frame group box behind everything else, and the form's size, both in dialog units.
void Frame(CVBaseFrm& form, int width, int height);

}  // namespace PhaseFormTemplate
