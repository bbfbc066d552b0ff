/*
 * Keeps control ids and template ids as dynamic properties on the Qt objects themselves; an object
 * never given one yields an invalid QVariant, which toInt turns into 0, as a null pointer does.
 */
#include "forms/framework/ControlId.h"

#include <QVariant>

namespace {
// The same property names as the main frame's own commands use.
const char kControlId[] = "jvControlId";
const char kTemplateId[] = "jvDialogTemplateId";
}  // namespace

void ControlId::Set(QObject* object, int id) {
  if (object) object->setProperty(kControlId, id);
}

int ControlId::Of(const QObject* object) { return object ? object->property(kControlId).toInt() : 0; }

void ControlId::SetTemplate(QWidget* widget, int templateId) {
  if (widget) widget->setProperty(kTemplateId, templateId);
}

int ControlId::TemplateOf(const QWidget* widget) {
  return widget ? widget->property(kTemplateId).toInt() : 0;
}
