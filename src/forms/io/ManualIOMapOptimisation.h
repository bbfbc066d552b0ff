#pragma once

#include <QDialog>
#include <QString>
#include <array>
#include <memory>
#include <vector>

#include "facilities/CardIOConfig.h"

class CDInOut;
class QPushButton;
class QTimer;
class QTreeWidget;

// "Manual IO Map Optimisation": the I/O card chain of the 248-line
// controllers as a list of cards that the engineer reorders, each card taking
// its I/O lines with it, and in which a card without used lines may change
// type (through the board variant dialog). It works on a copy of the card
// list and on a reordering of the configuration's own line objects; OK
// installs both, Cancel drops them and the configuration stays as it was.
class CVManualIOMapOptimisation : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kTemplateId = 255;
  enum ControlIds {
    kOkId = 1,
    kCancelId = 2,
    kCardListId = 2827,
    kMoveDownId = 2828,
    kModifyId = 2829,
    kMoveUpId = 2831
  };
  // What DoModal returns.
  static constexpr int kIdOk = 1;
  static constexpr int kIdCancel = 2;
  static constexpr int kColumns = 4;
  // The profile value of the column widths, "%d,%d,%d,%d".
  static constexpr char kSettingsGroup[] = "ManualIOMapOptimisation Settings";
  static constexpr char kColumnWidthValue[] = "ColWidth";
  // Button states are renewed this often (ms).
  static constexpr int kButtonTimerInterval = 150;

  explicit CVManualIOMapOptimisation(QWidget* parent = nullptr);
  ~CVManualIOMapOptimisation() override;

  // kIdOk when the new layout was installed, else kIdCancel.
  int DoModal();

  void OnInitDialog();
  void OnMoveUp();
  void OnMoveDown();
  void OnModifyBoardVariant();
  void OnOK();
  void OnCancel();
  // Timer 1: the buttons follow the selected row.
  void UpdateButtonStates();

  // The working copies (for the caller's and the tests' reading).
  const CCardIOConfig& WorkingCards() const { return m_cards; }
  const std::vector<CDInOut*>* WorkingLines() const { return m_pLines.get(); }
  int SelectedRow() const;
  void SelectRow(int row);

 protected:
  void showEvent(QShowEvent* event) override;
  void reject() override { OnCancel(); }

 private:
  void MoveSelectedCard(int step);
  // The warning number when the first card may not change on this controller, else 0.
  static int FirstCardWarning();
  void InsertRow(int row);
  void WriteRowTexts(int row);
  void WriteAllRowTexts();
  void RefillList();
  void ReadColumnWidths();
  void SaveColumnWidths() const;

  CCardIOConfig m_cards;
  // The configuration's line objects in the working card order; not owned.
  std::unique_ptr<std::vector<CDInOut*>> m_pLines;
  std::array<int, kColumns> m_colWidths{};
  bool initialised_ = false;

  QTreeWidget* list_ = nullptr;
  QPushButton* moveUp_ = nullptr;
  QPushButton* moveDown_ = nullptr;
  QPushButton* modify_ = nullptr;
  QTimer* buttonTimer_ = nullptr;
};

// Reads "%d,%d,%d,%d" as far as it goes, as the column widths are read from
// the profile: each number may have blanks before it and a sign, a comma
// follows each but the last. Stops at the first thing that does not read or
// at a number that is negative or does not fit an int. Returns how many
// widths were read.
int ReadColumnWidthText(const QString& text, std::array<int, CVManualIOMapOptimisation::kColumns>& widths);
