#pragma once

#include <QDialog>
#include <memory>
#include <vector>

class CDLslsOutput;
class QLabel;
class QPushButton;
class QTimer;
class QTreeWidget;

// "Manage Output Allocation": every output of the LSLS cards in use, 32 rows
// a card, with the phase aspect or switched sign allocated to it. The
// engineer moves allocated outputs into free ones up or down the list; OK
// hands the rows' outputs, in row order, to the manual output allocator.
// Until then the allocation is not changed.
class CVManageLslsOutputsDlg : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kTemplateId = 254;
  enum ControlIds {
    kOkId = 1,
    kCancelId = 2,
    kListId = 2745,
    kClearId = 2747,
    kMoveUpId = 2748,
    kMoveDownId = 2750,
    kFailFlashNoteId = 2856,
  };
  static constexpr int kIdOk = 1;
  static constexpr int kIdCancel = 2;
  static constexpr int kOutputsPerCard = 32;
  // Button states are renewed this often (ms).
  static constexpr int kButtonTimerInterval = 150;

  explicit CVManageLslsOutputsDlg(QWidget* parent = nullptr);
  ~CVManageLslsOutputsDlg() override;

  // kIdOk when the arrangement went to the allocator, else kIdCancel.
  int DoModal();

  void OnInitDialog();
  void OnMoveUp();
  void OnMoveDown();
  void OnClearOutput();
  void OnOK();
  // Timer 1: the move buttons follow the selected row.
  void UpdateButtonStates();

  int RowCount() const { return static_cast<int>(m_rows.size()); }
  const CDLslsOutput* RowOutput(int row) const;
  int SelectedRow() const;
  void SelectRow(int row);
  bool IsFailFlash() const { return m_failFlash; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // The nearest row above (step -1) or below (+1) whose output is free; -1 when none.
  int FreeRow(int from, int step) const;
  bool MoveAllowed(int from, int to) const;
  void Move(int step);
  void WriteRowTexts(int row);

  QTreeWidget* m_list = nullptr;
  QPushButton* m_moveUp = nullptr;
  QPushButton* m_moveDown = nullptr;
  QLabel* m_failFlashNote = nullptr;
  QTimer* m_buttonTimer = nullptr;
  bool m_initialised = false;
  bool m_failFlash = false;
  // Each row's output: the allocation's own, or an empty one of the dialog's.
  std::vector<CDLslsOutput*> m_rows;
  std::vector<std::unique_ptr<CDLslsOutput>> m_emptyOutputs;
};
