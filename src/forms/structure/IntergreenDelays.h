#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <climits>
#include <functional>

#include "datamodel/ConfigItem.h"
#include "forms/framework/BaseFrm.h"

class CDExtendAllRed;
class CDInputsOutputs;
class PickerDialog;
class QComboBox;

// The screen "Intergreen Delays" (form type 73): up to 64 delays, each
// letting a detector input extend the intergreen from a losing phase to
// gaining phases up to a maximum period, shown 16 a page; and per control
// mode whether the delays extend to their maximum on their own. Each
// detector input name is given an I/O line when its page is checked.
class CVIntergreenDelays : public CVBaseFrm {
 public:
  static constexpr int kFormType = 73;
  static constexpr int kTemplateId = 263;
  static constexpr int kDelays = 64;
  static constexpr int kRows = 16;  // a page
  static constexpr int kPages = 4;
  static constexpr int kModes = 12;
  static constexpr int kBlank = INT_MAX;  // a blank number box
  static constexpr int kPageListId = 3082;
  // The usage kind of a detector input on the I/O lines.
  static constexpr int kDetectorUsage = 8;

  // The controls of page row r (0 to 15).
  static int NumberId(int row) { return 3083 + row; }
  static int DetectorNameId(int row) { return row == 0 ? 3099 : 3115 + row; }
  static int LosingPhaseId(int row) { return 3100 + row; }
  static int GainingPhasesId(int row) { return 1276 + row; }
  static int MaxPeriodId(int row) { return 3131 + row; }
  static int DescriptionId(int row) { return 1347 + row; }
  // The box of mode m, in the order of the stored "IG AutoMax:" bytes.
  static int ModeBoxId(int mode);

  // Runs the phase picker; tests answer it instead. An empty function goes back to the dialog.
  using PickerRunner = std::function<int(PickerDialog& picker)>;
  static void SetPickerRunner(PickerRunner runner);

  CVIntergreenDelays();
  ~CVIntergreenDelays() override;

  int FormPageCount() override { return kPages; }
  void ShowFormPage(int page) override;
  QString FormPageName(int page) override;
  int PreparePrintPage(int page, bool requiredDataOnly) override;
  // Shows the page asked for from the working copy (nothing is checked,
  // stored or renamed) and prints it; non-zero while a further page follows.
  int PrintForm(QPainter* painter, const QRect& area, bool withValues, bool saveState) override;
  bool SaveFrmData() override;
  void LoadFrmData() override;

  int Page() const { return m_nPage; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  static void BuildTemplate(CVBaseFrm& form);
  QComboBox* LosingList(int row) const;
  QComboBox* PageList() const;
  void ShowPage();
  void ShowPageChoice();
  // Checks the page shown and, when it passes, takes it into the working
  // copy and shows `page`; false, with the page kept, when it does not.
  bool ChangePage(int page);
  // The issues of one row, each line ended; empty when the row passes or is not started.
  QString RowIssues(int row) const;
  // Gives the detector names of the page their I/O lines; false, with the
  // names that got none appended to the error text, when any change failed.
  bool UpdateIONames();
  void TakePage();
  void WriteBack();
  void OnPageChoice();
  void OnLosingPhase(int row);
  void SelectGainingPhases(int row);

  // The working copy of the stored rows.
  QStringList m_descriptions;
  UIntArray m_losingPhases;
  UIntArray m_gainingPhases;
  QStringList m_detectorNames;
  UIntArray m_maxPeriods;
  // Per delay the name its I/O line carries now: the stored name at load
  // (a "*" reference carries none), then each name a change applied.
  QStringList m_ioNames;

  // The rows of the page shown.
  std::array<QString, kRows> m_rowDescriptions;
  std::array<int, kRows> m_rowLosing{};
  std::array<QString, kRows> m_rowGaining;
  std::array<QString, kRows> m_rowNames;
  std::array<int, kRows> m_rowMaxPeriods{};

  int m_nPage = 0;
  int m_nPrintPage = 0;
  bool m_bShowingPage = false;
  CDExtendAllRed* m_pData = nullptr;
  CDInputsOutputs* m_pIO = nullptr;
};
