#pragma once

#include <QDialog>
#include <cstdint>

class CCardIOConfig;
class QComboBox;

// "Board Variant": offers the card types that one card of the manual map
// optimisation's working card list may become, given the free card positions
// after it, and gives the card the chosen type on OK. It changes only the
// working list it is handed; the configuration changes when the map
// optimisation dialog is closed with OK.
class CVManualBoardVariant : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kTemplateId = 258;
  enum ControlIds { kOkId = 1, kCancelId = 2, kVariantListId = 2829 };
  // What DoModal returns.
  static constexpr int kIdOk = 1;
  static constexpr int kIdCancel = 2;

  explicit CVManualBoardVariant(QWidget* parent = nullptr);

  // Both before the modal run: the card to change and the list it is in (not owned).
  void SetCardIndex(int index) { m_nCardIndex = index; }
  void SetCardList(CCardIOConfig* cards) { m_pCardList = cards; }

  // kIdOk once a type was given to the card, else kIdCancel.
  int DoModal();

  // Fills the variant list; false (the list stays empty) without a card
  // list or a card at the index.
  bool OnInitDialog();
  void OnOK();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // Enters the text in the list's sorted place with the type code as its data; returns its row.
  int AddVariant(const QString& text, std::uint32_t type);
  void AddTypeOffered(std::uint32_t type);
  bool IsUtcCardOfFreestandingOtu(int index) const;

  int m_nCardIndex = -1;
  CCardIOConfig* m_pCardList = nullptr;
  bool initialised_ = false;

  QComboBox* variants_ = nullptr;
};
