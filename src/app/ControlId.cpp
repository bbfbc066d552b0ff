/*
 * Keeps both numbers as dynamic Qt properties on the object itself, so they last as long as it
 * does.
 */
#include "app/ControlId.h"

#include <QVariant>

namespace {
const char kControlId[] = "jvControlId";
const char kTemplateId[] = "jvDialogTemplateId";
}  // namespace

void SetControlId(QObject* object, int id) { object->setProperty(kControlId, id); }

// An unset property converts to 0, the same answer as for a null object.
int ControlIdOf(const QObject* object) { return object ? object->property(kControlId).toInt() : 0; }

void SetDialogTemplateId(QWidget* widget, int templateId) { widget->setProperty(kTemplateId, templateId); }

int DialogTemplateIdOf(const QWidget* widget) { return widget ? widget->property(kTemplateId).toInt() : 0; }
