#pragma once

#include <QObject>
#include <QWidget>

// The number by which the program addresses a widget, an action or a bar
// (control ids, command ids), and the dialog template id a form or dialog
// carries for its help; both kept as properties so that tests, help and
// printing can find them.
void SetControlId(QObject* object, int id);
int ControlIdOf(const QObject* object);
// The child of a widget (or the widget itself) with that control id; null when none.
template <typename T = QWidget>
T* FindByControlId(QObject* parent, int id) {
  if (ControlIdOf(parent) == id) return qobject_cast<T*>(parent);
  for (T* child : parent->findChildren<T*>())
    if (ControlIdOf(child) == id) return child;
  return nullptr;
}
void SetDialogTemplateId(QWidget* widget, int templateId);
int DialogTemplateIdOf(const QWidget* widget);
