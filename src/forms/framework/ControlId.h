#pragma once

#include <QObject>
#include <QWidget>

// The number by which the program addresses a widget (its control id), kept
// as a property so that forms, quiet initialisation, printing and tests find
// a control by the number the screen gives it.
class ControlId {
 public:
  static void Set(QObject* object, int id);
  // 0 when the object carries no id.
  static int Of(const QObject* object);
  // The widget itself or its first descendant with that id; null when none
  // (also for id 0, which no control carries).
  template <typename T = QWidget>
  static T* Find(QObject* parent, int id) {
    if (!parent || id == 0) return nullptr;
    if (Of(parent) == id) return qobject_cast<T*>(parent);
    for (T* child : parent->findChildren<T*>())
      if (Of(child) == id) return child;
    return nullptr;
  }
  // The dialog template a form or dialog was made from (help contexts, printing).
  static void SetTemplate(QWidget* widget, int templateId);
  static int TemplateOf(const QWidget* widget);
};
