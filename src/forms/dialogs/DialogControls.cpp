/*
 * Builds push buttons and tags controls with ids, kept through ControlId or in a dynamic property
 * as the caller's IdKind selects.
 */
#include "forms/dialogs/DialogControls.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QPushButton>
#include <QVariant>

#include "forms/framework/ControlId.h"

namespace {
const char kLinkControlIdProperty[] = "controlId";
}  // namespace

void DialogControls::SetId(QObject* control, int id, IdKind kind) {
  if (kind == IdKind::Link) {
    if (control) control->setProperty(kLinkControlIdProperty, id);
    return;
  }
  ControlId::Set(control, id);
}

QPushButton* DialogControls::AddButton(QWidget* parent, int id, const QString& caption, QBoxLayout* layout,
                                       IdKind kind) {
  auto* button = WithId(new QPushButton(caption, parent), id, kind);
  button->setAutoDefault(false);
  if (layout) layout->addWidget(button);
  return button;
}

DialogControls::OkCancel DialogControls::AddOkCancel(QWidget* parent, int okId, int cancelId) {
  auto* ok = WithId(new QPushButton(QCoreApplication::translate("DialogControls", "OK"), parent), okId);
  ok->setDefault(true);
  // Neither button joins a layout here, so the caller must place both. Cancel goes through
  // AddButton and so gives up autoDefault, which leaves OK as the default.
  return {ok, AddButton(parent, cancelId, QCoreApplication::translate("DialogControls", "Cancel"))};
}
