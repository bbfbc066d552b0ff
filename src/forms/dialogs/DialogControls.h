#pragma once

#include <QString>

class QBoxLayout;
class QObject;
class QPushButton;
class QWidget;

// What the dialogs laid out by Qt layouts, rather than by a template, make
// alike: controls that carry their control ids, and push buttons of which
// only the dialog's default one answers Enter.
class DialogControls {
 public:
  // Where a dialog keeps its controls' ids: in ControlId, as the forms do, or
  // in the "controlId" property that the link windows and their callers read.
  enum class IdKind { Form, Link };

  static void SetId(QObject* control, int id, IdKind kind = IdKind::Form);

  // A push button that never becomes the default by taking the focus; it
  // joins the layout when one is given.
  static QPushButton* AddButton(QWidget* parent, int id, const QString& caption, QBoxLayout* layout = nullptr,
                                IdKind kind = IdKind::Form);

  // "OK", the button Enter presses, and "Cancel".
  struct OkCancel {
    QPushButton* ok;
    QPushButton* cancel;
  };
  static OkCancel AddOkCancel(QWidget* parent, int okId, int cancelId);
};

// The control, given its id; for building it where it is declared.
template <typename T>
T* WithId(T* control, int id, DialogControls::IdKind kind = DialogControls::IdKind::Form) {
  DialogControls::SetId(control, id, kind);
  return control;
}
