#pragma once

class QDialog;
class QTreeWidget;
class QVBoxLayout;
class QWidget;

// What the order dialogs (the LSLS outputs, the I/O cards) do alike with
// their single-selection list: its selection, and the list beside its
// column of buttons, above a note.
class OrderDialogList {
 public:
  // The selected row; -1 when none is.
  static int SelectedRow(const QTreeWidget& list);
  // Selects the row and makes it current; a row the list lacks clears the selection.
  static void SelectRow(QTreeWidget& list, int row);
  // The dialog's layout: the list, taking the room, beside the buttons, and the note below.
  static void LayOut(QDialog& dialog, QTreeWidget& list, QVBoxLayout* buttons, QWidget* note);
};
