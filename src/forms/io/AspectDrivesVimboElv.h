#pragma once

#include <QString>
#include <array>
#include <functional>

#include "forms/framework/BaseFrm.h"

class CDLslsConfig;
class CVManageLslsOutputsDlg;

// The "Aspect Drives" screen of the ELV controllers (form type 68): card by
// card, which phase aspect or switched sign each of the 32 outputs of an LSLS
// card drives, whether the card is mounted reversed and which HPU it is
// connected to; "&Arrange Allocations" opens the output allocation dialog
// when allocation is manual.
class CVAspectDrivesVimboElv : public CVBaseFrm {
  Q_OBJECT
 public:
  static constexpr int kFormType = 68;
  static constexpr int kTemplateId = 251;
  static constexpr int kCards = 6;
  static constexpr int kRows = 32;
  static constexpr int kRowsPerColumn = 16;
  enum ControlIds {
    kCardLabelId = 2776,
    kCardBoxId = 2662,
    kSpinId = 2287,
    kCardGroupId = 2703,
    kReversedId = 2777,
    kHpuId = 2862,
    kArrangeId = 2744,
    kManualNoteId = 2752,
    kFailFlashNoteId = 2856,
    // The row texts (our numbering): output, phase, aspect, use.
    kFirstOutputId = 3100,
    kFirstPhaseId = 3140,
    kFirstAspectId = 3180,
    kFirstUseId = 3220,
  };

  CVAspectDrivesVimboElv();
  ~CVAspectDrivesVimboElv() override;

  void LoadFrmData() override;
  bool SaveFrmData() override;
  int PreparePrintPage(int page, bool requiredDataOnly) override;
  int PrintForm(QPainter* painter, const QRect& area, bool withValues, bool saveState) override;
  // A part a card of the model: the HPU list shows the card shown.
  int FormPageCount() override { return ModelCards(); }
  void ShowFormPage(int page) override;
  QString FormPageName(int page) override;
  void Undo() override {}

  // Cards of the model: 1 on Kelmo ELV, 6 otherwise.
  static int ModelCards();
  void ShowCard(int index);
  // Keeps the HPU combo's choice for the card shown.
  void StoreHpuChoice();
  void OnCardChanged();
  void OnCardReversed();
  void OnArrangeAllocations();
  // Tests run the dialog in their own way; it returns the dialog's result.
  using ArrangeRunner = std::function<int(CVManageLslsOutputsDlg& dialog)>;
  static void SetArrangeRunner(ArrangeRunner runner);

  int m_nCard = 1;
  int m_nShownCard = 1;
  int m_nCardsUsed = 0;
  std::array<int, kCards> m_hpu{};
  bool m_bReversed = false;
  int m_nHpuIndex = 0;
  std::array<QString, kRows> m_output;
  std::array<QString, kRows> m_phase;
  std::array<QString, kRows> m_aspect;
  std::array<QString, kRows> m_use;
  bool m_bPrintingCards = false;
  int m_nPrintPage = 0;
  CDLslsConfig* m_pLsls = nullptr;
};
