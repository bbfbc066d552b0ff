#include "forms/io/OrderDialogList.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QTreeWidget>
#include <QVBoxLayout>

int OrderDialogList::SelectedRow(const QTreeWidget& list) {
  const QList<QTreeWidgetItem*> selected = list.selectedItems();
  return selected.isEmpty() ? -1 : list.indexOfTopLevelItem(selected.front());
}

void OrderDialogList::SelectRow(QTreeWidget& list, int row) {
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
  auto* layout = new QVBoxLayout(&dialog);
  layout->addLayout(top, 1);
  layout->addWidget(note);
}
