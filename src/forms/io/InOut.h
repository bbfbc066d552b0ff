#pragma once

#include <QString>
#include <array>
#include <climits>
#include <cstdint>

#include "facilities/CardInfo.h"
#include "forms/framework/BaseFrm.h"

class CDInputsOutputs;
class CDInOut;
class QComboBox;
class QTimer;
class QWheelEvent;

// The "Inputs and Outputs" screen (form type 51): the controller's I/O lines
// one 8-line port at a time, with each line's signal, users, flags, detector
// fault monitoring (DFM) letter and group, input extension time and
// terminals, and the buttons that change the line layout. The 248-line
// models (any Vimbo, Kelmo ELV, any Pelko) show their ports by card and may
// list only the input or output ports; the others have a fixed layout of 12
// ports (the Murv's port 11 holds four lines).
class CVInOut : public CVBaseFrm {
  Q_OBJECT
 public:
  static constexpr int kFormType = 51;
  static constexpr int kTemplateId = 192;
  static constexpr int kRows = 8;
  // No port shown, no line chosen, no move pending.
  static constexpr int kNone = -1;
  // Views: the ports listed.
  static constexpr int kInputsView = 0;
  static constexpr int kOutputsView = 1;
  static constexpr int kAllPortsView = 2;
  // The port list goes back to the port shown this long after a typed text (ms).
  static constexpr int kPortTextTimeout = 1000;

  enum ControlIds {
    kAddId = 1007,
    kDeleteId = 1008,
    kMoveId = 1009,
    kClearUsedById = 1010,
    kPortListId = 1277,
    kInputsViewId = 1345,
    kOutputsViewId = 1346,
    kAllPortsViewId = 1347,
    kPort11NoteId = 2442,
    kPort11TerminalsId = 2443,
    kEnableRequiredId = 2515,
    kCardTextId = 2660,
    kCardGroupId = 2702,
    kBackplaneMoveId = 2781,
    kMapOptimisationId = 2826,
    kMoveMessageId = 2838,
    kManualAllocId = 2864,
    kManualAllocLabelId = 2865,
    // The two column headings whose texts change (ours).
    kTermBlockHeadingId = 2446,
    kTermNoHeadingId = 2447,
  };
  // The usage columns under "Used By", left to right.
  enum UsageColumn { kPhs, kUtc, kSde, kPri, kHc, kCc, kIg, kUd, kLrt, kUsageColumns };

  // Control ids of row r (0 to 7); 0 where the row has no such control.
  static int RadioId(int r) { return 2346 + r; }
  static int DetNoId(int r) { return r == 7 ? 1280 : 1288 + 8 * r; }
  static int BitNoId(int r) { return 1278 + 8 * r; }
  static int TypeId(int r) { return 1279 + 8 * r; }
  static int DfmId(int r) { return 1281 + 8 * r; }
  static int DfmGroupId(int r) { return 1282 + 8 * r; }
  static int TermBlockId(int r) { return 1283 + 8 * r; }
  static int TermNoId(int r) { return 1284 + 8 * r; }
  static int NameId(int r) { return 2356 + r; }
  static int RequiredId(int r) { return r < 5 ? 2510 + r : 2511 + r; }  // 2515 is "Enable Signal Required"
  static int BackplaneId(int r) { return 2817 + r; }
  static int InvId(int r) { return r == 7 ? 1427 : 1350 + 11 * r; }
  static int UDSetId(int r) { return r == 7 ? 0 : 1351 + 11 * r; }
  static int MiscId(int r) { return r == 7 ? 1429 : 1352 + 11 * r; }
  static int ExtTimeId(int r) { return 2433 + r; }
  static int UsedById(int r, int column);

  CVInOut();
  ~CVInOut() override;

  // ---- the form's protocol
  void LoadFrmData() override;
  bool SaveFrmData() override;
  void RefreshPage() override;
  int PreparePrintPage(int page, bool skipEmptyPages) override;
  int PrintForm(QPainter* painter, const QRect& area, bool withValues, bool saveState) override;
  // A part a port, every port as printing shows them: leaving the screen
  // checks only the port shown.
  int FormPageCount() override;
  void ShowFormPage(int page) override;
  QString FormPageName(int page) override;
  void Undo() override;

  // ---- ports
  // Shows list entry p, first validating and storing the port shown when
  // validate is set: 0 (the shown port kept) when its lines are invalid, else 1.
  int SelectPort(int p, bool validate);
  // The port list's edit text was typed / an entry was accepted.
  void OnPortTextEdited(const QString& text);
  void OnPortChosen(int p);
  // Timer 1: the list shows the port shown again.
  void OnPortTimer();
  // A view radio was clicked.
  void OnViewClicked(int view);
  void OnEnableRequired();

  // ---- rows and the line operations
  void OnRowChosen(int r);
  // The button states for row r chosen (or none).
  void SetButtonStates(int r, bool chosen);
  void ClearRowSelection();
  void OnAdd();
  void OnDelete();
  void OnMove();
  void OnClearUsedBy();
  void OnUDSet(int r);
  void OnMisc(int r);
  void OnBackplaneMove();
  void OnManualAllocation();
  void OnManualMapOptimisation();

  // The move begun with the first Move press, held for the whole program
  // run; kNone when no move is pending.
  static int MoveSource();
  // Forgets a pending move: the configuration closed, or its line array was replaced.
  static void ForgetMoveSource();
  // A name Add accepts: a field value or reference that its line of the file can hold.
  static bool IsAcceptableName(const QString& name);

  // ---- state the screen and the tests read
  int View() const { return m_nView; }
  // The list index of the port shown; kNone before the first.
  int CurrentPort() const { return m_nCurrentPort; }
  // The port number of the shown list entry; kNone when none.
  int ShownPortNumber() const;
  // The line shown on row r; kNone for a blank row.
  int RowLine(int r) const { return r >= 0 && r < kRows ? m_rowLine[static_cast<std::size_t>(r)] : kNone; }
  int SelectedLine() const { return m_nSelectedLine; }
  bool AreRowsBlocked() const { return m_bRowsBlocked; }
  QComboBox* PortList() const;

  // Working values of the rows, exchanged with their controls.
  std::array<int, kRows> m_DetNoArr{};
  std::array<int, kRows> m_bitNoArr{};
  std::array<QString, kRows> m_typeIOArr;
  std::array<QString, kRows> m_nameArr;
  std::array<QString, kRows> m_dfmArr;
  std::array<int, kRows> m_dfmGrpArr{};
  std::array<QString, kRows> m_ExtTimeArr;
  std::array<QString, kRows> m_termBlockArr;
  std::array<QString, kRows> m_termNoArr;
  std::array<bool, kRows> m_reqArr{};
  std::array<bool, kRows> m_invArr{};
  std::array<bool, kRows> m_miscArr{};
  bool m_bEnableRequired = false;
  bool m_bManualAlloc = false;

 protected:
  void wheelEvent(QWheelEvent* event) override;

 private:
  static void SetMoveSource(int line);
  void BuildExchange();
  void ConnectControls();
  void ConnectLineOperations();
  bool Is248() const { return m_b248; }
  CDInOut* Line(int n) const;
  // Fills the port list for the view and selects its first entry.
  void FillPortList();
  // The line of row r for the port and view given; kNone when none.
  int LineOfRow(int port, int r) const;
  // The card of the port shown (by the view); type 255 when it has none.
  CCardInfo CardOfShownPort(int* index = nullptr, std::uint8_t* cardNumber = nullptr) const;
  // Validates and stores the port shown before another is shown; false keeps it.
  bool LeaveShownPort();
  void ShowPort(int p);
  void ShowLines();
  void ShowCard(const CCardInfo& card, std::uint8_t cardNumber, bool hasCard);
  void ShowRow(int r, const CCardInfo& card, bool terminals);
  void BlankRow(int r);
  void ShowPort11Notes();
  void UpdateBlockedRows();
  void EnableRowRadios();
  bool ValidateShownLines();
  void StoreShownLines();
  void ShowSpecialInstructionsNote();
  void SelectListEntry(int p, bool selectWhole);
  bool IsFirmwareAtLeast(unsigned issue) const;
  void ShowErrorsWindow();

  CDInputsOutputs* m_pIO = nullptr;
  bool m_b248 = false;
  bool m_bSdeBoardRequired = false;
  int m_nView = kAllPortsView;
  int m_nViewInForce = kAllPortsView;
  int m_nCurrentPort = kNone;
  int m_nLastShown = 0;
  int m_nSelectedLine = kNone;
  bool m_bRowsBlocked = false;
  int m_nPrintPage = 0;
  std::array<int, kRows> m_rowLine{};
  QTimer* m_pPortTimer = nullptr;
};
