#pragma once

#include <functional>

#include "foundation/CommandGuard.h"

class QDialog;
class QTreeWidget;
class QVBoxLayout;
class QWidget;

// What the order dialogs (the LSLS outputs, the I/O cards) do alike with
// their single-selection list: its selection, and the list beside its
// column of buttons, above a note.
class OrderDialogList {
 public:
  // The window an order dialog belongs to: its parent, or else the window of the forms.
  static QWidget* OwnerOf(QWidget* parent);
  // The dialog's list, carrying control id `id`: flat rows with `columns`
  // columns, one row selected at a time, titles left-aligned and the last
  // column no wider than set.
  static QTreeWidget* AddList(QDialog& dialog, int id, int columns);
  // A button's handler, run as a command named `name` so that what escapes it is shown.
  template <typename Dialog>
  static std::function<void()> Guarded(Dialog* dialog, const char* name, void (Dialog::*handler)());

  // The selected row; -1 when none is.
  static int SelectedRow(const QTreeWidget& list);
  // Selects the row and makes it current; a row the list lacks clears the selection.
  static void SelectRow(QTreeWidget& list, int row);
  // The dialog's layout: the list, taking the room, beside the buttons, and the note below.
  static void LayOut(QDialog& dialog, QTreeWidget& list, QVBoxLayout* buttons, QWidget* note);
};

template <typename Dialog>
std::function<void()> OrderDialogList::Guarded(Dialog* dialog, const char* name, void (Dialog::*handler)()) {
  return [dialog, name, handler] { RunCommand(name, [dialog, handler] { (dialog->*handler)(); }); };
}
