#pragma once

#include <QRect>
#include <QString>
#include <QStringList>
#include <Qt>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;
class UpDownControl;

// The one way a form or dialog makes the controls of its template. Each kind of
// control is made by its own function here, on the parent, at its template
// rectangle and carrying its control id (0: a control the program never
// addresses by number). The rectangle is in the parent's pixels: a template laid
// out in dialog units passes FromDialogUnits (DialogUnits.h). A rule that every
// control of one kind follows belongs in that kind's function, so that every
// form follows it.

// Sets the rectangle and the id of a control made elsewhere (a special control,
// or a kind made by a function below); returns it.
QWidget* PlaceControl(QWidget* control, int id, const QRect& place);
template <typename W>
W* PlaceControl(W* control, int id, const QRect& place) {
  PlaceControl(static_cast<QWidget*>(control), id, place);
  return control;
}

// A static text; an empty alignment leaves the label's own (left, centred down).
QLabel* AddLabel(QWidget& parent, int id, const QString& text, const QRect& place,
                 Qt::Alignment alignment = {});
QLineEdit* AddEdit(QWidget& parent, int id, const QRect& place);
// An edit box that takes digits only as typed; a pasted or set text is still
// read and checked by the form.
QLineEdit* AddDigitsEdit(QWidget& parent, int id, const QRect& place);
QGroupBox* AddGroup(QWidget& parent, int id, const QString& title, const QRect& place);
QCheckBox* AddCheck(QWidget& parent, int id, const QString& text, const QRect& place);
QRadioButton* AddRadio(QWidget& parent, int id, const QString& text, const QRect& place);
// What AddCombo does with every list it makes, whatever its class.
void PlaceCombo(QComboBox* combo, int id, const QRect& place);
// A drop-down list: a QComboBox, or a list of a class derived from it.
template <typename Combo = QComboBox>
Combo* AddCombo(QWidget& parent, int id, const QRect& place) {
  auto* combo = new Combo(&parent);
  PlaceCombo(combo, id, place);
  return combo;
}
// Replaces a drop-down list's entries; its drop-down is as wide as the widest entry.
void SetListEntries(QComboBox* list, const QStringList& entries);
QPushButton* AddButton(QWidget& parent, int id, const QString& text, const QRect& place);
UpDownControl* AddUpDown(QWidget& parent, int id, const QRect& place);

// A box that only shows a value: it takes neither typing nor the focus and
// looks like a box that takes none.
void MakeDisplayOnly(QWidget* control);
