#pragma once

#include <QString>
#include <QStringList>
#include <array>

#include "forms/priority/LRTPagedForm.h"

class CDInputsOutputs;

// "LRT Detectors States" (form type 78): per LRT unit the detector input of
// each of its five events (prepare, advance, stop-line presence, stop-line
// cleared, cancel), whether it is inverted and whether it is de-bounced;
// eight units a page. The names are input signals: a page change gives the
// names of its units their I/O lines (renames or frees them), validation
// those of all 16 units. A name beginning with "*" refers to a conditioning
// value and takes no line. A unit without an LRT phase has its row disabled
// and its names cleared: its signals leave the I/O lines at the next page
// change away from its page or at validation.
class CVLRTDetectorStates : public CVLRTPagedForm {
  Q_OBJECT
 public:
  static constexpr int kFormType = 78;
  static constexpr int kTemplateId = 270;
  static constexpr int kRows = 8;
  static constexpr int kPages = 2;
  static constexpr int kEvents = 5;
  static constexpr int kFirstUsage = 14;  // the I/O usage of the prepare input; the others follow in order
  static constexpr int kPageListId = 3389;
  static constexpr int kFirstRowLabelId = 3061;
  static constexpr std::array<int, kEvents> kGroupIds = {3274, 3275, 3276, 3277, 3278};

  static int InputId(int event, int row);
  static int InvertId(int event, int row);
  static int DebounceId(int event, int row);

  CVLRTDetectorStates();
  ~CVLRTDetectorStates() override;

  int PreparePrintPage(int page, bool requiredDataOnly) override;
  int PrintForm(QPainter* painter, const QRect& area, bool withValues, bool saveState) override;
  // A part a page of units: leaving the screen checks only the page shown.
  int FormPageCount() override { return kPages; }
  void ShowFormPage(int page) override;
  QString FormPageName(int page) override;
  bool SaveFrmData() override;
  void LoadFrmData() override;

  void OnUnitsPageChange();
  int ShownPage() const { return m_nPage; }
  const QString& WorkingInput(int event, int unit) const {
    return m_workInputs[static_cast<std::size_t>(event)][unit];
  }

  // ---- the values the controls exchange with
  std::array<int, kRows> m_rowLabels{};
  std::array<std::array<QString, kRows>, kEvents> m_inputs;
  std::array<std::array<bool, kRows>, kEvents> m_inverts{};
  std::array<std::array<bool, kRows>, kEvents> m_debounces{};

 protected:
  void wheelEvent(QWheelEvent* event) override;
  bool IsLoaded() const override { return m_pLRTData && m_pIO; }
  void CheckPage() override;
  bool ApplyPage() override;
  void StorePage() override;
  void TakePage(int page, int timeSet) override;
  void ShowPage() override;
  void KeepPage() override;
  void WriteData() override;

 private:
  void SelectPageInList(int page);
  // The caption of an event's group box as the form shows it.
  QString EventCaption(int event) const;

  CDInputsOutputs* m_pIO = nullptr;
  std::array<QStringList, kEvents> m_workInputs;
  std::array<ByteArray, kEvents> m_workInverts;
  std::array<ByteArray, kEvents> m_workDebounces;
  // Per unit and event, the name its I/O line holds now: the stored name at
  // the first load (a "*" reference holds none), then each name a change
  // applied; Undo keeps them. Names are changed on the I/O lines from these,
  // so a pass repeated before the form is stored changes nothing again.
  std::array<std::array<QString, kEvents>, kUnits> m_ioNames;
  bool m_bIONamesTaken = false;
  bool m_bAllUnits = false;  // the I/O pass covers every unit (validation), else the page shown
  int m_nPage = 0;
  int m_nPrintPage = 0;
};
