// The buttons and boxes of the Inputs and Outputs screen that change the line
// layout or the cards: add, delete, move, clear usage, U/D pairs, the Misc
// flag, backplane moves, manual allocation and the manual map optimisation.
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>

#include "datamodel/StorableText.h"
#include "facilities/InputsOutputs.h"
#include "forms/io/InOut.h"
#include "forms/io/InOutPopupDlg.h"
#include "forms/io/ManualIOMapOptimisation.h"
#include "foundation/StringTable.h"
#include "foundation/TextFormat.h"
#include "foundation/UiServices.h"

namespace {

constexpr int kInvalidName = 40151;  // "Invalid Name Entered! IO Line not added"
// "New line NOT added\n IO Name Already Exists or\n IO Line already has an input name. "
constexpr int kNotAdded = 40152;
constexpr int kLineInUse = 92540;  // "Unable to delete IO Line, IO Line is in use"
// "Moving IO line Port %d, bit %d.\n\nPlease select line to move to and then click on Move button again"
constexpr int kMovingPortBit = 92541;
// "Moving IO line (Det No.) %d.\nPlease select line to move to and then click on Move button again"
constexpr int kMovingDetNo = 92542;
constexpr int kMoveRefused = 92543;       // "Unable to move IO line\n\n Target IO Line is in use ..."
constexpr int kUDNeedsValidPort = 92544;  // "Unable to add UD until validation error(s) resolved"
constexpr int kUDRefused = 92545;         // "Unable to add UD to IO line"
constexpr int kNotForBackplane = 92546;   // "This IO cannot be moved to/from a backplane, ..."
constexpr int kNoLineForBackplane =
    92547;  // "There is no suitable I/O line available for the requested move. ..."

}  // namespace

void CVInOut::ConnectLineOperations() {
  const struct {
    int id;
    const char* name;
    void (CVInOut::*handler)();
  } buttons[] = {{kAddId, "CVInOut::OnAdd", &CVInOut::OnAdd},
                 {kDeleteId, "CVInOut::OnDelete", &CVInOut::OnDelete},
                 {kMoveId, "CVInOut::OnMove", &CVInOut::OnMove},
                 {kClearUsedById, "CVInOut::OnClearUsedBy", &CVInOut::OnClearUsedBy},
                 {kBackplaneMoveId, "CVInOut::OnBackplaneMove", &CVInOut::OnBackplaneMove},
                 {kMapOptimisationId, "CVInOut::OnManualMapOptimisation", &CVInOut::OnManualMapOptimisation}};
  for (const auto& b : buttons)
    if (auto* button = qobject_cast<QPushButton*>(Control(b.id)))
      ConnectSlot(button, &QPushButton::clicked, b.name, [this, handler = b.handler] { (this->*handler)(); });
  if (auto* manual = qobject_cast<QCheckBox*>(Control(kManualAllocId)))
    ConnectSlot(manual, &QCheckBox::clicked, "CVInOut::OnManualAllocation", [this] { OnManualAllocation(); });
  for (int r = 0; r < kRows; ++r) {
    if (auto* ud = qobject_cast<QCheckBox*>(Control(UDSetId(r))))
      ConnectSlot(ud, &QCheckBox::clicked, "CVInOut::OnUDSet", [this, r] { OnUDSet(r); });
    if (auto* misc = qobject_cast<QCheckBox*>(Control(MiscId(r))))
      ConnectSlot(misc, &QCheckBox::clicked, "CVInOut::OnMisc", [this, r] { OnMisc(r); });
  }
}

// ---------------------------------------------------------------- add, delete, clear

bool CVInOut::IsAcceptableName(const QString& name) {
  // A name is a field value or a reference; one that would break its line of the file is refused too.
  return ValidateFieldReference(name, true, true, true, true) && IsStorableListItem(name);
}

void CVInOut::OnAdd() {
  CVInOutPopupDlg dialog(this);
  if (dialog.DoModal() != CVInOutPopupDlg::kIdOk) return;
  const QString name = dialog.m_strName;
  if (!IsAcceptableName(name)) {
    ShowUserMessage(kInvalidName);
    return;
  }
  const int n = m_nSelectedLine;
  if (!m_pIO || m_pIO->AddIOLine(n, name) != CDInputsOutputs::kDone) {
    ShowUserMessage(kNotAdded);
    return;
  }
  if (auto* required = qobject_cast<QCheckBox*>(Control(RequiredId(n % 8)))) required->setChecked(true);
  m_bDataChanged = true;
  SelectPort(m_nCurrentPort, true);
}

void CVInOut::OnDelete() {
  if (!m_pIO || m_pIO->DeleteIOLine(m_nSelectedLine) != CDInputsOutputs::kDone) {
    ShowUserMessage(kLineInUse);
  } else {
    m_bDataChanged = true;
    ShowLines();
    UpdateData(false);
  }
  ClearRowSelection();
}

void CVInOut::OnClearUsedBy() {
  const int n = m_nSelectedLine;
  const CDInOut* line = Line(n);
  if (!line) return;
  // Clearing the users changes what the file holds for the line.
  if (line->IsUsed()) m_bDataChanged = true;
  m_pIO->ClearUsedBy(n);
  SelectPort(m_nCurrentPort, true);
  for (int r = 0; r < kRows; ++r) {
    if (RowLine(r) != n) continue;
    OnRowChosen(r);
    if (QWidget* radio = Control(RadioId(r))) radio->setFocus();
  }
}

// ---------------------------------------------------------------- move

void CVInOut::OnMove() {
  const int source = MoveSource();
  if (source == kNone) {
    if (m_nSelectedLine == kNone) return;
    const QString text = m_b248 ? FormatText(LoadText(kMovingDetNo), {m_nSelectedLine})
                                : FormatText(LoadText(kMovingPortBit), {m_nCurrentPort, m_nSelectedLine % 8});
    SetControlText(Control(kMoveMessageId), text);
    ShowItem(kMoveMessageId, true);
    if (QComboBox* ports = PortList()) ports->setFocus();
    SetMoveSource(m_nSelectedLine);
  } else {
    // No second line chosen, or the source itself: the move ends with nothing moved.
    if (m_nSelectedLine != kNone && m_nSelectedLine != source) {
      if (!m_pIO || m_pIO->MoveLine(source, m_nSelectedLine) != CDInputsOutputs::kDone) {
        ShowUserMessage(kMoveRefused);
      } else {
        m_bDataChanged = true;
        ShowLines();
        UpdateData(false);
      }
    }
    SetMoveSource(kNone);
    ClearRowSelection();
    ShowSpecialInstructionsNote();
  }
  SetButtonStates(kNone, false);
}

// ---------------------------------------------------------------- U/D and Misc

void CVInOut::OnUDSet(int r) {
  auto* box = qobject_cast<QCheckBox*>(Control(UDSetId(r)));
  CDInOut* line = Line(RowLine(r));
  if (!box || !line) return;
  const bool on = box->isChecked();
  const auto putBack = [box, line] { box->setChecked(line->GetUDSet() != 0); };
  if (!ValidateShownLines()) {
    ShowUserMessage(kUDNeedsValidPort);
    putBack();
    return;
  }
  StoreShownLines();
  if (m_pIO->SetUDPair(RowLine(r), on) != CDInputsOutputs::kDone) {
    ShowUserMessage(kUDRefused);
    putBack();
    return;
  }
  m_bDataChanged = true;
  ShowLines();
  UpdateData(false);
}

void CVInOut::OnMisc(int r) {
  auto* box = qobject_cast<QCheckBox*>(Control(MiscId(r)));
  CDInOut* line = Line(RowLine(r));
  if (!box || !line) return;
  const std::uint8_t flag = box->isChecked() ? 1 : 0;
  if (line->GetMisc() != flag) m_bDataChanged = true;
  line->SetMisc(flag);
  m_miscArr[static_cast<std::size_t>(r)] = flag != 0;
}

// ---------------------------------------------------------------- backplane

void CVInOut::OnBackplaneMove() {
  // Showing the port again clears the row choice: the line chosen is taken first.
  const int n = m_nSelectedLine;
  if (!SelectPort(m_nCurrentPort, true)) {
    ShowErrorsWindow();
    return;
  }
  CDInOut* line = Line(n);
  if (!line) return;
  const std::uint32_t kind =
      line->GetBackplane() != 0 ? CCardInfo::kAnySerialCard : CCardInfo::kBackplane16_0;
  if (!line->CanBeBackplaneBased()) {
    ShowUserMessage(kNotForBackplane, {}, MessageButtons::Ok, MessageIcon::Warning);
    return;
  }
  if (m_pIO->m_cards.FindFreeInputLine(kind) == CDInputsOutputs::kNone) {
    ShowUserMessage(kNoLineForBackplane, {}, MessageButtons::Ok, MessageIcon::Warning);
    return;
  }
  const QString name = line->GetName();
  line->SetBackplane(line->GetBackplane() != 0 ? 0 : 1);
  m_bDataChanged = true;
  if (m_pIO->RemapLine(n, static_cast<int>(kind)) != CDInputsOutputs::kDone)
    if (CDInOut* carrier = m_pIO->FindIOLine(name))
      carrier->SetBackplane(carrier->GetBackplane() != 0 ? 0 : 1);
  ShowLines();
  UpdateData(false);
  if (QWidget* optimisation = Control(kMapOptimisationId)) optimisation->setFocus();
}

// ---------------------------------------------------------------- cards

void CVInOut::OnManualAllocation() {
  UpdateData(true);
  int index = -1;
  CCardInfo card = CardOfShownPort(&index);
  if (!m_pIO || index < 0) return;
  card.SetManualAlloc(m_bManualAlloc ? 1 : 0);
  m_pIO->m_cards.ElementAt(index) = card;
  ShowSpecialInstructionsNote();
  m_bDataChanged = true;
}

void CVInOut::OnManualMapOptimisation() {
  UpdateData(true);
  // The dialog rearranges the stored lines: what the port shows must be valid before it is stored there.
  if (!ValidateShownLines()) {
    ShowErrorsWindow();
    return;
  }
  StoreShownLines();
  CVManualIOMapOptimisation dialog;
  if (dialog.DoModal() != CVManualIOMapOptimisation::kIdOk) {
    if (QComboBox* ports = PortList()) ports->setFocus();
    return;
  }
  // The line array was replaced: a move begun on the old one has no meaning now.
  ForgetMoveSource();
  m_pIO = CDInputsOutputs::GetInstance();
  m_nCurrentPort = kNone;
  m_nLastShown = 0;
  FillPortList();
  SelectPort(0, true);
  m_bDataChanged = true;
}
