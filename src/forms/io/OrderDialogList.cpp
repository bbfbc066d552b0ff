/*
 * Builds the list and layout of a reorder dialog and converts between its selection and a
 * top-level row number. It keeps no state: a dialog gets its list from AddList and passes that
 * list to the other functions.
 */
#include "forms/io/OrderDialogList.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "forms/framework/ControlId.h"
#include "forms/framework/FormHost.h"

QWidget* OrderDialogList::OwnerOf(QWidget* parent) {
  if (parent) return parent;
  FormHost* host = FormHost::Get();
  // Null when there is no form host or it has no form parent; a dialog made with that has no owner
  // window.
  return host && host->FormParent() ? host->FormParent()->window() : nullptr;
}

QTreeWidget* OrderDialogList::AddList(QDialog& dialog, int id, int columns) {
  auto* list = new QTreeWidget(&dialog);
  ControlId::Set(list, id);
  list->setRootIsDecorated(false);
  list->setItemsExpandable(false);
  list->setUniformRowHeights(true);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setSelectionBehavior(QAbstractItemView::SelectRows);
  list->setAllColumnsShowFocus(true);
  list->setColumnCount(columns);
  list->header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  list->header()->setStretchLastSection(false);
  return list;
}

int OrderDialogList::SelectedRow(const QTreeWidget& list) {
  const QList<QTreeWidgetItem*> selected = list.selectedItems();
  return selected.isEmpty() ? -1 : list.indexOfTopLevelItem(selected.front());
}

void OrderDialogList::SelectRow(QTreeWidget& list, int row) {
  // Null for a row below 0 or past the end, so the -1 SelectedRow gives for no selection clears it
  // here too.
  QTreeWidgetItem* item = list.topLevelItem(row);
  if (!item) {
    list.clearSelection();
    return;
  }
  list.setCurrentItem(item);
  item->setSelected(true);
}

void OrderDialogList::LayOut(QDialog& dialog, QTreeWidget& list, QVBoxLayout* buttons, QWidget* note) {
  auto* top = new QHBoxLayout;
  top->addWidget(&list, 1);
  top->addLayout(buttons);
  // Made on the dialog, this layout becomes the dialog's own and reparents the list, buttons and
  // note to it.
  auto* layout = new QVBoxLayout(&dialog);
  layout->addLayout(top, 1);
  layout->addWidget(note);
}
